#pragma once

#include <Qsci/qscilexercustom.h>

#include <QStringView>

// A lexer of the view that styles whole lines: whatever range the view asks for is widened to
// the lines it touches, and each of them is styled from its first character by StyleLine.
class TLineLexer : public QsciLexerCustom
{
public:
    using QsciLexerCustom::QsciLexerCustom;

    void styleText(int start, int end) final;

protected:
    // Styles one whole line, its line break included; styling starts at the line's first byte.
    virtual void StyleLine(int Line) = 0;

    // The number of UTF-8 bytes of the text, as the view counts positions.
    static int Utf8Length(QStringView text);
};
