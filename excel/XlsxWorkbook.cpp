/*
 * Opens an .xlsx package and lists its worksheets. The TXlsxWorkbook constructor first builds a
 * TXlsxPackage over the file's bytes, then ReadWorkbook fills it in. ReadWorkbook reads the sheet
 * entries of xl/workbook.xml and the relationships of its .rels part, loads the shared strings
 * when a sharedStrings relationship exists, and adds one TXlsxWorkSheet per worksheet
 * relationship. Each sheet holds a reference to the package, owned by the workbook through a
 * unique_ptr, and reads and parses its own part only in ReadUsedRange.
 */
#include "excel/XlsxWorkbook.h"

#include "excel/CachedWorkSheet.h"
#include "excel/CellText.h"
#include "excel/WorkbookError.h"
#include "excel/XlsxSharedStrings.h"
#include "excel/XlsxSheetParser.h"
#include "excel/XlsxXml.h"
#include "excel/ZipArchive.h"

#include "support/IntegerText.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

// What the worksheets of a workbook read from: the archive and the shared strings.
struct TXlsxPackage
{
    // SharedStrings stays empty until ReadWorkbook finds a shared strings part; "s" cells of such
    // a workbook then fail as having no shared string.
    TXlsxPackage(std::string fileName, std::string content, const TWorkbookLimits& limits)
        : FileName(std::move(fileName))
        , Limits(limits)
        , Archive(std::move(content), limits.Zip)
    { }

    std::string FileName;
    TWorkbookLimits Limits;
    TZipArchive Archive;
    std::vector<TSharedText> SharedStrings;
};

namespace {

const std::string WorkbookPart = "xl/workbook.xml";
const std::string WorkbookRelationshipsPart = "xl/_rels/workbook.xml.rels";
// Relationship targets not starting with '/' are resolved against this folder.
const std::string WorkbookFolder = "xl/";

// Type is the relationship's type URI; PartName is the resolved name of the part in the archive.
struct TRelationship
{
    std::string Type;
    std::string PartName;
};
using TRelationships = std::map<std::string, TRelationship>; // by relationship id

// RelationshipId comes from the attribute with local name "id", whatever its namespace prefix.
struct TSheetEntry
{
    std::string Name;
    std::string RelationshipId;
};

std::string Utf8(const char* text)
{
    return ValidUtf8(text);
}

bool IsOfKind(const TRelationship& relationship, std::string_view kind)
{
    // The type is a URI ending in the kind; transitional and strict files differ before it.
    const std::string_view type = relationship.Type;
    // For example, ".../relationships/worksheet" matches "worksheet", but a type ending in
    // "/xworksheet" does not, because the character before the kind must be '/'.
    return type.ends_with(kind) && type.substr(0, type.size() - kind.size()).ends_with('/');
}

// "%20" and the like as the bytes they stand for; a "%" without two hexadecimal digits stays.
std::string PercentDecoded(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // i + 2 < size ensures both digits exist: "a%41b" gives 'a', then 4*16+1 = 65, then 'b',
        // while a trailing "100%" is kept as it is.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    // The decoded bytes need not form UTF-8, so they pass through ValidUtf8.
    return ValidUtf8(bytes);
}

// The part a relationship target of the workbook names: relative to the workbook's folder,
// or absolute from the package root.
std::string ResolvePartName(const std::string& target)
{
    const std::string path = PercentDecoded(target);
    // For example, "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and
    // "/xl/worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
    const std::string fullPath = path.starts_with('/') ? path : WorkbookFolder + path;
    std::vector<std::string_view> segments;
    // The bound begin <= size also processes the last segment; the loop ends when begin becomes
    // size + 1.
    for (size_t begin = 0; begin <= fullPath.size();) {
        const size_t end = std::min(fullPath.find('/', begin), fullPath.size());
        const std::string_view segment = std::string_view(fullPath).substr(begin, end - begin);
        // A ".." at the top is dropped, so "../../a.xml" resolves to "a.xml" and never climbs
        // above the package root. Empty and "." segments are dropped too.
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        begin = end + 1;
    }
    // The segments are joined without a leading slash.
    std::string name;
    for (const std::string_view segment : segments) {
        if (!name.empty())
            name += '/';
        name += segment;
    }
    return name;
}

std::vector<TSheetEntry> ReadSheetEntries(TZipArchive& archive)
{
    // With no container name, the root's own children are the container elements.
    TXlsxXmlPart part(WorkbookPart, archive.Read(WorkbookPart), "workbook");
    std::vector<TSheetEntry> sheets;
    // Entries are kept in document order, which is the order in which the sheets are added.
    part.ForEachContainerElement([&](pugi::xml_node element) {
        if (!HasLocalName(element, "sheets"))
            return;
        for (pugi::xml_node sheet = element.first_child(); sheet; sheet = sheet.next_sibling()) {
            if (sheet.type() == pugi::node_element && HasLocalName(sheet, "sheet"))
                sheets.push_back(TSheetEntry {
                    Utf8(sheet.attribute("name").value()), Utf8(AttributeByLocalName(sheet, "id").value())});
        }
    });
    return sheets;
}

TRelationships ReadRelationships(TZipArchive& archive)
{
    TXlsxXmlPart part(WorkbookRelationshipsPart, archive.Read(WorkbookRelationshipsPart), "Relationships");
    TRelationships relationships;
    part.ForEachContainerElement([&](pugi::xml_node element) {
        // External targets lie outside the package, so they are left out.
        if (!HasLocalName(element, "Relationship")
            || std::string_view(element.attribute("TargetMode").value()) == "External")
            return;
        // When an Id repeats, the later relationship replaces the earlier one.
        relationships[Utf8(element.attribute("Id").value())]
            = TRelationship {Utf8(element.attribute("Type").value()),
                ResolvePartName(Utf8(element.attribute("Target").value()))};
    });
    return relationships;
}

std::optional<std::string> SharedStringsPart(const TRelationships& relationships)
{
    // The map is ordered by id, so the first match in id order wins, not the first in document
    // order.
    for (const auto& [id, relationship] : relationships) {
        if (IsOfKind(relationship, "sharedStrings"))
            return relationship.PartName;
    }
    return std::nullopt;
}

class TXlsxWorkSheet final : public TCachedWorkSheet
{
public:
    TXlsxWorkSheet(TXlsxPackage& package, const std::string& name, std::string partName)
        : TCachedWorkSheet(package.FileName, name)
        , FPackage(package)
        , FPartName(std::move(partName))
    { }

private:
    // Reads and parses the part anew on each call.
    TRangeValue ReadUsedRange() const override
    {
        return ParseWorksheet(FPartName, FPackage.Archive.Read(FPartName), FPackage.SharedStrings,
            FPackage.Limits.MaxCellsPerSheet);
    }

    TXlsxPackage& FPackage;
    std::string FPartName;
};

// Reads the workbook's structure: its worksheets in order, and the shared strings.
void ReadWorkbook(TXlsxPackage& package, TWorkSheetList& sheets)
{
    // Both parts are read before any sheet is added, so a broken .rels part fails the whole
    // workbook.
    const std::vector<TSheetEntry> entries = ReadSheetEntries(package.Archive);
    const TRelationships relationships = ReadRelationships(package.Archive);
    if (const std::optional<std::string> part = SharedStringsPart(relationships))
        package.SharedStrings
            = ReadSharedStrings(*part, package.Archive.Read(*part), package.Limits.MaxSharedStrings);

    for (const TSheetEntry& entry : entries) {
        const auto found = relationships.find(entry.RelationshipId);
        if (found == relationships.end()) {
            throw Exception("sheet \"" + entry.Name + "\" refers to the relationship \""
                + entry.RelationshipId + "\", which " + WorkbookRelationshipsPart + " lacks");
        }
        const TRelationship& relationship = found->second;
        // Only worksheet relationships become sheets.
        if (!IsOfKind(relationship, "worksheet"))
            continue; // chart sheets and the like are no worksheets
        // Checked here so that a missing part fails when the workbook is opened, not when the
        // sheet is first read.
        if (!package.Archive.Contains(relationship.PartName))
            throw Exception(relationship.PartName + " (worksheet \"" + entry.Name + "\") is missing");
        sheets.Add(std::make_unique<TXlsxWorkSheet>(package, entry.Name, relationship.PartName));
    }
}

} // namespace

TXlsxWorkbook::TXlsxWorkbook(const std::string& fileName, std::string content, const TWorkbookLimits& limits)
    : FPackage(ReadWorkbookPart(
        fileName, [&] { return std::make_unique<TXlsxPackage>(fileName, std::move(content), limits); }))
{
    // The package is built before the workbook is read. Its heap address stays fixed, so the
    // references held by the sheets remain valid for the workbook's lifetime.
    ReadWorkbookPart(fileName, [this] { ReadWorkbook(*FPackage, FSheets); });
}

TXlsxWorkbook::~TXlsxWorkbook() = default;

TWorkSheets& TXlsxWorkbook::Worksheets()
{
    return FSheets;
}
