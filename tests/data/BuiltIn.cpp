/*
 * Hands every test one shared copy of the built-in database, deciphered from the container the
 * executables carry, one index over it, and conversions between dotted text and codes.
 */
#include "tests/data/BuiltIn.h"

#include "data/BuiltInDatabase.h"

#include <QBuffer>

const TOBISData& BuiltIn()
{
    // The static is initialised once, on the first call, and later calls return that same object.
    static const std::unique_ptr<TOBISData> database = [] {
        const std::string_view bytes = BuiltInDatabaseContainer();
        QByteArray container = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QBuffer resource(&container);
        resource.open(QIODevice::ReadOnly);
        return TOBISData::CreateFromCipheredStream(resource);
    }();
    return *database;
}

const TCodeIndex& BuiltInIndex()
{
    static const TCodeIndex index(BuiltIn());
    return index;
}

TOBISCode Code(const char* dotted)
{
    return TOBISData::OBISStrToOBISCode(QString::fromLatin1(dotted));
}

std::string Dotted(const TOBISCode& code)
{
    return TOBISData::OBISCodeToOBISStr(code).toStdString();
}
