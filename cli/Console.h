#pragma once

#include <QIODevice>
#include <QString>
#include <QTextStream>

// Standard output and standard error of kestrune-cli.
// A line for standard error is written only after all that standard output holds so far, so on
// one terminal a note never lands inside a line of output. A write to standard output that
// fails is remembered until Finish().
class TConsole
{
public:
    TConsole(QIODevice& out, QIODevice& err);

    QTextStream& Out() { return FOut; }
    // Writes the line and a line end to standard error, after flushing standard output.
    void Note(const QString& line);
    // Flushes standard output. Raises "Cannot write to standard output: <reason>" when anything
    // written to it was lost.
    void Finish();

private:
    QTextStream FOut;
    QTextStream FErr;
};

// Sets up the process's standard streams for TConsole: a closed stream 0, 1 or 2 is held by
// /dev/null opened the other way round, so that reading or writing it still fails and no file
// the program opens later takes its place; a closed pipe on standard output ends the program
// by SIGPIPE, silently, as it ends other filters.
void PrepareStandardStreams();
