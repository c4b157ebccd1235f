#pragma once
// The font chooser of the typeface panels: the system's font dialog with a colour list
// among its effects, offering the sixteen basic colours and the current one.
#include <QFontDialog>

#include "platform/Color.h"

class QComboBox;

class TTypefaceDialog : public QFontDialog {
public:
    TTypefaceDialog(const QFont& initial, TColor color, QWidget* parent);

    TColor selectedColor() const;
    void setSelectedColor(TColor color);
    QComboBox* colorList() const { return m_colors; }

private:
    QComboBox* m_colors;
};
