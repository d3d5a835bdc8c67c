/*
 * Assembles the help text from fixed sections and from a table with one entry per command.
 * UsageText joins the heading, the sources, every command's usage in table order, the code forms,
 * every command's JSON shape, and the output and exit-status sections. CommandUsageText builds the
 * help for a single command. It includes the code forms only for commands that read codes and the
 * JSON section only for commands that have one. The table's order is therefore the order in which
 * the full help lists commands and JSON shapes.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <array>

namespace {

using enum TCommandLine::TCommand;

// The raw literals use the delimiter "text" so that quotes, backslashes and parentheses inside the
// help need no escaping.
const QString Heading = QStringLiteral(R"text(Usage: kestrune-cli [SOURCE] COMMAND [ARGS]
       kestrune-cli COMMAND --help
Looks up OBIS codes of DLMS/COSEM meters in an OBIS database.
)text");

// This section, like every later one, begins and ends with a line break, so joining two sections
// leaves one blank line between them.
const QString Sources = QStringLiteral(R"text(
SOURCE (at most one; without one, the built-in database):
  --csv DIR          load DIR/0.csv .. DIR/9.csv (definition files, one per media)
  --workbook FILE    import an object-definition workbook (.xlsx or .xls)
  --db FILE          read a ciphered database container
  --plain-db FILE    read a plain database stream
  -v                 write the load's progress lines to stderr
)text");

// One command: its place in the usage, and the shape of its JSON document.
struct TCommandHelp
{
    // The key that HelpOf searches for.
    TCommandLine::TCommand Command;
    // Indented by two spaces and ending in a line break. CommandUsageText trims both away before
    // putting it after "Usage:".
    QString Usage;
    // Empty for a command without a JSON document, which then gets no JSON section in its own
    // help.
    QString Json;
    // When set, the per-command help includes the CODE section.
    bool ReadsCodes;
};

// Every command passed to CommandUsageText needs an entry here. The "version": 1 in these shapes
// is plain text, so it has to be changed whenever JsonVersion changes.
const std::array<TCommandHelp, 5> CommandHelps {{
    {Search,
        QStringLiteral(
            R"text(  search [-A V] [-B V] [-C V] [-D V] [-E V] [-F V] [--hex] [--code CODE] [--media A[-B]]
         [--text TEXT] [--raw] [--json]
      List the definitions that cover the given fields and contain the words of TEXT.
      V is decimal or $ and hexadecimal digits (with --hex: hexadecimal digits only).
      --code sets all six fields at once; -A..-F override single fields.
      TEXT: words that must occur, -word for words that must not, "a phrase" in double quotes.
      --raw prints one result line per definition instead of the display blocks.
      The count of definitions follows on stderr; none found is exit status 1.
)text"),
        QStringLiteral(R"text(  search    {"version": 1, "count": N, "definitions": [{"media": A, "line": N,
            "patterns": {"A": "1", ..., "F": "255"}, "texts": ["...", ...], "ic": "3" or null,
            "altIc": ..., "types": ...}]}
)text"),
        true},
    {Describe, QStringLiteral(R"text(  describe [--media A[-B]] [--json] [CODE... | -]
      The description of each code. One code: its description alone; several codes: one
      line each, "A.B.C.D.E.F: description". "-", or no CODE while standard input is not a
      terminal, reads the codes from standard input, one a line, each described on a line of
      its own. A code that cannot be read or that no definition covers ("Not found") is
      reported on stderr, the others are still described, and the exit status is 1.
)text"),
        QStringLiteral(
            R"text(  describe  {"version": 1, "descriptions": [{"input": "1-0:1.8.1", "code": "1.0.1.8.1.255",
            "description": "..."}, ...]}; a code that failed has "error": "..." instead of a
            description (and "code": null when it could not be read)
)text"),
        true},
    {Annotate,
        QStringLiteral(
            R"text(  annotate [--media A[-B]] [--json] [--key HEX [--auth-key HEX]] [--key-file FILE]
           [FILE...]
      Reads meter readouts (standard input without FILE, or for "-") as they arrive and
      prints each line, file or frame as soon as it is whole; below each element that
      carries a code, indented, the full code and its description, the value scaled with its
      unit, what a text value spells, the checks (CRC, BCC, HCS, FCS) and what is wrong. Text
      readouts: P1 telegrams (DSMR 2.2 to 5, Belgian and Luxembourg variants, CRC checked),
      IEC 62056-21 data blocks ("1.8.0(0012345.6*kWh)", BCC checked) and SML text dumps
      ("1-0:1.8.0*255#1234.5#Wh", "01 00 01 08 00 ff"). Binary readouts, as raw bytes or as
      text in the shapes people paste (one long line, spaced octets, octets joined by ":" or
      "-", xxd, hexdump -C, od and Wireshark dumps, log and console lines with a prefix,
      "0x1b, 0x1b, ..." lists and C arrays, Python b'...' literals, [126, 162, ...] lists,
      JSON strings, base64): SML files, optical-head captures of IEC 62056-21, and DLMS/COSEM
      pushes in HDLC frames, M-Bus long frames, behind the wrapper header or bare
      (data-notifications, block transfers, general-glo-ciphering and
      general-ded-ciphering). Follow a meter live:
        stty -F /dev/ttyUSB0 9600 raw; kestrune-cli annotate < /dev/ttyUSB0
      --key HEX         the encryption key of ciphered DLMS pushes (AES-128: 32 hexadecimal
                        digits, blanks and 0x allowed), for any meter the key file leaves out
      --auth-key HEX    the authentication key: the tag of each ciphered frame is checked
      --key-file FILE   the keys of several meters, a line each: the system title in 16
                        hexadecimal digits (or * for any other meter), the encryption key and
                        the authentication key if there is one; # begins a comment. The file
                        must be readable by its owner alone (chmod 600). Keys are never printed.
      The exit status is 1 when the readout is damaged: a code that cannot be read, a check
      that does not hold, a file cut short, a ciphered frame without its key or with one that
      does not fit; and when an input holds no readout at all, which a line says.
)text"),
        QStringLiteral(
            R"text(  annotate  {"version": 1, "entries": [{"offset": N, "length": N, "text": "...", "code":
            "A.B.C.D.E.F" or null, "description": "..." or null, "values": [{"value": "...",
            "unit": "..." or null}]}, ...]} one entry per element, written as it is read: every element of a binary
            readout, the lines of a text readout that carry a code, a check or a problem.
            Text lines have "line": N, binary elements "depth": N (0 file or frame, 1
            message or APDU, 2 list entry or value, 3 and more the elements of a value);
            "value" is the exact decimal text after the scaler and "unit" its symbol;
            optional members: "raw" (the value as sent), "scaler", "text" (what a value
            spells), "notes": ["..."], "checks": [{"name": "CRC",
            "over": "telegram", "written": "XXXX", "computed": "XXXX", "holds": true|false,
            "variant": "..."}], "problems": [{"kind": "truncated", "offset": N, "message":
            "..."}] (kind "key": a ciphered frame without its key, or with one that does
            not fit), "error" (a code that could not be read or described), and with FILEs
            "file"; the document's "error" says that an input holds no readout
)text"),
        true},
    {Words,
        QStringLiteral(
            R"text(  words [--json]
      every word of the database, one per line; the count follows on stderr
)text"),
        QStringLiteral(R"text(  words     {"version": 1, "words": ["word", ...]}
)text"),
        false},
    {Save, QStringLiteral(R"text(  save FILE [--plain]
      write the database as a ciphered container (with --plain: the plain stream)
)text"),
        {}, false},
}};

// Appears in full in UsageText, and in CommandUsageText only for commands whose ReadsCodes is set
// (search, describe, annotate).
const QString Codes = QStringLiteral(R"text(
CODE, as meters and documents write it (blanks around it are ignored):
  1.0.1.8.0.255      A.B.C.D.E.F, leading zeros allowed
  1-0:1.8.0*255      A-B:C.D.E*F, also with &F or .F; after * or & F may be two
                     hexadecimal digits (*FF)
  1-0:1.8.1          A-B:C.D.E or A-B:C.D, a reduced code: F is 255 and a missing E is 0
  1.8.0  F.F  C.1.0  C.D.E or C.D (with *F if given) as IEC 62056-21 readouts print them:
                     A and B come from --media (default 1-0, electricity); the letters C,
                     F, L and P in groups C and D stand for 96, 97, 98 and 99, and a code
                     whose group C is such a letter is a general-purpose object of media 0
                     (C.1.0 is 0.0.96.1.0.255, F.F is 0.0.97.97.0.255)
  0100010800FF       12 hexadecimal digits, also "01 00 01 08 00 FF", "01:00:...", "0x..."
--media A[-B]: A (and B, default 0) of the codes written without them, e.g. 7 for gas.
)text");

// Placed once before the JSON shapes, both in the full text and in the help of a command that has
// a shape.
const QString JsonHeading = QStringLiteral(R"text(
JSON (--json): one document on stdout. Its "version" changes only when a member changes its
meaning or goes away.
)text");

// Both help texts end with this section followed by the exit statuses.
const QString Output = QStringLiteral(R"text(
OUTPUT: results go to stdout; counts, notes and errors to stderr, each only after the
results before it, so the two never mix within a line. A closed pipe on stdout (| head)
ends the program silently; any other failed write to stdout is reported, exit status 3.
)text");

// The statuses listed here are the values the program returns, so this text has to change together
// with them.
const QString ExitStatuses = QStringLiteral(R"text(
EXIT STATUS:
  0  everything asked for was found
  1  not all of it: a code that cannot be read or that no definition covers, a search that
     matched nothing, a damaged readout (a code that cannot be read, a check that does not
     hold, a file cut short, a ciphered frame without its key or with one that does not fit)
  2  a usage error
  3  the source or an input could not be read, or a file or stdout could not be written
)text");

const TCommandHelp& HelpOf(TCommandLine::TCommand command)
{
    // A linear search over the five entries. The result is dereferenced directly, so the command
    // must be present in CommandHelps.
    return *std::find_if(CommandHelps.begin(), CommandHelps.end(),
        [command](const TCommandHelp& help) { return help.Command == command; });
}

} // namespace

QString UsageText()
{
    // The line break before "COMMANDS:" leaves a blank line after the sources section, which
    // already ends in one.
    QString text = Heading + Sources + QStringLiteral("\nCOMMANDS:\n");
    for (const TCommandHelp& help : CommandHelps)
        text += help.Usage;
    // The --help and --version line comes after the last command's usage and before the code
    // forms.
    text += QStringLiteral("  --help, --version\n") + Codes + JsonHeading;
    for (const TCommandHelp& help : CommandHelps)
        text += help.Json;
    return text + Output + ExitStatuses;
}

QString CommandUsageText(TCommandLine::TCommand command)
{
    const TCommandHelp& help = HelpOf(command);
    // For Save this produces "Usage: kestrune-cli [SOURCE] save FILE [--plain]" followed by its
    // indented second line. trimmed() removes only the outer blanks, not the inner indentation.
    QString text = QStringLiteral("Usage: kestrune-cli [SOURCE] ") + help.Usage.trimmed()
        + QStringLiteral("\nSOURCE and the other commands: kestrune-cli --help\n");
    // Words and Save leave ReadsCodes false, so their help has no CODE section.
    if (help.ReadsCodes)
        text += Codes;
    // Save's Json is empty, so its help goes straight from the usage to the output section.
    if (!help.Json.isEmpty())
        text += JsonHeading + help.Json;
    return text + Output + ExitStatuses;
}
