/*
 * Keeps a text field and a held date-time serial in step and runs a month calendar that drops down
 * below or above the field. Typed text reaches the held value through validate(), while the
 * setters change the held value and then rewrite the text from it. The calendar is built at its
 * first opening; showMonth() records the shown year and month and fills the day buttons, and a
 * picked day goes back through setDate(). The pop-up window hands its keys and its closing to the
 * edit, which moves the keyboard's day and takes the focus back. The passing of focus to a pop-up
 * or another window does not count as leaving the field.
 */
#include "ui/controls/DateTimeEdit.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

#include "foundation/Date.h"
#include "foundation/IsXxx.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"
#include "ui/controls/LiteSpeedButton.h"

// The drop-down calendar: a pop-up window that closes when the user clicks elsewhere.
// A click on the edit's own calendar button closes it without opening it again.
class TCalendarPopup : public QFrame {
public:
    // The edit is the Qt parent as well as m_edit, so the pop-up is destroyed with the edit and
    // needs no deleting of its own.
    explicit TCalendarPopup(TDateTimeEdit* edit) : QFrame(edit, Qt::Popup | Qt::FramelessWindowHint), m_edit(edit)
    {
        setObjectName(QStringLiteral("frmCalendar"));
        setWindowTitle(QStringLiteral("Calendar"));
        // A one-pixel outline around the 153 x 169 client area.
        setFrameShape(QFrame::Box);
        setLineWidth(1);
        // The client area follows from the day grid: seven columns 22 apart and 21 wide end at 6 *
        // 22 + 21 = 153, six rows starting at 38 end at 38 + 5 * 22 + 21 = 169. The outline adds
        // one pixel on either side.
        setFixedSize(TDateTimeEdit::calendarWidth + 2, TDateTimeEdit::calendarHeight + 2);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::Button, Qt::white);
        setPalette(p);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The press is tested in the pop-up's own coordinates, but the button belongs to another
        // window, so the two are compared in screen coordinates.
        const QPoint global = event->globalPosition().toPoint();
        if (!rect().contains(event->position().toPoint())) {
            QWidget* button = m_edit->calendarButton();
            const QRect buttonArea(button->mapToGlobal(QPoint(0, 0)), button->size());
            // Qt replays a press that closed a pop-up to the widget beneath it. On the calendar
            // button that would open the calendar straight away again, so the replay is turned off
            // there. The attribute is set afresh at each press outside, so other places still get
            // their click.
            setAttribute(Qt::WA_NoMouseReplay, buttonArea.contains(global));
        }
        // QWidget's handler closes a pop-up on a press outside it, so the replay attribute has to
        // be settled before this call.
        QFrame::mousePressEvent(event);
    }
    void hideEvent(QHideEvent* event) override
    {
        // Hiding is the common end of a picked day, Escape and a click elsewhere, so the focus is
        // handed back from this one place.
        QFrame::hideEvent(event);
        m_edit->calendarHidden();
    }
    // The keys reach the pop-up while it is open; those the calendar does not answer
    // (Escape among them) close it as any pop-up's do.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_edit->calendarKey(event)) {
            event->accept();
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    TDateTimeEdit* m_edit;
};

namespace {

// Index 0 is Sunday, the same order of columns that firstDayButton() counts in.
const char* const kWeekdayLetters = "SMTWTFS";

TDateTime datePartOf(TDateTime value)
{
    // trunc cuts toward zero, so 2.75 gives day 2 and -1.25 gives day -1. A value that counts as
    // not set is passed through unchanged.
    return TDate::isDateSet(value) ? std::trunc(value) : value;
}

TDateTime timePartOf(TDateTime value)
{
    // The time is a positive fraction on both sides of the epoch: 2.25 and -1.25 both give 0.25.
    // An invalid value is passed through unchanged.
    return TDate::isDateValid(value) ? std::fabs(value - std::trunc(value)) : value;
}

// A date and a time of day: before the epoch the time counts away from zero.
TDateTime combine(TDateTime date, TDateTime time)
{
    // Day -1 with time 0.25 must become -1.25; adding would give -0.75, which truncates to day 0.
    return date < 0 ? date - time : date + time;
}

TLiteSpeedButton* makeCalendarButton(QWidget* parent, const QFont& font, const QRect& bounds, const QString& caption)
{
    auto* b = new TLiteSpeedButton(parent);
    b->setFont(font);
    // Positions are in the calendar's client area, inside its outline.
    b->setGeometry(bounds.translated(1, 1));
    b->setFixedSize(bounds.size());
    b->setText(caption);
    b->setCursor(Qt::ArrowCursor);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Sets the Active and Inactive colours but leaves the Disabled one alone, so a blank, disabled
// button keeps the palette's own. The font starts from the base each time, so bold does not linger
// on a button that carries another day in the next month.
void paintDay(TLiteSpeedButton* b, const QFont& base, bool bold, TColor color)
{
    QFont f = base;
    f.setBold(bold);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::Active, QPalette::ButtonText, toQColor(color));
    p.setColor(QPalette::Inactive, QPalette::ButtonText, toQColor(color));
    b->setPalette(p);
}

}  // namespace

TDateTimeEdit::TDateTimeEdit(QWidget* parent) : TLiteEdit(parent)
{
    const int year = TClock::today().year();
    m_firstPopupYear = earliestPopupYear;
    // Starting values for the year menu; yearMenuRange() widens them again when the menu is built,
    // so a narrower setting cannot shorten the menu.
    m_lastPopupYear = year + popupYearsAhead;
    setDisabledColor(clBtnFace);

    m_button = new TLiteSpeedButton(this);
    m_button->setObjectName(QStringLiteral("cmdCalendar"));
    // A child without a cursor of its own shows its parent's, which in a line edit is the text
    // beam.
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setToolTip(QStringLiteral("Calendar"));
    m_button->setIcon(calendarGlyph());
    m_button->setIconSize(QSize(11, 11));
    m_button->setAutoRaise(false);
    connect(m_button, &TLiteSpeedButton::OnClick, this, &TDateTimeEdit::buttonClick);
    // The text stops short of the button.
    setTextMargins(0, 0, buttonWidth, 0);
    // The drop-down calendar is made when it is first opened (buildCalendar).
    placeButton();
}

TDateTimeEdit::~TDateTimeEdit() = default;

QIcon TDateTimeEdit::calendarGlyph()
{
    // An 11 x 11 calendar leaf: a red binding, a frame and a grid of days; grey when
    // the button is disabled.
    auto draw = [](bool enabled) {
        QPixmap pixmap(11, 11);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        const QColor ink = enabled ? QColor(Qt::black) : QColor(Qt::gray);
        p.fillRect(0, 0, 11, 3, enabled ? QColor(192, 0, 0) : QColor(Qt::gray));
        p.setPen(ink);
        // With a one-pixel pen this outline covers 11 x 11 pixels. It comes after the binding and
        // so draws over the binding's top row and ends.
        p.drawRect(0, 0, 10, 10);
        for (int y = 5; y <= 8; y += 3)
            for (int x = 2; x <= 8; x += 2)
                p.drawPoint(x, y);
        return pixmap;
    };
    // Drawn once: every date field of every window shows the same leaf.
    static const QIcon icon = [&] {
        // Pixmaps need a running GUI application, so the first date field must be created after
        // the application object.
        QIcon leaf;
        leaf.addPixmap(draw(true), QIcon::Normal);
        leaf.addPixmap(draw(false), QIcon::Disabled);
        return leaf;
    }();
    return icon;
}

void TDateTimeEdit::placeButton()
{
    // A child of an edit that is not shown yet does not count as hidden, so the constructor's call
    // already places the button.
    if (!m_button || m_button->isHidden())
        return;
    if (hasFrame()) {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        // The button sits inside the frame at the right end: an edit 120 wide and 24 high with a
        // frame of 2 puts it at x 98, 20 wide and 20 high. The max keeps the height from going
        // negative in a very low edit.
        m_button->setGeometry(width() - buttonWidth - frame, frame, buttonWidth, std::max(0, height() - 2 * frame));
    } else {
        m_button->setGeometry(width() - buttonWidth - 1, 1, buttonWidth, std::max(0, height() - 2));
    }
}

void TDateTimeEdit::setBorderStyle(TEditBorderStyle value)
{
    failure::guarded<EDateTimeEditError>(3304, "setBorderStyle", [&] {
        // The frame is switched first because placeButton() asks hasFrame() for the layout to use.
        setFrame(value == bsSingle);
        m_button->setAutoRaise(value == bsNone);
        placeButton();
    });
}

void TDateTimeEdit::resizeEvent(QResizeEvent* event)
{
    TLiteEdit::resizeEvent(event);
    placeButton();
}

void TDateTimeEdit::setDateTimeStyle(TDateTimeStyle value)
{
    m_style = value;
    refreshText();
}

void TDateTimeEdit::setDateFormat(int value)
{
    m_dateFormat = value;
    refreshText();
}

void TDateTimeEdit::setTimeFormat(int value)
{
    m_timeFormat = value;
    refreshText();
}

// The text is rebuilt from the held value alone. Typed text that validate() has not read yet is
// overwritten, and this also holds for the setters that end here.
void TDateTimeEdit::refreshText()
{
    const TDate held(m_value);
    switch (m_style) {
    case dtDateOnly: setText(held.asDateString(m_dateFormat)); break;
    case dtTimeOnly: setText(held.asTimeString(m_timeFormat)); break;
    case dtDateTime:
        setText(held.asDateString(m_dateFormat) + QStringLiteral("  ") + held.asTimeString(m_timeFormat));
        break;
    }
}

void TDateTimeEdit::validate()
{
    // The held value is replaced whole: what the text does not spell is not filled in from the old
    // value.
    m_value = TDate(text()).asDateTime();
}

TDateTime TDateTimeEdit::getDate()
{
    // Reading first makes a typed date count before the field is left. It also means that this
    // getter changes the held value.
    validate();
    return datePartOf(m_value);
}

TDateTime TDateTimeEdit::getTime()
{
    validate();
    return timePartOf(m_value);
}

// Replaces the date and keeps the time: 10.5 written over a held 2.25 gives 10.25. An unset date
// over a set value leaves the time part, 0.25; with neither set the value becomes the zero date.
void TDateTimeEdit::setDate(TDateTime value)
{
    const bool heldSet = TDate::isDateSet(m_value);
    const bool valueSet = TDate::isDateSet(value);
    if (heldSet && valueSet)
        m_value = combine(datePartOf(value), timePartOf(m_value));
    else if (valueSet)
        m_value = datePartOf(value);
    else if (heldSet)
        m_value = timePartOf(m_value);
    else
        m_value = TDate::zeroDate();
    refreshText();
}

// The mirror of setDate(): 10.5 written over a held 2.25 gives 2.5, and an unset time leaves the
// bare date, 2.
void TDateTimeEdit::setTime(TDateTime value)
{
    const bool heldSet = TDate::isDateSet(m_value);
    const bool valueSet = TDate::isDateSet(value);
    if (heldSet && valueSet)
        m_value = combine(datePartOf(m_value), timePartOf(value));
    else if (valueSet)
        m_value = timePartOf(value);
    else if (heldSet)
        m_value = datePartOf(m_value);
    else
        m_value = TDate::zeroDate();
    refreshText();
}

QString TDateTimeEdit::exitText(TDateTime value)
{
    // The layout is fixed at 1 whatever setDateFormat() chose, so leaving the field can change how
    // the date looks.
    return TDate(value).asDateString(1);
}

bool TDateTimeEdit::isPassingFocus(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

void TDateTimeEdit::focusInEvent(QFocusEvent* event)
{
    // Coming back from the calendar or from another window is no new visit of the field.
    if (m_entered && isPassingFocus(event->reason())) {
        // Past the edit's own handler on purpose: no enter message, no undo entry.
        QLineEdit::focusInEvent(event);  // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    // A passing reason without an earlier entry also gets here, as when a window is activated with
    // this field as its first focus, and counts as a real entry.
    m_entered = true;
    failure::guarded<EDateTimeEditError>(3300, "doEnter", [&] { TLiteEdit::focusInEvent(event); });
}

void TDateTimeEdit::focusOutEvent(QFocusEvent* event)
{
    // The calendar taking the keyboard, or the user turning to another window, does not
    // leave the field.
    if (isPassingFocus(event->reason())) {
        // Past the edit's own handler on purpose: no exit message.
        QLineEdit::focusOutEvent(event);  // NOLINT(bugprone-parent-virtual-call)
        // m_entered stays set, which is how focusInEvent() knows the return as the same visit.
        return;
    }
    m_entered = false;
    failure::guarded<EDateTimeEditError>(3301, "doExit", [&] {
        TLiteEdit::focusOutEvent(event);
        // A typed date is written back in the user's date order. Only a date field is
        // rewritten (a time would be lost), and a read-only one holds nothing typed.
        if (!m_refreshOnExit || m_style != dtDateOnly || isReadOnly())
            return;
        const TDate typed(text());
        // Without this stop an unreadable text would go on to exitText() and the field would be
        // emptied.
        if (m_keepsUnreadable && !TDate::isDateSet(typed.asDateTime()))
            return;
        // Text that already has the exit form is left alone, so no needless change is made. The
        // rewriting touches the text and not the held value.
        const QString rewritten = exitText(typed.asDateTime());
        if (rewritten != text())
            rewriteText([&] { setText(rewritten); });
    });
}

void TDateTimeEdit::keyPressEvent(QKeyEvent* event)
{
    failure::guarded<EDateTimeEditError>(3302, "keyDown", [&] {
        TLiteEdit::keyPressEvent(event);
        // F4 and the arrow down open the calendar, as they open the program's lists.
        const bool opener =
            (event->key() == Qt::Key_F4 && !(event->modifiers() & Qt::AltModifier)) || event->key() == Qt::Key_Down;
        if (opener && isEnabled() && m_button->isEnabled() && !isCalendarVisible()) {
            event->accept();
            buttonClick();
        }
    });
}

// --- the calendar ---------------------------------------------------------------------

QWidget* TDateTimeEdit::calendar() const
{
    return m_calendar;
}

bool TDateTimeEdit::isCalendarVisible() const
{
    return m_calendar && m_calendar->isVisible();
}

TLiteSpeedButton* TDateTimeEdit::dayButton(int index) const
{
    return index >= 0 && index < dayButtonCount ? m_days[index] : nullptr;
}

QLabel* TDateTimeEdit::weekdayHeader(int index) const
{
    return index >= 0 && index < 7 ? m_weekdays[index] : nullptr;
}

void TDateTimeEdit::buttonClick()
{
    failure::guarded<EDateTimeEditError>(3306, "buttonClick", [&] {
        // The text is read before the calendar opens, so that it opens on the date just typed and
        // not on the last one held.
        validate();
        showCalendar(!isCalendarVisible());
    });
}

// With the screen's bottom at 1080 and a calendar 171 high, an edit ending at y 500 opens it
// there, since 671 is less than 1080. One ending at 950 and 24 high would need 1121, so the
// calendar goes to 950 - 24 - 171 = 755 and ends at the edit's top. A calendar that would reach
// exactly 1080 also goes above.
QPoint TDateTimeEdit::calendarPosition(const QPoint& editBottomLeft, int editHeight, const QSize& calendarSize,
                                       int screenBottom)
{
    const int left = editBottomLeft.x() - 2;
    if (calendarSize.height() + editBottomLeft.y() < screenBottom)
        return QPoint(left, editBottomLeft.y());
    return QPoint(left, editBottomLeft.y() - editHeight - calendarSize.height());
}

void TDateTimeEdit::showCalendar(bool visible)
{
    failure::guarded<EDateTimeEditError>(3305, "showCalendar", [&] {
        // Asking for the state it is already in does nothing, so an open calendar is not reset to
        // the held date.
        if (visible == isCalendarVisible())
            return;
        if (visible) {
            buildCalendar();
            const QPoint corner = mapToGlobal(QPoint(0, height()));
            const QScreen* shown = screen();
            // QRect::bottom() is the last row inside, 1079 on a screen 1080 high, hence the + 1.
            // Without a screen the made-up bottom is far enough down for the calendar to open
            // below.
            const int bottom = shown ? shown->geometry().bottom() + 1 : corner.y() + 2 * calendarHeight;
            m_calendar->move(calendarPosition(corner, height(), m_calendar->size(), bottom));
            const TDateTime opened = TDate::isDateSet(m_value) ? m_value : TDate::today();
            // Set before showMonth(), which ends by marking this day and would otherwise mark the
            // one from the last opening.
            m_keyboardDay = fromDateTimeSerial(opened).date();
            showMonth(opened);
            // Armed for one hiding; calendarHidden() clears it, so a hide that follows no opening
            // does not pull the focus here.
            m_refocusOnHide = true;
            m_calendar->show();
        } else {
            m_calendar->hide();
        }
    });
}

void TDateTimeEdit::calendarHidden()
{
    // Closed by a day, by Escape or by a click elsewhere: the field has the focus again
    // (a click elsewhere then moves it on to what was clicked).
    if (m_refocusOnHide && isEnabled() && isVisible() && QApplication::focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
    m_refocusOnHide = false;
}

void TDateTimeEdit::buildCalendar()
{
    // Both showCalendar() and showMonth() call this, so a second run must not add another set of
    // buttons.
    if (m_calendarBuilt)
        return;
    if (!m_calendar) {
        m_calendar = new TCalendarPopup(this);
        m_calendar->hide();
    }
    const QFont base = font();
    // The four header buttons fill the 153 pixels with one-pixel gaps: 0 to 20, 22 to 86, 88 to
    // 130 and 132 to 152.
    m_previousButton = makeCalendarButton(m_calendar, base, QRect(0, 0, 21, 21), QStringLiteral("<"));
    m_previousButton->setObjectName(QStringLiteral("cmdPreviousMonth"));
    m_monthButton = makeCalendarButton(m_calendar, base, QRect(22, 0, 65, 21), QString());
    m_monthButton->setObjectName(QStringLiteral("cmdMonth"));
    m_yearButton = makeCalendarButton(m_calendar, base, QRect(88, 0, 43, 21), QString());
    m_yearButton->setObjectName(QStringLiteral("cmdYear"));
    m_nextButton = makeCalendarButton(m_calendar, base, QRect(132, 0, 21, 21), QStringLiteral(">"));
    m_nextButton->setObjectName(QStringLiteral("cmdNextMonth"));
    connect(m_previousButton, &TLiteSpeedButton::OnClick, this, [this] { arrowClick(false); });
    connect(m_nextButton, &TLiteSpeedButton::OnClick, this, [this] { arrowClick(true); });
    connect(m_monthButton, &TLiteSpeedButton::OnClick, this, &TDateTimeEdit::popupMonthMenu);
    connect(m_yearButton, &TLiteSpeedButton::OnClick, this, &TDateTimeEdit::popupYearMenu);

    QFont bold = base;
    bold.setBold(true);
    for (int i = 0; i < 7; ++i) {
        auto* header = new QLabel(QString(QLatin1Char(kWeekdayLetters[i])), m_calendar);
        header->setObjectName(QStringLiteral("lblWeekday%1").arg(i));
        header->setFont(bold);
        header->setAlignment(Qt::AlignCenter);
        // The labels do not go through makeCalendarButton(), so the one-pixel shift for the
        // outline is written into x and y here.
        header->setGeometry(22 * i + 1, 23, 21, 15);
        m_weekdays[i] = header;
    }
    for (int j = 0; j < dayButtonCount; ++j) {
        // Six rows of seven hold any month: 31 days starting on a Saturday use buttons 6 to 36.
        // Button 10 is column 3 of row 1, at x 66 and y 60.
        auto* day = makeCalendarButton(m_calendar, base, QRect(22 * (j % 7), 22 * (j / 7) + 38, 21, 21), QString());
        day->setObjectName(QStringLiteral("cmdDay%1").arg(j));
        // The day the keyboard is on shows pressed.
        day->setCheckable(true);
        connect(day, &TLiteSpeedButton::OnClick, this, [this, j] { dayClick(j); });
        m_days[j] = day;
    }
    m_calendarBuilt = true;
}

int TDateTimeEdit::firstDayButton(int year, int month)
{
    // QDate counts Monday 1 .. Sunday 7; the calendar's weeks start on Sunday.
    return QDate(year, month, 1).dayOfWeek() % 7;
}

// Changes what the calendar shows and never the held value. The year and month stored here are
// what the arrows, the menus and dayClick() work from, so it must have run before them.
void TDateTimeEdit::showMonth(TDateTime date)
{
    buildCalendar();
    const QDate shown = fromDateTimeSerial(date).date();
    m_shownYear = shown.year();
    m_shownMonth = shown.month();

    // 0 stands for no such day in the shown month; it matches no button because the days start at
    // 1.
    int selected = 0;
    if (TDate::isDateSet(m_value)) {
        const QDate held = fromDateTimeSerial(m_value).date();
        if (held.year() == m_shownYear && held.month() == m_shownMonth)
            selected = held.day();
    }
    const QDate now = TClock::today();
    const int today = now.year() == m_shownYear && now.month() == m_shownMonth ? now.day() : 0;

    const TDate first(toDateTimeSerial(QDate(m_shownYear, m_shownMonth, 1)));
    m_monthButton->setText(first.asFormattedString(QStringLiteral("mmmm")));
    m_yearButton->setText(QString::number(m_shownYear));

    const int firstButton = firstDayButton(m_shownYear, m_shownMonth);
    const int days = daysInMonth(m_shownMonth, m_shownYear);
    const QFont base = font();
    for (int j = 0; j < dayButtonCount; ++j) {
        TLiteSpeedButton* b = m_days[j];
        // March 2024 starts on a Friday, so firstButton is 5: button 4 gives day 0 and stays
        // blank, button 5 is the 1st and button 35 the 31st.
        const int day = j - firstButton + 1;
        if (day < 1 || day > days) {
            b->setText(QString());
            b->setEnabled(false);
            paintDay(b, base, false, clBlack);
            continue;
        }
        b->setText(QString::number(day));
        b->setEnabled(true);
        // Today is tested first, so a held date that is also today gets today's colour.
        if (day == today)
            paintDay(b, base, true, clHighlight);
        else if (day == selected)
            paintDay(b, base, true, clNavy);
        else
            paintDay(b, base, false, clBlack);
    }
    // The keyboard stays on the same day of the month shown (or its last day).
    if (m_keyboardDay.isValid() && (m_keyboardDay.year() != m_shownYear || m_keyboardDay.month() != m_shownMonth))
        m_keyboardDay = QDate(m_shownYear, m_shownMonth, std::min(m_keyboardDay.day(), days));
    // Marking comes last because it needs the shown month and the adjusted day. The adjustment is
    // lasting: an arrow click from 31 January 2023 puts the keyboard on 28 February, and the next
    // click back leaves it on 28 January.
    markKeyboardDay();
}

TDateTime TDateTimeEdit::keyboardDay() const
{
    return isCalendarVisible() && m_keyboardDay.isValid() ? toDateTimeSerial(m_keyboardDay) : TDate::nullDate();
}

void TDateTimeEdit::markKeyboardDay()
{
    const bool shown =
        m_keyboardDay.isValid() && m_keyboardDay.year() == m_shownYear && m_keyboardDay.month() == m_shownMonth;
    // -1 matches no button, so all are released when the keyboard's day is not in the shown month.
    // Setting all the buttons also clears the checked state that a mouse click leaves on a
    // checkable one.
    const int marked = shown ? firstDayButton(m_shownYear, m_shownMonth) + m_keyboardDay.day() - 1 : -1;
    for (int j = 0; j < dayButtonCount; ++j)
        if (m_days[j])
            m_days[j]->setChecked(j == marked);
}

void TDateTimeEdit::moveKeyboardDay(const QDate& day)
{
    // A step out of the years 1 to 9999 is ignored and the mark stays where it was.
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        return;
    // Stored before showMonth(), which then finds the day already in the month it shows and does
    // not adjust it.
    m_keyboardDay = day;
    if (day.year() != m_shownYear || day.month() != m_shownMonth)
        showMonth(toDateTimeSerial(QDate(day.year(), day.month(), 1)));
    else
        markKeyboardDay();
}

// The return value tells the pop-up whether the key was used; on false its base handler gets the
// key, which is how Escape closes the calendar.
bool TDateTimeEdit::calendarKey(const QKeyEvent* event)
{
    return failure::guarded<EDateTimeEditError>(3302, "keyDown", [&] {
        if (!isCalendarVisible() || !m_keyboardDay.isValid())
            return false;
        const bool byYear = event->modifiers() & Qt::ControlModifier;
        switch (event->key()) {
        case Qt::Key_Left: moveKeyboardDay(m_keyboardDay.addDays(-1)); return true;
        case Qt::Key_Right: moveKeyboardDay(m_keyboardDay.addDays(1)); return true;
        case Qt::Key_Up: moveKeyboardDay(m_keyboardDay.addDays(-7)); return true;
        case Qt::Key_Down: moveKeyboardDay(m_keyboardDay.addDays(7)); return true;
        case Qt::Key_PageUp:
            // QDate keeps to the month's end when the day does not exist: a month back from 31
            // March 2023 is 28 February.
            moveKeyboardDay(byYear ? m_keyboardDay.addYears(-1) : m_keyboardDay.addMonths(-1));
            return true;
        case Qt::Key_PageDown:
            moveKeyboardDay(byYear ? m_keyboardDay.addYears(1) : m_keyboardDay.addMonths(1));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        // The reverse of the numbering in showMonth(): 15 March 2024 is button 5 + 15 - 1 = 19.
        case Qt::Key_Space: dayClick(firstDayButton(m_shownYear, m_shownMonth) + m_keyboardDay.day() - 1); return true;
        default: return false;
        }
    });
}

void TDateTimeEdit::dayClick(int index)
{
    TLiteSpeedButton* b = dayButton(index);
    // The calendar only shows a read-only or disabled field's date; it never changes it.
    if (b && !isReadOnly() && isEnabled()) {
        // The caption is the day number, so this agrees with what showMonth() last wrote. The
        // range check that follows keeps a caption that is no day of the month from reaching
        // QDate.
        const int day = TToolbox::leadingInteger(b->text());
        if (day >= 1 && day <= daysInMonth(m_shownMonth, m_shownYear))
            setDate(toDateTimeSerial(QDate(m_shownYear, m_shownMonth, day)));
    }
    // Closes the calendar in all cases, also when the index was out of range or the field may not
    // be changed.
    showCalendar(false);
}

void TDateTimeEdit::arrowClick(bool forward)
{
    // Stepping from the 1st avoids any cut at a month's end and carries the year along: December
    // 2024 goes to January 2025.
    const QDate first = QDate(m_shownYear, m_shownMonth, 1).addMonths(forward ? 1 : -1);
    showMonth(toDateTimeSerial(first));
}

void TDateTimeEdit::chooseYear(int year)
{
    // The entries are tool buttons inside a widget action, so a click on one does not close the
    // menu as a plain menu item would.
    if (m_yearMenu)
        m_yearMenu->close();
    if (year >= 1 && year <= 9999)
        showMonth(toDateTimeSerial(QDate(year, m_shownMonth, 1)));
}

void TDateTimeEdit::chooseMonth(int month)
{
    if (month >= 1 && month <= 12)
        showMonth(toDateTimeSerial(QDate(m_shownYear, month, 1)));
}

// In 2024 the settings 1950 and 2000 give 1900 to 2044, while 1850 and 2060 are kept as they are.
// The settings can widen the range but not narrow it.
QPair<int, int> TDateTimeEdit::yearMenuRange(int firstPopupYear, int lastPopupYear, int currentYear)
{
    // However the field was set up, the menu reaches from 1900 to 20 years ahead.
    const int first = std::clamp(std::min(firstPopupYear, earliestPopupYear), 1, 9999);
    // The lower limit is the first year found above, so the range never runs backwards.
    const int last = std::clamp(std::max(lastPopupYear, currentYear + popupYearsAhead), first, 9999);
    return {first, last};
}

// The menu is a child of the calendar, so buildCalendar() must have run. It is built once from the
// year settings, which therefore have to be set before it is first opened.
void TDateTimeEdit::buildYearMenu()
{
    if (m_yearMenu)
        return;
    m_yearMenu = new QMenu(m_calendar);
    m_yearMenu->setObjectName(QStringLiteral("menuYears"));
    const QPair<int, int> range = yearMenuRange(m_firstPopupYear, m_lastPopupYear, TClock::today().year());
    // One column per decade, the years ending in 0 at the top.
    auto* grid = new QWidget(m_yearMenu);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    const int firstDecade = range.first / 10;
    for (int year = range.first; year <= range.second; ++year) {
        auto* entry = new QToolButton(grid);
        // yearMenuEntry() finds the entry by this name, so the two patterns must stay the same.
        entry->setObjectName(QStringLiteral("year%1").arg(year));
        entry->setText(QString::number(year));
        entry->setAutoRaise(true);
        entry->setFocusPolicy(Qt::NoFocus);
        entry->setProperty("Tag", year);
        connect(entry, &QToolButton::clicked, this, [this, year] { chooseYear(year); });
        // The last digit is the row and the decade the column: with a menu from 1900, the year
        // 1987 goes to row 7, column 198 - 190 = 8.
        layout->addWidget(entry, year % 10, year / 10 - firstDecade);
    }
    auto* action = new QWidgetAction(m_yearMenu);
    action->setDefaultWidget(grid);
    m_yearMenu->addAction(action);
}

QToolButton* TDateTimeEdit::yearMenuEntry(int year) const
{
    return m_yearMenu ? m_yearMenu->findChild<QToolButton*>(QStringLiteral("year%1").arg(year)) : nullptr;
}

void TDateTimeEdit::buildMonthMenu()
{
    if (m_monthMenu)
        return;
    m_monthMenu = new QMenu(m_calendar);
    m_monthMenu->setObjectName(QStringLiteral("menuMonths"));
    for (int month = 1; month <= 12; ++month) {
        // The year is of no account here; the date serves to get the month's name from the same
        // format the calendar's month button uses.
        const TDate first(toDateTimeSerial(QDate(2001, month, 1)));
        QAction* item = m_monthMenu->addAction(first.asFormattedString(QStringLiteral("mmmm")));
        item->setData(month);
        connect(item, &QAction::triggered, this, [this, month] { chooseMonth(month); });
    }
}

void TDateTimeEdit::popupYearMenu()
{
    // Creates the button the menu hangs from and the pop-up that owns the menu, so it has to come
    // before both other steps.
    buildCalendar();
    buildYearMenu();
    m_yearMenu->popup(m_yearButton->mapToGlobal(QPoint(0, m_yearButton->height())));
}

void TDateTimeEdit::popupMonthMenu()
{
    // The same order as for the year menu: the calendar first, then its menu, then the position
    // taken from its button.
    buildCalendar();
    buildMonthMenu();
    m_monthMenu->popup(m_monthButton->mapToGlobal(QPoint(0, m_monthButton->height())));
}
