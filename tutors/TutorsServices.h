#pragma once
// The three teaching calculators.
#include "core/Windows.h"

class AcidBaseTutor : public ChildWindow {
public:
    AcidBaseTutor() : ChildWindow(QStringLiteral("AcidBaseTutor"), QStringLiteral("Titration simulation")) {}
};

class AcidBaseGasTutor : public ChildWindow {
public:
    AcidBaseGasTutor() : ChildWindow(QStringLiteral("AcidBaseGasTutor"), QStringLiteral("Titration simulation")) {}
};

class BuffTutor : public ChildWindow {
public:
    BuffTutor() : ChildWindow(QStringLiteral("BuffTutor"), QStringLiteral("Buffer preparation")) {}
};
