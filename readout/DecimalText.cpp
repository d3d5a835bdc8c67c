#include "readout/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The digits of a magnitude with the decimal point moved: left for a negative scaler (zeros put
// before where the digits are too few), right for a positive one.
std::string MovedPoint(std::string digits, int scaler)
{
    if (scaler >= 0) {
        if (digits != "0")
            digits.append(static_cast<std::size_t>(scaler), '0');
        return digits;
    }
    const auto fraction = static_cast<std::size_t>(-scaler);
    if (digits.size() <= fraction)
        digits.insert(0, fraction + 1 - digits.size(), '0');
    digits.insert(digits.size() - fraction, 1, '.');
    return digits;
}

} // namespace

std::string ScaledDecimal(std::uint64_t value, int scaler)
{
    return MovedPoint(std::to_string(value), scaler);
}

std::string ScaledDecimal(std::int64_t value, int scaler)
{
    if (value >= 0)
        return ScaledDecimal(static_cast<std::uint64_t>(value), scaler);
    // The magnitude of the most negative value does not fit a signed integer.
    const std::uint64_t magnitude = ~static_cast<std::uint64_t>(value) + 1;
    return "-" + ScaledDecimal(magnitude, scaler);
}

namespace {

// A float as the shortest decimal text that reads back to it in its own width, scaled.
template<typename TFloat> std::string ShortestScaled(TFloat value, int scaler)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // "1.2307e+02": the digits around the point and the power of ten of the first one.
    char text[64];
    const std::to_chars_result written
        = std::to_chars(std::begin(text), std::end(text), std::abs(value), std::chars_format::scientific);
    const std::string scientific(text, written.ptr);
    const std::size_t exponentMark = scientific.find('e');
    std::string digits = scientific.substr(0, exponentMark);
    if (digits.size() > 1)
        digits.erase(1, 1);
    const int exponent = std::atoi(scientific.c_str() + exponentMark + 1);
    const int lastDigitPower = exponent - static_cast<int>(digits.size()) + 1 + scaler;
    const std::string magnitude = MovedPoint(digits, lastDigitPower);
    const bool zero = magnitude.find_first_not_of("0.") == std::string::npos;
    return std::signbit(value) && !zero ? "-" + magnitude : magnitude;
}

} // namespace

std::string ScaledFloat(float value, int scaler)
{
    return ShortestScaled(value, scaler);
}

std::string ScaledFloat(double value, int scaler)
{
    return ShortestScaled(value, scaler);
}
