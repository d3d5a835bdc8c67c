/*
 * Turns UTF-8 text into tokens one at a time. SetText converts the text to UTF-16 units and reads
 * the first token. Each Next skips white space and comments, then dispatches on a table that maps
 * every ASCII character to the token it starts. The current token, read position and line count
 * form a saved state. Push and Pop stack that state for backtracking, and Next falls back to it on
 * an illegal character. Errors are thrown as ELexError with a 1-based column and line.
 */
#include "lexer/LexicalAnalyser.h"

#include "support/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace {

using enum TLexicalToken;

// The class table covers units 0 to 126. Any unit above it, including every non-ASCII character,
// cannot start a token.
constexpr char16_t HighestLegalChar = 126;

// Positions are ints and reported plus one: a longer text is cut here.
constexpr std::size_t MaxTextLength = std::numeric_limits<int>::max() - 1;

// The class of every legal character: the token it starts. toSpaces marks white space,
// toNotYetKnown the operator characters that the following character resolves.
using TCharClasses = std::array<TLexicalToken, HighestLegalChar + 1>;

constexpr TCharClasses MakeCharClasses()
{
    TCharClasses classes {};
    classes.fill(toUnknown);
    const auto assign = [&classes](std::u16string_view chars, TLexicalToken token) {
        for (const char16_t c : chars)
            classes[c] = token;
    };
    // CharAt answers 0 past the end, so the end of text classes as toEndOfBuffer. ScanToken does
    // not advance on it, so every later Next gives toEndOfBuffer again.
    classes[0] = toEndOfBuffer;
    assign(u" \t\n\r", toSpaces);
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        classes[c] = toIdentifier;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        classes[c] = toIdentifier;
    assign(u"_~", toIdentifier);
    for (char16_t c = u'0'; c <= u'9'; ++c)
        classes[c] = toIntConst;
    assign(u"\"'", toStrConst);
    assign(u"(+-./:<>", toNotYetKnown);
    classes[u';'] = toSemicolon;
    classes[u'['] = toBraOpen;
    classes[u']'] = toBraClose;
    classes[u')'] = toParClose;
    classes[u','] = toComma;
    classes[u'='] = toEqual;
    classes[u'*'] = toStar;
    classes[u'@'] = toArobase;
    classes[u'^'] = toCaret;
    classes[u'{'] = toCurlOpen;
    classes[u'}'] = toCurlClose;
    classes[u'#'] = toSharp;
    classes[u'%'] = toPerCent;
    classes[u'|'] = toVerticalBar;
    classes[u'&'] = toAmpersAnd;
    return classes;
}

constexpr TCharClasses CharClasses = MakeCharClasses();

// Display texts in the order of TLexicalToken.
constexpr std::array<std::string_view, 41> DisplayTexts
    = {"", "Identifier", "End of buffer", ";", ".", "[", "]", ":=", "+=", "-=", "(", ")", ",", ":", "+", "-",
        "..", "End of line", "String constant", ">=", ">", "<=", "<", "<>", "=", " ", "*", "", "/",
        "Int constant", "@", "^", "{", "}", "Comment", "#", "::", "%", "|", "...", "&"};
static_assert(DisplayTexts.size() == static_cast<std::size_t>(toAmpersAnd) + 1);

bool IsWhiteSpace(char16_t c)
{
    // The bound is tested first because the table has only 127 entries.
    return c <= HighestLegalChar && CharClasses[c] == toSpaces;
}

char16_t AsciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool ContinuesIdentifier(char16_t upperChar)
{
    return (upperChar >= u'A' && upperChar <= u'Z') || (upperChar >= u'0' && upperChar <= u'9')
        || upperChar == u'_';
}

// The digit value of "0".."9" and "A".."F" (either case) in any base; -1 for other characters.
int DigitValue(char16_t c)
{
    const char16_t upper = AsciiUpper(c);
    if (upper >= u'0' && upper <= u'9')
        return upper - u'0';
    if (upper >= u'A' && upper <= u'F')
        return upper - u'A' + 10;
    return -1;
}

std::size_t EndOfBuffer(std::u16string_view units)
{
    // find gives npos when there is no NUL, so the size wins, and the cap keeps FLength within an
    // int. The units A, B, NUL, C end at 2.
    return std::min(std::min(units.find(u'\0'), units.size()), MaxTextLength);
}

void CheckStack(bool condition)
{
    if (!condition) {
        std::fputs("Assertion failure (LexicalAnalyser)\n", stderr);
        std::abort();
    }
}

} // namespace

std::string TokenDisplayText(TLexicalToken token)
{
    const auto index = static_cast<std::size_t>(token);
    return index < DisplayTexts.size() ? std::string(DisplayTexts[index]) : std::string();
}

ELexError::ELexError(std::string message, int posX, int posY)
    : Exception(std::move(message))
    , PosX(posX)
    , PosY(posY)
{ }

ELexError ELexError::CreateWithPos(const std::string& message, int aPosX, int aPosY)
{
    // Column 4 of the first line, passed as 4 and 0, becomes "(5:1) message" with PosX 5 and PosY
    // 1.
    const int posX = aPosX + 1;
    const int posY = aPosY + 1;
    return ELexError("(" + std::to_string(posX) + ":" + std::to_string(posY) + ") " + message, posX, posY);
}

void TLexicalAnalyser::SetText(std::string_view text)
{
    FText = text;
    FUnits = Utf8ToUtf16(text);
    // Scanning stops at the first NUL, though FText keeps the whole text.
    FLength = static_cast<int>(EndOfBuffer(FUnits));
    // No token of an earlier text survives, even when this one starts with an illegal character.
    FToken = toUnknown;
    FTokenIdx = 0;
    FTokenLen = 0;
    FNextIdx = 0;
    FLineNr = 0;
    Next();
    // Next clears FFirstTokenOnLine and sets it only on skipping a line feed, so this line makes
    // the first token of every text first on its line.
    FFirstTokenOnLine = true;
}

void TLexicalAnalyser::SetNextIdx(int index)
{
    // Only the read position moves; the current token and line number stay. With FLength 10, 15
    // becomes 10 and -3 becomes 0.
    FNextIdx = std::clamp(index, 0, FLength);
}

void TLexicalAnalyser::Next()
{
    // The state is saved before white space is skipped, so a rollback also undoes the line count
    // of any line feeds passed.
    const TSavedState before = SavedState();
    FFirstTokenOnLine = false;
    do {
        SkipWhiteSpace();
        const char16_t first = CharAt(FNextIdx);
        // Only a token's first unit is tested, so strings and comments may hold any characters.
        // The rollback puts the read position back before the illegal character, so another Next
        // meets it again.
        if (first > HighestLegalChar) {
            RestoreState(before);
            LexError = TLexError::LexIllChar;
            return;
        }
        // A completed comment sets toComment and the loop reads on. A line comment reaching the
        // end gives toEndOfBuffer and an unclosed block comment gives toNotYetKnown; both end the
        // loop.
        ScanToken(first);
    } while (FToken == toComment);
}

int TLexicalAnalyser::GetTokenIndexInLine() const
{
    // Walks back from the token's start to the previous line feed. In "ab", LF, " cd", the token
    // at index 4 finds the line feed at 2 and gets column 4 - 3 = 1.
    for (int i = std::min(FTokenIdx, FLength) - 1; i >= 0; --i) {
        if (FUnits[static_cast<std::size_t>(i)] == u'\n')
            return FTokenIdx - (i + 1);
    }
    return FTokenIdx;
}

void TLexicalAnalyser::RaiseLexError(const std::string& message) const
{
    throw ELexError::CreateWithPos(message, GetTokenIndexInLine(), FLineNr);
}

void TLexicalAnalyser::Expect(TLexicalToken token)
{
    if (FToken != token)
        RaiseLexError("'" + TokenDisplayText(token) + "' expected");
    Next();
}

int TLexicalAnalyser::ExpectInt(int low, int high)
{
    // The kind is checked before the range, and the token is consumed only when both pass, so
    // after an error the offending token is still current.
    if (FToken != toIntConst)
        RaiseLexError("Integer value [" + std::to_string(low) + ".." + std::to_string(high) + "] expected.");
    const int value = FTokenIntValue;
    if (value < low || value > high)
        RaiseLexError("Value out of range " + std::to_string(value) + ".");
    Next();
    return value;
}

void TLexicalAnalyser::UnexpectedToken() const
{
    RaiseLexError("'" + TokenDisplayText(FToken) + "' unexpected");
}

void TLexicalAnalyser::Push()
{
    // The saved state holds copies of the strings, so later tokens do not change it. Pop(false)
    // only drops the top entry.
    CheckStack(StackIndex < StackSize);
    Stack[static_cast<std::size_t>(StackIndex)] = SavedState();
    ++StackIndex;
}

void TLexicalAnalyser::Pop(bool restoreValues)
{
    CheckStack(StackIndex > 0);
    --StackIndex;
    if (restoreValues)
        RestoreState(Stack[static_cast<std::size_t>(StackIndex)]);
}

TLexicalAnalyser::TSavedState TLexicalAnalyser::SavedState() const
{
    return {FToken, FTokenIdx, FTokenLen, FNextIdx, FLineNr, FFirstTokenOnLine, FTokenIntValue, FStrConst,
        FIdentifier};
}

void TLexicalAnalyser::RestoreState(const TSavedState& state)
{
    FToken = state.Token;
    FTokenIdx = state.TokenIdx;
    FTokenLen = state.TokenLen;
    FNextIdx = state.NextIdx;
    FLineNr = state.LineNr;
    FFirstTokenOnLine = state.FirstTokenOnLine;
    FTokenIntValue = state.TokenIntValue;
    FStrConst = state.StrConst;
    FIdentifier = state.Identifier;
}

char16_t TLexicalAnalyser::CharAt(int index) const
{
    return index >= 0 && index < FLength ? FUnits[static_cast<std::size_t>(index)] : u'\0';
}

bool TLexicalAnalyser::ConsumeIf(char16_t expected)
{
    if (CharAt(FNextIdx) != expected)
        return false;
    ++FNextIdx;
    return true;
}

void TLexicalAnalyser::CountLineFeed()
{
    ++FLineNr;
    FFirstTokenOnLine = true;
}

void TLexicalAnalyser::SkipWhiteSpace()
{
    // Line feeds are counted here and in both comment kinds, so LineNr counts the lines of
    // comments too.
    for (char16_t c = CharAt(FNextIdx); IsWhiteSpace(c); c = CharAt(FNextIdx)) {
        ++FNextIdx;
        if (c == u'\n')
            CountLineFeed();
    }
}

void TLexicalAnalyser::ScanToken(char16_t first)
{
    FToken = CharClasses[first];
    FTokenIdx = FNextIdx;
    FTokenLen = 0;
    switch (FToken) {
    case toEndOfBuffer:
        break;
    case toIdentifier:
        ScanIdentifier();
        break;
    case toIntConst:
        ScanInteger();
        break;
    case toStrConst:
        ScanString(first);
        break;
    case toNotYetKnown:
        ScanOperator(first);
        break;
    default:
        ++FNextIdx;
        break;
    }
}

void TLexicalAnalyser::ScanIdentifier()
{
    // Identifiers are ASCII: each UTF-16 unit is one byte of UTF-8.
    FIdentifier = static_cast<char>(AsciiUpper(CharAt(FNextIdx)));
    ++FNextIdx;
    // Letters are upper-cased as they are collected, so "abc_1" and "ABC_1" both give "ABC_1".
    // FIdentifier keeps its value while other tokens pass.
    for (char16_t upper = AsciiUpper(CharAt(FNextIdx)); ContinuesIdentifier(upper);
         upper = AsciiUpper(CharAt(FNextIdx))) {
        FIdentifier += static_cast<char>(upper);
        ++FNextIdx;
    }
    FTokenLen = FNextIdx - FTokenIdx;
}

void TLexicalAnalyser::ScanInteger()
{
    // Unsigned arithmetic wraps around modulo 2^32; the bit pattern is the signed value.
    std::uint32_t base = 10;
    // A lone "0" is consumed as a decimal 0, and "0x" switches to base 16. "0x1F" gives 31 and
    // "0xFFFFFFFF" wraps to -1.
    if (ConsumeIf(u'0') && (ConsumeIf(u'x') || ConsumeIf(u'X')))
        base = 16;
    std::uint32_t value = 0;
    for (int digit = DigitValue(CharAt(FNextIdx)); digit >= 0; digit = DigitValue(CharAt(FNextIdx))) {
        value = value * base + static_cast<std::uint32_t>(digit);
        ++FNextIdx;
    }
    FTokenIntValue = static_cast<std::int32_t>(value);
    FTokenLen = FNextIdx - FTokenIdx;
}

void TLexicalAnalyser::ScanString(char16_t quote)
{
    ++FNextIdx;
    std::u16string units;
    // A carriage return or the end of buffer ends an unterminated constant without an error.
    for (char16_t c = CharAt(FNextIdx); c != u'\0' && c != u'\r'; c = CharAt(FNextIdx)) {
        ++FNextIdx;
        // A doubled quote inside the constant stands for one, so 'it''s' gives it's. The other
        // quote character is kept as it is.
        if (c == quote && !ConsumeIf(quote))
            break;
        units += c;
    }
    FStrConst = Utf16ToUtf8(units);
    FTokenLen = FNextIdx - FTokenIdx;
}

void TLexicalAnalyser::ScanOperator(char16_t first)
{
    ++FNextIdx;
    switch (first) {
    case u'(':
        // The "(" is already consumed, and ScanBlockComment skips the "*".
        if (CharAt(FNextIdx) == u'*')
            ScanBlockComment();
        else
            FToken = toParOpen;
        break;
    case u'+':
        FToken = ConsumeIf(u'=') ? toPlusEqual : toPlus;
        break;
    case u'-':
        FToken = ConsumeIf(u'=') ? toMinusEqual : toMinus;
        break;
    // The longest match wins: "..." is an ellipsis, ".." a range and "." a point.
    case u'.':
        if (ConsumeIf(u'.'))
            FToken = ConsumeIf(u'.') ? toEllipsis : toRange;
        else
            FToken = toPoint;
        break;
    case u'/':
        if (ConsumeIf(u'/'))
            ScanLineComment();
        else
            FToken = toSlash;
        break;
    case u':':
        if (ConsumeIf(u'='))
            FToken = toAssigment;
        else
            FToken = ConsumeIf(u':') ? toAlias : toColon;
        break;
    case u'<':
        if (ConsumeIf(u'='))
            FToken = toLesserOrEqual;
        else
            FToken = ConsumeIf(u'>') ? toDifferent : toLesser;
        break;
    case u'>':
        FToken = ConsumeIf(u'=') ? toGreaterOrEqual : toGreater;
        break;
    default:
        break;
    }
}

void TLexicalAnalyser::ScanLineComment()
{
    for (char16_t c = CharAt(FNextIdx); c != u'\0'; c = CharAt(FNextIdx)) {
        ++FNextIdx;
        // The line feed belongs to the comment, so it is consumed and counted here instead of by
        // SkipWhiteSpace.
        if (c == u'\n') {
            CountLineFeed();
            FToken = toComment;
            return;
        }
    }
    FToken = toEndOfBuffer;
}

void TLexicalAnalyser::ScanBlockComment()
{
    // The opening "*" is not remembered as a star, so "(*)" does not close itself. An
    // unclosed comment leaves the token toNotYetKnown with the read position at the end.
    ++FNextIdx;
    bool afterStar = false;
    for (char16_t c = CharAt(FNextIdx); c != u'\0'; c = CharAt(FNextIdx)) {
        ++FNextIdx;
        if (c == u'\n') {
            CountLineFeed();
            // A star at the end of a line does not pair with a ")" at the start of the next.
            afterStar = false;
        } else if (c == u')' && afterStar) {
            FToken = toComment;
            return;
        } else {
            afterStar = c == u'*';
        }
    }
}
