#pragma once
// The look the conditions tabs were laid out for.
#include "platform/Fonts.h"

#include <QFont>

namespace conditions {

// The small sans-serif face of every form: the twip positions of the tabs' controls assume it.
inline QFont tabFont() { return platform::designFont(); }

} // namespace conditions
