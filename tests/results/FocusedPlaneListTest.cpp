// A plane list that holds the focus shows the start of the entry just picked ("Diff. Lay."
// showed for "@ Diff. Lay.", the "@ " out of sight until the focus left the list): picked from
// its list by keys or with the mouse, also after a press on its text, or stepped to with a key,
// also after a press on its text.
#include "ResultsWindowTestFixture.h"
#include "WholeText.h"

#include "../support/GridMouse.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

enum class Pick { ListByKeys, PressThenListByMouse, PressThenListByKeys, StepWithKeys, PressThenStepWithKeys };

// The list's pop-up shown by a click on its arrow, or by F4.
void openList(QComboBox* list, bool byKey)
{
    if (byKey)
        keyFromWindowSystem(Qt::Key_F4);
    else
        clickFromWindowSystem(list, comboArrow(list));
    QApplication::processEvents();
}

// Down or Up from the entry shown to `entry`, where the focus is.
void stepTo(QComboBox* list, int entry)
{
    const int from = list->view()->isVisible() ? list->view()->currentIndex().row() : list->currentIndex();
    for (int i = from; i < entry; ++i)
        keyFromWindowSystem(Qt::Key_Down);
    for (int i = from; i > entry; --i)
        keyFromWindowSystem(Qt::Key_Up);
}

// The entry clicked in the shown list, once the list takes a click (not at once after the press
// that opened it), the pointer moved onto it first.
void clickEntry(QComboBox* list, int entry)
{
    QAbstractItemView* view = list->view();
    const QPoint at = view->visualRect(list->model()->index(entry, list->modelColumn())).center();
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    deliverFromWindowSystem(view->viewport(), move);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < QApplication::doubleClickInterval() + 100)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    clickFromWindowSystem(view->viewport(), at);
}

} // namespace

TEST_F(ResultsWindowTest, APlaneListPickedFromShowsTheStartOfItsEntry)
{
    SurfCompNo(1) = 2; // Ac- stands for the surface
    UserCalcRes& w = loadAcetate(2, 1);
    w.show();
    QWidget* top = w.window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    QApplication::processEvents();
    struct Case {
        const char* what;
        Pick pick;
        int option;
        QComboBox* UserCalcRes::*list;
        int entry;
    };
    const Case cases[] = {
        {"picked from its list by keys", Pick::ListByKeys, 17, &UserCalcRes::ComboCha, 4},
        {"picked from its list by keys", Pick::ListByKeys, 16, &UserCalcRes::ComboPot, 4},
        {"picked from its list by keys", Pick::ListByKeys, 17, &UserCalcRes::ComboCha, 1},
        {"its text pressed, its arrow clicked, picked with the mouse", Pick::PressThenListByMouse, 17,
         &UserCalcRes::ComboCha, 4},
        {"its text pressed, its list opened by F4, picked by keys", Pick::PressThenListByKeys, 17, &UserCalcRes::ComboCha, 4},
        {"taken with Tab, stepped to with Down", Pick::StepWithKeys, 17, &UserCalcRes::ComboCha, 4},
        {"its text pressed, stepped to with Down, its list closed", Pick::PressThenStepWithKeys, 17,
         &UserCalcRes::ComboCha, 4},
    };
    for (const Case& k : cases) {
        QComboBox* list = w.*(k.list);
        SCOPED_TRACE(list->objectName().toStdString() + " " + list->itemText(k.entry).toStdString() + ": " + k.what);
        w.goToColumn(3);
        pickSpecies(w, 2);
        w.deselectOptions();
        clickFromWindowSystem(w.OptionB[k.option], QPointF(6, w.OptionB[k.option]->height() / 2.0));
        QApplication::processEvents();
        ASSERT_TRUE(w.OptionB[k.option]->isChecked());
        ASSERT_TRUE(list->isEnabled());
        list->setCurrentIndex(k.entry == 1 ? 2 : k.entry - 1);
        QAbstractItemView* view = list->view();

        switch (k.pick) {
        case Pick::ListByKeys:
            openList(list, false);
            ASSERT_TRUE(view->isVisible());
            stepTo(list, k.entry);
            keyFromWindowSystem(Qt::Key_Return);
            break;
        case Pick::PressThenListByMouse:
        case Pick::PressThenListByKeys: {
            QLineEdit* field = list->lineEdit();
            clickFromWindowSystem(field, QPointF(field->width() / 2.0, field->height() / 2.0));
            ASSERT_TRUE(list->hasFocus());
            const bool byKeys = k.pick == Pick::PressThenListByKeys;
            openList(list, byKeys);
            ASSERT_TRUE(view->isVisible());
            if (byKeys) {
                stepTo(list, k.entry);
                keyFromWindowSystem(Qt::Key_Return);
            } else {
                clickEntry(list, k.entry);
            }
            break;
        }
        case Pick::StepWithKeys:
            list->setFocus(Qt::TabFocusReason);
            stepTo(list, k.entry);
            break;
        case Pick::PressThenStepWithKeys: {
            QLineEdit* field = list->lineEdit();
            clickFromWindowSystem(field, QPointF(field->width() / 2.0, field->height() / 2.0));
            ASSERT_TRUE(list->hasFocus());
            ASSERT_FALSE(view->isVisible());
            stepTo(list, k.entry);
            break;
        }
        }
        QApplication::processEvents();
        ASSERT_FALSE(view->isVisible());
        ASSERT_TRUE(list->hasFocus());
        ASSERT_EQ(list->currentIndex(), k.entry);
        ASSERT_EQ(list->lineEdit()->text(), list->itemText(k.entry));
        const std::optional<std::string> wrong = whole_text::focusedFieldShowsNotItsStart(list->lineEdit());
        EXPECT_FALSE(wrong) << *wrong;
    }
}
