/*
 * Runs one parsed kestrune-cli command and turns its outcome into an exit status. RunCli parses
 * the arguments, dispatches through Run to the routine for the command, and then has the console
 * flush standard output, so that a lost write still ends as an error. Each routine writes either
 * plain lines or one JSON document to standard output; notes and counts go to standard error
 * through the console. Search, words and save load the whole database, describe loads it only for
 * the codes it read, and help and version load nothing.
 */
#include "cli/Cli.h"

#include "cli/Annotate.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/InputChunks.h"
#include "cli/JsonDocuments.h"
#include "cli/Source.h"
#include "frontend/Descriptions.h"
#include "frontend/ResultDisplay.h"
#include "frontend/SearchInput.h"
#include "obisdata/Model.h"
#include "obisdata/SavedFile.h"
#include "support/Exception.h"

#include <algorithm>

namespace {

void WriteLines(QTextStream& out, const QStringList& lines)
{
    for (const QString& line : lines)
        out << line << '\n';
}

int RunSearch(const TOBISData& database, const TCommandLine& commandLine, TConsole& console)
{
    const TSearchCode& search = commandLine.Searched;
    const TSearchWords words = ReadWords(commandLine.Text);
    // Both forms return NotFound when nothing matched; JSON carries the match records, text
    // carries the lines.
    if (commandLine.Json) {
        const std::vector<TOBISData::TMatch> matches
            = database.GetMatches(words.PlusWords, words.MinusWords, search.Code, search.Filter);
        WriteJson(console.Out(), SearchDocument(matches));
        return matches.empty() ? NotFound : Success;
    }
    const QStringList lines
        = database.GetMatchingLines(words.PlusWords, words.MinusWords, search.Code, search.Filter);
    // Without --raw the matching lines are regrouped into display blocks for the searched code and
    // filter; --raw writes them as the database gives them.
    WriteLines(console.Out(), commandLine.Raw ? lines : DisplayBlocks(lines, search.Code, search.Filter));
    // The count goes to standard error, so standard output holds only the lines and can be piped
    // on.
    console.Note(ItemCountText(lines.size()));
    return lines.isEmpty() ? NotFound : Success;
}

QByteArray ReadStandardInput()
{
    TInputChunks input(StandardInputArgument);
    QByteArray content;
    // An empty chunk marks the end of the input, so the whole of standard input is gathered before
    // any code is read.
    for (QByteArray chunk = input.Next(); !chunk.isEmpty(); chunk = input.Next())
        content += chunk;
    return content;
}

// The codes to describe: those of the command line, with the lines of standard input, one
// code each, in place of "-" (blank lines are skipped).
QStringList CodesToDescribe(const QStringList& arguments)
{
    QStringList codes;
    for (const QString& argument : arguments) {
        if (argument != StandardInputArgument) {
            codes.append(argument);
            continue;
        }
        for (const QString& line : QString::fromUtf8(ReadStandardInput()).split(u'\n')) {
            // Each line is trimmed, so a code ending in a carriage return from CRLF input reads
            // the same as one without.
            if (!line.trimmed().isEmpty())
                codes.append(line.trimmed());
        }
    }
    return codes;
}

// One code on the command line: its description alone (and, on stderr, the full code when it
// was written otherwise). Several, or codes from standard input: one line each naming its code.
// Failures go to stderr in their place.
void WriteDescriptions(const std::vector<TDescription>& descriptions, bool oneCode, TConsole& console)
{
    // oneCode holds only for a single argument other than "-"; when that code failed, the loop
    // below sends its error to standard error instead.
    if (oneCode && descriptions[0].Error.isEmpty()) {
        const TDescription& only = descriptions[0];
        console.Out() << only.Description << '\n';
        const QString fullCode = TOBISData::OBISCodeToOBISStr(*only.Code);
        // The input is trimmed first, so surrounding spaces alone do not cause the note; a code
        // written in a shorter form does.
        if (only.Input.trimmed() != fullCode)
            console.Note(QStringLiteral("\"%1\" is %2").arg(only.Input, fullCode));
        return;
    }
    for (const TDescription& description : descriptions) {
        if (description.Error.isEmpty())
            console.Out() << DescriptionLine(description) << '\n';
        else
            console.Note(description.Error);
    }
}

int RunDescribe(const TCommandLine& commandLine, const TLogProc& log, TConsole& console)
{
    std::vector<TDescription> descriptions = ReadCodes(CodesToDescribe(commandLine.Codes), commandLine.Media);
    TCodeSelection selection;
    AddToSelection(selection, descriptions);
    // When no code was read into the selection the database is never loaded, so bad codes alone
    // need no readable source.
    if (!selection.empty())
        Describe(*LoadDatabase(commandLine, log, &selection), descriptions);
    if (commandLine.Json) {
        WriteJson(console.Out(), DescriptionsDocument(descriptions));
    } else {
        // Decided from the arguments, not the descriptions: "-" yields one named line per code
        // even when standard input holds a single code.
        const bool oneCode = commandLine.Codes.size() == 1 && commandLine.Codes[0] != StandardInputArgument;
        WriteDescriptions(descriptions, oneCode, console);
    }
    const bool allDescribed = std::all_of(
        descriptions.begin(), descriptions.end(), [](const TDescription& d) { return d.Error.isEmpty(); });
    // One failed code makes the status NotFound even though the others were written.
    return allDescribed ? Success : NotFound;
}

int RunWords(TOBISData& database, const TCommandLine& commandLine, TConsole& console)
{
    const QStringList& words = database.AllWords();
    if (commandLine.Json) {
        WriteJson(console.Out(), WordsDocument(words));
        return Success;
    }
    WriteLines(console.Out(), words);
    console.Note(ItemCountText(words.size()));
    return Success;
}

// Writes the database to a new file; a file that could not be written whole is removed.
int RunSave(TOBISData& database, const TCommandLine& commandLine)
{
    SaveDatabaseFile(database, commandLine.OutputFile.toStdString(),
        commandLine.Plain ? TSavedForm::Stream : TSavedForm::CipheredContainer);
    return Success;
}

int Run(const TCommandLine& commandLine, TConsole& console)
{
    using enum TCommandLine::TCommand;
    // Progress goes to stderr with -v; the lines of a failed workbook import always do.
    const TLogProc log = [&commandLine, &console](const QString& line) {
        // Lines beginning with "***" pass without -v, so a failed workbook import is always
        // reported.
        if (commandLine.Verbose || line.startsWith(QStringLiteral("***")))
            console.Note(line);
    };
    switch (commandLine.Command) {
    case Help:
        // HelpOn is set by "COMMAND --help"; without it the whole usage is written.
        console.Out() << (commandLine.HelpOn ? CommandUsageText(*commandLine.HelpOn) : UsageText());
        return Success;
    case Version:
        console.Out() << "kestrune-cli " << KESTRUNE_VERSION << '\n';
        return Success;
    case Describe:
        return RunDescribe(commandLine, log, console);
    case Annotate:
        return RunAnnotate(commandLine, log, console.Out());
    case Search:
        return RunSearch(*LoadDatabase(commandLine, log, nullptr), commandLine, console);
    case Words:
        return RunWords(*LoadDatabase(commandLine, log, nullptr), commandLine, console);
    case Save:
        return RunSave(*LoadDatabase(commandLine, log, nullptr), commandLine);
    }
    return Success;
}

} // namespace

int RunCli(const QStringList& arguments, TConsole& console)
{
    try {
        // Finish runs only after a command returns; its failure is an Exception, caught below as
        // Failure.
        const int status = Run(ParseCommandLine(arguments), console);
        console.Finish();
        return status;
    } catch (const EUsageError& e) {
        console.Note(QStringLiteral("kestrune-cli: %1\nTry 'kestrune-cli --help' for more information.")
                         .arg(e.Message));
        return UsageError;
    } catch (const ESilentAbort&) {
        // Nothing is written here; the status alone reports the abort.
        return Failure;
    } catch (const Exception& e) {
        console.Note(QString::fromStdString(e.Message()));
        return Failure;
    }
}
