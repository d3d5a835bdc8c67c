/*
 * Runs a window's event handler and turns the exceptions it throws into reports. The reporter can
 * be replaced and shows a critical message box by default. ESilentAbort is swallowed, Exception
 * and std::exception are reported with their messages, and any other exception passes on to the
 * caller.
 */
#include "ui/EventHandlers.h"

#include "support/Exception.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

void ShowMessageBox(QWidget* window, const QString& message)
{
    QMessageBox::critical(window, QApplication::applicationName(), message);
}

TExceptionReporter& CurrentReporter()
{
    // The function-local static is created on first use, so SetExceptionReporter works before any
    // handler runs.
    static TExceptionReporter reporter = ShowMessageBox;
    return reporter;
}

} // namespace

void RunHandler(QWidget* Window, const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (const ESilentAbort&) {
    } catch (const Exception& e) {
        CurrentReporter()(Window, QString::fromStdString(e.Message()));
    } catch (const std::exception& e) {
        CurrentReporter()(Window, QString::fromLocal8Bit(e.what()));
    }
}

TExceptionReporter SetExceptionReporter(TExceptionReporter Reporter)
{
    // The previous reporter is returned so that the caller can put it back later.
    return std::exchange(CurrentReporter(), std::move(Reporter));
}
