#pragma once
// A status bar of bordered panels, each with a text; panels of width -1 share what the
// fixed ones leave.
#include <QFont>
#include <QFrame>
#include <QList>

#include "foundation/VantrellException.h"
#include "platform/Color.h"

class QLabel;
class TStatusPanelShape;

QUILLORY_UNIT_ERROR(ELiteStatusBarError, "TLiteStatusBar::");

class TLiteStatusBar : public QFrame {
    Q_OBJECT
public:
    explicit TLiteStatusBar(QWidget* parent = nullptr);
    ~TLiteStatusBar() override;

    // Answers the new panel's index.
    int addPanel(int width);
    int panelCount() const { return static_cast<int>(m_panels.size()); }
    // Nothing for an index past the panels.
    void setPanelText(int index, const QString& text);
    void setPanelTextAligned(int index, const QString& text, Qt::Alignment alignment);
    QString getPanelText(int index) const;
    QFont getPanelFont(int index) const;
    // The rectangles of a panel's frame and its text.
    QRect panelRect(int index) const;
    QRect panelTextRect(int index) const;

    TColor getPanelBorderColor() const { return m_borderColor; }
    void setPanelBorderColor(TColor color);
    TColor getPanelFillColor() const { return m_fillColor; }
    void setPanelFillColor(TColor color);

    Qt::Alignment getAlignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    // The left edge and width of every panel on a bar of the given width.
    static QList<QPair<int, int>> arrange(int barWidth, const QList<int>& widths);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Panel {
        TStatusPanelShape* shape;
        QLabel* label;
        int width;  // -1: automatic
    };
    void layoutPanels();
    void paintPanel(const Panel& panel);

    QList<Panel> m_panels;
    TColor m_borderColor = 0xDDDDDD;
    TColor m_fillColor = clBtnFace;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
