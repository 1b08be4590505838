#pragma once
// The acetate problem in an ionic medium opened through File > Open, with what the user does on
// the way to the keyboard's home: menu items chosen from the main window, F9, the input window's
// boxes typed in. Keys go where the focus is.
#include "../files/DataGridsFixture.h"

#include "tutors/BuffTutor.h"

#include <QAction>
#include <QPushButton>

// The acetate problem with the ionic strength at a medium of 0.2 M, so that the charge grid shows.
inline CtiDocument acetateInMedium()
{
    CtiDocument d = acetateProblem();
    withIonicStrength(d, 1);
    return d;
}

class KeyboardWhereLeft : public DataGridsTest {
protected:
    void SetUp() override
    {
        DataGridsTest::SetUp();
        path = folder + QStringLiteral("acetate.cti");
        openActive(path, acetateInMedium());
    }
    void TearDown() override
    {
        unload<BuffTutor>();
        DataGridsTest::TearDown();
    }

    void choose(const char* item)
    {
        QAction* action = main->item(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        action->trigger();
        QApplication::processEvents();
    }
    // F9 carried out: the results window shows.
    void calculate()
    {
        pressHere(Qt::Key_F9);
        ASSERT_TRUE(win<UserCalcRes>().isVisible()) << messages.texts.join(u'|').toStdString();
    }
    // Add-ins > Kinomar input, then its Cancel clicked: the input window shows again.
    void openAndCancelTheAddin()
    {
        choose("Main_Addins_Ductrel");
        ASSERT_TRUE(isLoaded<DuctrelInput>() && win<DuctrelInput>().isVisible()) << messages.texts.join(u'|').toStdString();
        QPushButton* cancel = win<DuctrelInput>().DuktInput_cancel;
        clickFromWindowSystem(cancel, cancel->rect().center());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        ASSERT_FALSE(isLoaded<DuctrelInput>());
        ASSERT_TRUE(input->isVisible());
    }
    QLineEdit* box(const char* name) const
    {
        auto* b = input->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_TRUE(b && b->isVisible()) << name;
        return b;
    }
    void typeIntoBox(QLineEdit* b, const QString& text)
    {
        clickFromWindowSystem(b, b->rect().center());
        pressHere(Qt::Key_End);
        typeHere(text);
    }
    // H+ varied irregularly in log {a} (-4, -4.5, -5) on the concentrations' page, its point 2
    // clicked and "-4.25" pasted there from the grid's menu: the value written, the editor closed,
    // the keys on the grid, point 2 its current cell.
    void pastedIntoIrregularPoint2()
    {
        CtiDocument problem = acetateInMedium();
        problem.varOption[0] = 8;
        problem.components[0].conc = {};
        problem.components[0].irregular = {QStringLiteral("-4"), QStringLiteral("-4.5"), QStringLiteral("-5")};
        writeAll(path, writeCti(problem));
        open(path);
        showTab(2);
        platform::FlexGrid* ir = input->ConcIrMSFlex;
        clickCellFromWindowSystem(ir, 1, 2);
        clip.content = QStringLiteral("-4.25");
        ASSERT_TRUE(rightClickAndChoose(ir, 1, 2, "PasteConc"));
        ASSERT_EQ(ir->textMatrix(1, 2).toStdString(), "-4.25");
        ASSERT_EQ(QApplication::focusWidget(), ir);
        ASSERT_FALSE(input->ConcIrText->isVisible());
        ASSERT_EQ(ir->row(), 1);
        ASSERT_EQ(ir->col(), 2);
    }

    // The matrix's editors shown, text boxes and lists alike.
    std::vector<QWidget*> shownMatrixEditors() const
    {
        std::vector<QWidget*> shown;
        for (QWidget* e : std::initializer_list<QWidget*>{input->GridText1, input->GridText2, input->GridText3,
                                                          input->GridText4, input->GridText5, input->GridCombo1,
                                                          input->GridCombo2})
            if (e->isVisible())
                shown.push_back(e);
        return shown;
    }

    QString path;
};

