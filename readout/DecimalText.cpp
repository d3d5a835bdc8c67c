#include "readout/DecimalText.h"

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
