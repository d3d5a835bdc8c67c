/*
 * Turns a readout into annotated text. AnnotateReadout feeds every byte to a TReadoutReader and
 * collects all the entries first, so TCodeNames names their codes in one batch. Each entry then
 * adds its own line, with its notes from EntryNotes below it, and marks its fault lines.
 * AddFaultLines finds those lines by counting back from the end of Lines, so it must run right
 * after the entry's lines are appended, and EntryNotes must keep the checks and the problems last.
 */
#include "frontend/AnnotatedReadout.h"

#include "obisdata/CodeNotation.h"
#include "readout/ByteText.h"
#include "readout/DlmsCiphering.h"

#include <algorithm>

namespace {

QString FromStd(const std::string& text)
{
    // The length comes from the string, so reading does not stop at a zero byte inside it.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "1.0.1.8.0.255: description", the error, and the notes of the name; the first note takes the
// code's place when nothing else names it.
void AddName(const TCodeName& name, QStringList& notes)
{
    const QString& code = name.FullCode;
    if (!name.Description.isEmpty())
        notes.append(code + QStringLiteral(": ") + name.Description);
    else if (!name.Error.isEmpty())
        notes.append(name.Error);
    for (qsizetype i = 0; i < name.Notes.size(); ++i) {
        // Example: with no description and no error, a first note "value group B = 130 ..."
        // becomes "1.0.130.8.0.255: value group B = 130 ...", and later notes stay as they are.
        const bool namesCode = i == 0 && name.Description.isEmpty() && name.Error.isEmpty();
        notes.append(namesCode ? code + QStringLiteral(": ") + name.Notes[i] : name.Notes[i]);
    }
}

bool IsTextLine(const TReadoutEntry& entry)
{
    // A nonzero Line marks a line of a text readout; any other entry is treated as a binary
    // element, whose problems are located by byte offset.
    return entry.Line != 0;
}

// The notes of an entry end with its checks and then its problems (see EntryNotes): the checks
// that do not hold and every problem are fault lines, the last lines of the entry's block.
void AddFaultLines(const TReadoutEntry& entry, TAnnotatedText& text)
{
    qsizetype line = text.Lines.size() - static_cast<qsizetype>(entry.Checks.size() + entry.Problems.size());
    for (const TCheck& check : entry.Checks) {
        if (!check.Holds)
            text.Faults.push_back({line, TFaultCause::Damaged});
        ++line;
    }
    for (const TProblem& problem : entry.Problems)
        text.Faults.push_back({line++, FaultCause(problem)});
}

} // namespace

QString CheckText(const TCheck& check)
{
    const QString written = FromStd(HexDigits(check.Written, check.Digits));
    QString text = check.Holds ? QStringLiteral("%1 %2 holds").arg(FromStd(check.Name), written)
                               : QStringLiteral("%1 %2 does not hold: the %3 gives %4")
                                     .arg(FromStd(check.Name), written, FromStd(check.Over),
                                         FromStd(HexDigits(check.Computed, check.Digits)));
    if (!check.Variant.empty())
        text += (check.Holds ? QStringLiteral(" ") : QStringLiteral(", ")) + FromStd(check.Variant);
    return text;
}

QString ProblemText(const TReadoutEntry& entry, const TProblem& problem)
{
    if (IsTextLine(entry))
        return FromStd(problem.Message);
    // Example: "at byte 12: " followed by the message.
    return QStringLiteral("at byte %1: %2").arg(problem.Offset).arg(FromStd(problem.Message));
}

QStringList EntryNotes(const TReadoutEntry& entry, const TCodeName* name)
{
    QStringList notes;
    // The name is added only when the entry carries a code and the caller found a name for it.
    if (entry.Code && name)
        AddName(*name, notes);
    if (IsTextLine(entry)) {
        for (const TEntryValue& value : entry.Values) {
            if (value.Text)
                notes.append(QStringLiteral("spells \"%1\"").arg(FromStd(*value.Text)));
        }
    }
    // A scaler of zero adds no note.
    if (entry.Scaler && *entry.Scaler != 0)
        notes.append(QStringLiteral("sent %1 with scaler %2").arg(FromStd(entry.Raw)).arg(*entry.Scaler));
    for (const std::string& note : entry.Notes)
        notes.append(FromStd(note));
    for (const TCheck& check : entry.Checks)
        notes.append(CheckText(check));
    for (const TProblem& problem : entry.Problems) {
        if (problem.Kind != TProblemKind::NoReadout) // the entry's text says it
            notes.append(ProblemText(entry, problem));
    }
    return notes;
}

QStringList AnnotatedLines(const TReadoutEntry& entry, const TCodeName* name)
{
    // Two spaces for each level of depth.
    const QString indent(2 * entry.Depth, u' ');
    QStringList lines {indent + FromStd(entry.Text)};
    for (const QString& note : EntryNotes(entry, name))
        lines.append(indent + QStringLiteral("    ") + note);
    return lines;
}

TAnnotatedText AnnotateReadout(
    const QByteArray& readout, const TReadoutOptions& options, const TOBISData& database)
{
    std::vector<TReadoutEntry> entries;
    // The callback collects the entries, so all the codes are known before any of them is named.
    TReadoutReader reader(options, [&entries](TReadoutEntry entry) { entries.push_back(std::move(entry)); });
    reader.Feed(BytesOf(std::string_view(readout.constData(), static_cast<std::size_t>(readout.size()))));
    reader.Finish();
    TCodeNames names(database);
    names.NameCodes(entries);
    TAnnotatedText text;
    for (const TReadoutEntry& entry : entries) {
        // NameCodes has just named every code of these entries, so Find returns null here only for
        // an entry without a code.
        text.Lines.append(AnnotatedLines(entry, entry.Code ? names.Find(*entry.Code) : nullptr));
        // Once an entry is faulty, the whole text stays faulty.
        text.Faulty = text.Faulty || IsFaulty(entry);
        AddFaultLines(entry, text);
    }
    return text;
}

TFaultCause FaultCause(const TProblem& problem)
{
    if (problem.Kind == TProblemKind::NoReadout)
        return TFaultCause::NoReadout;
    if (problem.Kind != TProblemKind::Key)
        return TFaultCause::Damaged;
    // Key problems are told apart only by whether the message begins with KeyNeededProblem.
    return problem.Message.starts_with(KeyNeededProblem) ? TFaultCause::KeyNeeded : TFaultCause::KeysDoNotFit;
}

bool IsFaulty(const TReadoutEntry& entry)
{
    // Any problem counts, including NoReadout, which EntryNotes does not show as a note.
    return !entry.Problems.empty()
        || std::any_of(
            entry.Checks.begin(), entry.Checks.end(), [](const TCheck& check) { return !check.Holds; });
}
