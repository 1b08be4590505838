/*
 * Keeps cell texts in per-column blocks, over which a column may lay one run of rows read from a
 * source. The stored cells under a run stay empty, so dropping the run uncovers no old text.
 * Writing or taking a cell inside a run, or shifting rows, first turns the run into stored texts.
 * The flag for sources is worked out again whenever runs may have gone, as reads skip the run test
 * when it is off.
 */
#include "platform/GridTexts.h"

#include <algorithm>
#include <utility>

namespace platform {

const QString& GridTexts::empty()
{
    static const QString none;
    return none;
}

void GridTexts::reshape(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    // A run cut by the new extents keeps its rows inside them; nothing moves, so nothing
    // needs making.
    if (sourced_) {
        for (int c = 0; c < this->cols(); ++c) {
            Sourced& s = sources_[size_t(c)];
            if (!s.source)
                continue;
            if (c >= cols || s.first >= rows)
                s = Sourced();
            else
                s.count = std::min(s.count, rows - s.first);
        }
    }
    columns_.resize(size_t(cols));
    sources_.resize(size_t(cols));
    // Cut rows are emptied, not just hidden, or their texts would reappear when the grid grows
    // again.
    if (rows < rows_)
        clearStored(-1, rows, rows_);
    rows_ = rows;
    sourced_ = std::any_of(sources_.begin(), sources_.end(), [](const Sourced& s) { return bool(s.source); });
}

// Empties rows first .. end - 1 of column c (every column when c < 0), giving back the
// blocks that lie wholly inside.
void GridTexts::clearStored(int c, int first, int end)
{
    const int c1 = c < 0 ? 0 : c, c2 = c < 0 ? cols() - 1 : c;
    for (int k = c1; k <= c2; ++k) {
        std::vector<std::unique_ptr<Block>>& blocks = columns_[size_t(k)];
        // For rows 100 to 599, block 0 loses its rows from 100 on, block 1 (256 to 511) is freed
        // whole, and block 2 loses rows 512 to 599.
        for (size_t b = size_t(first) >> BlockShift; b < blocks.size() && (b << BlockShift) < size_t(end); ++b) {
            if (!blocks[b])
                continue;
            const size_t lo = b << BlockShift, hi = lo + BlockRows;
            if (lo >= size_t(first) && hi <= size_t(end)) {
                blocks[b].reset();
                continue;
            }
            for (size_t r = std::max(lo, size_t(first)); r < std::min(hi, size_t(end)); ++r)
                blocks[b]->text[r & BlockMask].clear();
        }
        // A column whose blocks are all freed ends up with an empty vector, which lets row shifts
        // skip it.
        while (!blocks.empty() && !blocks.back())
            blocks.pop_back();
    }
}

QString& GridTexts::slot(int r, int c)
{
    std::vector<std::unique_ptr<Block>>& blocks = columns_[size_t(c)];
    const size_t b = size_t(r) >> BlockShift;
    if (b >= blocks.size())
        blocks.resize(b + 1);
    if (!blocks[b])
        blocks[b] = std::make_unique<Block>();
    return blocks[b]->text[size_t(r) & BlockMask];
}

void GridTexts::set(int r, int c, QString text)
{
    // This comes before the test for empty text: clearing a sourced cell must drop the run too, or
    // the source would go on showing its text.
    if (inSource(r, c))
        settle(c);
    if (text.isEmpty() && stored(r, c).isEmpty())
        return;
    slot(r, c) = std::move(text);
}

QString GridTexts::take(int r, int c)
{
    if (inSource(r, c))
        settle(c);
    if (stored(r, c).isEmpty())
        return QString();
    return std::exchange(slot(r, c), QString());
}

void GridTexts::clear()
{
    for (std::vector<std::unique_ptr<Block>>& blocks : columns_)
        blocks.clear();
    for (Sourced& s : sources_)
        s = Sourced();
    sourced_ = false;
}

void GridTexts::settle(int c)
{
    Sourced s = std::exchange(sources_[size_t(c)], Sourced());
    sourced_ = std::any_of(sources_.begin(), sources_.end(), [](const Sourced& x) { return bool(x.source); });
    if (!s.source)
        return;
    // Empty results can be skipped because the slots under a run are already empty.
    for (int r = s.first; r < s.first + s.count; ++r) {
        QString t = s.source(r);
        if (!t.isEmpty())
            slot(r, c) = std::move(t);
    }
}

void GridTexts::settleAll()
{
    for (int c = 0; sourced_ && c < cols(); ++c)
        settle(c);
}

void GridTexts::setSource(int c, int first, int count, Source source)
{
    if (c < 0 || c >= cols())
        return;
    first = std::max(first, 0);
    const int end = std::min(first + std::max(count, 0), rows_);
    Sourced& old = sources_[size_t(c)];
    // With an old run on rows 0 to 9 and a new one on 5 to 9, all ten texts are stored, then 5 to
    // 9 are cleared below. An old run wholly inside the new one is dropped without being read.
    if (old.source && (old.first < first || old.first + old.count > end))
        settle(c); // rows of the old run outside the new one keep their texts
    sources_[size_t(c)] = Sourced();
    if (end > first)
        clearStored(c, first, end);
    if (source && end > first)
        sources_[size_t(c)] = Sourced{first, end - first, std::move(source)};
    sourced_ = std::any_of(sources_.begin(), sources_.end(), [](const Sourced& x) { return bool(x.source); });
}

void GridTexts::insertRow(int index)
{
    // A source is asked by row number, so after a shift it would answer for the wrong rows.
    settleAll();
    ++rows_;
    for (int c = 0; c < cols(); ++c) {
        if (columns_[size_t(c)].empty())
            continue;
        // Runs from the bottom up so that each text moves before its slot is overwritten; the last
        // take leaves the new row empty.
        for (int r = rows_ - 1; r > index; --r)
            if (holds(r - 1, c) || holds(r, c))
                set(r, c, take(r - 1, c));
    }
}

void GridTexts::removeRow(int index)
{
    settleAll();
    for (int c = 0; c < cols(); ++c) {
        if (columns_[size_t(c)].empty())
            continue;
        // Runs from the top down, each row taking the next one's text; the reshape then drops the
        // last row. The index must be an existing row.
        for (int r = index; r + 1 < rows_; ++r)
            if (holds(r + 1, c) || holds(r, c))
                set(r, c, take(r + 1, c));
    }
    reshape(rows_ - 1, cols());
}

} // namespace platform
