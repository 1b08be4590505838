#pragma once
// The program with problems that hold values in every data grid, written as problem files and
// opened through File > Open; and what the user does to those grids: tabs clicked, cells,
// headings and point numbers clicked, keys on the grid, typing, the grids' right-click menus.
#include "FindWidget.h"
#include "GridMouse.h"
#include "ProblemFilesFixture.h"

#include "addin/AddinServices.h"
#include "charts/ChartEditor.h"
#include "core/Shared.h"
#include "optimisation/OptResult.h"
#include "platform/TabControl.h"
#include "platform/Values.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

// The acetate problem: H+ and Ac- components, OH- and HAc species; H+ stepped in log {a} from -4
// by -0.5 over 13 points (final value -10), Ac- at Tc 10 mM.
inline CtiDocument acetateProblem()
{
    CtiDocument d = ctiProblem(2, {ctiRow("H+", "0", true, {"1", "0"}, "1"), ctiRow("Ac-", "0", true, {"0", "1"}, "-1"),
                                   ctiRow("OH-", "-13.997", false, {"-1", "0"}, "-1"),
                                   ctiRow("HAc", "4.757", false, {"1", "1"}, "0")});
    d.varOption[0] = 10;
    d.components[0].conc = {QString(), QString(), QStringLiteral("-4"), QString(), QStringLiteral("-0.5")};
    d.varOption[1] = 2;
    d.components[1].conc = {QStringLiteral("10"), QString(), QString(), QString(), QString()};
    d.noPoints = QStringLiteral("13");
    return d;
}

// The acetate problem with Ac- added from a burette at irregular volumes (kind 4): V0 25 mL, then
// 10, 20 and 30 mL ("Volume varies irregular"); H+ at a Tc of 0.
inline CtiDocument aceticBurette()
{
    CtiDocument d = acetateProblem();
    d.varOption[0] = 2;
    d.components[0].conc = {QStringLiteral("0"), QString(), QString(), QString(), QString()};
    d.varOption[1] = 4;
    d.components[1].conc = {QStringLiteral("0"), QString(), QString(), QStringLiteral("100"), QString()};
    d.v0 = QStringLiteral("25");
    d.vtIrreg = QStringLiteral("10\n20\n30");
    d.noPoints = QString();
    return d;
}

// A grid with its floating editor, found by the controls' names, and the window it lives in.
struct DataGrid {
    const char* grid;
    const char* editor;
    int tab; // the input window's tab, or -1 for a window of its own
};

class DataGridsTest : public ProblemFilesTest {
protected:
    void TearDown() override
    {
        hideMenus();
        unload<UserData>();
        unload<DuctrelInput>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProblemFilesTest::TearDown();
    }

    // H+ varied irregularly in log {a} over 100 points (-4, -4.5, -5, ...), the surface
    // component at Tc 0.25 mM, one ECCM surface (C1 1.1, C2 0.9, area 10) whose solid
    // concentration steps from 2.5 by 0.5, or varies irregularly (2.5, 3, 3.5); "Optimisation"
    // ticked, data column 1 comparing log [H+] with 1.5, 2.5, NaN, 3.75, (empty), 5. A `shift`
    // moves every value, so that two problems hold different numbers.
    QString writeProblem(const QString& name, bool irregularSurface = false, double shift = 0)
    {
        std::optional<CtiDocument> doc = readCti(readAll(fixturePath(QStringLiteral("version2.4.cti"))), nullptr);
        EXPECT_TRUE(doc.has_value());
        if (!doc)
            return QString();
        const auto number = [&](double v) { return platform::formatGeneral(v + shift); };
        doc->varOption[0] = 8;
        doc->components[0].irregular.clear();
        for (int i = 1; i <= 100; ++i)
            doc->components[0].irregular << number(-(3.5 + 0.5 * i));
        doc->varOption[1] = 2;
        doc->components[1].conc = {number(0.25), QString(), QString(), QString(), QString()};
        CtiSurface& s = doc->surfaces[0];
        s.model = 2;
        s.elek = {number(1.1), number(0.9), number(10), QString()};
        if (irregularSurface) {
            doc->varOption[15] = 23;
            s.solidConc = {};
            s.irregular = {number(2.5), number(3), number(3.5)};
        } else {
            doc->varOption[15] = 21;
            s.solidConc = {number(2.5), number(0.5), QString()};
            s.irregular.clear();
        }
        doc->noPoints = QStringLiteral("10");
        doc->optimisation = true;
        CtiOptimisation opt = CtiOptimisation::reset();
        opt.setting(1, OptUse) = CtiValue::fromNumber(1);
        opt.setting(1, OptSel) = CtiValue::fromNumber(1);
        opt.setting(1, OptWeight) = CtiValue::fromNumber(1);
        opt.setting(1, OptSpecFirst) = CtiValue::fromNumber(1);
        const char* const measured[6] = {"1.5", "2.5", "NaN", "3.75", "", "5"};
        for (int i = 0; i < 6; ++i) {
            const auto v = platform::parseNumber(QString::fromLatin1(measured[i]));
            opt.cell(i + 1, 1) = v ? number(*v) : QString::fromLatin1(measured[i]);
        }
        doc->optim = opt;
        const QString path = folder + name;
        writeAll(path, writeCti(*doc));
        return path;
    }

    // The problem above, its surface's solid concentration irregular at all 998 points an
    // irregular variation holds (2.5, 2.501, ...), so that a value at point 999 is refused.
    QString writeProblemWithAFullSurface(const QString& name)
    {
        const QString path = writeProblem(name, true);
        std::optional<CtiDocument> doc = readCti(readAll(path), nullptr);
        EXPECT_TRUE(doc.has_value());
        if (!doc)
            return QString();
        doc->surfaces[0].irregular.clear();
        for (int i = 0; i < MaxIrrValues; ++i)
            doc->surfaces[0].irregular << QString::number(2.5 + 0.001 * i);
        writeAll(path, writeCti(*doc));
        return path;
    }

    // File > Open of a problem, every message answered.
    void open(const QString& path)
    {
        openThroughMenu(path);
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    }
    // `doc` written to `path` and opened, the program's window then the active one, as the user's
    // is while typing.
    void openActive(const QString& path, const CtiDocument& doc)
    {
        writeAll(path, writeCti(doc));
        ASSERT_NO_FATAL_FAILURE(open(path));
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    }
    void fileNew()
    {
        main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
        QApplication::processEvents();
    }

    // "Move" on the first row of the fit's results: the fitted value goes into the input window,
    // which shows again.
    void moveTheFirstFittedValue()
    {
        platform::FlexGrid* fit = win<OptResult>().OptModelMSFlex;
        ASSERT_EQ(fit->textMatrix(2, 5), QStringLiteral("Move"));
        clickCell(fit, 2, 5);
        QApplication::processEvents();
        ASSERT_TRUE(input->isVisible());
    }

    // A click on a tab of the input window, the one shown included.
    void clickTab(int index)
    {
        platform::TabControl* tabs = input->InputTab;
        clickAt(tabs, tabs->tabRect(index).center());
        QApplication::processEvents();
    }
    // The tabs a user goes through to a tab: the variation tab enables 2 and 3.
    void showTab(int index)
    {
        if (index == 2 || index == 3)
            clickTab(1);
        clickTab(index);
    }
    // The window of a grid shown as the user shows it.
    void showWindowOf(const DataGrid& d)
    {
        if (d.tab >= 0) {
            input->show();
            showTab(d.tab);
        } else if (QLatin1String(d.grid) == QLatin1String("UserDataMSFlex")) {
            showMeasuredDataWindow();
        } else {
            const bool loading = !isLoaded<DuctrelInput>();
            DuctrelInput& addin = win<DuctrelInput>();
            addin.show();
            // The add-in reads no mol weights here: some to keep.
            for (int r = 1; r <= 6 && loading; ++r)
                addin.Molweightgrid->setTextMatrix(r, 2, QString::number(r * 10 + 0.5));
        }
        QApplication::processEvents();
    }

    template <class T>
    static T* find(const char* name)
    {
        return findWidget<T>(name);
    }
    static platform::FlexGrid* grid(const DataGrid& d) { return find<platform::FlexGrid>(d.grid); }
    static QLineEdit* editor(const DataGrid& d) { return find<QLineEdit>(d.editor); }

    // Typing and keys where the focus is, as the window system delivers them.
    static void typeHere(const QString& text) { typeWhereFocused(text); }
    static void pressHere(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
        pressWhereFocused(key, modifiers, text);
    }

    // A click on a cell with the window system's focus handling, and the text typed into the
    // editor it opened.
    static void typeIntoCell(platform::FlexGrid* g, int row, int col, const QString& text)
    {
        clickCellFromWindowSystem(g, row, col);
        QApplication::processEvents();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "no editor took the keyboard";
        typeHere(text);
    }

    // A right-click on a cell and, where it opened a pop-up menu holding the item, that item
    // chosen (the menu closes, then the item runs); whether it was.
    bool rightClickAndChoose(platform::FlexGrid* g, int r, int c, const char* item)
    {
        hideMenus();
        clickCell(g, r, c, Qt::RightButton);
        QApplication::processEvents();
        QAction* choice = main->item(QString::fromLatin1(item));
        bool offered = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible() && menu->actions().contains(choice))
                offered = true;
        hideMenus();
        if (offered)
            choice->trigger();
        QApplication::processEvents();
        return offered;
    }
    static void hideMenus()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->hide();
    }

    // Every text of a grid, row by row.
    static QStringList texts(const platform::FlexGrid* g)
    {
        QStringList all;
        all.reserve(g->rows() * g->cols());
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c)
                all << g->textMatrix(r, c);
        return all;
    }
    // The cells that differ between two pictures of a grid, as "(r, c): before -> after".
    static QStringList changes(const platform::FlexGrid* g, const QStringList& before, const QStringList& after)
    {
        QStringList out;
        const int cols = std::max(g->cols(), 1);
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
            const QString b = i < before.size() ? before[i] : QStringLiteral("<none>");
            const QString a = i < after.size() ? after[i] : QStringLiteral("<none>");
            if (a != b)
                out << QStringLiteral("(%1, %2): \"%3\" -> \"%4\"").arg(i / cols).arg(i % cols).arg(b, a);
        }
        return out;
    }
};
