// Tab 5 of the input window driven as the chemist would: ticking "&Optimisation", opening
// the tab, choosing what each data column holds, typing and excluding points.
#include "OptimisationTabFixture.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>

namespace {

TEST_F(OptimisationTabTest, TickEnablesTheTabWithItsDefaultsAndHeadings)
{
    w->Optim_chk->setChecked(false);
    EXPECT_FALSE(w->InputTab->isTabEnabled(5));
    CalcResValid = TrueFlag;
    w->Optim_chk->setChecked(true);
    EXPECT_TRUE(w->InputTab->isTabEnabled(5));
    EXPECT_EQ(CalcResValid, FalseFlag);

    EXPECT_EQ(OptColSettings(7, OptUse), CellValue(1));
    EXPECT_EQ(OptColSettings(7, OptSel), CellValue(5));
    EXPECT_EQ(OptColSettings(7, OptWeight), CellValue(1));
    EXPECT_EQ(w->OptDataMSFlex->rows(), 1000);
    EXPECT_EQ(data(0, 15), QStringLiteral("Data"));
    EXPECT_EQ(data(999, 0), QStringLiteral("999 "));
    EXPECT_EQ(w->OptSpecMSFlex->rows(), 33);
    EXPECT_EQ(spec(0, 0), QStringLiteral("Column:"));
    EXPECT_EQ(spec(3, 0), QStringLiteral("Spec/Comp: 1 "));
    EXPECT_EQ(spec(32, 0), QStringLiteral("30 "));
    EXPECT_EQ(spec(0, 15), QStringLiteral("Column 15"));
    EXPECT_EQ(show(0, 0), QStringLiteral("INPUT"));
    EXPECT_TRUE(w->MSFlexConcShow->cellFontBold(1, 0));
    EXPECT_EQ(show(1000, 0), QStringLiteral("Include"));
    EXPECT_EQ(w->OptDataMSFlex->cellBackColor(1, 1), grey());
    EXPECT_EQ(w->OptDataMSFlex->cellBackColor(999, 15), grey());
}

TEST_F(OptimisationTabTest, PointStatesToggleByClickAndStayWithTheirRow)
{
    openTab({3, 2, 2}, {"1", "1", "1"}, "12"); // H+ in steps: 12 points
    platform::FlexGrid* g = w->MSFlexConcShow;
    ASSERT_EQ(show(8, 1), QStringLiteral("7.000"));
    // On a fresh tab: a click on a point's mark toggles that point.
    click(g, 4, 0);
    EXPECT_EQ(show(4, 0), QStringLiteral("Exclude"));
    // A click on point 7's H+ cell makes row 8 current; the mark of point 10 is then clicked.
    click(g, 8, 1);
    EXPECT_EQ(show(8, 0), QStringLiteral("Exclude"));
    click(g, 11, 0);
    EXPECT_EQ(show(11, 0), QStringLiteral("Exclude"));
    EXPECT_EQ(show(8, 0), QStringLiteral("Exclude"));
    click(g, 11, 0);
    EXPECT_EQ(show(11, 0), QStringLiteral("Include"));
    EXPECT_EQ(show(8, 0), QStringLiteral("Exclude"));
    // The heading rows change nothing.
    click(g, 0, 0);
    click(g, 1, 0);
    click(g, 1, 2);
    EXPECT_EQ(show(0, 0), QStringLiteral("INPUT"));
    EXPECT_EQ(show(1, 0), QStringLiteral("DATA"));
    EXPECT_EQ(show(1, 2), QStringLiteral("Tc (mM)"));
    EXPECT_EQ(show(4, 0), QStringLiteral("Exclude"));
    // Beyond the points of the problem, too.
    g->setTopRow(700);
    click(g, 700, 0);
    click(g, 701, 0);
    click(g, 701, 0);
    EXPECT_EQ(show(700, 0), QStringLiteral("Exclude"));
    EXPECT_EQ(show(701, 0), QStringLiteral("Include"));
    w->selectTab(0);
    w->selectTab(5);
    EXPECT_EQ(show(4, 0), QStringLiteral("Exclude"));
    EXPECT_EQ(show(8, 0), QStringLiteral("Exclude"));
    EXPECT_EQ(show(700, 0), QStringLiteral("Exclude"));
}

// Each of 31 points clicked in turn, on its mark or on one of its values, at every place the
// list's bottom edge can cut the lowest row: every click toggles the point clicked, and a click
// on a row that shows whole (at most its grid line cut off) does not scroll the list.
TEST_F(OptimisationTabTest, EveryClickTogglesThePointClickedWhereverItsRowStands)
{
    openTab({3, 2, 2}, {"1", "1", "1"}, "31");
    platform::FlexGrid* s = w->MSFlexConcShow;
    QScrollBar* bar = s->verticalScrollBar();
    const int rowPx = s->cellRect(2, 0).height();
    const int h0 = w->height();
    for (int dh = 0; dh < rowPx; ++dh) {
        w->resize(w->width(), h0 + dh);
        QApplication::processEvents();
        for (int r = 2; r < 40; ++r)
            s->setTextMatrix(r, 0, QStringLiteral("Include"));
        w->OptDataMSFlex->setTopRow(1);
        for (int p = 1; p <= 31; ++p) {
            SCOPED_TRACE(QStringLiteral("window %1 px higher, point %2").arg(dh).arg(p).toStdString());
            const int r = p + 1;
            while (s->cellRect(r, 0).top() > s->viewport()->geometry().bottom())
                bar->setValue(bar->value() + 1);
            const bool whole = s->cellRect(r, 0).bottom() <= s->viewport()->geometry().bottom() + 1;
            const int top = s->topRow();
            click(s, r, p % 2); // the mark, or the first value
            ASSERT_EQ(show(r, 0).toStdString(), "Exclude");
            ASSERT_EQ(show(r + 1, 0).toStdString(), "Include");
            if (whole)
                EXPECT_EQ(s->topRow(), top);
        }
    }
}

// A habitual double-click on a point whose row the list's bottom edge cuts: the first press
// scrolls the list by a row, putting the next point under the pointer. The point pressed is
// toggled twice (back to "Include") and its neighbour not at all.
TEST_F(OptimisationTabTest, ADoubleClickOnAHalfShownPointTogglesThatPointTwice)
{
    openTab({3, 2, 2}, {"1", "1", "1"}, "31");
    platform::FlexGrid* s = w->MSFlexConcShow;
    const int rowPx = s->cellRect(2, 0).height();
    const int h0 = w->height();
    int cutRows = 0;
    for (int dh = 0; dh < rowPx; ++dh) {
        w->resize(w->width(), h0 + dh);
        QApplication::processEvents();
        w->OptDataMSFlex->setTopRow(1);
        const int bottom = s->viewport()->geometry().bottom();
        int r = 2;
        while (s->cellRect(r + 1, 0).top() <= bottom)
            ++r;
        if (s->cellRect(r, 0).bottom() <= bottom + 1)
            continue; // the lowest row shows whole: no scroll
        SCOPED_TRACE(QStringLiteral("window %1 px higher, row %2").arg(dh).arg(r).toStdString());
        ++cutRows;
        for (int k = 2; k < 40; ++k)
            s->setTextMatrix(k, 0, QStringLiteral("Include"));
        const int top = s->topRow();
        doubleClickCell(s, r, 1);
        EXPECT_EQ(s->topRow(), top + 1) << "the first press brought the point into view";
        EXPECT_EQ(show(r, 0).toStdString(), "Include");
        EXPECT_EQ(show(r + 1, 0).toStdString(), "Include");
        EXPECT_EQ(show(r - 1, 0).toStdString(), "Include");
    }
    EXPECT_GT(cutRows, 0);
}

TEST_F(OptimisationTabTest, EnteringTheTabShowsEveryPointsInput)
{
    // H+ in steps of 0.5 from 1, Cu2+ constant, Cl- log a constant.
    layOut({3, 2, 9});
    w->ConcMSFlex->setTextMatrix(1, 1, QStringLiteral("1"));
    w->ConcMSFlex->setTextMatrix(5, 1, QStringLiteral("0.5"));
    w->ConcMSFlex->setTextMatrix(1, 2, QStringLiteral("0.0005"));
    w->ConcMSFlex->setTextMatrix(3, 3, QStringLiteral("-3.5"));
    w->NoPoints->setText(QStringLiteral("4"));
    settle();
    w->selectTab(5);
    EXPECT_EQ(w->MSFlexConcShow->cols(), 4);
    EXPECT_EQ(show(0, 1), QStringLiteral("H+"));
    EXPECT_EQ(show(1, 1), QStringLiteral("Tc (mM)"));
    EXPECT_EQ(show(1, 3), QStringLiteral("log ({a}/M)"));
    EXPECT_EQ(show(2, 1), QStringLiteral("1.000"));
    EXPECT_EQ(show(5, 1), QStringLiteral("2.500"));
    EXPECT_EQ(show(6, 1), QString());
    EXPECT_EQ(show(5, 2), QStringLiteral("5.000E-04"));
    EXPECT_EQ(show(2, 3), QStringLiteral("-3.500"));
    EXPECT_EQ(w->OptSpecVal->count(), 6);
    EXPECT_EQ(w->OptSpecVal->itemText(4), QStringLiteral("CuCl+"));

    // An empty points box: no points.
    w->selectTab(2);
    w->NoPoints->clear();
    settle();
    w->selectTab(5);
    EXPECT_EQ(show(2, 1), QString());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(OptimisationTabTest, DependentKindsAreRefusedWithOneMessageEach)
{
    layOut({2, 2, 2});
    VarOption(1) = 7;
    VarOption(2) = 11;
    settle();
    w->selectTab(5);
    EXPECT_EQ(messages.texts,
              (QStringList{QStringLiteral("It is not possible to use option 7 for Component 2 in optimisations."),
                           QStringLiteral("It is not possible to use option 11 for Component 3 in optimisations.")}));
    EXPECT_EQ(show(0, 2), QStringLiteral("Cu2+"));
    EXPECT_EQ(show(1, 2), QString());
}

TEST_F(OptimisationTabTest, LogOfOneSpeciesAndASumOfTwo)
{
    openTab({2, 2, 2}, {"1", "1", "1"});
    chooseSpecies(1);
    EXPECT_TRUE(w->OptOptionB[1]->isEnabled());
    EXPECT_FALSE(w->OptOptionB[2]->isEnabled()); // no solids: no Tf
    EXPECT_FALSE(w->OptOptionB[3]->isEnabled()); // no surfaces: no Ts
    w->OptOptionB[1]->click();
    w->OptWeight_txt->setText(QStringLiteral("2"));
    EXPECT_EQ(OptColSettings(1, OptSel), CellValue(1));
    EXPECT_EQ(OptColSettings(1, OptSpecFirst), CellValue(1));
    EXPECT_EQ(OptColSettings(1, OptWeight), CellValue(QStringLiteral("2")));
    EXPECT_EQ(spec(1, 1), QStringLiteral("log ([x]/M)"));
    EXPECT_EQ(spec(2, 1), QStringLiteral("2"));
    EXPECT_EQ(spec(3, 1), QStringLiteral("H+"));
    EXPECT_EQ(w->OptDataMSFlex->cellBackColor(1, 1), info());

    chooseColumn(2);
    EXPECT_EQ(w->OptColValtxt->text(), QStringLiteral("2"));
    chooseSpecies(2);
    w->OptOptionB[4]->click();
    chooseSpecies(4);
    chooseSpecies(5);
    chooseSpecies(5); // chosen again: taken out
    chooseSpecies(5);
    EXPECT_EQ(spec(1, 2), QStringLiteral("Sum [x] (mM)"));
    EXPECT_EQ(spec(3, 2), QStringLiteral("Cu2+"));
    EXPECT_EQ(spec(4, 2), QStringLiteral("CuCl+"));
    EXPECT_EQ(spec(5, 2), QStringLiteral("OH-"));
    EXPECT_EQ(OptColSettings(2, OptSpecFirst + 1), CellValue(4));
    EXPECT_EQ(OptColSettings(2, OptSpecFirst + 2), CellValue(5));
    EXPECT_EQ(OptColSettings(2, OptSpecFirst + 3), CellValue(0));
    chooseSpecies(4); // out again: the list closes up
    EXPECT_EQ(spec(4, 2), QStringLiteral("OH-"));
    EXPECT_EQ(spec(5, 2), QString());
    EXPECT_EQ(OptColSettings(2, OptSpecFirst + 2), CellValue(0));

    // Back on column 1, then on another tab and back: all as left.
    chooseColumn(1);
    EXPECT_TRUE(w->OptOptionB[1]->isChecked());
    EXPECT_EQ(w->OptWeight_txt->text(), QStringLiteral("2"));
    EXPECT_EQ(w->OptSpecVal->currentIndex(), 1);
    w->selectTab(0);
    w->selectTab(5);
    EXPECT_TRUE(w->OptOptionB[1]->isChecked());
    EXPECT_EQ(spec(4, 2), QStringLiteral("OH-"));
    EXPECT_EQ(OptColSettings(1, OptWeight), CellValue(QStringLiteral("2")));
}

TEST_F(OptimisationTabTest, WeightsThatAreNoNumberOfZeroOrMoreBecomeOne)
{
    openTab({2, 2, 2}, {"1", "1", "1"});
    chooseSpecies(1);
    w->OptOptionB[0]->click();
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Too small for a double is 0, as the fit reads it.
    for (const Case& c : {Case{"abc", "1"}, Case{"-1", "1"}, Case{"", "1"}, Case{"1e3", "1e3"}, Case{"1E-400", "1E-400"},
                          Case{"0", "0"}}) {
        SCOPED_TRACE(c.typed);
        w->OptWeight_txt->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(w->OptWeight_txt->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(OptColSettings(1, OptWeight), CellValue(QString::fromLatin1(c.kept)));
    }
    key(w->OptWeight_txt, Qt::Key_Comma, QStringLiteral(","));
    EXPECT_EQ(w->OptWeight_txt->text(), QStringLiteral("0"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Please use . (dot) as decimal symbol.")));
}

// The view shows no weight for an Empty column, however the weight is typed; once the column
// measures something, its weight shows.
TEST_F(OptimisationTabTest, AnEmptyColumnShowsNoWeight)
{
    openTab({2, 2, 2}, {"1", "1", "1"});
    chooseColumn(3);
    ASSERT_EQ(OptColSettings(3, OptSel), CellValue(5));
    for (const char* typed : {"5", "", "abc", "2.5"}) {
        SCOPED_TRACE(typed);
        w->OptWeight_txt->setText(QString::fromLatin1(typed));
        EXPECT_EQ(spec(2, 3), QString());
    }
    key(w->OptWeight_txt, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(spec(2, 3), QString());
    chooseSpecies(1);
    w->OptOptionB[0]->click();
    EXPECT_EQ(spec(2, 3), QStringLiteral("2.5"));
}

TEST_F(OptimisationTabTest, EmptyErasesTheColumnAndASumHoldsThirtySpecies)
{
    // Enough matrix rows for 31 species.
    for (int s = 6; s <= 31; ++s)
        w->Chem_MX_Grid->setTextMatrix(s + 1, 1, QStringLiteral("S%1").arg(s));
    NoSpecies = 31;
    openTab({2, 2, 2}, {"1", "1", "1"});
    chooseSpecies(1);
    w->OptOptionB[4]->click();
    for (int s = 2; s <= 31; ++s)
        chooseSpecies(s);
    EXPECT_EQ(spec(32, 1), QStringLiteral("S30"));
    EXPECT_EQ(messages.texts.size(), 1); // the 31st is refused
    EXPECT_EQ(OptColSettings(1, OptSpecLast), CellValue(30));
    EXPECT_EQ(w->OptSumConcList->count(), 30);

    w->OptDataMSFlex->setTextMatrix(4, 1, QStringLiteral("0.3"));
    w->OptOptionB[5]->click();
    EXPECT_EQ(data(4, 1), QString());
    EXPECT_EQ(spec(3, 1), QString());
    EXPECT_EQ(OptColSettings(1, OptSpecFirst), CellValue(0));
    EXPECT_EQ(OptColSettings(1, OptWeight), CellValue(1));
    EXPECT_EQ(w->OptSpecVal->currentIndex(), 0);
    EXPECT_EQ(w->OptDataMSFlex->cellBackColor(4, 1), grey());
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(w->OptOptionB[std::size_t(k)]->isEnabled(), k == 5);
}

TEST_F(OptimisationTabTest, TypingWithEnterSkipsGreyCellsAndFiltersKeys)
{
    openTab({2, 2, 2}, {"1", "1", "1"});
    chooseSpecies(1);
    w->OptOptionB[0]->click();
    w->OptUse_Check->click(); // unused: grey
    EXPECT_EQ(OptColSettings(1, OptUse), CellValue(0));
    EXPECT_EQ(w->OptDataMSFlex->cellBackColor(1, 1), grey());
    w->OptUse_Check->click();
    EXPECT_EQ(w->OptDataMSFlex->cellBackColor(1, 1), info());

    click(w->OptDataMSFlex, 1, 1);
    ASSERT_TRUE(w->OptDataText->isVisible());
    typeAndEnter(w->OptDataText, QStringLiteral("1.50"));
    EXPECT_EQ(data(1, 1), QStringLiteral("1.5"));
    EXPECT_EQ(w->OptDataMSFlex->row(), 2);
    type(w->OptDataText, QStringLiteral("-0.20"));
    key(w->OptDataText, Qt::Key_Left); // arrows pass untouched
    EXPECT_EQ(w->OptDataText->text(), QStringLiteral("-0.20"));
    type(w->OptDataText, QStringLiteral("x"));
    EXPECT_EQ(w->OptDataText->text(), QStringLiteral("NaN"));
    enter(w->OptDataText);
    EXPECT_EQ(data(2, 1), QStringLiteral("NaN"));
    key(w->OptDataText, Qt::Key_Comma, QStringLiteral(","));
    EXPECT_EQ(messages.texts.size(), 1);
    type(w->OptDataText, QStringLiteral("1.2.3"));
    enter(w->OptDataText);
    EXPECT_EQ(data(3, 1), QString()); // no number: the cell keeps what it had
    // Nothing typed over an empty point invents no measurement; a value erased is NaN.
    typeAndEnter(w->OptDataText, QString());
    EXPECT_EQ(data(4, 1), QString());
    click(w->OptDataMSFlex, 1, 1);
    typeAndEnter(w->OptDataText, QString());
    EXPECT_EQ(data(1, 1), QStringLiteral("NaN"));

    // Enter on row 999 commits and stays.
    w->OptDataMSFlex->setRow(999);
    w->OptDataMSFlex_Click();
    typeAndEnter(w->OptDataText, QStringLiteral("7"));
    EXPECT_EQ(data(999, 1), QStringLiteral("7"));
    EXPECT_EQ(w->OptDataMSFlex->row(), 999);
    EXPECT_FALSE(w->OptDataText->isVisible());

    // A typed value is committed when the tab is left.
    w->OptDataMSFlex->setRow(10);
    w->OptDataMSFlex_Click();
    type(w->OptDataText, QStringLiteral("42"));
    w->selectTab(0);
    EXPECT_EQ(data(10, 1), QStringLiteral("42"));
}

TEST_F(OptimisationTabTest, EveryCaptionOfTheSettingsFrameShowsWhole)
{
    openTab({2, 2, 2}, {"1", "1", "1"});
    QGroupBox* frame = w->Frame8;
    EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()) + 20, frame->width());
    QList<QWidget*> captioned;
    for (QWidget* c : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c))
            if (!c->isHidden() && !qobject_cast<QToolButton*>(c))
                captioned << c;
    ASSERT_EQ(captioned.size(), 3 + 7 + 1); // three labels, the kinds and Use
    for (QWidget* c : captioned) {
        const QString name = qobject_cast<QLabel*>(c) ? qobject_cast<QLabel*>(c)->text()
                                                       : qobject_cast<QAbstractButton*>(c)->text();
        SCOPED_TRACE(name.toStdString());
        EXPECT_LE(c->sizeHint().width(), c->width());
        EXPECT_LE(c->geometry().right(), frame->contentsRect().right());
        EXPECT_LE(c->geometry().bottom(), frame->contentsRect().bottom());
        // Nothing else on the same line reaches into the caption.
        for (QWidget* other : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == c || other->isHidden() || std::abs(other->geometry().center().y() - c->geometry().center().y()) > 6)
                continue;
            const int end = c->x() + c->sizeHint().width();
            EXPECT_FALSE(other->x() < end && other->geometry().right() >= c->x()) << other->objectName().toStdString();
        }
    }
    EXPECT_LE(w->Label4->sizeHint().width(), w->Label4->width());
}

TEST_F(OptimisationTabTest, StoredIndexBeyondAShorterSpeciesListShowsNone)
{
    OptColSettings(1, OptSpecFirst) = 25; // left from a larger problem
    OptColSettings(1, OptSel) = -1;
    openTab({2, 2, 2}, {"1", "1", "1"});
    EXPECT_EQ(w->OptSpecVal->currentIndex(), 0);
    EXPECT_TRUE(w->OptOptionB[5]->isChecked());
    OptColSettings(1, OptSpecFirst) = 0;
}

} // namespace

namespace {

// A picture of the tab with two columns set, for looking at (written to the temp folder).
TEST_F(OptimisationTabTest, RendersTheTab)
{
    w->resize(w->width() + 200, w->height());
    openTab({3, 2, 2}, {"1", "1", "1"}, "12");
    chooseSpecies(1);
    w->OptOptionB[1]->click();
    w->OptWeight_txt->setText(QStringLiteral("2"));
    w->OptDataMSFlex->setTextMatrix(1, 1, QStringLiteral("-2.95"));
    QApplication::processEvents();
    const QImage shot = w->InputTab->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QDir::temp().filePath(QStringLiteral("tervix-opttab.png")));
}

} // namespace
