/*
 * Reads the shared string table part of an .xlsx workbook into texts held once each, in their
 * order, and refuses more than maxStrings of them.
 */
#include "excel/XlsxSharedStrings.h"

#include "excel/XlsxXml.h"

#include <algorithm>

std::vector<TSharedText> ReadSharedStrings(
    const std::string& partName, std::vector<char> xml, std::int64_t maxStrings)
{
    TXlsxXmlPart part(partName, std::move(xml), "sst");
    std::vector<TSharedText> strings;
    // Room is reserved for the container's children, but never for more than the limit. Children
    // other than si elements are skipped and are not counted.
    strings.reserve(static_cast<size_t>(std::min(part.ContainerChildren(), maxStrings)));
    part.ForEachContainerElement([&](pugi::xml_node item) {
        if (!HasLocalName(item, "si"))
            return;
        if (static_cast<std::int64_t>(strings.size()) >= maxStrings)
            throw part.Error("more than " + std::to_string(maxStrings) + " shared strings");
        strings.push_back(std::make_shared<const std::string>(StringItemText(item)));
    });
    return strings;
}
