#include "ui/controls/GridScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

TGridScrollBar::TGridScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

TGridScrollBar::TShown TGridScrollBar::shownNow() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    TShown shown;
    shown.thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    shown.atMinimum = option.sliderValue <= option.minimum;
    shown.atMaximum = option.sliderValue >= option.maximum;
    return shown;
}

void TGridScrollBar::sliderChange(SliderChange change)
{
    // Only a new value can leave the picture as it is; a new range, step or orientation
    // is drawn again.
    if (change == SliderValueChange && m_hasPainted && isVisible() && shownNow() == m_painted)
        return;
    QScrollBar::sliderChange(change);
}

void TGridScrollBar::paintEvent(QPaintEvent* event)
{
    m_painted = shownNow();
    m_hasPainted = true;
    QScrollBar::paintEvent(event);
}
