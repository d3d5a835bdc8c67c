/*
 * Writes the lines through a QSaveFile, which holds every byte aside until commit replaces the
 * target file.
 */
#include "ui/SaveLines.h"

#include "support/Exception.h"

#include <QSaveFile>

void SaveLines(const QStringList& Lines, const QString& FileName)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create \"%1\": %2").arg(FileName, file.errorString()));
    for (const QString& line : Lines)
        file.write((line + u'\n').toUtf8());
    // A write that failed earlier shows up here, because commit then returns false.
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write \"%1\": %2").arg(FileName, file.errorString()));
}
