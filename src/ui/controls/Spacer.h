#pragma once
// The etched separator of tool bar groups: three parallel lines, or a plain gap.
#include <QLine>
#include <QList>
#include <QWidget>

#include "foundation/VantrellException.h"

QUILLORY_UNIT_ERROR(ESpacerError, "TSpacer::");

enum TSliderStyle { ssInset, ssRaised, ssBlank };

class TSpacer : public QWidget {
    Q_OBJECT
public:
    explicit TSpacer(QWidget* parent = nullptr);

    TSliderStyle getStyle() const { return m_style; }
    void setStyle(TSliderStyle style);
    // Horizontal lines for a spacer aligned at the top or bottom, else vertical ones.
    bool isHorizontal() const { return m_horizontal; }
    void setHorizontal(bool value);

    // The three lines, first to third, in a control of the given size.
    static QList<QLine> lines(const QSize& size, bool horizontal);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TSliderStyle m_style = ssInset;
    bool m_horizontal = false;
};
