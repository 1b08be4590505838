#pragma once
// Defines a results column as a user would: the column, the species entry, the content
// option and, for fractions, the sub-choice.
#include "results/UserCalcRes.h"

#include <QComboBox>

inline void defineColumn(UserCalcRes& r, int column, int species, int option, int choice = -1)
{
    r.goToColumn(column);
    r.SpecVal->setCurrentIndex(species);
    r.SpecVal_Click();
    r.deselectOptions();
    r.selectOption(option);
    if (choice >= 0)
        r.ComboFi->setCurrentIndex(choice);
}
