#pragma once

#include <QMainWindow>

class QAction;
class QTextBrowser;
class QUrl;

// The program's own help window: shows the HTML pages of the help, follows their links, and
// hands addresses outside the help (web, mail) to the desktop. Closing it hides it; it does
// not keep the program running once the main window is closed.
class THelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* Parent = nullptr);

    // Shows the page in the window and brings the window to the front.
    void ShowPage(const QString& PageFileName);

    QTextBrowser* Browser;
    QAction* ActionBack;
    QAction* ActionForward;

private:
    void FollowLink(const QUrl& Link);
};
