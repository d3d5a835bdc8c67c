/*
 * Serializes a readout entry as one compact JSON object by appending to a string, with members in
 * the order of their names: checks, code, depth, description, error, file, length, line, notes,
 * offset, problems, raw, scaler, text, values. Each helper writes its own separating comma through
 * AppendName, so only the member that comes first passes first = true, and a member that may be
 * left out hands that role to the next one. Every string goes through AppendJsonString, which
 * escapes what JSON requires and replaces bytes that are not UTF-8, so octet strings of binary
 * readouts still give valid UTF-8 output.
 */
#include "readout/EntryJson.h"

#include "readout/ByteText.h"

#include <algorithm>
#include <utility>

namespace {

// U+FFFD encoded in UTF-8, written in place of a byte that begins no valid sequence.
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at text[at]; 0 when none begins there.
std::size_t ValidSequenceLength(std::string_view text, std::size_t at)
{
    // The lead byte gives the length; a sequence that would run past the end of the text is
    // rejected, so a character cut off at the end does not reach the output.
    const std::size_t length = Utf8SequenceLength(static_cast<std::uint8_t>(text[at]));
    if (length == 0 || at + length > text.size())
        return 0;
    // Every byte after the lead must be a continuation byte 10xxxxxx; e.g. E2 82 41 fails at 41,
    // and E2 is replaced.
    for (std::size_t next = at + 1; next < at + length; ++next) {
        if ((static_cast<std::uint8_t>(text[next]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

void AppendEscaped(std::string& out, char c)
{
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        out += "\\u00";
        out += "0123456789abcdef"[(c >> 4) & 0xF];
        out += "0123456789abcdef"[c & 0xF];
    }
}

// ,"name":
void AppendName(std::string& out, std::string_view name, bool first = false)
{
    // The name is written without escaping, so it must be plain text that needs none.
    if (!first)
        out += ',';
    out += '"';
    out += name;
    out += "\":";
}

void AppendStringMember(std::string& out, std::string_view name, std::string_view text, bool first = false)
{
    AppendName(out, name, first);
    AppendJsonString(out, text);
}

void AppendNumberMember(std::string& out, std::string_view name, long long number)
{
    AppendName(out, name);
    out += std::to_string(number);
}

void AppendValues(std::string& out, const std::vector<TEntryValue>& values)
{
    AppendName(out, "values");
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TEntryValue& value = values[i];
        out += i == 0 ? "{" : ",{";
        bool first = true;
        // text sorts before unit, so when present it is the first member and unit then needs its
        // comma.
        if (value.Text) {
            AppendStringMember(out, "text", *value.Text, true);
            first = false;
        }
        AppendName(out, "unit", first);
        // An empty unit is written as null rather than as an empty string.
        if (value.Unit.empty())
            out += "null";
        else
            AppendJsonString(out, value.Unit);
        AppendStringMember(out, "value", value.Value);
        out += '}';
    }
    out += ']';
}

void AppendChecks(std::string& out, const std::vector<TCheck>& checks)
{
    // checks sorts before every other member, so it never takes a comma; AppendEntryJson calls
    // this only when there are checks.
    AppendName(out, "checks", true);
    out += '[';
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const TCheck& check = checks[i];
        out += i == 0 ? "{" : ",{";
        // Both sums are shown with the check's own number of hex digits, 4 for a CRC-16; variant
        // appears only when it is set.
        AppendStringMember(out, "computed", HexDigits(check.Computed, check.Digits), true);
        AppendName(out, "holds");
        out += check.Holds ? "true" : "false";
        AppendStringMember(out, "name", check.Name);
        AppendStringMember(out, "over", check.Over);
        if (!check.Variant.empty())
            AppendStringMember(out, "variant", check.Variant);
        AppendStringMember(out, "written", HexDigits(check.Written, check.Digits));
        out += '}';
    }
    out += ']';
}

// The problems of the readout itself; a code that cannot be read is the entry's "error".
void AppendProblems(std::string& out, const std::vector<TProblem>& problems)
{
    // Problems of kind Code are left out because CodeError turns them into the error member; the
    // problems member appears only when some other problem remains, so an entry whose only problem
    // is an unreadable code has none.
    bool any = false;
    for (const TProblem& problem : problems) {
        if (problem.Kind == TProblemKind::Code)
            continue;
        if (!any)
            AppendName(out, "problems");
        out += any ? ",{" : "[{";
        any = true;
        AppendStringMember(out, "kind", ProblemKindName(problem.Kind), true);
        AppendStringMember(out, "message", problem.Message);
        AppendNumberMember(out, "offset", static_cast<long long>(problem.Offset));
        out += '}';
    }
    if (any)
        out += ']';
}

std::string_view CodeError(const TReadoutEntry& entry, const TEntryNaming& naming)
{
    // The message of the first Code problem takes precedence over the front end's naming.Error; an
    // empty result leaves the error member out.
    const auto unreadable = std::find_if(entry.Problems.begin(), entry.Problems.end(),
        [](const TProblem& problem) { return problem.Kind == TProblemKind::Code; });
    return unreadable != entry.Problems.end() ? std::string_view(unreadable->Message) : naming.Error;
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    // Walks byte by byte: printable ASCII is copied, other ASCII is escaped, a whole valid
    // multi-byte sequence is copied at once, and any other byte becomes U+FFFD.
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            out += text[at++];
        } else if (byte < 0x80) {
            AppendEscaped(out, text[at++]);
        } else if (const std::size_t length = ValidSequenceLength(text, at)) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            out += ReplacementCharacter;
            ++at;
        }
    }
    out += '"';
}

void AppendEntryJson(std::string& out, const TReadoutEntry& entry, const TEntryNaming& naming)
{
    out += '{';
    // Whether there are checks decides the first member: checks when there are any, code
    // otherwise.
    const bool checks = !entry.Checks.empty();
    if (checks)
        AppendChecks(out, entry.Checks);
    AppendName(out, "code", !checks);
    // code and description are always present, as null when the front end gives none.
    if (naming.Code.empty())
        out += "null";
    else
        AppendJsonString(out, naming.Code);
    // depth is written for binary entries and line for text ones, told apart by Line being 0.
    if (entry.Line == 0)
        AppendNumberMember(out, "depth", entry.Depth);
    AppendName(out, "description");
    if (naming.Description.empty())
        out += "null";
    else
        AppendJsonString(out, naming.Description);
    if (const std::string_view error = CodeError(entry, naming); !error.empty())
        AppendStringMember(out, "error", error);
    if (!naming.File.empty())
        AppendStringMember(out, "file", naming.File);
    AppendNumberMember(out, "length", static_cast<long long>(entry.Length));
    if (entry.Line != 0)
        AppendNumberMember(out, "line", static_cast<long long>(entry.Line));
    // The entry's own notes come first, then the notes of the name; the separator starts as the
    // opening bracket and becomes a comma after its first use, so one array spans both lists.
    const bool nameNotes = naming.Notes && !naming.Notes->empty();
    if (!entry.Notes.empty() || nameNotes) {
        AppendName(out, "notes");
        char separator = '[';
        for (const std::string& note : entry.Notes) {
            out += std::exchange(separator, ',');
            AppendJsonString(out, note);
        }
        for (const std::string& note : nameNotes ? *naming.Notes : std::vector<std::string>()) {
            out += std::exchange(separator, ',');
            AppendJsonString(out, note);
        }
        out += ']';
    }
    AppendNumberMember(out, "offset", static_cast<long long>(entry.Offset));
    AppendProblems(out, entry.Problems);
    // raw and scaler appear only when set; text and values are always written, values as [] when
    // there are none.
    if (!entry.Raw.empty())
        AppendStringMember(out, "raw", entry.Raw);
    if (entry.Scaler)
        AppendNumberMember(out, "scaler", *entry.Scaler);
    AppendStringMember(out, "text", entry.Text);
    AppendValues(out, entry.Values);
    out += '}';
}
