/*
 * Keeps the help's state in one THelpViewer that the free functions reach through a file-local
 * pointer, set by its constructor and cleared by its destructor. CallHtmlHelp chooses between the
 * external .chm viewer and the help pages, and the pages go through ShowHelpPage, which checks the
 * file and hands it to the page opener. Every function except the two queries raises when no
 * THelpViewer exists.
 */
#include "ui/support/HelpViewer.h"

#include "support/Exception.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace {

THelpViewer* Current = nullptr;

QString FindViewer()
{
    // Searched once, in the constructor: the first name found on the PATH wins, and an empty
    // result means no viewer.
    for (const QString& name :
        {QStringLiteral("xchm"), QStringLiteral("kchmviewer"), QStringLiteral("chmsee")}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

THelpViewer& CurrentViewer()
{
    if (!Current)
        throw Exception(QStringLiteral("The help is not set up"));
    return *Current;
}

} // namespace

THelpViewer::THelpViewer(QString HelpPagesFolder, TPageOpener OpenPage)
    : FViewer(FindViewer())
    , FIndexPage(std::move(HelpPagesFolder) + QStringLiteral("index.html"))
    , FOpenPage(std::move(OpenPage))
{
    Current = this;
}

// The help file's viewer closes with the program, as the help windows of a program do.
THelpViewer::~THelpViewer()
{
    if (FViewerProcess) {
        FViewerProcess->terminate();
        // Gives the viewer up to one second to exit after the terminate request.
        FViewerProcess->waitForFinished(1000);
    }
    Current = nullptr;
}

bool HtmlHelpAvailable()
{
    return Current
        && ((Current->FViewerChosen && ChmViewerFound()) || QFileInfo::exists(Current->FIndexPage));
}

bool ChmViewerFound()
{
    return Current && !Current->FViewer.isEmpty();
}

void ChooseChmViewer(bool Chosen)
{
    CurrentViewer().FViewerChosen = Chosen;
}

qint64 CallHtmlHelp(const QString& HelpFile)
{
    THelpViewer& viewer = CurrentViewer();
    // If the viewer is not chosen, none was found or the file is absent, the index page is shown
    // instead, and 1 stands for that page.
    if (!(viewer.FViewerChosen && ChmViewerFound() && QFileInfo::exists(HelpFile))) {
        ShowHelpPage(viewer.FIndexPage);
        return 1;
    }
    // A viewer that is still running is reused without being given the file again; only a finished
    // or never-started one is replaced.
    if (!viewer.FViewerProcess || viewer.FViewerProcess->state() == QProcess::NotRunning) {
        viewer.FViewerProcess = std::make_unique<QProcess>();
        viewer.FViewerProcess->start(viewer.FViewer, {HelpFile});
        if (!viewer.FViewerProcess->waitForStarted())
            throw Exception(QStringLiteral("The help viewer %1 could not be started: %2")
                                .arg(viewer.FViewer, viewer.FViewerProcess->errorString()));
    }
    return viewer.FViewerProcess->processId();
}

void ShowHelpPage(const QString& PageFileName)
{
    const THelpViewer& viewer = CurrentViewer();
    if (!QFileInfo::exists(PageFileName))
        throw Exception(QStringLiteral("The help page %1 is missing").arg(PageFileName));
    if (!viewer.FOpenPage(PageFileName))
        throw Exception(QStringLiteral("The help page %1 could not be shown").arg(PageFileName));
}
