#include "excel/WorkSheet.h"

#include "excel/NumberText.h"

#include <algorithm>
#include <cassert>

// ---- TCell ----

namespace {

struct TTextOf
{
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(double value) const { return NumberText(value); }
    std::string operator()(const TSharedText& text) const { return *text; }
    std::string operator()(bool value) const { return value ? "TRUE" : "FALSE"; }
    std::string operator()(const TCell::TError& error) const { return *error.Text; }
};

} // namespace

std::string TCell::ToText() const
{
    return std::visit(TTextOf {}, FValue);
}

// ---- TRangeValue ----

TRangeValue::TRangeValue(int rowCount, int columnCount)
    : FRowCount(rowCount)
    , FColumnCount(columnCount)
{ }

void TRangeValue::SetCell(int row, int column, TCell cell)
{
    assert(row >= 1 && row <= FRowCount && column >= 1 && column <= FColumnCount);
    if (!FCells.empty()) {
        const TStoredCell& last = FCells.back();
        if (row < last.Row || (row == last.Row && column <= last.Column))
            FSorted = false;
    }
    FCells.push_back(TStoredCell {row, column, std::move(cell)});
}

void TRangeValue::Reserve(std::int64_t cellCount)
{
    FCells.reserve(static_cast<size_t>(cellCount));
}

void TRangeValue::Crop(int firstRow, int firstColumn, int rowCount, int columnCount)
{
    const auto outside = [=](const TStoredCell& cell) {
        return cell.Row < firstRow || cell.Row >= firstRow + rowCount || cell.Column < firstColumn
            || cell.Column >= firstColumn + columnCount;
    };
    FCells.erase(std::remove_if(FCells.begin(), FCells.end(), outside), FCells.end());
    for (TStoredCell& cell : FCells) {
        cell.Row -= firstRow - 1;
        cell.Column -= firstColumn - 1;
    }
    FRowCount = rowCount;
    FColumnCount = columnCount;
}

void TRangeValue::SortCells() const
{
    const auto before = [](const TStoredCell& a, const TStoredCell& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    };
    std::stable_sort(FCells.begin(), FCells.end(), before);
    // Of cells stored twice, the one stored last wins: keep the last of each run.
    const auto sameCell
        = [](const TStoredCell& a, const TStoredCell& b) { return a.Row == b.Row && a.Column == b.Column; };
    auto kept = FCells.begin();
    for (auto it = FCells.begin(); it != FCells.end(); ++it) {
        if (std::next(it) != FCells.end() && sameCell(*it, *std::next(it)))
            continue;
        if (kept != it)
            *kept = std::move(*it);
        ++kept;
    }
    FCells.erase(kept, FCells.end());
    FSorted = true;
}

std::vector<TRangeValue::TStoredCell>::const_iterator TRangeValue::FirstCellFrom(int row, int column) const
{
    if (!FSorted)
        SortCells();
    return std::lower_bound(FCells.cbegin(), FCells.cend(), std::pair {row, column},
        [](const TStoredCell& cell, const std::pair<int, int>& key) {
            return cell.Row != key.first ? cell.Row < key.first : cell.Column < key.second;
        });
}

const TCell& TRangeValue::Cell(int row, int column) const
{
    static const TCell empty;
    const auto it = FirstCellFrom(row, column);
    if (it == FCells.cend() || it->Row != row || it->Column != column)
        return empty;
    return it->Value;
}

std::vector<std::string> TRangeValue::RowTexts(int row, int columnCount) const
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(std::max(columnCount, 0)));
    ForEachRowText(row, columnCount, [&texts](std::string_view text) { texts.emplace_back(text); });
    return texts;
}

std::vector<int> TRangeValue::RowsWithValues() const
{
    if (!FSorted)
        SortCells();
    std::vector<int> rows;
    for (const TStoredCell& cell : FCells) {
        if (rows.empty() || rows.back() != cell.Row)
            rows.push_back(cell.Row);
    }
    return rows;
}
