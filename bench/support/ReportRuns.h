#pragma once
// What the report benchmarks share about the reports themselves: the records of a book
// that the single-record reports take (the visit with the most bills, the case with the
// most visits, the provider with the most bills), each report of the Reports menu run
// with its widest choices, and the browser windows taken away at the end of a run.
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace quillory::bench {

// Read through the program's data controller, which must be open on the book.
struct BookRecords {
    int visitID = 0;  // the visit with the most bills
    int caseID = 0;  // the case with the most visits
    int caseVisits = 0;
    int providerID = 0;  // the provider with the most bills
    int providerBills = 0;
    int visits = 0;  // every visit of the book
};

// False (with a line on stderr) when the book lacks one of them.
bool findBookRecords(BookRecords& records);

// One report run after its dialog: the page file it wrote (empty when it wrote none).
struct ReportRun {
    std::string name;
    std::function<QString()> run;
};

// Every report of the Reports menu with its widest choices (all rows, all details, every
// policy and period), on the records given: providers, payments, reimbursements,
// correspondence history, matchup, visit detail, case detail by visit and by data type,
// coverage summary and balance sheet. Each writes its page and shows it as the
// program's settings and TReportPage's show mode say.
std::vector<ReportRun> everyReport(const BookRecords& records);

// Deletes every browser window still open (the shared one included) and lets their
// deferred deletions run; to be called before the application goes.
void closeBrowserWindows();

}  // namespace quillory::bench
