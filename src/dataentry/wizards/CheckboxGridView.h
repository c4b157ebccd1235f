#pragma once
// A modal grid of check boxes: captioned rows down the left, captions turned to read
// upwards over the columns, one check box per row and column. The captions stay in view
// while the boxes scroll both ways, so a grid of any size fits on the screen.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "foundation/IntList.h"
#include "ui/framework/View.h"

class QCheckBox;
class QLabel;
class QPaintEvent;
class QScrollArea;
class TLiteSpeedButton;

// A caption drawn turned by 90 degrees: it reads upwards and starts at the bottom.
class TRotateLabel : public QWidget {
    Q_OBJECT
public:
    explicit TRotateLabel(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

class TfrmCheckBoxGridView : public TViewDialog {
    Q_OBJECT
public:
    // The grid's pitch: every row and column is this many pixels apart.
    static constexpr int kPitch = 19;
    // The width the row captions get at least.
    static constexpr int kRowCaptionWidth = 200;

    explicit TfrmCheckBoxGridView(QWidget* owner = nullptr);
    ~TfrmCheckBoxGridView() override;

    void addRow(const QString& caption, int identifier);
    void addColumn(const QString& caption, int identifier);
    int getRowCount() const { return m_rowIdentifiers.getCount(); }
    int getColumnCount() const { return m_columnIdentifiers.getCount(); }
    // The Identifier of a row or column by its 0-based index; -1 outside the grid.
    int getRowIdentifier(int index) const { return m_rowIdentifiers.getItem(index); }
    int getColumnIdentifier(int index) const { return m_columnIdentifiers.getItem(index); }

    // Makes the captions and check boxes of the rows and columns added so far and sizes
    // the window; called once, after the last row and column.
    void buildGrid();

    // Ticks or clears the box of that pair; nothing when either is not in the grid.
    void setCellByIdentifiers(int rowIdentifier, int columnIdentifier, bool checked);
    // The state of the box by indexes; false outside the grid.
    bool isCellChecked(int row, int column) const;
    void checkAll(bool flag);

    // What OK does before the window closes: the window closes with OK only when it
    // answers true, and stays open as it is otherwise.
    void setOkHandler(std::function<bool()> handler) { m_okHandler = std::move(handler); }
    // Places the window in the middle of its owner's window (of the screen without one).
    void centreOnOwner();

    // The window's size as designed for a grid of that many rows and columns.
    static QSize designedSize(int rows, int columns);
    // The wanted size cut to the room there is (each way on its own).
    static QSize fittedSize(QSize wanted, QSize room);

    // The controls, for the program's tests.
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* selectAllButton() const { return m_cmdSelectAll; }
    TLiteSpeedButton* selectNoneButton() const { return m_cmdSelectNone; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }
    QCheckBox* checkBox(int row, int column) const;
    QLabel* rowLabel(int row) const;
    TRotateLabel* columnLabel(int column) const;
    QScrollArea* cellArea() const { return m_cellArea; }
    // The typeface of the captions.
    QString captionTypeface() const { return m_typeface; }

public slots:
    void cmdSelectAllClick();
    void cmdSelectNoneClick();

private:
    void okClick();
    void syncHeaders();

    QStringList m_rowCaptions;
    TIntList m_rowIdentifiers;
    QStringList m_columnCaptions;
    TIntList m_columnIdentifiers;
    std::vector<QLabel*> m_rowLabels;
    std::vector<TRotateLabel*> m_columnLabels;
    std::vector<QCheckBox*> m_boxes;  // row by row
    bool m_built = false;
    QString m_typeface;
    std::function<bool()> m_okHandler;

    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdSelectAll = nullptr;
    TLiteSpeedButton* m_cmdSelectNone = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    QWidget* m_corner = nullptr;
    QScrollArea* m_columnHeaderArea = nullptr;
    QScrollArea* m_rowHeaderArea = nullptr;
    QScrollArea* m_cellArea = nullptr;
};
