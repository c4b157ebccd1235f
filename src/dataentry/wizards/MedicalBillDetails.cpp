/*
 * Edits the line items of one bill in memory and lets them be accepted when their sum equals the
 * bill's total. The list control is the working store: editLines fills it from the caller's lines,
 * the editors above it change one row at a time, and the rows are read back on OK. m_editedRow
 * decides whether a save replaces a row or appends one, and m_loading keeps the window's own
 * filling of the editors from counting as a user's change. A change to the rows has to be followed
 * by recomputeItemTotal, because the OK button, the balance picture and the cost proposed for the
 * next line all follow from the difference it computes.
 */
#include "dataentry/wizards/MedicalBillDetails.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/WizardTexts.h"
#include "dataentry/wizards/WizardTotals.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/Marquee.h"
#include "ui/framework/ModalRunner.h"

namespace {

// The list's columns: the row number, then the line's texts.
enum Column : int { cNumber = 0, cDescription, cClass, cCost, cStatus, cColumns };

// The ampersand in the caption gives the button its Alt key, so a new caption needs a letter that
// no other button or field label of the window uses.
TLiteSpeedButton* lineButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* button = new TLiteSpeedButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(64);
    return button;
}

// With a buddy, the Alt key marked in the text moves the focus to that field. The captions of the
// totals pass none, since those displays take no input.
QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

}  // namespace

TfrmMedicalBillDetails::TfrmMedicalBillDetails(QWidget* owner)
    : TViewDialog(owner, QStringLiteral("frmMedicalBillDetails"))
{
    // The setters and editLines use the controls without checking for null, so all of them have to
    // exist when the constructor ends.
    build();
}

TfrmMedicalBillDetails::~TfrmMedicalBillDetails() = default;

// The order matters in places: the line buttons are created before the list's signals are
// connected, because enableControls uses them, and showTotals runs last because it writes to the
// OK button, the three displays and the picture.
void TfrmMedicalBillDetails::build()
{
    setWindowTitle(QStringLiteral("Medical Bill Details"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(6);

    // The tool bar: Cancel and OK ask or check before they close.
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(2);
    m_cancel = makeToolButton(toolbar, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                              style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_ok = makeToolButton(toolbar, QStringLiteral("cmdOK"), QStringLiteral("OK!"),
                          style()->standardIcon(QStyle::SP_DialogOkButton));
    m_help = makeToolButton(toolbar, QStringLiteral("cmdHelp"), QStringLiteral("HELP!"),
                            style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    tools->addWidget(m_cancel);
    tools->addWidget(m_ok);
    tools->addStretch(1);
    tools->addWidget(m_help);
    column->addWidget(toolbar);
    connect(m_cancel, &QToolButton::clicked, this, [this] { cancelDetails(); });
    connect(m_ok, &QToolButton::clicked, this, [this] { accept(); });

    // The line editor.
    auto* editor = new QWidget(this);
    auto* grid = new QGridLayout(editor);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    m_description = new TLiteEdit(editor);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    m_description->setMaxLength(50);
    m_cost = new TRealEdit(editor);
    m_cost->setObjectName(QStringLiteral("txtCost"));
    m_benefitClass = new TGridComboBox(editor);
    m_benefitClass->setObjectName(QStringLiteral("cboBenefitClass"));
    m_benefitClass->setStyle(TGridComboBox::csDropDownList);
    m_benefitClass->setButtonCount(1);
    m_status = new TGridComboBox(editor);
    m_status->setObjectName(QStringLiteral("cboStatus"));
    m_status->setStyle(TGridComboBox::csDropDownList);
    m_status->setButtonCount(1);
    grid->addWidget(caption(editor, QStringLiteral("&Item Description"), m_description), 0, 0);
    grid->addWidget(caption(editor, QStringLiteral("&Cost"), m_cost), 0, 1);
    grid->addWidget(m_description, 1, 0);
    grid->addWidget(m_cost, 1, 1);
    grid->addWidget(caption(editor, QStringLiteral("&Benefit Class"), m_benefitClass), 2, 0);
    grid->addWidget(caption(editor, QStringLiteral("&Status"), m_status), 2, 1);
    grid->addWidget(m_benefitClass, 3, 0);
    grid->addWidget(m_status, 3, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    column->addWidget(editor);

    // The line buttons.
    auto* lineButtons = new QHBoxLayout;
    lineButtons->setSpacing(4);
    m_edit = lineButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"),
                        QStringLiteral("Edit the Selected Line Item"));
    // "&Status" holds Alt+S: Save takes its V.
    m_save =
        lineButton(this, QStringLiteral("cmdSave"), QStringLiteral("Sa&ve"), QStringLiteral("Save this Line Item"));
    m_add = lineButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"), QStringLiteral("Add new Line Item"));
    m_cancelEdits = lineButton(this, QStringLiteral("cmdCancelEdits"), QStringLiteral("Ca&ncel"),
                               QStringLiteral("Cancel edits to the current line item"));
    m_delete = lineButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"),
                          QStringLiteral("Delete the selected Line Item"));
    for (TLiteSpeedButton* button : {m_edit, m_save, m_add, m_cancelEdits, m_delete})
        lineButtons->addWidget(button);
    lineButtons->addStretch(1);
    column->addLayout(lineButtons);
    connect(m_edit, &QToolButton::clicked, this, [this] { editLine(); });
    connect(m_save, &QToolButton::clicked, this, [this] { saveLine(); });
    connect(m_add, &QToolButton::clicked, this, [this] { addLine(); });
    connect(m_cancelEdits, &QToolButton::clicked, this, [this] { cancelEdits(); });
    connect(m_delete, &QToolButton::clicked, this, [this] { deleteLine(); });

    // The lines.
    m_list = new TGridListBox(this);
    m_list->setObjectName(QStringLiteral("lstLines"));
    m_list->setColumnNumbers(true);
    m_list->setColCount(cColumns);
    m_list->setUserSort(false);
    // The list holds the lines and no empty rows below them to scroll into.
    m_list->setAutoSize(true);
    m_list->setMinimumHeight(200);
    column->addWidget(m_list, 1);
    // A double click takes the same path as the Edit button, so unsaved changes are asked about
    // before another row is loaded.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { editLine(); });
    // A click on the row that is already current changes no current index, so the mouse release
    // refreshes the buttons as well. The connection below covers moves by keyboard; it belongs to
    // the selection model the list has now and would be lost if the list were given another model.
    connect(m_list, &TGridListBox::OnMouseUp, this, [this] { enableControls(); });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { enableControls(); });

    // The totals.
    auto* totals = new QGridLayout;
    totals->setHorizontalSpacing(10);
    totals->setVerticalSpacing(2);
    m_itemDisplay = wizardTotalDisplay(this, QStringLiteral("ledItemTotal"));
    m_expectedDisplay = wizardTotalDisplay(this, QStringLiteral("ledExpectedTotal"));
    m_differenceDisplay = wizardTotalDisplay(this, QStringLiteral("ledDifference"));
    totals->addWidget(caption(this, QStringLiteral("Itemized Total from Above")), 0, 0);
    totals->addWidget(caption(this, QStringLiteral("Expected Total Amount")), 0, 1);
    totals->addWidget(caption(this, QStringLiteral("Difference")), 0, 2);
    totals->addWidget(m_itemDisplay, 1, 0);
    totals->addWidget(m_expectedDisplay, 1, 1);
    totals->addWidget(m_differenceDisplay, 1, 2);
    m_indicator = wizardBalancePicture(this, QStringLiteral("imgIndicator"));
    totals->addWidget(m_indicator, 1, 3);
    // The empty fifth column takes the spare width, which keeps the totals and the picture
    // together on the left.
    totals->setColumnStretch(4, 1);
    column->addLayout(totals);

    // Any change of the line's fields marks it changed: a text typed or pasted, a cost
    // from the calculator, another entry chosen in a list (its text shows the choice;
    // a list opened and closed again changes nothing).
    for (TLiteEdit* edit : std::initializer_list<TLiteEdit*>{m_description, m_cost, m_benefitClass, m_status})
        connect(edit, &TLiteEdit::OnChange, this, [this] {
            // loadLines, newLine and editLine fill these fields with m_loading set; without this
            // test, showing a line would already mark it changed and bring up the save question.
            if (!m_loading)
                setDirty(true);
        });
    resize(620, 520);
    // With nothing loaded all three totals are 0 cents, so the window starts with the difference
    // at zero and OK enabled.
    showTotals();
}

// --- Totals ---

qint64 TfrmMedicalBillDetails::toCents(double amount)
{
    return wizardCents(amount);
}

// The cost passes through whole cents before it is formatted, so the text in a cell shows the same
// amount that the totals count.
QString TfrmMedicalBillDetails::costText(double cost)
{
    return wizardAmount(wizardFromCents(toCents(cost)));
}

// The difference is positive while the lines fall short: 150.00 expected and 120.00 itemized give
// 15000 - 12000 = 3000 cents, shown as 30.00. Call this before editLines, since loading the lines
// uses the difference to propose the first new cost, and a later call does not change the cost
// field.
void TfrmMedicalBillDetails::setExpectedTotal(double amount)
{
    m_expectedCents = toCents(amount);
    m_differenceCents = m_expectedCents - m_itemCents;
    showTotals();
}

// Overrides the sum without touching the lines; it lasts until the next recomputeItemTotal, which
// adds up the rows again.
void TfrmMedicalBillDetails::setItemTotal(double amount)
{
    m_itemCents = toCents(amount);
    m_differenceCents = m_expectedCents - m_itemCents;
    showTotals();
}

// Sets the difference alone, so it need not equal expected less itemized. The next change of
// either total or of the rows computes it anew.
void TfrmMedicalBillDetails::setDifference(double amount)
{
    m_differenceCents = toCents(amount);
    showTotals();
}

// OK is enabled or disabled here and not in enableControls, and accept reads the button's state as
// the result of the comparison. Code that changes one of the cent fields therefore has to end with
// this call.
void TfrmMedicalBillDetails::showTotals()
{
    auto show = [](TMarquee* display, qint64 cents) {
        display->setCaption(QStringLiteral("$") + TToolbox::formatCurrency(wizardFromCents(cents)));
    };
    show(m_itemDisplay, m_itemCents);
    show(m_expectedDisplay, m_expectedCents);
    show(m_differenceDisplay, m_differenceCents);
    // Kept in whole cents, the totals agree exactly or differ by a cent at least.
    const bool agree = m_differenceCents == 0;
    m_ok->setEnabled(agree);
    m_indicatorImage = agree ? 2 : 1;
    wizardShowBalance(m_indicator, agree);
}

// The sum is taken from the cost texts in the list, as no other copy of the lines is kept. Items
// count from 0 while cells count the heading rows too, so with one heading row item 0 is read from
// row 1. An empty list gives 0, and the difference is then the whole expected total.
void TfrmMedicalBillDetails::recomputeItemTotal()
{
    qint64 cents = 0;
    for (int item = 0; item < lineCount(); ++item)
        cents += toCents(wizardAmountOf(m_list->getCell(cCost, item + m_list->getFixedRows())));
    m_itemCents = cents;
    m_differenceCents = m_expectedCents - m_itemCents;
    showTotals();
}

// --- The list ---

int TfrmMedicalBillDetails::lineCount() const
{
    // A negative count is taken as no lines, so the loops and the range checks on row numbers can
    // rely on zero or more.
    return std::max(0, m_list->itemCount());
}

// Each box is emptied first, so loading again adds no duplicates. A list that the cache cannot
// supply leaves its box empty, and rows with a negative Identifier are not offered.
void TfrmMedicalBillDetails::fillBoxes()
{
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    auto fill = [&](TGridComboBox* box, const char* table) {
        box->clear();
        // The shared copy's rows: Description with the Identifier.
        if (TSchema* schema = cache.getSingletonSchemaByName(QString::fromLatin1(table)))
            for (bool more = schema->first(); more && !schema->eof(); more = schema->next())
                if (schema->getFieldIntegerValue(0) >= 0)
                    box->addItem(schema->getFieldValue(1), schema->getFieldIntegerValue(0));
        // No entry is preselected; a class or status appears once the user picks one or a line is
        // loaded.
        box->setItemIndex(-1);
    };
    fill(m_benefitClass, "BenefitClassList");
    fill(m_status, "MedicalBillStatusList");
}

// Replaces all rows and ends ready for a new line. The sum has to be computed before newLine,
// which proposes the remaining difference as the next cost.
void TfrmMedicalBillDetails::loadLines(const TBillLineItems& lines)
{
    // Refilling the two boxes can change their texts, which would otherwise mark the line changed.
    m_loading = true;
    m_editedRow = -1;
    m_list->clear();
    m_list->setColumnHeading(cNumber, QString());
    m_list->setColumnHeading(cDescription, QStringLiteral("Description"));
    m_list->setColumnHeading(cClass, QStringLiteral("Class"));
    m_list->setColumnHeading(cCost, QStringLiteral("Cost"));
    m_list->setColumnHeading(cStatus, QStringLiteral("Status"));
    // Two-digit line numbers and four-digit costs need a little more than one and three parts.
    const int widths[] = {2, 16, 9, 4, 9};
    // The widths array needs one entry for each column, so a new Column value needs a new number
    // there as well.
    for (int c = 0; c < cColumns; ++c)
        m_list->setColumnProportion(c, widths[c]);
    m_list->setColumnAlignment(cCost, TGridListBox::taRightJustify, TGridListBox::smNumeric);
    m_list->setTrackAutoSize(true);
    m_list->defaultColumnWidths();
    fillBoxes();
    // The four texts belong to the columns from Description on; the number column before them is
    // left to the list.
    for (const TBillLineItem& line : lines)
        m_list->add({line.description, line.benefitClass, costText(line.cost), line.status}, 0);
    m_loading = false;
    recomputeItemTotal();
    newLine();
}

// Reads the rows alone: text still in the editors is not included, which is why accept settles
// unsaved changes first. Costs come back as the amounts shown in the cells, so to the cent.
TBillLineItems TfrmMedicalBillDetails::saveLines() const
{
    TBillLineItems lines;
    const int fixed = m_list->getFixedRows();
    for (int item = 0; item < lineCount(); ++item) {
        TBillLineItem line;
        line.description = m_list->getCell(cDescription, item + fixed);
        line.benefitClass = m_list->getCell(cClass, item + fixed);
        line.cost = wizardAmountOf(m_list->getCell(cCost, item + fixed));
        line.status = m_list->getCell(cStatus, item + fixed);
        lines.append(line);
    }
    return lines;
}

bool TfrmMedicalBillDetails::editLines(TBillLineItems& lines)
{
    m_help->setEnabled(helpAvailable());
    loadLines(lines);
    // The call blocks until a modal result is set. The caller's lines are written after mrOk
    // alone, so every other result leaves them untouched.
    const int result = IModalRunner::current().run(*this);
    if (result != mrOk)
        return false;
    lines = saveLines();
    return true;
}

// --- Lines ---

void TfrmMedicalBillDetails::showCost(double cost)
{
    // Written directly: the editor's setValue takes -1.00 for "empty".
    m_cost->setText(TRealEdit::formatValue(cost, m_cost->getThousandsSeparator(), m_cost->getCurrencySymbol(),
                                           m_cost->getFixedDecimalPlaces()));
}

// A text that is empty or not in the list selects nothing. With one heading row, a text found at
// list row 3 becomes entry 2.
void TfrmMedicalBillDetails::selectByText(TGridComboBox* box, const QString& text)
{
    // The entry's own number: the list's row less its heading rows.
    const int row = text.isEmpty() ? -1 : box->list()->indexOf(text);
    box->setItemIndex(row < 0 ? -1 : row - box->list()->getFixedRows());
}

// Empties the editors without asking, so callers settle unsaved changes first. No row is added
// yet; m_editedRow at -1 makes the next save append one.
void TfrmMedicalBillDetails::newLine()
{
    m_loading = true;
    m_editedRow = -1;
    m_description->clear();
    m_benefitClass->setItemIndex(-1);
    m_status->setItemIndex(-1);
    m_list->setItemIndex(-1);
    m_list->clearSelection();
    // The amount still missing is proposed as the cost: 150.00 expected and 120.00 itemized put
    // 30.00 in the field. When the lines already reach or exceed the total the field stays empty.
    if (m_differenceCents > 0)
        showCost(wizardFromCents(m_differenceCents));
    else
        m_cost->clear();
    m_loading = false;
    m_description->setFocus();
    // The proposed cost does not count as a change, so leaving it alone brings up no question. The
    // call also refreshes the buttons, which turns off Edit and Delete now that no row is
    // selected.
    setDirty(false);
}

// True means the caller may go on, either because nothing was changed or because the user chose to
// save or drop the changes.
bool TfrmMedicalBillDetails::handlePendingEdits()
{
    if (!isDirty())
        return true;
    switch (TfrmMessageDlg::showMessage(QStringLiteral("Do you want to save the changes you made to this line item?"),
                                        mkConfirmation, mbYes | mbNo | mbCancel, 1024)) {
    case mrYes: {
        // Saving starts a new line; the row chosen before stays the one to act on.
        const int selected = m_list->getItemIndex();
        saveLine();
        // Saving replaces or appends a row and removes none, so the earlier number still names the
        // same line.
        if (selected >= 0 && selected < lineCount())
            m_list->setItemIndex(selected);
        return true;
    }
    // No clears the changed mark and leaves the typed text in the editors until the caller fills
    // them again. Any answer but Yes or No stops the caller.
    case mrNo: setDirty(false); return true;
    default: return false;
    }
}

void TfrmMedicalBillDetails::editLine()
{
    if (!handlePendingEdits())
        return;
    // The row is read after the question, because saving starts a new line and then puts the
    // selection back.
    const int item = m_list->getItemIndex();
    if (item < 0)
        return;
    const int row = item + m_list->getFixedRows();
    m_loading = true;
    // From here a save replaces this row instead of appending one; newLine resets it.
    m_editedRow = item;
    m_description->setText(m_list->getCell(cDescription, row));
    selectByText(m_benefitClass, m_list->getCell(cClass, row));
    selectByText(m_status, m_list->getCell(cStatus, row));
    // Every cost comes back as it was entered, a negative adjustment or a zero included.
    showCost(wizardAmountOf(m_list->getCell(cCost, row)));
    m_loading = false;
    m_description->setFocus();
    setDirty(false);
}

// Writes the editors to the edited row or to a new one at the end, then starts the next line. The
// texts stand in the order of the columns after the row number.
void TfrmMedicalBillDetails::saveLine()
{
    // An empty cost is no cost; the editor's -1 for empty is not an amount here.
    const double cost = m_cost->text().trimmed().isEmpty() ? 0.0 : m_cost->getValue();
    const QStringList texts = {m_description->text(), m_benefitClass->getTextValue(), costText(cost),
                               m_status->getTextValue()};
    // A row number that lies past the end is treated as a new line, so setRow is never given a row
    // the list does not hold.
    const bool added = m_editedRow < 0 || m_editedRow >= lineCount();
    if (added)
        m_list->add(texts, 0);
    else
        m_list->setRow(m_editedRow, texts);
    // The stored line is brought into view, a new one below lines that fill the list too.
    const int stored = added ? lineCount() - 1 : m_editedRow;
    // The sum comes before newLine so that the next proposal is current: with 100.00 expected,
    // storing a first line of 60.00 proposes 40.00.
    recomputeItemTotal();
    setDirty(false);
    newLine();
    m_list->showItem(stored);
}

void TfrmMedicalBillDetails::addLine()
{
    if (!handlePendingEdits())
        return;
    newLine();
}

void TfrmMedicalBillDetails::cancelEdits()
{
    if (TfrmMessageDlg::showMessage(QStringLiteral("Are you sure that you want to cancel your edits?"), mkConfirmation,
                                    mbYes | mbNo, 1026) == mrYes)
        setDirty(false);
}

// Unsaved changes are settled first, and the row is read afterwards, when the selection is final.
void TfrmMedicalBillDetails::deleteLine()
{
    if (!handlePendingEdits())
        return;
    const int item = m_list->getItemIndex();
    if (item < 0)
        return;
    if (TfrmMessageDlg::showMessage(QStringLiteral("Are you sure that you want to delete the selected item?"),
                                    mkConfirmation, mbYes | mbNo, 1025) == mrYes) {
        // deleteRow counts the heading rows, while the item number does not.
        m_list->deleteRow(item + m_list->getFixedRows());
        recomputeItemTotal();
        setDirty(false);
    }
    // This also runs when the deletion is declined. After a deletion the lines below move up by
    // one, so item 3 becomes item 2 when item 1 goes; resetting m_editedRow keeps a later save
    // from overwriting the wrong line.
    newLine();
}

// The mrCancel result makes editLines return false and leave the caller's lines alone. Any answer
// but Yes keeps the window open with its rows.
void TfrmMedicalBillDetails::cancelDetails()
{
    if (TfrmMessageDlg::showMessage(QStringLiteral("Are you sure that you want to cancel the details you entered?"),
                                    mkConfirmation, mbYes | mbNo, 1027) == mrYes)
        setModalResult(mrCancel);
}

void TfrmMedicalBillDetails::accept()
{
    // A line changed in the editors but not saved is asked about first, as before Add,
    // Edit and Delete: OK would drop it silently. Saving it may leave the lines no
    // longer adding up, and then the window stays open.
    if (!m_ok->isEnabled() || !handlePendingEdits())
        return;
    // The button is tested again because saving recomputes the totals: with 100.00 expected, a
    // line saved as 50.00 instead of 60.00 leaves 10.00 open and turns OK off.
    if (m_ok->isEnabled())
        setModalResult(mrOk);
}

void TfrmMedicalBillDetails::reject()
{
    // Escape and the window's close box ask as the Cancel button does.
    cancelDetails();
}

// The base class stores the mark first, since enableControls reads it back through isDirty. Each
// change of the mark thus updates the buttons without a separate call.
void TfrmMedicalBillDetails::setDirty(bool value)
{
    TViewDialog::setDirty(value);
    enableControls();
}

// Save and the line's Cancel follow the changed mark, Edit and Delete follow the selected row, and
// Add is open at all times because it asks about unsaved changes itself.
void TfrmMedicalBillDetails::enableControls()
{
    const bool dirty = isDirty();
    const bool selected = m_list->getItemIndex() >= 0;
    m_add->setEnabled(true);
    m_save->setEnabled(dirty);
    m_cancelEdits->setEnabled(dirty);
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
}
