// A number too large for single precision typed into a box of the ionic-medium tab, then F9: the
// run is refused with a message that names the box, as for the matrix and the concentrations;
// a box that holds no number keeps its own message.
#include "../results/EndToEndFixture.h"
#include "../support/GridMouse.h"

#include "platform/TabControl.h"

namespace {

struct MediumBox {
    const char* box;
    int model;       // the activity model chosen, -1 for none
    bool temperature; // "Calculate at a Different Temperature" ticked
    const char* typed;
    const char* message;
};

const QString kIonMessage = QStringLiteral("You have not entered all data for the ionic strength calculations");

QString beyondSingle(const char* field)
{
    return QStringLiteral("The %1 is beyond single precision: its size must stay below 3.4E+38.").arg(QLatin1String(field));
}

class MediumBoxesBeyondSingle : public EndToEndTest {
protected:
    // Ionic strength on, the model and the temperature as the case asks, the box typed into as
    // the user types: clicked, its text selected whole and replaced.
    void typeInto(const MediumBox& k)
    {
        typeAceticAcid();
        input->selectTab(0);
        input->Ionstr_Chk->click();
        if (k.temperature)
            input->Temperature_chk->click();
        input->selectTab(4);
        if (k.model >= 0) {
            input->IonModOption[std::size_t(k.model)]->click();
            // A model that takes ion parameters asks for them on the matrix tab: a size for each ion.
            for (int r = 2; r <= 5; ++r)
                input->Chem_Ion_Grid->setTextMatrix(r, 1, QStringLiteral("4"));
            input->selectTab(4);
        }
        QApplication::processEvents();
        messages.texts.clear();
        auto* box = input->findChild<QLineEdit*>(QString::fromLatin1(k.box));
        ASSERT_TRUE(box && box->isVisible() && box->isEnabled()) << k.box;
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        clickFromWindowSystem(box, box->rect().center());
        ASSERT_TRUE(box->hasFocus()) << k.box;
        pressWhereFocused(Qt::Key_A, Qt::ControlModifier);
        pressWhereFocused(Qt::Key_Delete);
        typeWhereFocused(QString::fromLatin1(k.typed));
        ASSERT_EQ(box->text(), QString::fromLatin1(k.typed));
    }
};

} // namespace

TEST_F(MediumBoxesBeyondSingle, F9NamesTheBoxThatHoldsANumberTooLarge)
{
    enum { ExtDH = 2, Davies = 4 };
    const MediumBox cases[] = {
        {"CatCha", -1, false, "1e99", "cation charge of the background electrolyte"},
        {"CatConc", -1, false, "-1e99", "cation concentration of the background electrolyte"},
        {"AnCha", -1, false, "4E+38", "anion charge of the background electrolyte"},
        {"AnConc", -1, false, "1e39", "anion concentration of the background electrolyte"},
        {"Para_b", ExtDH, false, "1e99", "activity parameter b"},
        {"Para_d", Davies, false, "1e99", "activity parameter d"},
        {"temperatur", -1, true, "1e99", "target temperature"},
        {"DiElectricConst_txt", -1, true, "1e40", "epsilon (dielectric constant)"},
        // No number at all: the check's own message.
        {"CatCha", -1, false, "x", nullptr},
    };
    for (const MediumBox& k : cases) {
        SCOPED_TRACE(std::string(k.box) + " " + k.typed);
        main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
        QApplication::processEvents();
        input->Chem_MX_Grid->moveTo(30, 1);
        ASSERT_NO_FATAL_FAILURE(typeInto(k));
        pressWhereFocused(Qt::Key_F9);
        const QString expected = k.message ? beyondSingle(k.message) : kIonMessage;
        EXPECT_EQ(messages.texts.join(u'|').toStdString(), expected.toStdString());
        EXPECT_FALSE(isLoaded<UserCalcRes>() && win<UserCalcRes>().isVisible()) << "nothing calculated";
        EXPECT_EQ(input->InputTab->currentIndex(), 4);
        EXPECT_EQ(input->findChild<QLineEdit*>(QString::fromLatin1(k.box))->text(), QString::fromLatin1(k.typed));
    }
}
