#include "shell/Hello.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "shell/HelloPictures.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteLabel.h"

const QColor TfrmHello::kAvailableBackground(192, 255, 255);
const QColor TfrmHello::kHoverBackground(255, 255, 192);
const QColor TfrmHello::kUnavailableBackground(192, 192, 192);

namespace {

// The designed sizes, in pixels.
constexpr int kClientWidth = 800;
constexpr int kDesignedHeight = 509;
constexpr int kOuterBorder = 1;
constexpr int kInnerBorder = 3;
constexpr int kCaptionHeight = 33;
constexpr int kCaptionTextWidth = 693;
constexpr int kButtonWidth = 25;
constexpr int kTopHeight = 76;
constexpr int kPictureWidth = 157;
constexpr int kRuleHeight = 3;
constexpr int kBodyHeight = 387;
constexpr int kRowHeight = 39;
constexpr int kRowPictureWidth = 57;
constexpr int kBottomRuleHeight = 4;
constexpr int kHelpTopic = 11;

const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kBodyColour(189, 255, 255);
const QColor kLightGreen(192, 255, 192);
const QColor kLightYellow(255, 255, 192);

const char* const kCaptions[kHelloActivityCount] = {
    "Tell Me About Yourself",
    "Tell Me About Your Healthcare Plan",
    "Tell Me About Other Family Members",
    "Tell Me About Other Healthcare Plan Benefits",
    "Enter Information About a Healthcare Provider",
    "Record a Visit to a Healthcare Provider",
    "Enter a Statement (Bill) from a Healthcare Provider",
    "Enter an Explanation of Benefits from your Healthcare Plan",
    "Enter a Payment that you made",
};

const char* const kDescriptions[kHelloActivityCount] = {
    "Enter your name and contact information.",
    "Enter basic information about your insurance policy.",
    "Enter the names of other family members and their relationship to you.",
    "Information about different benefits for specific services like chiropractic and psychological services.",
    "Contact and billing information for an individual doctor or a practice.",
    "Enter the date and purpose of the visit.",
    "Record dates, services and dollar amounts charged.",
    "Enter what a healthcare provider charged, what your plan paid for and what you are responsible for.",
    "Record a dollar amount that you paid to a healthcare provider either in person or by mail.",
};

const QString kNeedPerson = QStringLiteral("Please enter your name and contact information first.");
const QString kNeedPolicy = QStringLiteral("Please enter your healthcare plan information first.");
const QString kNeedProvider = QStringLiteral("Please enter at least one healthcare provider's information first.");

// The text face of the window (a sans serif of the classic Windows metrics where there
// is one), at a size in pixels.
QFont face(int pixels, bool bold = false, const QString& first = QStringLiteral("Liberation Sans"))
{
    QFont font;
    font.setFamilies({first, QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void paintBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QWidget* block(QWidget* parent, const char* name, const QRect& geometry, const QColor& colour)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    paintBackground(widget, colour);
    return widget;
}

QLabel* textLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    setTextColour(label, colour);
    return label;
}

}  // namespace

// --- THelloRow -------------------------------------------------------------------------

THelloRow::THelloRow(int activity, const QString& caption, QWidget* parent) : QFrame(parent), m_activity(activity)
{
    setObjectName(QStringLiteral("Panel%1").arg(activity));
    setMouseTracking(true);
    setBackground(TfrmHello::kAvailableBackground);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("image%1").arg(activity));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMouseTracking(true);
    m_picture->installEventFilter(this);

    // The shadow is made first so that the caption is drawn over it.
    const QString labelName = activity == 9 ? QStringLiteral("label12") : QStringLiteral("Label%1").arg(activity + 3);
    m_shadow = textLabel(this, QStringLiteral("label%1Shadow").arg(activity + 3), caption, face(17), kMaroon);
    m_caption = textLabel(this, labelName, caption, face(17), kMaroon);
    m_description = textLabel(this, QStringLiteral("subtitle%1").arg(activity), QString(), face(14), kNavy);
    QFont italic = m_description->font();
    italic.setItalic(true);
    m_description->setFont(italic);
    // Moves and clicks on the texts are the row's.
    for (QLabel* label : {m_shadow, m_caption, m_description})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shadow->hide();
}

void THelloRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int w = width();
    m_picture->setGeometry(0, 0, kRowPictureWidth, height());
    m_caption->setGeometry(80, 2, w - 80, 20);
    m_shadow->setGeometry(81, 3, w - 81, 20);
    m_description->setGeometry(84, 21, w - 84, 17);
}

void THelloRow::setBackground(const QColor& colour)
{
    m_background = colour;
    paintBackground(this, colour);
}

bool THelloRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_picture)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: emit moved(m_activity); return true;
    // The picture starts nothing.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return true;
    default: return false;
    }
}

void THelloRow::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit moved(m_activity);
}

void THelloRow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void THelloRow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked(m_activity);
}

void THelloRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press and release of a double click already made the click.
    event->accept();
    m_pressed = false;
}

// --- TfrmHello -------------------------------------------------------------------------

TfrmHello::TfrmHello(IHelloHost* host, TDataController* controller, QWidget* parent)
    : TViewForm(parent, QStringLiteral("frmHello")),
      m_host(host),
      m_controller(controller ? controller : TDataController::instance()),
      m_settings(m_controller)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A single fixed border and no system buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Welcome Center"));
    setFixedSize(kClientWidth, kDesignedHeight);

    m_borderOuter = new QFrame(this);
    m_borderOuter->setObjectName(QStringLiteral("panelBorderOuter"));
    m_borderOuter->setGeometry(0, 0, kClientWidth, kDesignedHeight);
    paintBackground(m_borderOuter, Qt::black);
    m_borderInner = new QFrame(m_borderOuter);
    m_borderInner->setObjectName(QStringLiteral("panelBorderInner"));
    m_borderInner->setGeometry(kOuterBorder, kOuterBorder, kClientWidth - 2 * kOuterBorder,
                               kDesignedHeight - 2 * kOuterBorder);
    paintBackground(m_borderInner, kBlue);
    // The frame, the caption bar and its text take no mouse events of their own: a press
    // there reaches the window, which is dragged by it (DragFromBody).

    const int width = m_borderInner->width() - 2 * kInnerBorder;
    auto* content = new QWidget(m_borderInner);
    content->setObjectName(QStringLiteral("content"));
    content->setGeometry(kInnerBorder, kInnerBorder, width, m_borderInner->height() - 2 * kInnerBorder);
    buildCaptionBar(content, width);
    buildBanner(content, width);
    m_rule = new QFrame(content);
    m_rule->setObjectName(QStringLiteral("Shape2"));
    m_rule->setGeometry(0, kCaptionHeight + kTopHeight, width, kRuleHeight);
    paintBackground(m_rule, kBlue);
    buildBody(content, width);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { hoverTick(QCursor::pos()); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* close = m_popup->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("Close1"));
    QObject::connect(close, &QAction::triggered, this, [this] { this->close(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(this, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { m_popup->popup(mapToGlobal(at)); });
}

void TfrmHello::buildCaptionBar(QWidget* parent, int width)
{
    m_captionBar = new QFrame(parent);
    m_captionBar->setObjectName(QStringLiteral("panelCaption"));
    m_captionBar->setGeometry(0, 0, width, kCaptionHeight);
    paintBackground(m_captionBar, Qt::black);
    m_captionText = new TLiteStaticText(m_captionBar);
    m_captionText->setObjectName(QStringLiteral("txtCaption"));
    m_captionText->setText(QStringLiteral("Welcome to the Quillory!"));
    m_captionText->setFont(face(28, true, QStringLiteral("Arial")));
    m_captionText->setAlignment(Qt::AlignCenter);
    setTextColour(m_captionText, kLightGreen);
    m_captionText->setGeometry(0, 0, kCaptionTextWidth, kCaptionHeight);

    auto button = [&](const char* name, const QString& hint, hello_pictures::TCaptionGlyph glyph, int index) {
        auto* result = new QToolButton(m_captionBar);
        result->setObjectName(QString::fromLatin1(name));
        result->setAutoRaise(true);
        result->setFocusPolicy(Qt::NoFocus);
        result->setToolTip(hint);
        result->setIcon(hello_pictures::captionGlyph(glyph, kButtonWidth, kCaptionHeight));
        result->setIconSize(QSize(kButtonWidth, kCaptionHeight));
        result->setGeometry(width - (3 - index) * kButtonWidth, 0, kButtonWidth, kCaptionHeight);
        result->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: black; }"
                           "QToolButton:hover { background: rgb(40, 40, 40); }"
                           "QToolButton:pressed { background: rgb(70, 70, 70); }"));
        return result;
    };
    m_help = button("cmdHelp", QStringLiteral("Help"), hello_pictures::TCaptionGlyph::Help, 0);
    m_minimize = button("cmdMinimize", QStringLiteral("Minimize"), hello_pictures::TCaptionGlyph::Minimize, 1);
    m_close = button("cmdClose", QStringLiteral("Close"), hello_pictures::TCaptionGlyph::Close, 2);
    QObject::connect(m_help, &QToolButton::clicked, this, [this] { cmdHelpClick(); });
    QObject::connect(m_minimize, &QToolButton::clicked, this, [this] { cmdMinimizeClick(); });
    QObject::connect(m_close, &QToolButton::clicked, this, [this] { close(); });
}

void TfrmHello::buildBanner(QWidget* parent, int width)
{
    m_top = block(parent, "panelTop", QRect(0, kCaptionHeight, width, kTopHeight), Qt::black);
    m_top->setMouseTracking(true);
    m_top->installEventFilter(this);
    auto* picture = new QLabel(m_top);
    picture->setObjectName(QStringLiteral("imgCaduceus"));
    picture->setGeometry(0, 0, kPictureWidth, kTopHeight);
    picture->setPixmap(hello_pictures::caduceus(kPictureWidth, kTopHeight));
    auto* texts = block(m_top, "panelTopText", QRect(kPictureWidth, 0, width - kPictureWidth, kTopHeight), Qt::black);
    auto* label2 = textLabel(texts, QStringLiteral("Label2"),
                             QStringLiteral("The Quillory can organize your healthcare expenses and benefits."),
                             face(17), kLightYellow);
    label2->setWordWrap(true);
    label2->setGeometry(4, 4, texts->width() - 12, 21);
    auto* label3 = textLabel(texts, QStringLiteral("Label3"),
                             QStringLiteral("To get started, select from the activities listed below. Activities that "
                                            "appear in dim gray text are not available until you complete items "
                                            "higher on the list."),
                             face(17), kLightYellow);
    label3->setWordWrap(true);
    label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label3->setGeometry(4, 27, texts->width() - 12, kTopHeight - 29);
}

void TfrmHello::buildBody(QWidget* parent, int width)
{
    m_body = block(parent, "panelBody", QRect(0, kCaptionHeight + kTopHeight + kRuleHeight, width, kBodyHeight),
                   kBodyColour);
    m_body->setMouseTracking(true);
    m_body->installEventFilter(this);
    int y = 0;
    for (int i = 1; i <= kHelloActivityCount; ++i) {
        auto* row = new THelloRow(i, activityCaption(i), m_body);
        row->setGeometry(0, y, width, kRowHeight);
        row->picture()->setPixmap(hello_pictures::activityIcon(i, true));
        row->description()->setText(QStringLiteral(">"));
        QObject::connect(row, &THelloRow::moved, this, [this](int activity) { activityMoved(activity); });
        QObject::connect(row, &THelloRow::clicked, this, [this](int activity) { activityClicked(activity); });
        m_rows[static_cast<size_t>(i - 1)] = row;
        y += kRowHeight;
        if (i < kHelloActivityCount) {
            auto* rule = new QFrame(m_body);
            rule->setObjectName(QStringLiteral("Bevel%1").arg(i));
            rule->setGeometry(0, y, width, 1);
            paintBackground(rule, kMaroon);
            y += 1;
        }
    }
    auto* bottomRule = new QFrame(m_body);
    bottomRule->setObjectName(QStringLiteral("Shape1"));
    bottomRule->setGeometry(0, y, width, kBottomRuleHeight);
    paintBackground(bottomRule, kBlue);
    y += kBottomRuleHeight;
    m_dontShow =
        new TLiteCheckBox(QStringLiteral("Don't show this screen the next time you start the Quillory"), m_body);
    m_dontShow->setObjectName(QStringLiteral("chkDontShow"));
    m_dontShow->setFont(face(14));
    m_dontShow->setGeometry(12, y + 2, width - 24, kBodyHeight - y - 4);
}

// --- availability ----------------------------------------------------------------------

QString TfrmHello::activityCaption(int activity)
{
    return activity >= 1 && activity <= kHelloActivityCount ? QString::fromLatin1(kCaptions[activity - 1]) : QString();
}

QString TfrmHello::ownDescription(int activity)
{
    return activity >= 1 && activity <= kHelloActivityCount ? QString::fromLatin1(kDescriptions[activity - 1])
                                                            : QString();
}

QStringList TfrmHello::descriptions(const THelloCounts& counts)
{
    QStringList result;
    std::array<bool, kHelloActivityCount> available{};
    for (int i = 1; i <= kHelloActivityCount; ++i) {
        result << ownDescription(i);
        available[static_cast<size_t>(i - 1)] = true;
    }
    // Each unavailable activity names the first missing row: Person, Policy, provider.
    auto block = [&](std::initializer_list<int> activities, const QString& reason) {
        for (int activity : activities) {
            auto index = static_cast<size_t>(activity - 1);
            if (available[index]) {
                available[index] = false;
                result[static_cast<qsizetype>(index)] = reason;
            }
        }
    };
    if (counts.persons < 1)
        block({haHealthcarePlan, haOtherBenefits, haExplanationOfBenefits}, kNeedPerson);
    if (counts.policies < 1)
        block({haOtherBenefits, haHealthcareProvider, haVisit, haBill}, kNeedPolicy);
    if (counts.providers < 1)
        block({haBill, haExplanationOfBenefits, haPayment}, kNeedProvider);
    return result;
}

THelloCounts TfrmHello::countRows() const
{
    THelloCounts counts;
    // Person 1 is the placeholder "no family member" row, not a member of the household.
    counts.persons =
        TLiteQuery::singleLongDC(m_controller, QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier <> 1"));
    counts.policies = TLiteQuery::singleLongDC(m_controller, QStringLiteral("SELECT COUNT(*) FROM Policy"));
    counts.providers =
        TLiteQuery::singleLongDC(m_controller, QStringLiteral("SELECT COUNT(*) FROM HealthcareProvider"));
    return counts;
}

bool TfrmHello::isActivityEnabled(int activity) const
{
    return activity >= 1 && activity <= kHelloActivityCount && m_activityEnabled[static_cast<size_t>(activity - 1)];
}

void TfrmHello::enableActivities()
{
    const QStringList texts = descriptions(countRows());
    m_pressedActivity = 0;
    m_hoverActivity = 0;
    m_updating = false;
    for (int i = 1; i <= kHelloActivityCount; ++i) {
        THelloRow* r = row(i);
        const bool available = texts.at(i - 1) == ownDescription(i);
        m_activityEnabled[static_cast<size_t>(i - 1)] = available;
        r->description()->setText(texts.at(i - 1));
        if (available) {
            // The colours follow at the next look update.
            r->picture()->setPixmap(hello_pictures::activityIcon(i, true));
            r->shadow()->hide();
        } else {
            setUnavailableLook(r);
        }
    }
}

void TfrmHello::refresh()
{
    enableActivities();
}

// --- looks -----------------------------------------------------------------------------

void TfrmHello::setUnavailableLook(THelloRow* r)
{
    r->setBackground(kUnavailableBackground);
    setTextColour(r->caption(), kGrey);
    setTextColour(r->shadow(), Qt::white);
    r->shadow()->show();
    setTextColour(r->description(), kGrey);
    QFont font = r->description()->font();
    font.setUnderline(false);
    r->description()->setFont(font);
    r->picture()->setPixmap(hello_pictures::activityIcon(r->activity(), false));
}

void TfrmHello::setAvailableLook(THelloRow* r)
{
    r->setBackground(kAvailableBackground);
    setTextColour(r->caption(), kMaroon);
    r->shadow()->hide();
    setTextColour(r->description(), kNavy);
    QFont font = r->description()->font();
    font.setItalic(true);
    font.setUnderline(false);
    r->description()->setFont(font);
}

void TfrmHello::setHighlightLook(THelloRow* r, const QColor& background)
{
    r->setBackground(background);
    setTextColour(r->caption(), kRed);
    setTextColour(r->shadow(), kMaroon);
    r->shadow()->show();
    setTextColour(r->description(), kBlue);
    QFont font = r->description()->font();
    font.setItalic(true);
    font.setUnderline(true);
    r->description()->setFont(font);
}

void TfrmHello::enableControls()
{
    if (!m_updating) {
        m_updating = true;
        const int h = m_hoverActivity;
        if (h > 0) {
            if (!m_timer->isActive())
                m_timer->start();
            if (isActivityEnabled(h)) {
                const QColor target = h == m_pressedActivity ? kAvailableBackground : kHoverBackground;
                if (row(h)->background() != target)
                    setHighlightLook(row(h), target);
            }
        }
        for (int i = 1; i <= kHelloActivityCount; ++i)
            if (i != h && isActivityEnabled(i) && row(i)->background() != kAvailableBackground)
                setAvailableLook(row(i));
    }
    m_pressedActivity = 0;
    m_updating = false;
}

// --- events ----------------------------------------------------------------------------

void TfrmHello::activityMoved(int activity)
{
    m_hoverActivity = activity;
    enableControls();
}

void TfrmHello::activityClicked(int activity)
{
    m_pressedActivity = activity;
    enableControls();
    if (isActivityEnabled(activity) && m_host)
        m_host->startActivity(activity);
}

void TfrmHello::hoverTick(const QPoint& globalCursor)
{
    if (m_hoverActivity == 0)
        return;
    // The frame covers the whole window, so the pointer is over one of its controls
    // exactly when it is inside the window.
    if (rect().contains(mapFromGlobal(globalCursor)))
        return;
    m_hoverActivity = 0;
    m_timer->stop();
    enableControls();
}

bool TfrmHello::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_body || watched == m_top) && event->type() == QEvent::MouseMove) {
        // Only the surface itself, not a control on it.
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!widget->childAt(at))
            activityMoved(0);
        return false;
    }
    if (watched == m_programWindow && event->type() == QEvent::Close) {
        // Seen before the main window handles its close; should the close be refused,
        // the mark goes with the next turn of the event loop.
        m_programEnding = true;
        QTimer::singleShot(0, this, [self = QPointer<TfrmHello>(this)] {
            if (self)
                self->m_programEnding = false;
        });
        return false;
    }
    if (watched == m_watchedFrame && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const Qt::WindowStates now = m_watchedFrame->windowState();
        if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
            (change->oldState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            QTimer::singleShot(0, this, [self = QPointer<TfrmHello>(this)] {
                if (self)
                    self->afterRestore();
            });
    }
    return TViewForm::eventFilter(watched, event);
}

void TfrmHello::showEvent(QShowEvent* event)
{
    TViewForm::showEvent(event);
    watchFrame();
    // A window shown again because its caption bar came or went is no new show.
    if (!event->spontaneous() && !m_reframing)
        enableActivities();
}

void TfrmHello::watchFrame()
{
    // Inside an MDI area the frame with the caption bar is the sub-window.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QWidget* program = parentWidget() ? parentWidget()->window() : nullptr;
    if (program != m_programWindow) {
        if (m_programWindow)
            m_programWindow->removeEventFilter(this);
        m_programWindow = program;
        if (program)
            program->installEventFilter(this);
    }
    if (frame == m_watchedFrame)
        return;
    if (m_watchedFrame)
        m_watchedFrame->removeEventFilter(this);
    m_watchedFrame = frame;
    if (frame)
        frame->installEventFilter(this);
}

void TfrmHello::closeEvent(QCloseEvent* event)
{
    // Closing is never refused. Only the window's own close stores the check box: when
    // the program ends with the window open, its choice is not kept.
    if (m_dontShow->isChecked() && !m_programEnding)
        m_settings.setPermanentValueBool(QStringLiteral("ShowHelloDialog"), false);
    m_timer->stop();
    event->accept();
}

void TfrmHello::hideCaptionBar()
{
    const QScopedValueRollback<bool> reframing(m_reframing, true);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (!(frame->windowFlags() & Qt::FramelessWindowHint)) {
            frame->setWindowFlags(frame->windowFlags() | Qt::FramelessWindowHint);
            frame->show();
        }
        // The frame keeps the size it had with its caption bar: fit it to the window.
        frame->adjustSize();
        return;
    }
    hideCaption();
}

void TfrmHello::showCaptionBar()
{
    const QScopedValueRollback<bool> reframing(m_reframing, true);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (frame->windowFlags() & Qt::FramelessWindowHint) {
            frame->setWindowFlags(frame->windowFlags() & ~Qt::FramelessWindowHint);
            frame->show();
        }
        frame->adjustSize();
        return;
    }
    showCaption();
}

void TfrmHello::afterRestore()
{
    hideCaptionBar();
}

void TfrmHello::cmdMinimizeClick()
{
    setWindowTitle(QStringLiteral("Welcome"));
    showCaptionBar();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->showMinimized();
    else
        minimize();
}

void TfrmHello::cmdHelpClick()
{
    if (m_host)
        m_host->helpContext(kHelpTopic);
}

// --- size ------------------------------------------------------------------------------

int TfrmHello::fittedHeight(int body, int top, int rule, int caption, int innerBorder, int outerBorder)
{
    return body + top + rule + caption + 2 * innerBorder + 2 * outerBorder;
}

void TfrmHello::fitHeight()
{
    const int height = fittedHeight(m_body->height(), m_top->height(), m_rule->height(), m_captionBar->height(),
                                    kInnerBorder, kOuterBorder);
    setFixedSize(kClientWidth, height);
    m_borderOuter->resize(kClientWidth, height);
    m_borderInner->resize(kClientWidth - 2 * kOuterBorder, height - 2 * kOuterBorder);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->adjustSize();
}
