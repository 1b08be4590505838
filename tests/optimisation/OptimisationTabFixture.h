#pragma once
// The input window with a matrix of three components and two complexes, "&Optimisation"
// ticked, and the steps a chemist takes on tab 5.
#include "../conditions/ConditionsFixture.h"
#include "platform/UpDownControl.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

class OptimisationTabTest : public ConditionsFixture {
protected:
    void SetUp() override
    {
        ConditionsFixture::SetUp();
        setMatrix({"H+", "Cu2+", "Cl-"});
        // Two more matrix rows: complexes.
        w->Chem_MX_Grid->setTextMatrix(5, 1, QStringLiteral("CuCl+"));
        w->Chem_MX_Grid->setTextMatrix(6, 1, QStringLiteral("OH-"));
        NoSpecies = 5;
        NoSolids = 0;
        w->Optim_chk->setChecked(true);
    }

    // Kinds on tab 1, values typed into the concentration grid, then tab 5 opened.
    void openTab(std::initializer_list<int> kinds, std::initializer_list<const char*> tc, const char* points = "")
    {
        layOut(kinds);
        int k = 1;
        for (const char* v : tc) {
            for (int r = 1; r <= 5; ++r)
                w->ConcMSFlex->setTextMatrix(r, k, QString::fromLatin1(v));
            ++k;
        }
        w->NoPoints->setText(QString::fromLatin1(points));
        settle();
        w->selectTab(5);
        QApplication::processEvents();
    }

    // The concentration editor holds what its cell holds, so that leaving tab 2 keeps the values set.
    void settle() { w->ConcText->setText(w->ConcMSFlex->text()); }

    void chooseSpecies(int index)
    {
        w->OptSpecVal->setCurrentIndex(index);
        emit w->OptSpecVal->activated(index);
    }

    void chooseColumn(int c)
    {
        while (w->OptUpDownColVal->value() < c)
            w->OptUpDownColVal->clickUp();
        while (w->OptUpDownColVal->value() > c)
            w->OptUpDownColVal->clickDown();
    }

    QString show(int r, int c) const { return w->MSFlexConcShow->textMatrix(r, c); }
    QString spec(int r, int c) const { return w->OptSpecMSFlex->textMatrix(r, c); }
    QString data(int r, int c) const { return w->OptDataMSFlex->textMatrix(r, c); }
};
