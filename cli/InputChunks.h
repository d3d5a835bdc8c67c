#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A readout's input read as it arrives: each read returns what the file, pipe or serial port has
// ready (blocking until there is something), so that a meter's data is shown as it comes.
class TInputChunks
{
public:
    // "-" is the standard input. Raises "Cannot open" with the reason.
    explicit TInputChunks(const QString& name);

    // The next bytes; empty at the end of the input. Raises "Cannot read" with the reason.
    QByteArray Next();

private:
    QString FName;
    QFile FFile;
};
