#pragma once

#include "obisdata/Model.h"

#include <functional>

// Imports the object-definition workbook FileName into Database, writing its progress
// through AddLogLine after ClearLog has emptied the log. An empty name loads nothing.
// Raises "File "%s" not found" for a missing file; when the workbook cannot be opened or its
// header read, logs "*** " and what failed, and raises the silent abort (ESilentAbort). The workbook is read
// into a database of its own, whose media lists replace those of Database only when the whole import
// succeeded; an error of the definitions leaves Database unchanged, is logged with a line saying so, and
// reaches the caller as it is. A workbook that gives no definition at all (none of its worksheets
// is named after a media, or those that are hold no definition line) is a failed import too:
// one "*** " line says why, Database stays as it was, and the silent abort is raised.
void LoadExcelFile(
    TOBISData& Database, const QString& FileName, const TLogProc& AddLogLine,
    const std::function<void()>& ClearLog = [] {});

// The last line of an import that succeeded: "Click the 'Search' button to display all the
// available OBIS codes".
QString SearchHint();
