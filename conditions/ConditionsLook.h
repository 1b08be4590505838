#pragma once
// The look the conditions tabs were laid out for.
#include <QFont>

namespace conditions {

// A small sans-serif font: the twip positions of the tabs' controls assume it.
inline QFont tabFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    return f;
}

} // namespace conditions
