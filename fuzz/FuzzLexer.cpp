// The lexical analyser over arbitrary text: it comes to the end of every text, each token
// lies within the text, backtracking restores the analyser, and an illegal character leaves
// it where it stood.
#include "fuzz/FuzzCheck.h"
#include "lexer/LexicalAnalyser.h"

namespace {

// What the analyser shows of where it stands, compared whole by the defaulted == to tell whether
// Pop(true) or an illegal character left it unchanged.
struct TPosition
{
    TLexicalToken Token;
    int TokenIdx;
    int TokenLen;
    int NextIdx;
    int LineNr;

    bool operator==(const TPosition&) const = default;
};

TPosition PositionOf(const TLexicalAnalyser& L)
{
    return {L.Token(), L.TokenIdx(), L.TokenLen(), L.NextIdx(), L.LineNr()};
}

// The end of buffer: the first NUL or the end of the text.
int EndOfText(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return static_cast<int>(nul < 0 ? text.size() : nul);
}

void CheckToken(const TLexicalAnalyser& L, const QString& text, int end)
{
    FuzzRequire(L.TokenIdx() >= 0 && L.TokenLen() >= 0 && L.TokenIdx() + L.TokenLen() <= L.NextIdx(),
        "the token lies before the read position");
    FuzzRequire(L.NextIdx() <= end, "the read position stays within the text");
    // With no line feed before the end the line number must be 0: "ab" allows only 0, "a\nb"
    // allows up to 1.
    FuzzRequire(L.LineNr() <= text.left(end).count(u'\n'), "lines are counted at line feeds only");
    const int column = L.GetTokenIndexInLine();
    FuzzRequire(column >= 0 && column <= L.TokenIdx(), "the column lies within the line");
    switch (L.Token()) {
    case TLexicalToken::toIdentifier:
        // The identifier must be as long as its token, so the token holds no characters beyond it,
        // and must come out upper-cased.
        FuzzRequire(QString::fromStdString(L.Identifier()).size() == L.TokenLen()
                && QString::fromStdString(L.Identifier()) == QString::fromStdString(L.Identifier()).toUpper(),
            "an identifier is its characters upper-cased", QString::fromStdString(L.Identifier()));
        break;
    case TLexicalToken::toStrConst:
        // The token holds at least one character more than the constant it yields, so even an
        // empty constant has a token of length 1 or more.
        FuzzRequire(QString::fromStdString(L.StrConst()).size() < L.TokenLen(),
            "a string constant is shorter than its token");
        break;
    case TLexicalToken::toIntConst:
        FuzzRequire(L.TokenLen() >= 1, "an integer has digits");
        break;
    default:
        break;
    }
}

// Expect and ExpectInt either accept the current token or raise a positioned error.
void CheckExpect(TLexicalAnalyser& L)
{
    // The probes below may set LexError, so the saved error is put back at the end and the main
    // loop sees only what Next left.
    const TLexError error = L.LexError;
    L.Push();
    try {
        // A token that is no integer in 0..255 is expected to raise ELexError; any other exception
        // leaves the target.
        L.ExpectInt(0, 255);
    } catch (const ELexError& e) {
        FuzzRequire(e.PosX >= 1 && e.PosY >= 1, "lexical errors are positioned from 1");
    }
    // Rewinds to the state Push saved, whether ExpectInt read on or threw.
    L.Pop(true);
    const TPosition before = PositionOf(L);
    L.Push();
    // Expecting the current token must succeed, and the rewind must give back exactly the position
    // taken before Push.
    L.Expect(L.Token());
    L.Pop(true);
    FuzzRequire(PositionOf(L) == before, "Pop(true) restores the analyser");
    L.LexError = error;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString text = FuzzText(data, size);
    const int end = EndOfText(text);
    TLexicalAnalyser L;
    L.SetText(text.toStdString());
    // An end of buffer reached with an error still pending goes round once more to step past the
    // error.
    for (int steps = 0; L.Token() != TLexicalToken::toEndOfBuffer || L.LexError != TLexError::LexNoErr;
         ++steps) {
        // Each pass must move the read position on, so more passes than end + 1 mean the analyser
        // is stuck.
        FuzzRequire(steps <= end + 1, "the analyser comes to the end of the text");
        if (L.LexError == TLexError::LexIllChar) {
            // The analyser stands before the illegal character: step over it.
            int at = L.NextIdx();
            // The first character above code 126 from the read position is taken as the illegal
            // one to skip.
            while (at < end && text[at].unicode() <= 126)
                ++at;
            FuzzRequire(at < end, "an illegal character was met");
            L.LexError = TLexError::LexNoErr;
            // The read position goes just past that character, and Next reads the token after it.
            L.SetNextIdx(at + 1);
            L.Next();
            continue;
        }
        CheckToken(L, text, end);
        CheckExpect(L);
        const TPosition before = PositionOf(L);
        L.Next();
        // On an illegal character Next must change nothing; otherwise the read position has to
        // advance, so no token is read twice.
        if (L.LexError == TLexError::LexIllChar)
            FuzzRequire(PositionOf(L) == before, "an illegal character leaves the analyser as it was");
        else
            FuzzRequire(L.NextIdx() > before.NextIdx || L.Token() == TLexicalToken::toEndOfBuffer,
                "every token moves the read position on");
    }
    return 0;
}
