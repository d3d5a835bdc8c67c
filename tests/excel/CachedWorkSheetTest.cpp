#include "excel/CachedWorkSheet.h"
#include "support/Exception.h"
#include "tests/RaisesMessage.h"

#include <gtest/gtest.h>

namespace {

// A worksheet that counts how often it is read; its first reads fail.
class TCountingWorkSheet final : public TCachedWorkSheet
{
public:
    explicit TCountingWorkSheet(int failingReads)
        : TCachedWorkSheet("book.xlsx", "Counted")
        , FFailingReads(failingReads)
    { }

    int Reads() const { return FReads; }

private:
    TRangeValue ReadUsedRange() const override
    {
        if (++FReads <= FFailingReads)
            throw Exception("read " + std::to_string(FReads) + " failed");
        TRangeValue range(1, 1);
        range.SetCell(1, 1, TCell::Number(FReads));
        return range;
    }

    int FFailingReads;
    mutable int FReads = 0;
};

// The cells are read once and kept; a failed read keeps nothing, so the next use reads again.
TEST(ExcelCachedWorkSheet, ReadsOnceAndAgainOnlyAfterAFailure)
{
    TCountingWorkSheet sheet(1);
    EXPECT_TRUE(RaisesMessage([&] { sheet.UsedRangeValue(); },
        u"Cannot read workbook \"book.xlsx\": worksheet \"Counted\": read 1 failed"));
    EXPECT_EQ(sheet.UsedRangeValue().Cell(1, 1).ToText(), std::string("2"));
    EXPECT_EQ(sheet.UsedRangeValue().Cell(1, 1).ToText(), std::string("2"));
    EXPECT_EQ(sheet.Reads(), 2);
}

} // namespace
