#pragma once
// A position between Min and Max shown as a filled slice of a disc, and the geometry of
// that slice as a pure function. Angles are measured from the positive x axis with y
// pointing down the screen, so growing angles turn clockwise on the screen.
#include <QPoint>
#include <QWidget>

#include "platform/Color.h"

enum TDirection { dirClockwise = 0, dirAntiClockwise = 1 };

// Everything the pie draws, worked out from its size and properties.
struct TPieGeometry {
    int cx = 0;
    int cy = 0;
    double fraction = 0.0;  // of the disc that is complete, 0 to 1
    double a = 0.0;  // start angle in radians
    double b = 0.0;  // end angle in radians
    bool drawLines = false;
    QPoint lineA;  // end of the edge line at the start angle
    QPoint lineB;  // end of the edge line at the end angle
    bool fill = false;
    QPoint fillPoint;  // a point inside the complete slice (halfway along its middle)
    int qtStart = 0;  // the slice for QPainter::drawPie, in 1/16 degree, anticlockwise
    int qtSpan = 0;
};

struct TPieSettings {
    int min = 0;
    int max = 100;
    int position = 0;
    int startAngle = 90;
    TDirection direction = dirClockwise;
    bool showLineIf0Percent = true;
    bool showLineIf100Percent = true;
};

// The slice of a pie of this size. Equal Min and Max show an empty disc; a position
// outside Min to Max shows an empty or a full one.
TPieGeometry pieGeometry(int width, int height, const TPieSettings& settings);

class TProgressPie : public QWidget {
    Q_OBJECT
public:
    explicit TProgressPie(QWidget* parent = nullptr);

    TColor getBackgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(TColor color);
    TColor getCompleteSliceColor() const { return m_completeColor; }
    void setCompleteSliceColor(TColor color);
    TDirection getDirection() const { return m_settings.direction; }
    void setDirection(TDirection direction);
    TColor getIncompleteSliceColor() const { return m_incompleteColor; }
    void setIncompleteSliceColor(TColor color);
    TColor getAlternateSliceColor() const { return m_alternateColor; }
    void setAlternateSliceColor(TColor color);
    // Max and Min only store: the next paint shows the new proportion.
    int getMax() const { return m_settings.max; }
    void setMax(int value) { m_settings.max = value; }
    int getMin() const { return m_settings.min; }
    void setMin(int value) { m_settings.min = value; }
    TColor getPerimeterColor() const { return m_perimeterColor; }
    void setPerimeterColor(TColor color);
    TColor getPieSliceBorderColor() const { return m_sliceBorderColor; }
    void setPieSliceBorderColor(TColor color);
    int getPosition() const { return m_settings.position; }
    void setPosition(int position);
    int getStartAngle() const { return m_settings.startAngle; }
    void setStartAngle(int degrees);
    bool getShowLineIf0Percent() const { return m_settings.showLineIf0Percent; }
    void setShowLineIf0Percent(bool show);
    bool getShowLineIf100Percent() const { return m_settings.showLineIf100Percent; }
    void setShowLineIf100Percent(bool show);

    // The fill of the disc: AlternateSliceColor when the incomplete and complete colours
    // are the same colour once system colours are resolved.
    TColor discColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <class T>
    void change(T& field, T value);

    TPieSettings m_settings;
    TColor m_backgroundColor = clBtnFace;
    TColor m_completeColor = clHighlight;
    TColor m_incompleteColor = clInactiveCaption;
    TColor m_alternateColor = clInactiveBorder;
    TColor m_perimeterColor = clBlack;
    TColor m_sliceBorderColor = clBlack;
};
