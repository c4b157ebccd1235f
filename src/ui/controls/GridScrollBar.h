#pragma once
// The scroll bar of a list. A step of the list's value that leaves the thumb where it was
// drawn (a long list moves its thumb a pixel every few dozen rows) changes nothing on
// screen, and the bar is not painted again for it.
#include <QRect>
#include <QScrollBar>

class TGridScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TGridScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a value decides of the bar's picture: the thumb's place and size, and whether
    // the value stands at either end (the arrows there are drawn as unusable).
    struct TShown {
        QRect thumb;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const TShown&) const = default;
    };
    TShown shownNow() const;

    TShown m_painted;
    bool m_hasPainted = false;
};
