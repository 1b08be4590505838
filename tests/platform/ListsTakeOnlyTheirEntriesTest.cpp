// A list of fixed entries takes only its entries: its field shows the entry chosen and never a
// text typed into it. "7", Backspace and Delete, typed after a press in the field of OH-'s phase
// or usage list or of the surface's capacitance list, change nothing shown and nothing saved
// ("7" in "None" showed and saved "No7ne"). A letter picks the next entry it begins, as a
// drop-down list does, and the pick is written as a pick from the list: "g" OH-'s phase Gas,
// "n" its usage Not Use, "c" the capacitance C1. A problem file whose capacitance choice names
// neither entry opens on "None" and is saved so. Keys go where the focus is, clicks where the
// pointer is.
#include "../files/DataGridsFixture.h"
#include "Keyboard.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class ListsTakeOnlyTheirEntries : public DataGridsTest {
protected:
    void SetUp() override
    {
        DataGridsTest::SetUp();
        path = folder + QStringLiteral("lists.cti");
    }

    void openProblem(const CtiDocument& d) { openActive(path, d); }
    CtiDocument surfaceProblem()
    {
        return *readCti(readAll(writeProblem(QStringLiteral("surface.cti"))), nullptr);
    }
    CtiDocument saved()
    {
        messages.texts.clear();
        main->item(QStringLiteral("Main_Save_Calcul_cti"))->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        const std::optional<CtiDocument> d = readCti(readAll(path), nullptr);
        EXPECT_TRUE(d.has_value());
        return d.value_or(CtiDocument());
    }

    // The list shown with the keys in its field, the cursor at the field's end.
    QComboBox* reachList(const char* which)
    {
        QComboBox* list = nullptr;
        if (QLatin1String(which) == QLatin1String("capacitance")) {
            showTab(3);
            list = input->Opt_surf_combo[0];
        } else {
            clickTab(0);
            const int col = QLatin1String(which) == QLatin1String("phase") ? 0 : 1;
            clickCellFromWindowSystem(input->Chem_Properties_Grid, 4, col);
            QApplication::processEvents();
            list = col == 0 ? input->GridCombo1 : input->GridCombo2;
        }
        EXPECT_TRUE(list->isVisible());
        QLineEdit* field = list->lineEdit();
        clickFromWindowSystem(field, field->rect().center());
        QApplication::processEvents();
        pressHere(Qt::Key_End);
        EXPECT_EQ(QApplication::focusWidget(), list);
        return list;
    }

    QString path;
};

// OH-'s phase and usage, the surface's capacitance choice.
struct ListCase {
    const char* which;
    bool surface; // the surface problem, else the acetate problem
    const char* shown;
    const char* letter;
    const char* picked;
    std::function<QString(const CtiDocument&)> saved;
    std::function<QString(const Input_Data&)> held; // what the window holds
};

std::vector<ListCase> listCases()
{
    return {
        {"phase", false, "Soluble", "g", "Gas", [](const CtiDocument& d) { return d.rows.at(2).phase; },
         [](const Input_Data& w) { return w.Chem_Properties_Grid->textMatrix(4, 0); }},
        {"usage", false, "Use", "n", "Not Use", [](const CtiDocument& d) { return d.rows.at(2).usage; },
         [](const Input_Data& w) { return w.Chem_Properties_Grid->textMatrix(4, 1); }},
        {"capacitance", true, "None", "c", "C1",
         [](const CtiDocument& d) { return d.surfaces.at(0).capacitanceFit.value_or(QStringLiteral("<none>")); },
         [](const Input_Data& w) { return w.Opt_surf_combo[0]->currentText(); }},
    };
}

CtiDocument withCapacitance(CtiDocument d, const char* choice)
{
    d.surfaces[0].capacitanceFit = QString::fromLatin1(choice);
    return d;
}

} // namespace

TEST_F(ListsTakeOnlyTheirEntries, KeysThatNameNoEntryChangeNothingShownOrSaved)
{
    for (const ListCase& k : listCases()) {
        for (const char* keys : {"7", "Backspace", "Delete", "x7"}) {
            SCOPED_TRACE(std::string(k.which) + ", " + keys);
            openProblem(k.surface ? withCapacitance(surfaceProblem(), "None") : acetateProblem());
            QComboBox* list = reachList(k.which);
            QLineEdit* field = list->lineEdit();
            ASSERT_EQ(field->text().toStdString(), k.shown);
            if (QLatin1String(keys) == QLatin1String("Backspace")) {
                pressHere(Qt::Key_Backspace);
            } else if (QLatin1String(keys) == QLatin1String("Delete")) {
                pressHere(Qt::Key_Home);
                pressHere(Qt::Key_Delete);
            } else {
                typeHere(QString::fromLatin1(keys));
            }
            EXPECT_EQ(QApplication::focusWidget(), list);
            EXPECT_EQ(field->text().toStdString(), k.shown);
            EXPECT_EQ(list->currentText().toStdString(), k.shown);
            EXPECT_EQ(k.held(*input).toStdString(), k.shown);
            EXPECT_EQ(k.saved(saved()).toStdString(), k.shown);
        }
    }
}

TEST_F(ListsTakeOnlyTheirEntries, ALetterPicksTheEntryItBegins)
{
    for (const ListCase& k : listCases()) {
        SCOPED_TRACE(k.which);
        openProblem(k.surface ? withCapacitance(surfaceProblem(), "None") : acetateProblem());
        reachList(k.which);
        typeHere(QString::fromLatin1(k.letter));
        EXPECT_EQ(k.held(*input).toStdString(), k.picked);
        EXPECT_EQ(k.saved(saved()).toStdString(), k.picked);
    }
}

// "c2" and "No7ne", which name neither entry, open as "None"; "C1" opens as C1.
TEST_F(ListsTakeOnlyTheirEntries, ACapacitanceChoiceThatNamesNoEntryOpensAsNone)
{
    for (const char* stored : {"c2", "No7ne", "C1"}) {
        SCOPED_TRACE(stored);
        const std::string expected = QLatin1String(stored) == QLatin1String("C1") ? "C1" : "None";
        openProblem(withCapacitance(surfaceProblem(), stored));
        showTab(3);
        EXPECT_EQ(input->Opt_surf_combo[0]->currentText().toStdString(), expected);
        EXPECT_EQ(input->Opt_surf_combo[0]->lineEdit()->text().toStdString(), expected);
        EXPECT_EQ(saved().surfaces.at(0).capacitanceFit.value_or(QString()).toStdString(), expected);
    }
}
