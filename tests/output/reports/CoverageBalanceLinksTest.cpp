// The record links of the coverage summary (policy, period, benefit category) open the
// right record windows of a started main window, on every engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryController.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/records/RecordWindows.h"
#include "output/reports/CoverageSummaryReport.h"
#include "shell/MainWindowFixture.h"
#include "shell/SettingsGateway.h"
#include "shell/TableWindows.h"
#include "ui/controls/GridListBox.h"
#include "ui/web/Browser.h"

namespace coverage_balance_links_test {

using namespace quillory::test;

namespace {

// Adds record windows, browser clean-up and a report folder to the main window fixture. SetUp does
// not start the window, so that the test can write its rows first and call start() afterwards.
class CoverageBalanceLinksTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        SetUpLaterStart();
        if (HasFatalFailure())
            return;
        installRecordWindows();
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                delete browser;
        // The window is null when the test ended before start() made one.
        if (window) {
            window->close();
            window.reset();
        }
        // Queued deletions run before the factories, the schema source and the data controller are
        // taken away, so the windows go first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TTableWindows::instance().setFactory({});
        TTableWindows::instance().setSchemaSource({});
        TDataEntryController::setFactories({}, {});
        TCustomControllerManager::instance().useDataController(nullptr);
        MainWindowFixture::TearDown();
    }

    static void settle()
    {
        // Handling events can post further deferred deletions, so the pair is repeated: a deletion
        // queued by processEvents in one round is carried out at the start of the next.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    QList<TfrmDataEntryView*> recordWindows() const
    {
        // A closed frame may stay in the area's list until it is deleted, so only visible frames
        // count.
        QList<TfrmDataEntryView*> views;
        for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
            if (auto* view = qobject_cast<TfrmDataEntryView*>(frame->widget()); view && frame->isVisible())
                views.append(view);
        return views;
    }

    static QStringList links(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString page = QString::fromUtf8(file.readAll());
        QStringList found;
        // The captured group keeps the "data:" prefix, because navigationHandler is given the link
        // whole.
        static const QRegularExpression link(QStringLiteral("href=\"(data:[A-Za-z]+/[0-9]+)\""));
        for (const QRegularExpressionMatch& m : link.globalMatch(page))
            found << m.captured(1);
        return found;
    }

    QTemporaryDir folder;
};

}  // namespace

TEST_P(CoverageBalanceLinksTest, LinksOpenTheirRecords)
{
    // Each row refers to the one before it: person 2, policy 3, period 4, category 5. The
    // identifiers all differ, so a link that opened another record would show in the number.
    const QStringList rows = {
        "INSERT INTO Person (Identifier, Description, LastName, FirstName) VALUES (2, 'Lee, Ann', 'Lee', 'Ann')",
        "INSERT INTO Policy (Identifier, Description, PrimaryInsuredID, TypeID, Carrier, IsCurrent) VALUES (3, "
        "'Acme Gold', 2, 1, 'Acme', TRUE)",
        "INSERT INTO BenefitsPeriod (Identifier, Description, PolicyID, IsCurrent) VALUES (4, 'Acme 2024', 3, TRUE)",
        "INSERT INTO BenefitsPeriodDetails (Identifier, BenefitsPeriodID, BenefitClassID, NetworkClassID) VALUES "
        "(5, 4, 1, 1)",
    };
    for (const QString& row : rows)
        ASSERT_TRUE(db->exec(row)) << row.toStdString();
    ASSERT_TRUE(start());
    window->resize(1100, 720);
    window->show();
    ASSERT_TRUE(TSettingsGateway().setPermanentValue(QStringLiteral("ReportFolder"), folder.path()));

    TInsuranceCoverageSummaryReport report;
    report.execute();
    const QStringList found = links(report.pageFile());
    // This has to be fatal, since it also keeps i within the three entries of expected below. The
    // last link says BenefitPeriodDetails, although the table is named BenefitsPeriodDetails.
    ASSERT_EQ(found, QStringList({"data:Policy/3", "data:BenefitsPeriod/4", "data:BenefitPeriodDetails/5"}));
    const int expected[] = {3, 4, 5};
    for (int i = 0; i < found.size(); ++i) {
        // The link goes straight to the window's handler, so the test depends on no mouse click
        // inside the page.
        window->navigationHandler(nullptr, found.at(i));
        const QList<TfrmDataEntryView*> views = recordWindows();
        ASSERT_EQ(views.size(), 1) << found.at(i).toStdString();
        EXPECT_EQ(views.first()->list()->getCurrentItemData(), expected[i]) << found.at(i).toStdString();
        EXPECT_FALSE(views.first()->windowTitle().isEmpty());
        views.first()->close();
        // The closed view has to be gone before the next link, or the count of exactly one window
        // would no longer tell which link opened it.
        settle();
    }
    // Checked once after all three links: a record window that came with a message to the user
    // fails here.
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

QUILLORY_INSTANTIATE_OUTPUT_ENGINES(CoverageBalanceLinksTest);

}  // namespace coverage_balance_links_test
