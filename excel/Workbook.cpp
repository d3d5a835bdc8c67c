#include "excel/Workbook.h"

#include "excel/WorkbookError.h"
#include "excel/XlsWorkbook.h"
#include "excel/XlsxWorkbook.h"

#include <QFile>

#include <algorithm>

namespace {

const QByteArray ZipSignature("PK\x03\x04", 4);
const QByteArray Ole2Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr qint64 ReadPieceBytes = qint64 {1} << 20;

// At most maxBytes + 1 bytes of the file, read in pieces: a file whose size is not known
// beforehand (a device or a pipe) is not read beyond the limit either.
QByteArray ReadAtMost(QFile& file, qint64 maxBytes)
{
    QByteArray content;
    content.reserve(std::min(file.size(), maxBytes) + 1);
    while (content.size() <= maxBytes) {
        const QByteArray piece = file.read(std::min(ReadPieceBytes, maxBytes + 1 - content.size()));
        if (piece.isEmpty())
            break;
        content += piece;
    }
    return content;
}

QByteArray ReadWorkbookFile(const QString& fileName, qint64 maxBytes)
{
    QFile file(fileName);
    if (!file.exists())
        throw WorkbookError(fileName, QStringLiteral("the file does not exist"));
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(
            fileName, QStringLiteral("the file cannot be opened (%1)").arg(file.errorString()));
    const auto tooLarge = [&] {
        return WorkbookError(fileName, QStringLiteral("the file is larger than %1 bytes").arg(maxBytes));
    };
    if (file.size() > maxBytes)
        throw tooLarge();
    QByteArray content = ReadAtMost(file, maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw WorkbookError(fileName, QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    if (content.size() > maxBytes) // it grew while being read, or its size was not known
        throw tooLarge();
    if (content.isEmpty())
        throw WorkbookError(fileName, QStringLiteral("the file is empty"));
    return content;
}

} // namespace

std::unique_ptr<TWorkbook> OpenWorkbook(const QString& fileName, const TWorkbookLimits& limits)
{
    QByteArray content = ReadWorkbookFile(fileName, limits.MaxFileBytes);
    if (content.startsWith(ZipSignature))
        return std::make_unique<TXlsxWorkbook>(fileName, std::move(content), limits);
    if (content.startsWith(Ole2Signature))
        return std::make_unique<TXlsWorkbook>(fileName, content, limits);
    throw WorkbookError(fileName, QStringLiteral("the file is neither an .xlsx nor an .xls workbook"));
}
