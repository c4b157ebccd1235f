/*
 * Shows a modal window with a scrolling grid of checkboxes, row captions on the left and column
 * captions turned to read upwards above. Rows and columns are added first; buildGrid then measures
 * the captions, creates the labels and boxes once and sizes the window, so what is added
 * afterwards gets no box. The captions sit in scroll areas of their own, which follow the scroll
 * position of the boxes. Boxes are kept row after row in one flat list, and cells are reached
 * through it by index or by identifier. OK runs an optional handler that can keep the window open.
 */
#include "dataentry/wizards/CheckboxGridView.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteSpeedButton.h"

namespace {

// Where the first column's caption and box stand right of the row captions.
constexpr int kColumnCaptionLeft = 5;
constexpr int kBoxLeft = 6;
// The gap between the column captions and the first row.
constexpr int kCaptionGap = 4;
// Row captions wider than the least width get up to this much room, then are cut short.
constexpr int kWidestRowCaption = 360;
// Also counted into the needed window height in buildGrid, so the toolbar and the window size
// change together.
constexpr int kToolbarHeight = 32;
// Column captions longer than this are cut short (the whole text is the caption's tip).
constexpr int kLongestColumnCaption = 260;

// Takes the first of the two families that is installed, ignoring case, and falls back to the
// application's font family when neither is.
QString captionTypeface()
{
    const QStringList families = QFontDatabase::families();
    for (const char* wanted : {"Tahoma", "Arial"})
        if (families.contains(QString::fromLatin1(wanted), Qt::CaseInsensitive))
            return QString::fromLatin1(wanted);
    return QGuiApplication::font().family();
}

// The room a turned caption takes: its length on the screen, with some slack, as text
// laid out turned is not hinted and comes out a little longer than measured upright.
int turnedLength(const QFontMetrics& metrics, const QString& caption)
{
    // A caption measured at 120 pixels gets 120 + 10 + 4 = 134; one of 300 would get 329 and is
    // held to 260.
    const int length = metrics.horizontalAdvance(caption);
    return std::min(length + length / 12 + 4, kLongestColumnCaption);
}

// Makes a scroll area for captions. Its scroll bars are hidden but still have a range and a value,
// and syncHeaders moves the captions by setting that value.
QScrollArea* headerArea(QWidget* parent, const char* name)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::NoFocus);
    // The panel inside keeps its own fixed size; stretched to the area instead, it would leave
    // nothing to scroll.
    area->setWidgetResizable(false);
    return area;
}

TLiteSpeedButton* textButton(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* button = new TLiteSpeedButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    // Fills the toolbar's height of 32 less the layout's margins of 1 above and below.
    button->setFixedHeight(30);
    button->setMinimumWidth(44);
    return button;
}

}  // namespace

// --- TRotateLabel ---

TRotateLabel::TRotateLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    // The tip holds the whole text, since painting may cut it short.
    setToolTip(text);
}

// Leaves the widget's size alone: a text longer than the present height is cut short when painted.
void TRotateLabel::setText(const QString& text)
{
    m_text = text;
    setToolTip(text);
    update();
}

void TRotateLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Turned a quarter to the left: the text's baseline runs up the widget from its bottom.
    painter.translate(0, height());
    painter.rotate(-90);
    const QRect turned(0, 0, height(), width());
    painter.drawText(turned, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, height()));
}

// --- TfrmCheckBoxGridView ---

TfrmCheckBoxGridView::TfrmCheckBoxGridView(QWidget* owner) : TViewDialog(owner, QStringLiteral("frmCheckBoxGridView"))
{
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("pnlToolbar"));
    toolbar->setFixedHeight(kToolbarHeight);
    auto* buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(4, 1, 4, 1);
    buttons->setSpacing(2);
    QStyle* look = style();
    m_cmdOK = makeToolButton(toolbar, QStringLiteral("cmdOK"), QStringLiteral("OK!"),
                             look->standardIcon(QStyle::SP_DialogOkButton));
    // OK stores first; the window closes with OK only when that worked.
    m_cmdOK->setModalResult(mrNone);
    m_cmdOK->setDefault(true);
    m_cmdCancel = makeToolButton(toolbar, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                                 look->standardIcon(QStyle::SP_DialogCancelButton));
    // Unlike OK, Cancel carries its modal result itself and gets no slot connected below, so the
    // OK handler is not run for it.
    m_cmdCancel->setModalResult(mrCancel);
    m_cmdSelectAll = textButton(toolbar, QStringLiteral("cmdSelectAll"), QStringLiteral("All"),
                                QStringLiteral("Select All List Items"));
    m_cmdSelectNone = textButton(toolbar, QStringLiteral("cmdSelectNone"), QStringLiteral("None"),
                                 QStringLiteral("Clear all List Items"));
    m_cmdHelp = makeToolButton(toolbar, QStringLiteral("cmdHelp"), QStringLiteral("HELP!"),
                               look->standardIcon(QStyle::SP_MessageBoxQuestion));
    // There is no help page for the grid.
    m_cmdHelp->setEnabled(false);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addSpacing(12);
    buttons->addWidget(m_cmdSelectAll);
    buttons->addWidget(m_cmdSelectNone);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdHelp);
    column->addWidget(toolbar);

    // Two by two cells: corner and column captions above, row captions and boxes below. Without
    // spacing, the captions' panels start exactly where the boxes' panel does.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setSpacing(0);
    m_corner = new QWidget(this);
    m_columnHeaderArea = headerArea(this, "sbxColumnCaptions");
    m_rowHeaderArea = headerArea(this, "sbxRowCaptions");
    m_cellArea = new QScrollArea(this);
    m_cellArea->setObjectName(QStringLiteral("sbxCells"));
    m_cellArea->setFrameShape(QFrame::NoFrame);
    m_cellArea->setWidgetResizable(false);
    m_cellArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_cellArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->addWidget(m_corner, 0, 0);
    grid->addWidget(m_columnHeaderArea, 0, 1);
    grid->addWidget(m_rowHeaderArea, 1, 0);
    grid->addWidget(m_cellArea, 1, 1);
    // Extra room goes to the boxes; the captions keep the sizes that buildGrid fixes.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid, 1);
    // Room the grid does not need stays below it.
    column->addStretch(0);

    connect(m_cmdOK, &TLiteSpeedButton::OnClick, this, &TfrmCheckBoxGridView::okClick);
    connect(m_cmdSelectAll, &TLiteSpeedButton::OnClick, this, &TfrmCheckBoxGridView::cmdSelectAllClick);
    connect(m_cmdSelectNone, &TLiteSpeedButton::OnClick, this, &TfrmCheckBoxGridView::cmdSelectNoneClick);
    // The captions follow the boxes.
    connect(m_cellArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { syncHeaders(); });
    connect(m_cellArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { syncHeaders(); });
}

TfrmCheckBoxGridView::~TfrmCheckBoxGridView() = default;

// Caption and identifier are appended together, so the same index finds both. Call it before
// buildGrid, which makes the row's label and boxes.
void TfrmCheckBoxGridView::addRow(const QString& caption, int identifier)
{
    m_rowCaptions.append(caption);
    m_rowIdentifiers.add(identifier);
}

void TfrmCheckBoxGridView::addColumn(const QString& caption, int identifier)
{
    m_columnCaptions.append(caption);
    m_columnIdentifiers.add(identifier);
}

// Rows come first in the arguments but set the height: 3 rows and 5 columns give a width of 250
// plus 5 pitches and a height of 250 plus 3 pitches.
QSize TfrmCheckBoxGridView::designedSize(int rows, int columns)
{
    return {250 + kPitch * columns, 250 + kPitch * rows};
}

QSize TfrmCheckBoxGridView::fittedSize(QSize wanted, QSize room)
{
    // An invalid room means that no screen was found; the wanted size then stands.
    if (!room.isValid() || room.isEmpty())
        return wanted;
    // Width and height are limited separately: 1400 by 600 wanted in a room of 1200 by 800 gives
    // 1200 by 600.
    return wanted.boundedTo(room);
}

void TfrmCheckBoxGridView::buildGrid()
{
    // A second run would append new labels and boxes behind the old ones, while setWidget deletes
    // the panels it replaces; lookups by index would then hit the entries of deleted widgets.
    if (m_built)
        return;
    m_built = true;
    m_typeface = ::captionTypeface();
    QFont captionFont(m_typeface);
    captionFont.setPointSize(8);
    const QFontMetrics sizer(captionFont);
    const int rows = getRowCount();
    const int columns = getColumnCount();
    // Keeps the captions' ends level with the boxes when the boxes' scroll bars show.
    const int scrollBarRoom = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;

    int rowCaptionWidth = kRowCaptionWidth;
    for (const QString& caption : std::as_const(m_rowCaptions))
        rowCaptionWidth = std::max(rowCaptionWidth, sizer.horizontalAdvance(caption) + 8);
    // A caption of 400 pixels asks for 408, gets 360 and is cut to 356 when its label is made.
    rowCaptionWidth = std::min(rowCaptionWidth, kWidestRowCaption);
    int longestColumnCaption = 0;
    for (const QString& caption : std::as_const(m_columnCaptions))
        longestColumnCaption = std::max(longestColumnCaption, turnedLength(sizer, caption));
    const int headerHeight = longestColumnCaption + kCaptionGap;
    const int cellsWidth = kBoxLeft + kPitch * columns + kCaptionGap;
    const int cellsHeight = kPitch * rows + kCaptionGap;

    // The row captions, right-justified against the boxes.
    auto* rowHeader = new QWidget;
    // The extra height lets the captions scroll as far as the boxes. With boxes 500 high in an
    // area of 200 and a scroll bar of 16, the boxes scroll to 500 - 184 = 316; the captions reach
    // 500 + 18 - 200 = 318, but without the extra they would stop at 300 and stand 16 pixels off.
    rowHeader->setFixedSize(rowCaptionWidth, cellsHeight + scrollBarRoom);
    m_rowLabels.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const QString caption = m_rowCaptions.at(i);
        auto* label = new QLabel(sizer.elidedText(caption, Qt::ElideRight, rowCaptionWidth - 4), rowHeader);
        label->setObjectName(QStringLiteral("lblRow%1").arg(i));
        label->setFont(captionFont);
        label->setForegroundRole(QPalette::WindowText);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Same top and height as the boxes of row i, so the centred text stands level with them.
        label->setGeometry(0, kPitch * i, rowCaptionWidth, kPitch);
        label->setToolTip(caption);
        m_rowLabels.push_back(label);
    }
    // The area takes ownership of the panel and, through it, of the labels; m_rowLabels just
    // refers to them.
    m_rowHeaderArea->setWidget(rowHeader);
    m_rowHeaderArea->setFixedWidth(rowCaptionWidth);

    // The column captions, reading upwards and ending just above the first row.
    auto* columnHeader = new QWidget;
    columnHeader->setFixedSize(cellsWidth + scrollBarRoom, headerHeight);
    m_columnLabels.reserve(static_cast<size_t>(columns));
    for (int j = 0; j < columns; ++j) {
        const QString caption = m_columnCaptions.at(j);
        const int w = turnedLength(sizer, caption);
        auto* label = new TRotateLabel(caption, columnHeader);
        label->setObjectName(QStringLiteral("lblColumn%1").arg(j));
        label->setFont(captionFont);
        // Captions are aligned at their lower ends. With a header 104 high, a caption 60 long
        // starts at 104 - 4 - 60 = 40 and ends at 100, 4 pixels above the first row, as the
        // longest one of 100 does starting from 0.
        label->setGeometry(kColumnCaptionLeft + kPitch * j, headerHeight - kCaptionGap - w, kPitch, w);
        m_columnLabels.push_back(label);
    }
    m_columnHeaderArea->setWidget(columnHeader);
    m_columnHeaderArea->setFixedHeight(headerHeight);
    m_corner->setFixedSize(rowCaptionWidth, headerHeight);

    // One box per row and column.
    auto* cells = new QWidget;
    cells->setObjectName(QStringLiteral("pnlCells"));
    cells->setFixedSize(cellsWidth, cellsHeight);
    m_boxes.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    // The order, row by row and column by column within a row, is what checkBox relies on to
    // compute an index.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            auto* box = new QCheckBox(cells);
            box->setObjectName(QStringLiteral("chk%1_%2").arg(i).arg(j));
            box->setGeometry(kBoxLeft + kPitch * j, kPitch * i, kPitch, kPitch);
            box->setToolTip(m_columnCaptions.at(j) + QStringLiteral(" - ") + m_rowCaptions.at(i));
            m_boxes.push_back(box);
        }
    m_cellArea->setWidget(cells);
    // The scroll bars stay next to the boxes in a window larger than the grid; the
    // captions' areas keep the boxes' width and height, so both scroll alike.
    m_cellArea->setMaximumSize(cellsWidth + scrollBarRoom, cellsHeight + scrollBarRoom);
    m_columnHeaderArea->setMaximumWidth(cellsWidth + scrollBarRoom);
    m_rowHeaderArea->setMaximumHeight(cellsHeight + scrollBarRoom);

    // The designed size, or what the captions need when they are longer; never more
    // than the screen has room for: the boxes scroll then.
    const QSize needed(rowCaptionWidth + cellsWidth + scrollBarRoom + 8,
                       kToolbarHeight + 4 + headerHeight + cellsHeight + scrollBarRoom + 8);
    // The larger of the two is taken for width and height separately, so long row captions widen
    // the window without making it higher.
    const QSize wanted = designedSize(rows, columns).expandedTo(needed);
    QSize room;
    // Nine tenths of the space the desktop leaves free: 1920 by 1040 gives 1728 by 936. Without a
    // screen the room stays invalid and sets no limit.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        room = screen->availableGeometry().size() * 9 / 10;
    resize(fittedSize(wanted, room));
}

// Copies one way, from the boxes to the captions. It runs on a change of either scroll bar and
// sets both positions, which is harmless for the one that did not move.
void TfrmCheckBoxGridView::syncHeaders()
{
    m_columnHeaderArea->horizontalScrollBar()->setValue(m_cellArea->horizontalScrollBar()->value());
    m_rowHeaderArea->verticalScrollBar()->setValue(m_cellArea->verticalScrollBar()->value());
}

// Gives null for an index outside the grid, and also before buildGrid, when rows and columns are
// counted but no box exists yet.
QCheckBox* TfrmCheckBoxGridView::checkBox(int row, int column) const
{
    if (row < 0 || row >= getRowCount() || column < 0 || column >= getColumnCount())
        return nullptr;
    // With 5 columns, row 2 and column 3 give 2 * 5 + 3 = 13.
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(getColumnCount()) + static_cast<size_t>(column);
    return index < m_boxes.size() ? m_boxes[index] : nullptr;
}

// The bound is the number of labels made, not of rows added, so before buildGrid the result is
// null.
QLabel* TfrmCheckBoxGridView::rowLabel(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_rowLabels.size() ? m_rowLabels[static_cast<size_t>(row)] : nullptr;
}

TRotateLabel* TfrmCheckBoxGridView::columnLabel(int column) const
{
    return column >= 0 && static_cast<size_t>(column) < m_columnLabels.size()
        ? m_columnLabels[static_cast<size_t>(column)]
        : nullptr;
}

// Works on the boxes, so buildGrid has to come first; when the identifiers lead to no box, the
// call changes nothing.
void TfrmCheckBoxGridView::setCellByIdentifiers(int rowIdentifier, int columnIdentifier, bool checked)
{
    if (QCheckBox* box =
            checkBox(m_rowIdentifiers.indexOf(rowIdentifier), m_columnIdentifiers.indexOf(columnIdentifier)))
        box->setChecked(checked);
}

// A cell that does not exist reads as not checked, so false alone does not tell the two cases
// apart.
bool TfrmCheckBoxGridView::isCellChecked(int row, int column) const
{
    const QCheckBox* box = checkBox(row, column);
    return box && box->isChecked();
}

// Sets the boxes already built; before buildGrid there are none and the call does nothing.
void TfrmCheckBoxGridView::checkAll(bool flag)
{
    for (QCheckBox* box : m_boxes)
        box->setChecked(flag);
}

void TfrmCheckBoxGridView::cmdSelectAllClick()
{
    checkAll(true);
}

void TfrmCheckBoxGridView::cmdSelectNoneClick()
{
    checkAll(false);
}

void TfrmCheckBoxGridView::okClick()
{
    // The handler runs while the window is still open, so it can read the boxes. If it returns
    // false, the window stays with its ticks as they are; with no handler installed, OK is
    // accepted at once.
    if (m_okHandler && !m_okHandler())
        return;
    setModalResult(mrOk);
}

// Uses the window's present size, so call it after buildGrid, which resizes the window. Around a
// centre at 500, 400 a window of 400 by 300 is moved to 300, 250.
void TfrmCheckBoxGridView::centreOnOwner()
{
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // An owner that is not visible is passed over for the screen. With neither, the rectangle is
    // invalid and the window is not moved.
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
        : screen                                   ? screen->availableGeometry()
                                                   : QRect();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}
