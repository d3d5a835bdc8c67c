#pragma once

#include <QString>
#include <QStringList>

// Writes the lines into the file as UTF-8 text, each ended by a line break, whole or not at all:
// the file is replaced only when every byte was written. Raises "Cannot create" or "Cannot
// write" with the file's name and the reason.
void SaveLines(const QStringList& Lines, const QString& FileName);
