/*
 * Builds a fixed-width warning dialog whose OK button stays disabled until the right word is
 * typed. The constructor lays out the fixed text and leaves an empty label for the caller's.
 * confirm fills that label and then runs the dialog; showEvent fits the height to the text and
 * centres the window, so the text has to be set before the run. Each change in the edit goes
 * through txtYesChange, which alone decides about OK once the dialog is built.
 */
#include "shell/Warning.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/MessageDlg.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"

namespace {

constexpr int kWidth = 520;
const QColor kHazardYellow(255, 204, 0);
const QColor kBandYellow(255, 255, 160);

// A band of yellow and black hazard stripes with a warning sign in the middle.
class TWarningBand final : public QWidget {
public:
    explicit TWarningBand(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("imgBand"));
        setFixedHeight(56);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int w = width();
        const int h = height();
        p.fillRect(rect(), kHazardYellow);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        constexpr int stripe = 18;
        // Each stripe leans right by the band's height, so the first starts at -h: with a height
        // of 56 its bottom edge runs from -56 to -38 and its top edge from 0 to 18, which fills
        // the upper left corner. The step of 36 leaves 18 pixels of yellow between stripes.
        for (int x = -h; x < w + h; x += 2 * stripe) {
            QPolygon slant;
            slant << QPoint(x, h) << QPoint(x + stripe, h) << QPoint(x + stripe + h, 0) << QPoint(x + h, 0);
            p.drawPolygon(slant);
        }
        // The sign stands on a plain yellow field so that it reads at a glance.
        const int field = h * 2;
        const QRect plate((w - field) / 2, 0, field, h);
        p.fillRect(plate, kHazardYellow);
        const double cx = plate.center().x() + 0.5;
        QPainterPath triangle;
        // The half width of 0.58 of the height gives about 65 pixels at a height of 56, well
        // inside the plain field of 112.
        triangle.moveTo(cx, 4);
        triangle.lineTo(cx + h * 0.58, h - 5);
        triangle.lineTo(cx - h * 0.58, h - 5);
        triangle.closeSubpath();
        p.setBrush(Qt::black);
        p.drawPath(triangle);
        p.setPen(kHazardYellow);
        QFont mark = font();
        mark.setBold(true);
        mark.setPixelSize(h / 2);
        p.setFont(mark);
        // The mark's box runs from about 17 to 51.5 of the 56 pixels, the lower part of the
        // triangle, where it is wide enough for the mark.
        p.drawText(QRectF(cx - h / 2.0, h * 0.3, h, h * 0.62), Qt::AlignCenter, QStringLiteral("!"));
    }
};

QLabel* makeLabel(QWidget* parent, const QString& text, int pointSize, bool bold, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    QFont font = label->font();
    // A size of 0 keeps the label's default size.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QFrame* makeRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, Qt::black);
    rule->setPalette(palette);
    return rule;
}

void paintBackground(QWidget* widget, const QColor& colour)
{
    // A plain child widget does not paint its palette's window colour unless it fills its own
    // background.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

}  // namespace

TfrmWarning::TfrmWarning(QWidget* parent) : TViewDialog(parent, QStringLiteral("frmWarning"))
{
    // CustomizeWindowHint drops the default title bar hints, so just the title and the close
    // button listed here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("WARNING!"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(8);

    QLabel* heading = makeLabel(this, QStringLiteral("YOU SHOULD NOT BE HERE."), 18, true, Qt::AlignCenter);
    heading->setObjectName(QStringLiteral("lblHeading"));
    outer->addWidget(heading);
    outer->addWidget(new TWarningBand(this));
    outer->addWidget(makeLabel(this, QStringLiteral("But since you are, let's get a few things straight."), 0, true,
                               Qt::AlignCenter));

    auto* paper = new QFrame(this);
    paper->setObjectName(QStringLiteral("pnlParagraphs"));
    paper->setFrameShape(QFrame::Box);
    paintBackground(paper, Qt::white);
    auto* paragraphs = new QVBoxLayout(paper);
    paragraphs->setContentsMargins(8, 8, 8, 8);
    paragraphs->setSpacing(6);
    const QStringList texts = {
        QStringLiteral("FIRST, this screen was put into the program for the use of developers and testers only. This "
                       "means that its functionality is UNDOCUMENTED and UNSUPPORTED by Vantrell Software."),
        QStringLiteral("SECOND, this program function MAY or MAY NOT perform as expected or as suggested by the "
                       "accompanying instructions. It is ENTIRELY POSSIBLE that what this does has ABSOLUTELY "
                       "NOTHING TO DO with the associated description."),
        QStringLiteral("FINALLY, using this program function could result in CATASTROPHIC DATA LOSS. In fact, that's "
                       "probably the intent of this program function. So consider yourself WARNED."),
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Rules go between the paragraphs only: three texts get two rules.
        if (i > 0)
            paragraphs->addWidget(makeRule(paper));
        QLabel* paragraph = makeLabel(paper, texts.at(i), 0, false, Qt::AlignLeft | Qt::AlignTop);
        QPalette palette = paragraph->palette();
        // The paper is white under any colour scheme, so the text colour is fixed too; a dark
        // scheme's light text would not show on it.
        palette.setColor(QPalette::WindowText, Qt::black);
        paragraph->setPalette(palette);
        paragraphs->addWidget(paragraph);
    }
    outer->addWidget(paper);

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("pnlText"));
    band->setFrameShape(QFrame::Box);
    paintBackground(band, kBandYellow);
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(8, 8, 8, 8);
    m_text = makeLabel(band, QString(), 10, true, Qt::AlignCenter);
    m_text->setObjectName(QStringLiteral("lblText"));
    QPalette red = m_text->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_text->setPalette(red);
    // The label is still empty here, so room for three lines is reserved. The measure is right
    // only after makeLabel has set the bold 10 point font.
    m_text->setMinimumHeight(m_text->fontMetrics().lineSpacing() * 3);
    bandLayout->addWidget(m_text);
    outer->addWidget(band);

    outer->addWidget(makeLabel(
        this, QStringLiteral("To proceed with the above function, type the word \"YES\" then click the button:"), 0,
        false, Qt::AlignLeft));
    auto* answerLine = new QHBoxLayout;
    answerLine->addStretch();
    m_yes = new TLiteEdit(this);
    m_yes->setObjectName(QStringLiteral("txtYes"));
    m_yes->setFixedWidth(120);
    // This is set before textChanged is connected, so txtYesChange does not run for it and OK is
    // disabled by hand below.
    m_yes->setText(QStringLiteral("NO"));
    answerLine->addWidget(m_yes);
    m_ok = new TLiteSpeedButton(this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setText(QStringLiteral("OK"));
    m_ok->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_ok->setAutoRaise(false);
    m_ok->setFixedSize(80, m_yes->sizeHint().height() + 4);
    m_ok->setModalResult(mrOk);
    m_ok->setEnabled(false);
    answerLine->addWidget(m_ok);
    answerLine->addStretch();
    outer->addLayout(answerLine);

    connect(m_yes, &QLineEdit::textChanged, this, [this] { txtYesChange(); });

    setFixedWidth(kWidth);
    setFixedHeight(sizeHint().height());
    // With "NO" focused and selected, the first letter typed replaces it.
    m_yes->setFocus();
    m_yes->selectAll();
}

void TfrmWarning::txtYesChange()
{
    // The comparison is exact, so "yes" or "YES" with a space after it leaves OK disabled, and
    // changing the finished word disables it again.
    failure::guarded<EWarningError>(0, "txtYesChange", [&] { m_ok->setEnabled(m_yes->text() == passWord()); });
}

// The height can grow here but not shrink: a caller's text within the reserved lines changes
// nothing, a longer one makes the dialog taller. This comes before the centring, which uses the
// frame's size.
void TfrmWarning::showEvent(QShowEvent* event)
{
    // The caller's text may take more lines than the band was laid out for.
    setFixedHeight(qMax(height(), layout()->heightForWidth(kWidth)));
    // The dialog is centred on the primary screen's free area, not on its owner; without a screen
    // it stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    TViewDialog::showEvent(event);
}

bool TfrmWarning::confirm(QWidget* owner, const QString& text)
{
    return failure::guarded<EWarningError>(0, "confirm", [&] {
        // The dialog lives on the stack, so it is destroyed on return and also when an exception
        // leaves the block.
        TfrmWarning dialog(owner);
        dialog.lblText()->setText(text);
        // Any result other than mrOk, such as that of closing the window, counts as a refusal.
        return IModalRunner::current().run(dialog) == mrOk;
    });
}
