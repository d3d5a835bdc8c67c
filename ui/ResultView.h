#pragma once

#include <Qsci/qsciscintilla.h>

#include <QStringList>
#include <QTimer>

class QMenu;

// The result view of the main window: a read-only list of lines in a fixed-pitch font, without
// gutter, that the user can select in and copy from. Lines are appended one by one (the log
// of an import) or many at once (a search result); the view can repaint itself at once so that
// a log line shows before the caller goes on.
class TResultView : public QsciScintilla
{
public:
    explicit TResultView(QWidget* Parent = nullptr);

    // 13 pixels high, of the first installed family of Dina, DejaVu Sans Mono, the system's
    // fixed font and any other family whose glyphs all have one width.
    static QFont ResultFont();
    // Whether the font's family is installed and its digits, letters and signs of a result
    // line all have one width.
    static bool HasOneWidth(const QFont& Font);
    const QFont& ViewFont() const { return FViewFont; }

    // The menu shown on a right click (not owned).
    void SetContextMenu(QMenu* Menu) { FContextMenu = Menu; }
    // Colours the lines with the highlighter, on the view's font and colours (not owned).
    void SetHighlighter(QsciLexer* HighLighter);

    void Clear();
    void AppendLine(const QString& Line);
    void AppendLines(const QStringList& Lines);
    QStringList Lines() const;
    // Replaces the lines: the first ones are shown at once, the others are appended in short
    // slices between the events that come meanwhile, so that a long list never holds up the
    // user's typing. Clear, or the next call, drops the lines not yet appended.
    void ShowLinesInSlices(const QStringList& Lines);
    // Whether lines given to ShowLinesInSlices are still to be appended.
    bool IsFilling() const { return FPendingNext < FPendingLines.size(); }
    // Scrolls the last line into sight.
    void ShowLastLine();
    // Room for the lines a view shows at least: 15 lines of 100 characters.
    QSize sizeHint() const override;
    // Paints the view now, not when the event loop next runs.
    void RepaintNow();

protected:
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    static QFont FindResultFont();
    void WidenScrollRange(qsizetype LongestLine);
    void AppendSlice();

    QFont FViewFont;
    QMenu* FContextMenu = nullptr;
    qsizetype FLineCount = 0;
    qsizetype FLongestLine = 0; // in characters
    QStringList FPendingLines;
    qsizetype FPendingNext = 0;
    QTimer FSliceTimer;
};
