#pragma once
// The labelled editors of a record window: one display field per column of the record's
// table, its editor chosen by the column's field type code, and the collection that lays
// them out on the window's tab pages, forwards every editor's enter, change and exit to
// the window's listener (commands 10, 12 and 11) and keeps the window's dirty flag.
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

#include "foundation/VantrellException.h"
#include "ui/framework/Controller.h"

class QLabel;
class QTabWidget;
class QWidget;
class TDateTimeEdit;
class TDisplayFieldCollection;
class TGridComboBox;
class TLiteCheckBox;
class TLiteEdit;
class TLiteLabel;
class TLiteMemo;
class TLookupRows;
class TLookupSchema;
class TRealEdit;

QUILLORY_UNIT_ERROR(EDisplayFieldError, "TDisplayField::");

// The field type codes a display field knows (the schema's codes and a few more).
enum TDisplayFieldType : int {
    dftText = 1,
    dftSmallInt = 2,
    dftInteger = 3,
    dftWord = 4,
    dftBoolean = 5,
    dftFloat = 6,
    dftCurrency = 7,
    dftMoney = 8,
    dftDate = 9,
    dftTime = 10,
    dftDateTime = 11,
    dftAutoIncrement = 14,
    dftMemo = 16,
    dftWideText = 24,
};

// One row of a code list that fills a lookup field: Identifier and Description.
using TLookupRow = QPair<int, QString>;

class TDisplayField : public QObject {
    Q_OBJECT
public:
    static constexpr int editorHeight = 17;
    static constexpr int memoHeight = 77;
    static constexpr int memoWidth = 319;
    static constexpr int defaultEditorWidth = 120;
    // Editors of more characters than this get the widest editor.
    static constexpr int widestLength = 23;
    static constexpr int widestEditor = 271;

    TDisplayField(TDisplayFieldCollection* owner, int index);
    ~TDisplayField() override;

    // Creates the controls of the field's kind; they stay hidden until setVisible.
    void initDisplay();

    int index() const { return m_index; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    bool isLookup() const { return m_lookup; }
    // A lookup field takes its rows from the cached list, or from the given rows.
    void setLookupList(TLookupSchema* list);
    void setLookupRows(const QList<TLookupRow>& rows);
    TLookupSchema* lookupList() const { return m_lookupList; }
    bool isRequired() const { return m_required; }
    void setRequired(bool value);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool value);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool value) { m_hidden = value; }
    bool isDisplayOnly() const { return m_displayOnly; }
    void setDisplayOnly(bool value) { m_displayOnly = value; }
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    bool isModified() const { return m_modified; }
    // Setting it also makes the collection dirty.
    void setModified(bool value);
    bool isInitialised() const { return m_initialised; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool value);
    int left() const { return m_left; }
    int top() const { return m_top; }

    // The value: shown in the field's editor (or label, check box, combo box).
    QString value() const { return m_value; }
    void setValue(const QString& text);
    // What the field holds now: the editor's text, "1"/"0" of a check box, the chosen
    // row's Identifier ("" when none), or the value of a field without an editor.
    QString asString() const;
    // The text of a display-only field's label.
    QString displayText() const { return m_displayText; }
    void setDisplayValue(const QString& text);
    // The label (or check box) shown in the highlight colour.
    void setHighlighted(bool value);
    bool isHighlighted() const { return m_highlighted; }

    // The Description of an Identifier in the field's code list; empty when none.
    QString lookupDescription(int identifier) const;
    // Every Description the field's combo box offers.
    QStringList lookupTexts() const;
    // The rows of the field's code list (or the given rows) as one shared copy.
    std::shared_ptr<const TLookupRows> lookupRows() const;

    // The controls (nullptr where the kind has none).
    TLiteLabel* captionLabel() const;
    QLabel* displayLabel() const;
    TLiteEdit* textEdit() const;
    TDateTimeEdit* dateEdit() const;
    TRealEdit* realEdit() const;
    TLiteMemo* memo() const;
    TLiteCheckBox* checkBox() const;
    TGridComboBox* comboBox() const;
    // The control the user types into or clicks (nullptr for a label-only field).
    QWidget* editor() const;
    // Every control of the field.
    QList<QWidget*> controls() const;

    // Places the controls at (x, y) on a page; answers the row's height.
    int place(QWidget* page, int x, int y, int labelWidth, int editorWidth);
    // The height of the field's editor as the layout counts it.
    int rowHeight() const;

    // Width of an editor for a maximum length (0: the default width).
    static int editorWidthFor(int maxLength);
    // The caption label's text: every "&" doubled, then ":".
    static QString labelText(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createCaptionLabel();
    void setupEditor(QWidget* editor, const QString& name, int height);
    void connectChange(QWidget* editor);
    void fillComboBox();
    // The combo box shows the row of this code.
    bool comboHolds(int code) const;
    void userChanged(QObject* sender, int code, const char* method);
    void comboChoiceMaybeChanged(QObject* sender);
    void entered(QObject* sender);
    void left(QObject* sender);
    QString exitText() const;
    void post(int command, QObject* sender, const QString& text);
    QFont typefaceFont() const;

    TDisplayFieldCollection* m_owner;
    int m_index;
    QString m_caption;
    int m_type = 0;
    bool m_lookup = false;
    TLookupSchema* m_lookupList = nullptr;
    QList<TLookupRow> m_lookupRows;
    // The given rows as shared rows, made when first needed.
    mutable std::shared_ptr<const TLookupRows> m_givenRows;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_hidden = false;
    bool m_displayOnly = false;
    int m_maxLength = 0;
    QString m_value;
    QString m_displayText;
    bool m_modified = false;
    bool m_initialised = false;
    bool m_visible = false;
    bool m_highlighted = false;
    int m_left = 0;
    int m_top = 0;
    // Between the user entering the editor and leaving it.
    bool m_inside = false;
    // While the program writes a value: the editors' change signals are not the user's.
    bool m_loading = false;
    // The combo box's choice as last seen, to tell a real change from a repeated one.
    int m_lastChoice = -1;
    // A stored code that the code list does not hold, even read again (its row deleted):
    // the combo box shows nothing, and the field gives the code back until the user
    // chooses a row.
    QString m_unlistedCode;

    QPointer<TLiteLabel> m_captionLabel;
    QPointer<QLabel> m_displayLabel;
    QPointer<TLiteEdit> m_textEdit;
    QPointer<TDateTimeEdit> m_dateEdit;
    QPointer<TRealEdit> m_realEdit;
    QPointer<TLiteMemo> m_memo;
    QPointer<TLiteCheckBox> m_checkBox;
    QPointer<TGridComboBox> m_comboBox;
};

class TDisplayFieldCollection {
public:
    static constexpr int maxFields = 256;
    static constexpr int pageCount = 9;

    // The controls are made on the tab pages of `pages`; without pages they are made on
    // `view` and laid out in columns.
    TDisplayFieldCollection(QWidget* view, QTabWidget* pages);
    ~TDisplayFieldCollection();
    TDisplayFieldCollection(const TDisplayFieldCollection&) = delete;
    TDisplayFieldCollection& operator=(const TDisplayFieldCollection&) = delete;

    TDisplayField* addField();
    TDisplayField* getField(int index) const;
    int count() const { return static_cast<int>(m_fields.size()); }
    int memoCount() const;

    // "Tahoma" when the screen has it, else the application's font.
    QString typeface() const { return m_typeface; }
    void setTypeface(const QString& name);
    static QString defaultTypeface();

    int labelWidth() const { return m_labelWidth; }
    void setLabelWidth(int width) { m_labelWidth = width; }
    int editorWidth() const { return m_editorWidth; }
    void setEditorWidth(int width) { m_editorWidth = width; }
    // Grows the editor column to hold an editor of this width.
    void growEditorWidth(int width);
    int pageHeight() const { return m_pageHeight; }
    void setPageHeight(int height) { m_pageHeight = height; }
    int columns() const { return m_columns; }

    void setViewListener(const TViewListener& listener) { m_listener = listener; }
    bool hasListener() const { return static_cast<bool>(m_listener); }
    // Calls the listener when one is installed.
    void notify(int command, int argument, QObject* sender, const QString& text);

    void setReadOnly(bool value);
    bool isDirty() const { return m_dirty; }
    // Clearing it also clears every field's modified flag.
    void setDirty(bool value);

    // Places every field that is not hidden.
    void layout();
    // The pages used by the last layout (1 with columns).
    int pagesUsed() const { return m_pagesUsed; }
    // The room the fields of the last layout take on their fullest page, margins included.
    QSize extent() const { return m_extent; }

    QWidget* view() const { return m_view; }
    QTabWidget* pages() const { return m_pages; }
    // The widget that page i's controls live on (the view without pages; the scrolled
    // widget of a page that scrolls).
    QWidget* pageWidget(int page) const;

private:
    QWidget* m_view;
    QTabWidget* m_pages;
    QString m_typeface;
    std::vector<std::unique_ptr<TDisplayField>> m_fields;
    int m_labelWidth = 80;
    int m_editorWidth = 120;
    int m_pageHeight = 465;
    int m_columns = 1;
    int m_pagesUsed = 1;
    QSize m_extent;
    TViewListener m_listener;
    bool m_dirty = false;
};
