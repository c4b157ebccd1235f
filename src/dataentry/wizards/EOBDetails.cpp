/*
 * Runs the modal window in which the line items of an explanation of benefits are entered until
 * their amounts add up to the expected totals. The grid is the working store: execute() fills it
 * from the caller's list, saveLine() moves the editors' contents into it, and only OK writes it
 * back. A change of a total ends in setDifference(), which enables OK only while all four
 * differences balance. The dirty flag tells whether the editors hold unsaved changes, and it
 * drives the line buttons and the question before a line is left. Expected totals should be set
 * before execute(), because newLine() proposes the remaining differences as amounts.
 */
#include "dataentry/wizards/EOBDetails.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/WizardTexts.h"
#include "dataentry/wizards/WizardTotals.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/engine/TableSchema.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/Marquee.h"
#include "ui/framework/ModalRunner.h"

namespace {

// List columns: an empty narrow one, the service, the four amounts, the explanation and
// the reason code.
constexpr int kServiceColumn = 1;
// Amount c of a line sits in column kFirstAmountColumn + c: 2 billed, 3 not covered, 4 approved, 5
// patient responsibility. The same c selects the editor, the totals and the displays.
constexpr int kFirstAmountColumn = 2;
constexpr int kExplanationColumn = 6;
constexpr int kReasonColumn = 7;
constexpr int kColumnCount = 8;

// Money kept to whole cents.
double roundedToCents(double value)
{
    return wizardFromCents(wizardCents(value));
}

}  // namespace

TfrmEOBDetails::TfrmEOBDetails(QWidget* parent) : TViewDialog(parent, QStringLiteral("frmEOBDetails"))
{
    build();
}

TfrmEOBDetails::~TfrmEOBDetails() = default;

// Turns an amount number into an array index and throws std::out_of_range for anything outside 0
// to amountColumns - 1, so a wrong column stops at once instead of reaching past an array.
size_t TfrmEOBDetails::index(int column)
{
    if (column < 0 || column >= amountColumns)
        throw std::out_of_range("TfrmEOBDetails: amount column out of range");
    return static_cast<size_t>(column);
}

// Creates the controls once, from top to bottom. Parts of the order matter: the amount editors
// must exist before their change signals are connected, and everything setDifference() touches
// must exist before the loop at the end.
void TfrmEOBDetails::build()
{
    setWindowTitle(QStringLiteral("Explanation of Benefits Details"));
    setModal(true);
    resize(760, 560);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const TDialogToolbar bar = addDialogToolbar(this, column);
    m_ok = bar.ok;
    m_cancel = bar.cancel;
    m_help = bar.help;
    // OK and Cancel act through their handlers: Cancel asks first.
    m_ok->setModalResult(mrNone);
    m_ok->setDefault(true);
    m_cancel->setModalResult(mrNone);
    m_cancel->setCancel(true);
    connect(m_ok, &TLiteSpeedButton::OnClick, this, [this] { cmdOKClick(); });
    connect(m_cancel, &TLiteSpeedButton::OnClick, this, [this] { cmdCancelClick(); });

    // The edit panel.
    auto* editPanel = new QWidget(this);
    auto* grid = new QGridLayout(editPanel);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // Puts the caption at the given row and its field right below. The buddy link makes the letter
    // after & in a caption jump to that field.
    auto labelFor = [&](const QString& caption, QWidget* buddy, int row, int col) {
        auto* label = new QLabel(caption, editPanel);
        label->setBuddy(buddy);
        grid->addWidget(label, row, col);
        grid->addWidget(buddy, row + 1, col);
    };
    m_description = new TLiteEdit(editPanel);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    labelFor(QStringLiteral("&Service Description"), m_description, 0, 0);
    // Places the field again, now across columns 0 and 1; the amounts follow in columns 2 to 5.
    grid->addWidget(m_description, 1, 0, 1, 2);
    const char* amountNames[] = {"txtAmountBilled", "txtAmountNotCovered", "txtAmountApproved",
                                 "txtPatientResponsibility"};
    const char* amountCaptions[] = {"Amount &Billed", "Amount &Not Covered", "Amount &Approved",
                                    "Patient Responsibility"};
    for (int c = 0; c < amountColumns; ++c) {
        auto* edit = new TRealEdit(editPanel);
        edit->setObjectName(QString::fromLatin1(amountNames[c]));
        edit->setCurrencySymbol(false);
        edit->setThousandsSeparator(false);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The array order set here is the order of the list's amount columns, which saving and
        // editing a line rely on.
        m_amounts[index(c)] = edit;
        labelFor(QString::fromLatin1(amountCaptions[c]), edit, 0, 2 + c);
    }
    m_explanation = new TLiteEdit(editPanel);
    m_explanation->setObjectName(QStringLiteral("txtExplanation"));
    labelFor(QStringLiteral("&Explanation"), m_explanation, 2, 0);
    // The lower row is divided differently: the explanation takes columns 0 to 2 and the reason
    // code 3 to 5.
    grid->addWidget(m_explanation, 3, 0, 1, 3);
    m_reasonCode = new TGridComboBox(editPanel);
    m_reasonCode->setObjectName(QStringLiteral("listReasonCode"));
    m_reasonCode->setStyle(TGridComboBox::csDropDownList);
    m_reasonCode->setButtonCount(2);
    m_reasonCode->setButtonStyle(0, TGridComboBox::cbbDropDown);
    // The second button empties the choice, so that a line can go back to having no reason code.
    m_reasonCode->setButtonStyle(1, TGridComboBox::cbbClear);
    labelFor(QStringLiteral("&Reason Code"), m_reasonCode, 2, 3);
    grid->addWidget(m_reasonCode, 3, 3, 1, 3);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    for (int c = 2; c < 6; ++c)
        grid->setColumnStretch(c, 2);
    column->addWidget(editPanel);
    // Any change of the line's fields marks it changed: a text typed or pasted, an amount
    // from the calculator, another reason chosen or the reason cleared (the box's text
    // shows the choice; its list opened and closed again changes nothing).
    QList<TLiteEdit*> lineFields{m_description, m_explanation, m_reasonCode};
    // Needs the amount editors to be in the array already; all seven fields then share one
    // handler.
    lineFields.append(QList<TLiteEdit*>(m_amounts.begin(), m_amounts.end()));
    for (TLiteEdit* edit : lineFields)
        connect(edit, &TLiteEdit::OnChange, this, [this] { txtDescriptionChange(); });

    // The line buttons.
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setContentsMargins(8, 0, 8, 0);
    buttonRow->setSpacing(6);
    // Gives the line buttons a common size and look and adds them to the row in the order of the
    // calls. The click handlers are connected separately below.
    auto lineButton = [&](const char* name, const char* caption, const char* hint, QStyle::StandardPixmap icon) {
        auto* button =
            makeToolButton(this, QString::fromLatin1(name), QString::fromLatin1(hint), style()->standardIcon(icon));
        button->setText(QString::fromLatin1(caption));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFixedSize(120, 28);
        buttonRow->addWidget(button);
        return button;
    };
    m_add = lineButton("cmdAdd", "New Line", "Add new Line Item", QStyle::SP_FileIcon);
    m_saveEdits = lineButton("cmdSaveEdits", "Save Line", "Save this Line Item", QStyle::SP_DialogSaveButton);
    m_cancelEdits = lineButton("cmdCancelEdits", "Cancel Edits", "Cancel edits to the current line item",
                               QStyle::SP_DialogResetButton);
    m_editItem =
        lineButton("cmdEditItem", "Edit Line", "Edit the Selected Line Item", QStyle::SP_FileDialogDetailedView);
    m_deleteItem = lineButton("cmdDeleteItem", "Delete Line", "Delete the selected Line Item", QStyle::SP_TrashIcon);
    buttonRow->addStretch(1);
    column->addLayout(buttonRow);
    connect(m_add, &TLiteSpeedButton::OnClick, this, [this] { cmdAddClick(); });
    connect(m_saveEdits, &TLiteSpeedButton::OnClick, this, [this] { cmdSaveEditsClick(); });
    connect(m_cancelEdits, &TLiteSpeedButton::OnClick, this, [this] { cmdCancelEditsClick(); });
    connect(m_editItem, &TLiteSpeedButton::OnClick, this, [this] { cmdEditItemClick(); });
    connect(m_deleteItem, &TLiteSpeedButton::OnClick, this, [this] { cmdDeleteItemClick(); });

    // The list.
    m_list = new TGridListBox(this);
    m_list->setObjectName(QStringLiteral("list"));
    // Row 0 of the grid is the heading. Cells are therefore read with rows from 1, while item
    // indexes count from 0: item 0 is grid row 1.
    m_list->setFixedRows(1);
    m_list->setDefaultRowHeight(18);
    // The user cannot reorder the lines, so a row number held while a line is being edited keeps
    // meaning the same line.
    m_list->setUserSort(false);
    // The list holds the lines and no empty rows below them to scroll into.
    m_list->setAutoSize(true);
    m_list->setAlternateRowColor(0xE0FFE0);
    m_list->setAlternateRowCount(1);
    m_list->setColCount(kColumnCount);
    const char* headings[] = {"",         "Service",    "Billed",      "Not Covered",
                              "Approved", "Pat. Resp.", "Explanation", "Reason Code"};
    // A heading wider than its share takes room from the columns that can spare it.
    const int proportions[] = {1, 8, 3, 3, 3, 3, 6, 6};
    // The shares add up to 33, of which the service gets 8 and each amount 3.
    for (int c = 0; c < kColumnCount; ++c) {
        m_list->setColumnHeading(c, QString::fromLatin1(headings[c]));
        m_list->setColumnProportion(c, proportions[c]);
        // True for columns 2 to 5, which are aligned to the right and treated as numbers; the
        // others are text.
        const bool amount = c >= kFirstAmountColumn && c < kExplanationColumn;
        m_list->setColumnAlignment(c, amount ? TGridListBox::taRightJustify : TGridListBox::taLeftJustify,
                                   amount ? TGridListBox::smNumeric : TGridListBox::smAscii);
    }
    m_list->setTrackAutoSize(true);
    column->addWidget(m_list, 1);
    // A click changes the selection, on which the Edit and Delete buttons depend, so they are
    // refreshed when the left button is released.
    connect(m_list, &TGridListBox::OnMouseUp, this, [this](Qt::MouseButton mouse, const QPoint&) {
        if (mouse == Qt::LeftButton)
            listClick();
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { listDblClick(); });

    // The totals panel.
    auto* totals = new QWidget(this);
    totals->setObjectName(QStringLiteral("pnlTotals"));
    // A child widget does not paint its palette's window colour by itself; without this the black
    // background would not show.
    totals->setAutoFillBackground(true);
    QPalette palette = totals->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, QColor(0, 255, 255));
    totals->setPalette(palette);
    auto* table = new QGridLayout(totals);
    table->setContentsMargins(8, 6, 8, 6);
    table->setHorizontalSpacing(10);
    table->setVerticalSpacing(4);
    QFont bold = font();
    bold.setBold(true);
    auto caption = [&](const QString& text, int row, int col, Qt::Alignment alignment) {
        auto* label = new QLabel(text, totals);
        label->setFont(bold);
        label->setAlignment(alignment);
        table->addWidget(label, row, col);
    };
    caption(QStringLiteral("Itemized Total"), 0, 1, Qt::AlignCenter);
    caption(QStringLiteral("Expected Total"), 0, 2, Qt::AlignCenter);
    caption(QStringLiteral("Difference"), 0, 3, Qt::AlignCenter);
    const char* rowCaptions[] = {"Total Billed", "Amount Not Covered", "Amount Approved", "Patient's Responsibility"};
    const char* ledNames[] = {"Billed", "NotCovered", "Approved", "Patient"};
    auto led = [&](const QString& name) {
        TMarquee* display = wizardTotalDisplay(totals, name);
        display->setCaption(QStringLiteral(".00"));
        return display;
    };
    for (int c = 0; c < amountColumns; ++c) {
        // The stem builds the object names of one row, for example lblBilledTotal,
        // lblBilledExpected, lblBilledDifference and imgBilledSuccess.
        const QString stem = QString::fromLatin1(ledNames[c]);
        caption(QString::fromLatin1(rowCaptions[c]), c + 1, 0, Qt::AlignRight | Qt::AlignVCenter);
        m_itemizedLed[index(c)] = led(QStringLiteral("lbl") + stem + QStringLiteral("Total"));
        m_expectedLed[index(c)] = led(QStringLiteral("lbl") + stem + QStringLiteral("Expected"));
        m_differenceLed[index(c)] = led(QStringLiteral("lbl") + stem + QStringLiteral("Difference"));
        // Row 0 holds the headings, so amount c goes to row c + 1.
        table->addWidget(m_itemizedLed[index(c)], c + 1, 1);
        table->addWidget(m_expectedLed[index(c)], c + 1, 2);
        table->addWidget(m_differenceLed[index(c)], c + 1, 3);
        m_pictures[index(c)] = wizardBalancePicture(totals, QStringLiteral("img") + stem + QStringLiteral("Success"));
        table->addWidget(m_pictures[index(c)], c + 1, 4);
    }
    // An empty last column takes the spare width and keeps the displays together on the left.
    table->setColumnStretch(5, 1);
    column->addWidget(totals);

    m_cancelEdits->setEnabled(false);
    m_saveEdits->setEnabled(false);
    m_deleteItem->setEnabled(false);
    m_editItem->setEnabled(false);
    // Comes last because setDifference() writes to the displays and pictures and sets the state of
    // OK. With all four differences at zero the window starts out balanced.
    for (int c = 0; c < amountColumns; ++c)
        setDifference(c, 0.0);
}

// --- Loading and saving the list ---

bool TfrmEOBDetails::execute(TEOBDetailList& list)
{
    m_help->setEnabled(helpAvailable());
    loadDetails(list);
    newLine();
    const bool ok = IModalRunner::current().run(*this) == mrOk;
    if (ok)
        saveDetails(list);
    return ok;
}

void TfrmEOBDetails::loadDetails(const TEOBDetailList& list)
{
    // Keeps txtDescriptionChange() from marking the line as changed while the controls are being
    // filled.
    m_loading = true;
    m_editingRow = -1;
    m_reasonCode->clear();
    if (TSchema* reasons =
            TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("EOBReasonList"))) {
        // Fills the reason list with the text in field 1 and the Identifier in field 0. Entries
        // with a negative Identifier are left out, and without the schema the list stays empty.
        for (bool more = reasons->first(); more && !reasons->eof(); more = reasons->next())
            if (reasons->getFieldIntegerValue(0) >= 0)
                m_reasonCode->addRow({reasons->getFieldValue(1)}, reasons->getFieldIntegerValue(0));
    }
    m_list->clear();
    // The texts must follow the column order of the list, the same order lineTexts() uses for a
    // saved line.
    for (const TEOBDetail& item : list.items)
        m_list->add(
            {QString(), item.serviceDescription, wizardAmount(item.billed), wizardAmount(item.notCovered),
             wizardAmount(item.approved), wizardAmount(item.patientResponsibility), item.explanation, item.reasonCode},
            0);
    // No line is selected at the start. This precedes setDirty(false), which reads the selection
    // to set the Edit and Delete buttons.
    m_list->setItemIndex(-1);
    m_loading = false;
    // Runs after all lines are in, as the totals are added up from the grid's cells.
    recomputeTotals();
    setDirty(false);
}

// Rebuilds the caller's list from the cells, reading the amounts back from their texts. Old items
// are dropped first, and no more than the capacity are written.
void TfrmEOBDetails::saveDetails(TEOBDetailList& list) const
{
    list.items.clear();
    const int rows = std::min(m_list->itemCount(), TEOBDetailList::capacity);
    // Starts at 1 to pass over the heading row and includes the last row, as rows equals the
    // number of lines taken.
    for (int row = 1; row <= rows; ++row) {
        TEOBDetail item;
        item.serviceDescription = m_list->getCell(kServiceColumn, row);
        item.billed = wizardAmountOf(m_list->getCell(kFirstAmountColumn, row));
        item.notCovered = wizardAmountOf(m_list->getCell(kFirstAmountColumn + 1, row));
        item.approved = wizardAmountOf(m_list->getCell(kFirstAmountColumn + 2, row));
        item.patientResponsibility = wizardAmountOf(m_list->getCell(kFirstAmountColumn + 3, row));
        item.explanation = m_list->getCell(kExplanationColumn, row);
        item.reasonCode = m_list->getCell(kReasonColumn, row);
        list.items.push_back(item);
    }
}

// --- Totals ---

double TfrmEOBDetails::columnTotal(int column) const
{
    // index() checks the column before it becomes a cell number: amount 3 gives cell 5.
    const int cell = kFirstAmountColumn + static_cast<int>(index(column));
    // Adds whole cents rather than fractions, so no rounding remainder builds up over many lines:
    // 0.10 and 0.20 are added as 10 and 20.
    qint64 cents = 0;
    for (int row = 1; row <= m_list->itemCount(); ++row)
        cents += wizardCents(wizardAmountOf(m_list->getCell(cell, row)));
    return wizardFromCents(cents);
}

// Each column passes through setDifference(), so OK may switch on and off on the way; its state
// counts once the last column is done.
void TfrmEOBDetails::recomputeTotals()
{
    for (int c = 0; c < amountColumns; ++c)
        setItemizedTotal(c, columnTotal(c));
}

void TfrmEOBDetails::setItemizedTotal(int column, double value)
{
    m_itemized[index(column)] = value;
    m_itemizedLed[index(column)]->setCaption(TToolbox::formatCurrency(value));
    // Subtracting two binary fractions can leave a tiny remainder, so the result is brought to
    // whole cents before it is shown, compared and offered as an amount. A positive difference is
    // what the lines still lack: 100 expected and 60 entered gives 40.
    setDifference(column, roundedToCents(m_expected[index(column)] - value));
}

// The other way into setDifference(), for a changed expected total. The amounts already proposed
// in the editors are not refreshed.
void TfrmEOBDetails::setExpectedTotal(int column, double value)
{
    m_expected[index(column)] = value;
    m_expectedLed[index(column)]->setCaption(TToolbox::formatCurrency(value));
    setDifference(column, roundedToCents(value - m_itemized[index(column)]));
}

bool TfrmEOBDetails::isBalancedDifference(double value)
{
    return wizardWithinACent(value);
}

bool TfrmEOBDetails::isBalanced() const
{
    // One amount out of balance is enough to refuse; the lines must agree in all four columns.
    for (double difference : m_difference)
        if (!isBalancedDifference(difference))
            return false;
    return true;
}

// The one place where a difference is stored, so the number, its display, the picture and the OK
// button change together.
void TfrmEOBDetails::setDifference(int column, double value)
{
    m_difference[index(column)] = value;
    m_differenceLed[index(column)]->setCaption(TToolbox::formatCurrency(value));
    const bool success = isBalancedDifference(value);
    m_success[index(column)] = success;
    wizardShowBalance(m_pictures[index(column)], success);
    // Asks about all four amounts, not just the one that has changed.
    m_ok->setEnabled(isBalanced());
}

// --- The edit fields ---

QString TfrmEOBDetails::getDescription() const
{
    return m_description->text();
}

void TfrmEOBDetails::setDescription(const QString& value)
{
    m_description->setText(value);
}

// Reads the text in the editor, so it gives the current input even before the line is saved.
double TfrmEOBDetails::getAmount(int column) const
{
    return wizardAmountOf(m_amounts[index(column)]->text());
}

// Leaves the editor empty for zero and for negative values. For newLine() this means that lines
// exceeding the expected total bring no proposal: a difference of 40 is filled in, one of -20 is
// not. editLine() writes to the editors directly because it has to show negative amounts.
void TfrmEOBDetails::setAmount(int column, double value)
{
    m_amounts[index(column)]->setText(value > 0 ? wizardAmount(value) : QString());
}

QString TfrmEOBDetails::getExplanation() const
{
    return m_explanation->text();
}

void TfrmEOBDetails::setExplanation(const QString& value)
{
    m_explanation->setText(value);
}

// The text of the reason is what a line keeps, not the Identifier its list entry carries.
QString TfrmEOBDetails::getReasonCode() const
{
    return m_reasonCode->getTextValue();
}

void TfrmEOBDetails::setReasonCode(const QString& value)
{
    // Both the chosen entry and the shown text are reset, so that no earlier reason lingers in the
    // box for a line without one.
    if (value.isEmpty()) {
        m_reasonCode->setItemIndex(-1);
        m_reasonCode->setTextValue(QString());
        return;
    }
    m_reasonCode->setTextValue(value);
}

// --- Lines ---

int TfrmEOBDetails::selectedRow() const
{
    const int item = m_list->getItemIndex();
    // Converts the item index into a grid row: item 0 becomes row 1. No selection, or an index
    // beyond the last line, gives -1, which callers test with row < 1.
    return item >= 0 && item < m_list->itemCount() ? item + 1 : -1;
}

QStringList TfrmEOBDetails::lineTexts() const
{
    // Begins with an empty text for the narrow first column; leaving it out would shift every
    // value one column to the left.
    QStringList texts{QString(), getDescription()};
    for (int c = 0; c < amountColumns; ++c)
        texts.append(wizardAmount(getAmount(c)));
    texts.append(getExplanation());
    texts.append(getReasonCode());
    return texts;
}

// Empties the editors for a further line and fills in what is still missing from each total, so
// that the last line often needs only its description. It discards what the editors held, so
// callers ask about unsaved changes first.
void TfrmEOBDetails::newLine()
{
    // -1 makes saveLine() append instead of replacing a row.
    m_editingRow = -1;
    setDescription(QString());
    setExplanation(QString());
    for (int c = 0; c < amountColumns; ++c)
        setAmount(c, m_difference[index(c)]);
    setReasonCode(QString());
    m_list->setItemIndex(-1);
    m_description->setFocus();
    // Must stay last: filling the fields can mark the line as changed, and a mere proposal should
    // not count as input. It also updates the buttons for the selection removed above.
    setDirty(false);
}

void TfrmEOBDetails::editLine(int row)
{
    // Row 0 is the heading and cannot be edited; a row past the end is ignored too.
    if (row < 1 || row > m_list->itemCount())
        return;
    // Remembers where saveLine() has to put the line back.
    m_editingRow = row;
    setDescription(m_list->getCell(kServiceColumn, row));
    // Every amount comes back as it was entered, a negative adjustment included (a zero
    // shows as an empty editor, which reads as zero again).
    for (int c = 0; c < amountColumns; ++c) {
        const double amount = wizardAmountOf(m_list->getCell(kFirstAmountColumn + c, row));
        m_amounts[index(c)]->setText(amount != 0.0 ? wizardAmount(amount) : QString());
    }
    setExplanation(m_list->getCell(kExplanationColumn, row));
    setReasonCode(m_list->getCell(kReasonColumn, row));
    m_description->setFocus();
    setDirty(false);
}

void TfrmEOBDetails::editSelectedLine()
{
    // Taken before the question, because saving may scroll the list. The number stays right
    // afterwards: saveLine() either replaces a row in place or appends one at the end.
    const int row = selectedRow();
    if (row < 1)
        return;
    if (isDirty() && !askSaveLine())
        return;
    editLine(row);
}

// Stores the editors' contents as a new line or over the line being edited, and returns false only
// when the list is full. The editors keep their contents; moving on to another line is up to the
// caller.
bool TfrmEOBDetails::saveLine()
{
    // A remembered row beyond the end of the list no longer has a line to replace, so the contents
    // are added as a new one.
    const bool added = m_editingRow == -1 || m_editingRow > m_list->itemCount();
    if (added) {
        // The wizard keeps at most this many line items; a further line is refused
        // rather than lost at the store.
        if (m_list->itemCount() >= TEOBDetailList::capacity) {
            TfrmMessageDlg::showMessage(QStringLiteral("An Explanation of Benefits can hold at most %1 line items. "
                                                       "Combine some of the lines before adding another one.")
                                            .arg(TEOBDetailList::capacity),
                                        mkWarning, mbOK, 1028);
            return false;
        }
        m_list->add(lineTexts(), 0);
    } else {
        // The remembered row counts the heading, whereas setRow() is given the item index, hence
        // the 1 less.
        m_list->setRow(m_editingRow - 1, lineTexts());
    }
    // The stored line is brought into view, a new one below lines that fill the list too.
    m_list->showItem(added ? m_list->itemCount() - 1 : m_editingRow - 1);
    // Brings the differences and the OK button up to date before a caller goes on to newLine() or
    // tests OK.
    recomputeTotals();
    setDirty(false);
    return true;
}

// Unsaved changes are settled before the deletion is confirmed, and backing out of that question
// leaves everything as it was.
void TfrmEOBDetails::deleteSelectedLine()
{
    const int row = selectedRow();
    if (row < 1)
        return;
    if (isDirty() && !askSaveLine())
        return;
    if (TfrmMessageDlg::showMessage(QStringLiteral("Are you sure that you want to delete the selected item?"),
                                    mkConfirmation, mbYes | mbNo, 1029) == mrYes) {
        m_list->deleteRow(row);
        // Precedes newLine(), so that the amounts proposed there already include what the deleted
        // line has left open.
        recomputeTotals();
        setDirty(false);
    }
    // Runs after a refused deletion as well: the editors are cleared and the selection is removed
    // in both cases.
    newLine();
}

// Returns true when the caller may leave the current line. Yes does so only if saving succeeds, so
// a full list keeps the user on the line. No leaves the dirty flag set; newLine() and editLine()
// clear it when they refill the editors. Any other answer stops the caller's action.
bool TfrmEOBDetails::askSaveLine()
{
    switch (TfrmMessageDlg::showMessage(QStringLiteral("Do you want to save the changes you made to this line item?"),
                                        mkConfirmation, mbYes | mbNo | mbCancel, 1028)) {
    case mrYes: return saveLine();
    case mrNo: return true;
    default: return false;
    }
}

// --- Controls ---

void TfrmEOBDetails::enableControls()
{
    m_add->setEnabled(true);
    // Saving and cancelling make sense only with unsaved changes, deleting and editing only with a
    // selected line; a new line can be started at any time.
    m_cancelEdits->setEnabled(isDirty());
    m_saveEdits->setEnabled(isDirty());
    const bool selected = selectedRow() >= 1;
    m_deleteItem->setEnabled(selected);
    m_editItem->setEnabled(selected);
}

// Extends the inherited flag, so that wherever it is set the buttons follow without a call of
// their own.
void TfrmEOBDetails::setDirty(bool value)
{
    TView::setDirty(value);
    enableControls();
}

// --- Event handlers ---

void TfrmEOBDetails::cmdAddClick()
{
    // Answering No lets newLine() overwrite the changes; a cancelled question or a refused save
    // keeps them in the editors.
    if (isDirty() && !askSaveLine())
        return;
    newLine();
}

void TfrmEOBDetails::txtDescriptionChange()
{
    // Serves all the editors, not just the description, and also reacts when code fills them.
    // Loading is kept out by m_loading, while newLine() and editLine() clear the flag at their
    // end.
    if (!m_loading)
        setDirty(true);
}

void TfrmEOBDetails::cmdSaveEditsClick()
{
    // A refused line stays in the editors, so that the input is not lost.
    if (saveLine())
        newLine();
}

void TfrmEOBDetails::listClick()
{
    enableControls();
}

void TfrmEOBDetails::cmdCancelEditsClick()
{
    if (TfrmMessageDlg::showMessage(QStringLiteral("Are you sure that you want to cancel your edits?"), mkConfirmation,
                                    mbYes | mbNo, 1030) != mrYes)
        return;
    // The edits count as given up: the fields keep their text, the list its line.
    setDirty(false);
}

void TfrmEOBDetails::cmdEditItemClick()
{
    editSelectedLine();
}

// A double click does the same as the Edit button, including the question about unsaved changes.
void TfrmEOBDetails::listDblClick()
{
    editSelectedLine();
}

void TfrmEOBDetails::cmdDeleteItemClick()
{
    deleteSelectedLine();
}

// Only Yes sets a result that ends the window; execute() then returns false and the caller's list
// is left alone.
void TfrmEOBDetails::cmdCancelClick()
{
    if (TfrmMessageDlg::showMessage(QStringLiteral("Are you sure that you want to cancel the details you entered?"),
                                    mkConfirmation, mbYes | mbNo, 1031) == mrYes)
        setModalResult(mrCancel);
}

void TfrmEOBDetails::cmdOKClick()
{
    // A line changed in the editors but not saved is asked about first, as before Add:
    // OK would drop it silently. Saving it may leave the lines no longer adding up, and
    // then the window stays open.
    if (!m_ok->isEnabled() || (isDirty() && !askSaveLine()))
        return;
    // Tested a second time because Yes in the question has saved the line and recomputed the
    // totals. After No the totals are unchanged, as they count only the lines in the list, and the
    // window closes without the edits.
    if (m_ok->isEnabled())
        setModalResult(mrOk);
}

// The inherited reject() is not called, so answering No to the question keeps the window open.
void TfrmEOBDetails::reject()
{
    // The window's close box and Escape ask as the Cancel button does.
    cmdCancelClick();
}
