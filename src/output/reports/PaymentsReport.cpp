/*
 * Asks for filters and a sort order in a dialog, turns them into one SQL statement and writes its
 * rows as an HTML page of payments. Control runs from run() to ask(), which copies the accepted
 * dialog's controls into the report's public fields, and on to execute(), which works from those
 * fields alone. selectText() and subtitles() read the same fields, so the headings on the page
 * name the filters that shaped its rows. An id below zero or an unset date stands for no filter
 * and adds no condition.
 */
#include "output/reports/PaymentsReport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "ui/controls/DateRangePicker.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"

namespace {

constexpr int kPaymentsHelpTopic = 24;

}  // namespace

// --- The dialog ---

TfrmAskPaymentsReport::TfrmAskPaymentsReport(QWidget* owner)
    : TReportDialog(owner, QStringLiteral("frmAskPaymentsReport"), QStringLiteral("Payments Report"),
                    kPaymentsHelpTopic)
{
    // "Clear all Selections" after a spacer beside OK and Cancel.
    m_cmdClearSelections =
        makeToolButton(okButton()->parentWidget(), QStringLiteral("cmdClearSelections"),
                       QStringLiteral("Clear all Selections"), style()->standardIcon(QStyle::SP_DialogResetButton));
    // The spacer goes in behind the bar's first two items and takes index 2 itself, so the button
    // follows at 3. If the toolbar's layout is not a QHBoxLayout the cast gives null and the
    // button gets no place in a layout.
    if (auto* bar = qobject_cast<QHBoxLayout*>(okButton()->parentWidget()->layout())) {
        bar->insertSpacing(2, 12);
        bar->insertWidget(3, m_cmdClearSelections);
    }
    connect(m_cmdClearSelections, &QAbstractButton::clicked, this, [this] { clearSelections(); });

    m_listProviders = addList(QStringLiteral("listProviders"), QStringLiteral("Report this specific &Provider:"),
                              QStringLiteral("LiteSpeedButton1"));
    m_listFamilyMembers = addList(QStringLiteral("listFamilyMembers"), QStringLiteral("Report this &Family Member:"),
                                  QStringLiteral("LiteSpeedButton2"));
    m_listPaymentType = addList(QStringLiteral("listPaymentType"), QStringLiteral("Report this &Type of Payment:"),
                                QStringLiteral("LiteSpeedButton3"));
    m_cmdPaymentDateRange =
        addDateGroup(QStringLiteral("Report Payments made during this Period:"), m_txtFirstPaymentDate,
                     QStringLiteral("txtFirstPaymentDate"), m_txtLastPaymentDate, QStringLiteral("txtLastPaymentDate"),
                     QStringLiteral("cmdPaymentDateRange"));
    m_cmdServiceDateRange =
        addDateGroup(QStringLiteral("Report Payments made based on the date Services were Received"),
                     m_txtFirstServiceDate, QStringLiteral("txtFirstServiceDate"), m_txtLastServiceDate,
                     QStringLiteral("txtLastServiceDate"), QStringLiteral("cmdServiceDateRange"));
    connect(m_cmdPaymentDateRange, &QAbstractButton::clicked, this,
            [this] { pickRange(m_txtFirstPaymentDate, m_txtLastPaymentDate); });
    connect(m_cmdServiceDateRange, &QAbstractButton::clicked, this,
            [this] { pickRange(m_txtFirstServiceDate, m_txtLastServiceDate); });

    body()->addWidget(makeHeading(QStringLiteral("Sort Order")));
    m_chkSort1 = new QRadioButton(QStringLiteral("by Date Paid"), this);
    m_chkSort1->setObjectName(QStringLiteral("chkSort1"));
    m_chkSort2 = new QRadioButton(QStringLiteral("by Healthcare Provider"), this);
    m_chkSort2->setObjectName(QStringLiteral("chkSort2"));
    // Both may be off ("Clear all Selections"): the pair keeps itself exclusive by hand.
    for (QRadioButton* button : {m_chkSort1, m_chkSort2}) {
        // In an auto-exclusive group Qt refuses to uncheck the checked button, so
        // clearSelections() could not turn both off. Without it, a click on the checked button
        // also switches that button off, leaving no sort order.
        button->setAutoExclusive(false);
        body()->addWidget(button);
    }
    // Acting only on "on" keeps the two handlers from undoing each other: switching the other
    // button off fires its own toggled(false), which does nothing. It also lets both stay off.
    connect(m_chkSort1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_chkSort2->setChecked(false);
    });
    connect(m_chkSort2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_chkSort1->setChecked(false);
    });
    // This is the starting choice only; showDialog() brings back the stored control values
    // afterwards.
    m_chkSort1->setChecked(true);
}

// Builds a captioned list with a small button beside it that sets the index back to -1, meaning
// nothing chosen. The list has no lookup table yet when it is returned; fillLists() attaches one.
TLiteComboBox* TfrmAskPaymentsReport::addList(const QString& name, const QString& caption, const QString& buttonName)
{
    auto* list = new TLiteComboBox(this);
    list->setObjectName(name);
    list->setMinimumWidth(300);
    auto* none =
        makeToolButton(this, buttonName, QStringLiteral("None"), style()->standardIcon(QStyle::SP_LineEditClearButton));
    none->setFixedSize(22, 22);
    none->setIconSize(QSize(14, 14));
    // The list is the connection's context object, so the connection ends with the list and the
    // captured pointer is not used after it.
    connect(none, &QAbstractButton::clicked, list, [list] { list->setCurrentIndex(-1); });
    body()->addWidget(makeLabel(caption, list));
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addWidget(none);
    body()->addLayout(row);
    return list;
}

// Creates both editors and hands them back through the reference parameters, which is how the
// constructor's date members get set. The returned button does nothing until the caller connects
// it.
TLiteSpeedButton* TfrmAskPaymentsReport::addDateGroup(const QString& heading, TDateTimeEdit*& first,
                                                      const QString& firstName, TDateTimeEdit*& last,
                                                      const QString& lastName, const QString& buttonName)
{
    body()->addWidget(makeHeading(heading));
    first = makeDateEdit(firstName);
    last = makeDateEdit(lastName);
    auto* grid = new QGridLayout;
    grid->addWidget(makeLabel(QStringLiteral("&Earliest Date:"), first), 0, 0);
    grid->addWidget(first, 0, 1);
    grid->addWidget(makeLabel(QStringLiteral("&Most Recent Date:"), last), 1, 0);
    grid->addWidget(last, 1, 1);
    auto* range = makeToolButton(this, buttonName, QStringLiteral("Select Date Range"),
                                 style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    range->setFixedSize(48, 48);
    range->setIconSize(QSize(32, 32));
    // The button spans both rows beside the two editors; the empty column 3 takes the spare width,
    // so the group stays together on the left.
    grid->addWidget(range, 0, 2, 2, 1);
    grid->setColumnStretch(3, 1);
    body()->addLayout(grid);
    return range;
}

// Sets both ends of the range together. A cancelled picker leaves both editors as they were.
void TfrmAskPaymentsReport::pickRange(TDateTimeEdit* first, TDateTimeEdit* last)
{
    TfrmDateRangePicker picker(this);
    if (!picker.execute())
        return;
    first->setDate(picker.getFromDate());
    last->setDate(picker.getToDate());
}

// Has to run before showDialog(): that call restores the stored values, and setting the lists to
// -1 after it would wipe the restored choices.
void TfrmAskPaymentsReport::fillLists()
{
    m_listProviders->setLookupTable(QStringLiteral("HealthcareProvider"));
    m_listFamilyMembers->setLookupTable(QStringLiteral("Person"));
    m_listPaymentType->setLookupTable(QStringLiteral("PaymentTypeList"));
    // A filled list shows its first item: until a value is chosen or restored, none is.
    for (TLiteComboBox* list : {m_listProviders, m_listFamilyMembers, m_listPaymentType})
        list->setCurrentIndex(-1);
}

// Resets the controls on screen only. The cleared state reaches the stored dialog values when the
// dialog is accepted, since TReportRoad::showDialog() stores nothing on cancel.
void TfrmAskPaymentsReport::clearSelections()
{
    exportFormatBox()->setChecked(false);
    for (TLiteComboBox* list : {m_listProviders, m_listFamilyMembers, m_listPaymentType})
        list->setCurrentIndex(-1);
    for (TDateTimeEdit* edit :
         {m_txtFirstPaymentDate, m_txtLastPaymentDate, m_txtFirstServiceDate, m_txtLastServiceDate})
        edit->setDate(TDate::nullDate());
    m_chkSort1->setChecked(false);
    m_chkSort2->setChecked(false);
}

int TfrmAskPaymentsReport::sortOrder() const
{
    // With both buttons off the result is -1, which selectText() answers with the order given by
    // databaseOrder().
    return m_chkSort1->isChecked() ? 1 : m_chkSort2->isChecked() ? 2 : -1;
}

// --- The report ---

void TPaymentsReport::run()
{
    TPaymentsReport report;
    if (report.ask())
        report.execute();
}

bool TPaymentsReport::ask()
{
    // The report's fields are written only after the dialog was accepted, so a cancelled dialog
    // leaves them untouched and run() writes no page.
    TfrmAskPaymentsReport dialog(TReportRoad::dialogOwner());
    dialog.fillLists();
    if (!dialog.showDialog())
        return false;
    exportFormat = dialog.exportFormatBox()->isChecked();
    providerID = dialog.providers()->getCurrentItemData();
    personID = dialog.familyMembers()->getCurrentItemData();
    paymentTypeID = dialog.paymentTypes()->getCurrentItemData();
    firstPaymentDate = TToolbox::toDateTime(dialog.firstPaymentDate()->text());
    lastPaymentDate = TToolbox::toDateTime(dialog.lastPaymentDate()->text());
    firstServiceDate = TToolbox::toDateTime(dialog.firstServiceDate()->text());
    lastServiceDate = TToolbox::toDateTime(dialog.lastServiceDate()->text());
    sortOrder = dialog.sortOrder();
    return true;
}

// A payment entered with a breakdown by payment type has no type of its own: it is
// listed all the same, with an empty type.
QString TPaymentsReport::selectText() const
{
    TDataController* dc = TDataController::instance();
    // The inner joins require a payment to have an account and that account a provider, while the
    // left joins keep payments without a type or a bill. The order of the columns is a contract
    // with execute(), which sets captions and the link by index: DatePaid is 0 and
    // Payment.Identifier is 7.
    QString sql = QStringLiteral(
        "SELECT Payment.DatePaid, HealthcareProvider.CompanyName, HealthcareProviderAccount.AccountNumber, "
        "Payment.Amount, PaymentTypeList.Description, MedicalBill.InvoiceNumber, MedicalBill.StatementDate, "
        "Payment.Identifier FROM HealthcareProvider INNER JOIN ( ( HealthcareProviderAccount INNER JOIN ( "
        "Payment LEFT JOIN PaymentTypeList ON PaymentTypeList.Identifier = Payment.PaymentTypeID ) ON "
        "HealthcareProviderAccount.Identifier = Payment.ProviderAccountID ) LEFT JOIN MedicalBill ON "
        "Payment.MedicalBillID = MedicalBill.Identifier ) ON HealthcareProvider.Identifier = "
        "HealthcareProviderAccount.HealthcareProviderID ");
    bool first = true;
    // The first condition opens the WHERE clause and later ones are joined by AND, so any subset
    // of filters gives a valid statement. With providerID 3, personID -1 and paymentTypeID 5 the
    // result is WHERE ( provider condition ) AND ( type condition ). The parentheses keep a
    // condition whole, whatever operators it contains.
    auto add = [&](const QString& condition) {
        sql += (first ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral("( ") + condition +
            QStringLiteral(" )");
        first = false;
    };
    // Zero counts as a real id here; only negative values mean that nothing was chosen.
    if (providerID >= 0)
        add(QStringLiteral("HealthcareProvider.Identifier = ") + dc->QInt(providerID));
    // The person is known only through the bill. For a payment without one, MedicalBill.PersonID
    // is NULL and the comparison fails, so this filter drops payments that the left join had kept.
    // The service date conditions below have the same effect.
    if (personID >= 0)
        add(QStringLiteral("MedicalBill.PersonID = ") + dc->QInt(personID));
    if (paymentTypeID >= 0)
        add(QStringLiteral("Payment.PaymentTypeID = ") + dc->QInt(paymentTypeID));
    // The lower bound takes the date as it is, while the upper one becomes "before the next day".
    // For a last date of 31 March 2024, upToDay() asks for DatePaid < 1 April 2024, so a payment
    // stored at 15:30 on the 31st is still listed.
    if (TDate::isDateSet(firstPaymentDate))
        add(QStringLiteral("Payment.DatePaid >= ") + dc->QDate(firstPaymentDate));
    // A range's last day is taken in whole, also a payment or bill stored with a time of day.
    if (TDate::isDateSet(lastPaymentDate))
        add(TReportRoad::upToDay(QStringLiteral("Payment.DatePaid"), lastPaymentDate));
    if (TDate::isDateSet(firstServiceDate))
        add(QStringLiteral("MedicalBill.ServiceDate >= ") + dc->QDate(firstServiceDate));
    if (TDate::isDateSet(lastServiceDate))
        add(TReportRoad::upToDay(QStringLiteral("MedicalBill.ServiceDate"), lastServiceDate));
    // Payments of one day or provider keep the order they were entered in.
    if (sortOrder == 1)
        sql += QStringLiteral(" ORDER BY ") + TReportRoad::orderBy(QStringLiteral("Payment.DatePaid")) +
            QStringLiteral(", Payment.Identifier");
    else if (sortOrder == 2)
        sql += QStringLiteral(" ORDER BY ") + TReportRoad::orderBy(QStringLiteral("HealthcareProvider.CompanyName")) +
            QStringLiteral(", ") + TReportRoad::orderBy(QStringLiteral("Payment.DatePaid")) +
            QStringLiteral(", Payment.Identifier");
    else
        sql += TReportRoad::databaseOrder(QStringLiteral("Payment.Identifier"));
    // Without a chosen sort order, databaseOrder() has added nothing for sdAccess and an ORDER BY
    // on Payment.Identifier for the other dialects.
    return sql;
}

QStringList TPaymentsReport::subtitles() const
{
    TCustomControllerManager& cache = TCustomControllerManager::instance();
    QStringList result;
    // Looks the id up in field 0 of the shared table copy and takes the name from field 1, so it
    // depends on that field order. If the copy or the record is not found, the subtitle is left
    // out without an error, although the filter still applies to the rows.
    auto named = [&](int id, const char* table, const char* caption) {
        if (id < 0)
            return;
        TSchema* copy = cache.getSingletonSchemaByName(QString::fromLatin1(table));
        if (copy && copy->locate(0, id))
            result << QString::fromLatin1(caption) + copy->getFieldValue(1);
    };
    named(providerID, "HealthcareProvider", "paid to Healthcare Provider ");
    named(personID, "Person", "on behalf of patient ");
    named(paymentTypeID, "PaymentTypeList", "Payment type ");
    return result;
}

void TPaymentsReport::execute()
{
    const QString sql = selectText();
    // The page comes first because the report writes through its writer; being destroyed in
    // reverse order, the report goes before the page. Should anything below throw, the page's
    // destructor discards a page still open.
    TReportPage page;
    TPaymentsHTMLReport report(&page.writer());
    // Passing the page also sets its folder and window choice, and lets settings kept from an
    // earlier run be used. page.write() checks those again.
    TReportPage::applySettings(report, exportFormat, &page);
    // No group or value hooks: the writer need not compare each row's values with the last.
    report.setWatchChanges(false);
    report.setTitle(QStringLiteral("Payments"));
    for (const QString& subtitle : subtitles())
        report.addSubtitle(subtitle);
    report.addDateRangeSubtitle(QStringLiteral("Payment Dates "), firstPaymentDate, lastPaymentDate);
    report.addDateRangeSubtitle(QStringLiteral("Service Dates "), firstServiceDate, lastServiceDate);

    // The report keeps a pointer to this query, so the query must live until page.write() has
    // returned. Opening it before the write also matters for the settings check, which relies on
    // the report's own statement having begun.
    TLiteQuery query(sql);
    report.setQuery(&query);
    report.setColumnCaption(0, QStringLiteral("Date Paid"));
    // Column 7 is Payment.Identifier, selected last and given no caption; it supplies the record
    // for the link on the date. A change to the select list has to be carried over to this index
    // and the captions.
    report.setColumnLink(0, QStringLiteral("Payment"), 7);
    report.setColumnCaption(1, QStringLiteral("Healthcare Provider"));
    report.setColumnCaption(2, QStringLiteral("Account Nr."));
    report.setColumnCaption(3, QStringLiteral("Amount"));
    report.setColumnCaption(4, QStringLiteral("Payment Type"));
    report.setColumnCaption(5, QStringLiteral("Invoice Nr."));
    report.setColumnCaption(6, QStringLiteral("Invoice Date"));
    fileName = page.write(report, QStringLiteral("Payments Report"), QStringLiteral("Payments"));
}
