#pragma once

// DLMS pushes written in the tests from the documented layouts: A-XDR data, data-notifications,
// ciphered APDUs (enciphered by readout/Gcm.h, the platform's AES-GCM), block transfers, and the frames
// around them: HDLC, M-Bus long frames, the wrapper header.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dlms {

using TBytes = std::vector<std::uint8_t>;
using TKey = std::array<std::uint8_t, 16>;
using TTitle = std::array<std::uint8_t, 8>;

TBytes Concatenated(const std::vector<TBytes>& parts);

// A-XDR Data, tag and content; lengths and counts in the short or long form as they need.
TBytes Length(std::size_t length);
TBytes Null();
TBytes Array(const std::vector<TBytes>& items);
TBytes Structure(const std::vector<TBytes>& items);
TBytes Boolean(bool value);
TBytes BitString(const std::string& bits); // "1011"
TBytes Integer(std::int8_t value);
TBytes Long(std::int16_t value);
TBytes DoubleLong(std::int32_t value);
TBytes Long64(std::int64_t value);
TBytes Unsigned(std::uint8_t value);
TBytes LongUnsigned(std::uint16_t value);
TBytes DoubleLongUnsigned(std::uint32_t value);
TBytes Long64Unsigned(std::uint64_t value);
TBytes Enum(std::uint8_t value);
TBytes Float32(float value);
TBytes Float64(double value);
TBytes Octets(const TBytes& bytes);
TBytes Visible(const std::string& text);
TBytes Utf8(const std::string& text);
TBytes Code(const std::array<std::uint8_t, 6>& code);
TBytes ScalerUnit(std::int8_t scaler, std::uint8_t unit);
// 12 bytes: year, month, day, hour, minute, second; weekday, hundredths and clock status not
// given, the deviation in minutes.
TBytes DateTimeBytes(
    int year, int month, int day, int hour, int minute, int second, std::int16_t deviation = -32768);

// A data-notification: invoke id and priority, the date-time (none, 0C and 12 bytes, or as an
// octet-string) and the body.
enum class TTimeForm { None, Plain, AsOctetString };
TBytes Notification(const TBytes& body, TTimeForm timeForm = TTimeForm::None, const TBytes& dateTime = {},
    std::uint32_t invoke = 0x40000000);

// A general-glo-ciphering APDU of the plain APDU: security control 30 (authenticated and
// encrypted), 20 (encrypted) or 10 (authenticated); the key may be left out where the content is
// not encrypted.
TBytes Ciphered(const TBytes& plain, std::uint8_t securityControl, const TTitle& title,
    std::uint32_t frameCounter, const TKey& encryptionKey, const TKey& authenticationKey);

// The blocks of a general-block-transfer of the APDU, blockSize bytes of it each, numbered from 1.
std::vector<TBytes> Blocks(const TBytes& apdu, std::size_t blockSize);

// One HDLC frame of format type 3 with both flags: destination 41, source 08 83, the control
// given (13 a UI frame), HCS and FCS; no HCS where there is no information.
TBytes HdlcFrame(const TBytes& information, bool more = false, std::uint8_t control = 0x13,
    const TBytes& destination = {0x41}, const TBytes& source = {0x08, 0x83});
// The HDLC frames of an APDU, at most segmentSize bytes of it each, the first after the LLC header.
std::vector<TBytes> HdlcFrames(const TBytes& apdu, std::size_t segmentSize = 2000);

// An M-Bus long frame of DLMS data: C 53, A FF, the CI given, STSAP 01, DTSAP 67; L holds the low
// byte of the length, as it must for a frame of more than 255 bytes.
TBytes MbusFrame(const TBytes& data, std::uint8_t ci);
// The M-Bus frames of an APDU, at most segmentSize bytes of it each, CI 00, 01 ... with bit 4 in
// the last.
std::vector<TBytes> MbusFrames(const TBytes& apdu, std::size_t segmentSize);

// The wrapper header, version 1, from wPort 1 to wPort 16, before the APDU.
TBytes Wrapped(const TBytes& apdu);

} // namespace dlms
