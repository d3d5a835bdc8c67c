#include "data/BuiltInDatabase.h"

#include <cstddef>

// Defined by the assembler object that embeds the container (Resource_1.S).
extern "C" {
extern const char kestrune_resource_1[];
extern const unsigned long long kestrune_resource_1_size;
}

std::string_view BuiltInDatabaseContainer()
{
    return {kestrune_resource_1, static_cast<std::size_t>(kestrune_resource_1_size)};
}
