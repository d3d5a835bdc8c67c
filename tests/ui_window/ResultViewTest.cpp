/*
 * Tests TResultView, a read-only list of lines: its one-width font, how lines are appended and
 * cleared, horizontal scrolling to a long line, filling with a long list in slices through the
 * event loop, and copying a selection. The ResultViewStyles fixture attaches a THighLighter to a
 * view. It reads the style Scintilla stores at a byte of a line and compares it with the style
 * number of a named highlighter attribute.
 */
#include "ui/ResultView.h"

#include "tests/QtPrinters.h"
#include "ui/HighLighter.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

TEST(ResultView, UsesAFontWhoseGlyphsHaveOneWidth)
{
    const QFont font = TResultView::ResultFont();
    const QFontInfo resolved(font);
    const QFontMetrics metrics(font);
    // The eight digits give the reference width. Every other eight-character run must match it, so
    // a proportional font fails on "iiiiiiii" against "WWWWWWWW", and blanks and punctuation must
    // take the same room as letters.
    const int digits = metrics.horizontalAdvance(QStringLiteral("01234567"));
    for (const QString& run : {QStringLiteral("iiiiiiii"), QStringLiteral("WWWWWWWW"),
             QStringLiteral("        "), QStringLiteral("{A=1}|$;")})
        EXPECT_EQ(metrics.horizontalAdvance(run), digits)
            << resolved.family().toStdString() << " " << run.toStdString();
    EXPECT_FALSE(resolved.family().isEmpty());
    EXPECT_EQ(resolved.pixelSize(), 13);
}

TEST(ResultView, IsAReadOnlyListOfLinesWithoutGutter)
{
    TResultView view;
    EXPECT_TRUE(view.isReadOnly());
    // Each margin the view reports must have zero width, which is what makes it a list without a
    // gutter.
    for (int margin = 0; margin < view.margins(); ++margin)
        EXPECT_EQ(view.marginWidth(margin), 0) << margin;

    EXPECT_TRUE(view.Lines().isEmpty());
    // An empty string still makes one line, so Lines returns one empty entry rather than an empty
    // list.
    view.AppendLine(QString());
    EXPECT_EQ(view.Lines(), QStringList {QString()});
    view.AppendLine(QStringLiteral("Processing file x"));
    view.AppendLines({QStringLiteral("  a"), QStringLiteral("b")});
    // Appending an empty list adds nothing, as the next check shows.
    view.AppendLines({});
    EXPECT_EQ(view.Lines(),
        QStringList(
            {QString(), QStringLiteral("Processing file x"), QStringLiteral("  a"), QStringLiteral("b")}));
    view.Clear();
    EXPECT_TRUE(view.Lines().isEmpty());
    // After Clear the next line becomes the first line, with no empty line left before it.
    view.AppendLines({QStringLiteral("c")});
    EXPECT_EQ(view.Lines(), QStringList {QStringLiteral("c")});
    // Text outside ASCII, a character beyond the first plane among it, comes back as it went in.
    const QString heat = QString::fromUtf8("W\u00e4rmez\u00e4hler m\u00b3 \U0001F321");
    view.AppendLines({heat, QStringLiteral("d")});
    EXPECT_EQ(view.Lines(), QStringList({QStringLiteral("c"), heat, QStringLiteral("d")}));
    EXPECT_TRUE(view.isReadOnly());
}

// A line wider than the view can be scrolled to its end once it is in sight, also when it was
// far down the list when the lines came; a new list narrows the scroll range again.
TEST(ResultView, ScrollsToTheEndOfALongLine)
{
    TResultView view;
    view.resize(400, 200);
    view.show();
    QStringList lines(200, QStringLiteral("         short"));
    const QString longLine = QStringLiteral("         ") + QString(400, u'x') + QStringLiteral("END");
    lines[150] = longLine;
    view.AppendLines(lines);
    view.ensureLineVisible(150);
    // Several rounds let the shown view lay out and update its scroll range after scrolling down.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    const int charWidth = QFontMetrics(view.ViewFont()).horizontalAdvance(u'x');
    QScrollBar* bar = view.horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // The long line has 9 blanks, 400 x and END, so 412 characters. In a one-width font the scroll
    // range plus the visible width must cover 412 times the width of one character.
    EXPECT_GE(bar->maximum() + view.viewport()->width(), charWidth * longLine.size());

    view.Clear();
    view.AppendLines(QStringList(200, QStringLiteral("short")));
    view.RepaintNow();
    // The new list's longest line is 14 characters, so the range must fall well below 100
    // characters' width rather than keep the 412 of the earlier list.
    EXPECT_LT(bar->maximum(), charWidth * 100);
}

// A long list comes in slices between other events, and ends as the whole list; a list shown
// before one has ended replaces it.
TEST(ResultView, ShowsALongListInSlices)
{
    TResultView view;
    QStringList lines;
    for (int line = 0; line < 200000; ++line)
        lines.append(QStringLiteral("line %1").arg(line));
    // Right after the call only part of the 200000 lines is in the view, but the first one is
    // already there.
    view.ShowLinesInSlices(lines);
    EXPECT_TRUE(view.IsFilling());
    EXPECT_LT(view.Lines().size(), lines.size());
    EXPECT_EQ(view.Lines().constFirst(), QStringLiteral("line 0"));
    // The round limit ends the loop even if filling never finishes, so the test fails instead of
    // hanging.
    for (int round = 0; round < 100000 && view.IsFilling(); ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(view.Lines(), lines);

    view.ShowLinesInSlices(lines);
    // The second call starts before the first fill has finished; one round of events is enough for
    // the short list to replace it entirely.
    view.ShowLinesInSlices({QStringLiteral("short")});
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.IsFilling());
    EXPECT_EQ(view.Lines(), QStringList {QStringLiteral("short")});
}

TEST(ResultView, CopiesTheSelection)
{
    TResultView view;
    view.AppendLines({QStringLiteral("17     {A=1}"), QStringLiteral("         Energy")});
    view.setSelection(0, 0, 0, 2);
    view.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("17"));
}

// The style numbers of the highlighter's attributes, as the view stores them per character.
class ResultViewStyles : public testing::Test
{
protected:
    ResultViewStyles() { View.SetHighlighter(&HighLighter); }

    // The style at a byte of the line.
    int StyleAt(unsigned long line, long byte)
    {
        // Colourising the whole text first makes sure the styles read below are current; the
        // position is the line's start plus a byte offset.
        View.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        const long position = View.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line) + byte;
        return static_cast<int>(
            View.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
    }

    int Style(const char* attributeName) const
    {
        for (const THighlighterAttribute& attribute : HighLighter.Attributes()) {
            if (attribute.Name == QLatin1String(attributeName))
                return attribute.Style;
        }
        // An unknown name gives -1, so a misspelled attribute name makes the comparison fail
        // instead of matching a real style.
        return -1;
    }

    TResultView View;
    THighLighter HighLighter;
};

TEST_F(ResultViewStyles, ColoursEachLineFromTheRangeOfTheLineBefore)
{
    View.AppendLines({QStringLiteral("x (* a"), QString(), QStringLiteral("b *) c"), QStringLiteral("d {")});
    View.AppendLines({QStringLiteral("e"), QStringLiteral("'s'")});
    EXPECT_EQ(StyleAt(0, 0), Style("AttrIdentifier"));
    EXPECT_EQ(StyleAt(0, 2), Style("AttrComment"));
    EXPECT_EQ(StyleAt(2, 0), Style("AttrComment"));
    EXPECT_EQ(StyleAt(2, 5), Style("AttrIdentifier"));
    EXPECT_EQ(StyleAt(4, 0), Style("AttrComment"));
    EXPECT_EQ(StyleAt(5, 1), Style("AttrString"));
}

TEST_F(ResultViewStyles, CountsPositionsInBytesOfTheText)
{
    View.AppendLines({QStringLiteral("\u00E9\u20AC 's' x")});
    // é takes two bytes, € three: the string starts at byte 6.
    EXPECT_EQ(StyleAt(0, 5), Style("AttrSpace"));
    EXPECT_EQ(StyleAt(0, 6), Style("AttrString"));
    // Byte 8 is the closing quote; the blank is at 9, and x at 10 is an identifier.
    EXPECT_EQ(StyleAt(0, 8), Style("AttrString"));
    EXPECT_EQ(StyleAt(0, 10), Style("AttrIdentifier"));
}

TEST_F(ResultViewStyles, PaintsInTheViewsFont)
{
    const QFont identifier = HighLighter.font(Style("AttrIdentifier"));
    // The identifier style must use a one-width font of the view's family, and comment style must
    // be bold.
    EXPECT_TRUE(TResultView::HasOneWidth(identifier));
    EXPECT_EQ(QFontInfo(identifier).family(), QFontInfo(View.ViewFont()).family());
    EXPECT_TRUE(HighLighter.font(Style("AttrComment")).bold());
}

} // namespace
