#include "SmlCapture.h"

#include "tests/readout/SmlWriter.h"

// What an infrared head of a German meter sends in an hour at one file a second, and more: an open
// response, a list of seven values that change from file to file, a close response.
std::vector<std::uint8_t> SmlCapture(int files)
{
    const sml::TBytes serverId = sml::MeterNumber(1, "KES", 0, 123456);
    std::vector<std::uint8_t> capture;
    for (int file = 0; file < files; ++file) {
        const auto tick = static_cast<std::uint64_t>(file);
        const sml::TBytes push = sml::Push(serverId,
            {{{129, 129, 199, 130, 3, 255}, sml::Text("KES"), {}, {}, {}},
                {{1, 0, 0, 0, 9, 255}, sml::Octets(serverId), {}, {}, {}},
                {{1, 0, 1, 8, 0, 255}, sml::Unsigned(133124849 + tick, 8), 30, -1, 0x00070202},
                {{1, 0, 1, 8, 1, 255}, sml::Unsigned(100000000 + tick, 8), 30, -1, {}},
                {{1, 0, 2, 8, 0, 255}, sml::Unsigned(5000 + tick / 10, 8), 30, -1, {}},
                {{1, 0, 16, 7, 0, 255}, sml::Signed(static_cast<std::int64_t>(tick % 3000) - 500, 4), 27, 0,
                    {}},
                {{1, 0, 32, 7, 0, 255}, sml::Unsigned(2301 + tick % 20, 2), 35, -1, {}}});
        capture.insert(capture.end(), push.begin(), push.end());
    }
    return capture;
}
