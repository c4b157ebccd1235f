/*
 * Lists healthcare providers with their addresses and telephones, on request just the active ones
 * or those visited within a number of past months. The dialog's answers are copied into the report
 * object, selectText turns them into one SQL statement, and execute hands that query to the report
 * writer and writes the page. Column numbers tie the two together: the captions, the link and the
 * unique column in execute refer to the select list in selectText. The visit filter adds a table,
 * a column, two conditions and a sort key, so the places that test it have to agree.
 */
#include "output/reports/HealthcareProvidersReport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "platform/Clock.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"

namespace {

constexpr int kProvidersHelpTopic = 22;

// Qualifies a column with its table, for use inside QConcat and orderBy.
QString providerColumn(const QString& column)
{
    return QStringLiteral("HealthcareProvider.") + column;
}

}  // namespace

// --- The dialog ---

TfrmAskHealthcareProvidersReport::TfrmAskHealthcareProvidersReport(QWidget* owner)
    : TReportDialog(owner, QStringLiteral("frmAskHealthcareProvidersReport"),
                    QStringLiteral("Healthcare Providers Report"), kProvidersHelpTopic)
{
    m_chkActiveOnly = new QCheckBox(QStringLiteral("Show &Active Providers Only"), this);
    m_chkActiveOnly->setObjectName(QStringLiteral("chkActiveOnly"));
    body()->addWidget(m_chkActiveOnly);

    m_txtRecentMonths = new TLiteEdit(this);
    m_txtRecentMonths->setObjectName(QStringLiteral("txtRecentMonths"));
    m_txtRecentMonths->setFixedWidth(48);
    // Four characters limit the entry to 9999 months.
    m_txtRecentMonths->setMaxLength(4);
    auto* row = new QHBoxLayout;
    row->addWidget(makeLabel(QStringLiteral("&Only show providers visited within the past"), m_txtRecentMonths));
    row->addWidget(m_txtRecentMonths);
    row->addWidget(makeLabel(QStringLiteral("months"), nullptr));
    row->addStretch(1);
    body()->addLayout(row);
}

// --- The report ---

void THealthcareProvidersReport::run()
{
    THealthcareProvidersReport report;
    // Cancelling the dialog ends the run before a statement is built or a page is made.
    if (report.ask())
        report.execute();
}

bool THealthcareProvidersReport::ask()
{
    TfrmAskHealthcareProvidersReport dialog(TReportRoad::dialogOwner());
    if (!dialog.showDialog())
        return false;
    // Read while the dialog still exists; after Cancel the fields of the report keep their earlier
    // values.
    exportFormat = dialog.exportFormatBox()->isChecked();
    activeOnly = dialog.activeOnlyBox()->isChecked();
    recentMonths = dialog.recentMonthsEdit()->getLongint();
    return true;
}

// Columns 0 to 5 are the ones shown, 6 is the Identifier that execute uses for the link and for
// telling providers apart, and 7 is the visit date, present just with the visit filter.
QString THealthcareProvidersReport::selectText() const
{
    TDataController* dc = TDataController::instance();
    QString sql = QStringLiteral("SELECT ") +
        dc->QConcat({providerColumn(QStringLiteral("DoctorLastName")), QStringLiteral("', '"),
                     providerColumn(QStringLiteral("DoctorFirstName"))}) +
        QStringLiteral(" AS DoctorName, HealthcareProvider.CompanyName, HealthcareProvider.Address1, ") +
        dc->QConcat({providerColumn(QStringLiteral("City")), QStringLiteral("', '"),
                     providerColumn(QStringLiteral("State")), QStringLiteral("'  '"),
                     providerColumn(QStringLiteral("PostalCode"))}) +
        QStringLiteral(
                      " AS Address2, HealthcareProvider.DoctorTelephone, HealthcareProvider.EmergencyTelephone, "
                      "HealthcareProvider.Identifier");
    // The date is added last so that the numbers of the columns before it stay the same with and
    // without the filter.
    if (hasVisitFilter())
        sql += QStringLiteral(", MedicalVisit.DateOfVisit");
    sql += QStringLiteral(" FROM HealthcareProvider");
    if (hasVisitFilter())
        sql += QStringLiteral(", MedicalVisit");
    sql += QStringLiteral(" ");

    QString conditions;
    // The first condition starts the list and later ones are joined by AND, so two of them give "(
    // A ) AND ( B ) ". With none the text stays empty and the WHERE is left out below.
    auto add = [&conditions](const QString& condition) {
        conditions += (conditions.isEmpty() ? QStringLiteral("( ") : QStringLiteral("AND ( ")) + condition +
            QStringLiteral(" ) ");
    };
    if (activeOnly)
        add(QStringLiteral("IsActive <> ") + dc->QBool(false));
    if (hasVisitFilter()) {
        // Ties each visit to its provider; without it the two tables would be combined row by row,
        // each provider with everybody's visits. A provider with several visits still comes back
        // several times.
        add(QStringLiteral("MedicalVisit.ProviderID = HealthcareProvider.Identifier"));
        add(QStringLiteral("MedicalVisit.DateOfVisit >= ") +
            dc->QDate(TReportRoad::monthsBefore(toDateTimeSerial(TClock::now().date()), recentMonths)));
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral("WHERE ") + conditions;
    // Providers of one name stay apart (each listed once, on its newest visit).
    sql += QStringLiteral("ORDER BY ") + TReportRoad::orderBy(providerColumn(QStringLiteral("DoctorLastName"))) +
        QStringLiteral(", ") + TReportRoad::orderBy(providerColumn(QStringLiteral("DoctorFirstName"))) +
        QStringLiteral(", HealthcareProvider.Identifier");
    // The date sorts after the Identifier, so the rows of one provider stay together with the
    // newest visit first. That first row is the one the report keeps, and its date is what "Last
    // Visit" shows.
    if (hasVisitFilter())
        sql += QStringLiteral(", ") + TReportRoad::orderBy(QStringLiteral("MedicalVisit.DateOfVisit"), true);
    return sql;
}

// Names the filters in force, in four cases; an empty text means that no filter is set, and
// execute then adds no subtitle.
QString THealthcareProvidersReport::subtitle() const
{
    if (activeOnly && hasVisitFilter())
        return QStringLiteral("Active Providers Visited within the past %1 months").arg(recentMonths);
    if (activeOnly)
        return QStringLiteral("Current Healthcare Providers Only");
    if (hasVisitFilter())
        return QStringLiteral("Providers Visited within the past %1 months").arg(recentMonths);
    return QString();
}

void THealthcareProvidersReport::execute()
{
    const QString sql = selectText();
    // The page is declared before the report because the report writes through the page's writer
    // and must not outlive it.
    TReportPage page;
    THealthcareProvidersHTMLReport report(&page.writer());
    TReportPage::applySettings(report, exportFormat, &page);
    // No group or value hooks: the writer need not compare each row's values with the last.
    report.setWatchChanges(false);
    report.setTitle(QStringLiteral("Healthcare Providers"));
    if (!subtitle().isEmpty())
        report.addSubtitle(subtitle());

    TLiteQuery query(sql);
    // The report is given the address of a local query, so the page has to be written before this
    // method returns.
    report.setQuery(&query);
    // One row per provider: a provider visited several times is listed on its newest visit.
    report.setUniqueColumn(6);
    report.setColumnCaption(0, QStringLiteral("Doctor"));
    // The doctor's name links to the HealthcareProvider record whose Identifier stands in column
    // 6.
    report.setColumnLink(0, QStringLiteral("HealthcareProvider"), 6);
    report.setColumnCaption(1, QStringLiteral("Company"));
    report.setColumnCaption(2, QStringLiteral("Address"));
    report.setColumnCaption(3, QStringLiteral("City, State, ZIP"));
    report.setColumnCaption(4, QStringLiteral("Office Phone"));
    report.setColumnCaption(5, QStringLiteral("Emergency Phone"));
    // Column 7 exists just when the visit filter has added it to the select, so the caption
    // depends on the same test.
    if (hasVisitFilter())
        report.setColumnCaption(7, QStringLiteral("Last Visit"));
    fileName = page.write(report, QStringLiteral("Healthcare Providers Report"), QStringLiteral("HealthcareProviders"));
}
