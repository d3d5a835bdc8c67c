/*
 * Serialises the database into a memory buffer in the chosen form, then hands the bytes to
 * ReplaceFileWhole, so a failed serialisation writes no file.
 */
#include "obisdata/SavedFile.h"

#include "obisdata/Model.h"
#include "support/platform/Files.h"

#include <QBuffer>

void SaveDatabaseFile(TOBISData& database, const std::string& fileName, TSavedForm form)
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    if (form == TSavedForm::Stream)
        database.SaveToStream(stream);
    else
        database.SaveToCipheredStream(stream);
    const QByteArray& bytes = stream.data();
    ReplaceFileWhole(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
