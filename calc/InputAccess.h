#pragma once
// Reads controls of the input window by their names, loading the window (hidden) when it
// is not loaded, as any reference to one of its controls does.
#include "core/Windows.h"
#include "matrix/InputData.h"

#include <QString>

template <class T>
T* inputControl(const char* name)
{
    return win<Input_Data>().findChild<T*>(QString::fromLatin1(name));
}
