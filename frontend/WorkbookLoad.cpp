#include "frontend/WorkbookLoad.h"

#include "excel/Workbook.h"
#include "frontend/DatabaseSource.h"
#include "support/Exception.h"

#include <QFileInfo>

#include <algorithm>
#include <string>

namespace {

// Rows 14..23 of the first worksheet: the version information of the workbook.
constexpr int FirstHeaderRow = 14;
constexpr int LastHeaderRow = 23;
constexpr int HeaderLabelWidth = 35;

void LogHeader(TWorkSheets& worksheets, const TLogProc& AddLogLine)
{
    const TRangeValue& range = worksheets.Item(1).UsedRangeValue();
    if (!range.IsArray())
        return;
    const int lastRow = std::min(range.RowCount(), LastHeaderRow);
    if (lastRow >= FirstHeaderRow && range.ColumnCount() < 2)
        throw Exception(QStringLiteral("The first worksheet has no second column"));
    for (int row = FirstHeaderRow; row <= lastRow; ++row) {
        const QString label = (QStringLiteral("  ") + QString::fromStdString(range.Cell(row, 1).ToText()))
                                  .leftJustified(HeaderLabelWidth);
        AddLogLine(label + QString::fromStdString(range.Cell(row, 2).ToText()));
    }
}

// The names of the workbook's worksheets, quoted, in workbook order: "Title", "Notes".
std::string WorksheetNames(TWorkSheets& worksheets)
{
    std::string names;
    for (int index = 1; index <= worksheets.Count(); ++index)
        names += (index > 1 ? ", \"" : "\"") + worksheets.Item(index).Name() + '"';
    return names.empty() ? "none" : names;
}

// Why an import that went through gave no definition: the import reads a worksheet only for
// the media its name gives, and gives each media it reads a list of its own.
QString NoDefinitionProblem(const QString& fileName, const TOBISData& imported, TWorkSheets& worksheets)
{
    const bool knownWorksheetRead = std::any_of(imported.AllMediaData.begin(), imported.AllMediaData.end(),
        [](const std::unique_ptr<TOBISMediaData>& mediaData) { return mediaData != nullptr; });
    const QString why = knownWorksheetRead
        ? QStringLiteral("its worksheets of a known media hold no definition line")
        : QString::fromStdString("no worksheet of a known media: found " + WorksheetNames(worksheets));
    return QStringLiteral("Workbook \"%1\" holds no definition: %2").arg(fileName, why);
}

} // namespace

void LoadExcelFile(TOBISData& Database, const QString& FileName, const TLogProc& AddLogLine,
    const std::function<void()>& ClearLog)
{
    ClearLog();
    if (FileName.isEmpty())
        return;
    if (!QFileInfo::exists(FileName))
        throw Exception(QStringLiteral("File \"%1\" not found").arg(FileName));

    std::unique_ptr<TWorkbook> workbook;
    try {
        AddLogLine(QStringLiteral("Processing file ") + FileName);
        workbook = OpenWorkbook(FileName.toStdString());
        LogHeader(workbook->Worksheets(), AddLogLine);
    } catch (const Exception& e) {
        // No spreadsheet program is involved: the reader's own account says what failed (the
        // file is missing or unreadable, is not a workbook, or is damaged).
        AddLogLine(QStringLiteral("*** ") + QString::fromStdString(e.Message()));
        throw ESilentAbort();
    }
    // The definitions go into a database of their own first, so that a workbook that fails
    // half-way leaves Database as it was.
    TOBISData imported;
    try {
        imported.LoadFromExcelDocument(AddLogLine, workbook->Worksheets());
    } catch (const Exception& e) {
        AddLogLine(QStringLiteral("*** ") + QString::fromStdString(e.Message()));
        AddLogLine(QStringLiteral("*** The import failed: the definitions are those held before it"));
        throw;
    }
    // Taking no definition would leave the user with an empty database.
    if (DefinitionCount(imported) == 0) {
        AddLogLine(QStringLiteral("*** ") + NoDefinitionProblem(FileName, imported, workbook->Worksheets()));
        throw ESilentAbort();
    }
    Database.TakeMediaLists(imported);
    AddLogLine(QString());
    AddLogLine(SearchHint());
}

QString SearchHint()
{
    return QStringLiteral("Click the 'Search' button to display all the available OBIS codes");
}
