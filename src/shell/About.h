#pragma once
// The about box: product, version, release date and support address. Shown without
// waiting as the splash while the program starts, and modally from the Help menu, where
// a click anywhere on it closes it.
#include <QDialog>

#include "ui/framework/View.h"

class QLabel;

class TfrmAbout : public TViewDialog {
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // The release date of this program, as it is shown.
    static QString releaseDateText();

    QLabel* lblVersion() const { return m_version; }
    QLabel* lblDate() const { return m_date; }

    // Fills the version and date lines (runs every time the box is shown).
    void FormShow();
    // Closes the box when it runs modally.
    void FormClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_version;
    QLabel* m_date;
};
