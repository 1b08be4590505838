#pragma once
// A menu service that records what the windows ask of the main window's menus.
#include "core/MenuService.h"

#include <QHash>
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
    void popup(const QString& menuName, const QPoint&) override { popups << menuName; }
    void run(const QString& itemName) override { runs << itemName; }

    QHash<QString, bool> states;
    QStringList enabledInOrder, disabledInOrder; // the items switched, in the order asked
    QStringList popups;
    QStringList runs;
};
