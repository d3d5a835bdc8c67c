#include "support/IntegerText.h"

#include <gtest/gtest.h>

namespace {

struct IntegerCase
{
    const char* Text; // UTF-8
    std::optional<std::int32_t> Expected;
};

class IntegerTextTest : public testing::TestWithParam<IntegerCase>
{
};

TEST_P(IntegerTextTest, ConvertsLikeTheOrdinaryConversion)
{
    const IntegerCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(c.Text), c.Expected) << c.Text;
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegerTextTest,
    testing::Values(IntegerCase {"200", 200}, IntegerCase {"$C8", 200}, IntegerCase {"$c8", 200},
        IntegerCase {"$1F", 31}, IntegerCase {"-1", -1}, IntegerCase {"+7", 7},
        IntegerCase {"2147483647", INT32_MAX}, IntegerCase {"-2147483648", INT32_MIN},
        IntegerCase {"$FFFFFFFF", -1}, IntegerCase {"2147483648", std::nullopt},
        IntegerCase {"4294967296", std::nullopt}, IntegerCase {"$100000000", std::nullopt},
        IntegerCase {"", std::nullopt}, IntegerCase {"$", std::nullopt}, IntegerCase {"-", std::nullopt},
        IntegerCase {"FF", std::nullopt}, IntegerCase {" 1", std::nullopt}, IntegerCase {"1 ", std::nullopt},
        IntegerCase {"0x10", std::nullopt}, IntegerCase {"1.5", std::nullopt},
        // Digits of other scripts are no digits here: fullwidth one, Arabic-Indic three.
        IntegerCase {"\xEF\xBC\x91", std::nullopt}, IntegerCase {"\xD9\xA3", std::nullopt}));

} // namespace
