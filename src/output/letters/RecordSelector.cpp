/*
 * Lets the user pick one record from a six-column grid and hands back its Identifier. Each row
 * keeps the Identifier as its item data, so the choice becomes a record number without a visible
 * column for it. The calls have an order: setTablename fills the grid, execute runs the dialog
 * modally, and getSelectedID reads the row that is current afterwards; selectMedicalBill does all
 * three. Mouse, keyboard and double click all pass through updateOKButton, which ties the OK
 * button to a selected row.
 */
#include "output/letters/RecordSelector.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStringList>
#include <QVBoxLayout>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/HtmlHelp.h"
#include "foundation/Toolbox.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"

namespace {

const QString kMedicalBill = QStringLiteral("MedicalBill");

}  // namespace

TfrmRecordSelector::TfrmRecordSelector(QWidget* owner) : TViewDialog(owner, QStringLiteral("frmRecordSelector"))
{
    setWindowTitle(QStringLiteral("Select"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdOK->setDefault(true);
    m_cmdCancel = toolbar.cancel;
    m_cmdCancel->setCancel(true);
    m_cmdHelp = toolbar.help;

    m_list = new TGridListBox(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setPersistentWidths(false);
    m_list->setColCount(6);
    // Fonts and row heights first: they put the columns' own settings back to the defaults.
    m_list->loaded();
    column->addWidget(m_list, 1);
    connect(m_list, &TGridListBox::OnMouseUp, this, [this] { listClick(); });
    // Item views get their mouse events on the viewport, so a filter on the list itself would miss
    // the double click.
    m_list->viewport()->installEventFilter(this);
    // Keys move the selection too.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Queued, so the button is updated after the list has finished handling the change and
        // getItemIndex gives the new row.
        QMetaObject::invokeMethod(
            this, [this] { updateOKButton(); }, Qt::QueuedConnection);
    });
    resize(640, 360);
}

bool TfrmRecordSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double click on a data row chooses it and ends the dialog as OK does.
        const QModelIndex at = m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (at.isValid()) {
            m_list->setItemIndex(at.row());
            listDblClick();
            return true;
        }
    }
    return TViewDialog::eventFilter(watched, event);
}

void TfrmRecordSelector::setTablename(const QString& name)
{
    // The name is kept for every table, but only an exact match loads rows; with another name the
    // grid stays as it was.
    failure::guarded<ERecordSelectorError>(0, "setTablename", [&] {
        m_tableName = name;
        if (name == kMedicalBill)
            loadMedicalBills();
    });
}

void TfrmRecordSelector::loadMedicalBills()
{
    setWindowTitle(QStringLiteral("Select - Medical Bill"));
    m_list->clear();
    struct Heading {
        const char* text;
        int proportion;
    };
    // Column 0 has no heading and stays blank in each row. It makes the query's fields 1 to 5 land
    // in the columns of the same number, while field 0, the Identifier, goes into the item data.
    static const Heading headings[] = {
        {"", 1}, {"Healthcare Provider", 16}, {"Service Dt", 6}, {"Invoice Nr", 8}, {"Total Amt", 6}, {"Status", 10}};
    for (int c = 0; c < 6; ++c) {
        m_list->setColumnHeading(c, QString::fromLatin1(headings[c].text));
        m_list->setColumnProportion(c, headings[c].proportion);
    }
    m_list->setColumnAlignment(2, TGridListBox::taLeftJustify, TGridListBox::smDate);
    m_list->setColumnAlignment(4, TGridListBox::taRightJustify, TGridListBox::smNumeric);
    m_list->setTrackAutoSize(true);

    TDataController* dc = TDataController::instance();
    // These are inner joins: a bill whose provider account or status has no matching record is not
    // listed.
    QString select = QStringLiteral(
        "SELECT MedicalBill.Identifier, HealthcareProvider.CompanyName, MedicalBill.ServiceDate, "
        "MedicalBill.InvoiceNumber, MedicalBill.TotalAmount, MedicalBillStatusList.ShortDescription FROM "
        "HealthcareProvider, HealthcareProviderAccount, MedicalBill, MedicalBillStatusList WHERE ( ( "
        "HealthcareProvider.Identifier = HealthcareProviderAccount.HealthcareProviderID ) AND ( "
        "HealthcareProviderAccount.Identifier = MedicalBill.ProviderAccountID ) AND ( MedicalBill.Status = "
        "MedicalBillStatusList.Identifier ) )");
    // For the Access dialect, or without a data controller, the rows come in whatever order the
    // database returns them.
    if (dc && dc->getDialect() != sdAccess)
        select += QStringLiteral(" ORDER BY MedicalBill.Identifier");
    TLiteQuery query(select);
    QStringList texts;
    // A query that did not open gives an empty list instead of an error here, and OK then stays
    // disabled.
    for (; query.isOpen() && !query.eof(); query.next()) {
        texts = {QString(),
                 query.asString(1),
                 TDate::listText(query.asDateTime(2)),
                 query.asString(3),
                 TToolbox::formatCurrencyField(query.getField(4)),
                 query.asString(5)};
        m_list->add(texts, query.asInteger(0));
    }
    m_list->resetSize();
    m_list->defaultColumnWidths();
}

bool TfrmRecordSelector::execute()
{
    m_cmdHelp->setEnabled(helpAvailable());
    updateOKButton();
    return IModalRunner::runCentred(*this) == mrOk;
}

int TfrmRecordSelector::getSelectedID() const
{
    return m_list->getCurrentItemData();
}

void TfrmRecordSelector::updateOKButton()
{
    const int index = m_list->getItemIndex();
    m_cmdOK->setEnabled(index >= 0 && index < m_list->itemCount());
}

void TfrmRecordSelector::listClick()
{
    updateOKButton();
}

void TfrmRecordSelector::listDblClick()
{
    // Refreshed first, because the enabled state of OK decides whether a double click may end the
    // dialog.
    updateOKButton();
    if (m_cmdOK->isEnabled())
        setModalResult(mrOk);
}

int selectMedicalBill(QWidget* owner)
{
    // The selector lives on the stack, so the Identifier is read before it goes. A cancelled
    // choice gives -1, which the letter commands reject with their test for a number above zero.
    TfrmRecordSelector selector(owner ? owner : applicationMainForm());
    selector.setTablename(QStringLiteral("MedicalBill"));
    if (!selector.execute())
        return -1;
    return selector.getSelectedID();
}
