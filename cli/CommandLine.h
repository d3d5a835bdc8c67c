#pragma once

#include "obisdata/CodeNotation.h"
#include "obisdata/Codes.h"
#include "readout/DlmsKeys.h"

#include <QStringList>

#include <optional>

// The code and filter of a search: --code sets all six fields, -A..-F set (and override)
// single ones, read as the window reads its field boxes.
struct TSearchCode
{
    TOBISCode Code {};
    TOBISCodeFilter Filter {};
};

// kestrune-cli [SOURCE] COMMAND [ARGS], parsed.
struct TCommandLine
{
    enum class TSource { BuiltIn, Csv, Database, PlainDatabase, Workbook };
    enum class TCommand { Search, Describe, Words, Annotate, Save, Help, Version };

    TSource Source = TSource::BuiltIn;
    QString SourcePath;
    bool Verbose = false;
    TCommand Command = TCommand::Help;
    // help: the command whose help was asked for (COMMAND --help); none for the whole usage
    std::optional<TCommand> HelpOn;
    bool Json = false; // search, describe, words, annotate
    TMediaGroups Media; // A and B of codes written without them: search --code, describe, annotate

    // search
    TSearchCode Searched;
    QString Text;
    bool Raw = false;

    // describe: the codes as written; "-" stands for the lines of standard input
    QStringList Codes;

    // annotate: the readouts to read; standard input when empty
    QStringList Files;
    // annotate: the keys of ciphered readouts, for any meter the key file does not name
    std::optional<TAesKey> Key;
    std::optional<TAesKey> AuthKey;
    QString KeyFile;

    // save
    QString OutputFile;
    bool Plain = false;
};

// The code arguments "-": the codes are read from standard input, one a line.
inline const QString StandardInputArgument = QStringLiteral("-");

// A command line that does not follow the usage; the message says what is wrong.
class EUsageError : public std::exception
{
public:
    explicit EUsageError(QString message)
        : Message(std::move(message))
    { }
    const char* what() const noexcept override { return "usage error"; }
    QString Message;
};

// Parses the arguments after the program name; every usage error is found here, before any
// source is loaded. Raises EUsageError.
TCommandLine ParseCommandLine(const QStringList& arguments);

// The usage of every command, or of one.
QString UsageText();
QString CommandUsageText(TCommandLine::TCommand command);
