#pragma once
// The program started, a new matrix opened from the menu, a problem typed into the input
// window and calculated with F9 ("C&alculate Equilibrium Composition"); nothing of the
// run is replaced, so the sort, the checks, the build, the solver and the results window
// all take part.
#include "ResultsWindowTestFixture.h"
#include "DefineColumn.h"

#include "core/Shared.h"
#include "platform/Values.h"
#include "results/UserCalcRes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <functional>
#include <vector>

struct TypedRow {
    QString name;
    QString logB;
    std::vector<QString> coefs;
    QString phase = QStringLiteral("Soluble");
    QString z;
};

class EndToEndTest : public ResultsWindowTest {
protected:
    void SetUp() override
    {
        ResultsWindowTest::SetUp();
        input->show();
        QApplication::processEvents();
        // The editor that opened on the first name cell goes to an empty row, or the run's
        // commit of pending edits would write its empty text back over the typed name.
        input->Chem_MX_Grid->moveTo(30, 1);
    }

    void TearDown() override
    {
        unload<UserCalcRes>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResultsWindowTest::TearDown();
        clearColDef();
    }

    // The matrix, component rows first and marked "C".
    void typeMatrix(int noComp, const std::vector<TypedRow>& rows)
    {
        NoComp = int16_t(noComp);
        NoPQRCols = int16_t(noComp);
        input->PQR_Kolumner();
        int species = 0, solids = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TypedRow& m = rows[i];
            const int r = int(i) + 2;
            input->Chem_MX_Grid->setTextMatrix(r, 1, m.name);
            input->Chem_MX_Grid->setTextMatrix(r, 2, m.logB);
            input->Chem_MX_Grid->setTextMatrix(r, 3, int(i) < noComp ? QStringLiteral("C") : QString());
            for (int c = 0; c < noComp; ++c)
                input->Chem_PQR_Grid->setTextMatrix(r, c, c < int(m.coefs.size()) ? m.coefs[c] : QString());
            input->Chem_Properties_Grid->setTextMatrix(r, 0, m.phase);
            input->Chem_Properties_Grid->setTextMatrix(r, 1, QStringLiteral("Use"));
            if (input->Chem_Ion_Grid->cols() < 3)
                input->Chem_Ion_Grid->setCols(3);
            input->Chem_Ion_Grid->setTextMatrix(r, 0, m.z);
            (m.phase == QStringLiteral("Solid") ? solids : species)++;
        }
        NoSpecies = int16_t(species);
        NoSolids = int16_t(solids);
    }

    // Enters the mark cell of a row, which toggles its component mark.
    void toggle(int row)
    {
        input->Chem_MX_Grid->moveTo(row, 1);
        input->Chem_MX_Grid->moveTo(row, 3);
    }
    static void key(QWidget* target, int qtKey, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    // Types each text into the open editor and presses Enter after it, down a column.
    static void typeDown(QLineEdit* editor, std::initializer_list<const char*> texts)
    {
        for (const char* t : texts) {
            editor->clear();
            for (QChar ch : QString::fromUtf8(t))
                key(editor, ch.toUpper().unicode(), QString(ch));
            key(editor, Qt::Key_Return);
        }
    }

    // Clicks the kind buttons of tab 1 (codes 1 to 11, one per component), then opens tab 2.
    void chooseKinds(std::initializer_list<int> codes)
    {
        input->selectTab(1);
        int n = 0;
        for (int code : codes)
            input->Comp[std::size_t(n++)][std::size_t(code - 1)]->click();
        input->selectTab(2);
        QApplication::processEvents();
    }

    // A cell of the component grid: row 1 Tc (mM), 3 log {a}, 4 burette Tc (mM), 5 step.
    void conc(int row, int component, const QString& text)
    {
        input->ConcMSFlex->setTextMatrix(row, component, text);
    }
    void boxText(const char* name, const QString& text)
    {
        auto* b = input->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->setText(text);
    }

    // 50 ml of 0.1 M acetic acid titrated with 0.1 M NaOH (-100 mM of H+ in the burette),
    // vt ml per addition: H+, Ac-, Na+ with OH- and HAc (log B 4.76).
    void typeAceticTitration(const QString& vt, const QString& points)
    {
        typeMatrix(3, {{"H+", "0", {"1", "0", "0"}, "Soluble", "1"},
                       {"Ac-", "0", {"0", "1", "0"}, "Soluble", "-1"},
                       {"Na+", "0", {"0", "0", "1"}, "Soluble", "1"},
                       {"OH-", "-14", {"-1", "0", "0"}, "Soluble", "-1"},
                       {"HAc", "4.76", {"1", "1", "0"}, "Soluble", "0"}});
        chooseKinds({5, 5, 5});
        conc(1, 1, QStringLiteral("100"));
        conc(4, 1, QStringLiteral("-100"));
        conc(1, 2, QStringLiteral("100"));
        conc(4, 2, QStringLiteral("0"));
        conc(1, 3, QStringLiteral("0"));
        conc(4, 3, QStringLiteral("100"));
        boxText("V0", QStringLiteral("50"));
        boxText("Vt", vt);
        boxText("NoPoints", points);
    }

    // Acetic acid 0.1 M: H+ and Ac- at 100 mM each, with OH- and HAc (log B 4.76).
    void typeAceticAcid()
    {
        typeMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "1"},
                       {"Ac-", "0", {"0", "1"}, "Soluble", "-1"},
                       {"OH-", "-14", {"-1", "0"}, "Soluble", "-1"},
                       {"HAc", "4.76", {"1", "1"}, "Soluble", "0"}});
        chooseKinds({2, 2});
        conc(1, 1, QStringLiteral("100"));
        conc(1, 2, QStringLiteral("100"));
    }

    // The predominance diagram over a component, chosen in its list as the user does.
    void pickDiagram(const QString& component)
    {
        const int i = input->ComboDom->findText(component);
        ASSERT_GT(i, 0) << component.toStdString();
        input->ComboDom->setCurrentIndex(i);
        emit input->ComboDom->activated(i);
    }

    // H2A with pKa1 4 and pKa2 9 (log B of HA- 9, of H2A 13), over pH 1-13 in steps of 0.1
    // (log {H+} stepped, x as pH through the sign box) and log Tc(A) -2 and -4, with the
    // predominance diagram over A-2 chosen.
    void typeDiproticAcidDiagram()
    {
        typeMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "1"},
                       {"A-2", "0", {"0", "1"}, "Soluble", "-2"},
                       {"OH-", "-14", {"-1", "0"}, "Soluble", "-1"},
                       {"HA-", "9", {"1", "1"}, "Soluble", "-1"},
                       {"H2A", "13", {"2", "1"}, "Soluble", "0"}});
        chooseKinds({10, 7});
        input->selectTab(1);
        ASSERT_NO_FATAL_FAILURE(pickDiagram(QStringLiteral("A-2")));
        input->DomXtecken->setChecked(true);
        input->selectTab(2);
        conc(3, 1, QStringLiteral("-1"));
        conc(5, 1, QStringLiteral("-0.1"));
        conc(2, 2, QStringLiteral("-2"));
        conc(5, 2, QStringLiteral("-2"));
        boxText("NoPoints", QStringLiteral("121"));
        boxText("NoGroups", QStringLiteral("2"));
    }

    // The acetic acid calculated with columns 1, 2 and 5 defined (3 and 4 never):
    // - log [H+], [Ac-] (mM), [HAc] (mM).
    void calculateAceticColumns125()
    {
        typeAceticAcid();
        ASSERT_NO_FATAL_FAILURE(pressF9());
        define(1, 1, 2);
        define(2, 2, 0);
        define(5, 4, 0);
        ASSERT_NO_FATAL_FAILURE(pressF9());
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    }

    // The folders and names a file dialog or an Open left behind.
    static void forgetProblemFileNames()
    {
        OpenFolder.clear();
        SaveFolder.clear();
        DataFileName.clear();
        SaveFileName.clear();
    }

    // F9, as the user presses it.
    void pressF9()
    {
        QAction* calc = main->item(QStringLiteral("Calc_Eq"));
        ASSERT_TRUE(calc->isEnabled());
        calc->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A column of the results window: species entry, content option, sub-choice.
    void define(int column, int species, int option, int choice = -1)
    {
        defineColumn(win<UserCalcRes>(), column, species, option, choice);
    }

    // F9, the columns defined in order (species entry, content option), F9 again to fill them.
    struct ColumnChoice {
        int species, option;
    };
    void calculateShowing(std::initializer_list<ColumnChoice> columns)
    {
        ASSERT_NO_FATAL_FAILURE(pressF9());
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
        ASSERT_TRUE(isLoaded<UserCalcRes>());
        int c = 1;
        for (const ColumnChoice& col : columns)
            define(c++, col.species, col.option);
        ASSERT_NO_FATAL_FAILURE(pressF9());
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    }

    // The number shown in a results cell (point p is grid row p + 2).
    double shown(int point, int column)
    {
        const auto v = platform::parseNumber(win<UserCalcRes>().UserGridRes->textMatrix(point + 2, column));
        return v ? *v : std::nan("");
    }
    QString heading(int row, int column) { return win<UserCalcRes>().UserGridRes->textMatrix(row, column); }

public:
    // The root of an increasing function on [lo, hi], bisected on a log scale.
    static double logRoot(const std::function<double(double)>& f, double lo, double hi)
    {
        double a = std::log10(lo), b = std::log10(hi);
        for (int i = 0; i < 200; ++i) {
            const double m = (a + b) / 2;
            (f(std::pow(10.0, m)) > 0 ? b : a) = m;
        }
        return std::pow(10.0, (a + b) / 2);
    }
};
