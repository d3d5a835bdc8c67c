#include "cli/Annotate.h"

#include "cli/ExitStatus.h"
#include "cli/InputChunks.h"
#include "cli/JsonDocuments.h"
#include "cli/Source.h"
#include "frontend/AnnotatedReadout.h"
#include "frontend/CodeNames.h"
#include "frontend/ReadoutKeys.h"
#include "readout/ByteText.h"
#include "readout/EntryJson.h"
#include "readout/ReadoutReader.h"

#include <algorithm>
#include <map>

namespace {

// A stored database is read for the codes asked for only; definition files and workbooks whole.
bool ReadsSelections(TCommandLine::TSource source)
{
    using enum TCommandLine::TSource;
    return source == BuiltIn || source == Database || source == PlainDatabase;
}

std::string ToStd(const QString& text)
{
    return text.toStdString();
}

// The name of a code as the JSON of its entries gives it, converted once.
struct TJsonName
{
    std::string Code;
    std::string Description;
    std::string Error;
    std::vector<std::string> Notes;
};

TJsonName JsonName(const TCodeGroups& code, const TCodeName* name)
{
    TJsonName json {ToStd(TOBISData::OBISCodeToOBISStr(ToOBISCode(code))), {}, {}, {}};
    if (!name)
        return json;
    json.Description = ToStd(name->Description);
    json.Error = ToStd(name->Error);
    for (const QString& note : name->Notes)
        json.Notes.push_back(ToStd(note));
    return json;
}

// A line of a text readout that says nothing (no code, check or problem) is left out of the JSON.
bool SaysSomething(const TReadoutEntry& entry)
{
    return entry.Line == 0 || entry.Code || !entry.Checks.empty() || !entry.Problems.empty();
}

// Writes the entries of the readouts as they are read: text, or one JSON array of entry objects
// whose elements are written as they come.
class TAnnotationWriter
{
public:
    TAnnotationWriter(const TCommandLine& commandLine, TCodeNames& names, QTextStream& out)
        : FJson(commandLine.Json)
        , FHeadsFiles(commandLine.Files.size() > 1)
        , FNamesFiles(!commandLine.Files.isEmpty())
        , FNames(names)
        , FOut(out)
    {
        if (FJson)
            FOut << "{\"version\": " << JsonVersion << ", \"entries\": [";
    }

    void BeginFile(const QString& name)
    {
        FFileName = ToStd(name);
        if (!FJson && FHeadsFiles)
            FOut << "==> " << name << " <==\n";
    }

    void Write(std::vector<TReadoutEntry>& entries)
    {
        FNames.NameCodes(entries);
        for (const TReadoutEntry& entry : entries) {
            FFaulty = FFaulty || IsFaulty(entry);
            NoteNoReadout(entry);
            if (FJson)
                WriteJson(entry);
            else
                FOut << AnnotatedLines(entry, entry.Code ? FNames.Find(*entry.Code) : nullptr).join(u'\n')
                     << '\n';
        }
        WriteJsonText();
        entries.clear();
        FOut.flush();
    }

    void End()
    {
        if (FJson) {
            std::string end = FWritten ? "\n]" : "]";
            if (!FError.empty()) {
                end += ", \"error\": ";
                AppendJsonString(end, FError);
            }
            FOut << QString::fromStdString(end) << "}\n";
        }
        FOut.flush();
    }

    bool Faulty() const { return FFaulty; }

private:
    void WriteJson(const TReadoutEntry& entry)
    {
        if (!SaysSomething(entry))
            return;
        const TJsonName* name = entry.Code ? &NameOf(*entry.Code) : nullptr;
        FJsonText += FWritten ? ",\n" : "\n";
        AppendEntryJson(FJsonText, entry,
            {name ? name->Code : "", name ? name->Description : "", name ? name->Error : "",
                name ? &name->Notes : nullptr, FNamesFiles ? FFileName : ""});
        FWritten = true;
        if (FJsonText.size() >= JsonPiece)
            WriteJsonText();
    }

    void WriteJsonText()
    {
        FOut << QString::fromStdString(FJsonText);
        FJsonText.clear();
    }

    const TJsonName& NameOf(const TCodeGroups& code)
    {
        auto found = FJsonNames.find(code);
        if (found == FJsonNames.end())
            found = FJsonNames.emplace(code, JsonName(code, FNames.Find(code))).first;
        return found->second;
    }

    // The first input in which no readout was found is the JSON's "error".
    void NoteNoReadout(const TReadoutEntry& entry)
    {
        const bool none = std::any_of(entry.Problems.begin(), entry.Problems.end(),
            [](const TProblem& problem) { return problem.Kind == TProblemKind::NoReadout; });
        if (none && FError.empty())
            FError = FNamesFiles ? FFileName + ": " + entry.Text : entry.Text;
    }

    bool FJson;
    bool FHeadsFiles; // a head line before each file's text
    bool FNamesFiles; // the file of each JSON entry
    TCodeNames& FNames;
    QTextStream& FOut;
    std::string FFileName;
    std::map<TCodeGroups, TJsonName> FJsonNames;
    static constexpr std::size_t JsonPiece = 64 * 1024; // of JSON text held before it is written
    std::string FJsonText; // of the entries not yet written
    std::string FError;
    bool FWritten = false;
    bool FFaulty = false;
};

void AnnotateInput(
    const QString& name, TInputChunks& input, const TReadoutOptions& options, TAnnotationWriter& writer)
{
    std::vector<TReadoutEntry> entries;
    TReadoutReader reader(options, [&entries](TReadoutEntry entry) { entries.push_back(std::move(entry)); });
    writer.BeginFile(name);
    for (QByteArray chunk = input.Next(); !chunk.isEmpty(); chunk = input.Next()) {
        reader.Feed(BytesOf(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size()))));
        writer.Write(entries);
    }
    reader.Finish();
    writer.Write(entries);
}

} // namespace

int RunAnnotate(const TCommandLine& commandLine, const TLogProc& log, QTextStream& out)
{
    TCodeNames codeNames(
        [&](const TCodeSelection* selection) { return LoadDatabase(commandLine, log, selection); },
        ReadsSelections(commandLine.Source));
    // Every input is opened before anything is written, so that one that cannot be opened leaves no
    // half-written output.
    const QStringList names
        = commandLine.Files.isEmpty() ? QStringList {StandardInputArgument} : commandLine.Files;
    std::vector<std::unique_ptr<TInputChunks>> inputs;
    for (const QString& name : names)
        inputs.push_back(std::make_unique<TInputChunks>(name));
    const TReadoutOptions options {
        commandLine.Media, KeyTable(commandLine.KeyFile, commandLine.Key, commandLine.AuthKey)};
    TAnnotationWriter writer(commandLine, codeNames, out);
    for (qsizetype i = 0; i < names.size(); ++i)
        AnnotateInput(names[i], *inputs[static_cast<std::size_t>(i)], options, writer);
    writer.End();
    return writer.Faulty() ? NotFound : Success;
}
