#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

// Runs the built kestrune-cli as a user does.

struct TRun
{
    int ExitCode; // the signal's number when a signal ended the program
    QString Out; // with merged channels, all the program wrote
    QString Err;
    bool EndedBySignal = false;
};

// What the program's standard streams are.
struct TStreams
{
    QByteArray Input;
    // Runs in the child before the program starts: to put other files on its streams.
    std::function<void()> ChildSetUp;
    // Standard output and standard error into one pipe, in the order written.
    bool Merged = false;
};

inline TRun Cli(const QStringList& arguments, const TStreams& streams)
{
    QProcess process;
    // Messages of the system (strerror) in English, whatever the machine's locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    process.setProcessEnvironment(environment);
    if (streams.ChildSetUp)
        process.setChildProcessModifier(streams.ChildSetUp);
    if (streams.Merged)
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KESTRUNE_CLI), arguments);
    process.write(streams.Input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()), process.exitStatus() == QProcess::CrashExit};
}

inline TRun Cli(const QStringList& arguments, const QByteArray& input = {})
{
    return Cli(arguments, TStreams {input, {}, false});
}

inline const QString CsvDirectory = QStringLiteral(KESTRUNE_EXAMPLES "/csv");

// The arguments with the example definition files as the source.
inline QStringList WithCsv(QStringList arguments)
{
    arguments.prepend(CsvDirectory);
    arguments.prepend(QStringLiteral("--csv"));
    return arguments;
}
