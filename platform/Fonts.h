#pragma once
// The faces the windows were laid out for. Their twip placements assume a small
// sans-serif face with the metrics of MS Sans Serif/Arial at 8.25 points; Liberation Sans
// (installed by the setup script) has those metrics. Naming it outright keeps a minimal
// system, whose default sans-serif may resolve to a monospace face, from drawing every
// window in the wrong face. The named faces of the forms resolve to the same family.
#include "platform/DesignStyle.h"

#include <QApplication>
#include <QFont>

namespace platform {

inline constexpr qreal kDesignPointSize = 8.25;

inline QFont designFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(kDesignPointSize);
    return f;
}

// Run once the application object exists, before any window is made. It sets the control
// metrics the placements assume as well (platform/DesignStyle.h).
inline void useDesignFonts()
{
    QApplication::setStyle(new DesignStyle);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QApplication::setFont(designFont());
}

} // namespace platform
