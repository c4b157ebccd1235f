/*
 * Builds the welcome window: a fixed frame with a caption bar, a banner and a clickable row for
 * each activity. A fresh show counts persons, policies and providers; descriptions turns the
 * counts into one text per row, and enableActivities derives from the texts which rows answer.
 * Rows report moves and clicks by signal, these set the hover and pressed activity, and
 * enableControls repaints from that state before the host starts anything. The event filter adds
 * resizing, the surfaces around the rows, the main window's close and the restore of the MDI
 * frame.
 */
#include "shell/Hello.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "shell/HelloPictures.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/framework/Screen.h"

// The three backgrounds also record a row's state: enableControls compares them to tell which look
// a row has now. They must stay different from one another.
const QColor TfrmHello::kAvailableBackground(192, 255, 255);
const QColor TfrmHello::kHoverBackground(255, 255, 192);
const QColor TfrmHello::kUnavailableBackground(192, 192, 192);

namespace {

// The designed sizes, in pixels.
constexpr int kClientWidth = 800;
// The height until fitHeight sets the one summed from the parts: 387 + 76 + 3 + 33 + 2 * 3 + 2 * 1
// = 507.
constexpr int kDesignedHeight = 509;
constexpr int kOuterBorder = 1;
constexpr int kInnerBorder = 3;
// Inside the two borders.
constexpr int kContentWidth = kClientWidth - 2 * kOuterBorder - 2 * kInnerBorder;
constexpr int kCaptionHeight = 33;
constexpr int kCaptionTextWidth = 693;
constexpr int kButtonWidth = 25;
constexpr int kTopHeight = 76;
constexpr int kPictureWidth = 157;
constexpr int kRuleHeight = 3;
// Nine rows of 39, eight rules of 1 between them and the bottom rule of 4 take 363 pixels. The
// remaining 24 hold the check box, so a change of row height or count must be matched here.
constexpr int kBodyHeight = 387;
constexpr int kRowHeight = 39;
constexpr int kRowPictureWidth = 57;
constexpr int kBottomRuleHeight = 4;
// The texts of a row and of the banner, and the check box under the rows.
constexpr int kRowCaptionLeft = 80;
constexpr int kRowDescriptionLeft = 84;
constexpr int kBannerTextTop = 27;
constexpr int kBannerTextBottom = 2;
constexpr int kBannerTextMargins = 12;
constexpr int kCheckBoxLeft = 12;
// Room for a text's last letter (an italic one leans past its advance).
constexpr int kTextSlack = 4;
constexpr int kHelpTopic = 11;

const QColor kMaroon(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kBodyColour(189, 255, 255);
const QColor kLightGreen(192, 255, 192);
const QColor kLightYellow(255, 255, 192);

// Entry i belongs to activity i + 1, and kDescriptions runs in the same order. An entry left out
// at the end would be a null pointer, not a compile error.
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

// These texts stand in for a row's own description. They must differ from all entries of
// kDescriptions, because enableActivities tells an unavailable row by that difference.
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
    // A size in pixels, not points, keeps the texts in step with the fixed pixel layout at other
    // screen resolutions.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void paintBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    // Without this flag a plain child widget does not fill itself with its palette's window
    // colour.
    widget->setAutoFillBackground(true);
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// The geometry may be empty; the banner and the body get theirs later in arrangeContent.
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
    // Plain text stops Qt from guessing whether a text is markup.
    label->setTextFormat(Qt::PlainText);
    setTextColour(label, colour);
    return label;
}

}  // namespace

// --- THelloRow -------------------------------------------------------------------------

THelloRow::THelloRow(int activity, const QString& caption, QWidget* parent) : QFrame(parent), m_activity(activity)
{
    setObjectName(QStringLiteral("Panel%1").arg(activity));
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setBackground(TfrmHello::kAvailableBackground);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("image%1").arg(activity));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMouseTracking(true);
    m_picture->installEventFilter(this);

    // The shadow is made first so that the caption is drawn over it.
    const QString labelName = activity == 9 ? QStringLiteral("label12") : QStringLiteral("Label%1").arg(activity + 3);
    // The numbers run three ahead of the activity: activity 1 gives label4Shadow and Label4,
    // activity 9 gives label12Shadow and label12. Note the small first letter of the last
    // caption's name, since Qt compares object names by case.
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

// Places the texts by hand. The shadow sits one pixel right of and below the caption, at 81, 3
// against 80, 2, and the description ends at 21 + 17 = 38, inside the row's 39 pixels.
void THelloRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int w = width();
    m_picture->setGeometry(0, 0, kRowPictureWidth, height());
    m_caption->setGeometry(kRowCaptionLeft, 2, w - kRowCaptionLeft, 20);
    m_shadow->setGeometry(kRowCaptionLeft + 1, 3, w - kRowCaptionLeft - 1, 20);
    m_description->setGeometry(kRowDescriptionLeft, 21, w - kRowDescriptionLeft, 17);
}

void THelloRow::setBackground(const QColor& colour)
{
    m_background = colour;
    paintBackground(this, colour);
}

// Forwards moves over the picture as the row's own, so the highlight holds there. Presses and
// releases are swallowed with true, so they do not reach the row and m_pressed stays unset.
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

// Accepting the press keeps it from going up to the window, where it would start a drag.
void THelloRow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

// A click needs a left press on the row and a left release inside it; dragging off the row before
// letting go cancels it. The release of another button also clears the pending press.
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
    // Qt's default handler would treat the double click as another press, and the release after it
    // would then start the activity a second time.
    m_pressed = false;
}

// --- TfrmHello -------------------------------------------------------------------------

TfrmHello::TfrmHello(IHelloHost* host, TDataController* controller, QWidget* parent)
    : TViewForm(parent, QStringLiteral("frmHello")),
      m_host(host),
      m_controller(controller ? controller : TDataController::instance()),
      m_settings(m_controller)
{
    // Closing deletes the window, so whoever opened it must not keep a plain pointer beyond the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    // A single fixed border and no system buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Welcome Center"));
    setFixedSize(kClientWidth, kDesignedHeight);

    // The frame: a black border around a blue one, holding the caption bar and, under it,
    // the banner and the body. Where the main window's area is too small for the window,
    // the banner gives up the room its texts do not need, and then the banner and body
    // scroll under the caption bar, which keeps its buttons in view.
    auto* around = new QVBoxLayout(this);
    around->setContentsMargins(0, 0, 0, 0);
    m_borderOuter = new QFrame(this);
    m_borderOuter->setObjectName(QStringLiteral("panelBorderOuter"));
    paintBackground(m_borderOuter, Qt::black);
    around->addWidget(m_borderOuter);
    auto* outer = new QVBoxLayout(m_borderOuter);
    outer->setContentsMargins(kOuterBorder, kOuterBorder, kOuterBorder, kOuterBorder);
    m_borderInner = new QFrame(m_borderOuter);
    m_borderInner->setObjectName(QStringLiteral("panelBorderInner"));
    paintBackground(m_borderInner, kBlue);
    outer->addWidget(m_borderInner);
    auto* inner = new QVBoxLayout(m_borderInner);
    inner->setContentsMargins(kInnerBorder, kInnerBorder, kInnerBorder, kInnerBorder);
    inner->setSpacing(0);
    // The frame, the caption bar and its text take no mouse events of their own: a press
    // there reaches the window, which is dragged by it (DragFromBody).

    buildCaptionBar(m_borderInner);
    inner->addWidget(m_captionBar);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("content"));
    buildBanner(m_content);
    m_rule = new QFrame(m_content);
    m_rule->setObjectName(QStringLiteral("Shape2"));
    paintBackground(m_rule, kBlue);
    buildBody(m_content);
    // Measures the finished labels, rows and check box, so it has to follow buildBanner and
    // buildBody. Below this size the page scrolls instead of squeezing the content.
    m_content->setMinimumSize(smallestContentSize());
    // Resizes of the content reach arrangeContent through this filter, which touches the banner,
    // the rule and the body; the three exist by now.
    m_content->installEventFilter(this);
    QWidget* page = windowplacement::scrollingPage(m_content);
    page->setObjectName(QStringLiteral("contentPage"));
    // The check box stays the window's one place for the keyboard.
    page->setFocusPolicy(Qt::NoFocus);
    inner->addWidget(page, 1);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // The timer is only set up here. enableControls starts it once the pointer is over a row.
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

void TfrmHello::buildCaptionBar(QWidget* parent)
{
    m_captionBar = new QFrame(parent);
    m_captionBar->setObjectName(QStringLiteral("panelCaption"));
    m_captionBar->setFixedHeight(kCaptionHeight);
    paintBackground(m_captionBar, Qt::black);
    // The caption centred over the bar's left part, the three buttons at its right edge.
    auto* row = new QHBoxLayout(m_captionBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_captionText = new TLiteStaticText(m_captionBar);
    m_captionText->setObjectName(QStringLiteral("txtCaption"));
    m_captionText->setText(QStringLiteral("Welcome to the Quillory!"));
    m_captionText->setFont(face(28, true, QStringLiteral("Arial")));
    m_captionText->setAlignment(Qt::AlignCenter);
    setTextColour(m_captionText, kLightGreen);
    row->addWidget(m_captionText, 1);
    // The gap is 792 - 693 - 3 * 25 = 24 pixels. It leaves the stretching caption exactly its 693
    // pixels at the designed width.
    row->addSpacing(kContentWidth - kCaptionTextWidth - 3 * kButtonWidth);

    auto button = [&](const char* name, const QString& hint, hello_pictures::TCaptionGlyph glyph) {
        auto* result = new QToolButton(m_captionBar);
        result->setObjectName(QString::fromLatin1(name));
        result->setAutoRaise(true);
        // The buttons take no keyboard focus, which stays with the check box.
        result->setFocusPolicy(Qt::NoFocus);
        result->setToolTip(hint);
        result->setIcon(hello_pictures::captionGlyph(glyph, kButtonWidth, kCaptionHeight));
        result->setIconSize(QSize(kButtonWidth, kCaptionHeight));
        result->setFixedSize(kButtonWidth, kCaptionHeight);
        result->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: black; }"
                           "QToolButton:hover { background: rgb(40, 40, 40); }"
                           "QToolButton:pressed { background: rgb(70, 70, 70); }"));
        row->addWidget(result);
        return result;
    };
    m_help = button("cmdHelp", QStringLiteral("Help"), hello_pictures::TCaptionGlyph::Help);
    m_minimize = button("cmdMinimize", QStringLiteral("Minimize"), hello_pictures::TCaptionGlyph::Minimize);
    m_close = button("cmdClose", QStringLiteral("Close"), hello_pictures::TCaptionGlyph::Close);
    QObject::connect(m_help, &QToolButton::clicked, this, [this] { cmdHelpClick(); });
    QObject::connect(m_minimize, &QToolButton::clicked, this, [this] { cmdMinimizeClick(); });
    QObject::connect(m_close, &QToolButton::clicked, this, [this] { close(); });
}

void TfrmHello::buildBanner(QWidget* parent)
{
    m_top = block(parent, "panelTop", QRect(), Qt::black);
    m_top->setMouseTracking(true);
    m_top->installEventFilter(this);
    m_caduceus = new QLabel(m_top);
    m_caduceus->setObjectName(QStringLiteral("imgCaduceus"));
    m_topText = block(m_top, "panelTopText", QRect(), Qt::black);
    m_label2 = textLabel(m_topText, QStringLiteral("Label2"),
                         QStringLiteral("The Quillory can organize your healthcare expenses and benefits."), face(17),
                         kLightYellow);
    m_label2->setWordWrap(true);
    m_label3 = textLabel(m_topText, QStringLiteral("Label3"),
                         QStringLiteral("To get started, select from the activities listed below. Activities that "
                                        "appear in dim gray text are not available until you complete items "
                                        "higher on the list."),
                         face(17), kLightYellow);
    m_label3->setWordWrap(true);
    // Aligned to the top, so the text stays close under the first one when the banner is higher
    // than it needs.
    m_label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TfrmHello::buildBody(QWidget* parent)
{
    m_body = block(parent, "panelBody", QRect(), kBodyColour);
    m_body->setMouseTracking(true);
    m_body->installEventFilter(this);
    for (int i = 1; i <= kHelloActivityCount; ++i) {
        auto* row = new THelloRow(i, activityCaption(i), m_body);
        row->picture()->setPixmap(hello_pictures::activityIcon(i, true));
        // Stands there until enableActivities writes the real text at the first show.
        row->description()->setText(QStringLiteral(">"));
        QObject::connect(row, &THelloRow::moved, this, [this](int activity) { activityMoved(activity); });
        QObject::connect(row, &THelloRow::clicked, this, [this](int activity) { activityClicked(activity); });
        // Activities count from 1 and the arrays from 0, hence the shift by one here and wherever
        // a row is looked up.
        m_rows[static_cast<size_t>(i - 1)] = row;
        // A rule separates two rows, so the last row gets none; the bottom rule follows it.
        if (i < kHelloActivityCount) {
            auto* rule = new QFrame(m_body);
            rule->setObjectName(QStringLiteral("Bevel%1").arg(i));
            paintBackground(rule, kMaroon);
            m_rowRules[static_cast<size_t>(i - 1)] = rule;
        }
    }
    m_bottomRule = new QFrame(m_body);
    m_bottomRule->setObjectName(QStringLiteral("Shape1"));
    paintBackground(m_bottomRule, kBlue);
    m_dontShow =
        new TLiteCheckBox(QStringLiteral("Don't show this screen the next time you start the Quillory"), m_body);
    m_dontShow->setObjectName(QStringLiteral("chkDontShow"));
    m_dontShow->setFont(face(14));
}

// At the full width of 792 the text has 792 - 157 - 12 = 623 pixels. If it wraps to a height of
// 40, the banner needs 27 + 40 + 2 = 69.
int TfrmHello::bannerHeightFor(int width) const
{
    // The second text under the first, wrapped to the width beside the picture.
    const int textWidth = width - kPictureWidth - kBannerTextMargins;
    return kBannerTextTop + m_label3->heightForWidth(textWidth) + kBannerTextBottom;
}

QSize TfrmHello::smallestContentSize() const
{
    // As narrow as every text allows: the rows' captions and descriptions (their own and
    // the reasons they can show instead, italic and underlined when highlighted), the check
    // box, the banner's first line and its second text in as many lines as the designed
    // banner holds. Never more than the designed size, which shows what it shows.
    int width = 0;
    const THelloRow* first = row(1);
    const QFontMetrics captions(first->caption()->font());
    QFont descriptionFace = first->description()->font();
    descriptionFace.setUnderline(true);
    const QFontMetrics descriptions(descriptionFace);
    QStringList texts = {kNeedPerson, kNeedPolicy, kNeedProvider};
    for (int i = 1; i <= kHelloActivityCount; ++i) {
        // The extra pixel is for the shadow, which starts one to the right of the caption.
        width = std::max(width, kRowCaptionLeft + 1 + captions.horizontalAdvance(activityCaption(i)) + kTextSlack);
        texts << ownDescription(i);
    }
    for (const QString& text : texts)
        width = std::max(width, kRowDescriptionLeft + descriptions.horizontalAdvance(text) + kTextSlack);
    width = std::max(width, 2 * kCheckBoxLeft + m_dontShow->sizeHint().width());
    width = std::max(width,
                     kPictureWidth + kBannerTextMargins +
                         QFontMetrics(m_label2->font()).horizontalAdvance(m_label2->text()) + kTextSlack);
    // The designed banner leaves 76 - 27 - 2 = 47 pixels of height for the second text.
    const int designedText = kTopHeight - kBannerTextTop - kBannerTextBottom;
    int bannerText = kContentWidth - kPictureWidth - kBannerTextMargins;
    // Narrows the text in steps of 8 from 623 pixels for as long as it still fits into that
    // height. The test looks at the next narrower width, so the loop ends on the last width that
    // fitted.
    while (bannerText > 8 && m_label3->heightForWidth(bannerText - 8) <= designedText)
        bannerText -= 8;
    width = std::max(width, kPictureWidth + kBannerTextMargins + bannerText);
    width = std::min(width, kContentWidth);
    // The lower bound of 28 keeps at least one pixel for the second text, and the upper one is the
    // designed height.
    const int banner = std::clamp(bannerHeightFor(width), kBannerTextTop + 1, kTopHeight);
    return QSize(width, banner + kRuleHeight + kBodyHeight);
}

// Sets the geometry of the whole content from its current size. It runs on each resize of the
// content and assumes that banner, rule, rows and check box have been built.
void TfrmHello::arrangeContent()
{
    const int width = m_content->width();
    // The banner gives up the room below its texts that the window lacks; the body keeps
    // its height.
    const int wanted = m_content->height() - kRuleHeight - kBodyHeight;
    // With a content height of 462 the banner is offered 462 - 3 - 387 = 72 pixels, and takes them
    // if its texts need no more. The inner minimum keeps the lower bound from passing the upper
    // one, which std::clamp requires.
    const int banner = std::clamp(wanted, std::min(bannerHeightFor(width), kTopHeight), kTopHeight);
    m_top->setGeometry(0, 0, width, banner);
    // The picture is drawn for one height, so it is made again only when the banner's height has
    // changed.
    if (m_caduceus->pixmap().height() != banner)
        m_caduceus->setPixmap(hello_pictures::caduceus(kPictureWidth, banner));
    m_caduceus->setGeometry(0, 0, kPictureWidth, banner);
    m_topText->setGeometry(kPictureWidth, 0, width - kPictureWidth, banner);
    const int textWidth = m_topText->width() - kBannerTextMargins;
    m_label2->setGeometry(4, 4, textWidth, 21);
    m_label3->setGeometry(4, kBannerTextTop, textWidth, banner - kBannerTextTop);
    m_rule->setGeometry(0, banner, width, kRuleHeight);

    const int bodyTop = banner + kRuleHeight;
    // Spare height goes to the body, which does not shrink below its designed 387 pixels.
    m_body->setGeometry(0, bodyTop, width, std::max(kBodyHeight, m_content->height() - bodyTop));
    int y = 0;
    for (int i = 1; i <= kHelloActivityCount; ++i) {
        row(i)->setGeometry(0, y, width, kRowHeight);
        y += kRowHeight;
        if (i < kHelloActivityCount) {
            m_rowRules[static_cast<size_t>(i - 1)]->setGeometry(0, y, width, 1);
            y += 1;
        }
    }
    m_bottomRule->setGeometry(0, y, width, kBottomRuleHeight);
    y += kBottomRuleHeight;
    // After the rows and rules y is 363, so the box gets the 387 - 363 - 4 = 20 pixels from 365
    // on, with two free below it.
    m_dontShow->setGeometry(kCheckBoxLeft, y + 2, width - 2 * kCheckBoxLeft, kBodyHeight - y - 4);
}

// --- availability ----------------------------------------------------------------------

QString TfrmHello::activityCaption(int activity)
{
    // Activities count from 1; a number outside the range gives an empty text instead of a read
    // past the array.
    return activity >= 1 && activity <= kHelloActivityCount ? QString::fromLatin1(kCaptions[activity - 1]) : QString();
}

QString TfrmHello::ownDescription(int activity)
{
    return activity >= 1 && activity <= kHelloActivityCount ? QString::fromLatin1(kDescriptions[activity - 1])
                                                            : QString();
}

// Works out one text per activity from the counts alone, without touching the window. An activity
// that several missing rows block keeps the first reason found, so the order of the tests decides
// what the user reads. With all counts at 0 the bill asks for the healthcare plan, not for a
// provider, while the payment asks for a provider.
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
            // An activity that is already blocked keeps its earlier reason.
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

// Reads the counts from the database on each call, so rows entered since the last look are seen.
// The caller only asks whether a count is below 1.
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

// Puts a fresh count on the rows. Hover and press are forgotten, so the next pointer move decides
// the highlight anew.
void TfrmHello::enableActivities()
{
    const QStringList texts = descriptions(countRows());
    m_pressedActivity = 0;
    m_hoverActivity = 0;
    m_updating = false;
    for (int i = 1; i <= kHelloActivityCount; ++i) {
        THelloRow* r = row(i);
        // A row is available exactly when its text is still its own description, which spares
        // descriptions a second result.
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
    // White behind the grey caption, one pixel off, gives it the engraved look of a disabled text.
    setTextColour(r->shadow(), Qt::white);
    r->shadow()->show();
    setTextColour(r->description(), kGrey);
    QFont font = r->description()->font();
    font.setUnderline(false);
    // The underline may be left from a highlight, so it is taken off; a row can turn unavailable
    // while the pointer is on it.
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

// Brings the rows' looks in line with the hover and pressed activity. The pressed mark is used up
// by one call, so activityClicked sets it immediately before calling. Unavailable rows are passed
// over and keep the look enableActivities gave them.
void TfrmHello::enableControls()
{
    if (!m_updating) {
        m_updating = true;
        const int h = m_hoverActivity;
        if (h > 0) {
            // A running timer is left alone: starting it again at each move would put off its tick
            // for as long as the pointer keeps moving.
            if (!m_timer->isActive())
                m_timer->start();
            if (isActivityEnabled(h)) {
                // A pressed row keeps the highlighted texts but drops to the plain background,
                // which marks the click. The next move over it brings the hover colour back.
                const QColor target = h == m_pressedActivity ? kAvailableBackground : kHoverBackground;
                if (row(h)->background() != target)
                    setHighlightLook(row(h), target);
            }
        }
        // This pass also recolours a row that has just become available, since its background is
        // still the grey one.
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

// The look is updated first and the host called last, so nothing of this window is touched once
// startActivity has run. A click on an unavailable row starts nothing, nor does one in a window
// without a host.
void TfrmHello::activityClicked(int activity)
{
    m_pressedActivity = activity;
    enableControls();
    if (isActivityEnabled(activity) && m_host)
        m_host->startActivity(activity);
}

// Catches the pointer leaving the window, when no further move arrives to clear the highlight. The
// timer looks once a second, so the highlight can outlast the pointer by about that long.
void TfrmHello::hoverTick(const QPoint& globalCursor)
{
    if (m_hoverActivity == 0)
        return;
    // The frame covers the whole window, so the pointer is over one of its controls
    // exactly when it is inside the window.
    if (rect().contains(mapFromGlobal(globalCursor)))
        return;
    // The hover is cleared before enableControls runs, which would otherwise start the timer again
    // and keep the row highlighted.
    m_hoverActivity = 0;
    m_timer->stop();
    enableControls();
}

// Watches the content, the surfaces of the banner and body, the main window and the MDI frame. The
// branches return false, so the watched object still handles its event.
bool TfrmHello::eventFilter(QObject* watched, QEvent* event)
{
    // The children are placed by hand and not by a layout, so each new size has to be worked out
    // here.
    if (watched == m_content && event->type() == QEvent::Resize) {
        arrangeContent();
        return false;
    }
    if ((watched == m_body || watched == m_top) && event->type() == QEvent::MouseMove) {
        // Only the surface itself, not a control on it.
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Activity 0 means no row, so the highlight goes as the pointer comes off a row onto bare
        // surface.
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
        // Only a return to the normal state counts. Minimised to normal calls afterRestore, while
        // minimised to maximised does not. The call waits for the next turn of the event loop,
        // because it changes the frame's flags and the frame is still handling its state change.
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
    // The parent may have changed since the last show, so the watched windows are looked up again
    // each time.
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
        // The filter is taken off the old window first, so the close of a window this one no
        // longer belongs to is not taken for the program's end.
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

// An unticked box writes nothing, so this window does not turn a stored false back into true.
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
    // The show below sends a show event, and this flag keeps showEvent from counting rows and
    // resetting the hover because of it. The old value comes back on both ways out.
    const QScopedValueRollback<bool> reframing(m_reframing, true);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Frames without a caption bar are left alone, because changing window flags hides a
        // visible widget and would make it flicker. That hiding is also why show follows the
        // change.
        if (!(frame->windowFlags() & Qt::FramelessWindowHint)) {
            frame->setWindowFlags(frame->windowFlags() | Qt::FramelessWindowHint);
            frame->show();
        }
        // The frame keeps the size it had with its caption bar: fit it to the window, inside
        // the area.
        frame->adjustSize();
        windowplacement::keepInArea(frame);
        return;
    }
    hideCaption();
}

void TfrmHello::showCaptionBar()
{
    const QScopedValueRollback<bool> reframing(m_reframing, true);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The reverse of hideCaptionBar, again followed by a show because the new flags hide the
        // frame.
        if (frame->windowFlags() & Qt::FramelessWindowHint) {
            frame->setWindowFlags(frame->windowFlags() & ~Qt::FramelessWindowHint);
            frame->show();
        }
        // The window keeps its size: its frame is minimised next, and is made whole in the
        // area again as the caption bar goes at the restore.
        frame->adjustSize();
        return;
    }
    showCaption();
}

void TfrmHello::afterRestore()
{
    hideCaptionBar();
}

// The caption bar has to be back before the frame is minimised, since a minimised sub-window shows
// little more than its title. The restore takes the bar away again through the event filter and
// afterRestore.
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
    // Both borders count twice, at the top and at the bottom.
    return body + top + rule + caption + 2 * innerBorder + 2 * outerBorder;
}

// The rule's height is read from the widget, which gets its 3 pixels in arrangeContent, so the sum
// is 507 only once the content has been laid out.
void TfrmHello::fitHeight()
{
    // The banner's designed height: where the area is too small it gives up room, which
    // the window's frame takes from the window again.
    const int height =
        fittedHeight(kBodyHeight, kTopHeight, m_rule->height(), m_captionBar->height(), kInnerBorder, kOuterBorder);
    setFixedSize(kClientWidth, height);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The frame first takes the window's new size and is then fitted into the area; the other
        // way round the fit would be made for the old size.
        frame->adjustSize();
        windowplacement::keepInArea(frame);
    }
}
