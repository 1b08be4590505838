#pragma once
// The acetate problem in an ionic medium opened through File > Open, with what the user does on
// the way to the keyboard's home: menu items chosen from the main window, F9, the input window's
// boxes typed in. Keys go where the focus is.
#include "DataGridsFixture.h"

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
        writeAll(path, writeCti(acetateInMedium()));
        open(path);
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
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

