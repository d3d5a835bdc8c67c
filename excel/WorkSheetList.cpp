/*
 * Keeps the worksheets in the order they were added, owning each one, and hands them out by
 * 1-based index as TWorkSheets requires.
 */
#include "excel/WorkSheetList.h"

#include "support/Exception.h"

#include <string>

void TWorkSheetList::Add(std::unique_ptr<TWorkSheet> sheet)
{
    FSheets.push_back(std::move(sheet));
}

int TWorkSheetList::Count() const
{
    return static_cast<int>(FSheets.size());
}

TWorkSheet& TWorkSheetList::Item(int index)
{
    // An index of 0 or of Count() + 1 raises Exception naming that index and the sheet count.
    if (index < 1 || index > Count())
        throw Exception("There is no worksheet " + std::to_string(index) + " (the workbook has "
            + std::to_string(Count()) + ")");
    return *FSheets[static_cast<size_t>(index - 1)];
}
