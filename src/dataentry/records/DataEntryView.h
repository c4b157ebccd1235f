#pragma once
// The record window of every table: the record list, its filters and the detail list on
// the left, a tool bar and the record's labelled editors on nine tab pages on the right,
// a status bar below. The window decides nothing: every button, list click and filter
// change is posted to its listener (the record controller) as a view command, and the
// controller drives the window through the operations below.
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <memory>
#include <optional>

#include "dataentry/records/DisplayField.h"
#include "foundation/VantrellException.h"
#include "ui/framework/View.h"

class QAction;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class TDataController;
class TGridListBox;
class TLiteEdit;
class TLiteLabel;
class TLitePanel;
class TLiteSpeedButton;
class TLiteStatusBar;
class TLookupSchemaCollection;
class TRolodex;

QUILLORY_UNIT_ERROR(EDataEntryViewError, "TFrmDataEntryView::");

// The window's buttons, for the controller that enables them.
enum class TDataEntryButton {
    Save,
    Cancel,
    Print,
    Delete,
    Add,
    SuppressSaveWarnings,
    First,
    Prior,
    Next,
    Last,
    CopyXML,
    GotoID,
    ViewAsWizard,
    Help,
    EditRelatedList,
    DeleteListItem,
    AddListItem,
    RefreshList,
    AutoRefresh,
    ReuseValues,
    CustomSort,
    ClearFilters,
    AddDetail,
    EditDetail,
    DeleteDetail,
};
inline constexpr int dataEntryButtonCount = static_cast<int>(TDataEntryButton::DeleteDetail) + 1;

// The status bar's panels.
enum TDataEntryStatusPanel { spItems = 0, spShown = 1, spStatus = 2, spEdited = 3, spIdentifier = 4 };

class TfrmDataEntryView : public TViewForm {
    Q_OBJECT
public:
    static constexpr int clientWidth = 850;
    static constexpr int clientHeight = 573;
    static constexpr int leftPanelWidth = 313;
    static constexpr int filterDelay = 400;
    static constexpr int detailSlots = 5;

    explicit TfrmDataEntryView(QWidget* parent = nullptr, const QString& name = QString());
    ~TfrmDataEntryView() override;

    // --- Operations of the controller ---
    void setTypeface(const QString& name);
    void setReadOnly(bool value);
    bool isReadOnly() const { return m_readOnly; }
    // Status panel 2 for a mode: 0 add, 1 edit (or view while read-only), 4 add detail,
    // 5 edit detail.
    void setStatus(int mode, int id);
    int status() const { return m_mode; }
    void setStatusDirty(bool value);
    void setIdentifier(int id);
    void setNumberOfItems(int count);
    void setNumberOfVisibleItems(int count);
    // Both at once, after the list was filled: the list recomputes its rows and sorts once.
    void setNumberOfItems(int count, int visibleCount);
    void setDetailTableName(int index, const QString& caption);
    void setDetailRecordCount(int index, int count);
    void refreshDetailCaption(int index);
    void initDetailsPanel();
    // The record has unsaved edits: a display field was changed by the user since the
    // record was shown or stored. Other keys and clicks in the window (its list, find edit
    // and filters, Tab between fields) leave it clean.
    bool isDirty() const override;
    void setDirty(bool value) override;
    bool childInputMarksDirty() const override { return false; }
    void setViewListener(const TViewListener& listener) override;

    // Field definition: each appends one display field and builds its controls.
    TDisplayField* addField(const QString& caption, int type, int option, bool required, int maxLength);
    TDisplayField* addHiddenField(const QString& name, int type);
    TDisplayField* addReadOnlyField(const QString& caption, int type, const QString& preset);
    // The label names the linked record: its Description in the foreign-key table.
    TDisplayField* addReadOnlyLookupField(const QString& caption, int type, const QString& table,
                                          const QString& preset);
    // A required choice from the cached code list of the foreign-key table.
    TDisplayField* addLookupField(const QString& caption, const QString& table);
    // The same with the rows given.
    TDisplayField* addLookupFieldWithRows(const QString& caption, const QList<TLookupRow>& rows);
    QString getLookupValue(int fieldIndex, int id);

    // Lays the fields out on the tab pages and sizes the window.
    void initDisplay();
    void recalcWidth();
    // The usable height of a tab page.
    int tabClientHeight() const;
    // The record list, filters and detail list (shown in modes 0 and 1).
    void setLeftPanelVisible(bool visible);
    bool isLeftPanelVisible() const;
    // The list caption panel's text.
    void setListCaption(const QString& text);
    QString listCaption() const;

    // The data controller and code-list cache the fields read (nullptr: the program's).
    void setDataController(TDataController* controller) { m_dataController = controller; }
    void setLookupCollection(TLookupSchemaCollection* lookups) { m_lookups = lookups; }

    // Restarts the one-shot filter timer (a filter text, number or date changed).
    void restartFilterTimer();

    // --- The parts ---
    TDisplayFieldCollection& fields() { return *m_fields; }
    TLiteSpeedButton* button(TDataEntryButton which) const { return m_buttons[static_cast<size_t>(which)]; }
    void setButtonEnabled(TDataEntryButton which, bool enabled);
    TGridListBox* list() const { return m_list; }
    TGridListBox* listDetails() const { return m_listDetails; }
    TLiteEdit* findEdit() const { return m_txtFind; }
    TRolodex* rolodex() const { return m_rolodex; }
    QWidget* filterPanel() const { return m_panelListFind; }
    // Where the controller puts the user filters' controls.
    QVBoxLayout* filterLayout() const { return m_filterLayout; }
    QWidget* detailsPanel() const { return m_panelDetails; }
    QWidget* leftPanel() const { return m_leftPanel; }
    QWidget* rightPanel() const { return m_rightPanel; }
    QTabWidget* pages() const { return m_pages; }
    TLiteStatusBar* statusBar() const { return m_statusBar; }
    QTimer* filterTimer() const { return m_timer; }
    QMenu* popupMenu() const { return m_popup; }
    // Enables the pop-up menu's items as their buttons (what opening the menu does).
    void preparePopupMenu();
    QString detailCaption() const;

    // Texts.
    static QString statusText(int mode, bool readOnly);
    static QString detailCaptionText(const QString& caption, int count);
    // The width of the widest of the texts in that font, as QFontMetrics measures it.
    static int widestTextWidth(const QFont& font, const QStringList& texts);
    // The width of the widest choice of a field's combo box in that font.
    static int widestChoiceWidth(const TDisplayField& field, const QFont& font);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizeWindow(int width, int height);
    // Sizes the window's frame in the main window's area to the window's wanted size;
    // false for a window that is not in a frame of its own (or one maximised or minimised).
    bool fitFrame();
    void fitFieldsToPages();
    void buildLeftPanel();
    void buildRightPanel();
    void buildPopupMenu();
    TLiteSpeedButton* makeButton(TDataEntryButton which, QWidget* parent, const QString& name, const QString& hint,
                                 const QIcon& icon);
    void post(TViewCommand command, int argument = -1);
    void toggleClick(TDataEntryButton which);
    void gotoIDClick();
    TDisplayField* appendField(const QString& caption, int type);
    template <class F>
    decltype(auto) guardedView(int code, const char* method, F&& body);

    std::unique_ptr<TDisplayFieldCollection> m_fields;
    std::array<TLiteSpeedButton*, dataEntryButtonCount> m_buttons{};
    QSplitter* m_splitter = nullptr;
    QWidget* m_leftPanel = nullptr;
    QWidget* m_rightPanel = nullptr;
    TLiteLabel* m_listCaption = nullptr;
    QWidget* m_panelListFind = nullptr;
    QVBoxLayout* m_filterLayout = nullptr;
    TLiteEdit* m_txtFind = nullptr;
    TRolodex* m_rolodex = nullptr;
    TGridListBox* m_list = nullptr;
    QSplitter* m_listSplitter = nullptr;
    QWidget* m_panelDetails = nullptr;
    TLiteLabel* m_detailCaption = nullptr;
    TGridListBox* m_listDetails = nullptr;
    QWidget* m_toolbar = nullptr;
    QTabWidget* m_pages = nullptr;
    TLiteStatusBar* m_statusBar = nullptr;
    QTimer* m_timer = nullptr;
    QMenu* m_popup = nullptr;
    QList<QPair<QAction*, TDataEntryButton>> m_popupItems;

    bool m_readOnly = false;
    int m_mode = 0;
    int m_widestCaption = 0;
    // The size the window asked for last (its width from the fields, its height from
    // the height rule); a frame in the main window's area is made to fit it.
    QSize m_wantedSize;
    // What the last recalcWidth worked from and left: a call that finds all of it as it
    // was (a move to another record) has nothing to lay out or resize.
    struct TWidthInputs {
        bool leftPanel = false;
        int widestCaption = 0;
        int editorWidth = 0;
        int columns = 0;
        int tabs = 0;
        QSize size;
        QList<int> splitterSizes;
        bool operator==(const TWidthInputs&) const = default;
    };
    std::optional<TWidthInputs> m_lastWidth;
    std::array<QString, detailSlots> m_detailCaptions;
    std::array<int, detailSlots> m_detailCounts{};
    TDataController* m_dataController = nullptr;
    TLookupSchemaCollection* m_lookups = nullptr;
};
