#pragma once
// The totals of the line-item editors: the LED displays that show an itemized total, the
// expected total and their difference, and the picture beside them that tells whether
// the two agree. The three editors share one look.
class QLabel;
class QString;
class QWidget;
class TMarquee;

// A right-aligned display of up to twelve characters that shows each new total at once.
TMarquee* wizardTotalDisplay(QWidget* parent, const QString& name);
// The picture beside the totals, sized for wizardShowBalance.
QLabel* wizardBalancePicture(QWidget* parent, const QString& name);
// A tick while the totals agree, an error sign while they do not.
void wizardShowBalance(QLabel* picture, bool balanced);
