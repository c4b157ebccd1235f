#pragma once
// The program's date field: a one-line edit with a calendar button at its right end that
// drops down a month calendar. The user types a date in any form the date value reads
// (in the user's date order) or picks a day; callers read and write Date and Time. On
// leaving the field a typed date is written back in the user's date order with a
// four-digit year, so it reads back as the same date. Read-only and disabled fields are
// never changed by the calendar.
#include <QDate>
#include <QIcon>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include "foundation/Date.h"
#include "foundation/VantrellException.h"
#include "platform/DateTime.h"
#include "ui/controls/LiteEdit.h"

class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;
class TLiteSpeedButton;
class TCalendarPopup;

QUILLORY_UNIT_ERROR(EDateTimeEditError, "TDateTimeEdit::");

enum TDateTimeStyle { dtDateOnly, dtTimeOnly, dtDateTime };
enum TEditBorderStyle { bsNone, bsSingle };

class TDateTimeEdit : public TLiteEdit {
    Q_OBJECT
public:
    static constexpr int dayButtonCount = 42;
    static constexpr int buttonWidth = 20;
    // The calendar's client area.
    static constexpr int calendarWidth = 153;
    static constexpr int calendarHeight = 169;
    // The years every calendar offers at least: 1900 (the first year a typed date is read
    // in) to this many years ahead.
    static constexpr int earliestPopupYear = TDate::firstYear;
    static constexpr int popupYearsAhead = 20;

    explicit TDateTimeEdit(QWidget* parent = nullptr);
    ~TDateTimeEdit() override;

    TDateTimeStyle getDateTimeStyle() const { return m_style; }
    void setDateTimeStyle(TDateTimeStyle value);
    // The date part of the value the text spells (read first).
    TDateTime getDate();
    void setDate(TDateTime value);
    // The time part of the value the text spells (read first).
    TDateTime getTime();
    void setTime(TDateTime value);
    int getDateFormat() const { return m_dateFormat; }
    void setDateFormat(int value);
    int getTimeFormat() const { return m_timeFormat; }
    void setTimeFormat(int value);
    bool getValidateOnExit() const { return m_validateOnExit; }
    void setValidateOnExit(bool value) { m_validateOnExit = value; }
    bool getRefreshOnExit() const { return m_refreshOnExit; }
    void setRefreshOnExit(bool value) { m_refreshOnExit = value; }
    // A text that is no date is emptied after its warning when the field is left, unless
    // the field keeps it for the user to mend (a window that refuses it with its own check).
    bool getKeepsUnreadable() const { return m_keepsUnreadable; }
    void setKeepsUnreadable(bool value) { m_keepsUnreadable = value; }
    TEditBorderStyle getBorderStyle() const { return hasFrame() ? bsSingle : bsNone; }
    void setBorderStyle(TEditBorderStyle value);
    // The year menu covers these years, and always at least 1900 to this year + 20.
    int getFirstPopupYear() const { return m_firstPopupYear; }
    void setFirstPopupYear(int value) { m_firstPopupYear = value; }
    int getLastPopupYear() const { return m_lastPopupYear; }
    void setLastPopupYear(int value) { m_lastPopupYear = value; }

    // The value held now (as last read or written).
    TDateTime heldValue() const { return m_value; }
    // Reads the text into the held value (a text that is no date warns and gives the
    // invalid date); the text itself is not changed.
    void validate();
    // Writes the held value into the text as the style and layouts say.
    void refreshText();

    // The calendar.
    void showCalendar(bool visible);
    bool isCalendarVisible() const;
    void buttonClick();
    // Shows the month of a date in the calendar.
    void showMonth(TDateTime date);
    int shownYear() const { return m_shownYear; }
    int shownMonth() const { return m_shownMonth; }
    // The day the keyboard is on in the open calendar (its button is shown pressed): the
    // field's day or today when the calendar opens; the arrows move it by a day or a week,
    // Page Up and Page Down by a month (with Ctrl by a year), and Return, Enter or Space
    // picks it as a click on it does.
    TDateTime keyboardDay() const;

    TLiteSpeedButton* calendarButton() const { return m_button; }
    // The drop-down calendar; none until it is first opened.
    QWidget* calendar() const;
    // The calendar's parts, built on first show (nullptr before).
    TLiteSpeedButton* dayButton(int index) const;
    TLiteSpeedButton* monthButton() const { return m_monthButton; }
    TLiteSpeedButton* yearButton() const { return m_yearButton; }
    TLiteSpeedButton* previousButton() const { return m_previousButton; }
    TLiteSpeedButton* nextButton() const { return m_nextButton; }
    QLabel* weekdayHeader(int index) const;
    // The menus, built on first use (nullptr before).
    QMenu* monthMenu() const { return m_monthMenu; }
    QMenu* yearMenu() const { return m_yearMenu; }
    // The year menu's entry for a year (nullptr when the menu has none).
    QToolButton* yearMenuEntry(int year) const;
    // Opens the month or the year menu (as a click on its button does).
    void popupMonthMenu();
    void popupYearMenu();

    // The first and last year of the year menu for the given properties.
    static QPair<int, int> yearMenuRange(int firstPopupYear, int lastPopupYear, int currentYear);
    // The day button that carries the first of a month (0 for a Sunday .. 6 for a Saturday).
    static int firstDayButton(int year, int month);
    // Where the calendar opens: below the edit when it fits above the screen's bottom,
    // else above the edit.
    static QPoint calendarPosition(const QPoint& editBottomLeft, int editHeight, const QSize& calendarSize,
                                   int screenBottom);
    // The text a date is written back as on leaving the field: the user's date order,
    // two-digit day and month and a four-digit year; empty when no date is set.
    static QString exitText(TDateTime value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TCalendarPopup;
    void placeButton();
    void buildCalendar();
    void buildYearMenu();
    void buildMonthMenu();
    void dayClick(int index);
    // A key pressed while the calendar is open; false for a key it does not answer.
    bool calendarKey(const QKeyEvent* event);
    // Puts the keyboard on a day, showing its month when another one is shown.
    void moveKeyboardDay(const QDate& day);
    void markKeyboardDay();
    void arrowClick(bool forward);
    void chooseYear(int year);
    void chooseMonth(int month);
    void calendarHidden();
    static QIcon calendarGlyph();
    // A pop-up or another window taking the keyboard for a while: the field is not left.
    static bool isPassingFocus(Qt::FocusReason reason);

    TDateTimeStyle m_style = dtDateOnly;
    TDateTime m_value = 0.0;
    int m_dateFormat = 1;
    int m_timeFormat = 0;
    bool m_validateOnExit = true;
    bool m_refreshOnExit = true;
    bool m_keepsUnreadable = false;
    int m_firstPopupYear = earliestPopupYear;
    int m_lastPopupYear = earliestPopupYear;
    int m_shownYear = 0;
    int m_shownMonth = 0;
    QDate m_keyboardDay;
    bool m_calendarBuilt = false;
    bool m_refocusOnHide = false;
    // Between entering and leaving the field.
    bool m_entered = false;

    TLiteSpeedButton* m_button = nullptr;
    TCalendarPopup* m_calendar = nullptr;
    TLiteSpeedButton* m_previousButton = nullptr;
    TLiteSpeedButton* m_monthButton = nullptr;
    TLiteSpeedButton* m_yearButton = nullptr;
    TLiteSpeedButton* m_nextButton = nullptr;
    QLabel* m_weekdays[7] = {};
    TLiteSpeedButton* m_days[dayButtonCount] = {};
    QMenu* m_monthMenu = nullptr;
    QMenu* m_yearMenu = nullptr;
};
