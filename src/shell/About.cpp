/*
 * Draws the about box and fills it with product, version and release lines. The constructor lays
 * out the labels beside a painted strip and then puts an event filter on them, so a label must
 * exist before that loop to take part in closing the box. Each show refreshes the version and
 * date, and clicks on the box or its labels meet in FormClick.
 */
#include "shell/About.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/MessageDlg.h"
#include "foundation/System.h"
#include "shell/MainErrors.h"

namespace {

const QColor kMaroon(128, 0, 0);
constexpr int kStripWidth = 150;

// Starts from the label's own font and palette and changes just size, weight and text colour, so
// the font family stays that of the application.
QLabel* makeLabel(QWidget* parent, const QString& text, int pointSize, bool bold, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : TViewDialog(parent, QStringLiteral("frmAbout"))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(692, 336);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto* outer = new QHBoxLayout(this);
    // The left margin of 150 + 24 = 174 pixels keeps the texts clear of the strip that paintEvent
    // draws.
    outer->setContentsMargins(kStripWidth + 24, 20, 20, 12);
    auto* right = new QVBoxLayout;
    outer->addLayout(right);

    QLabel* title = makeLabel(this, QStringLiteral("Quillory"), 28, true, kMaroon);
    QLabel* subtitle =
        makeLabel(this, QStringLiteral("Health insurance bookkeeping for your household"), 11, false, Qt::darkGray);
    // A placeholder, as is the date below; FormShow replaces both.
    m_version = makeLabel(this, QStringLiteral("Version 0.00"), 14, false, Qt::black);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_date = makeLabel(this, QStringLiteral("January 1, 2000"), 14, false, Qt::black);
    m_date->setObjectName(QStringLiteral("lblDate"));
    QLabel* beta = makeLabel(this, QStringLiteral("BETA RELEASE"), 14, true, Qt::red);
    QLabel* supportCaption = makeLabel(this, QStringLiteral("Customer Support:"), 10, false, Qt::black);
    QLabel* support = makeLabel(this, QStringLiteral("support@vantrell.example"), 10, true, Qt::blue);
    auto* supportLine = new QHBoxLayout;
    supportLine->addWidget(supportCaption);
    supportLine->addWidget(support);
    supportLine->addStretch();
    QLabel* notice = makeLabel(this, QStringLiteral("Copyright \u00A9 Vantrell Software. All rights reserved."), 8,
                               false, Qt::darkGray);
    notice->setAlignment(Qt::AlignCenter);

    right->addWidget(title);
    right->addWidget(subtitle);
    right->addSpacing(16);
    right->addWidget(m_version);
    right->addWidget(m_date);
    right->addSpacing(8);
    right->addWidget(beta);
    right->addStretch();
    right->addLayout(supportLine);
    right->addSpacing(12);
    right->addWidget(notice);

    // A click on any line closes the box as a click on the box does.
    for (QLabel* label : findChildren<QLabel*>())
        label->installEventFilter(this);
}

QString TfrmAbout::releaseDateText()
{
    // The C locale keeps the month name in English whatever the user's language.
    return QLocale::c().toString(QDate(2003, 1, 24), QStringLiteral("MMMM d, yyyy"));
}

void TfrmAbout::FormShow()
{
    failure::guarded<EAboutError>(0, "FormShow", [&] {
        m_date->setText(releaseDateText());
        m_version->setText(QStringLiteral("Version ") + TSystem::instance().getVersionString(3));
    });
}

void TfrmAbout::FormClick()
{
    // Only a modal box is closed by a click; the splash stays until the start-up ends.
    if (isModal())
        setModalResult(mrOk);
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    // The texts are set before the base class handles the show.
    FormShow();
    TViewDialog::showEvent(event);
}

void TfrmAbout::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the strip and the border lie on top.
    TViewDialog::paintEvent(event);
    QPainter painter(this);
    QLinearGradient strip(0, 0, 0, height());
    strip.setColorAt(0, kMaroon);
    strip.setColorAt(1, QColor(64, 0, 0));
    painter.fillRect(QRect(0, 0, kStripWidth, height()), strip);
    painter.setPen(QColor(255, 255, 255, 90));
    QFont font = painter.font();
    font.setPointSize(72);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kStripWidth, height()), Qt::AlignCenter, QStringLiteral("Q"));
    painter.setPen(QPen(kMaroon, 3));
    // A pen 3 wide reaches one pixel to each side of its line. At a width of 692 the lines run at
    // x = 1 and x = 690, which covers pixels 0 to 2 and 689 to 691 and stays inside the box.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        FormClick();
    // The event is passed on, not swallowed, so the label still handles it.
    return TViewDialog::eventFilter(watched, event);
}

void TfrmAbout::mousePressEvent(QMouseEvent* event)
{
    FormClick();
    TViewDialog::mousePressEvent(event);
}
