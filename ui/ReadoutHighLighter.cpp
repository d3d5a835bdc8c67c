#include "ui/ReadoutHighLighter.h"

#include <Qsci/qsciscintilla.h>

#include <QRegularExpression>

namespace {

// A code at the start of a line, after its indentation, in the notations readouts and notes
// write: 1-0:1.8.0 before a value in brackets, 1-0:1.8.0*255 before " = ", 1.0.1.8.0.255
// before the ": " of its name.
const QRegularExpression& CodeAtStart()
{
    static const QRegularExpression code(
        QStringLiteral(R"(^(\s*)(\d{1,3}(?:[-:.*&]\d{1,3}){1,5})(?=[(: =]|$))"));
    return code;
}

// The values after a code: each bracketed value of a text readout, or all after " = " in a
// binary one.
const QRegularExpression& Values()
{
    static const QRegularExpression values(QStringLiteral(R"(\([^()]*\)| = .*$)"));
    return values;
}

} // namespace

TReadoutHighLighter::TReadoutHighLighter(QObject* Owner)
    : TLineLexer(Owner)
{ }

void TReadoutHighLighter::SetProblemLines(std::set<int> Lines)
{
    FProblemLines = std::move(Lines);
}

const char* TReadoutHighLighter::language() const
{
    return "Kestrune readout";
}

QString TReadoutHighLighter::description(int style) const
{
    switch (style) {
    case stDefault:
        return QStringLiteral("Text");
    case stCode:
        return QStringLiteral("Code");
    case stValue:
        return QStringLiteral("Value");
    case stProblem:
        return QStringLiteral("Problem");
    default:
        return {};
    }
}

// The colours of the result view: bold blue codes, purple values; problems in bold red.
QColor TReadoutHighLighter::defaultColor(int style) const
{
    switch (style) {
    case stCode:
        return QColor(0, 0, 255);
    case stValue:
        return QColor(128, 0, 128);
    case stProblem:
        return QColor(192, 0, 0);
    default:
        return QsciLexer::defaultColor(style);
    }
}

QFont TReadoutHighLighter::defaultFont(int style) const
{
    QFont font = QsciLexer::defaultFont(style);
    font.setBold(style == stCode || style == stProblem);
    return font;
}

// Styles one whole line, its line break included.
void TReadoutHighLighter::StyleLine(int Line)
{
    const QString text = editor()->text(Line);
    int unstyled = Utf8Length(text);
    const auto style = [this, &unstyled](QStringView part, int kind) {
        const int length = Utf8Length(part);
        if (length > 0)
            setStyling(length, kind);
        unstyled -= length;
    };
    if (FProblemLines.contains(Line)) {
        style(text, stProblem);
        return;
    }
    if (const QRegularExpressionMatch code = CodeAtStart().match(text); code.hasMatch()) {
        style(code.capturedView(1), stDefault);
        style(code.capturedView(2), stCode);
        qsizetype from = code.capturedEnd(2);
        // A name below an entry ("1.0.1.8.0.255: ...") has no values, whatever brackets it holds.
        const bool isName = QStringView(text).mid(from).startsWith(u':');
        for (auto values = Values().globalMatch(text, from); !isName && values.hasNext();) {
            const QRegularExpressionMatch value = values.next();
            style(QStringView(text).mid(from, value.capturedStart() - from), stDefault);
            style(value.capturedView(), stValue);
            from = value.capturedEnd();
        }
    }
    if (unstyled > 0)
        setStyling(unstyled, stDefault);
}
