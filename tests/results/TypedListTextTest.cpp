// Lists of fixed entries with a text field: what is typed there adds no entry, and a text
// that names no entry changes no column.
#include "ResultsWindowTestFixture.h"

#include "../support/GridMouse.h"

#include <QLineEdit>
#include <QMdiSubWindow>

namespace {

// Typed where the focus is, key by key, as a window system delivers it.
void typeFromWindowSystem(const QString& text)
{
    for (QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        deliverFromWindowSystem(target, press);
        QKeyEvent release(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        deliverFromWindowSystem(target, release);
    }
}

QStringList entries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace

TEST_F(ResultsWindowTest, TextTypedIntoAPlaneListAddsNoEntryAndChangesNoColumn)
{
    SurfCompNo(1) = 2; // Ac- stands for the surface
    UserCalcRes& w = loadAcetate(2, 1);
    w.show();
    QApplication::processEvents();
    struct Case {
        int option;
        QComboBox* UserCalcRes::*list;
        const char* typed;
    };
    const Case cases[] = {
        {17, &UserCalcRes::ComboCha, "e25_ccm"},
        {16, &UserCalcRes::ComboPot, "e25_ccm"},
        {17, &UserCalcRes::ComboCha, "Q7"},
    };
    for (const Case& k : cases) {
        QComboBox* list = w.*(k.list);
        SCOPED_TRACE(list->objectName().toStdString() + " typed " + k.typed);
        w.goToColumn(3);
        pickSpecies(w, 2);
        w.deselectOptions();
        w.selectOption(k.option);
        ASSERT_TRUE(list->isEnabled());
        list->setCurrentIndex(1); // "@ Q0"
        const QStringList before = entries(list);
        const QString heading = cell(w, 2, 3);
        const QString values[] = {cell(w, 3, 3), cell(w, 4, 3)};
        ASSERT_FALSE(values[0].isEmpty());

        QWidget* top = w.window();
        top->activateWindow();
        QApplication::setActiveWindow(top);
        clickFromWindowSystem(list->lineEdit(), list->lineEdit()->rect().center());
        ASSERT_TRUE(list->hasFocus() || list->lineEdit()->hasFocus());
        typeFromWindowSystem(QString::fromLatin1(k.typed));
        keyFromWindowSystem(Qt::Key_Return);
        QApplication::processEvents();

        EXPECT_EQ(entries(list), before);
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(list->currentText(), QStringLiteral("@ Q0"));
        EXPECT_EQ(cell(w, 2, 3), heading);
        EXPECT_EQ(cell(w, 3, 3), values[0]);
        EXPECT_EQ(cell(w, 4, 3), values[1]);
        EXPECT_EQ(colDef(3, ColChoice), 1);
        EXPECT_EQ(colDef(3, ColContent), k.option);
    }
}

// Every list with a text field in the windows that have them: a typed text and Enter add
// no entry.
TEST_F(ResultsWindowTest, NoListWithATextFieldTakesATypedEntry)
{
    UserCalcRes& results = loadAcetate(2, 1);
    std::vector<QComboBox*> lists;
    for (QWidget* window : {static_cast<QWidget*>(input), static_cast<QWidget*>(&results)})
        for (QComboBox* list : window->findChildren<QComboBox*>())
            if (list->isEditable())
                lists.push_back(list);
    ASSERT_GE(lists.size(), 2u);
    for (QComboBox* list : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        // A typed key reaches only an enabled list.
        const bool enabled = list->isEnabled();
        list->setEnabled(true);
        const QStringList before = entries(list);
        for (QChar ch : QStringLiteral("zz9")) {
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(list->lineEdit(), &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(list->lineEdit(), &enter);
        EXPECT_EQ(entries(list), before);
        list->setEnabled(enabled);
        messages.texts.clear();
    }
}
