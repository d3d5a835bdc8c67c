/*
 * Styles whole lines for the view and counts text in the UTF-8 bytes the view uses for positions:
 * styleText widens the requested range to the lines it touches and hands each line, in order, to
 * StyleLine.
 */
#include "ui/LineLexer.h"

#include <Qsci/qsciscintilla.h>

int TLineLexer::Utf8Length(QStringView text)
{
    int length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // For example "A" counts 1, "é" (U+00E9) 2 and "€" (U+20AC) 3.
        if (u < 0x80)
            length += 1;
        else if (u < 0x800 || c.isSurrogate())
            length += 2; // a surrogate pair makes four
        else
            length += 3;
    }
    return length;
}

void TLineLexer::styleText(int start, int end)
{
    QsciScintilla* view = editor();
    if (!view)
        return;
    const int firstLine
        = static_cast<int>(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = static_cast<int>(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    // Styling starts at the first byte of the first touched line, so each StyleLine call continues
    // exactly where the previous line's styling ended.
    startStyling(static_cast<int>(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine)));
    for (int line = firstLine; line <= lastLine; ++line)
        StyleLine(line);
}
