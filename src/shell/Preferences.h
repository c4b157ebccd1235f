#pragma once
// The preferences dialog: the program's settings of the table PermanentValues on five
// pages, with a sample report and a sample letter that follow the choices. It also
// serves, never shown, as the preferences wizard's store of values: load, read and write
// each key's text, store what changed.
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

#include "foundation/VantrellException.h"
#include "platform/Color.h"
#include "ui/framework/View.h"

class QButtonGroup;
class QFrame;
class QImage;
class QLabel;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTextBrowser;
class QTimer;
class TGridComboBox;
class TLiteCheckBox;
class TLiteComboBox;
class TLiteEdit;
class TLiteSpeedButton;
class TSalutationListSchema;
class TTypefacePanel;
class TDataController;

QUILLORY_UNIT_ERROR(EPreferencesError, "TfrmPreferences::");

class TfrmPreferences : public TViewDialog {
    Q_OBJECT
public:
    // The pages in their order.
    enum TPage { pgPersonal = 0, pgGeneral = 1, pgReporting = 2, pgLetter = 3, pgGraphs = 4 };
    static constexpr int kKeyCount = 73;

    // nullptr controller: the program's.
    explicit TfrmPreferences(QWidget* owner, TDataController* controller = nullptr);
    ~TfrmPreferences() override;

    // Loads, shows the dialog until it is closed for good, stores when it was closed with
    // OK; true when the user asked for the preferences wizard instead.
    bool execute();
    // Makes the page of that 0-based index (TPage, in the order the tabs show) the active
    // one; other numbers change nothing.
    void showPage(int page);
    // Fills the salutation list and shows the stored values; raises when they cannot be
    // read.
    void loadPreferences();
    // The text of the key's control in the key's stored form; "" for an unknown key.
    QString getControlValue(const QString& key) const;
    // Puts a stored text into the key's control; unknown keys are ignored.
    void setControlValue(const QString& key, const QString& value);
    // Writes every key whose text differs from the one loaded, and the TrueType files of
    // the graph typefaces, in one transaction. False (one message shown, nothing stored)
    // when it failed.
    bool storePreferences();
    QWidget* wizardButton() const;
    // The help file that the Help button opens.
    void setHelpFile(const QString& fileName) { m_helpFile = fileName; }

    // The key names in their fixed order.
    static const QStringList& preferenceKeys();
    // The index of a key (exact letter case), -1 when it is none.
    static int indexOfKey(const QString& key);
    // Whether a control reads otherwise than when the dialog opened (before it opened:
    // otherwise than its loaded value).
    bool isModified() const;
    QString getLoadedValue(const QString& key) const;
    void rememberLoadedValue(const QString& key, const QString& value);
    int loadedValueCount() const { return static_cast<int>(m_loadedValues.size()); }
    bool isLoading() const { return m_loading; }
    bool wizardRequested() const { return m_wizardRequested; }

    // Text helpers.
    static QString styleToTreatment(bool bold, bool italic);
    static QString boolToYesNo(bool value);
    struct TFontStyle {
        bool bold = false;
        bool italic = false;
    };
    static TFontStyle treatmentToStyle(const QString& treatment);
    // "Name, 8 pt." with, on request, ", Bold Italic"-style and colour parts.
    static QString typefaceCaption(const QFont& font, TColor color, bool showStyle, bool showColor);
    // The label of a relative-text-size position 0 to 10.
    static QString relativeSizeLabel(int position);

    void showTypefaceCaption(TTypefacePanel* panel, bool showStyle, bool showColor);
    void chooseTypeface(TTypefacePanel* panel, bool showStyle, bool updateCaption, bool showColor);
    void chooseColor(QFrame* swatch);
    // Writes the TrueType file of a typeface (prefix "GraphTitlesTypeface" ...) at once.
    void storeTypefaceFilename(const QString& prefix);
    void refreshSampleReport();
    void refreshSampleLetter();
    void showCalculatorModeImage();
    // Fills a colour swatch; its colour is kept with it.
    static void fillSwatch(QFrame* swatch, TColor color);
    void enableControls() override;

    // The pictures of the calculator modes: 0 RPN one line, 1 RPN four lines, 2 algebraic.
    static QImage calculatorModePicture(int index);

    // The controls, by their names.
    TLiteSpeedButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdWizard = nullptr, *cmdHelp = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // Personal Information.
    TLiteEdit *txtFirstName = nullptr, *txtLastName = nullptr, *txtAddress = nullptr, *txtCity = nullptr,
              *txtState = nullptr, *txtZipCode = nullptr, *txtHomePhone = nullptr, *txtWorkPhone = nullptr,
              *txtCellPhone = nullptr, *txtEMail = nullptr, *txtDefaultState = nullptr;
    TGridComboBox* listSalutation = nullptr;
    // General.
    TLiteCheckBox *chkAutomaticLogin = nullptr, *chkShowExpectedBenefits = nullptr, *chkMatchAfterBill = nullptr,
                  *chkMatchAfterEOB = nullptr, *chkMatchBillToVisit = nullptr, *chkMatchEOBToVisit = nullptr,
                  *chkQuickCheckDefinedBenefits = nullptr, *chkShowHelloDialog = nullptr,
                  *chkCloseCalculatorAfterPaste = nullptr;
    TTypefacePanel *txtDisplayNormalTypeface = nullptr, *txtDisplayHeadingsTypeface = nullptr,
                   *txtDisplaySmallTypeface = nullptr;
    QLabel* imgMode = nullptr;
    QRadioButton *calcModeAlgebraic = nullptr, *calcModeRPN1 = nullptr, *calcModeRPN4 = nullptr;
    QRadioButton *chkDataSharingMulti = nullptr, *chkDataSharingChecked = nullptr, *chkDataSharingUnchecked = nullptr;
    // Reporting.
    TLiteEdit* txtReportFolder = nullptr;
    TLiteSpeedButton* cmdPickReportFolder = nullptr;
    QFrame *ShapeAlternateColumns = nullptr, *ShapeAlternateRows = nullptr;
    TLiteComboBox* listAlternateRowCount = nullptr;
    QSlider* trackReportRelativeTextSize = nullptr;
    QLabel* lblReportRelativeTextSize = nullptr;
    TTypefacePanel *txtBodyTypeface = nullptr, *txtTitlesTypeface = nullptr;
    QRadioButton *chkReportWindowApplication = nullptr, *chkReportWindowBrowser = nullptr,
                 *chkReportsSameWindow = nullptr, *chkReportsNotSameWindow = nullptr;
    QTextBrowser* WebBrowser = nullptr;
    // Letter Writing.
    TTypefacePanel *txtLetterHeadTypeface = nullptr, *txtBarcodeFont = nullptr, *txtLetterBodyTypeface = nullptr;
    TLiteCheckBox *chkIncludeLetterhead = nullptr, *chkIncludeHomePhone = nullptr, *chkIncludeWorkPhone = nullptr,
                  *chkIncludeCellPhone = nullptr, *chkIncludeEMail = nullptr, *chkPrintAddressee = nullptr,
                  *chkPrintAddresseeBarcode = nullptr;
    QLabel *lblBarcodeFont = nullptr, *lblBarcodeDelimiter = nullptr, *lblAddresseeLeading = nullptr;
    TLiteEdit *txtBarcodeDelimiter = nullptr, *txtAddresseeLeading = nullptr;
    QTextBrowser* browserLetter = nullptr;
    // Graphs.
    TTypefacePanel *txtGraphTitlesTypeface = nullptr, *txtGraphLegendTypeface = nullptr;
    QRadioButton *chkGraphFillColorRandom = nullptr, *chkGraphFillGrayScaleRandom = nullptr,
                 *chkGraphFillPattern = nullptr, *chkGraphFillColorSequential = nullptr,
                 *chkGraphFillColorProgrammed = nullptr, *chkGraphFillGrayscaleSequential = nullptr;
    QRadioButton *chkPieExplodedYes = nullptr, *chkPieExplodedNo = nullptr;
    // Not shown.
    QTimer* timerRelativeTextSize = nullptr;

    // The handlers.
    void FormCreate();
    void cmdHelpClick();
    void cmdWizardClick();
    void cmdPickReportFolderClick();
    void trackReportRelativeTextSizeChange();
    void timerRelativeTextSizeTimer();
    void chkPrintAddresseeClick();
    void phoneEditExit(TLiteEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildPersonalPage();
    QWidget* buildGeneralPage();
    QWidget* buildReportingPage();
    QWidget* buildLetterPage();
    QWidget* buildGraphsPage();
    void bindHandlers();
    void showAllTypefaceCaptions();
    // The TrueType file of a typeface; empty (after a warning) when none is found.
    QString findTypefaceFile(const QString& prefix);
    TDataController* controller() const;
    // The report folder as currently stored.
    QString storedReportFolder() const;

    TDataController* m_controller;
    QString m_helpFile;
    // The controls of each key, by key index.
    QList<QWidget*> m_keyControls[kKeyCount];
    QButtonGroup *m_calcModes = nullptr, *m_dataSharing = nullptr, *m_graphFill = nullptr, *m_reportWindow = nullptr,
                 *m_sameWindow = nullptr, *m_exploded = nullptr;
    TSalutationListSchema* m_salutationSchema = nullptr;
    std::unique_ptr<TSalutationListSchema> m_ownSalutations;
    QList<QPair<QString, QString>> m_loadedValues;
    // What each key's control read when the dialog opened, by key index.
    QStringList m_openedValues;
    bool m_wizardRequested = false;
    bool m_loading = false;
};
