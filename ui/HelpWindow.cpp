/*
 * Wraps a QTextBrowser in a help window that handles every clicked link itself: links to local
 * files load in the browser, and any other address goes to the desktop. The toolbar's Back and
 * Forward follow the browser's history and are enabled only while there is somewhere to go. The
 * title follows the document title of the page shown.
 */
#include "ui/HelpWindow.h"

#include "support/Exception.h"
#include "ui/EventHandlers.h"
#include "ui/support/AppPaths.h"

#include <QAction>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>

namespace {

constexpr QSize PreferredSize(760, 600);

} // namespace

THelpWindow::THelpWindow(QWidget* Parent)
    : QMainWindow(Parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    Browser = new QTextBrowser(this);
    // Because the browser does not open links itself, each click arrives as anchorClicked and goes
    // through FollowLink.
    Browser->setOpenLinks(false);
    setCentralWidget(Browser);

    QToolBar* toolBar = addToolBar(tr("Navigation"));
    toolBar->setMovable(false);
    ActionBack = toolBar->addAction(tr("&Back"), Browser, &QTextBrowser::backward);
    ActionBack->setShortcut(QKeySequence::Back);
    ActionForward = toolBar->addAction(tr("&Forward"), Browser, &QTextBrowser::forward);
    ActionForward->setShortcut(QKeySequence::Forward);
    ActionBack->setEnabled(false);
    ActionForward->setEnabled(false);
    connect(Browser, &QTextBrowser::backwardAvailable, ActionBack, &QAction::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ActionForward, &QAction::setEnabled);
    connect(Browser, &QTextBrowser::anchorClicked, this,
        [this](const QUrl& link) { RunHandler(this, [this, &link] { FollowLink(link); }); });
    connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(Browser->documentTitle() + QStringLiteral(" - ") + ProgramName() + tr(" help"));
    });

    const QScreen* screen = QGuiApplication::primaryScreen();
    // The window is never larger than nine tenths of the primary screen's free area; with 800 by
    // 600 free pixels it opens at 720 by 540.
    resize(screen ? PreferredSize.boundedTo(screen->availableGeometry().size() * 9 / 10) : PreferredSize);
}

void THelpWindow::ShowPage(const QString& PageFileName)
{
    Browser->setSource(QUrl::fromLocalFile(PageFileName));
    show();
    raise();
    activateWindow();
}

// Pages of the help open here; other addresses go to the desktop, and a failure is told.
void THelpWindow::FollowLink(const QUrl& Link)
{
    // A relative link resolves against the page shown.
    const QUrl target = Browser->source().resolved(Link);
    if (target.isLocalFile()) {
        Browser->setSource(target);
        return;
    }
    if (!QDesktopServices::openUrl(target))
        throw Exception(tr("The address %1 could not be opened").arg(target.toString()));
}
