/*
 * Shows the SQL statements the data controller reports while recording is on. Each one passes
 * through the handler, which blanks its passwords before it enters the list; the label and the
 * clipboard take their text from that list, so they get the blanked form. The Record and Stop
 * buttons form an exclusive pair, and enableControls derives both the recording flag and the state
 * of the buttons from the widgets. It must therefore run after each change to the list, the
 * selection or that pair.
 */
#include "shell/SQLMonitor.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "data/DataController.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/Spacer.h"
#include "ui/framework/ClipboardController.h"

namespace {

// Has a fixed length, so the list does not reveal how long a password was.
const QString kBlot = QStringLiteral("********");

TSpacer* spacer(QWidget* parent, const char* name)
{
    auto* result = new TSpacer(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setFixedWidth(9);
    return result;
}

}  // namespace

// Without a controller given, the shared instance is used. That may be null as well, in which case
// the window opens but receives no statements.
TfrmSQLMonitor::TfrmSQLMonitor(TDataController* controller, QWidget* parent)
    : TViewForm(parent, QStringLiteral("frmSQLMonitor")),
      m_controller(controller ? controller : TDataController::instance())
{
    // Closing deletes the window, so it must be created with new, and a pointer to it must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SQL Monitor"));
    resize(685, 557);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(32);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    m_copy =
        makeGlyphButton(toolbar, "cmdCopy", QStyle::SP_FileDialogDetailedView, QStringLiteral("Copy SQL to Clipboard"));
    m_clear = makeGlyphButton(toolbar, "cmdClearList", QStyle::SP_DialogResetButton, QStringLiteral("Clear List"));
    m_enable = makeGlyphButton(toolbar, "cmdEnable", QStyle::SP_MediaPlay, QStringLiteral("Record Statements"));
    m_disable = makeGlyphButton(toolbar, "cmdDisable", QStyle::SP_MediaPause, QStringLiteral("Stop Recording"));
    m_execute =
        makeGlyphButton(toolbar, "cmdExecute", QStyle::SP_ArrowRight, QStringLiteral("Execute Current Statement"));
    m_edit = makeGlyphButton(toolbar, "cmdEdit", QStyle::SP_FileDialogContentsView,
                             QStringLiteral("Edit Current Statement"));
    m_help = makeGlyphButton(toolbar, "cmdHelp", QStyle::SP_MessageBoxQuestion, QStringLiteral("HELP!"));
    for (TLiteSpeedButton* button : {m_enable, m_disable})
        button->setCheckable(true);
    auto* group = new QButtonGroup(this);
    // Once one of the two is checked, clicking can only move the check to the other. That is why
    // reading m_enable alone is enough to know whether statements are recorded.
    group->setExclusive(true);
    group->addButton(m_enable);
    group->addButton(m_disable);
    tools->addWidget(m_copy);
    tools->addWidget(m_clear);
    tools->addWidget(spacer(toolbar, "Spacer1"));
    tools->addWidget(m_enable);
    tools->addWidget(m_disable);
    tools->addWidget(spacer(toolbar, "Spacer2"));
    tools->addWidget(m_execute);
    tools->addWidget(m_edit);
    tools->addStretch();
    tools->addWidget(m_help);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setHandleWidth(4);
    m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: black; }"));
    auto* panel = new QWidget(m_splitter);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    m_selected = new QLabel(panel);
    m_selected->setObjectName(QStringLiteral("lblSelectedStatement"));
    m_selected->setWordWrap(true);
    m_selected->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Statements may contain "<" and "&"; as plain text they are shown literally and not taken for
    // markup.
    m_selected->setTextFormat(Qt::PlainText);
    m_selected->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panelLayout->addWidget(m_selected);
    m_list = new TLiteListBox(m_splitter);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font = m_list->font();
    font.setPixelSize(12);
    m_list->setFont(font);
    // Adding the panel before the list puts it on top and fixes the indexes used below: 0 is the
    // panel, 1 the list.
    m_splitter->addWidget(panel);
    m_splitter->addWidget(m_list);
    // Only the list has a stretch factor, so extra height goes to it and the panel keeps its size.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({73, 440});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_splitter, 1);

    // Follows the selection rather than mouse clicks, so moving through the list with the keyboard
    // updates the label too.
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { listClick(); });
    QObject::connect(m_copy, &QAbstractButton::clicked, this, [this] { cmdCopyClick(); });
    QObject::connect(m_clear, &QAbstractButton::clicked, this, [this] { cmdClearListClick(); });
    // This signal comes from clicks only, not from setChecked, so code that checks a button has to
    // call enableControls itself.
    QObject::connect(group, &QButtonGroup::buttonClicked, this, [this] { enableControls(); });
    // Execute, Edit and Help start nothing.

    // One listener among others: the controller's other listeners go on as before, and
    // the connection ends with this window.
    if (m_controller)
        QObject::connect(m_controller, &TDataController::OnSQLActive, this,
                         [this](const QString& statement, TConnection* connection, bool active) {
                             sqlMonitorHandler(statement, connection, active);
                         });

    // Recording starts as soon as the window opens. The call that follows is what sets the flag
    // and greys out the buttons of the still empty list.
    m_enable->setChecked(true);
    enableControls();
}

// Replaces the value and keeps the keyword as it was written. PASSWORD 'it''s' becomes PASSWORD
// '********', the doubled quote counting as part of the value; PWD={a;b};Server=x becomes
// PWD=********;Server=x, the ";" inside the braces not ending it.
QString TfrmSQLMonitor::withoutPasswords(const QString& statement)
{
    // Only where a statement carries a password: the password clause of a role statement
    // and the password entry of a connection text. The same characters elsewhere (a
    // number, a name, a value compared in a condition) are the statement's own.
    static const QRegularExpression clause(QStringLiteral("(\\bPASSWORD\\s+)'(?:[^']|'')*'"),
                                           QRegularExpression::CaseInsensitiveOption);
    // A braced value may hold ";" and "}}" stands for one "}".
    static const QRegularExpression pair(QStringLiteral("\\b(PWD|PASSWORD)\\s*=\\s*(?:\\{(?:[^}]|\\}\\})*\\}?|[^;]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString result = statement;
    result.replace(clause, QStringLiteral("\\1'") + kBlot + QStringLiteral("'"));
    result.replace(pair, QStringLiteral("\\1=") + kBlot);
    return result;
}

void TfrmSQLMonitor::sqlMonitorHandler(const QString& statement, TConnection*, bool active)
{
    // Reports with the active flag off add nothing, and statements that arrive while recording is
    // stopped are dropped, not kept for later.
    if (!active || !m_recording)
        return;
    m_list->addItem(withoutPasswords(statement), -1);
    // The first entry makes Clear List available.
    enableControls();
}

// Safe to call repeatedly, since it works everything out anew from the widgets and keeps no count
// of its own.
void TfrmSQLMonitor::enableControls()
{
    m_recording = m_enable->isChecked();
    const bool selected = !m_list->selectedItems().isEmpty();
    m_edit->setEnabled(selected);
    m_execute->setEnabled(selected);
    m_copy->setEnabled(selected);
    m_clear->setEnabled(m_list->count() > 0);
}

void TfrmSQLMonitor::listClick()
{
    enableControls();
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    // With nothing selected the label keeps its last text.
    if (!items.isEmpty())
        m_selected->setText(items.first()->text());
}

void TfrmSQLMonitor::cmdCopyClick()
{
    // Reads the list and not the label, so it copies only what is selected now.
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    if (!items.isEmpty())
        TClipboardController::instance().copyText(items.first()->text());
}

void TfrmSQLMonitor::cmdClearListClick()
{
    m_list->clear();
    // Called directly so that the buttons are right even if clearing reports no change of
    // selection.
    enableControls();
}
