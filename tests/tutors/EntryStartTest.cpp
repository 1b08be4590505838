// A calculator's entry that is left shows its number from the start, its sign and leading
// digits and "…" where it is too narrow, never its tail (-7.2345678901 showed "5678901").
#include "TutorFixture.h"
#include "Keyboard.h"
#include "WholeText.h"

TEST_F(TutorTest, AnEntryLeftShowsItsNumberFromTheStart)
{
    const QString typed = QStringLiteral("-7.2345678901");
    int cut = 0;
    for (QWidget* calculator : {static_cast<QWidget*>(&buffer()), static_cast<QWidget*>(&acidBase()),
                                static_cast<QWidget*>(&gas())}) {
        SCOPED_TRACE(calculator->objectName().toStdString());
        calculator->window()->activateWindow();
        QApplication::setActiveWindow(calculator->window());
        QApplication::processEvents();
        for (QLineEdit* box : calculator->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            type(box, typed, true);
            const QString text = box->text();
            pressKey(Qt::Key_Tab);
            if (QApplication::focusWidget() == box)
                box->clearFocus();
            QApplication::processEvents();
            if (box->text() != text)
                continue; // its validator took the value back
            const QString read = whole_text::readStartOf(box);
            EXPECT_TRUE(read == text || (read.endsWith(QChar(0x2026)) && text.startsWith(read.chopped(1))))
                << "\"" << text.toStdString() << "\" reads \"" << read.toStdString() << "\"";
            cut += read != text ? 1 : 0;
        }
    }
    EXPECT_GT(cut, 0) << "no entry was too narrow for the number";
}
