/*
 * Turns CSV definition files into in-memory worksheets that the workbook import can read.
 * RangeFromCsvLines splits every line and finds the smallest box that holds all non-empty fields.
 * It then copies those fields into a TRangeValue as text cells, numbered from 1 within the box.
 * SheetFileWorkSheets does this for each file and collects the results as named TRangeWorkSheets
 * in file order.
 */
#include "data/tools/SheetFiles.h"

#include "excel/RangeWorkSheet.h"
#include "obisdata/CsvFiles.h"

#include <climits>

TRangeValue RangeFromCsvLines(const QStringList& lines)
{
    std::vector<QStringList> rows;
    rows.reserve(static_cast<std::size_t>(lines.size()));
    // INT_MAX is a marker meaning that no non-empty field has been seen yet.
    int firstRow = INT_MAX, lastRow = 0, firstColumn = INT_MAX, lastColumn = 0;
    for (int r = 0; r < lines.size(); ++r) {
        rows.push_back(SplitCsvLine(lines[r]));
        for (int c = 0; c < rows.back().size(); ++c) {
            if (rows.back()[c].isEmpty())
                continue;
            firstRow = std::min(firstRow, r);
            lastRow = std::max(lastRow, r);
            firstColumn = std::min(firstColumn, c);
            lastColumn = std::max(lastColumn, c);
        }
    }
    // A file with no non-empty field gives a 1 by 1 range with no cell set.
    if (firstRow == INT_MAX)
        return TRangeValue(1, 1);

    TRangeValue range(lastRow - firstRow + 1, lastColumn - firstColumn + 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        const QStringList& fields = rows[static_cast<std::size_t>(r)];
        // The loop stops at each line's own field count, since lines can have fewer fields than
        // the box is wide.
        for (int c = firstColumn; c < fields.size(); ++c) {
            if (!fields[c].isEmpty())
                range.SetCell(r - firstRow + 1, c - firstColumn + 1, TCell::Text(fields[c].toStdString()));
        }
    }
    return range;
}

TWorkSheetList SheetFileWorkSheets(const std::vector<TSheetFile>& files)
{
    TWorkSheetList sheets;
    for (const TSheetFile& file : files)
        sheets.Add(std::make_unique<TRangeWorkSheet>(
            file.Name.toStdString(), RangeFromCsvLines(ReadTextLines(file.FileName))));
    return sheets;
}
