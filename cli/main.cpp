#include "cli/Cli.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

int main(int argc, char* argv[])
{
    PrepareStandardStreams();
    QCoreApplication application(argc, argv);
    // Unbuffered: the console's text streams buffer, and a failed write reaches them at once.
    QFile out;
    QFile err;
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    TConsole console(out, err);
    return RunCli(application.arguments().mid(1), console);
}
