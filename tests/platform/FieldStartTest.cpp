// A box's start shows while it holds the focus and the user has not touched it, however the
// focus came: also when it is the focus of a window shown and made active for the first time.
#include "WholeText.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(FieldStart, TheBoxAWindowOpensWithShowsItsStart)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QLineEdit(QStringLiteral("-7.2345678901234567890123"));
    box->setFixedWidth(60);
    layout->addWidget(box);
    layout->addWidget(new QLineEdit);
    box->setFocus(); // before the window shows: the focus arrives as the window is made active
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    const std::optional<std::string> wrong = whole_text::focusedFieldShowsNotItsStart(box);
    EXPECT_FALSE(wrong) << *wrong;
}
