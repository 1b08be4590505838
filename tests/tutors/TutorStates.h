#pragma once
// The calculators in the states that show their longest captions, reached as a student
// reaches them, for the checks of how they look.
#include "tutors/TutorsServices.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace tutor_states {

// Types a text into an entry as a student does: the entry takes the focus, its old text is
// replaced, and the focus leaves it again (its validator runs) unless `stay`.
inline void type(QLineEdit* box, const QString& text, bool stay = false)
{
    box->setFocus();
    box->selectAll();
    box->insert(text);
    box->setText(text); // also when the entry's validator would refuse a keystroke
    if (!stay) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
}

// A titration window with both acids and three pKa each where it has them, every pKa label
// at its widest, titrated with strong acid (the longer captions), after a run that kept the
// sample curve, with the initial line drawn.
template <class W>
W& titrationWithEverythingShown(W& w)
{
    w.NoAcid[w.lgK ? 1 : 2]->click();
    if (!w.lgK)
        w.NopKa[2]->click();
    w.NopKa[5]->click();
    w.TitType[1]->click();
    for (QScrollBar* bar : w.pka)
        if (bar)
            bar->setValue(1400);
    if (w.lgK)
        w.lgK->setValue(-700);
    w.KeepOldCurve->click();
    w.InclInitConc->click();
    w.Calculate->click();
    return w;
}

// The buffer window with two acids of three pKa, every pKa label at its widest and every
// amount entered, calculated.
inline BuffTutor& bufferWithEverythingShown(BuffTutor& b)
{
    b.NoAcid[1]->click();
    b.NopKa[2]->click();
    b.NopKa[5]->click();
    for (QScrollBar* bar : b.pka)
        bar->setValue(1235);
    for (QLineEdit* box : b.B0)
        type(box, QStringLiteral("10"));
    b.Calculate->click();
    return b;
}

} // namespace tutor_states
