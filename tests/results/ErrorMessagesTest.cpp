// The marker help window and the search for the grids' cell font.
#include "Keyboard.h"
#include "ResultsWindowTestFixture.h"

#include "results/ErrorMessages.h"

#include <QLabel>
#include <QPushButton>

TEST_F(ResultsWindowTest, ErrorMessagesShowsTheFiveMarkerTextsAndOkOnlyHidesIt)
{
    main->item(QStringLiteral("Main_ErrMess"))->trigger();
    ASSERT_TRUE(isLoaded<ErrorMessages>());
    ErrorMessages& w = win<ErrorMessages>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Error Messages");
    // The texts as they were laid out for labels of another width, whose runs of blanks broke
    // the lines there: shown with every word, each run read as one space, wrapped by the label.
    // Err.3 names its second cause after the first: a solid held at fixed activities alone
    // that is supersaturated at them (CuO(s) at pH 10 and log {Cu+2} -2 held).
    const char* const texts[5] = {
        "Err.1:  The composition given on this row is numerically                    unstable",
        "Err.2:  The Equilibrium composition has not been obtained.             250 different phase "
        "combinations have been                        considered.",
        "Err.3:  The Equilibrium composition has not been obtained.             All possible phase "
        "combinations have been                           considered. Or a solid whose components are all "
        "held at fixed activities is supersaturated at those activities.",
        "#DIV/0!:  Division by zero.",
        "NaN: The internal representation for the values NAN (Not A              Number) depend on the numeric "
        "coprocessor installed            in your computer. ",
    };
    for (int i = 0; i < 5; ++i) {
        const QLabel* label = w.Label[size_t(i)];
        EXPECT_EQ(label->text(), QString::fromLatin1(texts[i]).simplified()) << "label " << i + 1;
        EXPECT_FALSE(label->text().contains(QStringLiteral("  "))) << "label " << i + 1;
        EXPECT_TRUE(label->wordWrap()) << "label " << i + 1;
        // every line of it inside the label
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "label " << i + 1;
    }
    EXPECT_TRUE(w.cmdErrOK->isDefault());
    ASSERT_NE(w.frame(), nullptr);
    EXPECT_FALSE(w.frame()->windowFlags() & Qt::WindowMaximizeButtonHint);

    w.cmdErrOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(isLoaded<ErrorMessages>());
    main->item(QStringLiteral("Main_ErrMess"))->trigger();
    EXPECT_TRUE(win<ErrorMessages>().isVisible());
    EXPECT_EQ(&win<ErrorMessages>(), &w);
    unload<ErrorMessages>();
}

// "OK" is the window's default button: Enter where the window puts the focus presses it.
TEST_F(ResultsWindowTest, EnterPressesOkOfTheErrorMessages)
{
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    main->item(QStringLiteral("Main_ErrMess"))->trigger();
    ErrorMessages& w = win<ErrorMessages>();
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(pressKey(Qt::Key_Return));
    EXPECT_FALSE(w.isVisible());
    unload<ErrorMessages>();
}

TEST_F(ResultsWindowTest, FindArialFontTakesArialThenItsMetricTwin)
{
    struct Case {
        QStringList fonts;
        std::optional<int> found;
    };
    const Case cases[] = {
        {{"DejaVu Sans", "Courier", "Tahoma", "Arial"}, 3},
        {{"Liberation Sans", "arial", "Arial"}, 2},
        {{"DejaVu Sans", "Liberation Sans Narrow", "Liberation Sans"}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindArialFont(c.fonts), c.found) << c.fonts.join(',').toStdString();
    EXPECT_TRUE(messages.texts.isEmpty());

    // Neither: one message per run (the grid layout asks on every load), no value.
    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << QStringLiteral("Face %1").arg(i);
    EXPECT_EQ(FindArialFont(twenty), std::nullopt);
    EXPECT_EQ(FindArialFont(twenty), std::nullopt);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0],
              "Your Computer does not support the truetype font Arial. Please install the Arial font.");

    // This system has Liberation Sans at least; the results grid takes it (or Arial).
    UserCalcRes& w = loadAcetate();
    const QString family = w.UserGridRes->font().family();
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans") << family.toStdString();
}
