/*
 * Maps the stored icon value to an IDI_ identifier and draws it at an origin worked out from the
 * widget's current size at each paint.
 */
#include "ui/framework/SystemIcon.h"

#include <QPainter>

#include "foundation/IsXxx.h"

int systemIconIdOf(TSystemIconID icon)
{
    switch (icon) {
    case siApplication: return IDI_APPLICATION;
    case siError: return IDI_ERROR;
    case siQuestion: return IDI_QUESTION;
    case siWarning: return IDI_WARNING;
    case siInformation: return IDI_INFORMATION;
    case siWindowsLogo: return IDI_WINLOGO;
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return IDI_APPLICATION;
}

QPoint systemIconOrigin(int width, int height)
{
    // A 48 by 20 control gives (8, -6): a negative origin crops the icon evenly.
    return QPoint((width - kSystemIconSize) / 2, (height - kSystemIconSize) / 2);
}

TSystemIcon::TSystemIcon(QWidget* parent) : QWidget(parent) {}

void TSystemIcon::setWhichIcon(TSystemIconID icon)
{
    m_icon = icon;
    update();
}

void TSystemIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPoint origin = systemIconOrigin(width(), height());
    drawSystemIcon(&painter, origin.x(), origin.y(), systemIconIdOf(m_icon));
}
