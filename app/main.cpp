// Kestrune, the desktop window: start-up, event loop, shut-down.
#include "obisdata/Model.h"
#include "ui/FormMain.h"
#include "ui/HelpWindow.h"
#include "ui/support/AppPaths.h"
#include "ui/support/HelpViewer.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);

    // The modules, in this order; they are finalised in reverse order once the main window is
    // gone, so the settings file outlives the window's last profile write.
    CurrentOBISData();
    const TAppPaths appPaths(QCoreApplication::applicationFilePath());
    std::unique_ptr<THelpWindow> helpWindow; // made when help is first asked for
    const THelpViewer helpViewer(HelpPagesFolder(), [&helpWindow](const QString& page) {
        if (!helpWindow)
            helpWindow = std::make_unique<THelpWindow>();
        helpWindow->ShowPage(page);
        return true;
    });

    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    TFormMain formMain;
    formMain.show();
    return QApplication::exec();
}
