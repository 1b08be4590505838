#pragma once
// A loaded input window on the offscreen platform, with scripted message boxes and a
// terminator that lets a test see the standard error box instead of the process ending.
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include "GridMouse.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <vector>

class MatrixFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setStartValues();
        ShowQ1Q2 = ShowIon = ShowDHT = FalseFlag;
        MxNoCommit = IonGridChanged = FalseFlag;
        AppFolder = QStringLiteral(TERVIX_PROGRAMFILES);
        DataFileName.clear();
        platform::setMessages(&messages);
        platform::setTerminator([this](int number, const QString& tag) { endedWith = QString::number(number) + tag; });
        w = &win<Input_Data>();
        w->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        unload<Input_Data>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setMessages(nullptr);
        platform::setTerminator(nullptr);
        EXPECT_TRUE(endedWith.isEmpty()) << "standard error box: " << endedWith.toStdString();
    }

    // Clicks a cell with the mouse, as the user would (the cell must be in view).
    static void click(platform::FlexGrid* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        clickCell(grid, row, col, button);
    }

    // Sends one key to a widget as the keyboard would.
    static void key(QWidget* target, int qtKey, const QString& text = QString(),
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
        QApplication::sendEvent(target, &release);
    }

    // Types a text into an editor character by character.
    static void type(QLineEdit* editor, const QString& text)
    {
        for (QChar ch : text)
            key(editor, ch.toUpper().unicode(), QString(ch));
    }

    // The control keys as X11 delivers them, each with the character it carries: no KeyPress
    // handler may see or swallow them.
    struct ControlKey {
        const char* name;
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
    };
    static std::vector<ControlKey> controlKeys()
    {
        return {{"Delete", Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier},
                {"Ctrl+A", Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier},
                {"Ctrl+C", Qt::Key_C, QString(QChar(0x03)), Qt::ControlModifier},
                {"Ctrl+V", Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier},
                {"Ctrl+X", Qt::Key_X, QString(QChar(0x18)), Qt::ControlModifier},
                {"Ctrl+Z", Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier},
                {"Escape", Qt::Key_Escape, QString(QChar(0x1b)), Qt::NoModifier}};
    }
    // Sends every control key to a line box holding "12" (cursor at the start, nothing on the
    // clipboard the box would refuse) and checks that each reached the box.
    void expectControlKeysReach(QLineEdit* box)
    {
        for (const ControlKey& k : controlKeys()) {
            box->setText(QStringLiteral("12"));
            box->setCursorPosition(0);
            QApplication::clipboard()->setText(QStringLiteral("3"));
            messages.texts.clear();
            key(box, k.key, k.text, k.modifiers);
            EXPECT_TRUE(messages.texts.isEmpty()) << k.name << ": " << messages.texts.join(u'|').toStdString();
            const QString name = QLatin1String(k.name);
            if (name == QLatin1String("Delete"))
                EXPECT_EQ(box->text(), QStringLiteral("2")) << k.name;
            else if (name == QLatin1String("Ctrl+A"))
                EXPECT_EQ(box->selectedText(), QStringLiteral("12")) << k.name;
            else if (name == QLatin1String("Ctrl+V"))
                EXPECT_EQ(box->text(), QStringLiteral("312")) << k.name;
            else
                EXPECT_EQ(box->text(), QStringLiteral("12")) << k.name;
        }
        box->clear();
    }

    // Replaces the editor's text and presses a key (Enter or Tab).
    static void enter(QLineEdit* editor, const QString& text)
    {
        editor->clear();
        type(editor, text);
        key(editor, Qt::Key_Return);
    }
    static void tab(QLineEdit* editor, const QString& text)
    {
        editor->clear();
        type(editor, text);
        key(editor, Qt::Key_Tab);
    }

    // The six grids in their order on the tab.
    std::vector<platform::FlexGrid*> grids() const
    {
        return {w->Chem_MX_Grid, w->Chem_PQR_Grid, w->Chem_Q1Q2_Grid, w->Chem_Ion_Grid, w->Chem_DHT_Grid,
                w->Chem_Properties_Grid};
    }

    // A cell of each text grid with its editor, for tests that try every editor.
    struct Target {
        platform::FlexGrid* grid;
        QLineEdit* editor;
        int row, col;
    };
    // Log B and a coefficient of row 7, the plane charge of a surface on row 7, a component's
    // charge (row 2) and the enthalpy's T1 of row 7; shows the grids that need it.
    std::vector<Target> editorTargets()
    {
        ShowIon = TrueFlag;
        ShowDHT = TrueFlag;
        w->Visible_Grids();
        makeSurfaceRows({7});
        return {{w->Chem_MX_Grid, w->GridText1, 7, 2},
                {w->Chem_PQR_Grid, w->GridText2, 7, 1},
                {w->Chem_Q1Q2_Grid, w->GridText3, 7, 0},
                {w->Chem_Ion_Grid, w->GridText4, 2, 0},
                {w->Chem_DHT_Grid, w->GridText5, 7, 1}};
    }

    // Puts a surface on a row: phase "Surf.Comp." and the plane-charge grid shown.
    void makeSurfaceRows(std::initializer_list<int> rows)
    {
        for (int r : rows)
            w->Chem_Properties_Grid->setTextMatrix(r, 0, QStringLiteral("Surf.Comp."));
        ShowQ1Q2 = TrueFlag;
        w->Visible_Grids();
        for (int t = 0; t < NoSurf; ++t)
            w->CCM_Click(t);
    }

    // Surfaces on the matrix rows after the three components, named "S1", "S2", ...;
    // kinds[t] is the solid-phase variation kind of surface t + 1 (20-23).
    void makeSurfaces(std::vector<int> kinds)
    {
        for (size_t t = 0; t < kinds.size(); ++t) {
            const int row = 5 + int(t);
            w->Chem_MX_Grid->setTextMatrix(row, 1, QStringLiteral("S%1").arg(t + 1));
            w->Chem_Properties_Grid->setTextMatrix(row, 0, QStringLiteral("Surf.Comp."));
            VarOption(15 + int(t)) = int16_t(kinds[t]);
        }
        ShowQ1Q2 = TrueFlag;
        w->Visible_Grids();
        w->Nivå12B();
        // The matrix editor applies every surface's model after a change of phases.
        for (int t = 0; t < NoSurf; ++t)
            w->applySurfaceModel(t, w->surfaceModel(t));
    }

    // Shows a tab without running its layout (tests lay it out themselves).
    void showTab(int tab)
    {
        w->InputTab->setTabEnabled(tab, true);
        GridUpdating = TrueFlag;
        w->InputTab->setCurrentIndex(tab);
        GridUpdating = FalseFlag;
        QApplication::processEvents();
    }

    // Picks a phase or usage from the row's list as the user would; false when the list
    // does not offer it.
    bool pickPhase(int row, const QString& phase) { return pick(w->GridCombo1, 0, row, phase); }
    bool pickUsage(int row, const QString& usage) { return pick(w->GridCombo2, 1, row, usage); }
    bool pick(QComboBox* combo, int col, int row, const QString& text)
    {
        GridUpdating = TrueFlag;
        w->Chem_Properties_Grid->moveTo(0, col);
        GridUpdating = FalseFlag;
        w->Chem_Properties_Grid->moveTo(row, col);
        const int i = combo->findText(text, Qt::MatchExactly);
        if (i < 0)
            return false;
        combo->setCurrentIndex(i);
        if (col == 0)
            w->GridCombo1_Click();
        else
            w->GridCombo2_Click();
        return true;
    }
    // The list the combo offers on a row.
    QStringList listOffered(int row, int col)
    {
        // Entered afresh, as a click on a parked grid does.
        GridUpdating = TrueFlag;
        w->Chem_Properties_Grid->moveTo(0, col);
        GridUpdating = FalseFlag;
        w->Chem_Properties_Grid->moveTo(row, col);
        QComboBox* combo = col == 0 ? w->GridCombo1 : w->GridCombo2;
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // Enters the C* cell of a row, which toggles its component mark.
    void toggle(int row)
    {
        w->Chem_MX_Grid->moveTo(row, 1);
        w->Chem_MX_Grid->moveTo(row, 3);
    }
    // Writes a species row: name, log B and coefficients (cells given, others left alone).
    void species(int row, const QString& name, const QString& logB, const QStringList& coefficients)
    {
        w->Chem_MX_Grid->setTextMatrix(row, 1, name);
        w->Chem_MX_Grid->setTextMatrix(row, 2, logB);
        for (int c = 0; c < coefficients.size(); ++c)
            w->Chem_PQR_Grid->setTextMatrix(row, c, coefficients[c]);
    }
    static QStringList texts(std::initializer_list<const char*> list)
    {
        QStringList out;
        for (const char* s : list)
            out << QString::fromLatin1(s);
        return out;
    }
    QString name(int row) const { return w->Chem_MX_Grid->textMatrix(row, 1); }
    QString phase(int row) const { return w->Chem_Properties_Grid->textMatrix(row, 0); }
    QString z(int row) const { return w->Chem_Ion_Grid->textMatrix(row, 0); }

    platform::ScriptedMessages messages;
    QString endedWith;
    Input_Data* w = nullptr;
};
