#pragma once
// The rows of a grid list as a person meets them: the Identifiers it shows, in its order, a
// click on the row of one of them or on a heading, whether a row can be seen on the screen,
// and how far the list scrolls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <vector>

#include "ui/controls/GridListBox.h"

namespace quillory::test {

inline std::vector<int> listed(const TGridListBox* list)
{
    std::vector<int> ids;
    for (int item = 0; item < list->itemCount(); ++item)
        ids.push_back(list->getItemData(item + list->getFixedRows()));
    return ids;
}

// False when no row shows that Identifier.
inline bool clickRow(TGridListBox* list, int id)
{
    for (int item = 0; item < list->itemCount(); ++item) {
        if (list->getItemData(item + list->getFixedRows()) != id)
            continue;
        const QModelIndex index = list->model()->index(item, 1);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        return true;
    }
    return false;
}

// A click in the middle of a column's heading (which sorts by the column).
inline void clickHeading(TGridListBox* list, int column)
{
    QHeaderView* header = list->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// The texts a column shows, from the first row down.
inline QStringList columnTexts(const TGridListBox* list, int column)
{
    QStringList texts;
    for (int row = list->getFixedRows(); row <= list->getLastRow(); ++row)
        texts << list->getCell(column, row);
    return texts;
}

// The data row of an item lies inside the list's viewport, and the screen shows it as the list
// paints it: a row that was added but never repainted shows there as the empty space it
// replaced. The screen's picture is the window's own (the backing store offscreen).
inline ::testing::AssertionResult rowShows(TGridListBox* list, int item)
{
    QCoreApplication::processEvents();
    QWidget* viewport = list->viewport();
    QRect row = list->visualRect(list->model()->index(item, 0));
    row.setLeft(0);
    row.setRight(viewport->width() - 1);
    const QRect inside = row.intersected(viewport->rect());
    if (inside.height() < row.height())
        return ::testing::AssertionFailure()
            << "row " << item << " (y " << row.y() << " to " << row.bottom() << ") is not whole inside the list's "
            << viewport->height() << " pixels high view";
    QWidget* window = list->window();
    const QPoint origin = viewport->mapTo(window, inside.topLeft());
    const QImage shown = window->screen()
                             ->grabWindow(window->winId(), origin.x(), origin.y(), inside.width(), inside.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage painted = viewport->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
    if (shown != painted)
        return ::testing::AssertionFailure() << "row " << item << " lies in view but the screen does not show it";
    return ::testing::AssertionSuccess();
}

// Scrolled down as far as it goes, the list shows its last row at the bottom of the view, or
// it does not scroll at all when every row fits: no empty row can be scrolled into view
// below the rows it holds. The list is scrolled back to where it was.
inline ::testing::AssertionResult scrollsNoFurtherThanItsLastRow(TGridListBox* list)
{
    QCoreApplication::processEvents();
    QScrollBar* bar = list->verticalScrollBar();
    const int kept = bar->value();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const int items = list->itemCount();
    const int bottom = list->rowAt(list->viewport()->height() - 1);
    const int maximum = bar->maximum();
    bar->setValue(kept);
    QCoreApplication::processEvents();
    if (bottom == items - 1 || (bottom < 0 && maximum == 0))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "scrolled to its end, the list of " << items << " rows shows row "
                                         << bottom << " at the bottom of its view (the scroll bar goes to "
                                         << maximum << ")";
}

}  // namespace quillory::test
