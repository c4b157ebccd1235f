#pragma once
// A framed panel that stands for a typeface: its font and text colour are the value, its
// caption describes them, and a click or the space bar asks for another typeface.
#include <QFont>
#include <QLabel>

#include <functional>

#include "platform/Color.h"

class TTypefacePanel : public QLabel {
public:
    explicit TTypefacePanel(QWidget* parent, const QString& name);

    // The typeface, its size in points and its text colour (a stored colour value).
    QFont typeface() const { return m_typeface; }
    void setTypeface(const QFont& typeface);
    QString typefaceName() const { return m_typeface.family(); }
    void setTypefaceName(const QString& name);
    int typefaceSize() const;
    void setTypefaceSize(int points);
    TColor typefaceColor() const { return m_color; }
    void setTypefaceColor(TColor color);
    bool isBold() const { return m_typeface.bold(); }
    bool isItalic() const { return m_typeface.italic(); }
    void setStyle(bool bold, bool italic);

    // What a click or the space bar does.
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The panel draws its caption in the typeface (at a size that fits the panel).
    void showTypeface();

    QFont m_typeface;
    TColor m_color = 0;
};
