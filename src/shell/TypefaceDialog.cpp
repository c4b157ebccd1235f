/*
 * Adds a colour list to Qt's font dialog. The constructor fills the list, then looks through the
 * finished dialog for a place to put it. Each entry carries its colour value as item data, and
 * both reading and selecting a colour go by that data, not by the shown name.
 */
#include "shell/TypefaceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "foundation/Toolbox.h"

namespace {

const TColor kBasicColors[] = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
                               clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

QIcon swatchIcon(TColor color)
{
    QPixmap picture(16, 12);
    picture.fill(toQColor(color));
    QPainter p(&picture);
    p.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, so 16 x 12 is
    // reduced to 15 x 11 to keep the border inside the picture.
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

}  // namespace

TTypefaceDialog::TTypefaceDialog(const QFont& initial, TColor color, QWidget* parent) : QFontDialog(initial, parent)
{
    setObjectName(QStringLiteral("FontDialog"));
    // The search below needs the child widgets and layouts that only Qt's own dialog has.
    setOption(QFontDialog::DontUseNativeDialog, true);
    m_colors = new QComboBox(this);
    m_colors->setObjectName(QStringLiteral("cmbColor"));
    for (const TColor c : kBasicColors)
        m_colors->addItem(swatchIcon(c), TToolbox::colorName(c), c);
    setSelectedColor(color);

    // The colour joins the effects, as the strike-out and underline boxes' neighbour.
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(tr("&Color:"), this);
    caption->setBuddy(m_colors);
    row->addWidget(caption);
    row->addWidget(m_colors, 1);
    // The effects group is recognised by its check boxes, so a translated title does not matter.
    for (QGroupBox* group : findChildren<QGroupBox*>()) {
        if (group->findChild<QCheckBox*>() && group->layout()) {
            if (auto* box = qobject_cast<QBoxLayout*>(group->layout())) {
                box->addLayout(row);
                return;
            }
        }
    }
    // Without such a group the row goes below the last grid row, across all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
}

TColor TTypefaceDialog::selectedColor() const
{
    return m_colors->currentData().toInt();
}

void TTypefaceDialog::setSelectedColor(TColor color)
{
    int index = m_colors->findData(color);
    if (index < 0) {
        // Another colour (a system one, say) stays choosable as it is, named by its look.
        m_colors->addItem(swatchIcon(color), TToolbox::colorName(resolveColor(color)), color);
        index = m_colors->count() - 1;
    }
    m_colors->setCurrentIndex(index);
}
