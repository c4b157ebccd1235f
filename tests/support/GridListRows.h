#pragma once
// The rows of a grid list as a person meets them: the Identifiers it shows, in its order, and
// a click on the row of one of them.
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

}  // namespace quillory::test
