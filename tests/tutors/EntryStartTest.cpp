// A calculator's entry that is left shows its number from the start, its sign and leading
// digits and "…" where it is too narrow, never its tail (-7.2345678901 showed "5678901").
#include "TutorFixture.h"
#include "Keyboard.h"
#include "WholeText.h"

namespace {

// Each entry a student types into, the calculator that holds it active.
template <class Each>
void forEveryEntry(std::initializer_list<QWidget*> calculators, Each each)
{
    for (QWidget* calculator : calculators) {
        SCOPED_TRACE(calculator->objectName().toStdString());
        calculator->window()->activateWindow();
        QApplication::setActiveWindow(calculator->window());
        QApplication::processEvents();
        for (QLineEdit* box : calculator->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            each(box);
        }
    }
}

} // namespace

TEST_F(TutorTest, AnEntryLeftShowsItsNumberFromTheStart)
{
    const QString typed = QStringLiteral("-7.2345678901");
    int cut = 0;
    forEveryEntry({&buffer(), &acidBase(), &gas()}, [&](QLineEdit* box) {
        type(box, typed, true);
        const QString text = box->text();
        pressKey(Qt::Key_Tab);
        if (QApplication::focusWidget() == box)
            box->clearFocus();
        QApplication::processEvents();
        if (box->text() != text)
            return; // its validator took the value back
        const QString read = whole_text::readStartOf(box);
        EXPECT_TRUE(read == text || (read.endsWith(QChar(0x2026)) && text.startsWith(read.chopped(1))))
            << "\"" << text.toStdString() << "\" reads \"" << read.toStdString() << "\"";
        cut += read != text ? 1 : 0;
    });
    EXPECT_GT(cut, 0) << "no entry was too narrow for the number";
}

// A number a calculator's entry shows whole while it is edited is shown whole once it is left,
// for numbers of the length the entries take (the gas window's partial pressure 0.001 bar showed
// whole with the focus and "…" alone once left).
TEST_F(TutorTest, ANumberShownWholeWhileEditedIsShownWholeOnceLeft)
{
    const QStringList values = {"0.001", "0.01", "0.1", "25", "100", "1E-05", "-7.5", "4.76"};
    int wholeWhileEdited = 0;
    bool gasPressureSeen = false;
    const QLineEdit* pressure = gas().B0;
    forEveryEntry({&buffer(), &acidBase(), &gas()}, [&](QLineEdit* box) {
        for (const QString& value : values) {
            SCOPED_TRACE(value.toStdString());
            type(box, value, true);
            QApplication::processEvents();
            const bool whole = whole_text::focusedFieldShowsWhole(box);
            pressKey(Qt::Key_Tab);
            if (QApplication::focusWidget() == box)
                box->clearFocus();
            QApplication::processEvents();
            if (!whole || box->text() != value)
                continue; // too wide while edited, or taken back by the entry's rule
            ++wholeWhileEdited;
            gasPressureSeen |= box == pressure && value == QStringLiteral("0.001");
            EXPECT_EQ(whole_text::readStartOf(box), value);
        }
    });
    EXPECT_GT(wholeWhileEdited, 20);
    EXPECT_TRUE(gasPressureSeen) << "the gas window's partial pressure 0.001 is shown whole while edited";
}
