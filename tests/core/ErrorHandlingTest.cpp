#include "../shell/ShellFixture.h"

#include "core/ErrorHandling.h"

#include <stdexcept>

TEST_F(ShellTest, HandlerShowsTheStandardErrorBoxWithItsTagAndNumber)
{
    struct Case {
        const char* name;
        std::function<void()> fault;
        int number;
    };
    const Case cases[] = {
        {"run-time error", [] { throw platform::RuntimeError(75, QStringLiteral("Path/File access error")); }, 75},
        {"out of memory", [] { throw std::bad_alloc(); }, 7},
        {"other failure", [] { throw std::logic_error("broken"); }, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        EXPECT_THROW(runWithHandler(QStringLiteral("-(Pre5)"), c.fault), platform::ProgramEnded);
        EXPECT_EQ(endedNumber, c.number);
        EXPECT_EQ(endedTag, QStringLiteral("-(Pre5)"));
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("%1-(Pre5)").arg(c.number)));
    }
}

TEST_F(ShellTest, AnInnerHandlersEndIsNotReportedTwice)
{
    // The inner procedure's box ends the program; the outer handler must not add its own.
    EXPECT_THROW(runWithHandler(QStringLiteral("-(Ma4)"),
                                [] {
                                    runWithHandler(QStringLiteral("-(Mai2)"),
                                                   [] { throw platform::RuntimeError(53, QStringLiteral("x")); });
                                }),
                 platform::ProgramEnded);
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(endedTag, QStringLiteral("-(Mai2)"));
}

TEST_F(ShellTest, HandlerLetsASuccessfulProcedureRun)
{
    bool ran = false;
    runWithHandler(QStringLiteral("-(Ma10)"), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(messages.texts.isEmpty());
}
