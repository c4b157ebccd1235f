/*
 * Shows modal message boxes and answers with the modal result, and keeps in the database which
 * topics the user has silenced. The presenter builds one window on first need and uses it again
 * for later requests, so prepare must put back whatever an earlier message left before exec runs.
 * A request flows from the silencing lookup through prepare, the status bar text and exec to the
 * storing of the don't-show choice. Help file and fonts are held by the presenter and handed to
 * the window when it is created, or at once if it exists. Buttons are matched by position between
 * a static table and the window's list.
 */
#include "ui/framework/MessageDlgWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/BusyCursor.h"
#include "foundation/HtmlHelp.h"
#include "foundation/System.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/framework/ClipboardController.h"

namespace {

// The look of one message kind. A default-built QColor is invalid, and prepare tests for that to
// fall back to the window text colour.
struct KindLook {
    const char* caption;
    QColor rule;
    QColor text;  // invalid: the window text colour
    QStyle::StandardPixmap icon;
    const char* status;
};

// The kind that shows the application's icon and no look of its own.
constexpr int kApplicationIconKind = 4;

// Indexes the table directly by kind, so the row order is the numbering: 0 is Warning, 3 is
// Confirmation. Other kinds, negative ones included, give nullptr, which callers must check. The
// table is static, so the returned pointer stays valid.
const KindLook* lookOf(int kind)
{
    static const KindLook looks[] = {
        {"Warning", QColor(0x80, 0x80, 0x00), QColor(), QStyle::SP_MessageBoxWarning, "WARNING"},
        {"Error", QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0x00, 0x00), QStyle::SP_MessageBoxCritical, "STOP"},
        {"Information", QColor(0x00, 0x00, 0x80), QColor(0x00, 0x00, 0xFF), QStyle::SP_MessageBoxInformation, "NOTE"},
        {"Confirmation", QColor(0x00, 0x00, 0xFF), QColor(), QStyle::SP_MessageBoxQuestion, "DIALOG"},
    };
    return kind >= 0 && kind <= 3 ? &looks[kind] : nullptr;
}

// One standard button: the bit that asks for it in a request's button mask, its object name, its
// caption with the mnemonic, and its icon.
struct BoxButton {
    int bit;
    const char* name;
    const char* caption;
    QStyle::StandardPixmap glyph;
};
// The constructor appends one button per row in this order, and prepare and button() pair row i
// with m_buttons.at(i). The default and cancel buttons are picked by position too, so moving or
// inserting a row means changing those indexes.
const BoxButton kButtons[] = {
    {mbYes, "cmdYes", "&Yes", QStyle::SP_DialogYesButton},
    {mbNo, "cmdNo", "&No", QStyle::SP_DialogNoButton},
    {mbOK, "cmdOK", "&OK", QStyle::SP_DialogOkButton},
    {mbCancel, "cmdCancel", "&Cancel", QStyle::SP_DialogCancelButton},
    {mbAbort, "cmdAbort", "&Abort", QStyle::SP_BrowserStop},
    {mbRetry, "cmdRetry", "&Retry", QStyle::SP_BrowserReload},
    {mbIgnore, "cmdIgnore", "&Ignore", QStyle::SP_DialogDiscardButton},
};

// Gives the row buttons, Copy and Help the same icon size and fixed size. The button belongs to
// the parent passed in, which deletes it.
TLiteSpeedButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QIcon& glyph)
{
    auto* b = new TLiteSpeedButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(glyph);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(60, 64);
    return b;
}

// While the silencing rows are read or written a database error is answered with
// Cancel without a box of its own: the message box then simply shows.
TErrorEventsScope quietErrors(TDataController* dc)
{
    return TErrorEventsScope(
        dc, [](const QString&, const QSqlError&, TConnection*, const QString&, int& answer) { answer = mrCancel; });
}

}  // namespace

// --- the window ----------------------------------------------------------------------

TfrmMessageDlgWindow::TfrmMessageDlgWindow(QWidget* parent) : TViewDialog(parent, QStringLiteral("frmMessageDlg"))
{
    // Without a window frame there is no system title bar or border, so the constructor builds
    // both itself: panelFrame draws the edge and panelTitle carries the caption.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    resize(642, 418);
    QFont base = font();
    base.setFamily(QStringLiteral("Tahoma"));
    setFont(base);

    auto* frame = new TLitePanel(this);
    frame->setObjectName(QStringLiteral("panelFrame"));
    // The selector names the object so that the border applies to this panel alone; a bare rule
    // would be inherited by the panels inside it.
    frame->setStyleSheet(QStringLiteral("#panelFrame { border: 1px solid black; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    // One pixel on each side keeps the child panels from painting over the frame's border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    // Caption area: icon, caption and rule, icon.
    m_title = new TLitePanel(frame);
    m_title->setObjectName(QStringLiteral("panelTitle"));
    m_title->setFixedHeight(60);
    auto* titleRow = new QHBoxLayout(m_title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_iconLeft = new QLabel(m_title);
    m_iconRight = new QLabel(m_title);
    for (QLabel* icon : {m_iconLeft, m_iconRight}) {
        icon->setFixedWidth(68);
        icon->setAlignment(Qt::AlignCenter);
        // Mouse events over the icons pass through to the title panel beneath them.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* captionColumn = new QVBoxLayout;
    captionColumn->setContentsMargins(0, 6, 0, 6);
    m_caption = new TLiteStaticText(m_title);
    m_caption->setObjectName(QStringLiteral("txtCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_rule = new QFrame(m_title);
    m_rule->setObjectName(QStringLiteral("shpTitleBar"));
    m_rule->setFixedHeight(7);
    m_rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    captionColumn->addWidget(m_caption, 1);
    captionColumn->addWidget(m_rule);
    titleRow->addWidget(m_iconLeft);
    titleRow->addLayout(captionColumn, 1);
    titleRow->addWidget(m_iconRight);
    column->addWidget(m_title);

    // Buttons.
    auto* toolbar = new TLitePanel(frame);
    toolbar->setObjectName(QStringLiteral("panelToolbar"));
    toolbar->setFixedHeight(64);
    auto* buttonRow = new QHBoxLayout(toolbar);
    buttonRow->setContentsMargins(4, 0, 4, 0);
    buttonRow->setSpacing(2);
    for (const BoxButton& button : kButtons) {
        auto* b = makeButton(toolbar, QString::fromLatin1(button.name), QString::fromLatin1(button.caption),
                             style()->standardIcon(button.glyph));
        // The button carries its own modal result, so the window needs no click handler for these
        // seven; only Copy and Help are connected to slots.
        b->setModalResult(modalResultOfButton(button.bit));
        m_buttons.append(b);
        buttonRow->addWidget(b);
    }
    // Positions 2 and 3 are the OK and Cancel rows of kButtons.
    m_buttons.at(2)->setDefault(true);  // OK
    m_buttons.at(3)->setCancel(true);  // Cancel
    // The stretch takes up the spare width, so Copy and Help stay at the right edge however many
    // of the standard buttons are visible.
    buttonRow->addStretch(1);
    m_copy = makeButton(toolbar, QStringLiteral("cmdCopy"), QStringLiteral("Co&py"),
                        style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_copy->setToolTip(QStringLiteral("Copy message to clipboard"));
    m_help = makeButton(toolbar, QStringLiteral("cmdHelp"), QStringLiteral("&HELP!"),
                        style()->standardIcon(QStyle::SP_DialogHelpButton));
    m_help->setHelp(true);
    m_help->setStyleSheet(QStringLiteral("QToolButton { color: red; font-weight: bold; }"));
    buttonRow->addWidget(m_copy);
    buttonRow->addWidget(m_help);
    connect(m_copy, &TLiteSpeedButton::OnClick, this, &TfrmMessageDlgWindow::copyClick);
    connect(m_help, &TLiteSpeedButton::OnClick, this, &TfrmMessageDlgWindow::helpClick);
    column->addWidget(toolbar);

    // Body.
    auto* body = new TLitePanel(frame);
    body->setObjectName(QStringLiteral("panelBody"));
    // A plain child widget does not paint its palette's Window colour unless this is on, and the
    // white set below would not show.
    body->setAutoFillBackground(true);
    QPalette white = body->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    body->setPalette(white);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(7, 7, 7, 7);
    m_text = new QPlainTextEdit(body);
    m_text->setObjectName(QStringLiteral("txtMessage"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setPalette(white);
    m_browser = new QTextBrowser(body);
    m_browser->setObjectName(QStringLiteral("browser"));
    m_browser->setFrameShape(QFrame::NoFrame);
    // Stops the browser from loading a clicked link in place of the message. The click is still
    // reported through anchorClicked, which is handled below.
    m_browser->setOpenLinks(false);
    // A web or mail link goes to the desktop; when nothing there opens it, the user is
    // told its address.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        // The scheme is lowered so the comparisons ignore case. Links of other schemes, and
        // anchors within the page, which have no scheme, do nothing.
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
            TSystem::instance().openLink(url.toString());
    });
    bodyLayout->addWidget(m_text);
    bodyLayout->addWidget(m_browser);
    column->addWidget(body, 1);

    // The don't-show row.
    m_dontShowPanel = new TLitePanel(frame);
    m_dontShowPanel->setObjectName(QStringLiteral("panelDontShow"));
    m_dontShowPanel->setFixedHeight(20);
    auto* dontShowRow = new QHBoxLayout(m_dontShowPanel);
    dontShowRow->setContentsMargins(8, 0, 8, 0);
    m_dontShow = new QCheckBox(QStringLiteral("Don't show this message again."), m_dontShowPanel);
    m_dontShow->setObjectName(QStringLiteral("chkDontShowMessage"));
    m_topicLabel = new QLabel(m_dontShowPanel);
    m_topicLabel->setObjectName(QStringLiteral("txtTopicID"));
    m_topicLabel->setStyleSheet(QStringLiteral("color: navy;"));
    dontShowRow->addWidget(m_dontShow);
    dontShowRow->addStretch(1);
    dontShowRow->addWidget(m_topicLabel);
    m_dontShowPanel->hide();
    column->addWidget(m_dontShowPanel);
}

// Splits by hand so that the three line endings may be mixed in one text. Empty lines in the
// middle are kept, but an ending after the last line adds none: "a\r\n\r\nb\r\n" gives "a", "" and
// "b". An empty text gives an empty list.
QStringList TfrmMessageDlgWindow::splitLines(const QString& text)
{
    // A line ends at CR, CR LF or LF.
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(line);
            line.clear();
            // CR LF counts as one ending: the LF is skipped here, or it would add an empty line of
            // its own.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line.append(c);
        }
    }
    // Keeps a last line that has no ending after it.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// Fills the window for one request and must run before each exec, since the window is used again.
// It sets colours, icons, body, button visibility and the check box anew, so that those of the
// previous message do not show through.
void TfrmMessageDlgWindow::prepare(const TMessageRequest& request, bool helpAvailableNow)
{
    setDragFromBody(true);
    m_modalResult = mrNone;

    const KindLook* look = lookOf(request.kind);
    QPalette textPalette = m_text->palette();
    // The colour is set for every kind, including those without one of their own; otherwise the
    // red of an earlier Error would remain in the text field.
    textPalette.setColor(QPalette::Text,
                         look && look->text.isValid() ? look->text : palette().color(QPalette::WindowText));
    m_text->setPalette(textPalette);
    if (look)
        m_caption->setText(QString::fromLatin1(look->caption));
    // The request's caption replaces the kind's. The test is for null, not for empty, so an empty
    // but non-null caption blanks the title.
    if (!request.caption.isNull())
        m_caption->setText(request.caption);
    const QColor ruleColor = look ? look->rule : QColor(Qt::black);
    // The rule and the caption share one colour, written into the style sheet as #rrggbb; the
    // Warning kind gives #808000. Kinds without a look use black.
    m_rule->setStyleSheet(QStringLiteral("background: %1;").arg(ruleColor.name()));
    m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(ruleColor.name()));
    // Kind 4 shows the program's own icon; a kind without a look shows none.
    const QPixmap icon = look                  ? style()->standardIcon(look->icon).pixmap(32, 32)
        : request.kind == kApplicationIconKind ? QApplication::windowIcon().pixmap(32, 32)
                                               : QPixmap();
    m_iconLeft->setPixmap(icon);
    m_iconRight->setPixmap(icon);

    m_htmlSource.clear();
    // For this form request.text is a file name, not the message. If the file cannot be opened the
    // source stays empty and the browser shows a blank page. The source is kept because copyText
    // hands out the markup rather than the rendered text.
    if (request.form == TMessageRequest::Form::HTMLFile) {
        QFile file(request.text);
        if (file.open(QIODevice::ReadOnly))
            m_htmlSource = QString::fromUtf8(file.readAll());
        m_browser->setHtml(m_htmlSource);
        m_text->hide();
        m_browser->show();
    } else {
        // Rejoining with LF brings CR, LF and CR LF texts to one form, and drops a single line
        // ending at the very end.
        m_text->setPlainText(splitLines(request.text).join(QLatin1Char('\n')));
        m_browser->hide();
        m_text->show();
    }

    m_topic = request.topic;
    // The topic decides whether the Help button is seen, the available help whether it can be
    // pressed: a message with a topic but no help shows a disabled button.
    m_help->setVisible(request.topic > 0);
    m_help->setEnabled(helpAvailableNow);
    m_dontShowPanel->setVisible(request.silenceable());
    // Cleared each time, so that a tick given to one message cannot silence the next.
    m_dontShow->setChecked(false);
    m_topicLabel->setText(QString::number(request.topic));
    // Each button shows only if its bit is in the mask. The buttons all exist from the start, so a
    // change of mask needs no new layout code.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setVisible(request.buttons & kButtons[i].bit);

    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Fonts are applied at each show rather than when they are set, so a typeface changed between two
// messages takes effect the next time the box opens.
void TfrmMessageDlgWindow::showEvent(QShowEvent* event)
{
    TViewDialog::showEvent(event);
    QFont heading(m_headingFont.isEmpty() ? QStringLiteral("Arial") : m_headingFont);
    heading.setBold(true);
    heading.setPixelSize(27);
    m_caption->setFont(heading);
    QFont small = heading;
    small.setPixelSize(11);
    small.setBold(false);
    // The small variant goes to the buttons and the check box only when a heading typeface was
    // chosen. Without one they keep the dialog's font, while the caption falls back to Arial.
    if (!m_headingFont.isEmpty()) {
        m_dontShow->setFont(small);
        for (TLiteSpeedButton* b : m_buttons)
            b->setFont(small);
        m_copy->setFont(small);
        m_help->setFont(small);
    }
    // Only the family changes; the size and style of the message field stay.
    if (!m_messageFont.isEmpty()) {
        QFont message = m_text->font();
        message.setFamily(m_messageFont);
        m_text->setFont(message);
    }
}

// Asked after exec has returned, when the window is closed and isVisible would be false for every
// child. isVisibleTo tells instead whether the row would show if the window did, so a row hidden
// by prepare never counts as ticked.
bool TfrmMessageDlgWindow::dontShowChecked() const
{
    return m_dontShowPanel->isVisibleTo(const_cast<TfrmMessageDlgWindow*>(this)) && m_dontShow->isChecked();
}

QString TfrmMessageDlgWindow::copyText() const
{
    // isHidden reflects the explicit hide or show made in prepare, so this also works while the
    // window itself is not on screen.
    if (!m_browser->isHidden()) {
        // The page's source, at most its first 8192 bytes.
        QByteArray bytes = m_htmlSource.toUtf8().left(8192);
        while (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0xC0) == 0x80)
            bytes.chop(1);
        if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) >= 0xC0)
            bytes.chop(1);
        return QString::fromUtf8(bytes);
    }
    // The text field separates lines with LF; the copy gets CR LF line ends.
    return m_text->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
}

void TfrmMessageDlgWindow::copyClick()
{
    TClipboardController::instance().copyText(copyText());
}

void TfrmMessageDlgWindow::helpClick()
{
    // Help is asked for again at the click, since prepare checked it only when the box was filled.
    if (m_topic > 0 && helpAvailable())
        HtmlHelp(this, m_helpFile, HH_HELP_CONTEXT, m_topic);
}

// Finds the button by exact bit, not as a mask, and answers nullptr for a value that has no row in
// kButtons.
TLiteSpeedButton* TfrmMessageDlgWindow::button(int buttonBit) const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (kButtons[i].bit == buttonBit)
            return m_buttons.at(i);
    return nullptr;
}

QWidget* TfrmMessageDlgWindow::dontShowPanel() const
{
    return m_dontShowPanel;
}

QPixmap TfrmMessageDlgWindow::kindIcon() const
{
    return m_iconLeft->pixmap();
}

QString TfrmMessageDlgWindow::captionText() const
{
    return m_caption->text();
}

bool TfrmMessageDlgWindow::htmlShown() const
{
    return !m_browser->isHidden();
}

// --- the presenter ----------------------------------------------------------------------

TMessageDlgPresenter::TMessageDlgPresenter() = default;

TMessageDlgPresenter::~TMessageDlgPresenter()
{
    // The window is created without a parent, so nothing else deletes it. The guarded pointer is
    // null if the window was never made or is already gone, and deleting null does nothing.
    delete m_window.data();
}

// Creates the window on first use, and again if it was destroyed meanwhile. Settings made before
// that point are handed over here; later ones are passed on by the setters.
TfrmMessageDlgWindow* TMessageDlgPresenter::window()
{
    if (!m_window) {
        m_window = new TfrmMessageDlgWindow;
        m_window->setHelpFile(m_helpFile);
        m_window->setMessageFont(m_messageFont);
        m_window->setHeadingFont(m_headingFont);
    }
    return m_window;
}

// A controller set on the presenter goes before the shared instance. The result can be null, which
// both callers check.
TDataController* TMessageDlgPresenter::controller() const
{
    return m_controller ? m_controller : TDataController::instance();
}

// Pads the topic with zeros to at least four digits: 42 gives ST.0042, while 12345 is not cut and
// gives ST.12345. Reading and writing both build the key here; a changed format would no longer
// find the rows already stored.
QString TMessageDlgPresenter::suppressionKey(int topic)
{
    return QStringLiteral("ST.") + QStringLiteral("%1").arg(topic, 4, 10, QLatin1Char('0'));
}

// Every doubt is answered with false, so the message is shown: no controller, a closed or failed
// connection, an exception, or any stored value other than exactly YES.
bool TMessageDlgPresenter::isSuppressed(int topic)
{
    TDataController* dc = controller();
    if (!dc || dc->getStatus() == csClosed || dc->getStatus() == csFatal)
        return false;
    try {
        // A named local, so that it lives until the query has been answered; a temporary would end
        // with its own statement.
        const TErrorEventsScope quiet = quietErrors(dc);
        return TLiteQuery::singleStringDC(
                   dc,
                   QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = ") +
                       dc->Q(suppressionKey(topic)),
                   true) == QLatin1String("YES");
    } catch (const std::exception&) {
        return false;
    }
}

// Stores the choice if the database is usable and gives up silently if not, since failing to
// remember it must not disturb the answer already given.
void TMessageDlgPresenter::suppress(int topic)
{
    TDataController* dc = controller();
    if (!dc || dc->getStatus() == csClosed || dc->getStatus() == csFatal)
        return;
    try {
        const TErrorEventsScope quiet = quietErrors(dc);
        const QString key = dc->Q(suppressionKey(topic));
        // The count chooses between INSERT and UPDATE, so repeated silencing keeps to one row, and
        // a row holding another value is set to YES.
        const int n = TLiteQuery::singleLongDC(
            dc, QStringLiteral("SELECT COUNT(*) FROM PermanentValues WHERE Identifier = ") + key);
        if (n <= 0)
            dc->actionQuery(QStringLiteral("INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( ") + key +
                            QStringLiteral(", ") + dc->Q(QStringLiteral("YES")) + QStringLiteral(" )"));
        else
            dc->actionQuery(QStringLiteral("UPDATE PermanentValues SET Description = ") + dc->Q(QStringLiteral("YES")) +
                            QStringLiteral(" WHERE Identifier = ") + key);
    } catch (const std::exception&) {
        // The choice could not be kept: the box will be shown again next time.
    }
}

// Runs one message from start to end and blocks until it is answered. A silenced message returns
// mrOk at once, without beep, window or status text, so code that offers silencing must accept OK
// as the answer.
int TMessageDlgPresenter::present(const TMessageRequest& request)
{
    if (request.silenceable() && isSuppressed(request.topic))
        return mrOk;
    TfrmMessageDlgWindow* box = window();
    box->prepare(request, helpAvailable());

    QApplication::beep();
    const bool databaseError = request.form == TMessageRequest::Form::DatabaseError;
    if (databaseError)
        TYinYang::instance().pause();
    // The cast gives null for no status bar or for an object of another class, and the status text
    // is then left out.
    auto* bar = qobject_cast<TLiteStatusBar*>(m_statusBar.data());
    QString savedStatus;
    if (bar) {
        savedStatus = bar->getPanelText(0);
        const int kind = request.kind;
        // Kinds outside 0 to 3 leave the panel's text as it is; the saved text is put back
        // afterwards in either case.
        static const char* const statusTexts[] = {"WARNING", "STOP", "NOTE", "DIALOG"};
        if (kind >= 0 && kind <= 3)
            bar->setPanelText(0, QString::fromLatin1(statusTexts[kind]));
    }

    // The hook gets the box filled but not yet shown; after this line exec holds the caller until
    // the box closes.
    if (beforeRun)
        beforeRun(box);
    const int result = box->exec();

    // exec runs an event loop in which the status bar may be destroyed. The plain pointer bar
    // would not notice, so the guarded m_statusBar is tested as well.
    if (bar && m_statusBar)
        bar->setPanelText(0, savedStatus);
    // The tick counts whichever button closed the box. This must come before the next prepare,
    // which clears it.
    if (request.silenceable() && box->dontShowChecked())
        suppress(request.topic);
    // Matches the pause above; for a database error the choice is therefore stored before the
    // resume.
    if (databaseError)
        TYinYang::instance().resume();
    return result;
}

void TMessageDlgPresenter::setStatusBar(QObject* statusBar)
{
    m_statusBar = statusBar;
}

void TMessageDlgPresenter::setHelpFile(const QString& fileName)
{
    m_helpFile = fileName;
    if (m_window)
        m_window->setHelpFile(fileName);
}

void TMessageDlgPresenter::setMessageFont(const QString& typeface)
{
    m_messageFont = typeface;
    if (m_window)
        m_window->setMessageFont(typeface);
}

void TMessageDlgPresenter::setHeadingFont(const QString& typeface)
{
    m_headingFont = typeface;
    if (m_window)
        m_window->setHeadingFont(typeface);
}
