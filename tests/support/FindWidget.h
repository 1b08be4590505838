#pragma once
// A control by its object name, in any of the program's windows. Every window and control
// carries its documented name as its objectName (element i of a control array: Name_i, e.g.
// IonModOption_5; a menu item's action: the item's name, e.g. Calc_Eq), so that tests, and
// anyone scripting the program, find it by that name.
#include <QApplication>
#include <QWidget>

template <class T>
T* findWidget(const char* name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(name))
            if (auto* t = qobject_cast<T*>(top))
                return t;
        if (auto* t = top->findChild<T*>(QString::fromLatin1(name)))
            return t;
    }
    return nullptr;
}
