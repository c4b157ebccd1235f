/*
 * Builds the pocket calculator window, lays it out by fixed pixel positions and turns clicks and
 * typing into engine keys. All arithmetic and display text live in the window's own
 * TCalculatorEngine; the window forwards a key, then asks its display widgets to repaint, and
 * these read their cells back from the engine while painting. File-level defaults are read when a
 * window is constructed, and two guarded pointers track the modeless window and the modal one
 * opened for an edit. The keyboard has to be built before the logic is set, because setting the
 * logic shows and hides keys by name.
 */
#include "ui/controls/Calculator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>

#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ClipboardController.h"
#include "ui/framework/ViewCommands.h"

namespace {

// Read by the constructor, so a change reaches calculators opened later and leaves an open one as
// it is.
int g_defaultLogic = TCalculatorEngine::algebraicLogic;
int g_defaultStackLines = 0;
// Unlike the two defaults above, this is read at the moment of pasting, so a change also affects a
// calculator that is already open.
bool g_closeAfterPaste = false;
// Guarded pointers: the windows delete themselves on closing, which sets these to null, and a null
// pointer is what lets the next calculator open.
QPointer<TfrmCalculator> g_free;
QPointer<TfrmCalculator> g_paste;

// The 13 cells of 17 pixels take 221 of these; the remaining 6 stay black at the right end of each
// display line.
constexpr int kClientWidth = 227;
constexpr int kLineHeight = 2;
constexpr int kSwitchHeight = 28;
constexpr int kKeyboardHeight = 252;

const QColor kLit(255, 0, 0);
const QColor kUnlit(72, 0, 0);

// The segments a to g and the point in a 17 x 24 picture.
const QRect kSegments[] = {
    QRect(4, 1, 9, 2),  // a
    QRect(13, 3, 2, 8),  // b
    QRect(13, 13, 2, 8),  // c
    QRect(4, 21, 9, 2),  // d
    QRect(2, 13, 2, 8),  // e
    QRect(2, 3, 2, 8),  // f
    QRect(4, 11, 9, 2),  // g
};
// The point takes the last two pixel columns of the cell, right of segments b and c, so it lights
// within its digit's own cell and needs no cell of its own.
const QRect kPoint(15, 21, 2, 2);

// The size is in pixels, not points, because the keys and switches have fixed pixel rectangles
// that the captions must fit at any screen resolution.
QFont keyFont(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

}  // namespace

// --- The display ---

TCalculatorDisplay::TCalculatorDisplay(const TCalculatorEngine& engine, TCalculatorEngine::Line line, QWidget* parent)
    : QWidget(parent), m_engine(engine), m_line(line)
{
    setFixedSize(kClientWidth, cellHeight);
    // Qt no longer clears the background with this attribute, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Paints the unlit segments too, in dark red, so a cell looks like a real tube display. Bit s of
// the engine's mask belongs to kSegments[s]; the order of that table and the bit order must change
// together.
QImage TCalculatorDisplay::cellImage(TCalculatorEngine::Cell cell)
{
    QImage image(cellWidth, 24, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    const std::uint8_t lit = TCalculatorEngine::segments(cell.image);
    for (int s = 0; s < 7; ++s)
        p.fillRect(kSegments[s], (lit >> s) & 1 ? kLit : kUnlit);
    p.fillRect(kPoint, cell.point ? kLit : kUnlit);
    return image;
}

void TCalculatorDisplay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // The cells are fetched anew at each paint and nothing is cached here, so an update() after an
    // engine change is enough to bring the line up to date.
    const TCalculatorEngine::Cells cells = m_engine.cells(m_line);
    for (int k = 0; k < TCalculatorEngine::cellCount; ++k)
        p.drawImage(cellWidth * k, (cellHeight - 24) / 2, cellImage(cells[static_cast<std::size_t>(k)]));
}

// --- Class-wide settings and the two ways in ---

void TfrmCalculator::setDefaultLogic(int logic)
{
    // Any value other than rpnLogic counts as algebraic, so an unknown stored setting still gives
    // a working calculator.
    g_defaultLogic = logic == TCalculatorEngine::rpnLogic ? logic : TCalculatorEngine::algebraicLogic;
}

void TfrmCalculator::setDefaultStackLines(int lines)
{
    // Only exactly 1 means four lines; every other number falls back to the single line.
    g_defaultStackLines = lines == 1 ? 1 : 0;
}

void TfrmCalculator::setCloseAfterPaste(bool value)
{
    g_closeAfterPaste = value;
}

int TfrmCalculator::defaultLogic()
{
    return g_defaultLogic;
}

int TfrmCalculator::defaultStackLines()
{
    return g_defaultStackLines;
}

bool TfrmCalculator::closeAfterPaste()
{
    return g_closeAfterPaste;
}

TfrmCalculator* TfrmCalculator::freeCalculator()
{
    return g_free.data();
}

TfrmCalculator* TfrmCalculator::pasteCalculator()
{
    return g_paste.data();
}

void TfrmCalculator::showCalculator()
{
    // A second call leaves the open calculator as it is, with its entry and its position.
    if (g_free)
        return;
    // A tool window of the main window: it stays above the main window and its windows,
    // while a message box or dialog that opens after it shows above it (a stay-on-top
    // window would hide them, and lie above every other program's windows too).
    g_free = new TfrmCalculator(applicationMainForm(), nullptr);
    // Puts the starting value into the X line before the first paint; an empty entry is drawn as
    // 0.
    g_free->m_engine.drawEntry();
    g_free->show();
    // Typing goes to the calculator at once: a tool window is not always given the
    // keyboard by the window manager when it opens.
    g_free->raise();
    g_free->activateWindow();
    g_free->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmCalculator::showForEdit(QLineEdit* edit)
{
    // Either kind of open calculator blocks this one, so a paste calculator never opens beside
    // another.
    if (g_free || g_paste)
        return;
    // Without an edit the window has no parent and no paste target: it opens at the default
    // position with its Paste key disabled.
    auto* calculator = new TfrmCalculator(edit ? edit->window() : nullptr, edit);
    // Set before exec(), which returns only when the dialog closes; during that time
    // pasteCalculator() has to find the window and a second call has to be refused.
    g_paste = calculator;
    // The point (0, height) of the edit in screen coordinates, so the window's top left corner
    // lies at the edit's lower left corner.
    if (edit)
        calculator->move(edit->mapToGlobal(QPoint(0, edit->height())));
    // Overrides the default logic that the constructor has just applied; it must come after
    // construction, when the keys exist.
    calculator->setLogic(TCalculatorEngine::algebraicLogic);
    calculator->m_engine.drawEntry();
    calculator->refresh();
    calculator->exec();
}

// --- The window ---

TfrmCalculator::TfrmCalculator(QWidget* parent, QLineEdit* target) : QDialog(parent, Qt::Tool), m_target(target)
{
    // Closing destroys the window and all of its state, and the next calculator starts afresh. A
    // plain pointer taken from freeCalculator() or pasteCalculator() must therefore not be kept
    // beyond the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(QStringLiteral("Calculator"));
    setFocusPolicy(Qt::StrongFocus);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    setFont(font);

    m_topLine = new QWidget(this);
    m_topLine->setAutoFillBackground(true);
    m_topLine->setStyleSheet(QStringLiteral("background: #404040"));
    const TCalculatorEngine::Line order[] = {TCalculatorEngine::lineT, TCalculatorEngine::lineZ,
                                             TCalculatorEngine::lineY, TCalculatorEngine::lineX};
    // The display array is indexed by the engine's line value, not by the order of creation. Each
    // display holds a reference to m_engine, so it always shows this window's own engine.
    for (const TCalculatorEngine::Line line : order)
        m_displays[line] = new TCalculatorDisplay(m_engine, line, this);
    m_displays[TCalculatorEngine::lineX]->setObjectName(QStringLiteral("panelDisplay"));
    m_switches = new QWidget(this);
    m_switches->setObjectName(QStringLiteral("panelSwitches"));
    // The selector limits the grey to the panel itself; without it the style would pass down to
    // the labels and sliders inside.
    m_switches->setStyleSheet(QStringLiteral("#panelSwitches { background: #808080 }"));
    m_lowerLine = new QWidget(this);
    m_lowerLine->setStyleSheet(QStringLiteral("background: #404040"));
    m_keyboard = new QWidget(this);
    m_keyboard->setObjectName(QStringLiteral("panelKeyboard"));
    // Both builders come before the settings below: setLogic and the Paste key line look up keys
    // and use them without a null test.
    buildSwitches(m_switches);
    buildKeyboard(m_keyboard);

    // A new calculator: the engine starts fresh; logic and lines as the defaults say.
    m_engine.setDecimalPlaces(2);
    // Radians and two places match the sliders' starting positions. The sliders got those
    // positions before their signals were connected, so the engine has to be told separately;
    // change both together.
    m_engine.setDegrees(false);
    m_engine.setLogic(g_defaultLogic);
    setLogic(g_defaultLogic);
    // Decided once, for the look of the key. The edit may become read-only or vanish later, so
    // pasteToClick tests again.
    key(QStringLiteral("cmdPasteTo"))->setEnabled(canPaste());
    setStackLines(g_defaultStackLines == 1);
}

void TfrmCalculator::buildSwitches(QWidget* panel)
{
    const auto label = [&](const QString& text, int left, int width) {
        auto* l = new QLabel(text, panel);
        l->setFont(keyFont(14));
        l->setStyleSheet(QStringLiteral("color: white"));
        l->setGeometry(left, 0, width, kSwitchHeight);
        return l;
    };
    label(QStringLiteral("RAD"), 6, 34);
    m_degRad = new QSlider(Qt::Horizontal, panel);
    m_degRad->setObjectName(QStringLiteral("tbDegRad"));
    m_degRad->setRange(1, 2);
    // Position 1 is the left end, beside RAD, and position 2 the right end, beside DEG.
    m_degRad->setValue(1);
    // Neither slider takes the focus, so after a slider is dragged typed digits still reach the
    // window's keyPressEvent.
    m_degRad->setFocusPolicy(Qt::NoFocus);
    m_degRad->setGeometry(40, 4, 28, 20);
    label(QStringLiteral("DEG"), 70, 34);
    label(QStringLiteral("DP"), 116, 22);
    m_places = new QSlider(Qt::Horizontal, panel);
    m_places->setObjectName(QStringLiteral("tbDP"));
    m_places->setRange(0, 5);
    m_places->setValue(2);
    m_places->setFocusPolicy(Qt::NoFocus);
    m_places->setGeometry(140, 4, 56, 20);
    m_placesLabel = label(QStringLiteral("2"), 200, 24);
    m_placesLabel->setObjectName(QStringLiteral("lblDP"));
    connect(m_degRad, &QSlider::valueChanged, this, [this](int position) { m_engine.setDegrees(position != 1); });
    connect(m_places, &QSlider::valueChanged, this, [this](int position) {
        // Positions 0 to 4 are the number of decimals and 5 is floating point, shown as FP. Only
        // the setting changes here: the text already on the display keeps its form until the
        // engine draws it again.
        m_engine.setDecimalPlaces(position > 4 ? TCalculatorEngine::floatingPoint : position);
        m_placesLabel->setText(position > 4 ? QStringLiteral("FP") : QString::number(position));
    });
}

TLiteSpeedButton* TfrmCalculator::addKey(QWidget* panel, const QString& name, const QString& caption,
                                         const QString& hint, QRect geometry)
{
    auto* button = new TLiteSpeedButton(panel);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(false);
    // Captions of more than three characters, such as ENTER and Copy, get the small font to fit
    // their key; "sin" and "1/x" still get the large one.
    button->setFont(keyFont(caption.size() > 3 ? 11 : 17));
    button->setGeometry(geometry);
    // The name is the lookup key for key() and must be unique: a repeated name would leave the
    // earlier button on the panel but out of reach through the map.
    m_keys[name] = button;
    return button;
}

void TfrmCalculator::buildKeyboard(QWidget* panel)
{
    using K = TCalculatorKey;
    const int rows[] = {4, 40, 76, 112, 148, 184, 220};
    const int small[] = {8, 52, 96, 140, 184};
    const int digits[] = {60, 116, 172};
    // Takes a row index, not a pixel position: row 6 starts at 220 and its keys are 30 high, so
    // they end at 250 within the keyboard's 252 pixels.
    const auto top = [&](int left, int row, int width) { return QRect(left, rows[row], width, 30); };
    const auto bind = [&](TLiteSpeedButton* button, K k) {
        // The key is captured by value, since the connection outlives this function and its local
        // variables.
        connect(button, &TLiteSpeedButton::OnClick, this, [this, k] { press(k); });
    };
    bind(addKey(panel, QStringLiteral("cmdSIN"), QStringLiteral("sin"), QStringLiteral("Sine"), top(small[0], 0, 36)),
         K::Sine);
    bind(addKey(panel, QStringLiteral("cmdCOS"), QStringLiteral("cos"), QStringLiteral("Cosine"), top(small[1], 0, 36)),
         K::Cosine);
    bind(
        addKey(panel, QStringLiteral("cmdTAN"), QStringLiteral("tan"), QStringLiteral("Tangent"), top(small[2], 0, 36)),
        K::Tangent);
    bind(addKey(panel, QStringLiteral("cmdEX"), QStringLiteral("e\u02E3"), QStringLiteral("Natural Exponent"),
                top(small[3], 0, 36)),
         K::NaturalExponent);
    // Fills the last place of the first row; it is connected to nothing, so a click does nothing.
    addKey(panel, QStringLiteral("cmdSpare"), QString(), QString(), top(small[4], 0, 36));

    bind(addKey(panel, QStringLiteral("cmdClear"), QStringLiteral("C"), QStringLiteral("Clear All"),
                top(small[0], 1, 36)),
         K::Clear);
    bind(addKey(panel, QStringLiteral("cmdClearEntry"), QStringLiteral("CE"), QStringLiteral("Clear Entry"),
                top(small[1], 1, 36)),
         K::ClearEntry);
    bind(addKey(panel, QStringLiteral("cmdSQRT"), QStringLiteral("\u221A"), QStringLiteral("Square Root"),
                top(small[2], 1, 36)),
         K::SquareRoot);
    bind(addKey(panel, QStringLiteral("cmdInvertSign"), QStringLiteral("\u00B1"), QStringLiteral("Invert Sign"),
                top(small[3], 1, 36)),
         K::InvertSign);
    bind(addKey(panel, QStringLiteral("cmdReciprocal"), QStringLiteral("1/x"), QStringLiteral("Reciprocal"),
                top(small[4], 1, 36)),
         K::Reciprocal);

    bind(addKey(panel, QStringLiteral("cmdLOG10"), QStringLiteral("log"), QStringLiteral("Common Log"),
                top(small[1], 2, 36)),
         K::CommonLog);
    // Runs from 8 to 89 and so covers the log key at 52. It is created after that key and thus
    // lies above it; setLogic shows just one of the two.
    bind(addKey(panel, QStringLiteral("cmdEnter"), QStringLiteral("ENTER"), QStringLiteral("Enter"),
                top(small[0], 2, 81)),
         K::Enter);
    bind(addKey(panel, QStringLiteral("cmdLN"), QStringLiteral("ln"), QStringLiteral("Natural Log"),
                top(small[2], 2, 36)),
         K::NaturalLog);
    connect(addKey(panel, QStringLiteral("cmdCopy"), QStringLiteral("Copy"), QStringLiteral("Copy Answer to Clipboard"),
                   top(small[3], 2, 36)),
            &TLiteSpeedButton::OnClick, this, &TfrmCalculator::copyClick);
    connect(addKey(panel, QStringLiteral("cmdPasteTo"), QStringLiteral("Paste"),
                   QStringLiteral("Paste back to Text box"), top(small[4], 2, 36)),
            &TLiteSpeedButton::OnClick, this, &TfrmCalculator::pasteToClick);

    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        K key;
    } operators[] = {{"cmdSubtract", "-", "Subtract", K::Subtract},
                     {"cmdAdd", "+", "Add", K::Add},
                     {"cmdMultiply", "\u00D7", "Multiply", K::Multiply},
                     {"cmdDivide", "\u00F7", "Divide", K::Divide}};
    // The four operators go down the left edge in rows 3 to 6, beside the digits. Their captions
    // are decoded as UTF-8 because the multiply and divide signs lie outside ASCII.
    for (int i = 0; i < 4; ++i)
        bind(addKey(panel, QString::fromLatin1(operators[i].name), QString::fromUtf8(operators[i].caption),
                    QString::fromLatin1(operators[i].hint), top(8, 3 + i, 40)),
             operators[i].key);
    // Row and column for each digit, with 7 8 9 on top: digit 7 has row 3 and column 0, digit 5
    // row 4 and column 1, and digit 0 row 6 and column 0.
    const int digitRows[10] = {6, 5, 5, 5, 4, 4, 4, 3, 3, 3};
    const int digitColumns[10] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int d = 0; d <= 9; ++d)
        bind(addKey(panel, QStringLiteral("cmd%1").arg(d), QString::number(d), QString(),
                    top(digits[digitColumns[d]], digitRows[d], 48)),
             static_cast<K>(static_cast<int>(K::Digit0) + d));
    bind(addKey(panel, QStringLiteral("cmdDecimalPoint"), QStringLiteral("."), QString(), top(digits[1], 6, 48)),
         K::DecimalPoint);
    bind(addKey(panel, QStringLiteral("cmdEquals"), QStringLiteral("="), QString(), top(digits[2], 6, 48)), K::Equals);
    // Has the same rectangle as the equals key; setLogic keeps exactly one of them visible.
    bind(addKey(panel, QStringLiteral("cmdRollStack"), QStringLiteral("R\u2193"), QStringLiteral("Roll Stack"),
                top(digits[2], 6, 48)),
         K::RollStack);
}

// Gives null for an unknown name. setLogic and the constructor do not test for that, so a key
// renamed in buildKeyboard must be renamed there too.
TLiteSpeedButton* TfrmCalculator::key(const QString& name) const
{
    const auto it = m_keys.find(name);
    return it == m_keys.end() ? nullptr : it->second;
}

void TfrmCalculator::setLogic(int logic)
{
    m_engine.setLogic(logic);
    // Asks the engine rather than the argument, because the engine turns unknown values into
    // algebraic logic and the visible keys have to agree with it.
    const bool rpn = m_engine.logic() == TCalculatorEngine::rpnLogic;
    key(QStringLiteral("cmdEnter"))->setVisible(rpn);
    key(QStringLiteral("cmdRollStack"))->setVisible(rpn);
    key(QStringLiteral("cmdEquals"))->setVisible(!rpn);
    // The Enter key lies over the log key, which is then out of reach.
    key(QStringLiteral("cmdLOG10"))->setVisible(!rpn);
}

int TfrmCalculator::clientHeightFor(bool fourLines)
{
    // The line above the display and the one above the keyboard, the display lines, the
    // switches and the whole keyboard: the lowest key row keeps its frame.
    return kLineHeight + (fourLines ? 4 : 1) * TCalculatorDisplay::cellHeight + kSwitchHeight + kLineHeight +
        kKeyboardHeight;
}

void TfrmCalculator::setStackLines(bool fourLines)
{
    // The order matters: placePanels reads the number of lines from the engine and the new height
    // from the window, so both must be set before it runs.
    m_engine.setFourLines(fourLines);
    for (const TCalculatorEngine::Line line :
         {TCalculatorEngine::lineT, TCalculatorEngine::lineZ, TCalculatorEngine::lineY})
        m_displays[line]->setVisible(fourLines);
    // One line gives 2 + 29 + 28 + 2 + 252 = 313 pixels, four lines give 400.
    setFixedSize(kClientWidth, clientHeightFor(fourLines));
    placePanels();
}

void TfrmCalculator::placePanels()
{
    // The top line, the shown display lines T, Z, Y from the top above X, the switches,
    // the lower line, and the keyboard filling the rest.
    int y = 0;
    m_topLine->setGeometry(0, y, kClientWidth, kLineHeight);
    y += kLineHeight;
    for (const TCalculatorEngine::Line line :
         {TCalculatorEngine::lineT, TCalculatorEngine::lineZ, TCalculatorEngine::lineY, TCalculatorEngine::lineX}) {
        // A hidden line takes no height, so X moves up directly below the top line.
        if (line != TCalculatorEngine::lineX && !m_engine.fourLines())
            continue;
        m_displays[line]->move(0, y);
        y += TCalculatorDisplay::cellHeight;
    }
    m_switches->setGeometry(0, y, kClientWidth, kSwitchHeight);
    y += kSwitchHeight;
    m_lowerLine->setGeometry(0, y, kClientWidth, kLineHeight);
    y += kLineHeight;
    m_keyboard->setGeometry(0, y, kClientWidth, height() - y);
}

void TfrmCalculator::press(TCalculatorKey k)
{
    m_engine.press(k);
    refresh();
}

void TfrmCalculator::refresh()
{
    // Repaints all four lines, since one key can move the whole stack.
    for (TCalculatorDisplay* d : m_displays)
        d->update();
}

void TfrmCalculator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QChar c;
    // Both Enter keys are turned into the carriage return that the engine's type() knows, whatever
    // text the event carries.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        c = QChar(13);
    else if (event->text().size() == 1)
        c = event->text().at(0);
    // Keys without a single character, such as Shift, leave c null, and type() returns false for
    // characters it does not use; neither causes a repaint.
    if (!c.isNull() && m_engine.type(c))
        refresh();
    // Accepted even when unused, so no key press travels on to the parent window. QDialog's own
    // handler is not called, which is why Escape is dealt with above.
    event->accept();
}

void TfrmCalculator::copyClick()
{
    // Copies the X line in the user's number format; if the line holds no number, its text is
    // copied unchanged.
    TClipboardController::instance().copyText(m_engine.userAnswer());
}

bool TfrmCalculator::canPaste() const
{
    // The target is a guarded pointer, so an edit destroyed in the meantime counts as no target.
    return m_target && m_target->isEnabled() && !m_target->isReadOnly();
}

void TfrmCalculator::pasteToClick()
{
    // A read-only or disabled edit is not changed, nor is any edit given a text that
    // is no number.
    if (!canPaste() || !m_engine.hasAnswer())
        return;
    m_target->setText(m_engine.userAnswer());
    // Closing comes last, after the edit has its text, because it ends the life of this window.
    if (g_closeAfterPaste)
        close();
}
