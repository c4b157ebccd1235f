// Action statements: results, rows affected, the Cancel/Abort/Retry dialog, ignored
// errors and the worker thread.
#include <gtest/gtest.h>

#include "data/ActionQuery.h"
#include "data/LiteQuery.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"

using quillory::test::messageBox;

namespace {

// Records the OnSQLActive flags in order.
struct ActiveLog {
    // The signal's lambda holds this log's address, so the log must stay where it was made. Create
    // it before the statement to be observed, as earlier flags are not recorded.
    explicit ActiveLog(TDataController* dc)
    {
        QObject::connect(dc, &TDataController::OnSQLActive, &scope,
                         [this](const QString&, TConnection*, bool active) { flags << active; });
    }
    // Declared before scope and so destroyed after it: the connection is gone before the list is.
    QList<bool> flags;
    QObject scope;  // ends the connection with the log
};

// Installs a terminate hook that records the exit code instead of ending the program.
struct TerminateProbe {
    TerminateProbe()
    {
        // The previous hook is kept so that the destructor can put it back, even when a failed
        // ASSERT leaves the test early.
        before = TDataController::setTerminateHook([this](int code) { codes << code; });
    }
    ~TerminateProbe() { TDataController::setTerminateHook(before); }
    std::function<void(int)> before;
    QList<int> codes;
};

}  // namespace

class ActionQueryOnEngines : public quillory::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The primary key matters beyond this table's setup: the worker test inserts Identifier 1
        // again to make a statement fail. The text type comes from db because it differs between
        // engines.
        ASSERT_TRUE(db->exec("CREATE TABLE T (Identifier INTEGER PRIMARY KEY, Name " + db->textType() + ")"));
    }
};

TEST_P(ActionQueryOnEngines, SucceedsWithRowsAffected)
{
    // actionQuery answers true for failure, so EXPECT_FALSE means success here. The colon, the
    // question mark and ":name" look like parameter placeholders but stand inside a literal, and
    // must not be taken for parameters.
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (1, 'meet at 10:30 ? :name')"));
    EXPECT_EQ(dc->getRowsAffected(), 1);
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (2, 'b')"));
    EXPECT_FALSE(dc->actionQuery("UPDATE T SET Name = 'c'"));
    EXPECT_EQ(dc->getRowsAffected(), 2);
    // A statement that matches no row still succeeds; the count must fall from the previous 2 to 0
    // and not keep the old value.
    EXPECT_FALSE(dc->actionQuery("UPDATE T SET Name = 'd' WHERE Identifier = 99"));
    EXPECT_EQ(dc->getRowsAffected(), 0);
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM T").toInt(), 2);
    EXPECT_EQ(dc->connection(0)->getStatus(), csReady);
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(ActionQueryOnEngines, RetryTwiceThenCancel)
{
    ActiveLog log(dc.get());
    // The answers are queued before the call because actionQuery asks for them while it runs, one
    // for each failed attempt.
    messageBox().answer(mrRetry);
    messageBox().answer(mrRetry);
    messageBox().answer(mrCancel);
    QObject scope;
    QList<TConnectionStatus> statuses;
    QObject::connect(dc.get(), &TDataController::OnStatusChange, &scope,
                     [&](TDataController*, TConnection*, TConnectionStatus s) { statuses << s; });
    EXPECT_TRUE(dc->actionQuery("INSERT INTO Missing VALUES (1)"));
    ASSERT_EQ(messageBox().requests().size(), 3);
    const TMessageRequest& box = messageBox().requests().first();
    EXPECT_EQ(box.form, TMessageRequest::Form::DatabaseError);
    EXPECT_EQ(box.caption, "Error Updating Database");
    EXPECT_EQ(box.kind, mkError);
    EXPECT_EQ(box.buttons, 56);
    EXPECT_EQ(box.topic, 0);
    EXPECT_TRUE(box.text.contains("Query: INSERT INTO Missing VALUES (1)\r\n")) << box.text.toStdString();
    // One true/false pair for each attempt: the first and two retries give three pairs, so the
    // flag drops before the next attempt raises it again.
    EXPECT_EQ(log.flags, (QList<bool>{true, false, true, false, true, false}));
    EXPECT_TRUE(statuses.contains(csError));
    EXPECT_EQ(statuses.last(), csReady);
    EXPECT_EQ(dc->connection(0)->getStatus(), csReady);
}

TEST_P(ActionQueryOnEngines, RetryRunsTheStatementAgain)
{
    // The first attempt fails for want of the table; the retry finds it.
    dc->OnADODBEngineError = [&](const QString& message, const QSqlError&, TConnection*, const QString&, int& answer) {
        // The handler supplies the answer through its last parameter, so no message box is asked.
        EXPECT_EQ(message, "Error Updating Database");
        db->exec("CREATE TABLE Later (Identifier INTEGER)");
        answer = mrRetry;
    };
    // The result is that of the last attempt: the first failed, the retry succeeded, hence false.
    EXPECT_FALSE(dc->actionQuery("INSERT INTO Later VALUES (5)"));
    EXPECT_EQ(db->value("SELECT COUNT(*) FROM Later").toInt(), 1);
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_P(ActionQueryOnEngines, IgnoredErrorsFailWithoutADialog)
{
    ActiveLog log(dc.get());
    dc->setIgnoreErrors(true);
    // Ignoring an error suppresses the dialog, not the result: the caller still gets true, and the
    // single flag pair below shows that nothing was retried.
    EXPECT_TRUE(dc->actionQuery("INSERT INTO Missing VALUES (1)"));
    EXPECT_TRUE(messageBox().requests().isEmpty());
    EXPECT_EQ(log.flags, (QList<bool>{true, false}));
}

TEST_P(ActionQueryOnEngines, AbortEndsTheProgramWithExitCodeOne)
{
    // The probe must be in place before Abort is answered, or the test program itself would be
    // ended. As its hook returns, actionQuery returns too and reports failure.
    TerminateProbe probe;
    messageBox().answer(mrAbort);
    EXPECT_TRUE(dc->actionQuery("INSERT INTO Missing VALUES (1)"));
    EXPECT_EQ(probe.codes, QList<int>{1});
}

TEST_P(ActionQueryOnEngines, WorkerThreadReportsTheRealResult)
{
    dc->close();
    db->configure(*dc);
    dc->setMultiThread(true);
    ASSERT_TRUE(dc->open());
    QObject scope;
    struct Finished {
        bool failed;
        int rows;
    };
    QList<Finished> finished;
    // The context object lives on the test's thread, so Qt's automatic connection runs the lambda
    // there even when a worker emits the signal; the list needs no lock.
    QObject::connect(dc.get(), &TDataController::OnActionThreadFinished, &scope,
                     [&](const QString&, TConnection*, bool failed, int rows) {
                         finished.append({failed, rows});
                     });

    // With a worker, false does not yet tell how the statement ended; the outcome arrives through
    // the signal, so wait before reading finished or the table.
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (1, 'from a worker')"));
    dc->waitForActionThreads();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).failed, false);
    EXPECT_EQ(finished.at(0).rows, 1);
    EXPECT_EQ(db->value("SELECT Name FROM T WHERE Identifier = 1").toString(), "from a worker");

    // A failing statement: its dialog runs on the main thread; Retry, then Cancel.
    messageBox().answer(mrRetry);
    messageBox().answer(mrCancel);
    EXPECT_FALSE(dc->actionQuery("INSERT INTO T VALUES (1, 'duplicate')"));  // the caller learns later
    dc->waitForActionThreads();
    // Two attempts with two dialogs add just one entry: completion is reported per statement, not
    // per attempt.
    ASSERT_EQ(finished.size(), 2);
    EXPECT_EQ(finished.at(1).failed, true);
    EXPECT_EQ(messageBox().requests().size(), 2);
    EXPECT_EQ(messageBox().requests().first().caption, "Error Updating Database");
    // A slot still busy after the wait would be lost to later statements, so the whole pool is
    // checked after the failure.
    for (int slot = 0; slot < TDataController::kPoolSize; ++slot)
        EXPECT_NE(dc->connection(slot)->getStatus(), csBusy) << slot;

    TerminateProbe probe;
    messageBox().answer(mrAbort);
    dc->actionQuery("INSERT INTO T VALUES (1, 'again')");
    dc->waitForActionThreads();
    EXPECT_EQ(probe.codes, QList<int>{1});
    // An aborted statement reports its completion as well, as the third entry.
    EXPECT_EQ(finished.at(2).failed, true);
}

// GoogleTest combines tests and engines when the program starts, so the test defined below this
// line is covered too.
QUILLORY_INSTANTIATE_ALL_ENGINES(ActionQueryOnEngines);

TEST_P(ActionQueryOnEngines, OnlyRetryRepeatsAFailedStatement)
{
    // No answer, OK, Ignore, Yes and anything unknown count as Cancel: one attempt each,
    // on the calling thread and on a worker thread alike.
    for (const bool worker : {false, true}) {
        // The calling-thread pass comes first; the second pass reopens the controller with workers
        // on.
        if (worker) {
            dc->close();
            db->configure(*dc);
            dc->setMultiThread(true);
            ASSERT_TRUE(dc->open());
        }
        for (const int given : {int(mrNone), int(mrOk), int(mrIgnore), int(mrYes), 99}) {
            int asked = 0;
            // Set anew in each round because it captures that round's counter and answer by
            // reference.
            dc->OnADODBEngineError = [&](const QString&, const QSqlError&, TConnection*, const QString&, int& answer) {
                ++asked;
                // Calls 1 to 4 get the answer under test and the fifth gets Cancel. If mrOk were
                // taken for Retry, asked would reach 5 and the check for 1 would fail.
                answer = asked < 5 ? given : mrCancel;  // a loop would end here, not hang
            };
            dc->actionQuery("INSERT INTO Missing VALUES (1)");
            // The worker changes asked through the handler, so it must have finished before the
            // count is read and the next round begins.
            if (worker)
                dc->waitForActionThreads();
            EXPECT_EQ(asked, 1) << "answer " << given << (worker ? " on a worker thread" : "");
        }
    }
}
