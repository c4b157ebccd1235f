#pragma once
// The household's correspondence: each letter with the records it concerns, whether it
// is still open and when it was closed, optionally followed by its opening, ongoing and
// closing remarks; restricted on request to ranges of dates sent and closed and to open
// or closed letters.
#include <QHash>
#include <QString>

#include <array>

#include "output/reports/ReportRoad.h"
#include "platform/DateTime.h"
#include "ui/web/HTMLReport.h"

class QCheckBox;
class QRadioButton;
class TCorrespondenceHistoryReport;

class TCorrespondenceHistoryHTMLReport : public THTMLReport {
public:
    // The texts of the referenced records come with each row, after the designed
    // columns (one SELECT; the shared table copies stay as they are).
    static constexpr int kFirstLookupColumn = 14;
    static constexpr int kLookupCount = 7;

    TCorrespondenceHistoryHTMLReport(THTTP* page, TCorrespondenceHistoryReport* owner)
        : THTMLReport(page), m_owner(owner)
    {
    }
    TCorrespondenceHistoryReport* owner() const { return m_owner; }

protected:
    void prepareRow(TLiteQuery& query) override;
    void finishRow(TLiteQuery& query) override;

private:
    TCorrespondenceHistoryReport* m_owner;
    // Per look-up column: a referenced record's Identifier -> its text as written.
    std::array<QHash<int, QString>, kLookupCount> m_lookupTexts;
};

class TfrmAskCorrespondenceHistoryReport : public TReportDialog {
    Q_OBJECT
public:
    explicit TfrmAskCorrespondenceHistoryReport(QWidget* owner = nullptr);

    void enableControls() override;
    // 1 no restriction, 2 open only, 3 closed only.
    int openState() const;

    TDateTimeEdit* oldestDate() const { return m_txtOldestDate; }
    TDateTimeEdit* newestDate() const { return m_txtNewestDate; }
    TDateTimeEdit* oldestCloseDate() const { return m_txtOldestCloseDate; }
    TDateTimeEdit* newestCloseDate() const { return m_txtNewestCloseDate; }
    QRadioButton* statusBoth() const { return m_chkStatusBoth; }
    QRadioButton* statusOpen() const { return m_chkStatusOpen; }
    QRadioButton* statusClosed() const { return m_chkStatusClosed; }
    QCheckBox* openingRemarks() const { return m_chkOpeningRemarks; }
    QCheckBox* ongoingRemarks() const { return m_chkOngoingRemarks; }
    QCheckBox* closingRemarks() const { return m_chkClosingRemarks; }

private:
    TDateTimeEdit* m_txtOldestDate = nullptr;
    TDateTimeEdit* m_txtNewestDate = nullptr;
    QRadioButton* m_chkStatusBoth = nullptr;
    QRadioButton* m_chkStatusOpen = nullptr;
    QRadioButton* m_chkStatusClosed = nullptr;
    TLiteLabel* m_lblOldestCloseDate = nullptr;
    TLiteLabel* m_lblNewestCloseDate = nullptr;
    TDateTimeEdit* m_txtOldestCloseDate = nullptr;
    TDateTimeEdit* m_txtNewestCloseDate = nullptr;
    QCheckBox* m_chkOpeningRemarks = nullptr;
    QCheckBox* m_chkOngoingRemarks = nullptr;
    QCheckBox* m_chkClosingRemarks = nullptr;
};

class TCorrespondenceHistoryReport {
public:
    static void run();
    bool ask();
    void execute();

    QString selectText() const;
    // The rule of the remark rows' class.
    static QString remarksStyle();

    bool exportFormat = false;
    TDateTime oldestSentDate = 0.0;
    TDateTime newestSentDate = 0.0;
    TDateTime oldestClosedDate = 0.0;
    TDateTime newestClosedDate = 0.0;
    int openState = 1;
    bool openingRemarks = false;
    bool ongoingRemarks = false;
    bool closingRemarks = false;
    TCorrespondenceHistoryHTMLReport* report = nullptr;
    QString fileName;
};
