#include "output/reports/CaseDetailReport.h"

#include <QButtonGroup>
#include <QLayout>
#include <QRadioButton>

#include <memory>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/IntList.h"
#include "output/reports/ReportPage.h"
#include "shell/Main.h"
#include "ui/web/HTTP.h"

void TCaseDetailReport::run()
{
    auto report = std::make_unique<TCaseDetailReport>();
    if (report->ask())
        report->execute();
}

bool TCaseDetailReport::ask()
{
    TfrmAskCaseDetailReport dialog(TfrmMain::instance());
    if (!dialog.showDialog())
        return false;
    caseID = dialog.getCaseID();
    grouping = dialog.getGrouping();
    options = dialog.getOptions();
    return true;
}

void TCaseDetailReport::execute()
{
    TDataController* dc = TDataController::instance();
    const QString select =
        TVisitDetailSections::visitSelect(QStringLiteral("MedicalVisit.CaseID = ") + dc->QInt(caseID), true);
    TVisitDetailSections sections(dc, options);
    std::unique_ptr<THTTP> page = reportPage::create();
    TCaseDetailHTMLReport writer(page.get());
    if (options.exportFormat)
        writer.setExcelCompatible(true);
    const QString style = TVisitDetailSections::styleSheet();
    TLiteQuery visits(dc, select);
    page->appendStyle(style);
    reportPage::open(*page, TVisitDetailSections::pageTitle(), TVisitDetailSections::fileBase());
    m_pageFile = page->getOutputFileName();
    reportPage::writeTitleTable(*page, TVisitDetailSections::pageTitle());
    const int idColumn = 11;
    if (grouping == GroupByVisit) {
        for (; visits.isOpen() && !visits.eof(); visits.next()) {
            const int visitID = visits.asInteger(idColumn);
            sections.writeVisitHeader(*page, visits, visitID, false);
            sections.writeBills(*page, visitID);
            sections.writeEOBs(*page, visitID);
            sections.writePayments(*page, visitID);
            sections.writeCorrespondence(*page, visitID);
        }
    } else {
        TIntList listed;
        for (; visits.isOpen() && !visits.eof(); visits.next()) {
            const int visitID = visits.asInteger(idColumn);
            sections.writeVisitHeader(*page, visits, visitID, false);
            listed.add(visitID);
        }
        for (int i = 0; i < listed.getCount(); ++i)
            sections.writeBills(*page, listed.getItem(i));
        for (int i = 0; i < listed.getCount(); ++i)
            sections.writeEOBs(*page, listed.getItem(i));
        for (int i = 0; i < listed.getCount(); ++i)
            sections.writePayments(*page, listed.getItem(i));
        for (int i = 0; i < listed.getCount(); ++i)
            sections.writeCorrespondence(*page, listed.getItem(i));
    }
    sections.writeSummary(*page);
    m_totals = sections.totals();
    reportPage::finish(*page);
}

TfrmAskCaseDetailReport::TfrmAskCaseDetailReport(QWidget* owner)
    : TfrmAskVisitDetailReport(owner, QStringLiteral("frmAskCaseDetailReport"),
                               QStringLiteral("Details of a Single Healthcare Case"), QStringLiteral("&Case:"),
                               QStringLiteral("listCases"), QStringLiteral("Cases"))
{
    m_helpTopic = 29;
    m_chkGroupByVisit = new QRadioButton(QStringLiteral("Group by Visit"), this);
    m_chkGroupByVisit->setObjectName(QStringLiteral("chkGroupByVisit"));
    m_chkGroupByType = new QRadioButton(QStringLiteral("Group by Data Type"), this);
    m_chkGroupByType->setObjectName(QStringLiteral("chkGroupByType"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_chkGroupByVisit);
    group->addButton(m_chkGroupByType);
    m_chkGroupByVisit->setChecked(true);
    extraRow()->addWidget(m_chkGroupByVisit);
    extraRow()->addWidget(m_chkGroupByType);
    adjustSize();
}

int TfrmAskCaseDetailReport::getGrouping() const
{
    return m_chkGroupByVisit->isChecked() ? TCaseDetailReport::GroupByVisit : TCaseDetailReport::GroupByDataType;
}
