// The results window of a fit: its Optim.data and DX lists, opened with a click on their arrow,
// are no taller than the entries they show. A data column not in use is an entry of one blank,
// which keeps the entries' places (entry k is data column k) and takes no room in the list but
// while it is the current one.
#include "OptimisationRunFixture.h"
#include "../support/GridMouse.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>

#include <array>

class FitResultLists : public OptimisationRunTest {
protected:
    // The fit run with F9, its results window shown beside the active main window.
    void fitAndShowResults()
    {
        typeFit(QStringLiteral("4.5"), 0);
        ASSERT_NO_FATAL_FAILURE(pressF9());
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        win<UserCalcRes>().show();
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
    }
    // The two lists, each with its content option and the heading it gives a column.
    struct DataColumnList {
        QComboBox* list;
        int option;
        const char* heading;
    };
    std::array<DataColumnList, 2> dataColumnLists()
    {
        UserCalcRes& w = win<UserCalcRes>();
        return {DataColumnList{w.ComboDX, 19, "DX"}, DataColumnList{w.ComboOptData, 24, "Optim.data"}};
    }
};

TEST_F(FitResultLists, TheDataColumnListsOpenAsTallAsTheirEntries)
{
    ASSERT_NO_FATAL_FAILURE(fitAndShowResults());
    for (const DataColumnList& k : dataColumnLists()) {
        SCOPED_TRACE(k.list->objectName().toStdString());
        define(1, 0, k.option);
        ASSERT_TRUE(k.list->isEnabled());
        ASSERT_EQ(k.list->count(), 16);
        ASSERT_EQ(k.list->itemText(1), QStringLiteral("log ([x]/M) H+"));
        ASSERT_EQ(k.list->itemText(2), QStringLiteral(" "));
        clickFromWindowSystem(k.list, comboArrow(k.list));
        QApplication::processEvents();
        QAbstractItemView* view = k.list->view();
        ASSERT_TRUE(view->isVisible()) << "the list is open";
        // The entries that show something, each in view; below the last of them, the list's frame.
        const QModelIndex none = view->model()->index(0, 0), column1 = view->model()->index(1, 0);
        for (const QModelIndex& entry : {none, column1}) {
            const QRect shown = view->visualRect(entry);
            EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < view->viewport()->height()) << entry.row();
        }
        const int below = view->viewport()->height() - view->visualRect(column1).bottom() - 1;
        EXPECT_LE(below, 2) << "an empty area of " << below << " pixels below the entries";
        QWidget* popup = view->window();
        EXPECT_LE(popup->height(), 2 * view->visualRect(none).height() + 8) << "the opened list";
        // Picking data column 1 still fills the column from it.
        view->setCurrentIndex(column1);
        keyFromWindowSystem(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(k.list->currentIndex(), 1);
        EXPECT_EQ(heading(2, 1), QStringLiteral("log ([x]/M) H+"));
    }
}

// An entry of blanks that is the current one (stepped onto with the keys on the closed list, and
// so again when its column's definition is shown) stays in the opened list, where the list opens
// on it; the other blank entries stay out.
TEST_F(FitResultLists, ACurrentBlankEntryStaysInTheOpenedList)
{
    ASSERT_NO_FATAL_FAILURE(fitAndShowResults());
    UserCalcRes& w = win<UserCalcRes>();
    for (const DataColumnList& k : dataColumnLists()) {
        SCOPED_TRACE(k.list->objectName().toStdString());
        define(1, 0, k.option);
        ASSERT_EQ(k.list->itemText(2), QStringLiteral(" "));
        // Data column 1 picked from the opened list, then Down on the closed list: data column 2.
        clickFromWindowSystem(k.list, comboArrow(k.list));
        QApplication::processEvents();
        QAbstractItemView* view = k.list->view();
        ASSERT_TRUE(view->isVisible());
        view->setCurrentIndex(view->model()->index(1, 0));
        keyFromWindowSystem(Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), k.list);
        keyFromWindowSystem(Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(k.list->currentIndex(), 2);
        ASSERT_EQ(heading(1, 1), QString::fromLatin1(k.heading));
        for (const char* way : {"after the key", "after its column's definition shown again"}) {
            SCOPED_TRACE(way);
            clickFromWindowSystem(k.list, comboArrow(k.list));
            QApplication::processEvents();
            ASSERT_TRUE(view->isVisible()) << "the list is open";
            QStringList shown;
            for (int i = 0; i < k.list->count(); ++i) {
                const QRect r = view->visualRect(view->model()->index(i, 0));
                if (r.isValid() && r.bottom() >= 0 && r.top() < view->viewport()->height())
                    shown << k.list->itemText(i);
            }
            EXPECT_EQ(shown.join(u'|').toStdString(), "None|log ([x]/M) H+| ") << "the entries the opened list shows";
            EXPECT_EQ(view->currentIndex().row(), 2) << "the list opens on its current entry";
            keyFromWindowSystem(Qt::Key_Escape);
            QApplication::processEvents();
            ASSERT_FALSE(view->isVisible());
            EXPECT_EQ(k.list->currentIndex(), 2);
            // Another column of the results shown, then this one again: its definition reads the
            // blank entry.
            clickCell(w.UserGridRes, 3, 2);
            clickCell(w.UserGridRes, 3, 1);
            QApplication::processEvents();
            ASSERT_EQ(k.list->currentIndex(), 2);
        }
    }
}
