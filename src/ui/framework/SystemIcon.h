#pragma once
// One of the system's standard icons, painted centred in the control.
#include <QPoint>
#include <QWidget>

enum TSystemIconID { siApplication = 0, siError, siQuestion, siWarning, siInformation, siWindowsLogo };

// The system icon identifier (IDI_...) that stands for the value.
int systemIconIdOf(TSystemIconID icon);
// The top-left corner of a 32-pixel icon centred in a control of this size.
QPoint systemIconOrigin(int width, int height);

class TSystemIcon : public QWidget {
    Q_OBJECT
public:
    explicit TSystemIcon(QWidget* parent = nullptr);

    TSystemIconID getWhichIcon() const { return m_icon; }
    void setWhichIcon(TSystemIconID icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TSystemIconID m_icon = siApplication;
};
