/*
 * Runs the modal dialog in which the user ticks reimbursable payments and chooses what to print
 * for them. execute() resets the filter to unclaimed payments, fills the list from the database
 * and then shows the window. The click handlers end in updateControls(), which reloads the list if
 * the radio buttons no longer match m_showAll and then decides whether OK is enabled. The dialog
 * stores nothing itself: after execute() returns true, the caller reads checkedPayments() and the
 * state of the boxes.
 */
#include "output/letters/AskClaimLetter.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/HtmlHelp.h"
#include "foundation/IsXxx.h"
#include "foundation/Toolbox.h"
#include "output/letters/LetterReimbursementClaim.h"
#include "output/reports/ReportRoad.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"

namespace ask_claim_letter {

// "#,##0.00"
QString money(double value)
{
    return trim(TToolbox::formatCurrency(value));
}

}  // namespace ask_claim_letter

TfrmAskClaimLetter::TfrmAskClaimLetter(QWidget* owner) : TViewDialog(owner, QStringLiteral("frmAskClaimLetter"))
{
    setWindowTitle(QStringLiteral("Claim Letter and Form"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(6);
    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdOK->setDefault(true);
    m_cmdCancel = toolbar.cancel;
    m_cmdCancel->setCancel(true);
    m_cmdHelp = toolbar.help;
    m_cmdHelp->setEnabled(helpAvailable());
    // The two list buttons join the bar that addDialogToolbar() built, reached through the parent
    // of its OK button.
    QWidget* bar = m_cmdOK->parentWidget();
    m_cmdSelectAll = makeToolButton(bar, QStringLiteral("cmdSelectAll"), QStringLiteral("Select All List Items"),
                                    style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_cmdSelectNone = makeToolButton(bar, QStringLiteral("cmdSelectNone"), QStringLiteral("Clear all List Items"),
                                     style()->standardIcon(QStyle::SP_DialogResetButton));
    // The spacer takes a layout index of its own: it goes in at 2, so the buttons follow at 3 and
    // 4, and whatever stood at 2 before moves behind them.
    if (auto* buttons = qobject_cast<QHBoxLayout*>(bar->layout())) {
        buttons->insertSpacing(2, 10);
        buttons->insertWidget(3, m_cmdSelectAll);
        buttons->insertWidget(4, m_cmdSelectNone);
    }

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->setSpacing(6);
    m_chkPrintCoverLetter = new TLiteCheckBox(QStringLiteral("Print &Cover Letter"), this);
    m_chkPrintCoverLetter->setObjectName(QStringLiteral("chkPrintCoverLetter"));
    m_chkPrintCoverLetter->setChecked(true);
    m_chkPrintCMS1500 = new TLiteCheckBox(QStringLiteral("Print Claim &Form(s)"), this);
    m_chkPrintCMS1500->setObjectName(QStringLiteral("chkPrintCMS1500"));
    m_chkPrintCMS1500->setChecked(true);
    m_chkPrintNothing = new TLiteCheckBox(
        QStringLiteral("&Don't Print Anything; just indicate that I've submitted claims for these payments."), this);
    m_chkPrintNothing->setObjectName(QStringLiteral("chkPrintNothing"));
    // Both radio buttons have the same parent, so Qt makes them exclusive: checking one clears the
    // other. updateControls() relies on this. The check boxes above get no such help and are kept
    // consistent by their click handlers.
    m_chkShowNew = new QRadioButton(QStringLiteral("Show Reimburseable &Payments that haven't been printed"), this);
    m_chkShowNew->setObjectName(QStringLiteral("chkShowNew"));
    m_chkShowNew->setChecked(true);
    m_chkShowAll = new QRadioButton(QStringLiteral("Show &All Reimburseable Payments"), this);
    m_chkShowAll->setObjectName(QStringLiteral("chkShowAll"));
    m_list = new TLiteCheckListBox(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The casts give the braced list a single element type. Its order is the order of the controls
    // from top to bottom.
    for (QWidget* widget : {static_cast<QWidget*>(m_chkPrintCoverLetter), static_cast<QWidget*>(m_chkPrintCMS1500),
                            static_cast<QWidget*>(m_chkPrintNothing), static_cast<QWidget*>(m_chkShowNew),
                            static_cast<QWidget*>(m_chkShowAll)})
        body->addWidget(widget);
    body->addWidget(m_list, 1);
    column->addLayout(body, 1);

    // The boxes are connected through clicked, which setChecked() does not emit, so a handler can
    // change the other boxes without setting off their handlers in turn.
    connect(m_chkPrintCoverLetter, &QCheckBox::clicked, this, [this] { printBoxClicked(); });
    connect(m_chkPrintCMS1500, &QCheckBox::clicked, this, [this] { printBoxClicked(); });
    connect(m_chkPrintNothing, &QCheckBox::clicked, this, [this] { printNothingClicked(); });
    connect(m_chkShowNew, &QRadioButton::clicked, this, [this] { updateControls(); });
    connect(m_chkShowAll, &QRadioButton::clicked, this, [this] { updateControls(); });
    connect(m_list, &QListWidget::itemChanged, this, [this] { updateControls(); });
    connect(m_list, &QListWidget::itemClicked, this, [this] { updateControls(); });
    connect(m_cmdSelectAll, &QAbstractButton::clicked, this, [this] {
        // The explicit updateControls() refreshes the OK button whether or not checkAll() reports
        // its item changes.
        m_list->checkAll(true);
        updateControls();
    });
    connect(m_cmdSelectNone, &QAbstractButton::clicked, this, [this] {
        m_list->checkAll(false);
        updateControls();
    });
    resize(520, 420);
}

// Keeps the print boxes and the "don't print" box opposed. Unticking the cover letter while the
// forms stay ticked changes nothing else; unticking the forms as well turns "don't print" on;
// ticking either one again turns it off.
void TfrmAskClaimLetter::printBoxClicked()
{
    if (!m_chkPrintCoverLetter->isChecked() && !m_chkPrintCMS1500->isChecked())
        m_chkPrintNothing->setChecked(true);
    else if (m_chkPrintNothing->isChecked())
        m_chkPrintNothing->setChecked(false);
    updateControls();
}

// Ticking this box clears both print boxes. Unticking it leaves all three off, and
// updateControls() then disables OK until one is chosen.
void TfrmAskClaimLetter::printNothingClicked()
{
    if (m_chkPrintNothing->isChecked()) {
        m_chkPrintCoverLetter->setChecked(false);
        m_chkPrintCMS1500->setChecked(false);
    }
    updateControls();
}

bool TfrmAskClaimLetter::execute()
{
    // The flag and the radio button are reset together, before loading, so that updateControls()
    // finds them in agreement and does not load the list a second time. The three print boxes keep
    // their state from an earlier run.
    m_showAll = false;
    m_chkShowNew->setChecked(true);
    loadPayments();
    updateControls();
    return IModalRunner::runCentred(*this) == mrOk;
}

// Rebuilds the list for the filter in m_showAll. Each row arrives ticked, so ticks the user had
// removed are lost on a reload.
void TfrmAskClaimLetter::loadPayments()
{
    // Without the blocker, filling the list could emit itemChanged and run updateControls() on a
    // half-filled list. Callers therefore bring the OK button up to date themselves afterwards.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    // The column order matters, since the loop below reads by position. A ClaimID of NULL and one
    // of 0 both count as unclaimed, and the identifier orders payments made on the same date.
    TLiteQuery query(
        QStringLiteral("SELECT Payment.Identifier, HealthcareProvider.Description, Payment.DatePaid, Payment.Amount "
                       "FROM HealthcareProvider, HealthcareProviderAccount, Payment WHERE ( ( "
                       "Payment.ProviderAccountID = HealthcareProviderAccount.Identifier ) AND ( "
                       "HealthcareProviderAccount.HealthcareProviderID = HealthcareProvider.Identifier ) AND ( "
                       "Payment.PaymentTypeID = ") +
        TDataController::instance()->QInt(TLetterReimbursementClaim::kClaimPaymentType) + QStringLiteral(" ) ") +
        (m_showAll ? QString() : QStringLiteral("AND ( ( Payment.ClaimID IS NULL ) OR ( Payment.ClaimID = 0 ) ) ")) +
        QStringLiteral(") ORDER BY ") + TReportRoad::orderBy(QStringLiteral("Payment.DatePaid"), true) +
        QStringLiteral(", Payment.Identifier DESC"));
    // A query that did not open leaves the list empty, which keeps OK disabled. A null amount is
    // shown as zero. The payment identifier travels with the row for checkedPayments().
    for (; query.isOpen() && !query.eof(); query.next())
        m_list->addItemChecked(query.asInteger(0),
                               query.asString(1) + QStringLiteral("   ") + TDate(query.asDateTime(2)).asDateString(1) +
                                   QStringLiteral("   ") +
                                   ask_claim_letter::money(query.getField(3).isNull() ? 0.0 : query.asDouble(3)),
                               true);
}

// Safe to call after every click: the list is reloaded only when the chosen radio button differs
// from the filter already loaded. Reloading each time would tick every row again and undo the
// user's choice.
void TfrmAskClaimLetter::updateControls()
{
    if (m_showAll && m_chkShowNew->isChecked()) {
        // The flag must change before the call, because loadPayments() builds its condition from
        // it.
        m_showAll = false;
        loadPayments();
    } else if (!m_showAll && m_chkShowAll->isChecked()) {
        m_showAll = true;
        loadPayments();
    }
    // "Don't print" counts as a choice too, since claims can be marked as submitted without
    // printing. OK needs one of the three boxes and at least one ticked payment.
    const bool printing =
        m_chkPrintNothing->isChecked() || m_chkPrintCoverLetter->isChecked() || m_chkPrintCMS1500->isChecked();
    m_cmdOK->setEnabled(printing && m_list->getCheckedCount() > 0);
}

// Returns the payment identifiers in list order; the result is empty when nothing is ticked.
QList<int> TfrmAskClaimLetter::checkedPayments() const
{
    QList<int> chosen;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->getChecked(i))
            chosen.append(m_list->getIdentifier(i));
    return chosen;
}
