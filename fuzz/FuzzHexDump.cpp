// Lines of hexadecimal dumps: a line read as bytes spells at most half as many bytes as it has
// characters, and the bytes written again as spaced octets read back to the same bytes.
#include "fuzz/FuzzCheck.h"
#include "readout/ByteText.h"
#include "readout/HexDump.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<std::uint8_t>> bytes = HexDumpLine(line);
    if (!bytes)
        return 0;
    FuzzRequire(
        !bytes->empty() && bytes->size() * 2 <= size, "a line spells at most half its length in bytes");
    FuzzRequire(HexDumpLine(HexOctets(*bytes)) == bytes, "spaced octets read back to the same bytes");
    return 0;
}
