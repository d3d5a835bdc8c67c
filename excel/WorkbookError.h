#pragma once

#include "support/Exception.h"

#include <new>
#include <string>

// The failure of reading a workbook file: the message names the file and what is wrong.
inline Exception WorkbookError(const std::string& fileName, const std::string& problem)
{
    return Exception("Cannot read workbook \"" + fileName + "\": " + problem);
}

// Runs read() and reports a failure it raises (an Exception carrying just the problem, or
// running out of memory) as a WorkbookError of fileName.
template<class TRead> auto ReadWorkbookPart(const std::string& fileName, TRead&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const Exception& e) {
        throw WorkbookError(fileName, e.Message());
    } catch (const std::bad_alloc&) {
        throw WorkbookError(fileName, "there is not enough memory to read it");
    }
}
