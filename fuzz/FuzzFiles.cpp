/*
 * Gives the fuzz targets files for their inputs, all in one temporary folder made on first use and
 * kept for the process, and writes each input whole or stops the run.
 */
#include "fuzz/FuzzFiles.h"

#include "fuzz/FuzzCheck.h"

#include <QFile>
#include <QTemporaryDir>

QString FuzzFilePath(const QString& name)
{
    static const QTemporaryDir folder;
    FuzzRequire(folder.isValid(), "the fuzz target has a folder for its files", folder.errorString());
    return folder.filePath(name);
}

void WriteFuzzFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    // Truncating drops the tail of a longer input written to the same path before.
    FuzzRequire(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes.data(), bytes.size()) == bytes.size(),
        "the fuzz target can write its file", path);
}

void RemoveFuzzFile(const QString& path)
{
    QFile::remove(path);
}
