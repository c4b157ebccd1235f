// Which of the program's windows has the keyboard on the desktop: the window the person
// works in keeps it while the program's "Please Wait" window comes and goes, and at the
// first start the window the person must answer has it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>

#include "data/LookupSchema.h"
#include "dataentry/records/DataEntryView.h"
#include "desktop/XDesktop.h"
#include "ui/controls/LiteEdit.h"
#include "ui/framework/PleaseWaitForm.h"

using namespace quillory::test;
using namespace quillory::test::x11;

class X11KeyboardTest : public XMainWindowTest {
protected:
    void SetUp() override
    {
        XMainWindowTest::SetUp();
        m_pleaseWaitBefore = TfrmPleaseWait::install();  // as the program installs it
    }
    void TearDown() override
    {
        TPleaseWait::setForm(m_pleaseWaitBefore);
        XMainWindowTest::TearDown();
    }

    // The record view of the table that the main window's area shows, null when none.
    TfrmDataEntryView* recordWindow(const QString& title) const
    {
        for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
            if (auto* view = qobject_cast<TfrmDataEntryView*>(frame->widget());
                view && frame->isVisible() && view->windowTitle() == title)
                return view;
        return nullptr;
    }

private:
    IPleaseWaitForm* m_pleaseWaitBefore = nullptr;
};

TEST_P(X11KeyboardTest, TheKeyboardStaysInTheWindowWhoseRecordWindowLoadsLongLists)
{
    // The bills' visits and provider accounts are lists long enough for the "Please Wait"
    // window, read afresh as at the program's first opening of the window.
    for (const char* table : {"MedicalVisit", "HealthcareProviderAccount", "MedicalBill"}) {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO %1 (Identifier, Description) WITH RECURSIVE n(i) AS "
                                            "(SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                                            "SELECT i, '%1 ' || i FROM n")
                                 .arg(QLatin1String(table))));
        TLookupSchemaCollection::instance().tableChanged(QLatin1String(table));
    }
    markLaterStart();
    ASSERT_TRUE(startShown());
    // The person clicks into the main window's empty area and opens the bills from the
    // View menu by keyboard.
    clickAt(window->mdiArea()->mapToGlobal(window->mdiArea()->rect().center()));
    ASSERT_TRUE(waitUntilItHasTheKeyboard(window.get()));
    TfrmPleaseWait& pleaseWait = TfrmPleaseWait::instance();
    const int stepsBefore = pleaseWait.stepCount();
    // However slow the machine: each time the window shows, its job goes on only once the
    // window manager has taken the window in (and given it the keyboard, had it wanted it).
    QElapsedTimer clock;
    clock.start();
    TfrmPleaseWait::setClock([&] {
        if (pleaseWait.isVisible() && stackIndex(&pleaseWait) < 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return stackIndex(&pleaseWait) >= 0; }));
        }
        return clock.elapsed();
    });
    struct ClockBack {
        ~ClockBack() { TfrmPleaseWait::setClock({}); }
    } clockBack;
    KeyboardNews news;
    pressKeys({kAltKey, 'v'});
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
    pressKeys({'m'});
    ASSERT_TRUE(QTest::qWaitFor([&] { return recordWindow(QStringLiteral("Medical Bills")); }));
    TfrmDataEntryView* bills = recordWindow(QStringLiteral("Medical Bills"));
    ASSERT_NE(bills, nullptr);
    ASSERT_FALSE(pleaseWait.isVisible());
    ASSERT_NE(pleaseWait.stepCount(), stepsBefore) << "no list was long enough for the Please Wait window";

    // The window it opened in keeps the keyboard: what the person types reaches the find
    // box that the record window gave the keyboard to.
    EXPECT_FALSE(news.given.contains(windowOf(&pleaseWait))) << "the Please Wait window took the keyboard";
    EXPECT_TRUE(waitUntilItHasTheKeyboard(window.get()))
        << "keyboard " << inputFocus() << ", active " << activeWindow() << ", main window " << windowOf(window.get());
    ASSERT_TRUE(bills->findEdit()->hasFocus());
    typeText("inv");
    EXPECT_TRUE(QTest::qWaitFor([&] { return bills->findEdit()->text() == QStringLiteral("inv"); }))
        << "the find box reads '" << bills->findEdit()->text().toStdString() << "'";
}

INSTANTIATE_TEST_SUITE_P(Engines, X11KeyboardTest, ::testing::Values(Engine::SQLite), engineParamName);
