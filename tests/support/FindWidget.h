#pragma once
// A control by its object name, in any of the program's windows.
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
