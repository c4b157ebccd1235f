// The date-range dialog driven through its list and buttons: the ranges on fixed days,
// the open bounds, and OK held back until a range is chosen.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "platform/Clock.h"
#include "support/ScriptedModalRunner.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateRangePicker.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"

using quillory::test::ScriptedModalRunner;

namespace {

// Opens the date-range dialog under a fixed clock, chooses rows by mouse or keyboard, and checks
// the labels, the buttons and the dates handed back. A scripted runner takes the place of the
// user: execute opens the dialog and the runner's function acts on it while it is open. The answer
// of execute and the two dates are read after the dialog has closed. The fixed day is shared
// state, so it is set before a picker is built.
TDateTime serial(int year, int month, int day)
{
    return toDateTimeSerial(QDate(year, month, day));
}

// Pins the program's clock to two in the afternoon of the given day. Nothing here resets it, so
// every test sets the day it needs.
void today(int year, int month, int day)
{
    TClock::setFixed(QDateTime(QDate(year, month, day), QTime(14, 0)));
}

// visualItemRect answers in coordinates of the viewport, so the click is sent there and not to the
// list itself. The row must exist, because item gives null beyond the end. It is called while the
// dialog is open, when the rows have their places.
void clickRow(TfrmDateRangePicker& picker, int row)
{
    QListWidget* list = picker.list();
    const QRect area = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, area.center());
}

TEST(DateRangePickerTest, OkStaysDisabledUntilARangeIsChosen)
{
    today(2024, 5, 15);
    TfrmDateRangePicker picker;
    // Starts out true, so the test also fails if the runner's function is never called.
    bool closedEarly = true;
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& p = static_cast<TfrmDateRangePicker&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Date Range"));
        EXPECT_FALSE(p.okButton()->isEnabled());
        EXPECT_TRUE(p.fromLabel()->text().isEmpty());
        EXPECT_TRUE(p.list()->selectedItems().isEmpty());
        // Enter and a click on the disabled OK do nothing.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::mouseClick(p.okButton(), Qt::LeftButton);
        // Read before Escape is sent, so it tells whether Enter or the click on the disabled
        // button has closed the dialog.
        closedEarly = !dialog.isVisible();
        quillory::test::saveScreen(&dialog, QStringLiteral("date_range_picker_empty"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return mrCancel;
    });
    EXPECT_FALSE(picker.execute());
    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(picker.getFromDate(), 0.0);
    // After cancelling without a choice both dates are still zero.
    EXPECT_EQ(picker.getToDate(), 0.0);
}

TEST(DateRangePickerTest, AChosenRangeIsHandedOverByOk)
{
    today(2024, 5, 15);
    TfrmDateRangePicker picker;
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& p = static_cast<TfrmDateRangePicker&>(dialog);
        clickRow(p, 1);  // Current Quarter
        EXPECT_TRUE(p.okButton()->isEnabled());
        EXPECT_EQ(p.fromLabel()->text(), QStringLiteral("April 1, 2024"));
        EXPECT_EQ(p.toLabel()->text(), QStringLiteral("June 30, 2024"));
        quillory::test::saveScreen(&dialog, QStringLiteral("date_range_picker_chosen"));
        QTest::mouseClick(p.okButton(), Qt::LeftButton);
        // The click on OK has already ended the dialog, so no result is given here. That execute
        // answers true comes from the button.
        return mrNone;
    });
    EXPECT_TRUE(picker.execute());
    EXPECT_EQ(picker.getFromDate(), serial(2024, 4, 1));
    EXPECT_EQ(picker.getToDate(), serial(2024, 6, 30));
}

TEST(DateRangePickerTest, CancelAndEscapeAnswerFalse)
{
    today(2024, 5, 15);
    // Goes through both ways out, each with a new picker, so the second round inherits nothing
    // from the first.
    for (const bool escape : {false, true}) {
        TfrmDateRangePicker picker;
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& p = static_cast<TfrmDateRangePicker&>(dialog);
            // A range is chosen first, so that false comes from the way the dialog is left and not
            // from a missing choice.
            clickRow(p, 2);
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(p.cancelButton(), Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
            return mrNone;
        });
        EXPECT_FALSE(picker.execute()) << escape;
    }
}

TEST(DateRangePickerTest, EveryRowShowsItsDatesForToday)
{
    struct Case {
        QDate today;
        int row;
        const char* from;
        const char* to;
        TDateTime fromDate;
        TDateTime toDate;
    };
    // An open bound is handed back as the null date and shown as past or future infinity.
    const TDateTime null = TDate::nullDate();
    // The three days are chosen for their edges. February 2024 must end on the 29th, and the
    // quarter before it lies in 2023. From January 2025 the month before is December 2024. Row 11
    // covers the twelve full months before the current one: on May 15, 2024 that is May 1, 2023 to
    // April 30, 2024.
    const Case cases[] = {
        {QDate(2024, 5, 15), 0, "May 1, 2024", "May 31, 2024", serial(2024, 5, 1), serial(2024, 5, 31)},
        {QDate(2024, 5, 15), 1, "April 1, 2024", "June 30, 2024", serial(2024, 4, 1), serial(2024, 6, 30)},
        {QDate(2024, 5, 15), 3, "( past infinity )", "( future infinity )", null, null},
        {QDate(2024, 5, 15), 5, "April 1, 2024", "May 15, 2024", serial(2024, 4, 1), serial(2024, 5, 15)},
        {QDate(2024, 5, 15), 7, "( past infinity )", "May 15, 2024", null, serial(2024, 5, 15)},
        {QDate(2024, 5, 15), 8, "April 1, 2024", "April 30, 2024", serial(2024, 4, 1), serial(2024, 4, 30)},
        {QDate(2024, 5, 15), 11, "May 1, 2023", "April 30, 2024", serial(2023, 5, 1), serial(2024, 4, 30)},
        {QDate(2024, 2, 10), 0, "February 1, 2024", "February 29, 2024", serial(2024, 2, 1), serial(2024, 2, 29)},
        {QDate(2024, 2, 10), 8, "January 1, 2024", "January 31, 2024", serial(2024, 1, 1), serial(2024, 1, 31)},
        {QDate(2024, 2, 10), 9, "October 1, 2023", "December 31, 2023", serial(2023, 10, 1), serial(2023, 12, 31)},
        {QDate(2025, 1, 20), 8, "December 1, 2024", "December 31, 2024", serial(2024, 12, 1), serial(2024, 12, 31)},
        {QDate(2025, 1, 20), 10, "January 1, 2024", "December 31, 2024", serial(2024, 1, 1), serial(2024, 12, 31)},
        {QDate(2025, 1, 20), 11, "January 1, 2024", "December 31, 2024", serial(2024, 1, 1), serial(2024, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " row " + std::to_string(c.row));
        // Set before the picker is built, as the ranges are worked out from this day.
        TClock::setFixed(QDateTime(c.today, QTime(9, 0)));
        TfrmDateRangePicker picker;
        ScriptedModalRunner runner([&](QDialog& dialog) {
            auto& p = static_cast<TfrmDateRangePicker&>(dialog);
            clickRow(p, c.row);
            EXPECT_EQ(p.fromLabel()->text(), QString::fromLatin1(c.from));
            EXPECT_EQ(p.toLabel()->text(), QString::fromLatin1(c.to));
            if (c.row == 3)
                quillory::test::saveScreen(&dialog, QStringLiteral("date_range_picker_open_bounds"));
            QTest::keyClick(&dialog, Qt::Key_Return);  // OK is the default button
            return mrNone;
        });
        ASSERT_TRUE(picker.execute());
        EXPECT_EQ(picker.getFromDate(), c.fromDate);
        EXPECT_EQ(picker.getToDate(), c.toDate);
        // The description is worked out from two dates alone, so it cannot tell rows that share
        // them: on January 20, 2025 rows 10 and 11 both cover all of 2024.
        EXPECT_EQ(TfrmDateRangePicker::describeRange(c.fromDate, c.toDate),
                  TfrmDateRangePicker::describeRange(picker.getFromDate(), picker.getToDate()));
    }
}

TEST(DateRangePickerTest, TheArrowKeysChooseRangesToo)
{
    today(2024, 5, 15);
    TfrmDateRangePicker picker;
    ScriptedModalRunner runner([&](QDialog& dialog) {
        auto& p = static_cast<TfrmDateRangePicker&>(dialog);
        clickRow(p, 0);
        p.list()->setFocus();
        QTest::keyClick(p.list(), Qt::Key_Down);
        // Two steps down from row 0 end on row 2. The labels must follow the keys without a click.
        QTest::keyClick(p.list(), Qt::Key_Down);  // Current Year
        EXPECT_EQ(p.fromLabel()->text(), QStringLiteral("January 1, 2024"));
        EXPECT_EQ(p.toLabel()->text(), QStringLiteral("December 31, 2024"));
        QTest::mouseClick(p.okButton(), Qt::LeftButton);
        return mrNone;
    });
    ASSERT_TRUE(picker.execute());
    // The dates are named relative to the fixed day: January 1 to December 31, 2024 is the current
    // year because the clock stands in May 2024.
    EXPECT_EQ(TfrmDateRangePicker::describeRange(picker.getFromDate(), picker.getToDate()),
              QStringLiteral("Current Year"));
}

}  // namespace
