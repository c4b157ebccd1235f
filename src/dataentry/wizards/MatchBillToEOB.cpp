/*
 * Pairs one medical bill with one explanation of benefits in a four-page modal window and stores
 * the pair as a MedicalBillToEOB row plus a DateMatched stamp on both records. The pick mode
 * decides which kind the first list shows; the second list shows the other kind, narrowed to the
 * provider of the first choice. A choice in either list sets m_step1Id or m_step2Id, loads the
 * details that depend on it and ends in updateControls, which opens Next and MATCH! from these
 * identifiers. Saving runs in one transaction, and the change of the tables is broadcast after it.
 * The order of calls is initialize, setPickMode, preselect, then the modal run.
 */
#include "dataentry/wizards/MatchBillToEOB.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/MousePointer.h"
#include "foundation/Toolbox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/Controller.h"
#include "ui/framework/ModalRunner.h"
#include "ui/framework/ViewCommands.h"

namespace {

const QString kCaption = QStringLiteral("Match Medical Bills and EOB's");

// The columns of one kind of record as the lists and the details read them.
struct TKindColumns {
    const char* table;
    // Column names stand here without their table; qualified() puts the table in front.
    const char* date;
    const char* number;
    const char* amount;
};

// Whatever is not kBill is read as an explanation of benefits, so a negative mode (nothing picked
// yet) has to be ruled out by the caller, as step1Select and step2Select do.
const TKindColumns& columnsOf(int kind)
{
    static const TKindColumns bill{"MedicalBill", "ServiceDate", "InvoiceNumber", "TotalAmount"};
    static const TKindColumns eob{"ExplanationOfBenefits", "DateOfService", "ClaimNumber", "TotalBilled"};
    return kind == TfrmMatchBillToEOB::kBill ? bill : eob;
}

// ("MedicalBill", "ServiceDate") gives MedicalBill.ServiceDate. The prefix is needed because the
// joined tables share column names: Identifier exists in the provider, the account and the record
// table.
QString qualified(const char* table, const char* column)
{
    return QString::fromLatin1(table) + QLatin1Char('.') + QString::fromLatin1(column);
}

// "FROM ... WHERE" joining a kind's rows to their provider, the first selected column
// being `first`.
QString selectOf(int kind, const QString& first)
{
    // fillList and readDetails read the result by position: 0 is `first`, 1 the company, 2 the
    // date, 3 the number, 4 the amount. A column put in between shifts both readers. The WHERE
    // clause stays open at its end, so callers append " AND ( ... )". The join leaves out a record
    // whose account or provider does not exist.
    const TKindColumns& c = columnsOf(kind);
    const QString table = QString::fromLatin1(c.table);
    return QStringLiteral("SELECT ") + first + QStringLiteral(", HealthcareProvider.CompanyName, ") +
        qualified(c.table, c.date) + QStringLiteral(", ") + qualified(c.table, c.number) + QStringLiteral(", ") +
        qualified(c.table, c.amount) + QStringLiteral(" FROM HealthcareProviderAccount, HealthcareProvider, ") + table +
        QStringLiteral(" WHERE ( HealthcareProviderAccount.Identifier = ") + table +
        QStringLiteral(
               ".ProviderAccountID ) AND ( HealthcareProvider.Identifier = "
               "HealthcareProviderAccount.HealthcareProviderID )");
}

TLiteLabel* valueLabel(QWidget* parent)
{
    auto* label = new TLiteLabel(parent);
    // Company names and numbers come from the database; as plain text, a "<" in them is shown and
    // not taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(220);
    return label;
}

// Four captioned value lines into a box: name, date, number, amount. The number's
// caption label is answered.
TLiteLabel* addValueLines(QGroupBox* box, std::array<TLiteLabel*, 4>& values, const QString& numberCaption)
{
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    const QString captions[4] = {QStringLiteral("Name of Healthcare Professional"), QStringLiteral("Date of Visit"),
                                 numberCaption, QStringLiteral("Total Amount Billed")};
    // Handed back because the number's caption on the match page changes with the pick mode:
    // updateControls writes "Invoice Nr." or "Claim Nr." into it. The two boxes of the confirm
    // page have a fixed kind, so the answer is not used there.
    TLiteLabel* numberLabel = nullptr;
    for (int line = 0; line < 4; ++line) {
        auto* caption = new TLiteLabel(captions[line], box);
        values[size_t(line)] = valueLabel(box);
        caption->setBuddy(values[size_t(line)]);
        grid->addWidget(caption, line, 0);
        grid->addWidget(values[size_t(line)], line, 1);
        if (line == 2)
            numberLabel = caption;
    }
    grid->setColumnStretch(1, 1);
    return numberLabel;
}

TLiteSpeedButton* textButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new TLiteSpeedButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(80);
    return button;
}

// saveMatch calls this for the tables it wrote, after the transaction has ended, so that a
// listener who reads again finds the stored rows.
void broadcastTableChanged(const QString& table)
{
    TControllerCollection::instance().broadcastExceptSender(vcTableChanged, -1, nullptr, table);
}

}  // namespace

// Builds the frame, the first page and the buttons. The provider box is still empty afterwards:
// initialize fills it and has to run before the window is shown.
TfrmMatchBillToEOB::TfrmMatchBillToEOB(QWidget* owner) : TViewDialog(owner, QStringLiteral("frmMatchBillToEOB"))
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    // The pages go into the stack before their controls, so that the stack lays out its
    // first page once, when the window is shown. The pages after "Select" take their
    // controls when first needed (a step-1 choice, a move to them): a window opened to
    // browse its list does without them.
    for (const char* name : {"pgSelect", "pgMatch", "pgConflicts", "pgConfirm"}) {
        auto* page = new QWidget(this);
        page->setObjectName(QString::fromLatin1(name));
        m_pages->addWidget(page);
    }
    buildSelectPage(m_pages->widget(pgSelect));
    column->addWidget(m_pages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_help = textButton(QStringLiteral("&Help"), QStringLiteral("cmdHelp"), this);
    m_help->setHelp(true);
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    m_back = textButton(QStringLiteral("&Back"), QStringLiteral("cmdBack"), this);
    m_next = textButton(QStringLiteral("&Next"), QStringLiteral("cmdNext"), this);
    m_match = textButton(QStringLiteral("MATCH!"), QStringLiteral("cmdMatch"), this);
    // The last page is finished from the keyboard as well: Enter, or Alt+N in the place of
    // Next, which the page hides (a hidden button's key is no one's).
    m_match->setDefault(true);
    m_match->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    m_cancel = textButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), this);
    m_cancel->setCancel(true);
    for (TLiteSpeedButton* button : {m_back, m_next, m_match, m_cancel})
        buttons->addWidget(button);
    column->addLayout(buttons);

    // Going back keeps both choices: movePage changes the page and leaves the chosen identifiers
    // alone.
    connect(m_back, &TLiteSpeedButton::OnClick, this, [this] { movePage(-1); });
    connect(m_next, &TLiteSpeedButton::OnClick, this, [this] { movePage(1); });
    connect(m_match, &TLiteSpeedButton::OnClick, this, &TfrmMatchBillToEOB::matchClick);
    connect(m_cancel, &TLiteSpeedButton::OnClick, this, &TfrmMatchBillToEOB::reject);

    // The controls take their texts first, so that the size asked of the layouts holds
    // when the window is shown.
    updateControls();
    // 720 by 520 is the least size. expandedTo takes the larger value for width and height
    // separately, so a size hint of 800 by 500 opens the window at 800 by 520.
    resize(QSize(720, 520).expandedTo(sizeHint()));
}

void TfrmMatchBillToEOB::buildSelectPage(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* help = new TWrappedLabel(QStringLiteral("From the list below, select a Medical Bill that you will match "
                                                  "with an Explanation of Benefits, OR select an Explanation of "
                                                  "Benefits that you will match with a Medical Bill."),
                                   page);
    column->addWidget(help);

    auto* picks = new QHBoxLayout;
    m_pickBill = textButton(QStringLiteral("Pick a &Medical Bill"), QStringLiteral("cmdPickBill"), page);
    m_pickEOB = textButton(QStringLiteral("Pick an &Explanation of Benefits"), QStringLiteral("cmdPickEOB"), page);
    m_pickGroup = new QButtonGroup(page);
    // Exclusive, so checking one button releases the other; setPickMode relies on this and checks
    // just the button of the new mode.
    m_pickGroup->setExclusive(true);
    for (TLiteSpeedButton* button : {m_pickBill, m_pickEOB}) {
        button->setCheckable(true);
        // Raised, so the pair reads as two choices and the pressed one shows.
        button->setAutoRaise(false);
        button->setMinimumWidth(220);
        // The window starts here: the pair takes the keyboard (the first of them when the
        // window opens), Space or Return presses one, and the arrows pick the other.
        button->setFocusPolicy(Qt::StrongFocus);
        // The filter turns the arrow keys into a change of the pick, see eventFilter.
        button->installEventFilter(this);
        m_pickGroup->addButton(button);
        picks->addWidget(button);
    }
    picks->addStretch(1);
    column->addLayout(picks);
    connect(m_pickBill, &TLiteSpeedButton::OnClick, this, [this] { setPickMode(kBill); });
    connect(m_pickEOB, &TLiteSpeedButton::OnClick, this, [this] { setPickMode(kEOB); });

    auto* filters = new QGridLayout;
    m_providerLabel = new TLiteLabel(QStringLiteral("Only show this &Healthcare Provider:"), page);
    m_provider = new TQuickSizedComboBox(page);
    m_provider->setObjectName(QStringLiteral("cboProvider"));
    m_providerLabel->setBuddy(m_provider);
    // QComboBox emits activated for a choice of the user and not for setCurrentIndex, so filling
    // the box in initialize does not run a query.
    connect(m_provider, &QComboBox::activated, this, [this] { refillStep1(); });
    filters->addWidget(m_providerLabel, 0, 0);
    filters->addWidget(m_provider, 0, 1, 1, 3);
    m_oldest1Label = new TLiteLabel(QStringLiteral("&Oldest Date:"), page);
    m_oldest1 = new TLiteEdit(page);
    m_oldest1->setObjectName(QStringLiteral("txtOldestDate1"));
    m_oldest1Label->setBuddy(m_oldest1);
    m_recent1Label = new TLiteLabel(QStringLiteral("Most &Recent Date:"), page);
    m_recent1 = new TLiteEdit(page);
    m_recent1->setObjectName(QStringLiteral("txtMostRecentDate1"));
    m_recent1Label->setBuddy(m_recent1);
    filters->addWidget(m_oldest1Label, 1, 0);
    filters->addWidget(m_oldest1, 1, 1);
    filters->addWidget(m_recent1Label, 1, 2);
    filters->addWidget(m_recent1, 1, 3);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(3, 1);
    column->addLayout(filters);
    watchDateField(m_oldest1, 1);
    watchDateField(m_recent1, 1);

    // Made without a text, since the wording depends on the kind picked; updateControls sets it.
    m_showMatched1 = new TLiteCheckBox(page);
    m_showMatched1->setObjectName(QStringLiteral("chkShowMatched1"));
    connect(m_showMatched1, &QCheckBox::clicked, this, [this] { refillStep1(); });
    column->addWidget(m_showMatched1);

    m_list1 = new TGridListBox(page);
    m_list1->setObjectName(QStringLiteral("lstStep1"));
    setUpList(m_list1);
    watchList(m_list1, 1);
    column->addWidget(m_list1, 1);
}

void TfrmMatchBillToEOB::buildLaterPages()
{
    if (m_laterPagesBuilt)
        return;
    // Set before the pages are built, because updateControls below fills the texts of these pages
    // just when the flag is true. Without it the help text and the titles would stay empty until
    // the next update.
    m_laterPagesBuilt = true;
    buildMatchPage(m_pages->widget(pgMatch));
    buildConflictsPage(m_pages->widget(pgConflicts));
    buildConfirmPage(m_pages->widget(pgConfirm));
    updateControls();
}

// The const readers need labels that may not exist yet, so the pages are built on demand behind
// the const. The cast is valid as long as the window object itself is not declared const.
TfrmMatchBillToEOB& TfrmMatchBillToEOB::withLaterPages() const
{
    auto& self = const_cast<TfrmMatchBillToEOB&>(*this);
    self.buildLaterPages();
    return self;
}

void TfrmMatchBillToEOB::buildMatchPage(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);

    m_aboutBox = new QGroupBox(page);
    m_aboutBox->setObjectName(QStringLiteral("grpAbout"));
    // The caption is a starting value; for an explanation of benefits updateControls replaces it.
    m_aboutNumberCaption = addValueLines(m_aboutBox, m_about, QStringLiteral("Invoice Nr."));
    column->addWidget(m_aboutBox);

    m_step2Help = new TWrappedLabel(QString(), page);
    column->addWidget(m_step2Help);

    auto* filters = new QGridLayout;
    auto* oldestLabel = new TLiteLabel(QStringLiteral("&Oldest Date:"), page);
    m_oldest2 = new TLiteEdit(page);
    m_oldest2->setObjectName(QStringLiteral("txtOldestDate2"));
    oldestLabel->setBuddy(m_oldest2);
    auto* recentLabel = new TLiteLabel(QStringLiteral("Most &Recent Date:"), page);
    m_recent2 = new TLiteEdit(page);
    m_recent2->setObjectName(QStringLiteral("txtMostRecentDate2"));
    recentLabel->setBuddy(m_recent2);
    filters->addWidget(oldestLabel, 0, 0);
    filters->addWidget(m_oldest2, 0, 1);
    filters->addWidget(recentLabel, 0, 2);
    filters->addWidget(m_recent2, 0, 3);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(3, 1);
    column->addLayout(filters);
    watchDateField(m_oldest2, 2);
    watchDateField(m_recent2, 2);

    m_showMatched2 = new TLiteCheckBox(page);
    m_showMatched2->setObjectName(QStringLiteral("chkShowMatched2"));
    connect(m_showMatched2, &QCheckBox::clicked, this, [this] { refillStep2(); });
    column->addWidget(m_showMatched2);

    m_list2 = new TGridListBox(page);
    m_list2->setObjectName(QStringLiteral("lstStep2"));
    setUpList(m_list2);
    watchList(m_list2, 2);
    column->addWidget(m_list2, 1);
}

void TfrmMatchBillToEOB::buildConflictsPage(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    auto* label = new TLiteLabel(QStringLiteral("No Conflicts Noted."), page);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label, 1);
}

void TfrmMatchBillToEOB::buildConfirmPage(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* help = new TWrappedLabel(QStringLiteral("Inspect the information below. If it looks correct, click MATCH! "
                                                  "to associate this Medical bill with this Explanation of Benefits"),
                                   page);
    column->addWidget(help);
    auto* bill = new QGroupBox(QStringLiteral("Matching this Medical Bill..."), page);
    bill->setObjectName(QStringLiteral("grpConfirmBill"));
    addValueLines(bill, m_confirmBill, QStringLiteral("Invoice Nr."));
    column->addWidget(bill);
    auto* eob = new QGroupBox(QStringLiteral("... And this Explanation of Benefits"), page);
    eob->setObjectName(QStringLiteral("grpConfirmEOB"));
    addValueLines(eob, m_confirmEOB, QStringLiteral("Claim Nr."));
    column->addWidget(eob);
    column->addStretch(1);
}

void TfrmMatchBillToEOB::setUpList(TGridListBox* list)
{
    list->setFixedRows(1);
    list->setColumnNumbers(true);
    list->setColCount(5);
    list->setPersistentWidths(false);
    list->setAlternateRowColor(0xE0FFE0);
    list->setAlternateRowCount(1);
    list->setForceZeroLeft(true);
    // The fonts first: they put every column back to plain, left-aligned text.
    list->loaded();
    // The first heading is empty: column 0 is the list's own number column. The four texts that
    // fillList adds for a row belong under headings 1 to 4.
    const char* headings[5] = {"", "Healthcare Provider", "Service Dt", "Invoice Nr", "Total Amt"};
    const int proportions[5] = {1, 16, 6, 8, 6};
    for (int c = 0; c < 5; ++c) {
        list->setColumnHeading(c, QString::fromLatin1(headings[c]));
        list->setColumnProportion(c, proportions[c]);
    }
    list->setColumnAlignment(0, TGridListBox::taLeftJustify, TGridListBox::smNumeric);
    list->setColumnAlignment(2, TGridListBox::taLeftJustify, TGridListBox::smDate);
    list->setColumnAlignment(4, TGridListBox::taRightJustify, TGridListBox::smNumeric);
    list->setTrackAutoSize(true);
}

void TfrmMatchBillToEOB::watchList(TGridListBox* list, int step)
{
    // A click, Return and a released key can report the same row one after the other. listChosen
    // ignores a row that is already chosen, so the repetition costs nothing.
    connect(list, &TGridListBox::OnMouseUp, this, [this, step](Qt::MouseButton, const QPoint&) { listChosen(step); });
    connect(list, &TGridListBox::OnCarriageReturn, this, [this, step] { listChosen(step); });
    // Moving through the list with the keys chooses as a click does.
    list->installEventFilter(this);
    list->setProperty("matchStep", step);
}

void TfrmMatchBillToEOB::watchDateField(TLiteEdit* edit, int step)
{
    // QLineEdit emits editingFinished at Return and when the field loses the focus, so the list
    // follows a finished date and is not queried at each keystroke.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, step] { dateFieldLeft(edit, step); });
}

bool TfrmMatchBillToEOB::eventFilter(QObject* watched, QEvent* event)
{
    // The release is used and not the press: the list handles the press after this filter has seen
    // it, and by the release its selection has moved to the new row. The event goes on to the base
    // class below.
    if ((watched == m_list1 || watched == m_list2) && event->type() == QEvent::KeyRelease)
        listChosen(watched == m_list1 ? 1 : 2);
    if ((watched == m_pickBill || watched == m_pickEOB) && event->type() == QEvent::KeyPress) {
        // Any arrow moves to the other pick and presses it, as in a group of option
        // buttons; the pair sits side by side, so Up and Down would find nothing otherwise.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // The pair has two members, so each arrow key leads to the same place, whichever
            // direction it points.
            TLiteSpeedButton* other = watched == m_pickBill ? m_pickEOB : m_pickBill;
            // The key is swallowed even when the other button cannot be pressed, so that the arrow
            // does not go on to move the focus elsewhere.
            if (!other->isEnabled())
                return true;
            // The focus moves first, so the button that gets pressed is also the one that answers
            // the next key.
            other->setFocus(Qt::TabFocusReason);
            other->click();
            return true;
        }
        default: break;
        }
    }
    return TViewDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// The interface

void TfrmMatchBillToEOB::initialize()
{
    m_help->setEnabled(helpAvailable());
    m_pages->setCurrentIndex(pgSelect);
    // Emptied first, so that a second call does not list the providers twice. The data of the row
    // added next is -1, which listSelect takes as "no provider condition" because it tests for 0
    // or more.
    m_provider->clear();
    // The first row lifts the filter again.
    m_provider->addItem(QStringLiteral("(All Healthcare Providers)"), QString(), -1);
    // Without the provider schema the box holds just its first row, and the lists work unfiltered.
    if (TSchema* providers =
            TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("HealthcareProvider"))) {
        // The names go into the list in one insertion: added one at a time, every name
        // and each of its data updated the list.
        std::vector<std::pair<QString, int>> names;
        // Field 1 is taken as the name and field 0 as the identifier. The loop moves the schema's
        // own cursor and leaves it past the rows it read, so code that shares this schema cannot
        // count on its former position.
        for (bool more = providers->first(); more && !providers->eof(); more = providers->next())
            names.emplace_back(providers->getFieldValue(1), providers->getFieldIntegerValue(0));
        m_provider->addItems(names);
    }
    m_provider->setCurrentIndex(0);
    updateControls();
}

void TfrmMatchBillToEOB::setPickMode(int mode)
{
    // A value other than kEOB becomes kBill, so after this call the mode is no longer negative.
    // The button is checked here as well because matchNewRecord sets the mode without a click.
    m_pickMode = mode == kEOB ? kEOB : kBill;
    (m_pickMode == kBill ? m_pickBill : m_pickEOB)->setChecked(true);
    updateControls();
    // Choices made under the former kind no longer fit: an identifier of a bill means nothing
    // among the explanations of benefits. The refill drops them.
    refillStep1();
}

// Works on the list as it is filled now, so setPickMode has to come first. A record that the
// filters leave out, for instance one already stamped with DateMatched while "show matched" is
// off, is not found: the answer is false and the window stays on its page.
bool TfrmMatchBillToEOB::preselect(int identifier)
{
    if (m_pickMode < 0 || !m_list1->setCurrentItemData(identifier))
        return false;
    // The list reports choices made by mouse and keyboard; a row set from code is passed on by
    // hand. This also builds the match page before the next line shows it.
    chooseStep1(identifier);
    m_pages->setCurrentIndex(pgMatch);
    updateControls();
    return true;
}

int TfrmMatchBillToEOB::page() const
{
    return m_pages->currentIndex();
}

QString TfrmMatchBillToEOB::aboutText(int line) const
{
    // Lines are 0 name, 1 date, 2 number, 3 amount; another number gives an empty text. Reading a
    // line builds the later pages if they do not exist yet.
    return line >= 0 && line < 4 ? withLaterPages().m_about[size_t(line)]->text() : QString();
}

QString TfrmMatchBillToEOB::confirmText(int kind, int line) const
{
    // The range is tested before the pages are built, so a wrong line number costs nothing. A kind
    // other than kBill reads the box of the explanation of benefits.
    if (line < 0 || line >= 4)
        return {};
    const TfrmMatchBillToEOB& self = withLaterPages();
    return (kind == kBill ? self.m_confirmBill : self.m_confirmEOB)[size_t(line)]->text();
}

// ---------------------------------------------------------------------------------------
// The lists

QString TfrmMatchBillToEOB::listSelect(int kind, TDateTime oldest, TDateTime mostRecent, int provider,
                                       bool showMatched) const
{
    const TDataController* dc = TDataController::instance();
    const TKindColumns& c = columnsOf(kind);
    // For a bill this starts with "SELECT MedicalBill.Identifier, HealthcareProvider.CompanyName,
    // ...", so column 0 is the identifier that fillList attaches to the row.
    QString sql = selectOf(kind, qualified(c.table, "Identifier"));
    const QString date = qualified(c.table, c.date);
    // Both bounds include their own day value, and an unset one adds no condition: with just the
    // oldest date given, the list runs from that date without an upper end.
    if (TDate::isDateSet(oldest))
        sql += QStringLiteral(" AND ( ") + date + QStringLiteral(" >= ") + dc->QDate(oldest) + QStringLiteral(" )");
    if (TDate::isDateSet(mostRecent))
        sql += QStringLiteral(" AND ( ") + date + QStringLiteral(" <= ") + dc->QDate(mostRecent) + QStringLiteral(" )");
    if (provider >= 0)
        sql += QStringLiteral(" AND ( HealthcareProvider.Identifier = ") + dc->QInt(provider) + QStringLiteral(" )");
    // DateMatched is the stamp that writeMatch sets, so a matched record leaves the list at the
    // next refill unless the box asks for it.
    if (!showMatched)
        sql += QStringLiteral(" AND ( ") + qualified(c.table, "DateMatched") + QStringLiteral(" IS NULL )");
    return sql + QStringLiteral(" ORDER BY ") + qualified(c.table, "Identifier");
}

QString TfrmMatchBillToEOB::step1Select() const
{
    // Before a pick there is no kind to read. The empty string tells fillList to clear the list
    // without a query.
    if (m_pickMode < 0)
        return {};
    return listSelect(m_pickMode, fieldDate(m_oldest1), fieldDate(m_recent1), m_provider->getCurrentItemData(),
                      m_showMatched1->isChecked());
}

QString TfrmMatchBillToEOB::step2Select() const
{
    if (m_pickMode < 0 || m_step1Id < 0)
        return {};
    const TfrmMatchBillToEOB& self = withLaterPages();
    // 1 - m_pickMode gives the other kind, which holds because kBill and kEOB are 0 and 1; a third
    // kind would need another rule here, in readDetails' callers and in columnsOf. The provider is
    // that of the first choice, not the one set in the provider box.
    return listSelect(1 - m_pickMode, fieldDate(self.m_oldest2), fieldDate(self.m_recent2), m_providerId,
                      self.m_showMatched2->isChecked());
}

QString TfrmMatchBillToEOB::listDateText(const QVariant& field)
{
    QString text;
    // A date stored as text is first formatted straight from its string. The type test has to come
    // before the cast, since constData() points to a QString just in that case. A text that
    // listTextOfStoredDay does not take goes the longer way below, through a date value.
    if (!field.isNull() && field.typeId() == QMetaType::QString &&
        TDate::listTextOfStoredDay(*static_cast<const QString*>(field.constData()), text))
        return text;
    return TDate::listText(fieldAsDateTime(field));
}

void TfrmMatchBillToEOB::fillList(TGridListBox* list, const QString& select)
{
    // The SELECT's busy cursor would otherwise let the window repaint a half-filled list.
    const THeldEvents held;
    // While this is true listChosen does nothing, so a selection that shifts during the fill is
    // not taken for a choice of the user.
    m_filling = true;
    try {
        // Stays empty for an empty select; the loop below then adds no row and the list ends up
        // cleared.
        std::optional<TLiteQuery> rows;
        if (!select.isEmpty())
            rows.emplace(select);
        // Cleared after the query has run: if the query throws, the old rows are still in place.
        list->clear();
        // Each row goes into the list as it is read, while its texts are fresh; the list
        // takes its size once, when every row is in.
        list->beginUpdate();
        // beginUpdate needs its endUpdate on the way out through an exception too; otherwise the
        // list would stay in its update state.
        try {
            QStringList texts(4);
            for (; rows && rows->isOpen() && !rows->eof(); rows->next()) {
                // Result column n goes into text n - 1, and column 0 becomes the data of the row,
                // which listChosen reads back as the identifier.
                texts[0] = rows->asString(1);
                texts[1] = listDateText(rows->getField(2));
                texts[2] = rows->asString(3);
                texts[3] = TToolbox::formatCurrency(rows->asDouble(4));
                list->add(texts, rows->asInteger(0));
            }
        } catch (...) {
            list->endUpdate();
            throw;
        }
        list->endUpdate();
        list->resetTopRow();
    } catch (...) {
        // If the flag stayed true after a failed fill, listChosen would ignore each later click.
        m_filling = false;
        throw;
    }
    m_filling = false;
}

void TfrmMatchBillToEOB::refillStep1()
{
    // A new kind, provider, date or matched setting makes a new first list, so the choice in it
    // lapses, and with it the provider and the second choice that rested on it. The identifiers
    // are reset before the fill, so step2Select has nothing to work with meanwhile.
    m_step1Id = -1;
    m_providerId = -1;
    m_step2Id = -1;
    fillList(m_list1, step1Select());
    // Pages not built yet hold nothing to clear.
    if (m_laterPagesBuilt) {
        fillList(m_list2, QString());
        for (TLiteLabel* label : m_about)
            label->clear();
        for (TLiteLabel* label : m_confirmBill)
            label->clear();
        for (TLiteLabel* label : m_confirmEOB)
            label->clear();
    }
    updateControls();
}

void TfrmMatchBillToEOB::refillStep2()
{
    buildLaterPages();
    // Only the second choice lapses here; the first one, its provider and its details stay. That
    // is why just the confirm box of the other kind is cleared below.
    m_step2Id = -1;
    fillList(m_list2, step2Select());
    for (TLiteLabel* label : (m_pickMode == kBill ? m_confirmEOB : m_confirmBill))
        label->clear();
    updateControls();
}

void TfrmMatchBillToEOB::listChosen(int step)
{
    if (m_filling)
        return;
    TGridListBox* list = step == 1 ? m_list1 : m_list2;
    // Without a selection the value is -1. Identifiers count from 1, so zero and below mean no
    // record.
    const int chosen = list->getHasSelection() ? list->getCurrentItemData() : -1;
    // A row chosen again must stop here: chooseStep1 would drop the second choice and query the
    // second list anew for the same record.
    if (chosen <= 0 || chosen == (step == 1 ? m_step1Id : m_step2Id))
        return;
    if (step == 1)
        chooseStep1(chosen);
    else
        chooseStep2(chosen);
}

void TfrmMatchBillToEOB::chooseStep1(int identifier)
{
    buildLaterPages();
    m_step1Id = identifier;
    // The second choice was made in the list of the former record's provider and may not belong to
    // the new one.
    m_step2Id = -1;
    const TRecordDetails details = readDetails(m_pickMode, identifier);
    // Has to be set, like m_step1Id, before step2Select runs: it builds the provider condition
    // from this member.
    m_providerId = details.found ? details.provider : -1;
    if (details.found)
        showDetails(m_about, details);
    else
        for (TLiteLabel* label : m_about)
            label->clear();
    // When the record is no longer found, the empty select clears the second list. Calling
    // step2Select with a provider of -1 would drop the provider condition and list the records of
    // other providers as well.
    fillList(m_list2, details.found ? step2Select() : QString());
    // The first choice is shown twice, at the top of the match page and in its box on the confirm
    // page. showDetails clears the labels by itself when nothing was found.
    showDetails(m_pickMode == kBill ? m_confirmBill : m_confirmEOB, details);
    for (TLiteLabel* label : (m_pickMode == kBill ? m_confirmEOB : m_confirmBill))
        label->clear();
    updateControls();
}

void TfrmMatchBillToEOB::chooseStep2(int identifier)
{
    buildLaterPages();
    m_step2Id = identifier;
    // The step-2 record is of the other kind, so both the kind that is read and the box that is
    // filled are the opposite of those in chooseStep1.
    showDetails(m_pickMode == kBill ? m_confirmEOB : m_confirmBill, readDetails(1 - m_pickMode, identifier));
    updateControls();
}

TfrmMatchBillToEOB::TRecordDetails TfrmMatchBillToEOB::readDetails(int kind, int identifier) const
{
    TRecordDetails details;
    const TDataController* dc = TDataController::instance();
    const TKindColumns& c = columnsOf(kind);
    // Asks for the provider's identifier as the first column, where the lists ask for the
    // record's. Column 0 is therefore the provider that narrows the second list.
    TLiteQuery row(selectOf(kind, QStringLiteral("HealthcareProvider.Identifier")) + QStringLiteral(" AND ( ") +
                   qualified(c.table, "Identifier") + QStringLiteral(" = ") + dc->QInt(identifier) +
                   QStringLiteral(" )"));
    // `found` is still false here, and the callers test it: a record deleted since the list was
    // filled ends this way, as does a query that did not open.
    if (!row.isOpen() || row.eof())
        return details;
    details.found = true;
    details.provider = row.asInteger(0);
    details.company = row.asString(1);
    details.date = row.asDateTime(2);
    details.number = row.asString(3);
    // Kept as the raw field and not as a number, so that formatCurrencyField decides how it reads
    // and showDetails can leave the line empty.
    details.amount = row.getField(4);
    return details;
}

void TfrmMatchBillToEOB::showDetails(const TValueLabels& labels, const TRecordDetails& details)
{
    if (!details.found) {
        for (TLiteLabel* label : labels)
            label->clear();
        return;
    }
    labels[0]->setText(details.company);
    // An unset date leaves the line empty; a set one reads like "March 5, 2024".
    labels[1]->setText(TDate::isDateSet(details.date)
                           ? TDate(details.date).asFormattedString(QStringLiteral("mmmm d, yyyy"))
                           : QString());
    labels[2]->setText(details.number);
    // The "$" is put on after trimming, so padding cannot come between the sign and the digits,
    // and an amount without text does not leave a lone "$".
    const QString amount = TToolbox::formatCurrencyField(details.amount).trimmed();
    labels[3]->setText(amount.isEmpty() ? QString() : QStringLiteral("$") + amount);
}

TDateTime TfrmMatchBillToEOB::fieldDate(const TLiteEdit* edit)
{
    // An empty text and a text that is no date both give the null date, which listSelect takes as
    // "no bound".
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return TDate::nullDate();
    const TDateTime value = TDate::valueOf(text);
    return TDate::isDateSet(value) ? value : TDate::nullDate();
}

void TfrmMatchBillToEOB::dateFieldLeft(TLiteEdit* edit, int step)
{
    // What is no date is emptied, so the list never filters on a text it cannot read.
    const TDateTime value = fieldDate(edit);
    // Writes the date back in one form, so the user sees how the entry was understood. setText
    // does not emit editingFinished, so this does not call itself again.
    edit->setText(TDate::isDateSet(value) ? TDate(value).asDateString(1) : QString());
    // A refill needs something to list: for step 1 a pick, for step 2 a first choice. Without it
    // the date just stays in its field and takes effect with the next fill. The refill also drops
    // the choice made in that list.
    if (step == 1) {
        if (m_pickMode >= 0)
            refillStep1();
    } else if (m_step1Id >= 0) {
        refillStep2();
    }
}

// ---------------------------------------------------------------------------------------
// Pages and controls

void TfrmMatchBillToEOB::movePage(int delta)
{
    // A step beyond the first or last page is ignored. From pgMatch (1) a delta of 1 leads to
    // pgConflicts (2), from pgConfirm (3) it would give 4 and nothing happens.
    const int target = m_pages->currentIndex() + delta;
    if (target < pgSelect || target > pgConfirm)
        return;
    if (target != pgSelect)
        buildLaterPages();
    m_pages->setCurrentIndex(target);
    // Has to follow the change of page, since the state of the buttons is read from the current
    // index.
    updateControls();
}

void TfrmMatchBillToEOB::updateControls()
{
    // With nothing picked yet the texts read as for bills; the constructor calls this in that
    // state.
    const bool bills = m_pickMode != kEOB;
    const QString showBills = QStringLiteral("Show Medical Bills that have already been Matched (not recommended)");
    const QString showEOBs = QStringLiteral("Show EOB's that have already been Matched (not recommended)");
    m_showMatched1->setText(bills ? showBills : showEOBs);
    if (m_laterPagesBuilt) {
        m_step2Help->setText(bills ? QStringLiteral("From the list below, select the Explanation of Benefits that "
                                                    "matches with the Medical Bill you chose in Step 1.")
                                   : QStringLiteral("From the list below, select the Medical Bill that matches with "
                                                    "the Explanation of Benefits you chose in Step 1."));
        // The other way round than on the first page, because the second list holds the opposite
        // kind.
        m_showMatched2->setText(bills ? showEOBs : showBills);
        m_aboutBox->setTitle(bills ? QStringLiteral("About the Medical Bill You Chose ...")
                                   : QStringLiteral("About the Explanation of Benefits You Chose ..."));
        m_aboutNumberCaption->setText(bills ? QStringLiteral("Invoice Nr.") : QStringLiteral("Claim Nr."));
    }

    // The filters and the list have no meaning without a kind, so they stay disabled until a
    // button of the pair is pressed.
    const bool picked = m_pickMode >= 0;
    for (QWidget* control : std::initializer_list<QWidget*>{m_providerLabel, m_provider, m_oldest1Label, m_oldest1,
                                                            m_recent1Label, m_recent1, m_showMatched1, m_list1})
        control->setEnabled(picked);

    const int current = m_pages->currentIndex();
    const bool chosen1 = m_step1Id > 0;
    const bool chosen2 = m_step2Id > 0;
    m_back->setEnabled(current != pgSelect);
    // On the first page Next needs the first choice, on the two pages after it the second. So the
    // confirm page is not reached with Next while one of its boxes is still empty.
    m_next->setEnabled((current == pgSelect && chosen1) || ((current == pgMatch || current == pgConflicts) && chosen2));
    m_next->setVisible(current != pgConfirm);
    m_match->setVisible(current == pgConfirm);
    // Repeats the condition on both identifiers that saveMatch tests again before it writes.
    m_match->setEnabled(chosen1 && chosen2);
}

void TfrmMatchBillToEOB::matchClick()
{
    // The window closes only after the pair is stored. When saveMatch refuses, the window stays
    // open with its choices, so another record can be picked.
    if (saveMatch())
        setModalResult(mrOk);
}

void TfrmMatchBillToEOB::reject()
{
    // An answer other than Yes returns without touching the dialog, and the window stays open. By
    // default QDialog sends Esc and the close box through reject() too, so they ask the same
    // question as the Cancel button.
    if (TfrmMessageDlg::showMessageWithCaption(kCaption,
                                               QStringLiteral("Are you sure that you want to cancel this match?"),
                                               mkConfirmation, mbYes | mbNo, 1032) != mrYes)
        return;
    // Set before the base call, which ends the dialog, so the result is in place when the run
    // returns.
    m_modalResult = mrCancel;
    QDialog::reject();
}

// ---------------------------------------------------------------------------------------
// Saving

bool TfrmMatchBillToEOB::writeMatch(int bill, int eob)
{
    TDataController* dc = TDataController::instance();
    // The next key is the highest plus one: 41 gives 42, and a table without rows gives 1. Read
    // within the transaction of saveMatch, directly before the insert that uses it.
    const int highest = TLiteQuery::singleLong(QStringLiteral("SELECT MAX( Identifier ) FROM MedicalBillToEOB"));
    const int key = highest > 0 ? highest + 1 : 1;
    const QString today = dc->QDate(TDate::today());
    const QString billUpdate = QStringLiteral("UPDATE MedicalBill SET DateMatched = ") + today +
        QStringLiteral(" WHERE Identifier = ") + dc->QInt(bill);
    const QString eobUpdate = QStringLiteral("UPDATE ExplanationOfBenefits SET DateMatched = ") + today +
        QStringLiteral(" WHERE Identifier = ") + dc->QInt(eob);
    // The record chosen in step 1 is stamped first. The order makes no difference to the result: a
    // failure of either update ends the whole write.
    const QString first = m_pickMode == kEOB ? eobUpdate : billUpdate;
    const QString second = m_pickMode == kEOB ? billUpdate : eobUpdate;
    // actionQuery answers true when the statement failed.
    if (dc->actionQuery(first) || dc->actionQuery(second))
        return false;
    // Reversed, because this method answers true for success. A false answer is what makes
    // saveMatch's transaction count as not stored.
    return !dc->actionQuery(
        QStringLiteral(
            "INSERT INTO MedicalBillToEOB ( Identifier, MedicalBillID, ExplanationOfBenefitsID ) VALUES ( ") +
        dc->QInt(key) + QStringLiteral(", ") + dc->QInt(bill) + QStringLiteral(", ") + dc->QInt(eob) +
        QStringLiteral(" )"));
}

bool TfrmMatchBillToEOB::saveMatch()
{
    // runMatchWindow calls this again after MATCH! was clicked; the second call ends here, without
    // a second pair row and without the message about a duplicate.
    if (m_saved)
        return true;
    if (m_pickMode < 0 || m_step1Id <= 0 || m_step2Id <= 0)
        return false;
    // The steps know "first" and "second" choice, the table knows bill and explanation: with kEOB
    // picked, 7 in step 1 and 12 in step 2, bill is 12 and eob is 7.
    const int bill = m_pickMode == kBill ? m_step1Id : m_step2Id;
    const int eob = m_pickMode == kBill ? m_step2Id : m_step1Id;
    TDataController* dc = TDataController::instance();
    // Both are set inside the transaction and read after it, where they select the message. So no
    // dialog holds the transaction open while it waits for the user.
    bool duplicate = false;
    bool missing = false;
    const bool stored = dc->storeInTransaction([&] {
        duplicate =
            TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM MedicalBillToEOB WHERE ( MedicalBillID = ") +
                                   dc->QInt(bill) + QStringLiteral(" ) AND ( ExplanationOfBenefitsID = ") +
                                   dc->QInt(eob) + QStringLiteral(" )")) > 0;
        // A record deleted since it was chosen (by another user of the database) gets no
        // pair row, and the other one no stamp.
        const auto exists = [dc](const char* table, int identifier) {
            return TLiteQuery::singleLong(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table) +
                                          QStringLiteral(" WHERE Identifier = ") + dc->QInt(identifier)) > 0;
        };
        // The existence of the records is asked only if the pair is new, so at most one of the two
        // flags is true.
        missing = !duplicate && !(exists("MedicalBill", bill) && exists("ExplanationOfBenefits", eob));
        return !duplicate && !missing && writeMatch(bill, eob);
    });
    if (!stored) {
        if (duplicate)
            TfrmMessageDlg::showMessageWithCaption(
                kCaption,
                QStringLiteral("This Medical Bill and this Explanation of Benefits are already matched with each "
                               "other. Choose another Explanation of Benefits or Medical Bill to match."),
                mkWarning, mbOK, 0);
        else if (missing)
            TfrmMessageDlg::showMessageWithCaption(
                kCaption,
                QStringLiteral("The Medical Bill or the Explanation of Benefits you chose is no longer in your "
                               "database. Choose another Explanation of Benefits or Medical Bill to match."),
                mkWarning, mbOK, 0);
        return false;
    }
    // Set after the transaction succeeded, so a refused match can be tried again with another
    // record.
    m_saved = true;
    for (const char* table : {"MedicalBill", "ExplanationOfBenefits", "MedicalBillToEOB"})
        broadcastTableChanged(QString::fromLatin1(table));
    return true;
}

// ---------------------------------------------------------------------------------------
// Entry points

namespace {

// The result mrOk comes from whichever runner is current, and it need not mean that matchClick
// ran. Saving here covers that case; after a click m_saved makes it do nothing.
int runMatchWindow(TfrmMatchBillToEOB& window)
{
    const int result = IModalRunner::current().run(window);
    if (result == mrOk)
        window.saveMatch();
    return result;
}

}  // namespace

void showMatchBillToEOB()
{
    // The window lives on the stack and ends with this function, after the modal run and the save
    // have returned.
    TfrmMatchBillToEOB window(applicationMainForm());
    window.initialize();
    runMatchWindow(window);
}

bool matchNewRecord(int pickMode, int identifier)
{
    TfrmMatchBillToEOB window(applicationMainForm());
    window.initialize();
    // Fills the first list, which the next line searches for the new record. A mode other than
    // kEOB counts as bills.
    window.setPickMode(pickMode);
    // The answer is not needed: if the record is not in the list, the window opens on the first
    // page and the user picks there.
    window.preselect(identifier);
    // mrOk alone does not prove a stored pair, since the save in runMatchWindow can be refused;
    // saved() tells whether the rows were written.
    return runMatchWindow(window) == mrOk && window.saved();
}
