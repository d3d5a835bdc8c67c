/*
 * Turns one worksheet part into the value of its used range. ParseWorksheet wraps the XML in a
 * TXlsxXmlPart with root "worksheet" and container "sheetData", and hands it to a TSheetParser
 * that is used for a single Parse. Parse first reads <dimension> from the elements before
 * sheetData, then walks each <row> piece by piece. Each <c> is turned into a TCell according to
 * its t attribute. Non-empty cells go through Store, which counts them against maxCells, widens
 * FBounds and writes them into the full-sheet grid FCells. At the end the grid is cropped using
 * the bounds and the dimension.
 */
#include "excel/XlsxSheetParser.h"

#include "excel/CellReference.h"
#include "excel/CellText.h"
#include "excel/Limits.h"
#include "excel/UsedRange.h"
#include "excel/XlsxXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Strips XML blanks (space, tab, CR, LF) from both ends, so an all-blank text becomes empty.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text of a <v> element, which holds no markup.
std::string_view ValueText(pugi::xml_node v)
{
    // The text may sit in the element itself or in a first text or CDATA child; only the first
    // child is read.
    const pugi::xml_node child = v.first_child();
    return Trimmed(child ? child.value() : v.value());
}

// Succeeds only when the whole text is consumed: from_chars skips no blanks and takes no leading
// '+', so " 12", "+5", "12a" and "" all give nullopt.
template<class TNumber> std::optional<TNumber> ParseNumber(std::string_view text)
{
    TNumber value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

class TSheetParser
{
public:
    TSheetParser(TXlsxXmlPart& part, const std::vector<TSharedText>& sharedStrings, std::int64_t maxCells)
        : FPart(part)
        , FSharedStrings(sharedStrings)
        , FMaxCells(maxCells)
    {
        // The count of elements two levels below sheetData bounds the cells that can be read;
        // maxCells caps the reservation for very large parts.
        FCells.Reserve(std::min(part.ContainerGrandchildren(), maxCells));
    }

    TRangeValue Parse();

private:
    void ReadDimension(pugi::xml_node element);
    void ReadRow(pugi::xml_node row);
    TCell ReadValue(pugi::xml_node c, TCellPosition position) const;
    TCell SharedString(std::string_view index, TCellPosition position) const;
    TCell NumberCell(std::string_view text, TCellPosition position) const;
    TCell BooleanCell(std::string_view text, TCellPosition position) const;
    void Store(TCellPosition position, TCell value);
    Exception CellError(TCellPosition position, const std::string& problem) const;

    TXlsxXmlPart& FPart;
    const std::vector<TSharedText>& FSharedStrings;
    const std::int64_t FMaxCells;
    // Set only when a <dimension> element is present; it is used only when cropping at the end.
    std::optional<TCellArea> FDimension;
    // 0 before the first row, so an unnumbered first row becomes row 1.
    int FLastRow = 0;
    // The cells at their sheet positions, cropped to the used range at the end.
    TRangeValue FCells {ExcelLimits::MaxSheetRows, ExcelLimits::MaxSheetColumns};
    // Counts only the cells that hold values, the ones passed to Store.
    std::int64_t FCellCount = 0;
    // Starts inverted (First at the far corner, Last at A1), so the first Store's min and max set
    // it exactly to that cell; it is meaningful only once FCellCount > 0.
    TCellArea FBounds {{ExcelLimits::MaxSheetRows, ExcelLimits::MaxSheetColumns}, {1, 1}};
};

TRangeValue TSheetParser::Parse()
{
    // <dimension> comes before sheetData; the other prologue elements are ignored.
    FPart.ForEachPrologueElement([this](pugi::xml_node element) {
        if (HasLocalName(element, "dimension"))
            ReadDimension(element);
    });
    FPart.ForEachContainerElement([this](pugi::xml_node element) {
        if (HasLocalName(element, "row"))
            ReadRow(element);
    });

    // With no values the dimension is ignored, which also keeps the inverted FBounds from reaching
    // the crop.
    if (FCellCount == 0)
        return TRangeValue(1, 1);
    return CroppedToUsedRange(std::move(FCells), FBounds, FDimension);
}

void TSheetParser::ReadDimension(pugi::xml_node element)
{
    FDimension = ParseAreaReference(element.attribute("ref").value());
}

void TSheetParser::ReadRow(pugi::xml_node row)
{
    // For example, rows with r="3" and then no r become rows 3 and 4.
    int rowNumber = FLastRow + 1; // a row without a number follows the previous one
    if (const pugi::xml_attribute r = row.attribute("r")) {
        const std::optional<int> number = ParseNumber<int>(r.value());
        if (!number || *number < 1 || *number > ExcelLimits::MaxSheetRows)
            throw FPart.Error("invalid row number \"" + ValidUtf8(r.value()) + "\"");
        rowNumber = *number;
    }
    // Reached only by an unnumbered row that follows row MaxSheetRows.
    if (rowNumber > ExcelLimits::MaxSheetRows)
        throw FPart.Error("more than " + std::to_string(ExcelLimits::MaxSheetRows) + " rows");
    FLastRow = rowNumber;

    // For example, after a cell "C5" the next cell without a reference takes column 4. A
    // reference's own row is used as given, even if it differs from rowNumber.
    int column = 0; // a cell without a reference follows the previous one
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        // Text nodes and elements other than <c> inside a row are skipped.
        if (c.type() != pugi::node_element || !HasLocalName(c, "c"))
            continue;
        TCellPosition position {rowNumber, column + 1};
        if (const pugi::xml_attribute r = c.attribute("r")) {
            const std::optional<TCellPosition> parsed = ParseCellReference(r.value());
            if (!parsed)
                throw FPart.Error("invalid cell reference \"" + ValidUtf8(r.value()) + "\"");
            position = *parsed;
        } else if (position.Column > ExcelLimits::MaxSheetColumns) {
            throw FPart.Error("row " + std::to_string(rowNumber) + " has more than "
                + std::to_string(ExcelLimits::MaxSheetColumns) + " cells");
        }
        column = position.Column;
        TCell value = ReadValue(c, position);
        // Cells without a value (styled only) still advance the column, but they neither count
        // toward maxCells nor widen the bounds.
        if (!value.IsEmpty())
            Store(position, std::move(value));
    }
}

TCell TSheetParser::ReadValue(pugi::xml_node c, TCellPosition position) const
{
    // inlineStr is tested first because its text is in <is>; <v> is only a fallback. For every
    // other type, a missing <v> means an empty cell.
    const pugi::xml_node v = ChildByLocalName(c, "v");
    const std::string_view type = c.attribute("t").value();
    if (type == "inlineStr") {
        if (const pugi::xml_node is = ChildByLocalName(c, "is"))
            return TCell::Text(StringItemText(is));
        return v ? TCell::Text(ElementText(v)) : TCell();
    }
    if (!v)
        return {};
    // This text is kept as written, untrimmed; error codes below are trimmed.
    if (type == "str" || type == "d") // a formula's text result; a date written as ISO 8601 text
        return TCell::Text(ElementText(v));
    if (type == "e")
        return TCell::Error(TrimmedText(ElementText(v)));

    const std::string_view text = ValueText(v);
    // A blank <v> gives an empty cell rather than an error.
    if (text.empty())
        return {};
    if (type == "s")
        return SharedString(text, position);
    if (type == "b")
        return BooleanCell(text, position);
    // A missing t attribute means a number.
    if (type == "n" || type.empty())
        return NumberCell(text, position);
    throw CellError(position, "unknown cell type \"" + ValidUtf8(type) + "\"");
}

TCell TSheetParser::SharedString(std::string_view index, TCellPosition position) const
{
    const std::optional<std::int64_t> number = ParseNumber<std::int64_t>(index);
    // The index must lie in 0..size-1: with three shared strings, "3" or "-1" throws.
    if (!number || *number < 0 || *number >= static_cast<std::int64_t>(FSharedStrings.size()))
        throw CellError(position, "there is no shared string " + ValidUtf8(index));
    return TCell::Text(FSharedStrings[static_cast<size_t>(*number)]);
}

TCell TSheetParser::NumberCell(std::string_view text, TCellPosition position) const
{
    const std::optional<double> number = ParseNumber<double>(text);
    // from_chars also accepts forms like "1e3" (giving 1000) as well as "inf" and "nan"; the
    // latter two are refused here.
    if (!number || !std::isfinite(*number))
        throw CellError(position, "\"" + ValidUtf8(text) + "\" is not a number");
    return TCell::Number(*number);
}

TCell TSheetParser::BooleanCell(std::string_view text, TCellPosition position) const
{
    // Only these four spellings are accepted; "TRUE" or " 1" throws.
    if (text == "1" || text == "true")
        return TCell::Boolean(true);
    if (text == "0" || text == "false")
        return TCell::Boolean(false);
    throw CellError(position, "\"" + ValidUtf8(text) + "\" is not a boolean");
}

void TSheetParser::Store(TCellPosition position, TCell value)
{
    // The counter is raised before the test, so exactly maxCells values pass: with maxCells 2, the
    // third value throws.
    if (++FCellCount > FMaxCells)
        throw FPart.Error("more than " + std::to_string(FMaxCells) + " cells hold values");
    FBounds.First.Row = std::min(FBounds.First.Row, position.Row);
    FBounds.First.Column = std::min(FBounds.First.Column, position.Column);
    FBounds.Last.Row = std::max(FBounds.Last.Row, position.Row);
    FBounds.Last.Column = std::max(FBounds.Last.Column, position.Column);
    FCells.SetCell(position.Row, position.Column, std::move(value));
}

// Prefixes the problem with the A1-style reference, so the message names both the part and the
// cell.
Exception TSheetParser::CellError(TCellPosition position, const std::string& problem) const
{
    return FPart.Error("cell " + CellReferenceText(position) + ": " + problem);
}

} // namespace

TRangeValue ParseWorksheet(const std::string& partName, std::vector<char> xml,
    const std::vector<TSharedText>& sharedStrings, std::int64_t maxCells)
{
    TXlsxXmlPart part(partName, std::move(xml), "worksheet", "sheetData");
    return TSheetParser(part, sharedStrings, maxCells).Parse();
}
