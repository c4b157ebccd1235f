#pragma once
// Pairs a medical bill with the explanation of benefits that covers it.
#include <QString>
#include <QVariant>

#include <array>

#include "platform/DateTime.h"
#include "ui/framework/View.h"

class QButtonGroup;
class QGroupBox;
class QStackedWidget;
class TGridListBox;
class TLiteCheckBox;
class TLiteComboBox;
class TLiteEdit;
class TLiteLabel;
class TLiteSpeedButton;

// The matching window: step 1 picks a bill (or an EOB), step 2 the EOB (or bill) of the
// same provider that matches it, and MATCH! stores the pair and stamps both records.
class TfrmMatchBillToEOB : public TViewDialog {
    Q_OBJECT
public:
    // The pages, in the order Next and Back walk them.
    enum TPage { pgSelect = 0, pgMatch = 1, pgConflicts = 2, pgConfirm = 3 };
    // The two kinds of record, also the pick modes.
    enum TKind { kBill = 0, kEOB = 1 };

    explicit TfrmMatchBillToEOB(QWidget* owner = nullptr);

    // The first page, the provider filter filled, no pick button pressed.
    void initialize();
    // 0 picks a bill first, 1 an EOB first; the step-1 choice is cleared and its list
    // refilled.
    void setPickMode(int mode);
    // Chooses the step-1 row with that Identifier and shows the "Match" page; false when
    // the list holds no such row.
    bool preselect(int identifier);
    // Stores the chosen pair in one transaction and broadcasts the three tables; false
    // (nothing stored) when a statement failed or the pair is matched already.
    bool saveMatch();

    // The SELECT of a list of one kind with its filters, as the window runs it.
    QString listSelect(int kind, TDateTime oldest, TDateTime mostRecent, int provider, bool showMatched) const;
    // The SELECTs the two lists run now (step 2 only once a step-1 record is chosen).
    QString step1Select() const;
    QString step2Select() const;
    // A list row's date text of a stored date field: the text TDate::listText gives the
    // date fieldAsDateTime reads. A plain day stored as text ("YYYY-MM-DD", or with a
    // midnight time) is written from its digits alone; every other field goes that way.
    static QString listDateText(const QVariant& field);

    int pickMode() const { return m_pickMode; }
    int step1Identifier() const { return m_step1Id; }
    int step2Identifier() const { return m_step2Id; }
    int providerIdentifier() const { return m_providerId; }
    int page() const;
    bool saved() const { return m_saved; }

    // The controls, for the window's tests (those of the later pages are built on asking).
    TLiteSpeedButton* pickBillButton() const { return m_pickBill; }
    TLiteSpeedButton* pickEOBButton() const { return m_pickEOB; }
    TLiteComboBox* providerFilter() const { return m_provider; }
    TLiteEdit* oldestDate(int step) const { return step == 1 ? m_oldest1 : withLaterPages().m_oldest2; }
    TLiteEdit* mostRecentDate(int step) const { return step == 1 ? m_recent1 : withLaterPages().m_recent2; }
    TLiteCheckBox* showMatched(int step) const { return step == 1 ? m_showMatched1 : withLaterPages().m_showMatched2; }
    TGridListBox* list(int step) const { return step == 1 ? m_list1 : withLaterPages().m_list2; }
    TLiteSpeedButton* nextButton() const { return m_next; }
    TLiteSpeedButton* backButton() const { return m_back; }
    TLiteSpeedButton* cancelButton() const { return m_cancel; }
    TLiteSpeedButton* helpButton() const { return m_help; }
    TLiteSpeedButton* matchButton() const { return m_match; }
    TLiteLabel* step2Help() const { return withLaterPages().m_step2Help; }
    QGroupBox* aboutBox() const { return withLaterPages().m_aboutBox; }
    // The four "About" values: name, date, number, amount.
    QString aboutText(int line) const;
    // The confirm page's values of one side (kBill or kEOB): name, date, number, amount.
    QString confirmText(int kind, int line) const;

    // Cancel, Escape or the close box: asks before the window closes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TRecordDetails {
        bool found = false;
        int provider = -1;
        QString company;
        TDateTime date = 0;
        QString number;
        QVariant amount;
    };
    using TValueLabels = std::array<TLiteLabel*, 4>;

    void buildSelectPage(QWidget* page);
    // Builds the controls of the "Match", "Conflicts" and "Confirm" pages once.
    void buildLaterPages();
    // This window with those pages built.
    TfrmMatchBillToEOB& withLaterPages() const;
    void buildMatchPage(QWidget* page);
    void buildConflictsPage(QWidget* page);
    void buildConfirmPage(QWidget* page);
    void setUpList(TGridListBox* list);
    void watchList(TGridListBox* list, int step);
    void watchDateField(TLiteEdit* edit, int step);

    void fillList(TGridListBox* list, const QString& select);
    void refillStep1();
    void refillStep2();
    void listChosen(int step);
    void chooseStep1(int identifier);
    void chooseStep2(int identifier);
    TRecordDetails readDetails(int kind, int identifier) const;
    void showDetails(const TValueLabels& labels, const TRecordDetails& details);
    void dateFieldLeft(TLiteEdit* edit, int step);
    static TDateTime fieldDate(const TLiteEdit* edit);
    void movePage(int delta);
    void matchClick();
    void updateControls();
    bool writeMatch(int bill, int eob);

    QStackedWidget* m_pages = nullptr;
    QButtonGroup* m_pickGroup = nullptr;
    TLiteSpeedButton* m_pickBill = nullptr;
    TLiteSpeedButton* m_pickEOB = nullptr;
    TLiteLabel* m_providerLabel = nullptr;
    TLiteComboBox* m_provider = nullptr;
    TLiteLabel* m_oldest1Label = nullptr;
    TLiteEdit* m_oldest1 = nullptr;
    TLiteLabel* m_recent1Label = nullptr;
    TLiteEdit* m_recent1 = nullptr;
    TLiteCheckBox* m_showMatched1 = nullptr;
    TGridListBox* m_list1 = nullptr;

    TLiteLabel* m_step2Help = nullptr;
    TLiteEdit* m_oldest2 = nullptr;
    TLiteEdit* m_recent2 = nullptr;
    TLiteCheckBox* m_showMatched2 = nullptr;
    TGridListBox* m_list2 = nullptr;
    QGroupBox* m_aboutBox = nullptr;
    TLiteLabel* m_aboutNumberCaption = nullptr;
    TValueLabels m_about{};

    TValueLabels m_confirmBill{};
    TValueLabels m_confirmEOB{};

    TLiteSpeedButton* m_back = nullptr;
    TLiteSpeedButton* m_next = nullptr;
    TLiteSpeedButton* m_cancel = nullptr;
    TLiteSpeedButton* m_help = nullptr;
    TLiteSpeedButton* m_match = nullptr;

    int m_pickMode = -1;
    int m_step1Id = -1;
    int m_providerId = -1;
    int m_step2Id = -1;
    bool m_filling = false;
    bool m_laterPagesBuilt = false;
    bool m_saved = false;
};

// The window as the menu opens it: nothing chosen yet.
void showMatchBillToEOB();

// The window right after a new record was stored: pickMode 0 for a bill, 1 for an
// explanation of benefits; the record is chosen in the first step. Answers whether a
// match was stored.
bool matchNewRecord(int pickMode, int identifier);
