#include "excel/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Numbers that are not integral, written as the window's toolkit writes them: where the fixed
// and the scientific form differ in length the shorter wins, fixed on a tie.
TEST(ExcelNumberTextTest, WritesFractionsAsTheToolkitDoes)
{
    const struct
    {
        double Value;
        const char* Text;
    } cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-2.25, "-2.25"},
        {123456.789, "123456.789"},
        {4503599627370495.5, "4503599627370495.5"}, // the largest with a fraction
        {0.001, "0.001"},
        {0.00012345, "0.00012345"}, // "1.2345e-04" is as long
        {0.00011, "0.00011"}, // "1.1e-04" is as long
        {0.0001, "1e-04"}, // shorter than "0.0001"
        {-0.0008, "-8e-04"},
        {0.00002, "2e-05"},
        {0.000015, "1.5e-05"},
        {1.234e-7, "1.234e-07"},
        {1e-100, "1e-100"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText(c.Value), c.Text) << c.Text;
}

TEST(ExcelNumberTextTest, WritesIntegralNumbersWithoutAnExponent)
{
    EXPECT_EQ(NumberText(0.0), "0");
    EXPECT_EQ(NumberText(-0.0), "0");
    EXPECT_EQ(NumberText(-7), "-7");
    EXPECT_EQ(NumberText(1e16), "10000000000000000");
    EXPECT_EQ(NumberText(1.5e300), "15" + std::string(299, '0'));
}

TEST(ExcelNumberTextTest, NamesValuesThatAreNotFinite)
{
    EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(NumberText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(NumberText(std::nan("")), "nan");
}

} // namespace
