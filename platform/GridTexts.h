#pragma once
// The texts of a grid, kept by column in blocks of rows that are made on the first
// non-empty text written into them. A large grid with few filled cells (the results table
// of a diagram has tens of thousands of rows, most columns empty) then costs memory and
// time only where it holds text, and growing or shrinking it moves no text.
//
// A run of rows in a column may instead take its texts from a source, made when read; the
// run reads as if each text had been set, and the first text written into it, or a change
// of rows that moves it, sets its texts for good.
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class GridTexts {
public:
    using Source = std::function<QString(int row)>;

    int rows() const { return rows_; }
    int cols() const { return int(columns_.size()); }

    // New extents; the texts inside both stay where they are, the others go.
    void reshape(int rows, int cols);

    // The text of a cell inside the extents.
    QString at(int r, int c) const
    {
        if (sourced_) {
            const Sourced& s = sources_[size_t(c)];
            if (s.source && r >= s.first && r < s.first + s.count)
                return s.source(r);
        }
        return stored(r, c);
    }
    void set(int r, int c, QString text);
    QString take(int r, int c);
    // Empties every text (and gives the blocks back).
    void clear();

    // Rows first .. first + count - 1 of column c (cut to the extents) read source(row) from
    // now on, in place of what they held; a null source empties them. The run a column had
    // before goes, its rows outside the new one keeping their texts.
    void setSource(int c, int first, int count, Source source);

    // A new empty row at index (rows() grows by one), or row index removed.
    void insertRow(int index);
    void removeRow(int index);

private:
    static constexpr int BlockShift = 8;
    static constexpr size_t BlockRows = size_t(1) << BlockShift;
    static constexpr size_t BlockMask = BlockRows - 1;
    struct Block {
        QString text[BlockRows];
    };
    struct Sourced {
        int first = 0, count = 0;
        Source source;
    };
    static const QString& empty();
    const QString& stored(int r, int c) const
    {
        const std::vector<std::unique_ptr<Block>>& blocks = columns_[size_t(c)];
        const size_t b = size_t(r) >> BlockShift;
        return b < blocks.size() && blocks[b] ? blocks[b]->text[size_t(r) & BlockMask] : empty();
    }
    // The cell's slot, its block made when missing.
    QString& slot(int r, int c);
    bool holds(int r, int c) const { return !stored(r, c).isEmpty(); }
    bool inSource(int r, int c) const
    {
        if (!sourced_)
            return false;
        const Sourced& s = sources_[size_t(c)];
        return s.source && r >= s.first && r < s.first + s.count;
    }
    // Sets the texts of column c's source for good and drops the source.
    void settle(int c);
    void settleAll();
    void clearStored(int c, int first, int end);

    int rows_ = 0;
    std::vector<std::vector<std::unique_ptr<Block>>> columns_;
    std::vector<Sourced> sources_; // by column
    bool sourced_ = false;         // some column has a source
};

} // namespace platform
