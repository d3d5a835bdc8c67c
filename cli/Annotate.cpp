#include "cli/Annotate.h"

#include "cli/ExitStatus.h"
#include "cli/InputChunks.h"
#include "cli/JsonDocuments.h"
#include "cli/Source.h"
#include "frontend/AnnotatedReadout.h"
#include "frontend/CodeNames.h"
#include "frontend/ReadoutKeys.h"
#include "readout/ByteText.h"
#include "readout/ReadoutReader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

QString FromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A stored database is read for the codes asked for only; definition files and workbooks whole.
bool ReadsSelections(TCommandLine::TSource source)
{
    using enum TCommandLine::TSource;
    return source == BuiltIn || source == Database || source == PlainDatabase;
}

QJsonArray ValuesArray(const std::vector<TEntryValue>& values)
{
    QJsonArray array;
    for (const TEntryValue& value : values) {
        QJsonObject object {{QStringLiteral("value"), FromStd(value.Value)},
            {QStringLiteral("unit"), TextOrNull(FromStd(value.Unit))}};
        if (value.Text)
            object.insert(QStringLiteral("text"), FromStd(*value.Text));
        array.append(object);
    }
    return array;
}

QJsonArray ChecksArray(const std::vector<TCheck>& checks)
{
    QJsonArray array;
    for (const TCheck& check : checks) {
        QJsonObject object {{QStringLiteral("name"), FromStd(check.Name)},
            {QStringLiteral("over"), FromStd(check.Over)},
            {QStringLiteral("written"), FromStd(HexDigits(check.Written, check.Digits))},
            {QStringLiteral("computed"), FromStd(HexDigits(check.Computed, check.Digits))},
            {QStringLiteral("holds"), check.Holds}};
        if (!check.Variant.empty())
            object.insert(QStringLiteral("variant"), FromStd(check.Variant));
        array.append(object);
    }
    return array;
}

// The problems of the readout itself; a code that cannot be read is the entry's "error".
QJsonArray ProblemsArray(const std::vector<TProblem>& problems)
{
    QJsonArray array;
    for (const TProblem& problem : problems) {
        if (problem.Kind == TProblemKind::Code)
            continue;
        array.append(
            QJsonObject {{QStringLiteral("kind"), QString::fromLatin1(ProblemKindName(problem.Kind))},
                {QStringLiteral("offset"), static_cast<qint64>(problem.Offset)},
                {QStringLiteral("message"), FromStd(problem.Message)}});
    }
    return array;
}

QString CodeError(const TReadoutEntry& entry, const TCodeName* name)
{
    const auto unreadable = std::find_if(entry.Problems.begin(), entry.Problems.end(),
        [](const TProblem& problem) { return problem.Kind == TProblemKind::Code; });
    if (unreadable != entry.Problems.end())
        return FromStd(unreadable->Message);
    return name ? name->Error : QString();
}

QJsonObject EntryObject(const TReadoutEntry& entry, const TCodeName* name)
{
    QJsonObject object {{QStringLiteral("offset"), static_cast<qint64>(entry.Offset)},
        {QStringLiteral("length"), static_cast<qint64>(entry.Length)},
        {QStringLiteral("text"), FromStd(entry.Text)},
        {QStringLiteral("code"),
            entry.Code ? QJsonValue(TOBISData::OBISCodeToOBISStr(ToOBISCode(*entry.Code))) : QJsonValue()},
        {QStringLiteral("description"), name ? TextOrNull(name->Description) : QJsonValue()},
        {QStringLiteral("values"), ValuesArray(entry.Values)}};
    if (entry.Line != 0)
        object.insert(QStringLiteral("line"), static_cast<qint64>(entry.Line));
    else
        object.insert(QStringLiteral("depth"), entry.Depth);
    if (!entry.Raw.empty())
        object.insert(QStringLiteral("raw"), FromStd(entry.Raw));
    if (entry.Scaler)
        object.insert(QStringLiteral("scaler"), *entry.Scaler);
    QJsonArray notes;
    for (const std::string& note : entry.Notes)
        notes.append(FromStd(note));
    for (const QString& note : name ? name->Notes : QStringList())
        notes.append(note);
    if (!notes.isEmpty())
        object.insert(QStringLiteral("notes"), notes);
    if (!entry.Checks.empty())
        object.insert(QStringLiteral("checks"), ChecksArray(entry.Checks));
    const QJsonArray problems = ProblemsArray(entry.Problems);
    if (!problems.isEmpty())
        object.insert(QStringLiteral("problems"), problems);
    const QString error = CodeError(entry, name);
    if (!error.isEmpty())
        object.insert(QStringLiteral("error"), error);
    return object;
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
        FFile = name;
        if (!FJson && FHeadsFiles)
            FOut << "==> " << name << " <==\n";
    }

    void Write(std::vector<TReadoutEntry>& entries)
    {
        FNames.NameCodes(entries);
        for (const TReadoutEntry& entry : entries) {
            const TCodeName* name = entry.Code ? FNames.Find(*entry.Code) : nullptr;
            FFaulty = FFaulty || IsFaulty(entry);
            if (FJson)
                WriteJson(entry, name);
            else
                FOut << AnnotatedLines(entry, name).join(u'\n') << '\n';
        }
        entries.clear();
        FOut.flush();
    }

    void End()
    {
        if (FJson)
            FOut << (FWritten ? "\n]}\n" : "]}\n");
        FOut.flush();
    }

    bool Faulty() const { return FFaulty; }

private:
    void WriteJson(const TReadoutEntry& entry, const TCodeName* name)
    {
        if (!SaysSomething(entry))
            return;
        QJsonObject object = EntryObject(entry, name);
        if (FNamesFiles)
            object.insert(QStringLiteral("file"), FFile);
        FOut << (FWritten ? ",\n" : "\n") << QJsonDocument(object).toJson(QJsonDocument::Compact);
        FWritten = true;
    }

    bool FJson;
    bool FHeadsFiles; // a head line before each file's text
    bool FNamesFiles; // the file of each JSON entry
    TCodeNames& FNames;
    QTextStream& FOut;
    QString FFile;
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
