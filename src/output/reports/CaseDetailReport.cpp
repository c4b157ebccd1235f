/*
 * Asks for one case and a grouping, then writes a page holding the visit detail sections of that
 * case's visits, closed by one summary. The dialog's answers travel through the report's public
 * fields, so execute works just as well when a caller fills them without asking.
 * TVisitDetailSections does the writing; execute decides the order in which its methods are
 * called. One sections object serves the whole page, and its totals are kept in the report when
 * the page is done.
 */
#include "output/reports/CaseDetailReport.h"

#include <QButtonGroup>
#include <QLayout>
#include <QRadioButton>

#include <memory>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/IntList.h"
#include "shell/Main.h"
#include "ui/web/HTTP.h"

void TCaseDetailReport::run()
{
    auto report = std::make_unique<TCaseDetailReport>();
    if (report->ask())
        report->execute();
}

// Copies the answers only after OK; on cancel the fields keep their earlier values and run skips
// execute.
bool TCaseDetailReport::ask()
{
    TfrmAskCaseDetailReport dialog(TReportRoad::dialogOwner());
    if (!dialog.showDialog())
        return false;
    caseID = dialog.getCaseID();
    grouping = dialog.getGrouping();
    options = dialog.getOptions();
    return true;
}

void TCaseDetailReport::execute()
{
    TDataController* dc = controller ? controller : TDataController::instance();
    // The case restricts the visits through a ready-made SQL condition; QInt turns the number into
    // a literal for the database in use.
    const QString select =
        TVisitDetailSections::visitSelect(QStringLiteral("MedicalVisit.CaseID = ") + dc->QInt(caseID), true);
    TVisitDetailSections sections(dc, options);
    TReportPage page;
    TCaseDetailHTMLReport writer(&page.writer());
    if (options.exportFormat)
        writer.setExcelCompatible(true);
    QString folder;
    // styleSheet also fills folder, so it has to run before the folder is handed to the page.
    const QString style = TVisitDetailSections::styleSheet(&folder);
    page.useFolder(folder);
    TLiteQuery visits(dc, select);
    page.writer().appendStyle(style);
    // Position of the visit's Identifier in the column list of visitSelect; a change to that list
    // must be followed here.
    const int idColumn = 11;
    m_pageFile = page.write(TVisitDetailSections::pageTitle(), TVisitDetailSections::fileBase(), [&](THTTP& html) {
        TReportPage::writeTitleTable(html, TVisitDetailSections::pageTitle());
        if (grouping == GroupByVisit) {
            // A query that did not open is passed over like an empty one: title and summary are
            // still written.
            for (; visits.isOpen() && !visits.eof(); visits.next()) {
                const int visitID = visits.asInteger(idColumn);
                sections.writeVisitHeader(html, visits, visitID, false);
                sections.writeBills(html, visitID);
                sections.writeEOBs(html, visitID);
                sections.writePayments(html, visitID);
                sections.writeCorrespondence(html, visitID);
            }
        } else {
            // The query is walked once, for the headers; the Identifiers gathered on the way drive
            // the four later passes. With visits 5 and 9 the page shows both headers, then the
            // bills of 5 and of 9, then their EOBs, and so on. Any grouping other than
            // GroupByVisit lands here.
            TIntList listed;
            for (; visits.isOpen() && !visits.eof(); visits.next()) {
                const int visitID = visits.asInteger(idColumn);
                sections.writeVisitHeader(html, visits, visitID, false);
                listed.add(visitID);
            }
            for (int i = 0; i < listed.getCount(); ++i)
                sections.writeBills(html, listed.getItem(i));
            for (int i = 0; i < listed.getCount(); ++i)
                sections.writeEOBs(html, listed.getItem(i));
            for (int i = 0; i < listed.getCount(); ++i)
                sections.writePayments(html, listed.getItem(i));
            for (int i = 0; i < listed.getCount(); ++i)
                sections.writeCorrespondence(html, listed.getItem(i));
        }
        sections.writeSummary(html);
    });
    // sections ends with this call, so its totals are copied out for totals().
    m_totals = sections.totals();
}

TfrmAskCaseDetailReport::TfrmAskCaseDetailReport(QWidget* owner)
    : TfrmAskVisitDetailReport(owner, QStringLiteral("frmAskCaseDetailReport"),
                               QStringLiteral("Details of a Single Healthcare Case"), 29, QStringLiteral("&Case:"),
                               QStringLiteral("listCases"), QStringLiteral("Cases"))
{
    m_chkGroupByVisit = new QRadioButton(QStringLiteral("Group by Visit"), this);
    m_chkGroupByVisit->setObjectName(QStringLiteral("chkGroupByVisit"));
    m_chkGroupByType = new QRadioButton(QStringLiteral("Group by Data Type"), this);
    m_chkGroupByType->setObjectName(QStringLiteral("chkGroupByType"));
    // The group makes these two buttons exclude each other; getGrouping relies on that and looks
    // at only one of them.
    auto* group = new QButtonGroup(this);
    group->addButton(m_chkGroupByVisit);
    group->addButton(m_chkGroupByType);
    m_chkGroupByVisit->setChecked(true);
    extraRow()->addWidget(m_chkGroupByVisit);
    extraRow()->addWidget(m_chkGroupByType);
}

int TfrmAskCaseDetailReport::getGrouping() const
{
    return m_chkGroupByVisit->isChecked() ? TCaseDetailReport::GroupByVisit : TCaseDetailReport::GroupByDataType;
}
