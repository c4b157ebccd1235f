// The date field: typed dates in every date order, the value's date and time parts, the
// drop-down calendar's days, arrows and menus, and fields the calendar must not change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/Date.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/View.h"

using quillory::test::messageBox;

namespace {

TDateTime serial(int year, int month, int day)
{
    return toDateTimeSerial(QDate(year, month, day));
}

// The override is set through a static call, so it holds beyond this function. SetUp puts
// month-first with a slash back before each test, and a test may change the order at any point
// after that.
void useOrder(TSystemLocale::DateOrder order, QChar separator = QLatin1Char('/'))
{
    TSystemLocale locale;
    locale.dateOrder = order;
    locale.dateSeparator = separator;
    TSystemLocale::setOverride(locale);
}

// A form with the date field and a second edit to move the focus to.
class DateForm : public TViewDialog {
public:
    // Both edits are children of the form, so Qt deletes them with it. The raw pointers below are
    // valid only while the form lives.
    DateForm() : TViewDialog(nullptr, QStringLiteral("dlgDates"))
    {
        auto* column = new QVBoxLayout(this);
        date = new TDateTimeEdit(this);
        date->setObjectName(QStringLiteral("txtServiceDate"));
        other = new TLiteEdit(this);
        column->addWidget(date);
        column->addWidget(other);
        // The stretch takes the spare height, so the two edits stay together at the top of the
        // form.
        column->addStretch(1);
        resize(220, 120);
    }
    TDateTimeEdit* date;
    TLiteEdit* other;
};

class DateTimeEditTest : public ::testing::Test {
protected:
    // The clock is fixed before the field is made, so whatever the field takes from today comes
    // from 17 March 2026: the year of a date typed without one, the last year of the menu and the
    // day marked as today.
    void SetUp() override
    {
        TClock::setFixed(QDateTime(QDate(2026, 3, 17), QTime(10, 30)));
        useOrder(TSystemLocale::DateOrder::MDY);
        form = std::make_unique<DateForm>();
        form->show();
        // Focus moves and typed keys reach the edits reliably only in an active window. A failed
        // assertion here makes googletest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { form.reset(); }

    // Types into the field and leaves it for the other edit.
    void typeAndLeave(const QString& typed)
    {
        // The steps must keep this order. Selecting everything makes the typed text replace the
        // old text instead of joining it, and moving the focus to the other edit is what makes the
        // field read and rewrite what was typed.
        form->date->setFocus();
        form->date->selectAll();
        QTest::keyClicks(form->date, typed);
        form->other->setFocus();
        QCoreApplication::processEvents();
    }
    // Call this only while the calendar is closed, because the same button closes an open one. A
    // failed assertion in here returns from this helper only; the calling test goes on.
    void openCalendar()
    {
        QTest::mouseClick(form->date->calendarButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->date->isCalendarVisible());
    }

    std::unique_ptr<DateForm> form;
};

TEST_F(DateTimeEditTest, ANewFieldIsEmptyAndReadsAsTheNullDate)
{
    EXPECT_EQ(form->date->text(), QString());
    EXPECT_EQ(form->date->getDate(), TDate::nullDate());
    EXPECT_EQ(form->date->getFirstPopupYear(), 1900);
    // The last year is the fixed clock's year plus twenty: 2026 + 20 = 2046.
    EXPECT_EQ(form->date->getLastPopupYear(), 2046);
}

TEST_F(DateTimeEditTest, TypedDatesAreWrittenBackInTheUsersDateOrderAndReadBackAsTheSameDate)
{
    struct Case {
        TSystemLocale::DateOrder order;
        QChar separator;
        const char* typed;
        const char* shown;
        QDate date;
    };
    using O = TSystemLocale::DateOrder;
    // A missing year is taken from the fixed clock, so 12/31 becomes 2026. A two-digit 99 reads as
    // 1999, and month names are accepted but come back as digits, with day and month padded to two
    // places.
    const Case cases[] = {
        {O::MDY, QLatin1Char('/'), "7/4/2026", "07/04/2026", QDate(2026, 7, 4)},
        {O::MDY, QLatin1Char('/'), "July 4, 2026", "07/04/2026", QDate(2026, 7, 4)},
        {O::MDY, QLatin1Char('/'), "12/31", "12/31/2026", QDate(2026, 12, 31)},
        // A day-first user's 3/4 is the 3rd of April, and stays so.
        {O::DMY, QLatin1Char('/'), "3/4/2026", "03/04/2026", QDate(2026, 4, 3)},
        {O::DMY, QLatin1Char('/'), "3/4", "03/04/2026", QDate(2026, 4, 3)},
        {O::DMY, QLatin1Char('.'), "31.12.99", "31.12.1999", QDate(1999, 12, 31)},
        {O::DMY, QLatin1Char('/'), "29 feb 2024", "29/02/2024", QDate(2024, 2, 29)},
        {O::YMD, QLatin1Char('-'), "2026-7-4", "2026-07-04", QDate(2026, 7, 4)},
        {O::YMD, QLatin1Char('/'), "1905/1/2", "1905/01/02", QDate(1905, 1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The form was built under the month-first order, so this also shows that the field goes
        // by the order in force when it is used, not the one at its creation.
        useOrder(c.order, c.separator);
        typeAndLeave(QString::fromLatin1(c.typed));
        EXPECT_EQ(form->date->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(form->date->getDate(), toDateTimeSerial(c.date));
        // Entering and leaving again changes nothing.
        form->date->setFocus();
        form->other->setFocus();
        // The rewritten text has to be stable under a second reading. If 03/04/2026, written
        // day-first, were read back month-first, 3 April would turn into 4 March.
        EXPECT_EQ(form->date->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(form->date->getDate(), toDateTimeSerial(c.date));
    }
    // None of the accepted spellings may bring up a message box, neither on the first leaving nor
    // on the second.
    EXPECT_TRUE(messageBox().requests().isEmpty());
}

TEST_F(DateTimeEditTest, TextThatIsNoDateWarnsOnceAndEmptiesTheField)
{
    useOrder(TSystemLocale::DateOrder::DMY);
    // The answer is set before the focus moves, because the warning comes up while the field is
    // being left.
    messageBox().answer(mrOk);
    typeAndLeave(QStringLiteral("next tuesday"));
    // This has to be a fatal check, since the lines below read entry 0 of the list.
    ASSERT_EQ(messageBox().requests().size(), 1);
    EXPECT_EQ(messageBox().requests().at(0).kind, mkWarning);
    // The hint in the message follows the user's order, here day first.
    EXPECT_TRUE(messageBox().requests().at(0).text.contains(QStringLiteral("dd-mm-yy[yy]")));
    EXPECT_EQ(form->date->text(), QString());
    // Once emptied, the field reads as the null date, the same as a field nobody has typed in, and
    // not as the invalid date.
    EXPECT_EQ(form->date->getDate(), TDate::nullDate());

    // Read without leaving, the same text warns and gives the invalid date.
    form->date->setText(QStringLiteral("31/02/2026"));
    messageBox().answer(mrOk);
    // February 2026 ends on the 28th, so the text is shaped like a date but names no day. Reading
    // alone must leave the text in place for the user to correct; only leaving the field empties
    // it.
    EXPECT_EQ(form->date->getDate(), TDate::invalidDate());
    EXPECT_EQ(form->date->text(), QStringLiteral("31/02/2026"));
}

TEST_F(DateTimeEditTest, TurningToAnotherWindowDoesNotLeaveTheField)
{
    form->date->setFocus();
    QTest::keyClicks(form->date, QStringLiteral("7/4"));
    // A separate top-level window takes the activation. The field loses the keyboard, yet it stays
    // the focus widget of its own form.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // Had the switch counted as leaving, the text would already read 07/04/2026 and the focus
    // colour would be gone.
    EXPECT_EQ(form->date->text(), QStringLiteral("7/4"));
    EXPECT_EQ(form->date->shownColor(), clFocusYellow);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Qt hands the focus back to the widget that had it when the form becomes active again, so the
    // user goes on typing in the same field.
    EXPECT_EQ(QApplication::focusWidget(), form->date);
    // Moving to another edit within the form is a real leaving, and the delayed rewrite and colour
    // change happen now.
    form->other->setFocus();
    EXPECT_EQ(form->date->text(), QStringLiteral("07/04/2026"));
    EXPECT_EQ(form->date->shownColor(), clWindow);
}

TEST_F(DateTimeEditTest, WithoutRefreshOnExitTheTypedTextStays)
{
    // Only the rewriting is switched off. The date is still read from the typed text, with the
    // two-digit 26 taken as 2026.
    form->date->setRefreshOnExit(false);
    typeAndLeave(QStringLiteral("7/4/26"));
    EXPECT_EQ(form->date->text(), QStringLiteral("7/4/26"));
    EXPECT_EQ(form->date->getDate(), serial(2026, 7, 4));
}

TEST_F(DateTimeEditTest, DateAndTimeAreSetApartFromEachOther)
{
    TDateTimeEdit& edit = *form->date;
    edit.setDate(serial(2026, 3, 3));
    // The fraction is the part of the day, so 0.5 is noon. Halves and quarters are exact in
    // binary, which is why the sums below can be compared with plain equality.
    edit.setTime(0.5);
    EXPECT_EQ(edit.heldValue(), serial(2026, 3, 3) + 0.5);
    EXPECT_EQ(edit.text(), QStringLiteral("03/03/2026"));

    edit.setDate(serial(2026, 5, 10) + 0.75);  // only the date part is taken
    // The 0.75 passed in is dropped and the earlier 0.5 stays, so setting a date cannot disturb
    // the time.
    EXPECT_EQ(edit.heldValue(), serial(2026, 5, 10) + 0.5);
    edit.setDate(TDate::nullDate());  // keeps the time alone
    EXPECT_EQ(edit.heldValue(), 0.5);
    edit.setTime(TDate::nullDate());  // 0.5 counts as a date: its date part is kept
    // The date part of 0.5 is 0, so removing the time leaves 0.0 and not the null date.
    EXPECT_EQ(edit.heldValue(), 0.0);

    // A run of null and zero parts must leave nothing behind: the date set afterwards is held as
    // its bare serial, with a time of 0.0.
    edit.setDate(TDate::nullDate());
    edit.setTime(TDate::nullDate());
    edit.setDate(TDate::zeroDate());
    edit.setDate(serial(2026, 1, 1));
    edit.setTime(TDate::nullDate());
    EXPECT_EQ(edit.heldValue(), serial(2026, 1, 1));
    EXPECT_EQ(edit.getTime(), 0.0);

    edit.setDateTimeStyle(dtDateTime);
    // The mirror of the date case: only the fraction 0.25 is taken, and the day in 2000 does not
    // replace 1 January 2026.
    edit.setTime(serial(2000, 1, 1) + 0.25);
    // The expected time comes from the same formatter, so the check fixes the two spaces between
    // the parts without depending on how times are written.
    EXPECT_EQ(edit.text(), QStringLiteral("01/01/2026  ") + TDate(0.25).asTimeString(0));
    edit.setDateFormat(3);
    EXPECT_TRUE(edit.text().startsWith(QStringLiteral("January 1, 2026  ")));
}

TEST_F(DateTimeEditTest, TheCalendarShowsTheDaysOfTheMonthInTheirWeekdayColumns)
{
    struct Case {
        int year;
        int month;
        int firstButton;
        int days;
    };
    // Buttons count from 0 in the Sunday column, so a month starting on a Thursday begins at
    // button 4. August 2026 runs from button 6 to 6 + 31 - 1 = 36, which lies in the sixth row of
    // seven.
    const Case cases[] = {
        {2024, 2, 4, 29},  // leap February, starting on a Thursday
        {2026, 2, 0, 28},  // starting on a Sunday: four full weeks
        {2026, 8, 6, 31},  // starting on a Saturday: six rows
        {2100, 2, 1, 28},  // no leap year
        {1900, 1, 1, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.year).arg(c.month).toStdString());
        // The 15th exists in every month, and none of these months holds the fixed today, so the
        // mark checked below can only be that of the held day.
        form->date->setDate(serial(c.year, c.month, 15));
        openCalendar();
        EXPECT_EQ(form->date->shownYear(), c.year);
        EXPECT_EQ(form->date->shownMonth(), c.month);
        EXPECT_EQ(TDateTimeEdit::firstDayButton(c.year, c.month), c.firstButton);
        EXPECT_EQ(form->date->yearButton()->text(), QString::number(c.year));
        for (int j = 0; j < TDateTimeEdit::dayButtonCount; ++j) {
            TLiteSpeedButton* b = form->date->dayButton(j);
            // For August 2026, button 6 gives day 1 and button 36 gives day 31. Button 5 gives 0
            // and button 37 gives 32, so both must be blank and disabled.
            const int day = j - c.firstButton + 1;
            const bool inMonth = day >= 1 && day <= c.days;
            EXPECT_EQ(b->text(), inMonth ? QString::number(day) : QString()) << j;
            EXPECT_EQ(b->isEnabled(), inMonth) << j;
        }
        // The held day is marked.
        TLiteSpeedButton* held = form->date->dayButton(c.firstButton + 14);
        // Held day and today are both bold; the colour tells them apart, navy here and the
        // highlight colour for today.
        EXPECT_TRUE(held->font().bold());
        EXPECT_EQ(held->palette().color(QPalette::Active, QPalette::ButtonText), toQColor(clNavy));
        // Needed before the next round, where another click on the button would otherwise close
        // this calendar instead of opening one.
        form->date->showCalendar(false);
    }
}

TEST_F(DateTimeEditTest, AnEmptyFieldOpensOnTodayWithTodayMarked)
{
    openCalendar();
    QWidget* calendar = form->date->calendar();
    EXPECT_EQ(calendar->contentsRect().size(), QSize(153, 169));
    // The last of the 42 day buttons ends exactly in the corner, so the grid is neither cut off
    // nor followed by a gap.
    EXPECT_EQ(form->date->dayButton(41)->geometry().bottomRight(), calendar->contentsRect().bottomRight());
    EXPECT_EQ(form->date->monthButton()->text(), QStringLiteral("March"));
    EXPECT_EQ(form->date->yearButton()->text(), QStringLiteral("2026"));
    const QString letters = QStringLiteral("SMTWTFS");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(form->date->weekdayHeader(i)->text(), letters.at(i));
    // 1 March 2026 is a Sunday; the 17th is today.
    TLiteSpeedButton* today = form->date->dayButton(16);
    EXPECT_EQ(today->text(), QStringLiteral("17"));
    EXPECT_TRUE(today->font().bold());
    EXPECT_EQ(today->palette().color(QPalette::Active, QPalette::ButtonText), toQColor(clHighlight));
    EXPECT_FALSE(form->date->dayButton(15)->font().bold());
    // The calendar hangs below the field.
    EXPECT_EQ(calendar->geometry().topLeft(), form->date->mapToGlobal(QPoint(-2, form->date->height())));
    quillory::test::saveScreen(calendar, QStringLiteral("date_time_edit_calendar"));

    // A day click writes the date and closes the calendar.
    QTest::mouseClick(form->date->dayButton(24), Qt::LeftButton);
    QCoreApplication::processEvents();
    // March 2026 starts at button 0, so button 24 is the 25th.
    EXPECT_FALSE(form->date->isCalendarVisible());
    EXPECT_EQ(form->date->text(), QStringLiteral("03/25/2026"));
    EXPECT_EQ(form->date->getDate(), serial(2026, 3, 25));
}

TEST_F(DateTimeEditTest, APickedDayIsShownInTheUsersDateOrder)
{
    useOrder(TSystemLocale::DateOrder::DMY);
    // Day-first, this is 3 April. Read month-first, the calendar would open on March instead.
    typeAndLeave(QStringLiteral("3/4/2026"));
    openCalendar();
    EXPECT_EQ(form->date->monthButton()->text(), QStringLiteral("April"));
    EXPECT_EQ(form->date->dayButton(3 + 2)->palette().color(QPalette::Active, QPalette::ButtonText),
              toQColor(clNavy));  // 1 April 2026 is a Wednesday
    quillory::test::saveScreen(form->date->calendar(), QStringLiteral("date_time_edit_calendar_held_day"));
    // The 1st is at button 3, so the 10th is nine further on. Its text must be 10/04/2026; written
    // month-first, it would be read back as 4 October.
    QTest::mouseClick(form->date->dayButton(3 + 9), Qt::LeftButton);
    quillory::test::saveScreen(form.get(), QStringLiteral("date_time_edit_field"));
    EXPECT_EQ(form->date->text(), QStringLiteral("10/04/2026"));
    EXPECT_EQ(form->date->getDate(), serial(2026, 4, 10));
}

// A typed day and a picked one are changes of the field (OnChange); the field writing a
// typed day again in full when it is left is not.
TEST_F(DateTimeEditTest, OnChangeIsEveryChangeButTheFieldsOwnRewrite)
{
    QSignalSpy changes(form->date, &TLiteEdit::OnChange);
    typeAndLeave(QStringLiteral("3/4/2026"));
    EXPECT_EQ(form->date->text(), QStringLiteral("03/04/2026"));
    // The field starts empty, so selecting its text removes nothing and the eight characters of
    // 3/4/2026 give exactly eight changes. A signal from the rewrite would make it nine.
    EXPECT_EQ(changes.count(), 8) << "one a typed character, none for the rewrite";
    changes.clear();
    form->date->setFocus();
    form->other->setFocus();
    EXPECT_EQ(changes.count(), 0);
    openCalendar();
    // The field holds 4 March, so the calendar opens on that month and button 9 is the 10th.
    QTest::mouseClick(form->date->dayButton(9), Qt::LeftButton);  // 1 March 2026 is a Sunday
    EXPECT_EQ(form->date->getDate(), serial(2026, 3, 10));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(DateTimeEditTest, TheArrowsStepAcrossTheTurnOfTheYear)
{
    form->date->setDate(serial(2025, 12, 24));
    openCalendar();
    QTest::mouseClick(form->date->nextButton(), Qt::LeftButton);
    EXPECT_EQ(form->date->shownYear(), 2026);
    EXPECT_EQ(form->date->shownMonth(), 1);
    EXPECT_EQ(form->date->monthButton()->text(), QStringLiteral("January"));
    // The first step back crosses the year again to December 2025, and the second reaches
    // November.
    QTest::mouseClick(form->date->previousButton(), Qt::LeftButton);
    QTest::mouseClick(form->date->previousButton(), Qt::LeftButton);
    EXPECT_EQ(form->date->shownYear(), 2025);
    EXPECT_EQ(form->date->shownMonth(), 11);
    // Only a day changes the value.
    EXPECT_EQ(form->date->heldValue(), serial(2025, 12, 24));
}

// The calendar from the keyboard: F4 or the arrow down opens it on the field's day (today
// for an empty field); the arrows move by a day and a week, Page Up and Page Down by a
// month (to its last day when it is shorter), with Ctrl by a year, into the months they
// reach; Return, Enter or Space picks the day, Escape closes and changes nothing, and a
// read-only field keeps its day.
TEST_F(DateTimeEditTest, TheCalendarIsWorkedByKeys)
{
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    // The longest run goes from 10 January 2026 by Page Up to 10 December 2025, by three weeks
    // down to 31 December, and by one day right to 1 January 2026. In the Escape case, the 5th
    // plus a day and a week is the 13th.
    const struct {
        const char* name;
        // A default QDate is invalid, and the loop turns that into the null date, which empties
        // the field.
        QDate held;  // none: an empty field
        std::pair<Qt::Key, Qt::KeyboardModifiers> opener;
        Keys keys;
        QDate reached;
        Qt::Key pick;
        bool readOnly;
    } cases[] = {
        {"an empty field opens on today",
         {},
         {Qt::Key_F4, {}},
         {{Qt::Key_Right, {}}},
         {2026, 3, 18},
         Qt::Key_Return,
         false},
        {"up into the month before",
         {2026, 3, 5},
         {Qt::Key_Down, {}},
         {{Qt::Key_Up, {}}},
         {2026, 2, 26},
         Qt::Key_Space,
         false},
        {"Page Down to a shorter month",
         {2026, 1, 31},
         {Qt::Key_Down, Qt::AltModifier},
         {{Qt::Key_PageDown, {}}},
         {2026, 2, 28},
         Qt::Key_Enter,
         false},
        {"back over the turn of the year and forward again",
         {2026, 1, 10},
         {Qt::Key_F4, {}},
         {{Qt::Key_PageUp, {}}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Down, {}}, {Qt::Key_Right, {}}},
         {2026, 1, 1},
         Qt::Key_Return,
         false},
        {"a year back from 29 February",
         {2024, 2, 29},
         {Qt::Key_F4, {}},
         {{Qt::Key_PageUp, Qt::ControlModifier}},
         {2023, 2, 28},
         Qt::Key_Return,
         false},
        {"Escape",
         {2026, 3, 5},
         {Qt::Key_F4, {}},
         {{Qt::Key_Right, {}}, {Qt::Key_Down, {}}},
         {2026, 3, 13},
         Qt::Key_Escape,
         false},
        {"a read-only field", {2026, 3, 5}, {Qt::Key_F4, {}}, {{Qt::Key_Left, {}}}, {2026, 3, 4}, Qt::Key_Return, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The one field serves all the cases, so it is made writable before the case's date is set
        // and only then takes the case's own read-only state.
        form->date->setReadOnly(false);
        form->date->setDate(c.held.isValid() ? toDateTimeSerial(c.held) : TDate::nullDate());
        form->date->setReadOnly(c.readOnly);
        const QString before = form->date->text();
        form->date->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->date, c.opener.first, c.opener.second);
        ASSERT_TRUE(form->date->isCalendarVisible());
        // The keys below are sent to the active popup, which would be null if the calendar had not
        // opened as one.
        ASSERT_EQ(QApplication::activePopupWidget(), form->date->calendar());
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(QApplication::activePopupWidget(), key, modifiers);
        EXPECT_EQ(form->date->keyboardDay(), toDateTimeSerial(c.reached));
        EXPECT_EQ(form->date->shownYear(), c.reached.year());
        EXPECT_EQ(form->date->shownMonth(), c.reached.month());
        // The day under the keyboard, and only it, shows pressed.
        const int marked = TDateTimeEdit::firstDayButton(c.reached.year(), c.reached.month()) + c.reached.day() - 1;
        // For 18 March 2026 the marked button is 0 + 18 - 1 = 17. Checking the whole grid also
        // catches a mark left behind on an earlier day or month.
        for (int j = 0; j < TDateTimeEdit::dayButtonCount; ++j)
            EXPECT_EQ(form->date->dayButton(j)->isChecked(), j == marked) << j;
        if (c.reached == QDate(2026, 3, 13))
            quillory::test::saveScreen(form->date->calendar(), QStringLiteral("date_time_edit_calendar_keyboard"));
        // The closing key comes last, since the checks and the picture above need the calendar
        // open on the reached day.
        QTest::keyClick(QApplication::activePopupWidget(), c.pick);
        EXPECT_FALSE(form->date->isCalendarVisible());
        EXPECT_EQ(QApplication::focusWidget(), form->date) << "the field has the keyboard again";
        const bool picked = c.pick != Qt::Key_Escape && !c.readOnly;
        // A picked day is written as it would be on leaving the field. After Escape, or in a
        // read-only field, the text must be the one noted before opening.
        EXPECT_EQ(form->date->text(), picked ? TDateTimeEdit::exitText(toDateTimeSerial(c.reached)) : before);
    }
}

TEST_F(DateTimeEditTest, TheMenusChooseTheMonthAndTheYearShown)
{
    form->date->setDate(serial(2026, 6, 15));
    openCalendar();
    QTest::mouseClick(form->date->monthButton(), Qt::LeftButton);
    // The menu is read straight after the click, so it has to open without blocking until a choice
    // is made.
    QMenu* months = form->date->monthMenu();
    ASSERT_NE(months, nullptr);
    ASSERT_EQ(months->actions().size(), 12);
    EXPECT_EQ(months->actions().at(8)->text(), QStringLiteral("September"));
    // Actions count from 0, so index 8 is September. Triggering an action from code does not close
    // its menu, hence the explicit close that follows.
    months->actions().at(8)->trigger();
    months->close();
    EXPECT_EQ(form->date->shownMonth(), 9);
    EXPECT_EQ(form->date->shownYear(), 2026);

    QTest::mouseClick(form->date->yearButton(), Qt::LeftButton);
    QMenu* years = form->date->yearMenu();
    ASSERT_NE(years, nullptr);
    EXPECT_TRUE(years->isVisible());
    quillory::test::saveScreen(years, QStringLiteral("date_time_edit_year_menu"));
    QToolButton* y1999 = form->date->yearMenuEntry(1999);
    ASSERT_NE(y1999, nullptr);
    QTest::mouseClick(y1999, Qt::LeftButton);
    EXPECT_FALSE(years->isVisible());
    EXPECT_EQ(form->date->shownYear(), 1999);
    // Choosing a year keeps the month chosen before, just as choosing the month kept the year. The
    // calendar stays open for a day to be picked.
    EXPECT_EQ(form->date->shownMonth(), 9);
    EXPECT_TRUE(form->date->isCalendarVisible());
}

TEST_F(DateTimeEditTest, TheYearMenuReachesFrom1900ToTwentyYearsAheadWhateverTheFormSays)
{
    // Ranges a form may carry; the menu always covers 1900 to today's year + 20.
    EXPECT_EQ(TDateTimeEdit::yearMenuRange(1910, 2009, 2030), qMakePair(1900, 2050));
    // The range is only ever widened: 1940 moves down to 1900, and 2039 moves up to 2030 + 20 =
    // 2050. The wider 1850 to 2100 below is kept as it is.
    EXPECT_EQ(TDateTimeEdit::yearMenuRange(1940, 2039, 2030), qMakePair(1900, 2050));
    EXPECT_EQ(TDateTimeEdit::yearMenuRange(1850, 2100, 2030), qMakePair(1850, 2100));

    // The later clock is set before the second field is made, so its menu has to end at 2050
    // although the form asks for 2009.
    TClock::setFixed(QDateTime(QDate(2030, 1, 5), QTime(8, 0)));
    TDateTimeEdit edit(form.get());
    edit.setFirstPopupYear(1910);
    edit.setLastPopupYear(2009);
    edit.show();
    // The calendar is opened first because the year menu opens from it, and the entries are looked
    // up only once that menu has been shown.
    edit.showCalendar(true);
    edit.popupYearMenu();
    EXPECT_NE(edit.yearMenuEntry(1900), nullptr);
    EXPECT_NE(edit.yearMenuEntry(2050), nullptr);
    EXPECT_EQ(edit.yearMenuEntry(1899), nullptr);
    EXPECT_EQ(edit.yearMenuEntry(2051), nullptr);
    // One column per decade: the years ending in 0 head their columns.
    const QPoint y1990 = edit.yearMenuEntry(1990)->pos();
    const QPoint y1999 = edit.yearMenuEntry(1999)->pos();
    const QPoint y2000 = edit.yearMenuEntry(2000)->pos();
    // 1990 and 1999 share a column with 1999 lower down; 2000 starts the next column to the right,
    // level with 1990.
    EXPECT_EQ(y1990.x(), y1999.x());
    EXPECT_LT(y1990.y(), y1999.y());
    EXPECT_GT(y2000.x(), y1990.x());
    EXPECT_EQ(y2000.y(), y1990.y());
    // Closed in the reverse order of opening, the menu before the calendar beneath it.
    edit.yearMenu()->close();
    edit.showCalendar(false);
}

TEST_F(DateTimeEditTest, TheCalendarOpensAboveTheFieldWhenItWouldReachTheScreensBottom)
{
    const QSize calendar(153, 169);
    // The point is the field's lower left corner, followed by the field's height, the calendar's
    // size and the screen's height. The calendar is placed two pixels to the left of the point.
    EXPECT_EQ(TDateTimeEdit::calendarPosition(QPoint(100, 200), 21, calendar, 768), QPoint(98, 200));
    // The last position that fits: 598 + 169 = 767, still below 768. One pixel lower the sum is
    // 768, so the calendar goes above the field, at 599 - 21 - 169 = 409.
    EXPECT_EQ(TDateTimeEdit::calendarPosition(QPoint(100, 598), 21, calendar, 768), QPoint(98, 598));
    EXPECT_EQ(TDateTimeEdit::calendarPosition(QPoint(100, 599), 21, calendar, 768), QPoint(98, 599 - 21 - 169));
}

TEST_F(DateTimeEditTest, ReadOnlyAndDisabledFieldsAreNeverChangedByTheCalendar)
{
    form->date->setDate(serial(2026, 3, 5));
    form->date->setReadOnly(true);
    openCalendar();  // shows the date
    // The click would pick 21 March. It closes the calendar as usual but must not write the day.
    QTest::mouseClick(form->date->dayButton(20), Qt::LeftButton);
    EXPECT_FALSE(form->date->isCalendarVisible());
    EXPECT_EQ(form->date->text(), QStringLiteral("03/05/2026"));
    EXPECT_EQ(form->date->getDate(), serial(2026, 3, 5));

    // Read-only is lifted first, so that being disabled is the only thing left to protect the
    // value.
    form->date->setReadOnly(false);
    form->date->setEnabled(false);
    EXPECT_FALSE(form->date->calendarButton()->isEnabled());
    // Called directly, because the disabled button takes no click.
    form->date->showCalendar(true);
    QTest::mouseClick(form->date->dayButton(20), Qt::LeftButton);
    EXPECT_EQ(form->date->text(), QStringLiteral("03/05/2026"));
    EXPECT_EQ(form->date->heldValue(), serial(2026, 3, 5));
}

TEST_F(DateTimeEditTest, TheCalendarButtonClosesAnOpenCalendar)
{
    openCalendar();
    // Called directly rather than by mouse, since Qt gives mouse presses to an open popup first.
    form->date->buttonClick();
    EXPECT_FALSE(form->date->isCalendarVisible());
    // The button sits inside the field's right end and the text stops short of it.
    const QRect button = form->date->calendarButton()->geometry();
    EXPECT_EQ(button.width(), 20);
    EXPECT_LE(button.right(), form->date->width() - 1);
    // The text margin equals the button's width, so long text cannot run beneath the button.
    EXPECT_EQ(form->date->textMargins().right(), 20);
    form->date->setBorderStyle(bsNone);
    EXPECT_TRUE(form->date->calendarButton()->autoRaise());
    // Starting 21 pixels from the right edge and 20 wide, the button leaves one pixel free at the
    // right, and one each above and below.
    EXPECT_EQ(form->date->calendarButton()->geometry(),
              QRect(form->date->width() - 21, 1, 20, form->date->height() - 2));
}

}  // namespace
