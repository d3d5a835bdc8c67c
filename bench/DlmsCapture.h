#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A capture of a meter's HDLC port for the benchmarks: 3,000 frames of about 250 bytes, each a
// data-notification of 9 values with their codes, scalers and units and a date-time that counts
// on, plain or ciphered (authenticated and encrypted) with the keys below.

inline const std::string CaptureKey = "102132435465768798A9BACBDCEDFE0F";
inline const std::string CaptureAuthenticationKey = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF";

std::vector<std::uint8_t> HdlcCapture(bool ciphered);

// The bytes of a key written as 32 hexadecimal digits, such as the two above.
std::array<std::uint8_t, 16> KeyOf(const std::string& hex);
