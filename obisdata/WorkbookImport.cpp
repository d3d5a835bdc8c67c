/*
 * Fills the database from an opened workbook. Each worksheet whose name matches an entry of a
 * fixed table, ignoring ASCII case, is read into the media numbers listed for it, and the tables
 * are expanded once all sheets are read. A sheet's used range is scanned row by row, keeping at
 * most its first 15 cells. Each row with text in either of its first two fields goes to
 * ProcessLine.
 */
#include "obisdata/Model.h"

#include "excel/WorkSheet.h"
#include "support/Exception.h"

#include <QString>

#include <vector>

namespace {

struct TMediaOfWorksheet
{
    const char16_t* WorksheetName;
    std::vector<TMediaNr> Media;
};

// Which media a worksheet fills, by its name; "Thermal" and "Water" fill two.
const std::vector<TMediaOfWorksheet>& WorksheetMedia()
{
    static const std::vector<TMediaOfWorksheet> table {
        {u"Abstract", {0}},
        {u"Electricity (AC)", {1}},
        {u"Electricity (DC)", {2}},
        {u"HCA", {4}},
        {u"Thermal", {5, 6}},
        {u"Gas", {7}},
        {u"Water", {8, 9}},
    };
    return table;
}

bool EqualsIgnoringAsciiCase(QStringView a, QStringView b)
{
    // Only a to z are folded, so names that differ in the case of other letters do not match.
    const auto upper = [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](QChar x, QChar y) { return upper(x) == upper(y); });
}

std::vector<TMediaNr> MediaOfWorksheet(const QString& name)
{
    for (const TMediaOfWorksheet& entry : WorksheetMedia()) {
        if (EqualsIgnoringAsciiCase(name, QStringView(entry.WorksheetName)))
            return entry.Media;
    }
    return {};
}

// A definition line has fields 0..14; cells further right are never read.
constexpr int FieldsOfALine = 15;

QStringList RowFields(const TRangeValue& range, int row)
{
    QStringList fields;
    range.ForEachRowText(row, std::min(range.ColumnCount(), FieldsOfALine), [&fields](std::string_view text) {
        fields.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    });
    return fields;
}

} // namespace

void TOBISData::LoadFromExcelDocument(const TLogProc& LogProc, TWorkSheets& WorkSheets)
{
    ForgetWordList();
    // Sheets are visited from the last to the first, with indices running 1..Count. Because
    // ReadWorksheet replaces the media data, when two sheets map to the same media the
    // lower-indexed one is what remains.
    for (int index = WorkSheets.Count(); index >= 1; --index) {
        TWorkSheet& worksheet = WorkSheets.Item(index);
        for (const TMediaNr media : MediaOfWorksheet(QString::fromStdString(worksheet.Name())))
            ReadWorksheet(LogProc, worksheet, media);
    }
    ExpandTables();
}

void TOBISData::ReadWorksheet(const TLogProc& LogProc, TWorkSheet& Worksheet, TMediaNr Media)
{
    // The media is reset before the range is checked, so a sheet without an array range leaves
    // that media empty.
    AllMediaData[static_cast<std::size_t>(Media)] = std::make_unique<TOBISMediaData>();
    const TRangeValue& range = Worksheet.UsedRangeValue();
    if (!range.IsArray())
        return;
    // Rows without any value have two empty first fields and are passed over anyway.
    for (const int row : range.RowsWithValues()) {
        const QStringList fields = RowFields(range, row);
        if (fields.size() < 2 || (fields[0].isEmpty() && fields[1].isEmpty()))
            continue;
        try {
            ProcessLine(Media, row, fields);
        } catch (const Exception& e) {
            // The error is rethrown with the media name added, so the message tells which media's
            // sheet failed.
            throw Exception(
                QStringLiteral("%1 in media %2").arg(QString::fromStdString(e.Message()), MediaName(Media)));
        }
    }
    LogProc(QStringLiteral("  ") + MediaName(Media) + QStringLiteral(" done."));
}
