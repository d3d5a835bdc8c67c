#pragma once

#include "excel/WorkSheet.h"

#include <string>

// A worksheet whose used range is already at hand, e.g. made from text files.
class TRangeWorkSheet final : public TWorkSheet
{
public:
    TRangeWorkSheet(std::string name, TRangeValue range)
        : FName(std::move(name))
        , FRange(std::move(range))
    { }

    std::string Name() const override { return FName; }
    const TRangeValue& UsedRangeValue() override { return FRange; }

private:
    std::string FName;
    TRangeValue FRange;
};
