/*
 * Reads the database carried in the executable through a read-only QBuffer over its bytes, and
 * counts or replaces the definitions of a database.
 */
#include "frontend/DatabaseSource.h"

#include "data/BuiltInDatabase.h"

#include <QBuffer>

std::unique_ptr<TOBISData> ReadBuiltInDatabase(const TCodeSelection* Selection)
{
    const std::string_view bytes = BuiltInDatabaseContainer();
    // fromRawData does not copy, so the built-in bytes must remain valid while the stream is read.
    QByteArray container = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer resource(&container);
    resource.open(QIODevice::ReadOnly);
    return TOBISData::CreateFromCipheredStream(resource, Selection);
}

qsizetype DefinitionCount(const TOBISData& Database)
{
    qsizetype count = 0;
    for (const auto& mediaData : Database.AllMediaData) {
        if (mediaData)
            count += static_cast<qsizetype>(mediaData->Items.size());
    }
    return count;
}

void ReplaceDefinitions(TOBISData& Database, TOBISData& Loaded)
{
    for (auto& mediaData : Loaded.AllMediaData) {
        // Fills each absent media slot with an empty list, so that taking the lists clears that
        // medium in Database.
        if (!mediaData)
            mediaData = std::make_unique<TOBISMediaData>();
    }
    Database.TakeMediaLists(Loaded);
}
