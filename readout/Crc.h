#pragma once

#include "readout/Entry.h"

#include <cstdint>

// The check sums of meter readouts. Each takes the sum so far, so that a stream can be summed as
// it arrives: Crc16Arc(more, Crc16Arc(start)) is the CRC of start followed by more.

// CRC-16/ARC (polynomial 0x8005 reflected, initial 0, no final xor): P1 telegrams, "/" to "!".
std::uint16_t Crc16Arc(TBytes bytes, std::uint16_t crc = 0);

// CRC-16/X.25 (polynomial 0x1021 reflected, initial 0xFFFF, final xor 0xFFFF): SML files and
// messages, HDLC frames. The sum of the first part goes in as it came out.
std::uint16_t Crc16X25(TBytes bytes, std::uint16_t crc = 0);

// CRC-16/KERMIT (polynomial 0x1021 reflected, initial 0, no final xor): what some meters put where
// CRC-16/X.25 belongs.
std::uint16_t Crc16Kermit(TBytes bytes, std::uint16_t crc = 0);

// The BCC of IEC 62056-21 data blocks: every byte xored.
std::uint8_t BlockCheck(TBytes bytes, std::uint8_t bcc = 0);

// The checksum of M-Bus frames: the sum of the bytes modulo 256.
std::uint8_t ByteSum(TBytes bytes, std::uint8_t sum = 0);
