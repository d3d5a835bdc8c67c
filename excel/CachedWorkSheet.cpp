#include "excel/CachedWorkSheet.h"

#include "excel/WorkbookError.h"

TCachedWorkSheet::TCachedWorkSheet(std::string fileName, std::string name)
    : FFileName(std::move(fileName))
    , FName(std::move(name))
{ }

const TRangeValue& TCachedWorkSheet::UsedRangeValue()
{
    if (!FValue) {
        FValue = ReadWorkbookPart(FFileName, [this] {
            try {
                return ReadUsedRange();
            } catch (const Exception& e) {
                throw Exception("worksheet \"" + FName + "\": " + e.Message());
            }
        });
    }
    return *FValue;
}
