#pragma once
// A loaded input window with scripted message boxes, a terminator that lets a test see the
// standard error box, and helpers that put surfaces into the matrix.
#include "app/Shared.h"
#include "app/Windows.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

class SurfaceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setStartValues();
        ShowQ1Q2 = ShowIon = ShowDHT = FalseFlag;
        UseIonStr = UseDonnan = FalseFlag;
        MxNoCommit = IonGridChanged = MxRebuild = GridUpdating = FalseFlag;
        AppFolder = QStringLiteral(TERVIX_PROGRAMFILES);
        DataFileName.clear();
        SurfModelName.clear();
        platform::setMessages(&messages);
        platform::setTerminator([this](int number, const QString& tag) { endedWith = QString::number(number) + tag; });
        w = &win<Input_Data>();
        w->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        unloadAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setMessages(nullptr);
        platform::setTerminator(nullptr);
        MxRebuild = GridUpdating = FalseFlag;
        EXPECT_TRUE(endedWith.isEmpty()) << "standard error box: " << endedWith.toStdString();
    }

    static void unloadAll() { windows::unloadAll(); }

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

    bool grey(platform::FlexGrid* g, int r, int c) const { return g->cellBackColor(r, c) == Input_Data::notUsedColour(); }
    bool required(platform::FlexGrid* g, int r, int c) const
    {
        return g->cellBackColor(r, c) == Input_Data::requiredColour();
    }

    // Clicks a cell with the mouse, as the user would (the cell must be in view).
    static void click(platform::FlexGrid* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = grid->cellRect(row, col).center() - grid->viewport()->pos();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)),
                            button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &release);
    }

    static void key(QWidget* target, int qtKey, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    static void type(QLineEdit* editor, const QString& text)
    {
        for (QChar ch : text)
            key(editor, ch.toUpper().unicode(), QString(ch));
    }

    // Replaces the editor's text and presses Enter.
    static void enter(QLineEdit* editor, const QString& text)
    {
        editor->clear();
        type(editor, text);
        key(editor, Qt::Key_Return);
    }

    platform::ScriptedMessages messages;
    QString endedWith;
    Input_Data* w = nullptr;
};
