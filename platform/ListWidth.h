#pragma once
// A drop-down list that opens at least as wide as its longest entry, whatever the width of its
// box: a box laid over a narrow grid cell would otherwise cut its entries ("Sur…mp."); and no
// taller than the entries it shows.
// Header only: the design style keeps every list of the program so (platform/DesignStyle.h).
#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QScrollBar>

#include <algorithm>

namespace platform {

inline void widenList(QComboBox* box)
{
    QAbstractItemView* view = box->view();
    const QAbstractItemModel* model = box->model();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, view->sizeHintForIndex(model->index(i, box->modelColumn(), box->rootModelIndex())).width());
    int extra = 2 * view->frameWidth();
    if (box->count() > box->maxVisibleItems())
        extra += view->verticalScrollBar()->sizeHint().width();
    view->setMinimumWidth(widest + extra);
}

// An entry of blanks alone shows nothing: the opened list leaves it out, so that it opens no
// taller than the entries it shows (a results list holds one per data column, the columns not
// in use among them). The entry keeps its place, and shows while it is the current one.
inline void leaveOutBlankEntries(QComboBox* box)
{
    auto* list = qobject_cast<QListView*>(box->view());
    if (!list)
        return;
    for (int i = 0; i < box->count(); ++i)
        list->setRowHidden(i, i != box->currentIndex() && box->itemText(i).trimmed().isEmpty());
}

// Keeps `box`'s list wide enough for its entries and as tall as those it shows, whenever they
// change; once for each box.
inline void keepListWideEnough(QComboBox* box)
{
    static const char* const kept = "tervixListKeptWide";
    if (box->property(kept).toBool())
        return;
    box->setProperty(kept, true);
    QAbstractItemModel* model = box->model();
    const auto again = [box] {
        widenList(box);
        leaveOutBlankEntries(box);
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, box, again);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, again);
    QObject::connect(model, &QAbstractItemModel::modelReset, box, again);
    QObject::connect(model, &QAbstractItemModel::dataChanged, box, again);
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] { leaveOutBlankEntries(box); });
    again();
}

} // namespace platform
