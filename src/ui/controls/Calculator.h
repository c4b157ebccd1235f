#pragma once
// The pocket calculator: a small tool window that stays above the main window, with a red
// seven-segment display of 13 cells a line and a keyboard of 32 keys, over
// TCalculatorEngine. The free calculator is modeless (at most one); the paste calculator
// opens modally below a numeric edit, always in algebraic logic, and its Paste To key
// hands the answer back.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <array>
#include <map>

#include "ui/controls/CalculatorEngine.h"

class QLabel;
class QLineEdit;
class QSlider;
class TLiteSpeedButton;

// One line of the display: 13 cells of 17 x 29, each with a 17 x 24 segment picture.
class TCalculatorDisplay : public QWidget {
public:
    TCalculatorDisplay(const TCalculatorEngine& engine, TCalculatorEngine::Line line, QWidget* parent);
    static constexpr int cellWidth = 17;
    static constexpr int cellHeight = 29;
    // The picture of one cell (segments lit red on black, unlit dark red).
    static QImage cellImage(TCalculatorEngine::Cell cell);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TCalculatorEngine& m_engine;
    TCalculatorEngine::Line m_line;
};

class TfrmCalculator : public QDialog {
    Q_OBJECT
public:
    // The class-wide settings of every calculator created afterwards.
    static void setDefaultLogic(int logic);
    static void setDefaultStackLines(int lines);
    static void setCloseAfterPaste(bool value);
    static int defaultLogic();
    static int defaultStackLines();
    static bool closeAfterPaste();

    // The free calculator, modeless; nothing when it is open already.
    static void showCalculator();
    // The paste calculator for a numeric edit, modal, below the edit; nothing while
    // the free calculator is open.
    static void showForEdit(QLineEdit* edit);
    static TfrmCalculator* freeCalculator();
    static TfrmCalculator* pasteCalculator();

    TfrmCalculator(QWidget* parent, QLineEdit* target);

    void setLogic(int logic);
    void setStackLines(bool fourLines);
    // The client height for one line or four lines.
    static int clientHeightFor(bool fourLines);

    TCalculatorEngine& engine() { return m_engine; }
    // A key by its name ("cmd7", "cmdPasteTo", ...).
    TLiteSpeedButton* key(const QString& name) const;
    TCalculatorDisplay* display(TCalculatorEngine::Line line) const { return m_displays[line]; }
    QSlider* degRadBar() const { return m_degRad; }
    QSlider* decimalPlacesBar() const { return m_places; }
    QLabel* decimalPlacesLabel() const { return m_placesLabel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildSwitches(QWidget* panel);
    void buildKeyboard(QWidget* panel);
    TLiteSpeedButton* addKey(QWidget* panel, const QString& name, const QString& caption, const QString& hint,
                             QRect geometry);
    void press(TCalculatorKey key);
    void refresh();
    void placePanels();
    void copyClick();
    void pasteToClick();
    bool canPaste() const;

    TCalculatorEngine m_engine;
    QPointer<QLineEdit> m_target;
    std::array<TCalculatorDisplay*, 4> m_displays{};
    QWidget* m_topLine = nullptr;
    QWidget* m_switches = nullptr;
    QWidget* m_lowerLine = nullptr;
    QWidget* m_keyboard = nullptr;
    QSlider* m_degRad = nullptr;
    QSlider* m_places = nullptr;
    QLabel* m_placesLabel = nullptr;
    std::map<QString, TLiteSpeedButton*> m_keys;
};
