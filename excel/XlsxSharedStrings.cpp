#include "excel/XlsxSharedStrings.h"

#include "excel/XlsxXml.h"

#include <QString>

#include <algorithm>

std::vector<QString> ReadSharedStrings(const QString& partName, std::vector<char> xml, qint64 maxStrings)
{
    TXlsxXmlPart part(partName, std::move(xml), "sst");
    std::vector<QString> strings;
    strings.reserve(static_cast<size_t>(std::min(part.ContainerChildren(), maxStrings)));
    part.ForEachContainerElement([&](pugi::xml_node item) {
        if (!HasLocalName(item, "si"))
            return;
        if (static_cast<qint64>(strings.size()) >= maxStrings)
            throw part.Error(QStringLiteral("more than %1 shared strings").arg(maxStrings));
        strings.push_back(StringItemText(item));
    });
    return strings;
}
