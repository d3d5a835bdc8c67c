/*
 * Builds the HDLC capture the DLMS benchmarks read. Notification makes one data-notification per
 * simulated second, and HdlcCapture ciphers it when asked, with the header's two keys, then
 * appends the result's first HDLC frame. KeyOf turns those hex keys into bytes, both for the
 * ciphering here and for the benchmarks' key tables.
 */
#include "DlmsCapture.h"

#include "tests/readout/DlmsWriter.h"

namespace {

constexpr int Frames = 3000;
// Unit codes passed to ScalerUnit with each value.
constexpr int W = 27, Var = 29, Wh = 30, A = 33, V = 35;

dlms::TBytes Value(
    std::array<std::uint8_t, 6> code, std::uint32_t value, std::int8_t scaler, std::uint8_t unit)
{
    return dlms::Structure(
        {dlms::Code(code), dlms::DoubleLongUnsigned(value), dlms::ScalerUnit(scaler, unit)});
}

dlms::TBytes Notification(int second)
{
    using namespace dlms;
    const auto n = static_cast<std::uint32_t>(second);
    // Three values move with the second: frame 3725 gives 1225 W, a current of 76 with scaler -1
    // and 10053651 Wh, stamped 11:02:05.
    return dlms::Notification(
        Array({Value({1, 0, 1, 7, 0, 255}, 1000 + n % 500, 0, W), Value({1, 0, 2, 7, 0, 255}, 0, 0, W),
            Value({1, 0, 3, 7, 0, 255}, 150, 0, Var), Value({1, 0, 31, 7, 0, 255}, 75 + n % 7, -1, A),
            Value({1, 0, 51, 7, 0, 255}, 12, -1, A), Value({1, 0, 32, 7, 0, 255}, 2307, -1, V),
            Value({1, 0, 52, 7, 0, 255}, 2299, -1, V), Value({1, 0, 1, 8, 0, 255}, 10049926 + n, 0, Wh),
            Value({1, 0, 2, 8, 0, 255}, 8, 0, Wh)}),
        dlms::TTimeForm::Plain,
        dlms::DateTimeBytes(2026, 12, 13, 10 + second / 3600, second / 60 % 60, second % 60));
}

} // namespace

std::array<std::uint8_t, 16> KeyOf(const std::string& hex)
{
    std::array<std::uint8_t, 16> key {};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return key;
}

std::vector<std::uint8_t> HdlcCapture(bool ciphered)
{
    std::vector<std::uint8_t> capture;
    for (int frame = 0; frame < Frames; ++frame) {
        dlms::TBytes apdu = Notification(frame);
        if (ciphered)
            apdu = dlms::Ciphered(apdu, 0x30, {'K', 'E', 'S', 0, 0, 0, 0, 1},
                static_cast<std::uint32_t>(frame), KeyOf(CaptureKey), KeyOf(CaptureAuthenticationKey));
        // Only the first frame that HdlcFrames returns is appended.
        const dlms::TBytes bytes = dlms::HdlcFrames(apdu).at(0);
        capture.insert(capture.end(), bytes.begin(), bytes.end());
    }
    return capture;
}
