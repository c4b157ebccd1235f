#pragma once
// The warning dialog in front of the commands that destroy data: the user passes it only
// by typing the word "YES" exactly, then clicking OK.
#include <QDialog>
#include <QString>

#include "foundation/VantrellException.h"
#include "ui/framework/View.h"

class QLabel;
class TLiteEdit;
class TLiteSpeedButton;

QUILLORY_UNIT_ERROR(EWarningError, "TfrmWarning::");

class TfrmWarning : public TViewDialog {
public:
    explicit TfrmWarning(QWidget* parent = nullptr);

    // The word that enables OK.
    static QString passWord() { return QStringLiteral("YES"); }

    // Shows the dialog modally with the caller's text; true when the user left it with
    // OK. The dialog is gone afterwards in every case.
    static bool confirm(QWidget* owner, const QString& text);

    QLabel* lblText() const { return m_text; }
    TLiteEdit* txtYes() const { return m_yes; }
    TLiteSpeedButton* cmdOK() const { return m_ok; }

    // OK is enabled exactly while the edit holds the word.
    void txtYesChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text;
    TLiteEdit* m_yes;
    TLiteSpeedButton* m_ok;
};
