#include "readout/Crc.h"

#include <array>

namespace {

// One table per reflected polynomial, built once: a byte at a time instead of a bit at a time.
using TCrcTable = std::array<std::uint16_t, 256>;

constexpr TCrcTable ReflectedTable(std::uint16_t reflectedPolynomial)
{
    TCrcTable table {};
    for (unsigned byte = 0; byte < 256; ++byte) {
        auto crc = static_cast<std::uint16_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 1) != 0 ? (crc >> 1) ^ reflectedPolynomial : crc >> 1);
        table[byte] = crc;
    }
    return table;
}

constexpr TCrcTable ArcTable = ReflectedTable(0xA001); // 0x8005 reflected
constexpr TCrcTable CcittTable = ReflectedTable(0x8408); // 0x1021 reflected

std::uint16_t Reflected(const TCrcTable& table, TBytes bytes, std::uint16_t crc)
{
    for (const std::uint8_t byte : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ table[(crc ^ byte) & 0xFF]);
    return crc;
}

} // namespace

std::uint16_t Crc16Arc(TBytes bytes, std::uint16_t crc)
{
    return Reflected(ArcTable, bytes, crc);
}

std::uint16_t Crc16X25(TBytes bytes, std::uint16_t crc)
{
    // The final xor of the part before is undone, its sum goes on, and the final xor is made again.
    return static_cast<std::uint16_t>(
        Reflected(CcittTable, bytes, static_cast<std::uint16_t>(crc ^ 0xFFFF)) ^ 0xFFFF);
}

std::uint16_t Crc16Kermit(TBytes bytes, std::uint16_t crc)
{
    return Reflected(CcittTable, bytes, crc);
}

std::uint8_t BlockCheck(TBytes bytes, std::uint8_t bcc)
{
    for (const std::uint8_t byte : bytes)
        bcc ^= byte;
    return bcc;
}

std::uint8_t ByteSum(TBytes bytes, std::uint8_t sum)
{
    for (const std::uint8_t byte : bytes)
        sum = static_cast<std::uint8_t>(sum + byte);
    return sum;
}
