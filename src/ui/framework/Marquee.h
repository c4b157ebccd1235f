#pragma once
// An LED dot-matrix display: a line of up to 40 characters of 5 × 10 dots, or a progress
// bar with its percentage, with a choice of sixteen animation styles for the change from
// one image to the next. The animation steps run on a timer: setting a caption or a
// progress value returns at once and never lets other events run meanwhile; a new value
// that arrives while an animation runs takes over from the image on the screen.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "platform/Color.h"
#include "ui/framework/MarqueeMatrix.h"

class TMarquee : public QWidget {
    Q_OBJECT
public:
    using TAlignment = marquee::TAlignment;
    using TAnimationSpeed = marquee::TAnimationSpeed;
    using TDrawMode = marquee::TDrawMode;
    enum TPixelAppearance { paFlat = 0, paInset = 1, paRaised = 2 };

    explicit TMarquee(QWidget* parent = nullptr);
    ~TMarquee() override;

    // What the program does once a form's stored values are set: code page 0 becomes
    // the system's (1252 here), and AutoHeight fits the height to the dots.
    void loaded();

    QString getCaption() const { return m_caption; }
    // Places the text (cut to 40 characters) and animates when the placed text differs
    // from the one last drawn, or always when RedrawIfUnchanged is on.
    void setCaption(const QString& caption);
    int getProgress() const { return m_progress; }
    // Draws the bar of value out of ProgressMax (nothing when ProgressMax is 0 or less).
    void setProgress(int value);
    int getProgressMax() const { return m_progressMax; }
    // Stores the full value and forgets the progress shown (-1); draws nothing.
    void setProgressMax(int value);

    TAlignment getAlignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment);
    TAnimationSpeed getAnimationSpeed() const { return m_speed; }
    void setAnimationSpeed(TAnimationSpeed speed) { m_speed = speed; }
    int getAnimationStyle() const { return m_style; }
    void setAnimationStyle(int style) { m_style = style; }
    bool getAutoHeight() const { return m_autoHeight; }
    // Fits the height to the dots (PipSize × 10 + 2), whatever the value.
    void setAutoHeight(bool autoHeight);
    TColor getBrightColor() const { return m_brightColor; }
    void setBrightColor(TColor color);
    TColor getDimColor() const { return m_dimColor; }
    void setDimColor(TColor color);
    // The background.
    TColor getColor() const { return m_color; }
    void setColor(TColor color);
    int getCodePage() const { return m_codePage; }
    void setCodePage(int codePage) { m_codePage = codePage; }
    int getMaxChars() const { return m_maxChars; }
    // 0: as many cells as the width holds; otherwise that many (at most 40), centred.
    void setMaxChars(int maxChars);
    int getPipSize() const { return m_pipSize; }
    // The pitch of the dots in pixels (at least 2); a dot is one pixel smaller.
    void setPipSize(int pipSize);
    bool getShowProgressPercent() const { return m_showPercent; }
    void setShowProgressPercent(bool show) { m_showPercent = show; }
    TPixelAppearance getPixel3D() const { return m_pixel3D; }
    void setPixel3D(TPixelAppearance appearance) { m_pixel3D = appearance; }
    bool getRedrawIfUnchanged() const { return m_redrawIfUnchanged; }
    void setRedrawIfUnchanged(bool redraw) { m_redrawIfUnchanged = redraw; }
    bool getMechanicalEffect() const { return m_mechanicalEffect; }
    void setMechanicalEffect(bool effect) { m_mechanicalEffect = effect; }
    bool getTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // The cells and margins in use.
    const marquee::TLayout& layout() const { return m_layout; }
    int dotSize() const { return m_dotSize; }
    // The caption as placed in the cells, and the one last drawn.
    QString paddedCaption() const { return m_padded; }
    const marquee::TDotMatrix& matrix() const { return m_matrix; }

    // The animation: whether steps are pending, the next step at once (what the timer
    // does), and every pending step at once.
    bool animating() const { return m_matrix.running(); }
    bool advanceAnimation();
    void finishAnimation();

    // The source of dmRandom's and dmPaintRandom's choices (0 .. n − 1); empty restores
    // the system's generator.
    void setRandomSource(std::function<int(int)> random);

    // The picture as the control shows it (for tests and previews).
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Canvas;
    friend class Canvas;

    bool live() const;
    void layoutCells();
    void animate();
    void normalStep();
    void paintAll();
    void drawDot(int row, int column, bool lit, bool white);
    void fillBackground();
    void frameTimeout();

    marquee::TDotMatrix m_matrix;
    marquee::TLayout m_layout;
    QImage m_image;
    QTimer m_timer;
    std::function<int(int)> m_random;

    QString m_caption;
    QString m_padded;
    QString m_lastDrawn;
    TAlignment m_alignment = marquee::taRightJustify;
    TAnimationSpeed m_speed = marquee::anFast;
    int m_style = marquee::dmNormal;
    bool m_autoHeight = false;
    TColor m_brightColor = clAqua;
    TColor m_dimColor = clNavy;
    TColor m_color = clBlack;
    int m_codePage = 0;
    int m_maxChars = 0;
    int m_pipSize = 3;
    int m_dotSize = 2;
    bool m_showPercent = true;
    TPixelAppearance m_pixel3D = paFlat;
    int m_progress = 0;
    int m_progressMax = 0;
    bool m_redrawIfUnchanged = false;
    bool m_mechanicalEffect = false;
    bool m_transparent = false;
};
