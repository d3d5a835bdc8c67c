#pragma once

#include "excel/WorkSheet.h"

#include <cstdint>
#include <string>
#include <vector>

// The shared string table of an .xlsx workbook (its sharedStrings part), in index order, of
// at most maxStrings strings. Throws Exception naming the part and the problem.
std::vector<TSharedText> ReadSharedStrings(
    const std::string& partName, std::vector<char> xml, std::int64_t maxStrings);
