// The payment breakdown editor on a household database: where the payment types land on
// its fourteen rows, the totals it shows, and when it lets OK be pressed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/PaymentDetails.h"
#include "foundation/Toolbox.h"
#include "support/HouseholdDatabase.h"
#include "support/WidgetPictures.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/Controller.h"
#include "ui/framework/Marquee.h"

namespace payment_details_test {

using quillory::test::Engine;
using quillory::test::HouseholdDatabaseTest;

namespace {

class PaymentDetailsTest : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        TCustomControllerManager::instance().useDataController(nullptr);
    }
    void TearDown() override
    {
        TCustomControllerManager::instance().useDataController(nullptr);
        HouseholdDatabaseTest::TearDown();
    }

    // The cached PaymentTypeList read again after the test changed the table.
    static void refreshTypes()
    {
        int result = 0;
        TCustomControllerManager::instance().viewListener(vcTableChanged, -1, result, nullptr,
                                                          QStringLiteral("PaymentTypeList"));
    }

    // Types an amount into a row's editor and leaves it with Tab, as a user does.
    static void type(TfrmPaymentDetails& window, int row, const QString& amount)
    {
        TRealEdit* editor = window.rowEditor(row);
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, amount);
        QTest::keyClick(editor, Qt::Key_Tab);
    }

    // The LED displays as they stand once their animation is over.
    static void picture(TfrmPaymentDetails& window, const QString& name)
    {
        for (TMarquee* display : {window.itemTotalDisplay(), window.expectedTotalDisplay(), window.differenceDisplay()})
            display->finishAnimation();
        quillory::test::saveScreen(&window, name);
    }

    static int rowOf(const TfrmPaymentDetails& window, int paymentType)
    {
        for (int row = 0; row < TfrmPaymentDetails::kRowCount; ++row)
            if (window.getRowType(row) == paymentType)
                return row;
        return -1;
    }
};

}  // namespace

TEST_P(PaymentDetailsTest, FewerThanFourteenTypesFillTheBottomRows)
{
    struct Case {
        const char* name;
        const char* remove;  // the types deleted first
        QList<int> types;  // what rows 0 to 13 carry
    } cases[] = {
        {"the seven delivered types", nullptr, {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}},
        {"three types", "DELETE FROM PaymentTypeList WHERE Identifier > 3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.remove) {
            ASSERT_TRUE(db->exec(QString::fromLatin1(c.remove)));
            refreshTypes();
        }
        TfrmPaymentDetails window;
        window.showPaymentTypes();
        QList<int> types;
        for (int row = 0; row < TfrmPaymentDetails::kRowCount; ++row) {
            types.append(window.getRowType(row));
            const bool used = window.getRowType(row) != 0;
            EXPECT_EQ(window.rowLabel(row)->isEnabled(), used) << row;
            EXPECT_EQ(window.rowEditor(row)->isEnabled(), used) << row;
            EXPECT_EQ(window.rowLabel(row)->objectName(), QStringLiteral("lblPayment%1").arg(row + 1));
            if (!used) {
                EXPECT_TRUE(window.rowLabel(row)->text().isEmpty()) << row;
            }
        }
        EXPECT_EQ(types, c.types);
        const int last = TfrmPaymentDetails::kRowCount - 1;
        EXPECT_EQ(window.rowLabel(last)->text(), c.remove ? "Co-insurance" : "Other");
        if (!c.remove) {
            EXPECT_EQ(window.rowLabel(7)->text(), "Co-payment");
            window.setExpectedTotal(80.0);
            picture(window, QStringLiteral("payment_details_empty"));
        }
    }
}

TEST_P(PaymentDetailsTest, MoreThanFourteenTypesShowTheFirstFourteen)
{
    for (int id = 8; id <= 20; ++id)
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO PaymentTypeList ( Identifier, Description ) VALUES ( %1, "
                                            "'Extra type %1' )")
                                 .arg(id)));
    refreshTypes();
    TfrmPaymentDetails window;
    window.showPaymentTypes();
    for (int row = 0; row < TfrmPaymentDetails::kRowCount; ++row) {
        EXPECT_EQ(window.getRowType(row), row + 1);
        EXPECT_TRUE(window.rowEditor(row)->isEnabled());
    }
    // A type no row shows takes no amount anywhere.
    window.setExpectedTotal(10.0);
    window.setTypeAmount(15, 10.0);
    window.recalculate();
    for (int row = 0; row < TfrmPaymentDetails::kRowCount; ++row)
        EXPECT_EQ(window.getRowAmount(row), -1.0) << row;
    EXPECT_DOUBLE_EQ(window.itemTotal(), 0.0);
    EXPECT_FALSE(window.okButton()->isEnabled());
}

// What the totals panel shows and whether OK may be pressed, for amounts typed into rows.
TEST_P(PaymentDetailsTest, OkOnlyWhenTheRowsAddUpWithinACent)
{
    struct Case {
        double expected;
        QList<QPair<int, const char*>> typed;  // payment type, text typed
        double itemTotal;
        const char* difference;  // as the display shows it
        bool ok;
    } cases[] = {
        {80.0, {{1, "50.00"}, {2, "30.00"}}, 80.0, " - 0 - ", true},
        {80.0, {{1, "50.00"}, {2, "29.98"}}, 79.98, nullptr, false},
        // Negative amounts are not counted.
        {80.0, {{1, "50.00"}, {2, "30.00"}, {3, "-20"}}, 80.0, " - 0 - ", true},
        // Cents that do not divide evenly: a third each leaves a cent over.
        {100.0, {{1, "33.33"}, {2, "33.33"}, {3, "33.33"}}, 99.99, nullptr, false},
        {100.0, {{1, "33.33"}, {2, "33.33"}, {3, "33.34"}}, 100.0, " - 0 - ", true},
        {0.3, {{1, "0.10"}, {2, "0.20"}}, 0.3, " - 0 - ", true},
        // More than the payment.
        {80.0, {{1, "50.00"}, {2, "30.01"}}, 80.01, nullptr, false},
        // Each amount counts to the cent, as its row is stored: a third of a cent on the
        // last row is a cent over, not a difference within a cent, and 29.996 is 30.00.
        {80.0, {{1, "26.67"}, {2, "26.67"}, {3, "26.667"}}, 80.01, nullptr, false},
        {80.0, {{1, "50.00"}, {2, "29.996"}}, 80.0, " - 0 - ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemTotal);
        TfrmPaymentDetails window;
        window.showPaymentTypes();
        window.setExpectedTotal(c.expected);
        window.show();
        for (const auto& [paymentType, text] : c.typed)
            type(window, rowOf(window, paymentType), QString::fromLatin1(text));
        EXPECT_NEAR(window.itemTotal(), c.itemTotal, 1e-9);
        EXPECT_EQ(window.itemTotalDisplay()->getCaption(), "$" + TToolbox::formatCurrency(c.itemTotal));
        EXPECT_EQ(window.expectedTotalDisplay()->getCaption(), TToolbox::formatCurrency(c.expected));
        if (c.difference)
            EXPECT_EQ(window.differenceDisplay()->getCaption(), c.difference);
        else
            EXPECT_EQ(window.differenceDisplay()->getCaption(), TToolbox::formatCurrency(c.expected - c.itemTotal));
        EXPECT_EQ(window.okButton()->isEnabled(), c.ok);
        EXPECT_EQ(window.isBalanced(), c.ok);
        if (c.expected == 80.0 && !c.ok && c.itemTotal < 80.0)
            picture(window, QStringLiteral("payment_details_unbalanced"));
        if (c.expected == 80.0 && c.ok && c.typed.size() == 2)
            picture(window, QStringLiteral("payment_details_balanced"));
    }
}

// The totals follow the typing: an amount changed in the editor that still has the focus
// disables OK at once, so that OK (or Enter) never accepts rows that no longer add up.
TEST_P(PaymentDetailsTest, OkFollowsTheTypingBeforeTheEditorIsLeft)
{
    TfrmPaymentDetails window;
    window.showPaymentTypes();
    window.setExpectedTotal(80.0);
    window.show();
    type(window, rowOf(window, 1), QStringLiteral("50.00"));
    type(window, rowOf(window, 2), QStringLiteral("30.00"));
    ASSERT_TRUE(window.okButton()->isEnabled());
    TRealEdit* editor = window.rowEditor(rowOf(window, 2));
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("25.00"));
    EXPECT_NEAR(window.itemTotal(), 75.0, 1e-9);
    EXPECT_FALSE(window.okButton()->isEnabled());
    EXPECT_FALSE(window.isBalanced());
}

// An amount pasted from a row's calculator counts at once, as a typed one does: OK is
// enabled without the row being entered or left.
TEST_P(PaymentDetailsTest, AnAmountFromTheCalculatorCountsAtOnce)
{
    TfrmPaymentDetails window;
    window.showPaymentTypes();
    window.setExpectedTotal(80.0);
    window.show();
    type(window, rowOf(window, 1), QStringLiteral("50.00"));
    // Tab went on to the second row; the third gets its amount.
    TRealEdit* editor = window.rowEditor(rowOf(window, 3));
    QTimer::singleShot(0, &window, [] {
        // The calculator takes the keyboard from the editor that had it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(TfrmCalculator::pasteCalculator()));
        QTest::keyClicks(TfrmCalculator::pasteCalculator(), QStringLiteral("12+18="));
        QTest::mouseClick(TfrmCalculator::pasteCalculator()->key(QStringLiteral("cmdPasteTo")), Qt::LeftButton);
        TfrmCalculator::pasteCalculator()->close();
    });
    QTest::mouseClick(editor->button(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(window.getRowAmount(rowOf(window, 3)), 30.0);
    EXPECT_NEAR(window.itemTotal(), 80.0, 1e-9);
    EXPECT_TRUE(window.okButton()->isEnabled());
}

TEST_P(PaymentDetailsTest, TheDifferenceMustBeBelowOneCent)
{
    const struct {
        double difference;
        bool ok;
    } cases[] = {{0.0, true}, {0.009, true}, {-0.009, true}, {0.01, false}, {-0.01, false}, {0.02, false}};
    TfrmPaymentDetails window;
    for (const auto& c : cases) {
        window.setDifference(c.difference);
        EXPECT_EQ(window.okButton()->isEnabled(), c.ok) << c.difference;
    }
}

TEST_P(PaymentDetailsTest, AmountsHandedInAreShownOnTheirTypesRows)
{
    TfrmPaymentDetails window;
    window.showPaymentTypes();
    window.setExpectedTotal(80.0);
    window.setTypeAmount(5, 50.0);
    window.setTypeAmount(2, 30.0);
    EXPECT_DOUBLE_EQ(window.itemTotal(), 0.0) << "the totals wait for recalculate";
    window.recalculate();
    EXPECT_DOUBLE_EQ(window.itemTotal(), 80.0);
    EXPECT_TRUE(window.okButton()->isEnabled());
    EXPECT_DOUBLE_EQ(window.getRowAmount(rowOf(window, 5)), 50.0);
    EXPECT_DOUBLE_EQ(window.getRowAmount(rowOf(window, 2)), 30.0);
    EXPECT_EQ(window.getRowAmount(rowOf(window, 1)), -1.0) << "an empty editor";
    EXPECT_THROW((void)window.rowEditor(14), std::out_of_range);
    EXPECT_THROW((void)window.rowLabel(-1), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Engines, PaymentDetailsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         quillory::test::engineParamName);

}  // namespace payment_details_test
