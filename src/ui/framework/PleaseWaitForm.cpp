/*
 * Builds the wait window and drives it around a job on the main thread. A start raises a depth
 * count, step counts the work and now and then refreshes the window, and stop lowers the depth and
 * hides the window at 0, so each start needs its own stop. Escape, a close and the Cancel button
 * only set a flag, which step hands back; the job itself has to look at it and end. The refreshes
 * are paced by a clock that can be replaced.
 */
#include "ui/framework/PleaseWaitForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <ctime>

#include "foundation/EventPump.h"
#include "foundation/MousePointer.h"
#include "ui/framework/Marquee.h"

namespace {

TfrmPleaseWait* g_instance = nullptr;

// Holds the replacement clock; while it is empty, refreshClockNow reads the system's. Being a
// local static, it exists as soon as anyone asks for it, whatever the order of start-up.
std::function<qint64()>& refreshClock()
{
    static std::function<qint64()> value;
    return value;
}

// Milliseconds on the clock that paces the refreshes. A job looks at it at every step, and
// a long code list takes thousands of steps in a few milliseconds: the coarse monotonic
// clock, which reads without asking the hardware, is fine enough for an interval of
// kRefreshInterval (it moves every few milliseconds at most).
qint64 refreshClockNow()
{
    if (refreshClock())
        return refreshClock()();
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) {
        // Starts at the first call that gets here, so it counts from about 0. That is enough,
        // because the readings are only subtracted from each other.
        static const QElapsedTimer monotonic = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return monotonic.elapsed();
    }
    // 12 s and 345678901 ns give 12000 + 345 = 12345 ms. Widening to qint64 before multiplying
    // keeps the product from overflowing a narrower type.
    return qint64(now.tv_sec) * 1000 + qint64(now.tv_nsec) / 1000000;
}

// A plain child widget does not fill its own background, so the colour in the palette shows only
// with autoFillBackground set.
QWidget* panel(QWidget* parent, const QColor& colour)
{
    auto* widget = new QWidget(parent);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return widget;
}

}  // namespace

TfrmPleaseWait& TfrmPleaseWait::instance()
{
    if (!g_instance)
        g_instance = new TfrmPleaseWait;
    return *g_instance;
}

void TfrmPleaseWait::setClock(std::function<qint64()> value)
{
    refreshClock() = std::move(value);
}

IPleaseWaitForm* TfrmPleaseWait::install()
{
    // The caller gets the earlier form back and can reinstall it later.
    return TPleaseWait::setForm(&instance());
}

TfrmPleaseWait::TfrmPleaseWait()
    : QDialog(nullptr,
              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmPleaseWait"));
    setWindowTitle(QStringLiteral("Please Wait"));
    setFixedSize(520, 288);
    // The window the person works in keeps the keyboard: this one asks the window manager
    // for it neither when it shows nor when it is clicked. Nor is it modal to the window
    // system, which would hand it the keyboard whenever the window manager gives it to
    // another window of the program meanwhile, and leave it with nobody once this one
    // hides.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont formFont = font();
    formFont.setPixelSize(15);
    setFont(formFont);

    auto* outerLayout = new QVBoxLayout(this);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    // The frame is made of nested panels: the black one shows through a margin of 1 pixel, the
    // yellow one inside it through a margin of 3.
    QWidget* borderOuter = panel(this, Qt::black);
    borderOuter->setObjectName(QStringLiteral("panelBorderOuter"));
    outerLayout->addWidget(borderOuter);
    auto* outer = new QVBoxLayout(borderOuter);
    outer->setContentsMargins(1, 1, 1, 1);
    QWidget* borderInner = panel(borderOuter, Qt::yellow);
    borderInner->setObjectName(QStringLiteral("panelBorderInner"));
    outer->addWidget(borderInner);
    auto* inner = new QVBoxLayout(borderInner);
    inner->setContentsMargins(3, 3, 3, 3);
    inner->setSpacing(0);

    QWidget* titlePanel = panel(borderInner, palette().color(QPalette::Button));
    auto* titleLayout = new QHBoxLayout(titlePanel);
    titleLayout->setContentsMargins(8, 2, 8, 2);
    auto* title = new QLabel(QStringLiteral("Please Wait"), titlePanel);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(28);
    titleFont.setBold(true);
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, toQColor(clNavy));
    title->setPalette(titlePalette);
    titleLayout->addWidget(title);
    inner->addWidget(titlePanel);

    QWidget* body = panel(borderInner, Qt::white);
    body->setObjectName(QStringLiteral("panelBody"));
    QPalette bodyPalette = body->palette();
    // The children inherit this palette, so the message stays black on white even where the
    // desktop's theme has light text.
    bodyPalette.setColor(QPalette::WindowText, Qt::black);
    body->setPalette(bodyPalette);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    auto* top = new QWidget(body);
    top->setObjectName(QStringLiteral("panelTop"));
    top->setFixedHeight(145);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    auto* messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(0, 8, 8, 4);
    auto* picture = new QLabel(top);
    picture->setFixedWidth(71);
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    messageRow->addWidget(picture);
    m_message = new QLabel(top);
    m_message->setObjectName(QStringLiteral("messageMsg"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageRow->addWidget(m_message, 1);
    topLayout->addLayout(messageRow, 1);
    m_marquee = new TMarquee(top);
    m_marquee->setObjectName(QStringLiteral("marq"));
    // The full inner width: 520 less 2 × 1 for the black border and 2 × 3 for the yellow one is
    // 512. A change of the window's size or borders has to be carried over here.
    m_marquee->setFixedSize(512, 40);
    m_marquee->setCodePage(1252);
    m_marquee->setProgressMax(100);
    topLayout->addWidget(m_marquee);
    bodyLayout->addWidget(top);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->addStretch(1);
    m_ok = new QToolButton(body);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAutoRaise(true);
    m_ok->setFocusPolicy(Qt::NoFocus);
    m_ok->setText(QStringLiteral("Continue"));
    m_ok->setToolTip(QStringLiteral("OK"));
    m_ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_ok->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ok->setVisible(false);
    buttons->addWidget(m_ok);
    m_cancel = new QToolButton(body);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoRaise(true);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setToolTip(QStringLiteral("Cancel"));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_cancel->setIconSize(QSize(24, 24));
    m_cancel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_cancel, &QToolButton::clicked, this, &TfrmPleaseWait::cancelClicked);
    buttons->addWidget(m_cancel);
    bodyLayout->addLayout(buttons, 1);
    inner->addWidget(body, 1);

    m_progressLine = new QLabel(borderInner);
    m_progressLine->setObjectName(QStringLiteral("progressMsg"));
    m_progressLine->setFixedHeight(20);
    m_progressLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_progressLine->setIndent(4);
    m_progressLine->setAutoFillBackground(true);
    inner->addWidget(m_progressLine);
}

TfrmPleaseWait::~TfrmPleaseWait()
{
    // Unhooks the window only while it is the registered form, so that another form installed
    // since stays in place. Clearing g_instance lets instance() make a new window instead of
    // answering a dangling pointer.
    if (TPleaseWait::form() == this)
        TPleaseWait::setForm(nullptr);
    if (g_instance == this)
        g_instance = nullptr;
}

void TfrmPleaseWait::start(const QString& message, const QString& progressTemplate, bool cancelAllowed, int steps)
{
    // Paired with the pop in stop(), as the depth is with its decrement.
    TMousePointer::instance().push(crAppStart);
    ++m_depth;
    m_cancelled = false;
    m_cancel->setVisible(true);
    m_cancel->setEnabled(cancelAllowed);
    m_ok->setVisible(false);
    m_stepMax = steps;
    // Without a maximum there is nothing to measure against, so the bar is hidden and only the
    // progress line counts.
    if (steps > 0) {
        m_marquee->setProgress(0);
        m_marquee->setVisible(true);
        m_marquee->setProgressMax(steps);
    } else {
        m_marquee->setVisible(false);
    }
    m_stepCount = 0;
    m_message->setText(message);
    m_template = progressTemplate;
    // On an available area of 1920 × 1040 at the origin the centres are (959, 519) and (259, 143),
    // which puts the window's corner at (700, 376).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    // Paints at once rather than queueing the paint, since the job is about to occupy the main
    // thread.
    repaint();
    showProgressText();
    // Taken last, so that the time spent on showing the window does not count towards the first
    // interval.
    m_refreshedAt = refreshClockNow();
}

// After a refresh at 1000 ms, a step at 1029 ms only counts and one at 1030 ms refreshes. The last
// step refreshes whatever the clock says, so the bar ends full. With a maximum of 0 the clock
// alone decides, because the count is at least 1 here.
bool TfrmPleaseWait::step()
{
    ++m_stepCount;
    // Redrawing the bar and running the events on every step would cost a long job more
    // than its own work (a flush of the window to the display each time).
    if (m_stepCount == m_stepMax || refreshClockNow() - m_refreshedAt >= kRefreshInterval)
        refresh();
    return m_cancelled;
}

void TfrmPleaseWait::refresh()
{
    if (m_stepMax > 0)
        m_marquee->setProgress(m_stepCount);
    showProgressText();
    // The interval counts from the end of a refresh: a slow display never makes every
    // step a refresh.
    m_refreshedAt = refreshClockNow();
}

void TfrmPleaseWait::stop()
{
    // A surplus stop is ignored; otherwise the depth would go negative and a pointer pushed by
    // someone else would be popped.
    if (m_depth == 0)
        return;
    --m_depth;
    TMousePointer::instance().pop();
    // The end of an inner job leaves the window up for the outer one: depth 2 becomes 1, and only
    // the next stop hides it.
    if (m_depth == 0)
        hide();
}

void TfrmPleaseWait::showProgressText()
{
    const QString text = progressText(m_template, m_stepCount);
    // An unchanged text is not painted again, but the events below run in either case.
    if (text != m_progressLine->text()) {
        m_progressLine->setText(text);
        m_progressLine->repaint();
    }
    // Painting and timers; the person's input waits for the job's end.
    TEventPump::runPending();
}

void TfrmPleaseWait::cancelClicked()
{
    // Escape and close requests arrive here without passing through the button, so its enabled
    // state is what makes them count for nothing when cancelling is not allowed.
    if (m_cancel->isEnabled())
        m_cancelled = true;
}

void TfrmPleaseWait::closeEvent(QCloseEvent* event)
{
    // The window goes away with its job; a close asked for meanwhile counts as Cancel.
    event->ignore();
    cancelClicked();
}

// The base class is not called: QDialog would answer Escape with reject() and hide the window in
// the middle of the job.
void TfrmPleaseWait::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        cancelClicked();
    event->accept();
}

// Copies the template and replaces its one integer conversion by the count. "Step %d, 100%%" with
// 5 gives "Step 5, 100%". Whatever it cannot convert brings back the whole template untouched,
// never a half-built line.
QString TfrmPleaseWait::progressText(const QString& progressTemplate, int count)
{
    if (progressTemplate.isEmpty())
        return QString();
    if (!progressTemplate.contains(QLatin1Char('%')) || count < 0)
        return progressTemplate;
    QString result;
    int conversions = 0;
    const qsizetype n = progressTemplate.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = progressTemplate.at(i);
        if (ch != QLatin1Char('%')) {
            result += ch;
            continue;
        }
        qsizetype j = i + 1;
        if (j < n && progressTemplate.at(j) == QLatin1Char('%')) {
            result += QLatin1Char('%');
            i = j;
            continue;
        }
        // %[-][width][.precision](d|u|x)
        const bool leftJustify = j < n && progressTemplate.at(j) == QLatin1Char('-');
        if (leftJustify)
            ++j;
        // Reads at most three digits from j on, which caps the value at 999, and tells whether
        // there were any. A fourth digit is then taken for the type letter and fails the check
        // below.
        auto number = [&](int& value) {
            const qsizetype first = j;
            while (j < n && progressTemplate.at(j).isDigit() && j - first < 3)
                value = value * 10 + progressTemplate.at(j++).digitValue();
            return j > first;
        };
        int width = 0;
        // The width may be absent, so the answer is not looked at; a precision must have a digit
        // after its point.
        number(width);
        int precision = 0;
        if (j < n && progressTemplate.at(j) == QLatin1Char('.')) {
            ++j;
            if (!number(precision))
                return progressTemplate;
        }
        if (j >= n)
            return progressTemplate;
        // Lower-casing lets "X" through as hexadecimal; the original letter is looked at again
        // below for the case of the digits, so 255 gives "FF" for "%X" and "ff" for "%x".
        const QChar type = progressTemplate.at(j).toLower();
        if ((type != QLatin1Char('d') && type != QLatin1Char('u') && type != QLatin1Char('x')) || ++conversions > 1)
            return progressTemplate;  // only one integer fits the count
        QString digits = QString::number(count, type == QLatin1Char('x') ? 16 : 10);
        if (progressTemplate.at(j) == QLatin1Char('X'))
            digits = digits.toUpper();
        // Zeros for the precision go in before blanks for the width: "%6.3d" with 7 becomes "007",
        // then three blanks and "007". With "%-6.3d" the blanks follow the digits.
        if (digits.size() < precision)
            digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
        if (digits.size() < width) {
            const QString blanks(width - digits.size(), QLatin1Char(' '));
            digits = leftJustify ? digits + blanks : blanks + digits;
        }
        result += digits;
        // Leaves i on the type letter; the loop's own increment moves past it.
        i = j;
    }
    return result;
}
