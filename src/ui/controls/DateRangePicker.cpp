/*
 * Lets the user choose one of the named date ranges in a modal dialog and shows the two dates it
 * stands for. The row number in the list is the range number: a selection leads through listClick
 * to applyRange, which has TDateRangeTable compute both ends, stores and shows them and enables
 * OK. Until a first range has been applied OK stays disabled, so execute is meant to return true
 * only with dates in place.
 */
#include "ui/controls/DateRangePicker.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/Date.h"
#include "foundation/DateRangeTable.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"

TfrmDateRangePicker::TfrmDateRangePicker(QWidget* owner) : TViewDialog(owner, QStringLiteral("frmDateRangePicker"))
{
    setWindowTitle(QStringLiteral("Select Date Range"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(6);

    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdCancel = toolbar.cancel;
    m_cmdHelp = toolbar.help;
    connect(m_cmdHelp, &TLiteSpeedButton::OnClick, this, &TfrmDateRangePicker::helpClick);

    m_list = new TLiteListBox(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setUniformItemSizes(true);
    const QStringList& names = TDateRangeTable::rangeNames();
    for (int i = 0; i < names.size(); ++i) {
        // Row and range number must stay equal, because applyRange passes the row to computeRange;
        // sorting or filtering this list would select wrong ranges.
        m_list->addItem(names.at(i), i);
        m_list->item(i)->setSizeHint(QSize(0, 16));
    }
    // Just high enough for all rows of 16 pixels plus the frame above and below, so the list needs
    // no scrolling: 10 names with a frame of 1 would give 162.
    m_list->setFixedHeight(16 * static_cast<int>(names.size()) + 2 * m_list->frameWidth());
    // Done before the selection signal is connected, so that emptying the list's selection does
    // not reach applyRange.
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    // A row chosen by the mouse or by the arrow keys.
    connect(m_list, &QListWidget::itemSelectionChanged, this, &TfrmDateRangePicker::listClick);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(8, 0, 8, 0);
    listRow->addWidget(m_list);
    column->addLayout(listRow);

    auto* dates = new QHBoxLayout;
    dates->setContentsMargins(8, 0, 8, 0);
    auto* label1 = new TLiteLabel(QStringLiteral("From"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* label3 = new TLiteLabel(QStringLiteral("To"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_lblDate1 = new TLiteLabel(this);
    m_lblDate1->setObjectName(QStringLiteral("lblDate1"));
    m_lblDate2 = new TLiteLabel(this);
    m_lblDate2->setObjectName(QStringLiteral("lblDate2"));
    for (TLiteLabel* label : {m_lblDate1, m_lblDate2}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, toQColor(clHighlight));
        label->setPalette(p);
        // The labels are still empty when the dialog's fixed size is computed below; this width
        // reserves room for the text they will show later.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("( future infinity )")) + 4);
    }
    auto* grid = new QVBoxLayout;
    auto* fromRow = new QHBoxLayout;
    fromRow->addWidget(label1);
    fromRow->addWidget(m_lblDate1, 1);
    auto* toRow = new QHBoxLayout;
    toRow->addWidget(label3);
    toRow->addWidget(m_lblDate2, 1);
    // Both captions get the width of the wider one plus 6, which makes the two dates start at the
    // same x. setFixedWidth resizes at once, so the next line can read the result.
    label1->setFixedWidth(std::max(label1->sizeHint().width(), label3->sizeHint().width()) + 6);
    label3->setFixedWidth(label1->width());
    grid->addLayout(fromRow);
    grid->addLayout(toRow);
    dates->addLayout(grid);
    column->addLayout(dates);

    // Nothing is chosen yet: no dates, and nothing OK could hand over.
    m_cmdOK->setEnabled(false);
    m_cmdHelp->setEnabled(helpAvailable());
    setFixedSize(sizeHint().expandedTo(QSize(220, 0)));
}

// Nothing is reset here: when the same dialog runs again, the earlier selection, its dates and an
// enabled OK are still there.
bool TfrmDateRangePicker::execute()
{
    m_cmdHelp->setEnabled(helpAvailable());
    return IModalRunner::current().run(*this) == mrOk;
}

// A date that is not set means an open end; the flag from decides whether that end lies in the
// past or in the future.
QString TfrmDateRangePicker::dateCaption(TDateTime value, bool from)
{
    if (TDate::isDateSet(value))
        return TDate(value).asFormattedString(QStringLiteral("mmmm d, yyyy"));
    return from ? QStringLiteral("( past infinity )") : QStringLiteral("( future infinity )");
}

// Keeps the stored date and its label in step. It does not enable OK; applyRange does that once
// both ends are set.
void TfrmDateRangePicker::setFromDate(TDateTime value)
{
    m_fromDate = value;
    m_lblDate1->setText(dateCaption(value, true));
}

void TfrmDateRangePicker::setToDate(TDateTime value)
{
    m_toDate = value;
    m_lblDate2->setText(dateCaption(value, false));
}

void TfrmDateRangePicker::applyRange()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // The signal also comes when a selection is removed; the last dates and the state of OK are
    // then kept.
    if (selected.isEmpty())
        return;
    TDateTime from = 0.0;
    TDateTime to = 0.0;
    computeRange(m_list->row(selected.first()), from, to);
    setFromDate(from);
    setToDate(to);
    m_cmdOK->setEnabled(true);
}

void TfrmDateRangePicker::listClick()
{
    applyRange();
}

void TfrmDateRangePicker::helpClick()
{
    if (helpAvailable())
        HtmlHelp(this, QString(), HH_DISPLAY_TOPIC, 0);
}

// Range rules and wording live in TDateRangeTable, which also supplies the names in the list; this
// and describeRange only pass the call on.
void TfrmDateRangePicker::computeRange(int range, TDateTime& from, TDateTime& to)
{
    TDateRangeTable::computeRange(range, from, to);
}

QString TfrmDateRangePicker::describeRange(TDateTime from, TDateTime to)
{
    return TDateRangeTable::describeRange(from, to);
}
