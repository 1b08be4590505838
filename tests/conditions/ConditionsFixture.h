#pragma once
// The matrix fixture's loaded input window, with a small matrix of three components.
#include "../matrix/MatrixFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTextEdit>

#include <initializer_list>
#include <vector>

class ConditionsFixture : public MatrixFixture {
protected:
    void SetUp() override
    {
        GridUpdating = FalseFlag;
        VarOption.fill(0);
        MatrixFixture::SetUp();
        setMatrix({"H+", "Cu2+", "Cl-"});
    }

    // Component rows first (marked "C"), in the given order; then the surfaces' rows
    // ("Surf.Comp." phase) are the components whose indexes are listed.
    void setMatrix(std::initializer_list<const char*> names, std::initializer_list<int> surfaces = {})
    {
        // Written straight into the cells: an open matrix editor must not write over them.
        w->commitOpenEditors();
        for (QLineEdit* e : {w->GridText1, w->GridText2, w->GridText3, w->GridText4, w->GridText5})
            e->hide();
        int r = 2;
        for (const char* name : names) {
            w->Chem_MX_Grid->setTextMatrix(r, 1, QString::fromUtf8(name));
            w->Chem_MX_Grid->setTextMatrix(r, 3, QStringLiteral("C"));
            ++r;
        }
        for (; r < 20; ++r)
            w->Chem_MX_Grid->setTextMatrix(r, 3, QString());
        NoComp = int16_t(names.size());
        for (int s : surfaces)
            w->Chem_Properties_Grid->setTextMatrix(2 + s, 0, QStringLiteral("Surf.Comp."));
        NoSurf = int16_t(surfaces.size());
    }

    // Chooses the kinds of the components by clicking their buttons on tab 1.
    void chooseKinds(std::initializer_list<int> codes)
    {
        w->selectTab(1);
        int n = 0;
        for (int code : codes)
            w->Comp[n++][code - 1]->click();
    }

    // Chooses kinds and opens tab 2.
    void layOut(std::initializer_list<int> codes)
    {
        chooseKinds(codes);
        w->selectTab(2);
        QApplication::processEvents();
    }

    // Picks an entry of ComboDom as the user would.
    void pickDiagram(int item)
    {
        w->ComboDom->setCurrentIndex(item);
        emit w->ComboDom->activated(item);
    }

    using MatrixFixture::type;
    static void type(QTextEdit* box, const QString& text)
    {
        for (QChar ch : text)
            key(box, ch.toUpper().unicode(), QString(ch));
    }

    static void enter(QWidget* editor) { key(editor, Qt::Key_Return, QStringLiteral("\r")); }

    // Replaces the editor's text by typing and presses Enter.
    static void typeAndEnter(QLineEdit* editor, const QString& text)
    {
        editor->clear();
        type(editor, text);
        enter(editor);
    }

    static QColor info() { return Input_Data::infoColour(); }
    static QColor grey() { return Input_Data::notUsedColour(); }
};
