#pragma once
// The program's check box: reports focus and clicks to its form.
#include <QCheckBox>

class TLiteCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TLiteCheckBox(QWidget* parent = nullptr);
    explicit TLiteCheckBox(const QString& caption, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
