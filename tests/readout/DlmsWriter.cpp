/*
 * Builds the bytes the DLMS readout tests feed to the reader, from single values up to whole
 * frames. Tagged, WithLength and Counted put a tag before fixed-size content, byte-counted content
 * and item-counted lists, and the public value builders rest on them, with Length choosing a one-,
 * two- or three-byte length. Notification wraps a body with an invoke number and an optional
 * date-time, Ciphered seals an APDU through GcmEncrypt, and Blocks splits one into numbered
 * blocks. HdlcFrames, MbusFrames and Wrapped then carry an APDU in HDLC frames checked by
 * Crc16X25, in M-Bus long frames checked by ByteSum, or behind a fixed header.
 */
#include "DlmsWriter.h"

#include "readout/Crc.h"
#include "readout/Gcm.h"

#include <bit>

namespace dlms {

namespace {

// Writes the low width bytes of value, most significant first, and drops any higher bytes; 0x1234
// with width 2 gives 12 34, and a width of 0 gives nothing.
TBytes BigEndian(std::uint64_t value, int width)
{
    TBytes bytes;
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

TBytes Tagged(std::uint8_t tag, const TBytes& content)
{
    // For types of fixed size: the tag, then the content, with no length.
    return Concatenated({{tag}, content});
}

TBytes WithLength(std::uint8_t tag, const TBytes& content)
{
    // The length counts content bytes, as for octet, visible and UTF-8 strings.
    return Concatenated({{tag}, Length(content.size()), content});
}

TBytes Counted(std::uint8_t tag, const std::vector<TBytes>& items)
{
    // Here the length counts items, not bytes: a structure of 4 values gets 02 04 whatever their
    // sizes.
    return Concatenated({{tag}, Length(items.size()), Concatenated(items)});
}

} // namespace

// Joins the parts in order; an empty list gives an empty result.
TBytes Concatenated(const std::vector<TBytes>& parts)
{
    TBytes all;
    for (const TBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TBytes Length(std::size_t length)
{
    // Lengths below 0x80 take one byte; up to 0xFF, 0x81 and then the byte (200 gives 81 C8);
    // above that, 0x82 and then two bytes (300 gives 82 01 2C).
    if (length < 0x80)
        return {static_cast<std::uint8_t>(length)};
    if (length <= 0xFF)
        return {0x81, static_cast<std::uint8_t>(length)};
    return Concatenated({{0x82}, BigEndian(length, 2)});
}

TBytes Null()
{
    return {0x00};
}

TBytes Array(const std::vector<TBytes>& items)
{
    return Counted(0x01, items);
}

TBytes Structure(const std::vector<TBytes>& items)
{
    return Counted(0x02, items);
}

TBytes Boolean(bool value)
{
    return {0x03, static_cast<std::uint8_t>(value ? 1 : 0)};
}

TBytes BitString(const std::string& bits)
{
    // Rounds up to whole bytes: 3 bits need one byte, 9 bits need two.
    TBytes bytes((bits.size() + 7) / 8);
    for (std::size_t bit = 0; bit < bits.size(); ++bit) {
        // Bit 0 is the most significant bit of the first byte, so "101" gives A0 with the unused
        // low bits left 0; the length written after the tag counts bits, not bytes.
        if (bits[bit] == '1')
            bytes[bit / 8] = static_cast<std::uint8_t>(bytes[bit / 8] | 0x80 >> (bit % 8));
    }
    return Concatenated({{0x04}, Length(bits.size()), bytes});
}

TBytes Integer(std::int8_t value)
{
    // The cast keeps the two's complement bits, so -2 is written as FE; Long, DoubleLong and
    // Long64 do the same at their widths.
    return Tagged(0x0F, BigEndian(static_cast<std::uint8_t>(value), 1));
}

TBytes Long(std::int16_t value)
{
    return Tagged(0x10, BigEndian(static_cast<std::uint16_t>(value), 2));
}

TBytes DoubleLong(std::int32_t value)
{
    return Tagged(0x05, BigEndian(static_cast<std::uint32_t>(value), 4));
}

TBytes Long64(std::int64_t value)
{
    return Tagged(0x14, BigEndian(static_cast<std::uint64_t>(value), 8));
}

TBytes Unsigned(std::uint8_t value)
{
    return Tagged(0x11, {value});
}

TBytes LongUnsigned(std::uint16_t value)
{
    return Tagged(0x12, BigEndian(value, 2));
}

TBytes DoubleLongUnsigned(std::uint32_t value)
{
    return Tagged(0x06, BigEndian(value, 4));
}

TBytes Long64Unsigned(std::uint64_t value)
{
    return Tagged(0x15, BigEndian(value, 8));
}

TBytes Enum(std::uint8_t value)
{
    return Tagged(0x16, {value});
}

TBytes Float32(float value)
{
    // The raw bits of the float go out big-endian.
    return Tagged(0x17, BigEndian(std::bit_cast<std::uint32_t>(value), 4));
}

TBytes Float64(double value)
{
    return Tagged(0x18, BigEndian(std::bit_cast<std::uint64_t>(value), 8));
}

TBytes Octets(const TBytes& bytes)
{
    return WithLength(0x09, bytes);
}

TBytes Visible(const std::string& text)
{
    return WithLength(0x0A, TBytes(text.begin(), text.end()));
}

TBytes Utf8(const std::string& text)
{
    return WithLength(0x0C, TBytes(text.begin(), text.end()));
}

TBytes Code(const std::array<std::uint8_t, 6>& code)
{
    // A code is a six-byte octet string, 8 bytes once encoded: 09 06 and the six groups.
    return Octets(TBytes(code.begin(), code.end()));
}

TBytes ScalerUnit(std::int8_t scaler, std::uint8_t unit)
{
    // A structure of two: 02 02 0F scaler 16 unit, six bytes.
    return Structure({Integer(scaler), Enum(unit)});
}

TBytes DateTimeBytes(int year, int month, int day, int hour, int minute, int second, std::int16_t deviation)
{
    // Twelve bytes: the year in two, month, day, 0xFF, hour, minute, second, 0xFF, the deviation
    // as a 16-bit two's complement, and a final 0xFF.
    return Concatenated({BigEndian(static_cast<std::uint64_t>(year), 2),
        {static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day), 0xFF,
            static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
            static_cast<std::uint8_t>(second), 0xFF},
        BigEndian(static_cast<std::uint16_t>(deviation), 2), {0xFF}});
}

TBytes Notification(const TBytes& body, TTimeForm timeForm, const TBytes& dateTime, std::uint32_t invoke)
{
    // A time form other than Plain or AsOctetString leaves a single 0x00 where the date-time would
    // go.
    TBytes time {0x00};
    // The 0x0C in front equals the 12 bytes that DateTimeBytes writes; AsOctetString puts the
    // octet-string tag 0x09 before it.
    if (timeForm == TTimeForm::Plain)
        time = Concatenated({{0x0C}, dateTime});
    else if (timeForm == TTimeForm::AsOctetString)
        time = Concatenated({{0x09, 0x0C}, dateTime});
    // Tag 0x0F and the invoke number in four bytes go before the time and the body.
    return Concatenated({{0x0F}, BigEndian(invoke, 4), time, body});
}

TBytes Ciphered(const TBytes& plain, std::uint8_t securityControl, const TTitle& title,
    std::uint32_t frameCounter, const TKey& encryptionKey, const TKey& authenticationKey)
{
    // Bit 0x10 of the security control adds a tag, and bit 0x20 encrypts the APDU.
    const bool authenticated = (securityControl & 0x10) != 0;
    const bool encrypted = (securityControl & 0x20) != 0;
    // The IV is the title followed by the four-byte frame counter.
    const TBytes iv = Concatenated({TBytes(title.begin(), title.end()), BigEndian(frameCounter, 4)});
    // The additional data starts with the security control and the authentication key; without
    // encryption the plain APDU joins it, so the tag covers the APDU while it stays readable.
    TBytes additional
        = Concatenated({{securityControl}, TBytes(authenticationKey.begin(), authenticationKey.end())});
    if (!encrypted)
        additional = Concatenated({additional, plain});
    // When not encrypting, GCM gets no plaintext, and only its tag is used.
    const TGcmSealed sealed = GcmEncrypt(encryptionKey, iv, additional, encrypted ? plain : TBytes {});
    TBytes content = Concatenated(
        {{securityControl}, BigEndian(frameCounter, 4), encrypted ? sealed.Ciphertext : plain});
    // Only the first 12 bytes of the tag are appended.
    if (authenticated)
        content.insert(content.end(), sealed.Tag.begin(), sealed.Tag.begin() + 12);
    // 0xDB and 0x08 head the result, then the title bytes, then the length of the security
    // control, counter, data and tag together.
    return Concatenated({{0xDB, 0x08}, TBytes(title.begin(), title.end()), Length(content.size()), content});
}

std::vector<TBytes> Blocks(const TBytes& apdu, std::size_t blockSize)
{
    std::vector<TBytes> blocks;
    // Block numbers start at 1; an empty APDU gives no blocks.
    for (std::size_t at = 0, number = 1; at < apdu.size(); at += blockSize, ++number) {
        const std::size_t size = std::min(blockSize, apdu.size() - at);
        const bool last = at + size == apdu.size();
        const TBytes data(apdu.begin() + static_cast<std::ptrdiff_t>(at),
            apdu.begin() + static_cast<std::ptrdiff_t>(at + size));
        // Each block holds 0xE0, then 0x80 on the last block only, the two-byte number, two zero
        // bytes, the length and the data.
        blocks.push_back(Concatenated({{0xE0, static_cast<std::uint8_t>(last ? 0x80 : 0x00)},
            BigEndian(number, 2), BigEndian(0, 2), Length(size), data}));
    }
    return blocks;
}

TBytes HdlcFrame(const TBytes& information, bool more, std::uint8_t control, const TBytes& destination,
    const TBytes& source)
{
    // Two format bytes, the addresses and the control byte.
    const std::size_t headerSize = 2 + destination.size() + source.size() + 1;
    // The length excludes the two 0x7E flags; information adds its own size plus a two-byte header
    // check, and the frame check adds 2. With one-byte addresses and 10 bytes of information: 5 +
    // 12 + 2 = 19.
    const std::size_t length = headerSize + (information.empty() ? 0 : 2 + information.size()) + 2;
    // 0xA000 marks the format, 0x0800 says more segments follow, and the length fills the low
    // bits.
    const std::uint16_t format = static_cast<std::uint16_t>(0xA000 | (more ? 0x0800 : 0) | length);
    TBytes frame = Concatenated({BigEndian(format, 2), destination, source, {control}});
    if (!information.empty()) {
        // The header check covers only the header and, like the frame check, goes low byte first;
        // a frame without information gets no header check.
        const std::uint16_t hcs = Crc16X25(frame);
        frame = Concatenated({frame,
            {static_cast<std::uint8_t>(hcs & 0xFF), static_cast<std::uint8_t>(hcs >> 8)}, information});
    }
    // The frame check covers the header, the header check and the information; the 0x7E flags stay
    // outside it.
    const std::uint16_t fcs = Crc16X25(frame);
    return Concatenated(
        {{0x7E}, frame, {static_cast<std::uint8_t>(fcs & 0xFF), static_cast<std::uint8_t>(fcs >> 8), 0x7E}});
}

std::vector<TBytes> HdlcFrames(const TBytes& apdu, std::size_t segmentSize)
{
    // The three bytes E6 E7 00 precede the APDU and count towards the split, so the first segment
    // holds them; even an empty APDU yields one frame.
    const TBytes information = Concatenated({{0xE6, 0xE7, 0x00}, apdu});
    std::vector<TBytes> frames;
    for (std::size_t at = 0; at < information.size(); at += segmentSize) {
        const std::size_t size = std::min(segmentSize, information.size() - at);
        // Every segment but the last gets the 0x0800 flag and control 0x03, and the last gets
        // 0x13.
        const bool more = at + size < information.size();
        frames.push_back(HdlcFrame(TBytes(information.begin() + static_cast<std::ptrdiff_t>(at),
                                       information.begin() + static_cast<std::ptrdiff_t>(at + size)),
            more, more ? 0x03 : 0x13));
    }
    return frames;
}

TBytes MbusFrame(const TBytes& data, std::uint8_t ci)
{
    // Five fixed bytes, the third of them ci, come before the data.
    const TBytes body = Concatenated({{0x53, 0xFF, ci, 0x01, 0x67}, data});
    // The length byte keeps only the low 8 bits of the body size.
    const auto length = static_cast<std::uint8_t>(body.size() & 0xFF);
    // Start byte 68, the length twice, 68 again, the body, its ByteSum and the end byte 16.
    return Concatenated({{0x68, length, length, 0x68}, body, {ByteSum(body), 0x16}});
}

std::vector<TBytes> MbusFrames(const TBytes& apdu, std::size_t segmentSize)
{
    std::vector<TBytes> frames;
    // Each segment's ci carries the segment number modulo 16 in its low nibble, plus 0x10 on the
    // last segment.
    for (std::size_t at = 0, segment = 0; at < apdu.size(); at += segmentSize, ++segment) {
        const std::size_t size = std::min(segmentSize, apdu.size() - at);
        const bool last = at + size == apdu.size();
        frames.push_back(MbusFrame(TBytes(apdu.begin() + static_cast<std::ptrdiff_t>(at),
                                       apdu.begin() + static_cast<std::ptrdiff_t>(at + size)),
            static_cast<std::uint8_t>((last ? 0x10 : 0x00) | (segment & 0x0F))));
    }
    return frames;
}

TBytes Wrapped(const TBytes& apdu)
{
    // Six fixed header bytes, then the APDU length in two bytes, then the APDU.
    return Concatenated({{0x00, 0x01, 0x00, 0x01, 0x00, 0x10}, BigEndian(apdu.size(), 2), apdu});
}

} // namespace dlms
