// Tab and Shift+Tab in "Volume varies irregular" move the keys to the next and the previous
// control, as from every other box of the page, and type nothing (a second Tab typed a tab
// character before "0", which the save stored, and Tab never reached Calculate from the box).
// Enter still starts a new line. Keys go where the focus is, clicks where the pointer is.
#include "../files/DataGridsFixture.h"
#include "Keyboard.h"

#include <QPushButton>
#include <QTextEdit>

namespace {

class VolumesBoxTab : public DataGridsTest {
protected:
    void SetUp() override
    {
        DataGridsTest::SetUp();
        path = folder + QStringLiteral("burette.cti");
        openActive(path, aceticBurette());
        showTab(2);
    }
    // Tab (back: Shift+Tab) as the window system gives it, its text a tab character.
    static void tab(bool back = false)
    {
        pressWhereFocused(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier,
                          QStringLiteral("\t"));
    }
    QString savedVolumes()
    {
        main->item(QStringLiteral("Main_Save_Calcul_cti"))->trigger();
        QApplication::processEvents();
        const std::optional<CtiDocument> d = readCti(readAll(path), nullptr);
        return d ? d->vtIrreg : QStringLiteral("<no problem file>");
    }
    static std::string focusName()
    {
        const QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() + " (" + f->metaObject()->className() + ")" : "nothing";
    }

    QString path;
};

} // namespace

// From V0, Tab enters the box; Tab again leaves it for the control after it and Tab goes on to
// Calculate; Shift+Tab from the box goes back to V0. The box holds 10, 20, 30 throughout, and so
// does the file saved.
TEST_F(VolumesBoxTab, TabAndShiftTabMoveOnFromTheBoxAndTypeNothing)
{
    QTextEdit* volumes = input->VtIrreg;
    const QString volumesText = volumes->toPlainText();
    ASSERT_EQ(volumesText.toStdString(), "10\n20\n30");
    clickFromWindowSystem(input->V0, input->V0->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), input->V0);
    tab();
    ASSERT_EQ(QApplication::focusWidget(), volumes) << focusName();
    tab();
    EXPECT_NE(QApplication::focusWidget(), volumes) << "Tab stayed in the box";
    EXPECT_EQ(volumes->toPlainText(), volumesText);
    QWidget* next = QApplication::focusWidget();
    ASSERT_TRUE(next && input->isAncestorOf(next)) << focusName();
    tab(true);
    EXPECT_EQ(QApplication::focusWidget(), volumes) << focusName();
    tab(true);
    EXPECT_EQ(QApplication::focusWidget(), input->V0) << focusName();
    EXPECT_EQ(volumes->toPlainText(), volumesText);
    tab();
    ASSERT_EQ(QApplication::focusWidget(), volumes) << focusName();
    int presses = 0;
    for (; presses < 20 && QApplication::focusWidget() != input->CalcEq1; ++presses)
        tab();
    EXPECT_EQ(QApplication::focusWidget(), input->CalcEq1) << "Tab from the box never reached Calculate, the keys on "
                                                           << focusName();
    EXPECT_EQ(volumes->toPlainText(), volumesText);
    EXPECT_EQ(savedVolumes().toStdString(), "10\n20\n30");
}

// Enter in the box starts a new line, where the next volume is typed.
TEST_F(VolumesBoxTab, EnterStillStartsANewLine)
{
    QTextEdit* volumes = input->VtIrreg;
    clickFromWindowSystem(volumes, volumes->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), volumes);
    pressWhereFocused(Qt::Key_End, Qt::ControlModifier);
    pressHere(Qt::Key_Return);
    typeHere(QStringLiteral("40"));
    EXPECT_EQ(volumes->toPlainText().toStdString(), "10\n20\n30\n40");
    EXPECT_EQ(QApplication::focusWidget(), volumes);
    EXPECT_EQ(savedVolumes().toStdString(), "10\n20\n30\n40");
}
