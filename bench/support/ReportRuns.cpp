/*
 * Picks the fullest records of the open database and turns them into a list of named closures,
 * each of which builds one report, runs it and returns the file it wrote. The lookups have to come
 * first, because the closures for single-record reports copy the record numbers when the list is
 * built. Nothing is run until a caller invokes a closure, and the shared data controller must
 * still be open on the same book then. Browser windows left over from the runs are deleted by a
 * separate last step.
 */
#include "support/ReportRuns.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "output/reports/BalanceSheetReport.h"
#include "output/reports/CaseDetailReport.h"
#include "output/reports/CorrespondenceHistoryReport.h"
#include "output/reports/CoverageSummaryReport.h"
#include "output/reports/HealthcareProvidersReport.h"
#include "output/reports/MatchupReport.h"
#include "output/reports/PaymentsReport.h"
#include "output/reports/ReimbursementsReport.h"
#include "output/reports/VisitDetailReport.h"
#include "ui/web/Browser.h"

namespace quillory::bench {

namespace {

// The first row's two integers of the SELECT; false when it gives no row.
bool firstRow(const QString& select, int& first, int& second)
{
    TLiteQuery query(TDataController::instance(), select);
    // A query that fails to open counts as one without rows, so callers cannot tell the two apart.
    if (!query.isOpen() || query.eof())
        return false;
    first = query.asInteger(0);
    second = query.asInteger(1);
    return true;
}

}  // namespace

bool findBookRecords(BookRecords& records)
{
    // Takes the second column of the visit lookup, which has no field in the records.
    int bills = 0;
    // The chain stops at the first lookup that finds nothing, and the fields of the later ones
    // then keep their old values. Ties on the count go to the lowest number, so repeated runs pick
    // the same record: if visits 4 and 7 both have 12 bills, visit 4 is taken.
    const bool found =
        firstRow(QStringLiteral("SELECT MedicalVisitID, COUNT(*) FROM MedicalBill WHERE MedicalVisitID > 1 "
                                "GROUP BY MedicalVisitID ORDER BY 2 DESC, 1 LIMIT 1"),
                 records.visitID, bills) &&
        firstRow(QStringLiteral("SELECT CaseID, COUNT(*) FROM MedicalVisit WHERE CaseID > 0 GROUP BY CaseID "
                                "ORDER BY 2 DESC, 1 LIMIT 1"),
                 records.caseID, records.caseVisits) &&
        firstRow(QStringLiteral("SELECT HealthcareProviderAccount.HealthcareProviderID, COUNT(*) FROM MedicalBill, "
                                "HealthcareProviderAccount WHERE MedicalBill.ProviderAccountID = "
                                "HealthcareProviderAccount.Identifier GROUP BY "
                                "HealthcareProviderAccount.HealthcareProviderID ORDER BY 2 DESC, 1 LIMIT 1"),
                 records.providerID, records.providerBills);
    if (!found) {
        std::fprintf(stderr, "the book has no visit with bills, case with visits or provider with bills\n");
        return false;
    }
    // Counted without the CaseID condition used above, so visits that belong to no case are
    // included.
    records.visits =
        TLiteQuery::singleLongDC(TDataController::instance(), QStringLiteral("SELECT COUNT(*) FROM MedicalVisit"));
    return true;
}

std::vector<ReportRun> everyReport(const BookRecords& records)
{
    // The values are positional: reordering the members of TVisitDetailOptions would silently
    // change which details the reports show.
    const TVisitDetailOptions all{false, true, true, true, true};
    // The outer call fixes the grouping and returns a closure with its own copies of the records
    // and options, so it stays valid after this function has returned.
    auto caseDetail = [records, all](int grouping) {
        return [records, all, grouping] {
            TCaseDetailReport r;
            r.controller = TDataController::instance();
            r.caseID = records.caseID;
            r.grouping = grouping;
            r.options = all;
            r.execute();
            return r.pageFile();
        };
    };
    return {
        {"providers (all)",
         [] {
             // Each call builds a new report object, so options set for one run do not carry over
             // to the next.
             THealthcareProvidersReport r;
             r.execute();
             return r.fileName;
         }},
        {"payments (by date paid)",
         [] {
             TPaymentsReport r;
             r.execute();
             return r.fileName;
         }},
        {"reimbursements (all claims)",
         [] {
             TReimbursementsReport r;
             r.execute();
             return r.fileName;
         }},
        {"correspondence history (all remarks)",
         [] {
             TCorrespondenceHistoryReport r;
             r.openingRemarks = r.ongoingRemarks = r.closingRemarks = true;
             r.execute();
             return r.fileName;
         }},
        {"matchup",
         [] {
             TDataMatchReport r;
             r.controller = TDataController::instance();
             r.execute();
             return r.pageFile();
         }},
        {"visit detail (visit with the most bills, all details)",
         [records, all] {
             TVisitDetailReport r;
             r.controller = TDataController::instance();
             r.visitID = records.visitID;
             r.options = all;
             r.execute();
             return r.pageFile();
         }},
        {"case detail by visit (case with the most visits, all details)", caseDetail(TCaseDetailReport::GroupByVisit)},
        {"case detail by data type (case with the most visits, all details)",
         caseDetail(TCaseDetailReport::GroupByDataType)},
        {"coverage summary (all policies and periods)",
         [] {
             TInsuranceCoverageSummaryReport r;
             r.policyChoice = TInsuranceCoverageSummaryReport::pcAll;
             r.allPeriods = true;
             r.execute();
             return r.pageFile();
         }},
        {"balance sheet (provider with the most bills, all details)",
         [records] {
             TBalanceSheetReport r;
             r.providerID = records.providerID;
             r.showBillDetails = r.showEOBDetails = r.showPaymentDetails = true;
             r.execute();
             return r.pageFile();
         }},
    };
}

void closeBrowserWindows()
{
    // The list is a copy, so deleting a window does not disturb the loop; the cast gives null for
    // other kinds of widget, which stay.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
            delete browser;
    // Objects passed to deleteLater wait for an event loop that may no longer run; the null
    // receiver covers all objects with a pending deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace quillory::bench
