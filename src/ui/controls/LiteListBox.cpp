/*
 * Keeps an integer and a second text with each list item, in two item data roles, and draws the
 * item with an icon that the integer selects. Items are written through the add methods and read
 * back by row or through the selection. The delegate reads both the integer and the list's images
 * whenever it prepares an item, so it holds no copy that could go stale.
 */
#include "ui/controls/LiteListBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "foundation/LongintArray.h"

namespace {

// Draws an item's image (by its item data) before its text.
class ImageDelegate : public QStyledItemDelegate {
public:
    explicit ImageDelegate(TLiteListBox* list) : QStyledItemDelegate(list), m_list(list) {}
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int image = TLiteListBox::imageIndexFor(index.data(TLiteListBox::ItemDataRole).toInt(),
                                                      static_cast<int>(m_list->getImageList().size()));
        if (image >= 0) {
            option->icon = m_list->getImageList().at(image);
            option->features |= QStyleOptionViewItem::HasDecoration;
        } else {
            // Clears whatever icon the base class took from the item itself, so the image list
            // alone decides what is drawn.
            option->icon = QIcon();
            option->features &= ~QStyleOptionViewItem::HasDecoration;
        }
    }

private:
    TLiteListBox* m_list;
};

}  // namespace

TLiteListBox::TLiteListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new ImageDelegate(this));
}

int TLiteListBox::addItem(const QString& text, int itemData)
{
    return addItemWithText(text, QString(), itemData);
}

int TLiteListBox::addItemWithText(const QString& text, const QString& secondText, int itemData)
{
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* item = new QListWidgetItem(text, this);
    item->setData(ItemDataRole, itemData);
    item->setData(SecondTextRole, secondText);
    return count() - 1;
}

void TLiteListBox::clear()
{
    QListWidget::clear();
}

int TLiteListBox::getItemData(int index) const
{
    const QListWidgetItem* it = item(index);
    // A row below 0 or past the end has no item: this throws, while getSecondText answers an empty
    // text.
    if (!it)
        throw ELongintArrayError(QStringLiteral("getItem - List index out of bounds (%1)").arg(index), 5704);
    return it->data(ItemDataRole).toInt();
}

QString TLiteListBox::getSecondText(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(SecondTextRole).toString() : QString();
}

int TLiteListBox::getCurrentItemData() const
{
    const QListWidgetItem* it = currentRow() >= 0 ? item(currentRow()) : nullptr;
    // The current row can be unselected, and then counts as no selection.
    return it && it->isSelected() ? it->data(ItemDataRole).toInt() : -1;
}

void TLiteListBox::setCurrentItemData(int itemData)
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(ItemDataRole).toInt() == itemData) {
            setCurrentRow(i);
            return;
        }
    setCurrentRow(-1);
    clearSelection();
}

void TLiteListBox::setImageList(const QList<QIcon>& images)
{
    m_images = images;
    viewport()->update();
}

void TLiteListBox::setTrackMouse(bool value)
{
    m_trackMouse = value;
    setMouseTracking(value);
    viewport()->setAttribute(Qt::WA_Hover, value);
}

int TLiteListBox::imageIndexFor(int data, int imageCount)
{
    // With 3 images, data 0 to 2 select themselves, while 3 or -1 give -1.
    return data >= 0 && data < imageCount ? data : -1;
}
