/*
 * Checks how exceptions build their message, code and trace, and how the failure wrappers turn
 * whatever a body throws into a unit's own error class. A wrapper adds its method name and code,
 * while the trace of a wrapped exception travels along, innermost line first. The last tests
 * follow that trace into the error box and check how button values map to results.
 */
#include <gtest/gtest.h>

#include "foundation/VantrellException.h"
#include "support/ScriptedMessageBox.h"

namespace {

QUILLORY_UNIT_ERROR(ESampleError, "TSample::");
QUILLORY_UNIT_SUBERROR(ESampleAccessViolation, ESampleError, " - access violation");
QUILLORY_UNIT_ERROR(EOuterError, "TOuter::");

// Has no base class, so a handler for std::exception can't catch it; it stands for a thrown type
// the wrappers must let through unchanged.
struct NotAnException {
    int value;
};

TEST(TVantrellException, ConstructorsGiveCodeMessageAndTrace)
{
    const TVantrellException plain(QStringLiteral("m"));
    EXPECT_EQ(plain.code(), 0);
    EXPECT_EQ(plain.trace(), QStringList{"m"});

    const TVantrellException coded(QStringLiteral("m"), 42);
    EXPECT_EQ(coded.code(), 42);
    EXPECT_EQ(coded.message(), "m");
    // The code is padded to four digits in the trace only, so 42 becomes "0042 - m" while
    // message() stays "m". With code 0 the line has no number at all, and 13850 keeps its five
    // digits.
    EXPECT_EQ(coded.trace(), QStringList{"0042 - m"});
    EXPECT_STREQ(coded.what(), "m");

    const TVantrellException traced(QStringList{"a", "b"}, QStringLiteral("m"));
    EXPECT_EQ(traced.code(), 0);
    EXPECT_EQ(traced.trace(), (QStringList{"a", "b", "m"}));

    const TVantrellException tracedCoded(QStringList{"a"}, 13850, QStringLiteral("m"));
    EXPECT_EQ(tracedCoded.code(), 13850);
    EXPECT_EQ(tracedCoded.trace(), (QStringList{"a", "13850 - m"}));
    // Every line ends in a carriage return, the last one included.
    EXPECT_EQ(tracedCoded.getTrace(), "a\r13850 - m\r");
    EXPECT_EQ(TVantrellException(QStringList{}, QStringLiteral("x")).trace().size(), 1);
}

TEST(TVantrellException, UnitErrorsCarryTheirPrefix)
{
    const ESampleError coded(QStringLiteral("ROOT_KEY - boom"), 6800);
    EXPECT_EQ(coded.message(), "TSample::ROOT_KEY - boom");
    EXPECT_EQ(coded.trace(), QStringList{"6800 - TSample::ROOT_KEY - boom"});

    // The earlier trace is handed on as finished lines, so only the new text gets the prefix and
    // the number 6802.
    const ESampleError traced(coded.trace(), 6802, QStringLiteral("openCurrentKey"));
    EXPECT_EQ(traced.message(), "TSample::openCurrentKey");
    EXPECT_EQ(traced.trace(), (QStringList{"6800 - TSample::ROOT_KEY - boom", "6802 - TSample::openCurrentKey"}));

    const ESampleAccessViolation violation(QStringLiteral("restore"), 7);
    EXPECT_EQ(violation.message(), "TSample::restore - access violation");
    EXPECT_EQ(violation.code(), 7);
}

// The four-way handler, as a table: what the body raises -> what leaves the method.
TEST(Failure, GuardedTurnsEveryKindIntoTheUnitError)
{
    auto run = [](auto body) { return failure::guarded<ESampleError, ESampleAccessViolation>(100, "method", body); };

    try {
        run([] { throw EOuterError(QStringLiteral("inner"), 5); });
        // Reached only if nothing was thrown; without it a wrapper that swallowed the exception
        // would pass.
        FAIL();
    } catch (const ESampleError& e) {
        EXPECT_EQ(e.code(), 100);
        EXPECT_EQ(e.message(), "TSample::method");
        // The inner text stays in its own trace line and isn't repeated in the new message, which
        // is just "TSample::method".
        EXPECT_EQ(e.trace(), (QStringList{"0005 - TOuter::inner", "0100 - TSample::method"}));
    }
    try {
        run([] { throw EAccessViolation(); });
        FAIL();
    } catch (const ESampleAccessViolation& e) {
        EXPECT_EQ(e.message(), "TSample::method - access violation");
        EXPECT_EQ(e.code(), 100);
    }
    try {
        run([] { throw std::runtime_error("disk full"); });
        FAIL();
    } catch (const ESampleError& e) {
        // A standard exception brings no trace, so its what() text is appended to the method name
        // or it would be lost.
        EXPECT_EQ(e.message(), "TSample::method - disk full");
        EXPECT_EQ(e.trace(), QStringList{"0100 - TSample::method - disk full"});
    }
    EXPECT_THROW(run([] { throw NotAnException{1}; }), NotAnException);
    EXPECT_EQ(run([] { return 7; }), 7);
}

TEST(Failure, GuardedWithoutAccessViolationClassKeepsTheMessage)
{
    try {
        failure::guarded<ESampleError>(3, "m", [] { throw EAccessViolation(); });
        // The access-violation handler stands ahead of the ESampleError one so that an error of
        // the narrower class can't pass as the plain unit error.
        FAIL();
    } catch (const ESampleAccessViolation&) {
        FAIL() << "no access-violation class was named";
    } catch (const ESampleError& e) {
        EXPECT_EQ(e.message(), "TSample::m - Access violation");
    }
}

TEST(Failure, ThreeNestedReRaisesGiveThreeLinesInnermostFirst)
{
    try {
        failure::guarded<EOuterError>(3, "outer", [] {
            failure::guarded<ESampleError>(
                2, "middle", [] { failure::guarded<ESampleError>(1, "inner", [] { throw std::logic_error("bad"); }); });
        });
        FAIL();
    } catch (const EOuterError& e) {
        // Only the innermost line carries "bad": level 1 meets a standard exception and appends
        // its text, while levels 2 and 3 meet exceptions with a trace and add one line each.
        EXPECT_EQ(e.getTrace(), "0001 - TSample::inner - bad\r0002 - TSample::middle\r0003 - TOuter::outer\r");
        EXPECT_EQ(e.message(), "TOuter::outer");
    }
}

TEST(Failure, ShortFormFlattensOwnExceptionsIntoTheMessage)
{
    try {
        failure::guardedShort<ESampleError>(7401, "HTMLEncode", [] { throw EOuterError(QStringLiteral("x"), 1); });
        FAIL();
    } catch (const ESampleError& e) {
        EXPECT_EQ(e.message(), "TSample::HTMLEncode - TOuter::x");
        // Unlike guarded, the short form doesn't carry the inner trace over; "TOuter::x" survives
        // only inside the new message, and the inner code 1 gets no line.
        EXPECT_EQ(e.trace().size(), 1);
    }
    EXPECT_THROW(failure::guardedShort<ESampleError>(1, "m", [] { throw NotAnException{2}; }), NotAnException);
}

TEST(TVantrellException, ShowPutsTheTraceInAnErrorBoxWithTheCodeAsTopic)
{
    auto& box = quillory::test::messageBox();
    // The answer has to be set before show() asks for it.
    box.answer(mrOk);
    const ESampleError e(QStringList{"0001 - inner"}, 6802, QStringLiteral("openCurrentKey"));
    EXPECT_EQ(e.show(), mrOk);
    // ASSERT rather than EXPECT, because first() on an empty list would be invalid.
    ASSERT_EQ(box.requests().size(), 1);
    const TMessageRequest& shown = box.requests().first();
    EXPECT_EQ(shown.text,
              "The following exceptions have been reported:\r\r0001 - inner\r6802 - TSample::openCurrentKey\r");
    EXPECT_EQ(shown.kind, mkError);
    EXPECT_EQ(shown.buttons, mbOK);
    EXPECT_EQ(shown.topic, 6802);
    EXPECT_TRUE(shown.silenceable());

    box.answer(mrOk);
    TVantrellException(QStringLiteral("plain")).show();
    EXPECT_EQ(box.requests().last().topic, 0);
    // Code 0 gives topic 0, and such a box can't be silenced, whereas the one with topic 6802 can.
    EXPECT_FALSE(box.requests().last().silenceable());
}

TEST(TfrmMessageDlg, ButtonBitsMapToModalResults)
{
    const std::pair<int, int> cases[] = {{mbYes, mrYes},       {mbNo, mrNo},       {mbOK, mrOk},
                                         {mbCancel, mrCancel}, {mbAbort, mrAbort}, {mbRetry, mrRetry},
                                         {mbIgnore, mrIgnore}, {3, mrNone}};
    // The last row, 3, matches no single button and must give mrNone. The value is streamed so
    // that a failure tells which row broke.
    for (const auto& [bit, result] : cases)
        EXPECT_EQ(modalResultOfButton(bit), result) << bit;
    EXPECT_EQ(mbCancelAbortRetry, 56);
}

}  // namespace
