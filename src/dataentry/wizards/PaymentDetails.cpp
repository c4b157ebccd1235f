/*
 * Lets the user split one payment over the payment types and allows OK when the split matches the
 * expected total. showPaymentTypes() has to run before setTypeAmount(), which finds a row by the
 * type kept on its label. An edited amount, or an editor losing focus, leads through recalculate()
 * and setItemTotal() to setDifference(), where setExpectedTotal() ends as well; that one place
 * decides on the OK button and the balance picture.
 */
#include "dataentry/wizards/PaymentDetails.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <stdexcept>

#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/records/DataEntryView.h"
#include "dataentry/wizards/WizardSchemas.h"
#include "dataentry/wizards/WizardTexts.h"
#include "dataentry/wizards/WizardTotals.h"
#include "foundation/HtmlHelp.h"
#include "foundation/Toolbox.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"
#include "ui/framework/Marquee.h"

namespace {

// Where a row keeps its payment type (0: none).
const char* const kTypeTag = "tag";

}  // namespace

TfrmPaymentDetails::TfrmPaymentDetails(QWidget* owner) : TViewDialog(owner, QStringLiteral("frmPaymentDetails"))
{
    setWindowTitle(QStringLiteral("Payment Details"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdCancel = toolbar.cancel;
    m_cmdHelp = toolbar.help;
    connect(m_cmdHelp, &TLiteSpeedButton::OnClick, this, &TfrmPaymentDetails::helpClick);

    auto* rows = new QGridLayout;
    rows->setContentsMargins(10, 0, 10, 0);
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(3);
    for (int row = 0; row < kRowCount; ++row) {
        auto* label = new TLiteLabel(this);
        label->setObjectName(QStringLiteral("lblPayment%1").arg(row + 1));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Tag 0 and the disabled state mark a row without a payment type; showPaymentTypes()
        // changes both for the rows it uses.
        label->setProperty(kTypeTag, 0);
        label->setMinimumWidth(220);
        label->setEnabled(false);
        auto* editor = new TRealEdit(this);
        editor->setObjectName(QStringLiteral("txtPayment%1").arg(row + 1));
        editor->setFixedWidth(120);
        editor->setEnabled(false);
        // Lets eventFilter() see this editor lose the focus; the destructor takes the filter off
        // again.
        editor->installEventFilter(this);
        // The totals follow every change of an amount too (typed, pasted or from the
        // calculator), so that OK is enabled as soon as the rows add up, not only once the
        // last editor is left.
        connect(editor, &TLiteEdit::OnChange, this, [this] {
            // m_loading is true while setTypeAmount() writes a value, so an amount set by code
            // does not run the totals from here.
            if (!m_loading)
                recalculate();
        });
        m_labels[static_cast<size_t>(row)] = label;
        m_editors[static_cast<size_t>(row)] = editor;
        rows->addWidget(label, row, 0);
        rows->addWidget(editor, row, 1);
    }
    column->addLayout(rows);

    // The black totals panel.
    auto* totals = new QWidget(this);
    totals->setObjectName(QStringLiteral("pnlTotals"));
    QPalette black = totals->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    totals->setPalette(black);
    totals->setAutoFillBackground(true);
    auto* grid = new QGridLayout(totals);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    const QString captions[] = {QStringLiteral("Itemized Total from Above"), QStringLiteral("Expected Total Amount"),
                                QStringLiteral("Difference")};
    m_txtItemTotal = wizardTotalDisplay(totals, QStringLiteral("txtItemTotal"));
    m_txtExpectedTotal = wizardTotalDisplay(totals, QStringLiteral("txtExpectedTotal"));
    m_txtDifference = wizardTotalDisplay(totals, QStringLiteral("txtDifference"));
    TMarquee* displays[] = {m_txtItemTotal, m_txtExpectedTotal, m_txtDifference};
    // Captions and displays are paired by index, so the two arrays must keep the same order. The
    // balance picture below goes beside row 2, the difference.
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(captions[i], totals);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setPalette(black);
        grid->addWidget(caption, i, 0);
        grid->addWidget(displays[i], i, 1);
    }
    m_imageSuccess = wizardBalancePicture(totals, QStringLiteral("ImageSuccess"));
    grid->addWidget(m_imageSuccess, 2, 2);
    grid->setColumnStretch(0, 1);
    column->addWidget(totals);

    m_cmdHelp->setEnabled(helpAvailable());
    // Has to follow the creation of the difference display, the OK button and the picture, since
    // setDifference() writes to each of them.
    setDifference(0.0);
    // Taken last, when the layout holds its widgets and the size hint covers them.
    setFixedSize(sizeHint());
}

TfrmPaymentDetails::~TfrmPaymentDetails()
{
    // The editors are freed after this object: the focus they lose then is nobody's business.
    for (TRealEdit* editor : m_editors)
        if (editor)
            editor->removeEventFilter(this);
}

void TfrmPaymentDetails::checkRow(int row) const
{
    // Checked before the row is cast to size_t, where -1 would turn into a huge index. Callers get
    // std::out_of_range instead of a read outside the arrays.
    if (row < 0 || row >= kRowCount)
        throw std::out_of_range("TfrmPaymentDetails: row " + std::to_string(row) + " is not one of the rows 0 to 13");
}

TLiteLabel* TfrmPaymentDetails::rowLabel(int row) const
{
    checkRow(row);
    return m_labels[static_cast<size_t>(row)];
}

TRealEdit* TfrmPaymentDetails::rowEditor(int row) const
{
    checkRow(row);
    return m_editors[static_cast<size_t>(row)];
}

void TfrmPaymentDetails::showPaymentTypes(TSchema* paymentTypes)
{
    m_cmdHelp->setEnabled(helpAvailable());
    TSchema* types = paymentTypes;
    // Without a schema from the caller, the shared PaymentTypeList is used; it belongs to the
    // controller manager.
    if (!types)
        types = TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("PaymentTypeList"));
    const int count = wizardRowCount(*types);
    // Fills the rows from the bottom, next to the totals: with 5 types counted, the first type
    // goes to row kRowCount - 5 and the rows above stay blank and disabled. With kRowCount types
    // or more, filling starts at row 0 and the loop drops what does not fit.
    int row = count < kRowCount ? kRowCount - count : 0;
    for (bool more = types->first(); more && !types->eof() && row < kRowCount; more = types->next()) {
        const int identifier = types->getFieldIntegerValue(0);
        // A record with a negative identifier is passed over and takes up no row.
        if (identifier < 0)
            continue;
        TLiteLabel* label = rowLabel(row);
        label->setText(types->getFieldValue(1));
        label->setProperty(kTypeTag, identifier);
        label->setEnabled(true);
        rowEditor(row)->setEnabled(true);
        ++row;
    }
    recalculate();
}

void TfrmPaymentDetails::setTypeAmount(int paymentType, double amount)
{
    // Rows without a type carry 0, so a paymentType of 0 would otherwise match the first unused
    // row and put the amount there. A type that no row has changes nothing.
    if (paymentType <= 0)
        return;
    for (int row = 0; row < kRowCount; ++row)
        if (getRowType(row) == paymentType) {
            // Put back to its former value on return. The totals are not refreshed here; they
            // follow with the next recalculate().
            const QScopedValueRollback<bool> loading(m_loading, true);
            rowEditor(row)->setValue(amount);
            return;
        }
}

double TfrmPaymentDetails::getRowAmount(int row) const
{
    return rowEditor(row)->getValue();
}

int TfrmPaymentDetails::getRowType(int row) const
{
    return rowLabel(row)->property(kTypeTag).toInt();
}

void TfrmPaymentDetails::recalculate()
{
    // Each amount counts to the cent, as its breakdown row is stored: OK is then enabled
    // only for rows whose stored amounts add up to the payment. (A third of a cent typed
    // on a row would otherwise pass as a difference within a cent and be stored as a
    // whole cent over.)
    qint64 cents = 0;
    // Adding whole cents keeps binary fractions from building up: 10.10 and 20.20 count as 1010 +
    // 2020 = 3030 and come back as 30.30. Zero and negative amounts add nothing.
    for (int row = 0; row < kRowCount; ++row) {
        const double amount = getRowAmount(row);
        if (amount > 0)
            cents += wizardCents(amount);
    }
    setItemTotal(wizardFromCents(cents));
}

void TfrmPaymentDetails::setItemTotal(double value)
{
    m_itemTotal = value;
    m_txtItemTotal->setCaption(QStringLiteral("$") + TToolbox::formatCurrency(value));
    // Item total and expected total may be set in either order, as both setters work out the
    // difference anew. Expected 100 with 60 itemized gives 40 still to assign; 120 itemized gives
    // -20, too much.
    setDifference(m_expectedTotal - m_itemTotal);
}

void TfrmPaymentDetails::setExpectedTotal(double value)
{
    m_expectedTotal = value;
    m_txtExpectedTotal->setCaption(TToolbox::formatCurrency(value));
    setDifference(m_expectedTotal - m_itemTotal);
}

void TfrmPaymentDetails::setDifference(double value)
{
    // The flag, the OK button and the picture are set together from the same value, so they cannot
    // disagree. Change the balance through here and not on one of them alone.
    m_difference = value;
    m_txtDifference->setCaption(TToolbox::formatCurrency(value));
    m_balanced = wizardWithinACent(value);
    m_cmdOK->setEnabled(m_balanced);
    wizardShowBalance(m_imageSuccess, m_balanced);
}

void TfrmPaymentDetails::txtPaymentExit()
{
    recalculate();
}

bool TfrmPaymentDetails::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        for (TRealEdit* editor : m_editors)
            if (watched == editor) {
                // Runs before the editor handles the event itself, because a Qt event filter is
                // called first.
                txtPaymentExit();
                break;
            }
    // The event is not swallowed: the editor still gets its FocusOut unless the base class filters
    // it.
    return TViewDialog::eventFilter(watched, event);
}

void TfrmPaymentDetails::helpClick()
{
    if (helpAvailable())
        HtmlHelp(this, QString(), HH_DISPLAY_TOPIC, 0);
}
