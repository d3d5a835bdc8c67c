#include "excel/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// The shortest digits of a value that read back to it, and the decimal exponent of the first.
struct TShortestDigits
{
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
    std::string Scientific; // as std::to_chars writes it: "-1.5e-05"
};

TShortestDigits ShortestDigits(double value)
{
    char text[32]; // "-d.dddddddddddddddde+ddd"
    const std::to_chars_result result
        = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::scientific);
    TShortestDigits shortest;
    shortest.Scientific.assign(text, result.ptr);
    const std::string_view scientific = shortest.Scientific;
    const size_t e = scientific.find('e');
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'),
        scientific.data() + scientific.size(), shortest.Exponent);
    shortest.Negative = value < 0;
    for (const char c : scientific.substr(0, e)) {
        if (c >= '0' && c <= '9')
            shortest.Digits += c;
    }
    return shortest;
}

// The digits with the decimal point where the exponent puts it, zeros filled in on either side.
std::string FixedText(const TShortestDigits& shortest)
{
    std::string text = shortest.Negative ? "-" : "";
    const int digitCount = static_cast<int>(shortest.Digits.size());
    if (shortest.Exponent < 0) {
        text += "0.";
        text.append(static_cast<size_t>(-shortest.Exponent - 1), '0');
        text += shortest.Digits;
        return text;
    }
    const int integralDigits = shortest.Exponent + 1;
    if (integralDigits >= digitCount) {
        text += shortest.Digits;
        text.append(static_cast<size_t>(integralDigits - digitCount), '0');
        return text;
    }
    text.append(shortest.Digits, 0, static_cast<size_t>(integralDigits));
    text += '.';
    text.append(shortest.Digits, static_cast<size_t>(integralDigits));
    return text;
}

} // namespace

std::string NumberText(double value)
{
    if (value == 0) // also -0
        return "0";
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    const bool integral = std::isfinite(value) && value == std::trunc(value);
    if (integral && std::fabs(value) < exactLimit)
        return std::to_string(static_cast<std::int64_t>(value));
    TShortestDigits shortest = ShortestDigits(value);
    std::string fixed = FixedText(shortest);
    if (integral || fixed.size() <= shortest.Scientific.size())
        return fixed;
    return std::move(shortest.Scientific);
}
