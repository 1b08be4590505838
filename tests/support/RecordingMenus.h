#pragma once
// A menu service that records what the windows ask of the main window's menus.
#include "core/MenuService.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class RecordingMenus : public MenuService {
public:
    void setItemEnabled(const QString& name, bool enabled) override
    {
        states[name] = enabled;
        (enabled ? enabledInOrder : disabledInOrder) << name;
    }
    bool itemEnabled(const QString& name) const override { return states.value(name, false); }
    void popup(const QString& menuName, const QPoint& at) override
    {
        popups << menuName;
        popupPlaces << at;
    }
    void run(const QString& itemName) override { runs << itemName; }
    // Every pop-up is taken to have the item asked for.
    bool runPopupItem(const QString& menuName, const QString& caption) override
    {
        popupItems << menuName + QStringLiteral(": ") + caption;
        return true;
    }

    QHash<QString, bool> states;
    QStringList enabledInOrder, disabledInOrder; // the items switched, in the order asked
    QStringList popups;
    QList<QPoint> popupPlaces; // global
    QStringList popupItems;    // "menu: caption" of each item run
    QStringList runs;
};
