/*
 * Keeps a combo box's drop-down list at least as wide as its widest item, measuring again whenever
 * the model's items change.
 */
#include "platform/ListWidth.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>

namespace platform {

namespace {

void widen(QComboBox* box)
{
    QAbstractItemView* view = box->view();
    const QAbstractItemModel* model = box->model();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, view->sizeHintForIndex(model->index(i, box->modelColumn(), box->rootModelIndex())).width());
    int extra = 2 * view->frameWidth();
    // The scroll bar takes room from the items: with 10 visible at most, an 11th adds its width.
    if (box->count() > box->maxVisibleItems())
        extra += view->verticalScrollBar()->sizeHint().width();
    view->setMinimumWidth(widest + extra);
}

} // namespace

void keepListWideEnough(QComboBox* box)
{
    // The connections follow the model the box has now, so this must run after the box is given
    // its model.
    QAbstractItemModel* model = box->model();
    const auto again = [box] { widen(box); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, box, again);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, again);
    QObject::connect(model, &QAbstractItemModel::modelReset, box, again);
    QObject::connect(model, &QAbstractItemModel::dataChanged, box, again);
    // Items already present send no signal, so they are measured here.
    widen(box);
}

} // namespace platform
