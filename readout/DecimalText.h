#pragma once

#include <cstdint>
#include <string>

// Values scaled by a power of ten as exact decimal text, with no binary floating point in between:
// 133124849 with scaler -1 is "13312484.9", 2307 with -1 "230.7", 5 with 2 "500", 0 with -1 "0.0".

// The scaler is one of -128 to 127, as meters send it.
std::string ScaledDecimal(std::uint64_t value, int scaler);
std::string ScaledDecimal(std::int64_t value, int scaler);
// A float as the shortest decimal text that reads back to it in its width, then scaled the same
// way: 230.7f with scaler -1 is "23.07"; "NaN", "inf" and "-inf" as they are.
std::string ScaledFloat(float value, int scaler);
std::string ScaledFloat(double value, int scaler);
