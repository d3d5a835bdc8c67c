#pragma once

#include <QString>

#include <functional>
#include <memory>

class QProcess;

// Shows one local page of the help; false when it could not.
using TPageOpener = std::function<bool(const QString& PageFileName)>;

// The viewer of the program's help. The HTML pages of the help are shown through the page
// opener, which the program points at a help window of its own, so the help works wherever the
// pages are installed. The compiled help file (.chm) goes to an external viewer instead only
// where one was found on the PATH when the program started (xchm, kchmviewer or chmsee, the
// first one found) and the user chose it.
//
// One THelpViewer exists while the program runs, created before the main window.
class THelpViewer
{
public:
    // HelpPagesFolder holds index.html, the first page of the help; OpenPage shows a page.
    THelpViewer(QString HelpPagesFolder, TPageOpener OpenPage);
    ~THelpViewer();
    THelpViewer(const THelpViewer&) = delete;
    THelpViewer& operator=(const THelpViewer&) = delete;

private:
    friend bool HtmlHelpAvailable();
    friend bool ChmViewerFound();
    friend void ChooseChmViewer(bool Chosen);
    friend qint64 CallHtmlHelp(const QString& HelpFile);
    friend void ShowHelpPage(const QString& PageFileName);

    QString FViewer;
    bool FViewerChosen = false;
    QString FIndexPage;
    TPageOpener FOpenPage;
    // The viewer started last; while it runs, a further call reuses it.
    std::unique_ptr<QProcess> FViewerProcess;
};

// Whether the help can be shown: the help pages exist, or a viewer of the help file was found
// and chosen.
bool HtmlHelpAvailable();

// Whether a viewer of the help file was found at start-up.
bool ChmViewerFound();

// Whether the help file goes to its viewer (where one was found) rather than the pages to the
// page opener. Not chosen at start-up.
void ChooseChmViewer(bool Chosen);

// Shows the help at its table of contents: the help file in the chosen viewer when both exist
// (the viewer still running from an earlier call is reused), else the first help page. The
// viewer's process id, or 1 when the page was shown. Raises, saying what failed, when nothing
// could be shown.
qint64 CallHtmlHelp(const QString& HelpFile);

// Shows the page through the page opener; raises when it is missing or could not be shown.
void ShowHelpPage(const QString& PageFileName);
