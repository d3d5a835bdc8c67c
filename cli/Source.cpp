/*
 * Opens the OBIS database that the command line names: the built-in one, a stored stream (ciphered
 * or plain), a folder of CSV definition files, or a workbook. Files are opened through
 * OpenForReading and CSV folders are checked first, so these failures throw an Exception that
 * names the path and the reason. Only the built-in and stored-stream readers receive the code
 * selection. CSV and workbook sources report their progress through the log procedure.
 */
#include "cli/Source.h"

#include "frontend/DatabaseSource.h"
#include "frontend/WorkbookLoad.h"
#include "support/Exception.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder of --csv must exist and hold at least one definition file: a mistyped path is
// told as such instead of giving an empty database.
void CheckDefinitionFolder(const QString& directory)
{
    const QFileInfo folder(directory);
    QString problem;
    // The checks go from existence to type to permissions, so the message gives the first
    // condition that fails.
    if (!folder.exists())
        problem = QStringLiteral("no such folder");
    else if (!folder.isDir())
        problem = QStringLiteral("not a folder");
    else if (!folder.isReadable() || !folder.isExecutable())
        problem = QStringLiteral("the folder cannot be read");
    else if (QDir(directory).entryList({QStringLiteral("[0-9].csv")}, QDir::Files).isEmpty())
        problem = QStringLiteral("no definition files 0.csv .. 9.csv in it");
    if (!problem.isEmpty())
        throw Exception(QStringLiteral("Cannot open \"%1\": %2").arg(directory, problem));
}

} // namespace

void OpenForReading(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open \"%1\": %2").arg(file.fileName(), file.errorString()));
}

std::unique_ptr<TOBISData> LoadDatabase(
    const TCommandLine& commandLine, const TLogProc& log, const TCodeSelection* selection)
{
    using enum TCommandLine::TSource;
    switch (commandLine.Source) {
    case BuiltIn:
        return ReadBuiltInDatabase(selection);
    case Database:
    case PlainDatabase: {
        QFile file(commandLine.SourcePath);
        OpenForReading(file);
        // Both stored forms are opened the same way and differ only in the reader they are handed
        // to.
        return commandLine.Source == Database ? TOBISData::CreateFromCipheredStream(file, selection)
                                              : TOBISData::CreateFromStream(file, selection);
    }
    case Csv: {
        CheckDefinitionFolder(commandLine.SourcePath);
        auto database = std::make_unique<TOBISData>();
        QString directory = commandLine.SourcePath;
        // The directory is passed on with a trailing separator, so "defs" becomes "defs/". A path
        // that already ends in one is left unchanged.
        if (!directory.endsWith(u'/') && !directory.endsWith(QDir::separator()))
            directory += QDir::separator();
        database->LoadFromCSVFiles(log, directory);
        return database;
    }
    case Workbook: {
        auto database = std::make_unique<TOBISData>();
        LoadExcelFile(*database, commandLine.SourcePath, log);
        return database;
    }
    }
    // Reached only when Source holds a value that no case above handles.
    return nullptr;
}
