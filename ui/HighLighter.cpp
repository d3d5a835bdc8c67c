/*
 * Colours the lines of a QScintilla view with a line-by-line tokenizer. StyleLine loads a line
 * with SetLine and calls Next until GetEol, styling each token by its attribute; Run is the scan
 * position and FTokenPos the token's start. The range (inside a "(* *)" comment, a rest-of-line
 * comment, a string, or none) carries from one line to the next through Scintilla's line state.
 * Keywords match without regard to ASCII case. Each style number has one entry in FAttributes that
 * gives its colour, boldness and names.
 */
#include "ui/HighLighter.h"

#include <Qsci/qsciscintilla.h>

namespace {

constexpr char16_t Nul = u'\0';
constexpr char16_t Lf = u'\n';
constexpr char16_t Cr = u'\r';

THighlighterAttribute MakeAttribute(const char* name, bool bold, std::optional<QColor> foreground, int style)
{
    const QString text = QString::fromLatin1(name);
    // Each attribute gets a name and a friendly name built from one word, and description shows
    // the friendly one.
    return {QStringLiteral("Attr") + text, QStringLiteral("FriendlyAttr") + text, bold, foreground, style};
}

QStringView WithoutLineBreak(QStringView line)
{
    while (!line.isEmpty() && (line.back() == Lf || line.back() == Cr))
        line.chop(1);
    return line;
}

} // namespace

THighLighter::THighLighter(QObject* Owner)
    : TLineLexer(Owner)
{
    // Attribute looks an entry up by its style number, so this list must stay in the order of the
    // ai values.
    FAttributes = {
        MakeAttribute("Comment", true, QColor(0, 0, 255), aiComment),
        MakeAttribute("Identifier", false, std::nullopt, aiIdentifier),
        MakeAttribute("ReservedWord1", true, std::nullopt, aiKey1),
        MakeAttribute("ReservedWord2", true, QColor(52, 175, 31), aiKey2),
        MakeAttribute("ReservedWord3", true, QColor(0, 0, 128), aiKey3),
        MakeAttribute("Space", false, std::nullopt, aiSpace),
        MakeAttribute("String", false, QColor(128, 0, 128), aiString),
    };
}

void THighLighter::SetLine(const QString& Line)
{
    FLine = Line;
    FLineLen = Line.size();
    Run = 0;
    FTokenPos = 0;
}

QChar THighLighter::CharAt(qsizetype Position) const
{
    // Past the end of the line a NUL is read, and LineEndProc takes that NUL as the line's last
    // token.
    return Position < FLineLen ? FLine[Position] : QChar(Nul);
}

bool THighLighter::IsLineEnd(qsizetype Position) const
{
    if (Position >= FLineLen)
        return true;
    const QChar c = FLine[Position];
    return c == Lf || c == Cr;
}

bool THighLighter::GetEol() const
{
    // The NUL token moves Run one past the line length. For the line "ab", the identifier ends at
    // 2, then the NUL at 2 sets Run to 3 and the line is done.
    return Run > FLineLen;
}

QString THighLighter::GetToken() const
{
    // Clamping to the line length makes the final NUL token empty, so it is never styled.
    return FLine.mid(FTokenPos, std::min(Run, FLineLen) - FTokenPos);
}

bool THighLighter::IsIdentChar(QChar AChar)
{
    const char16_t u = AChar.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || u == u'_' || (u >= u'a' && u <= u'z');
}

void THighLighter::Next()
{
    FTokenPos = Run;
    // A comment range left by the line before, or by the token before, is continued first. A
    // string range starts over as plain text.
    switch (FRange) {
    case TRangeState::rsPasStyleComment:
        PasStyleCommentProc();
        return;
    case TRangeState::rsDSlashComment:
        RestOfLineCommentProc();
        return;
    case TRangeState::rsUnKnown:
    case TRangeState::rsString:
        break;
    }
    if (LineEndProc())
        return;
    const char16_t c = CharAt(Run).unicode();
    if (c <= u' ') {
        SpaceProc();
    } else if (c == u'"' || c == u'\'') {
        StringProc();
    } else if (c == u'(') {
        RoundOpenProc();
    } else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_') {
        IdentProc();
    } else if (c == u'{') {
        // The brace alone is the comment token; the range then makes the next call take the rest
        // of the line as comment.
        ++Run;
        FRange = TRangeState::rsDSlashComment;
        FTokenID = TtkTokenKind::tkComment;
    } else {
        ++Run;
        FTokenID = TtkTokenKind::tkUnknown;
    }
}

// The NUL that ends every line, LF, and CR (with an LF after it): tokens of their own.
bool THighLighter::LineEndProc()
{
    const QChar c = CharAt(Run);
    if (c == Nul) {
        FTokenID = TtkTokenKind::tkNull;
        ++Run;
    } else if (c == Lf) {
        FTokenID = TtkTokenKind::tkSpace;
        ++Run;
    } else if (c == Cr) {
        FTokenID = TtkTokenKind::tkSpace;
        ++Run;
        // CR followed by LF counts as one token.
        if (CharAt(Run) == Lf)
            ++Run;
    } else {
        return false;
    }
    return true;
}

void THighLighter::SpaceProc()
{
    FTokenID = TtkTokenKind::tkSpace;
    ++Run;
    while (CharAt(Run).unicode() <= u' ' && !IsLineEnd(Run))
        ++Run;
}

void THighLighter::StringProc()
{
    FStringDelimiter = CharAt(Run);
    ++Run;
    FRange = TRangeState::rsString;
    FTokenID = TtkTokenKind::tkString;
    // An unclosed string runs to the line's end and leaves the range rsString, which Next treats
    // like plain text.
    do {
        if (CharAt(Run) == FStringDelimiter) {
            ++Run;
            FRange = TRangeState::rsUnKnown;
            return;
        }
        if (!IsLineEnd(Run))
            ++Run;
    } while (!IsLineEnd(Run));
}

void THighLighter::RoundOpenProc()
{
    ++Run;
    if (CharAt(Run) == u'*') {
        ++Run;
        FRange = TRangeState::rsPasStyleComment;
        FTokenID = TtkTokenKind::tkComment;
    } else {
        FTokenID = TtkTokenKind::tkIdentifier;
    }
}

void THighLighter::IdentProc()
{
    QString word;
    for (; IsIdentChar(CharAt(Run)); ++Run) {
        const char16_t c = CharAt(Run).unicode();
        // Only ASCII letters are upper-cased, so "obis" and "OBIS" find the same keyword. Digits
        // may follow the first letter or underscore.
        word.append(c >= u'a' && c <= u'z' ? QChar(c - u'a' + u'A') : QChar(c));
    }
    const auto keyword = KeyWords.find(word);
    FTokenID = keyword == KeyWords.end() ? TtkTokenKind::tkIdentifier : keyword->second;
}

void THighLighter::PasStyleCommentProc()
{
    if (LineEndProc())
        return;
    FTokenID = TtkTokenKind::tkComment;
    do {
        // A comment opened with "(*" runs over line ends until "*)". StyleLine stores the range so
        // the next line resumes inside it.
        if (CharAt(Run) == u'*' && CharAt(Run + 1) == u')') {
            Run += 2;
            FRange = TRangeState::rsUnKnown;
            return;
        }
        if (!IsLineEnd(Run))
            ++Run;
    } while (!IsLineEnd(Run));
}

void THighLighter::RestOfLineCommentProc()
{
    if (LineEndProc())
        return;
    FTokenID = TtkTokenKind::tkComment;
    while (!IsLineEnd(Run))
        ++Run;
    FRange = TRangeState::rsUnKnown;
}

const THighlighterAttribute* THighLighter::Attribute(int Style) const
{
    // An out-of-range style number gives null, and defaultColor and defaultFont then fall back to
    // QsciLexer's defaults.
    if (Style < 0 || static_cast<std::size_t>(Style) >= FAttributes.size())
        return nullptr;
    return &FAttributes[static_cast<std::size_t>(Style)];
}

const THighlighterAttribute* THighLighter::GetTokenAttribute() const
{
    switch (FTokenID) {
    case TtkTokenKind::tkComment:
        return Attribute(aiComment);
    case TtkTokenKind::tkIdentifier:
    case TtkTokenKind::tkUnknown:
        return Attribute(aiIdentifier);
    case TtkTokenKind::tkKey1:
        return Attribute(aiKey1);
    case TtkTokenKind::tkKey2:
        return Attribute(aiKey2);
    case TtkTokenKind::tkKey3:
        return Attribute(aiKey3);
    case TtkTokenKind::tkSpace:
        return Attribute(aiSpace);
    case TtkTokenKind::tkString:
        return Attribute(aiString);
    case TtkTokenKind::tkNull:
        break;
    }
    // The NUL token gets no attribute, so StyleLine styles nothing for it.
    return nullptr;
}

const THighlighterAttribute* THighLighter::GetDefaultAttribute(int Index) const
{
    // Only indices 0 to 4 have a default attribute; any other index gives null.
    switch (Index) {
    case 0:
        return Attribute(aiComment);
    case 1:
        return Attribute(aiIdentifier);
    case 2:
        return Attribute(aiKey1);
    case 3:
        return Attribute(aiString);
    case 4:
        return Attribute(aiSpace);
    default:
        return nullptr;
    }
}

void THighLighter::SetKeyWords(const QStringList& L, TKeyWordsKind KeyWordsKind)
{
    for (const QString& keyword : L) {
        QString upper = keyword;
        for (QChar& c : upper) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - u'a' + u'A');
        }
        // try_emplace keeps the kind a word was first given, so a later list cannot change it.
        KeyWords.try_emplace(upper, KeyWordsKind);
    }
}

const char* THighLighter::language() const
{
    return "Kestrune results";
}

QString THighLighter::description(int style) const
{
    const THighlighterAttribute* attribute = Attribute(style);
    return attribute ? attribute->FriendlyName : QString();
}

QColor THighLighter::defaultColor(int style) const
{
    const THighlighterAttribute* attribute = Attribute(style);
    return attribute && attribute->Foreground ? *attribute->Foreground : QsciLexer::defaultColor(style);
}

QFont THighLighter::defaultFont(int style) const
{
    QFont font = QsciLexer::defaultFont(style);
    if (const THighlighterAttribute* attribute = Attribute(style))
        font.setBold(attribute->Bold);
    return font;
}

// Styles one line of the view, starting in the range stored with the line before it, and
// stores the range it ends in.
void THighLighter::StyleLine(int Line)
{
    QsciScintilla* view = editor();
    // The first line starts with no range; every other line starts in the range stored with the
    // line before.
    if (Line == 0)
        ResetRange();
    else
        SetRange(
            static_cast<TRangeState>(view->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, Line - 1)));
    const QString text = view->text(Line);
    const QStringView content = WithoutLineBreak(text);
    SetLine(content.toString());
    while (!GetEol()) {
        Next();
        // Scintilla counts styling in UTF-8 bytes, so each token's length is converted. A token
        // with no attribute or no length is skipped.
        const int length = Utf8Length(GetToken());
        if (const THighlighterAttribute* attribute = GetTokenAttribute(); attribute && length > 0)
            setStyling(length, attribute->Style);
    }
    // The line break was cut off before tokenizing and is styled as space here, so the styled
    // length covers the whole line.
    const int lineBreak = Utf8Length(QStringView(text).mid(content.size()));
    if (lineBreak > 0)
        setStyling(lineBreak, aiSpace);
    // Storing the end range lets the next line's StyleLine resume inside an open comment.
    view->SendScintilla(
        QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(Line), static_cast<long>(GetRange()));
}
