// kestrune-build-data --container FILE --workbook FILE (--sheet NAME CSV)...
// Turns the project's definition sources into the ciphered database the executables carry
// and into the sample object-definition workbook.

#include "data/tools/SampleWorkbook.h"
#include "data/tools/SheetFiles.h"
#include "obisdata/Model.h"
#include "obisdata/SavedFile.h"
#include "support/Exception.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The two output paths and the sheets, which are kept in command-line order and written in that
// order.
struct TArguments
{
    QString Container;
    QString Workbook;
    std::vector<TSheetFile> Sheets;
};

// Each option takes one value except --sheet, which takes two. For example, "--sheet Gas gas.csv"
// adds {"Gas", "gas.csv"}. A repeated --container or --workbook keeps the last value.
TArguments ParseArguments(const QStringList& arguments)
{
    TArguments result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const qsizetype values = option == u"--sheet" ? 2 : 1;
        // The option's values must exist. A --container at index 4 of five arguments gives 4 + 1
        // >= 5, which throws.
        if (i + values >= arguments.size())
            throw Exception(QStringLiteral("%1 needs %2 value(s)").arg(option).arg(values));
        if (option == u"--container")
            result.Container = arguments[++i];
        else if (option == u"--workbook")
            result.Workbook = arguments[++i];
        else if (option == u"--sheet") {
            result.Sheets.push_back({arguments[i + 1], arguments[i + 2]});
            i += 2;
        } else
            throw Exception(QStringLiteral("Unknown option %1").arg(option));
    }
    // Both paths and at least one sheet are required. Otherwise the usage line is raised as the
    // error.
    if (result.Container.isEmpty() || result.Workbook.isEmpty() || result.Sheets.empty())
        throw Exception(QStringLiteral(
            "Usage: kestrune-build-data --container FILE --workbook FILE (--sheet NAME CSV)..."));
    return result;
}

void WriteContainer(const QString& fileName, const std::vector<TSheetFile>& sheets)
{
    TOBISData database;
    TWorkSheetList worksheets = SheetFileWorkSheets(sheets);
    // The sheets go through the same worksheet import that reads a workbook. The progress log is
    // discarded.
    database.LoadFromExcelDocument([](const QString&) {}, worksheets);
    SaveDatabaseFile(database, fileName.toStdString(), TSavedForm::CipheredContainer);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The container is written first, so an error from the workbook stops the run with status 1
    // after the container already exists.
    try {
        const TArguments arguments = ParseArguments(application.arguments().mid(1));
        WriteContainer(arguments.Container, arguments.Sheets);
        WriteSampleWorkbook(arguments.Workbook, arguments.Sheets);
    } catch (const Exception& e) {
        // Only Exception is caught. The message goes to stderr, prefixed with the tool's name.
        std::fprintf(stderr, "kestrune-build-data: %s\n", e.what());
        return 1;
    }
    return 0;
}
