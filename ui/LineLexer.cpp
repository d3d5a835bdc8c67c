#include "ui/LineLexer.h"

#include <Qsci/qsciscintilla.h>

void TLineLexer::styleText(int start, int end)
{
    QsciScintilla* view = editor();
    if (!view)
        return;
    const int firstLine
        = static_cast<int>(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = static_cast<int>(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    startStyling(static_cast<int>(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine)));
    for (int line = firstLine; line <= lastLine; ++line)
        StyleLine(line);
}
