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
        {"a failure of no standard kind", [] { throw 42; }, 51},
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

// A silent step ends at its first failure with no box, keeping what it had done; the end of the
// program that a handler inside reported goes on up to the edge, which stops it there.
TEST_F(ShellTest, ASilentStepEndsWithoutABoxAndTheEdgeStopsOnlyTheProgramsEnd)
{
    int done = 0;
    EXPECT_FALSE(runIgnoringErrors([&] {
        ++done;
        throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
    }));
    EXPECT_TRUE(runIgnoringErrors([&] { ++done; }));
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(messages.texts.isEmpty());

    const auto reported = [] {
        runIgnoringErrors([] { runWithHandler(QStringLiteral("-(In99)"), [] { throw std::bad_alloc(); }); });
    };
    EXPECT_THROW(reported(), platform::ProgramEnded);
    EXPECT_EQ(endedTag, QStringLiteral("-(In99)"));
    messages.texts.clear();
    EXPECT_FALSE(stopAtEdge(reported));
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(stopAtEdge([] {}));
}
