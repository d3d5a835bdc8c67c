/*
 * Turns the arguments after the program name into a TCommandLine in two passes of
 * QCommandLineParser. The global pass takes the source options, -v, --help and --version and stops
 * at the first positional argument, which names the command. The rest goes to a second parser
 * built from that command's entry in the command table, with its own options plus --help, and the
 * entry's Read function checks the positional arguments and copies the options over. Every problem
 * is raised as EUsageError, including those raised while reading media, codes and keys, so all of
 * them end with the usage status.
 */
#include "cli/CommandLine.h"

#include "frontend/ReadoutKeys.h"
#include "frontend/SearchInput.h"
#include "support/Exception.h"

#include <QCommandLineParser>

#include <unistd.h>

namespace {

using enum TCommandLine::TCommand;
using enum TCommandLine::TSource;

// The parser's own program-name slot: QCommandLineParser skips the first argument.
const QString ProgramName = QStringLiteral("kestrune-cli");

// An option given a value name takes a value; those without one are flags.
const QCommandLineOption CsvOption(QStringLiteral("csv"), {}, QStringLiteral("DIR"));
const QCommandLineOption WorkbookOption(QStringLiteral("workbook"), {}, QStringLiteral("FILE"));
const QCommandLineOption DatabaseOption(QStringLiteral("db"), {}, QStringLiteral("FILE"));
const QCommandLineOption PlainDatabaseOption(QStringLiteral("plain-db"), {}, QStringLiteral("FILE"));
const QCommandLineOption VerboseOption(QStringLiteral("v"));
const QCommandLineOption HelpOption(QStringList {QStringLiteral("help"), QStringLiteral("h")});
const QCommandLineOption VersionOption(QStringLiteral("version"));

const QCommandLineOption JsonOption(QStringLiteral("json"));
const QCommandLineOption MediaOption(QStringLiteral("media"), {}, QStringLiteral("A[-B]"));
const QCommandLineOption HexOption(QStringLiteral("hex"));
const QCommandLineOption CodeOption(QStringLiteral("code"), {}, QStringLiteral("CODE"));
const QCommandLineOption TextOption(QStringLiteral("text"), {}, QStringLiteral("TEXT"));
const QCommandLineOption RawOption(QStringLiteral("raw"));
const QCommandLineOption PlainOption(QStringLiteral("plain"));
const QCommandLineOption KeyOption(QStringLiteral("key"), {}, QStringLiteral("HEX"));
const QCommandLineOption AuthKeyOption(QStringLiteral("auth-key"), {}, QStringLiteral("HEX"));
const QCommandLineOption KeyFileOption(QStringLiteral("key-file"), {}, QStringLiteral("FILE"));

QString FieldName(TColumn column)
{
    // A field option is named by its column's letter alone, so it is a single-dash option.
    return QString(ColumnLetter(column));
}

// Parses arguments with the options given; the command's name stands in the program-name slot.
void Parse(QCommandLineParser& parser, const QList<QCommandLineOption>& options, const QString& name,
    const QStringList& arguments)
{
    // Single-dash words are read as grouped short options, as the one-letter field options and -v
    // need.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions(options);
    // The name fills the slot parse() drops as the program name; a command's errors are prefixed
    // with its name, those of the global pass are not.
    if (!parser.parse(QStringList {name} + arguments))
        throw EUsageError(name == ProgramName ? parser.errorText()
                                              : QStringLiteral("%1: %2").arg(name, parser.errorText()));
}

void RequireNoArguments(const QCommandLineParser& parser)
{
    if (!parser.positionalArguments().isEmpty())
        throw EUsageError(QStringLiteral("unexpected \"%1\"").arg(parser.positionalArguments().first()));
}

void ReadSource(const QCommandLineParser& parser, TCommandLine& commandLine)
{
    const std::array<std::pair<const QCommandLineOption*, TCommandLine::TSource>, 4> sources {
        {{&CsvOption, Csv}, {&WorkbookOption, Workbook}, {&DatabaseOption, Database},
            {&PlainDatabaseOption, PlainDatabase}}};
    // Every path counts, so a source option given twice is refused as well as two different
    // sources; when one is named, paths.last() is its only path.
    qsizetype named = 0;
    for (const auto& [option, source] : sources) {
        const QStringList paths = parser.values(*option);
        named += paths.size();
        if (!paths.isEmpty()) {
            commandLine.Source = source;
            commandLine.SourcePath = paths.last();
        }
    }
    if (named > 1)
        throw EUsageError(QStringLiteral("name at most one source"));
    // -v is a global option, so it is read in the global pass along with the source.
    commandLine.Verbose = parser.isSet(VerboseOption);
}

void ReadMedia(const QCommandLineParser& parser, TCommandLine& commandLine)
{
    if (!parser.isSet(MediaOption))
        return;
    try {
        commandLine.Media = ReadMediaGroups(parser.value(MediaOption));
    } catch (const Exception& e) {
        // A media notation that cannot be read is a usage error, ending with status 2, not a
        // failure.
        throw EUsageError(QString::fromStdString(e.Message()));
    }
}

TSearchCode ReadSearchCode(const QCommandLineParser& parser, const TMediaGroups& media)
{
    TSearchCode search;
    if (parser.isSet(CodeOption)) {
        try {
            search.Code = ReadCodeNotation(parser.value(CodeOption), media);
        } catch (const Exception& e) {
            throw EUsageError(QString::fromStdString(e.Message()));
        }
        // --code switches on all six filter fields; a field option below then replaces one of
        // them, so --code with -C 2 searches that code with field C set to 2.
        search.Filter.Items.fill(true);
    }
    // --hex applies to every field value given, not to one.
    const bool hex = parser.isSet(HexOption);
    for (const TColumn column : AllColumns) {
        if (!parser.isSet(FieldName(column)))
            continue;
        const QString text = parser.value(FieldName(column));
        const std::optional<quint8> value = ReadFieldValue(text, hex);
        if (!value)
            throw EUsageError(QStringLiteral("field %1: \"%2\" is not a value from 0 to 255 (%3)")
                                  .arg(ColumnLetter(column), text,
                                      hex ? QStringLiteral("hexadecimal digits")
                                          : QStringLiteral("decimal, or $ and hexadecimal digits")));
        search.Code[column] = *value;
        search.Filter[column] = true;
    }
    return search;
}

void ReadSearch(const QCommandLineParser& parser, TCommandLine& commandLine)
{
    RequireNoArguments(parser);
    ReadMedia(parser, commandLine); // first: a code of --code written without A and B takes them
    commandLine.Searched = ReadSearchCode(parser, commandLine.Media);
    commandLine.Text = parser.value(TextOption);
    commandLine.Raw = parser.isSet(RawOption);
    commandLine.Json = parser.isSet(JsonOption);
}

// Without codes, describe reads them from standard input, unless that is a terminal: there a
// user who typed the command alone is told what it needs instead of being left waiting.
void ReadDescribe(const QCommandLineParser& parser, TCommandLine& commandLine)
{
    // The codes are kept as written; they are read later, when the command runs.
    commandLine.Codes = parser.positionalArguments();
    if (commandLine.Codes.isEmpty()) {
        // Only a terminal on standard input refuses this; a pipe or file is taken as the list of
        // codes.
        if (isatty(STDIN_FILENO))
            throw EUsageError(QStringLiteral("describe needs at least one code"));
        commandLine.Codes.append(StandardInputArgument);
    }
    commandLine.Json = parser.isSet(JsonOption);
    ReadMedia(parser, commandLine);
}

// --key and --auth-key: a usage error says what is wrong with a key, never the key.
std::optional<TAesKey> ReadKeyOption(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    if (!parser.isSet(option))
        return std::nullopt;
    QString why;
    const std::optional<TAesKey> key = ReadAesKey(parser.value(option), why);
    if (!key)
        throw EUsageError(QStringLiteral("--%1: the key %2").arg(option.names().first(), why));
    return key;
}

void ReadAnnotate(const QCommandLineParser& parser, TCommandLine& commandLine)
{
    commandLine.Files = parser.positionalArguments();
    commandLine.Json = parser.isSet(JsonOption);
    ReadMedia(parser, commandLine);
    commandLine.Key = ReadKeyOption(parser, KeyOption);
    commandLine.AuthKey = ReadKeyOption(parser, AuthKeyOption);
    // --key alone is accepted; --auth-key alone is not.
    if (commandLine.AuthKey && !commandLine.Key)
        throw EUsageError(QStringLiteral("--auth-key goes with --key, the encryption key"));
    // Empty when --key-file is not given.
    commandLine.KeyFile = parser.value(KeyFileOption);
}

void ReadWords(const QCommandLineParser& parser, TCommandLine& commandLine)
{
    RequireNoArguments(parser);
    commandLine.Json = parser.isSet(JsonOption);
}

void ReadSave(const QCommandLineParser& parser, TCommandLine& commandLine)
{
    const QStringList files = parser.positionalArguments();
    // Exactly one positional argument is accepted; a second one is named in the error.
    if (files.isEmpty())
        throw EUsageError(QStringLiteral("save needs a file name"));
    if (files.size() > 1)
        throw EUsageError(QStringLiteral("unexpected \"%1\"").arg(files[1]));
    commandLine.OutputFile = files[0];
    commandLine.Plain = parser.isSet(PlainOption);
}

// A command: its name, the options it takes, and how its parsed arguments are read.
struct TCommandSyntax
{
    QString Name;
    TCommandLine::TCommand Command;
    QList<QCommandLineOption> Options;
    // Called only when the command's --help is not set.
    void (*Read)(const QCommandLineParser& parser, TCommandLine& commandLine);
};

QList<QCommandLineOption> SearchOptions()
{
    QList<QCommandLineOption> options {HexOption, CodeOption, MediaOption, TextOption, RawOption, JsonOption};
    for (const TColumn column : AllColumns)
        options.append(QCommandLineOption(FieldName(column), {}, QStringLiteral("V")));
    return options;
}

const std::array<TCommandSyntax, 5>& Commands()
{
    // Built once, on the first call; SearchOptions runs only then.
    static const std::array<TCommandSyntax, 5> commands {{
        {QStringLiteral("search"), Search, SearchOptions(), ReadSearch},
        {QStringLiteral("describe"), Describe, {MediaOption, JsonOption}, ReadDescribe},
        {QStringLiteral("annotate"), Annotate,
            {MediaOption, JsonOption, KeyOption, AuthKeyOption, KeyFileOption}, ReadAnnotate},
        {QStringLiteral("words"), Words, {JsonOption}, ReadWords},
        {QStringLiteral("save"), Save, {PlainOption}, ReadSave},
    }};
    return commands;
}

void ParseCommand(const QString& name, const QStringList& arguments, TCommandLine& commandLine)
{
    const auto syntax = std::find_if(Commands().begin(), Commands().end(),
        [&name](const TCommandSyntax& command) { return command.Name == name; });
    if (syntax == Commands().end())
        throw EUsageError(QStringLiteral("unknown command \"%1\"").arg(name));
    QCommandLineParser parser;
    Parse(parser, syntax->Options + QList {HelpOption}, name, arguments);
    // --help wins over everything else: Read is skipped, so a command's own checks, such as
    // describe's need for a code, do not apply.
    if (parser.isSet(HelpOption)) {
        commandLine.Command = Help;
        commandLine.HelpOn = syntax->Command;
        return;
    }
    commandLine.Command = syntax->Command;
    // The command is set before Read, which may still raise and discard the whole command line.
    syntax->Read(parser, commandLine);
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine commandLine;
    QCommandLineParser global;
    // Everything from the command on is the command's.
    global.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    Parse(global,
        {CsvOption, WorkbookOption, DatabaseOption, PlainDatabaseOption, VerboseOption, HelpOption,
            VersionOption},
        ProgramName, arguments);
    ReadSource(global, commandLine);
    // Holds the command and everything after it, options included, since the global pass stopped
    // at the first positional argument.
    QStringList rest = global.positionalArguments();
    if (global.isSet(HelpOption) || global.isSet(VersionOption)) {
        commandLine.Command = global.isSet(HelpOption) ? Help : Version;
        // Nothing may follow --help or --version: "--help search" is refused, while "search
        // --help" gives that command's help.
        if (!rest.isEmpty())
            throw EUsageError(QStringLiteral("unexpected \"%1\"").arg(rest.first()));
        return commandLine;
    }
    if (rest.isEmpty())
        throw EUsageError(QStringLiteral("no command given"));
    const QString command = rest.takeFirst();
    // The command name is taken off, so the command's parser gets only its own arguments.
    ParseCommand(command, rest, commandLine);
    return commandLine;
}
