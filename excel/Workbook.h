#pragma once

#include "excel/Limits.h"
#include "excel/WorkSheet.h"

#include <memory>
#include <string>

// An open workbook file. Closing happens on destruction.
class TWorkbook
{
public:
    virtual ~TWorkbook() = default;
    virtual TWorkSheets& Worksheets() = 0;
};

// Opens an .xlsx or .xls workbook (its name in UTF-8), told apart by the file's first bytes
// (ZIP or OLE2 signature), to be read within the limits. Raises Exception naming the file and
// what is wrong.
std::unique_ptr<TWorkbook> OpenWorkbook(const std::string& fileName, const TWorkbookLimits& limits = {});
