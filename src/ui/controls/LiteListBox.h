#pragma once
// A list box whose items carry an integer item data and a second text, optionally
// drawn with the image of an image list chosen by the item data.
#include <QIcon>
#include <QList>
#include <QListWidget>

#include "foundation/VantrellException.h"

class TLiteListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int ItemDataRole = Qt::UserRole;
    static constexpr int SecondTextRole = Qt::UserRole + 1;

    explicit TLiteListBox(QWidget* parent = nullptr);

    // Answer the new item's index.
    int addItem(const QString& text, int data);
    int addItemWithText(const QString& text, const QString& secondText, int data);
    void clear();
    int getItemData(int index) const;
    QString getSecondText(int index) const;
    // -1 when nothing is selected.
    int getCurrentItemData() const;
    // Selects the first item carrying the data; nothing when none does.
    void setCurrentItemData(int data);

    const QList<QIcon>& getImageList() const { return m_images; }
    void setImageList(const QList<QIcon>& images);
    bool getTrackMouse() const { return m_trackMouse; }
    void setTrackMouse(bool value);

    // The image an item with this data shows; -1 (none) for data outside the list.
    static int imageIndexFor(int data, int imageCount);

private:
    QList<QIcon> m_images;
    bool m_trackMouse = false;
};
