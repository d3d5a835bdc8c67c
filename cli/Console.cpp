#include "cli/Console.h"

#include "support/Exception.h"

#include <QString>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

TConsole::TConsole(QIODevice& out, QIODevice& err)
    : FOut(&out)
    , FErr(&err)
{ }

void TConsole::Note(const QString& line)
{
    FOut.flush();
    FErr << line << '\n';
    FErr.flush();
}

void TConsole::Finish()
{
    FOut.flush();
    if (FOut.status() != QTextStream::Ok)
        throw Exception(
            QStringLiteral("Cannot write to standard output: %1").arg(FOut.device()->errorString()));
}

namespace {

// Opens /dev/null on the descriptor when it is closed. Called for 0, 1 and 2 in turn, so the
// lowest free descriptor that open() takes is this one.
void HoldIfClosed(int descriptor, int againstUse)
{
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
        open("/dev/null", againstUse);
}

} // namespace

void PrepareStandardStreams()
{
    HoldIfClosed(STDIN_FILENO, O_WRONLY);
    HoldIfClosed(STDOUT_FILENO, O_RDONLY);
    HoldIfClosed(STDERR_FILENO, O_RDONLY);
    std::signal(SIGPIPE, SIG_DFL);
}
