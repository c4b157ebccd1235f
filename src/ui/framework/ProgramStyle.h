#pragma once
// The program's look: the Fusion style, with the panels of its one-line edits kept as
// pictures. An edit whose text changes repaints only the inside of its frame, yet the
// style would draw the whole anti-aliased frame again for it; a picture of the panel,
// drawn once by the Fusion style, gives the same inside at the cost of a copy. A picture
// is used only where the inside of the frame does not depend on what lies beneath the
// edit, and only for paints that leave the frame's outer line alone.
//
// The menu bar has the keyboard only while one of its menus is open: Alt and a letter
// opens a menu, Escape closes it and the keyboard is back where it was. Alt pressed alone,
// or a menu closed by Escape, would otherwise leave the keyboard with a menu bar that
// shows no sign of it, and the letters typed next would open menus and run their items.
#include <QProxyStyle>

#include <memory>

class TProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    TProgramStyle();
    ~TProgramStyle() override;

    // Makes a new program style the application's style.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // Panels drawn from a kept picture, and pictures drawn, since the style was made.
    int panelsCopied() const;
    int panelsPictured() const;

private:
    // True when the panel was copied from a picture; false when it must be drawn.
    bool copyLineEditPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

    struct Pictures;
    std::unique_ptr<Pictures> m_pictures;
};
