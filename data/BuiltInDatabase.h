#pragma once

#include <string_view>

// The ciphered OBIS database that the executable carries as its resource "Resource_1",
// built from the definitions in data/. The bytes are read in place: the view does not own
// or copy them.
std::string_view BuiltInDatabaseContainer();
