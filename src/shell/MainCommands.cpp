/*
 * Supplies the main window's commands as three constant tables: the menu tree, the tool bar's
 * buttons, and the names of the controls that depend on the view. The item name of a menu row is
 * the key that joins them: a button row repeats it to say which menu command it belongs to, and
 * the view-dependent list repeats it beside the button names. Nothing here builds a widget or runs
 * a command. The links are plain text that the compiler cannot check, so a renamed item must be
 * renamed in each table and wherever a handler is set under its name.
 */
#include "shell/MainCommands.h"

namespace maincommands {

namespace {

// Needed on nested menus such as New1 as well as on the level 0 rows. In the table a row with this
// flag is directly followed by a row one level deeper, and a row without it never is; keep both
// true when adding or removing items.
constexpr unsigned S = rfSubmenu;
// "After" is meant by level, not by table position. Export1 carries this flag together with S: the
// next row in the table is its own child HealthcarePlanTemplate2, but the next item of the same
// menu is Print1.
constexpr unsigned SEP = rfSeparatorAfter;
// Concerns the menu item alone; the buttons have their own bfDisabledAtStart. Cut1, Copy1, Paste1
// and Delete1 do not carry this flag although their buttons start disabled.
constexpr unsigned OFF = rfDisabled;
// Tells a command that does nothing by design from one that merely has no handler yet, since the
// latter gets disabled. ManageOpenLetters1 and MinimizeAllWindows1 are the two rows that use it.
constexpr unsigned NOP = rfNoHandler;
// The rows with this flag are Print1, Undo1, Redo1, Find1 and FindAgain1, the same five item names
// that viewDependentNames() lists. The two are kept in step by hand, so a change to one needs the
// same change in the other.
constexpr unsigned VIEW = rfFromView;
constexpr unsigned CHK = rfCheckable;
constexpr unsigned TBL = rfTableItem | rfCheckable;

}  // namespace

// Returns the menu tree flattened into display order. Level 0 is the menu bar, and a row's parent
// is the nearest earlier row that is one level lower. For example, New1 (1) goes under File1 (0),
// HealthcareProvider1 (2) goes under New1, and Open1 (1) is back under File1. Moving a row can
// therefore change its parent, and a submenu has to move together with its children.
const QList<TMenuRow>& menuRows()
{
    // Fields are filled by position: level, item name, caption, shortcut, hint, flags, window
    // name. Item names must be unique because actions are looked up by them, hence Delete1 in Edit
    // and Delete2 in File. Shortcuts must not repeat either, as Qt treats a shared one as
    // ambiguous and triggers neither action. In captions, & marks the access key. Window names
    // cannot be worked out from item names: BenefitPeriods1 has BENEFITSPERIOD and FamilyMemberts1
    // has PERSON.
    static const QList<TMenuRow> rows = {
        {0, "File1", "&File", "", "File Menu", S, ""},
        {1, "New1", "&New", "", "", S, ""},
        {2, "HealthcareProvider1", "&Healthcare Provider", "", "", SEP, ""},
        {2, "FamilyMember1", "&Family Member", "", "", 0, ""},
        {2, "InsurancePolicy1", "Insurance Policy", "", "", 0, ""},
        {1, "Open1", "&Open", "", "", OFF, ""},
        {1, "Delete2", "&Delete", "", "", OFF | SEP, ""},
        {1, "Preferences1", "&Preferences", "", "", 0, ""},
        {1, "PreferencesWizard1", "Preferences &Wizard", "", "", SEP, ""},
        {1, "Import1", "&Import", "", "", S, ""},
        {2, "HealthcarePlanTemplate1", "Healthcare Plan Template", "", "", OFF, ""},
        {1, "Export1", "&Export", "", "", S | SEP, ""},
        {2, "HealthcarePlanTemplate2", "&Healthcare Plan Template", "", "", OFF, ""},
        {1, "Print1", "&Print", "Ctrl+P", "", VIEW | SEP, ""},
        {1, "Exit1", "E&xit", "", "", 0, ""},

        {0, "Edit1", "&Edit", "", "Edit Menu", S, ""},
        {1, "Cut1", "Cut", "Ctrl+X", "", 0, ""},
        {1, "Copy1", "Copy", "Ctrl+C", "", 0, ""},
        {1, "Paste1", "Paste", "Ctrl+V", "", 0, ""},
        {1, "Delete1", "Delete", "Del", "", SEP, ""},
        {1, "SelectAll1", "Select All", "Ctrl+A", "", OFF | SEP, ""},
        {1, "Undo1", "Undo", "Ctrl+Z", "", VIEW, ""},
        {1, "Redo1", "&Redo", "Ctrl+Y", "", VIEW | SEP, ""},
        {1, "ResetDatabase1", "Reset Database", "", "", 0, ""},
        {1, "ResetRegistryEntries1", "Reset Registry Entries", "", "", 0, ""},

        {0, "Search1", "&Search", "", "Search Menu", S, ""},
        {1, "Find1", "&Find ...", "Ctrl+F", "", VIEW, ""},
        {1, "FindAgain1", "Find Again", "", "", VIEW | SEP, ""},
        {1, "InformationFinder1", "&Information Finder", "Ctrl+I", "", 0, ""},

        {0, "View1", "&View", "", "View Menu", S, ""},
        {1, "WelcomeCenter1", "&Welcome Center", "", "", 0, ""},
        {1, "ToDoList1", "&To Do List", "", "", CHK, ""},
        {1, "Calculator1", "&Calculator", "", "", 0, ""},
        {1, "SQLMonitor1", "&SQL Monitor", "", "", SEP, ""},
        {1, "AppealsandProtests1", "&Appeals and Protests", "", "", TBL, "APPEALSANDPROTESTS"},
        {1, "BenefitPeriods1", "&Benefit Periods", "", "", TBL, "BENEFITSPERIOD"},
        {1, "Cases1", "Ca&ses", "", "", TBL, "CASES"},
        {1, "Claims1", "C&laims", "", "", TBL, "CLAIM"},
        {1, "Correspondence1", "C&orrespondence", "", "", TBL, "CORRESPONDENCE"},
        {1, "HealthcareProviders1", "&Healthcare Providers", "", "", TBL, "HEALTHCAREPROVIDER"},
        {1, "InsurancePolicies1", "&Insurance Policies", "", "", TBL, "POLICY"},
        {1, "FamilyMemberts1", "&Family Members", "", "", TBL | SEP, "PERSON"},
        {1, "MedicalVisits1", "Medical &Visits", "", "", TBL, "MEDICALVISIT"},
        {1, "MedicalBills1", "&Medical Bills", "", "", TBL, "MEDICALBILL"},
        {1, "ExplanationsofBenefits1", "&Explanations of Benefits", "", "", TBL, "EXPLANATIONOFBENEFITS"},
        {1, "Payments1", "Pa&yments", "", "", TBL | SEP, "PAYMENT"},
        {1, "Details1", "&Details", "", "", S, ""},
        {2, "BenefitPeriodDetails1", "&Benefit Period Details", "", "", TBL, "BENEFITPERIODDETAILS"},
        {2, "BenefitContacts1", "Benefit &Contacts", "", "", TBL, "BENEFITCONTACT"},
        {2, "ExplanationofBenefitsDetails1", "&Explanation of Benefits Details", "", "", TBL,
         "EXPLANATIONOFBENEFITSDETAILS"},
        {2, "HealthcareProviderAccounts1", "&Healthcare Provider Accounts", "", "", TBL, "HEALTHCAREPROVIDERACCOUNT"},
        {2, "MedicalBillDetails1", "&Medical Bill Details", "", "", TBL, "MEDICALBILLDETAILS"},
        {2, "PaymentDetails1", "&Payment Details", "", "", TBL, "PAYMENTDETAILS"},
        {1, "Lists1", "&Lists", "", "", S, ""},
        {2, "BenefitClasses1", "&Benefit Classes", "", "", TBL, "BENEFITCLASSLIST"},
        {2, "ClaimStatuses1", "&Claim Statuses", "", "", TBL, "CLAIMSTATUSLIST"},
        {2, "ClaimsSubmittedBy1", "Claims &Submitted By", "", "", TBL, "CLAIMSUBMISSIONBYLIST"},
        {2, "CorrespondenceReasons1", "Correspondence &Reasons", "", "", TBL, "CORRESPONDENCEREASONLIST"},
        {2, "CorrespondenceStatuses1", "Correspondence S&tatuses", "", "", TBL, "CORRESPONDENCESTATUSLIST"},
        {2, "EmploymentStatuses1", "&Employment Statuses", "", "", TBL, "EMPLOYMENTSTATUSLIST"},
        {2, "ExplanationofBenefitReasonCodes1", "E&xplanation of Benefit Reason Codes", "", "", TBL, "EOBREASONLIST"},
        {2, "Gender1", "&Gender", "", "", TBL, "GENDERLIST"},
        {2, "HealthcareProviderTypes1", "&Healthcare Provider Types", "", "", TBL, "HEALTHCAREPROVIDERTYPELIST"},
        {2, "HowFollowUpBillsareCharacterized1", "How &Follow-Up Bills are Characterized", "", "", TBL,
         "HOWFOLLOWUPLIST"},
        {2, "HowPatientAmountsareDetermined1", "How Patient &Amounts are Determined", "", "", TBL,
         "HOWPATIENTAMOUNTLIST"},
        {2, "MaritalStatuses1", "&Marital Statuses", "", "", TBL, "MARITALSTATUSLIST"},
        {2, "MedicalBillStatuses1", "Medical &Bill Statuses", "", "", TBL, "MEDICALBILLSTATUSLIST"},
        {2, "NetworkClasses1", "&Network Classes", "", "", TBL, "NETWORKCLASSLIST"},
        {2, "PaymentTypes1", "&Payment Types", "", "", TBL, "PAYMENTTYPELIST"},
        {2, "PolicyTypes1", "P&olicy Types", "", "", TBL, "POLICYTYPELIST"},
        {2, "RelationshipDetails1", "&Relationship Details", "", "", TBL, "RELATIONSHIPDETAILSLIST"},
        {2, "RelationshipstoInsured1", "Relationships to &Insured", "", "", TBL, "RELATIONSHIPSTOINSURED"},
        {2, "Salutations1", "Sa&lutations", "", "", TBL, "SALUTATIONLIST"},

        {0, "Reports1", "&Reports", "", "Reports Menu", S, ""},
        {1, "ListofHealthcareProviders1", "&List of Healthcare Providers", "",
         "List names and contact information for each healthcare provider", 0, ""},
        {1, "InsuranceCoverageSummary1", "&Insurance Coverage Summary", "",
         "List all healthcare policies, benefits and coverages", 0, ""},
        {1, "PaymentsYouveMade1", "&Payments You've Made", "", "", 0, ""},
        {1, "MatchVisitsBillsEOBsandPayments1", "&Match Visits, Bills, EOB's and Payments", "",
         "List all visits, medical bills, eob's and payments grouped by visit", 0, ""},
        {1, "CorrespondenceHistory1", "&Correspondence History", "",
         "List all letters you've sent to healthcare providers or your insurance carrier", 0, ""},
        {1, "BalanceSheetforaProvider1", "&Balance Sheet for a Provider", "",
         "List all cash credits and debits per provider", 0, ""},
        {1, "SingleVisitDetail1", "&Single Visit Detail", "",
         "Report all details associated with a single provider visit, including remarks, bills, eob's, "
         "correspondence and payments.",
         0, ""},
        {1, "SingleCaseDetail1", "Single &Case Detail", "",
         "Report all details associated with a single Case, including remarks, bills, eob's, correspondence and "
         "payments.",
         0, ""},
        {1, "Reimbursements1", "&Reimbursements", "", "", SEP, ""},
        {1, "BenefitsDisposition1", "Benefits &Disposition", "",
         "Pie Chart breaks down bills into Paid by Insurance, Discount, Patient Responsibility", 0, ""},
        {1, "BenefitsHistory1", "Benefits &History", "", "", 0, ""},

        {0, "Tools1", "&Actions", "", "Actions Menu", S, ""},
        {1, "RecordaVisittoaHealthcareProvider1", "Record a &Visit to a Healthcare Provider", "", "", 0, ""},
        {1, "RecordaHealthcareProvidersBill1", "Record a Healthcare Provider's &Bill", "", "", 0, ""},
        {1, "EnteranExplanationofBenefits1", "Record an &Explanation of Benefits", "", "", 0, ""},
        {1, "RecordaPaymenttoaHealthcareProvider1", "Record a &Payment to a Healthcare Provider", "", "", 0, ""},
        {1, "MatchaMedicalBilltoanExplanationofBenefits1", "&Match a Medical Bill to an Explanation of Benefits", "",
         "", SEP, ""},
        {1, "WriteLettertoaHealthcareProvider1", "&Write Letter to a Healthcare Provider ...", "", "", S, ""},
        {2, "payingaBill1", "... paying a Bill ...", "",
         "This letter can accompany your payment to the Healthcare Provider.", 0, ""},
        {2, "aboutaBill1", "... disputing a &Bill ...", "",
         "This letter disputes a bill that a healthcare provider has sent you.", 0, ""},
        {1, "WriteLettertoHealthInsuranceCarrier1", "Write &Letter to Health Insurance Carrier ...", "", "", S, ""},
        {2, "requestingreimbursement1", "... requesting reimbursement ...", "", "", 0, ""},
        {1, "ManageOpenLetters1", "Manage Open Letters", "", "", NOP | SEP, ""},
        {1, "AddanewInsurancePolicy1", "Add a Health &Insurance Policy", "", "", 0, ""},
        {1, "AddaBenefitCategorytoanInsurancePolicy1", "Add or Edit a Benefit &Category to an Insurance Policy", "", "",
         0, ""},
        {1, "BeginanewBenefitsPeriod1", "&Start a new Benefits Period", "", "", 0, ""},
        {1, "AddaCase1", "Add a &Case", "", "", SEP, ""},
        {1, "AddanewHealthcareProvider1", "&Add a Healthcare Provider", "", "", 0, ""},
        {1, "AddanewFamilyMember1", "Add a &Family Member", "", "", 0, ""},
        {1, "MatchFamilyMemberstoHealthcarePlans1", "Match Family Members to Healthcare &Plans", "", "", 0, ""},

        {0, "Window1", "&Window", "", "Window Menu", S, ""},
        {1, "Cascade1", "&Cascade", "", "Window Menu", 0, ""},
        {1, "Tile1", "&Tile", "", "", 0, ""},
        {1, "MinimizeAllWindows1", "&Minimize All Windows", "", "", NOP, ""},
        {1, "ArrangeIcons1", "&Arrange Icons", "", "", 0, ""},

        {0, "Help1", "&Help", "", "Help Menu", S, ""},
        {1, "Contents1", "Contents", "F1", "", 0, ""},
        {1, "Index1", "Index", "Ctrl+F1", "", SEP, ""},
        {1, "VantrellSoftwareontheWeb1", "Vantrell Software on the Web", "", "", 0, ""},
        {1, "OnlineDiscussionForum1", "Online Discussion Forum", "", "", 0, ""},
        {1, "CheckforProgramUpdates1", "Check for Program Updates", "", "", 0, ""},
        {1, "CustomerService1", "Customer Service", "", "", SEP, ""},
        {1, "AboutQuillory1", "About Quillory", "", "", 0, ""},
    };
    // The list is built once, on the first call, and later calls return the same object, so the
    // reference stays valid after the function returns.
    return rows;
}

// Returns the tool bar's buttons in table order. The third field ties a button to its menu item,
// and the two names need not resemble each other: cmdRecordEOB belongs to
// EnteranExplanationofBenefits1. An item named here has to exist in menuRows().
const QList<TButtonRow>& buttonRows()
{
    // Fields by position: button name, hint, menu item, short text, icon names, flags. The icon
    // field can hold more than one name separated by a space, as cmdExit does, so it must be split
    // before a lookup. bfAlwaysDisabled on cmdUndoMenu and cmdRedoMenu is distinct from
    // bfDisabledAtStart, which describes only the initial state.
    static const QList<TButtonRow> rows = {
        {"cmdCut", "Cut", "Cut1", "Cut", "edit-cut", bfDisabledAtStart},
        {"cmdCopy", "Copy", "Copy1", "Cpy", "edit-copy", bfDisabledAtStart},
        {"cmdPaste", "Paste", "Paste1", "Pst", "edit-paste", bfDisabledAtStart},
        {"cmdDelete", "Delete", "Delete1", "Del", "edit-delete", bfDisabledAtStart | bfSpacerAfter},
        {"cmdUndo", "Undo", "Undo1", "\u21b6", "edit-undo", bfFromView},
        {"cmdUndoMenu", "Undo", "", "\u25be", "", bfAlwaysDisabled | bfSpacerAfter},
        {"cmdRedo", "Redo", "Redo1", "\u21b7", "edit-redo", bfFromView},
        {"cmdRedoMenu", "Undo", "", "\u25be", "", bfAlwaysDisabled},
        {"cmdPrint", "Print Current Document", "Print1", "Prt", "document-print", bfFromView | bfSpacerAfter},
        {"cmdWelcomeCenter", "Show Welcome Center", "WelcomeCenter1", "Hi", "go-home", 0},
        {"cmdToDoList", "Show To Do List", "ToDoList1", "ToDo", "x-office-calendar", 0},
        {"cmdCalculator", "Show Calculator", "Calculator1", "+-", "accessories-calculator", 0},
        {"cmdInformationFinder", "Information Finder", "InformationFinder1", "Find", "edit-find", bfSpacerAfter},
        {"cmdRecordHealthcareVisit", "Record Visit to a Healthcare Provider", "RecordaVisittoaHealthcareProvider1",
         "Vis", "appointment-new", 0},
        {"cmdRecordBill", "Record Healthcare Provider's Bill", "RecordaHealthcareProvidersBill1", "Bill",
         "document-new", 0},
        {"cmdRecordEOB", "Record Explanation of Benefits", "EnteranExplanationofBenefits1", "EOB", "mail-message-new",
         0},
        {"cmdRecordPayment", "Record my Payment", "RecordaPaymenttoaHealthcareProvider1", "Pay", "mail-forward", 0},
        {"cmdMatchBillToEOB", "Match Medical Bill to EOB", "MatchaMedicalBilltoanExplanationofBenefits1", "B=E",
         "edit-find-replace", bfSpacerAfter},
        {"cmdReportProviderList", "List of Healthcare Providers", "ListofHealthcareProviders1", "R1",
         "x-office-address-book", 0},
        {"cmdReportCoverageSummary", "Insurance Coverage Summary", "InsuranceCoverageSummary1", "R2",
         "x-office-document", 0},
        {"cmdReportPayments", "Report Payments you've Made", "PaymentsYouveMade1", "R3", "x-office-spreadsheet", 0},
        {"cmdReportMatchup", "Matchup Visits, Bills, EOB's and Payments", "MatchVisitsBillsEOBsandPayments1", "R4",
         "x-office-presentation", 0},
        {"cmdHelp", "HELP!!!", "Contents1", "?", "help-browser", bfRight},
        {"cmdExit", "Exit", "Exit1", "X", "application-exit system-log-out", bfRight},
    };
    // Callers share this one constant list. A caller that needs changed rows works on a copy,
    // which Qt's implicit sharing keeps cheap until it is modified.
    return rows;
}

// Returns button names and menu item names mixed in one list, so a caller has to look in both sets
// of controls to find them all.
const QList<QString>& viewDependentNames()
{
    // Holds the three buttons flagged bfFromView and the five items flagged VIEW. Undo, redo and
    // print appear as pairs of button and item; Find1 and FindAgain1 stand alone because no button
    // row names them. The similar cmdInformationFinder belongs to InformationFinder1, which does
    // not depend on the view.
    static const QList<QString> names = {
        QStringLiteral("cmdUndo"),  QStringLiteral("Undo1"),  QStringLiteral("cmdRedo"), QStringLiteral("Redo1"),
        QStringLiteral("cmdPrint"), QStringLiteral("Print1"), QStringLiteral("Find1"),   QStringLiteral("FindAgain1"),
    };
    // QString compares case-sensitively by default, so the names must match the spelling in the
    // other two tables exactly.
    return names;
}

}  // namespace maincommands
