/*
 * Builds the total displays and the balance picture with fixed sizes, so that new values do not
 * shift the layout around them. The caller compares the totals and passes the outcome to
 * wizardShowBalance, which may be called again after every change.
 */
#include "dataentry/wizards/WizardTotals.h"

#include <QLabel>
#include <QStyle>

#include "ui/framework/Marquee.h"

namespace {

// With two pixels to a pip the width below comes to 12 * 6 * 2 + 8 = 152 pixels.
constexpr int kDisplayChars = 12;
constexpr int kPipSize = 2;
// Six pip columns to a character, and a little air on either side.
constexpr int kDisplayWidth = kDisplayChars * 6 * kPipSize + 8;
constexpr int kPictureSize = 24;

}  // namespace

TMarquee* wizardTotalDisplay(QWidget* parent, const QString& name)
{
    auto* display = new TMarquee(parent);
    display->setObjectName(name);
    display->setCodePage(1252);
    display->setPipSize(kPipSize);
    display->setAutoHeight(true);
    display->setMaxChars(kDisplayChars);
    display->setAlignment(marquee::taRightJustify);
    // The totals change with every saved line: shown at once, not animated.
    display->setAnimationSpeed(marquee::anInstantaneous);
    display->setFixedWidth(kDisplayWidth);
    return display;
}

QLabel* wizardBalancePicture(QWidget* parent, const QString& name)
{
    // The parent owns the label, which stays empty until the first wizardShowBalance.
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setFixedSize(kPictureSize, kPictureSize);
    return picture;
}

void wizardShowBalance(QLabel* picture, bool balanced)
{
    const QStyle::StandardPixmap image = balanced ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical;
    // Asked for at 20 pixels, the icon fits inside the 24-pixel label.
    picture->setPixmap(picture->style()->standardIcon(image).pixmap(kPictureSize - 4, kPictureSize - 4));
    picture->setToolTip(balanced ? QStringLiteral("The line items add up to the expected total")
                                 : QStringLiteral("The line items do not add up to the expected total"));
}
