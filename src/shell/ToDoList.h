#pragma once
// The to-do list: a small tool window that stays on top of the others and lists what the
// household's records still lack or get wrong (no family member, no current policy, no or
// several current benefit periods, open letters, bills and EOBs not matched, benefits used
// but not defined, payments not yet claimed). Each item has a text, a severity shown as
// an icon (0 a note, 1 a warning, 2 must be completed), a details text shown under the
// list and an action that "Do Task!" carries out through the main window.
//
// TToDoController builds the list and owns its window TfrmToDoList. Closing the window
// frees the controller; a controller whose load finds nothing releases its window at once
// and frees itself.
#include <QAction>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/DateTime.h"
#include "ui/framework/Controller.h"
#include "ui/framework/View.h"

class QPlainTextEdit;
class QSplitter;
class TDataController;
class TLiteListBox;
class TLiteSpeedButton;
class TfrmToDoList;

QUILLORY_UNIT_ERROR(EToDoListError, "TToDoController::");

// What the to-do list asks of the main window.
class IToDoHost {
public:
    virtual ~IToDoHost() = default;
    // A setting of PermanentValues as text (empty when missing).
    virtual QString getPermanentValue(const QString& key) const = 0;
    virtual void helpContext(int topic) = 0;
    // The main window's commands that the tasks run.
    virtual void showPreferences() = 0;
    virtual void addFamilyMember(bool isSelf) = 0;
    virtual void showFamilyMembers() = 0;
    virtual void addInsurancePolicy() = 0;
    virtual void matchBillToEOB() = 0;
    virtual void manageOpenLetters() = 0;
};

// What "Do Task!" does for an item.
enum TToDoAction : int {
    taPreferences = 0,
    taUndefinedBenefit = 1,
    taAddFamilyMember = 2,
    taShowFamilyMembers = 3,
    taAddPolicy = 4,
    taBenefitsPeriod = 5,
    taMatchBillToEOB = 6,
    taBillToVisit = 7,
    taEOBToVisit = 8,
    taOpenLetters = 10,
    taUnreimbursedPayments = 11,
};

// The window's notifications to its controller (viewNotify).
enum TToDoNotification : int {
    tnRowClicked = 1,
    tnDoTask = 2,
    tnRefresh = 3,
    tnClose = 4,
};

// One benefit period joined with one of its benefit categories.
struct TBenefitPeriodEntry {
    TDateTime startDate = 0.0;
    TDateTime endDate = 0.0;
    bool isCurrent = false;
    int policyID = 0;
    int benefitClassID = 0;
    int networkClassID = 0;
};

// A combination of policy, benefit class and network class that records use on dates for
// which no benefit period of the policy defines it.
struct TUndefinedBenefit {
    TDateTime firstDate = 0.0;
    TDateTime lastDate = 0.0;
    int policyID = 0;
    int benefitClassID = 0;
    int networkClassID = 0;
    bool usedOnBill = false;
    bool usedOnEOB = false;
    bool usedOnVisit = false;
};

// The kinds of record that use a benefit.
enum TBenefitUse : int { buBill = 0, buEOB = 1, buVisit = 2 };

class TToDoController : public TController {
    Q_OBJECT
public:
    static constexpr const char* kNoDetails = "No Additional Details are available.";
    static constexpr const char* kLoadingCaption = "To Do List -- Loading...";
    static constexpr const char* kIncompleteCaption = "To Do List - Incomplete";

    // Creates the window (a tool window of `owner`, which also owns this controller) and
    // loads the list; the window shows when the load found an item or failed, and is
    // released otherwise (this controller then deletes itself once control returns to the
    // event loop). `menuItem`, when given, is checked while the window shows. `dc`
    // nullptr: the program's data controller. The window takes the keyboard when it shows,
    // unless `takeKeyboard` is false: it then opens beside a window that the person must
    // answer first, which keeps it.
    TToDoController(IToDoHost* host, TDataController* dc = nullptr, QWidget* owner = nullptr,
                    QAction* menuItem = nullptr, bool takeKeyboard = true);
    ~TToDoController() override;

    // Rebuilds the list; answers the highest severity listed, -1 when nothing was listed
    // and 0 when a check failed (the failure has been reported).
    int load();
    using TController::addItem;
    void addItem(const QString& text, int severity, int action);
    void addItemWithDetails(const QString& text, const QString& details, int severity, int action);
    int viewNotify(int code) override;
    // A change of the settings (the user's name and address) loads the list again, once
    // the work that changed them is over; a list left with nothing to do closes.
    void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text) override;
    // Runs the action of the selected row; nothing when no row is selected.
    void doTask();
    // Closes the window, which frees this controller.
    void close() override;

    // The checks of a load, in their order.
    void checkPreferences();
    void checkFamilyMembers();
    void checkPolicies();
    void checkBenefitsPeriods(int policyID, const QString& description);
    void checkOpenLetters();
    void checkUnmatchedBillsAndEOBs();
    void checkDefinedBenefits();
    void checkVisitLinks();
    void checkUnreimbursedPayments();

    // The benefit-definition check's steps.
    void quickCheck();
    void fullCheck();
    void loadBenefitPeriods(bool currentOnly);
    void collectUsedBenefits();
    bool isBenefitDefined(int policyID, int benefitClassID, TDateTime date, int networkClassID) const;
    void addUndefinedBenefit(int policyID, int benefitClassID, int kind, TDateTime date, int networkClassID);
    // The details text of an undefined benefit, with the descriptions of its policy,
    // benefit class and network class (none: the record is not in its table).
    static QString undefinedBenefitDetails(const TUndefinedBenefit& entry, const std::optional<QString>& policy,
                                           const std::optional<QString>& benefitClass,
                                           const std::optional<QString>& networkClass);

    // The list text with ", " and the item appended, or the item alone when it is empty.
    static QString appendListItem(const QString& list, const QString& item);

    TfrmToDoList* view() const { return m_view.data(); }
    int maxSeverity() const { return m_maxSeverity; }
    int itemCount() const { return static_cast<int>(m_actions.size()); }
    // The action of item `index`; -1 for an index outside the list.
    int actionOf(int index) const;
    const QStringList& details() const { return m_details; }
    bool loadFailed() const { return m_loadFailed; }
    TDateTime cutOffDate() const { return m_cutOffDate; }
    const std::vector<TBenefitPeriodEntry>& periods() const { return m_periods; }
    const std::vector<TUndefinedBenefit>& undefinedBenefits() const { return m_undefined; }

private:
    bool setting(const char* key) const;
    int count(const QString& select) const;
    QString falseLiteral() const;
    void reportFailure(const std::exception_ptr& error);
    // Which of the indexes that count a benefit's records from a day on the database has
    // (the engines that subtract counts in one statement only; older databases lack them):
    // those of the visits and EOBs, and the provider accounts' class index for the bills.
    struct TBenefitIndexes {
        bool records = false;
        bool bills = false;
    };
    TBenefitIndexes benefitIndexes() const;
    // The benefit classes that current periods define for one policy in each of some
    // network classes on every date from a day on (the cut-off's day or a later one).
    struct TDefinedGroup {
        int policyID = 0;
        TDateTime day = 0.0;
        std::vector<int> networkClasses;  // ascending
        std::vector<int> benefitClasses;  // ascending
    };
    // The groups of the loaded periods, ordered by policy; a combination is in one group
    // only. None when no current period defines a benefit.
    std::vector<TDefinedGroup> definedGroups() const;
    // The conditions (columns named as given) met by the records of the groups' benefits
    // on the groups' days: one per group.
    QStringList definedThroughout(const std::vector<TDefinedGroup>& groups, const QString& policy,
                                  const QString& benefitClass, const QString& network, const QString& date) const;
    // Whether every bill from the cut-off on that reaches a provider account has a benefit
    // of the groups on its date; answered from the bills' service-date index and the
    // accounts' class index alone.
    bool billsDefinedThroughout(const std::vector<TDefinedGroup>& groups) const;
    // The numbers as literals, separated by ", ".
    QString numberList(const std::vector<int>& numbers) const;

    IToDoHost* m_host;
    TDataController* m_dc;
    QPointer<TfrmToDoList> m_view;
    QStringList m_details;
    std::vector<int> m_actions;
    int m_maxSeverity = -1;
    bool m_loadFailed = false;
    bool m_loading = false;
    bool m_reloadPending = false;
    TDateTime m_cutOffDate = 0.0;
    std::vector<TBenefitPeriodEntry> m_periods;
    std::vector<TUndefinedBenefit> m_undefined;
    // Policy, benefit class and network class -> the entries of that combination, in order.
    using TBenefitKey = std::tuple<int, int, int>;
    std::map<TBenefitKey, std::vector<size_t>> m_periodsByKey;
    std::map<TBenefitKey, size_t> m_undefinedByKey;
};

class TfrmToDoList : public TViewForm {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 6;

    // A tool window of the owner that stays on top. `menuItem`, when given, is checked
    // while the window shows and cleared when it closes or goes.
    TfrmToDoList(IToDoHost* host, QWidget* owner = nullptr, QAction* menuItem = nullptr);
    ~TfrmToDoList() override;

    // "Do Task!" is enabled exactly while a row is selected.
    void enableControls() override;
    bool isSizeable() const override { return true; }

    // The placement: the stored one with the stored list height (16 at least), else
    // 560 x 180 at the screen's top left with a list 80 pixels high. Runs at the first
    // show, before the window system has the window (setVisible).
    void FormShow();
    void setVisible(bool visible) override;
    // Stores the placement and the list's height.
    void FormCloseQuery();

    // The list's height (the part above the splitter).
    int listHeight() const;
    void setListHeight(int height);

    // The three 16 x 16 severity icons: note, warning, must be completed.
    static QList<QIcon> severityIcons();

    TLiteListBox* list() const { return m_list; }
    QPlainTextEdit* txtDetails() const { return m_details; }
    QSplitter* splitter() const { return m_splitter; }
    TLiteSpeedButton* cmdCancel() const { return m_cancel; }
    TLiteSpeedButton* cmdReload() const { return m_reload; }
    TLiteSpeedButton* cmdDoTask() const { return m_doTask; }
    TLiteSpeedButton* cmdHelp() const { return m_help; }
    bool isBeingDestroyed() const { return m_destroying; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void notify(int code);
    void setMenuItemChecked(bool checked);

    IToDoHost* m_host;
    QPointer<QAction> m_menuItem;
    TLiteSpeedButton* m_cancel;
    TLiteSpeedButton* m_reload;
    TLiteSpeedButton* m_doTask;
    TLiteSpeedButton* m_help;
    TLiteListBox* m_list;
    QSplitter* m_splitter;
    QPlainTextEdit* m_details;
    bool m_placed = false;
    bool m_destroying = false;
};
