#pragma once
// The "Color Picker" dialog: a colour from the system colours, from a list of named
// common colours or from a 32 x 32 field of swatches, fine-tuned with red, green and blue
// sliders and edits. Every component stays within 0 to 255: a typed number outside it
// is clamped (and the edit shows the clamped number), never carried into its neighbour.
#include <QList>

#include "platform/Color.h"
#include "ui/framework/View.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QSlider;
class QTabWidget;
class QWidget;
class TLiteEdit;
class TLiteListBox;
class TLiteSpeedButton;
class TSwatchField;

class TfrmColorPicker : public TViewDialog {
    Q_OBJECT
public:
    enum TComponent { cRed = 0, cGreen = 1, cBlue = 2 };
    enum TAxisMode { amRGBSimplex = 0, amRedToBlue = 1, amRedToGreen = 2, amGreenToBlue = 3 };

    explicit TfrmColorPicker(QWidget* owner = nullptr);

    // Fills the lists and the swatches, then runs the dialog modally; true when it was
    // closed with OK.
    bool execute();

    int getRed() const { return m_components[cRed]; }
    int getGreen() const { return m_components[cGreen]; }
    int getBlue() const { return m_components[cBlue]; }
    // Red + green x 256 + blue x 65536.
    TColor getTheColor() const;
    // Splits the colour into its three bytes, without reacting to the controls meanwhile.
    void setTheColor(TColor color);
    // As setTheColor, but only while the dialog reacts to its controls.
    void pickColor(TColor color);
    // Stores one component (clamped to 0..255) and shows it on its slider and edit.
    void setComponent(int component, int value);
    // The colour with one component replaced (clamped to 0..255), handed to pickColor.
    void pickComponent(int component, int value);
    bool isReacting() const { return m_reacting; }

    void fillSystemColors();
    void fillCommonColors();
    void buildSwatches();
    void paintSwatches();
    void setAxisMode();
    int getAxisMode() const { return m_axisMode; }
    // The colour of swatch (row, column) in the current mode.
    TColor swatchColor(int row, int column) const;
    // The colour of a swatch for a mode and an axis position.
    static TColor swatchColorFor(int mode, int axisPosition, int row, int column);

    // The two named lists: name and colour, in list order.
    struct TNamedColor {
        const char* name;
        TColor color;
    };
    static const QList<TNamedColor>& commonColors();
    // Name and system colour index.
    struct TSystemColorEntry {
        const char* name;
        int index;
    };
    static const QList<TSystemColorEntry>& systemColors();

    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    QTabWidget* pageControl() const { return m_pages; }
    TLiteListBox* systemColorList() const { return m_listSystemColors; }
    TLiteListBox* commonColorList() const { return m_listCommonColors; }
    QSlider* bar(int component) const { return m_bars[component]; }
    TLiteEdit* edit(int component) const { return m_edits[component]; }
    TLiteSpeedButton* axisButton(int mode) const { return m_axisButtons[mode]; }
    QSlider* trackAxis() const { return m_trackAxis; }
    QLabel* labelAxis() const { return m_labelAxis; }
    QWidget* swatchField() const;
    QFrame* sampleShape() const { return m_shapeSample; }

private:
    void listClick(TLiteListBox* list, int row);
    void editChange(int component);
    void trackAxisChange();
    void helpClick();
    static void fillShape(QFrame* shape, TColor color);

    int m_components[3] = {0, 0, 0};
    bool m_reacting = false;
    int m_axisMode = amRGBSimplex;

    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    QTabWidget* m_pages = nullptr;
    TLiteListBox* m_listSystemColors = nullptr;
    TLiteListBox* m_listCommonColors = nullptr;
    QWidget* m_customPage = nullptr;
    QWidget* m_panelAxis = nullptr;
    QWidget* m_panelSlider = nullptr;
    QButtonGroup* m_axisGroup = nullptr;
    TLiteSpeedButton* m_axisButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    QFrame* m_shapeAxis = nullptr;
    QSlider* m_trackAxis = nullptr;
    QLabel* m_labelAxis = nullptr;
    TSwatchField* m_swatches = nullptr;
    QFrame* m_shapeSample = nullptr;
    QSlider* m_bars[3] = {nullptr, nullptr, nullptr};
    TLiteEdit* m_edits[3] = {nullptr, nullptr, nullptr};
};
