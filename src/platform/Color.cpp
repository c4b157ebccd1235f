/*
 * Turns a TColor into a concrete colour and converts between TColor and QColor. A negative value
 * stands for a system colour: its low byte goes through systemColorRole to a palette group and
 * role, and resolveColor reads that entry from the application's palette at the moment of the
 * call. Nothing is cached, so a later palette change shows at the next call.
 */
#include "platform/Color.h"

#include <QGuiApplication>

namespace {
bool isSystemColor(TColor color)
{
    return color < 0;
}
}  // namespace

// Several indexes share one role, so the table cannot be read backwards. Active and inactive
// captions differ only in the palette group. The NoRole of the default case is what resolveColor
// tests for.
TSystemColorRole systemColorRole(int index)
{
    using P = QPalette;
    switch (index) {
    case COLOR_SCROLLBAR: return {P::Active, P::Button};
    case COLOR_BACKGROUND: return {P::Active, P::Dark};
    case COLOR_ACTIVECAPTION: return {P::Active, P::Highlight};
    case COLOR_INACTIVECAPTION: return {P::Inactive, P::Highlight};
    case COLOR_MENU: return {P::Active, P::Window};
    case COLOR_WINDOW: return {P::Active, P::Base};
    case COLOR_WINDOWFRAME: return {P::Active, P::Shadow};
    case COLOR_MENUTEXT: return {P::Active, P::WindowText};
    case COLOR_WINDOWTEXT: return {P::Active, P::Text};
    case COLOR_CAPTIONTEXT: return {P::Active, P::HighlightedText};
    case COLOR_ACTIVEBORDER: return {P::Active, P::Window};
    case COLOR_INACTIVEBORDER: return {P::Inactive, P::Window};
    case COLOR_APPWORKSPACE: return {P::Active, P::Dark};
    case COLOR_HIGHLIGHT: return {P::Active, P::Highlight};
    case COLOR_HIGHLIGHTTEXT: return {P::Active, P::HighlightedText};
    case COLOR_BTNFACE: return {P::Active, P::Button};
    case COLOR_BTNSHADOW: return {P::Active, P::Dark};
    case COLOR_GRAYTEXT: return {P::Disabled, P::Text};
    case COLOR_BTNTEXT: return {P::Active, P::ButtonText};
    case COLOR_INACTIVECAPTIONTEXT: return {P::Inactive, P::HighlightedText};
    case COLOR_BTNHIGHLIGHT: return {P::Active, P::Light};
    case COLOR_3DDKSHADOW: return {P::Active, P::Shadow};
    case COLOR_3DLIGHT: return {P::Active, P::Midlight};
    case COLOR_INFOTEXT: return {P::Active, P::ToolTipText};
    case COLOR_INFOBK: return {P::Active, P::ToolTipBase};
    case COLOR_HOTLIGHT: return {P::Active, P::Link};
    case COLOR_GRADIENTACTIVECAPTION: return {P::Active, P::Highlight};
    case COLOR_GRADIENTINACTIVECAPTION: return {P::Inactive, P::Highlight};
    case COLOR_MENUHILIGHT: return {P::Active, P::Highlight};
    case COLOR_MENUBAR: return {P::Active, P::Window};
    default: return {P::Active, P::NoRole};
    }
}

TColor resolveColor(TColor color)
{
    if (!isSystemColor(color))
        return color;
    // Only the low byte counts, so the index is 0 to 255 whatever the higher bits hold.
    const TSystemColorRole role = systemColorRole(color & 0xFF);
    if (role.role == QPalette::NoRole)
        return clBlack;  // no such entry in the system colour table
    return fromQColor(QGuiApplication::palette().color(role.group, role.role));
}

QColor toQColor(TColor color)
{
    // Tested before resolving, because the code below would turn clNone into an opaque colour.
    if (color == clNone)
        return QColor(Qt::transparent);
    const TColor c = resolveColor(color);
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}

// Alpha is lost here: Qt::transparent comes back as rgbColor(0, 0, 0).
TColor fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return rgbColor(rgb.red(), rgb.green(), rgb.blue());
}
