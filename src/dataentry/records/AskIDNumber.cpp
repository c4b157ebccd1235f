/*
 * Asks for a record's ID number in a modal dialog and gives it back as an int, with -1 for no
 * answer. askIDNumber builds the dialog on the stack, centres it and runs it. OK leads to okClick,
 * which passes the text to readIDNumber and ends the dialog only when a number comes back. The
 * accepted number waits in m_idNumber until askIDNumber reads it.
 */
#include "dataentry/records/AskIDNumber.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <limits>

#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"

namespace {
// Identifiers are positive 32-bit integers: at most ten digits.
constexpr int idDigits = 10;
}  // namespace

TfrmEnterIDNumber::TfrmEnterIDNumber(QWidget* owner) : TViewDialog(owner, QStringLiteral("frmEnterIDNumber"))
{
    setWindowTitle(QStringLiteral("GoTo Record"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(8);
    const TDialogToolbar toolbar = addDialogToolbar(this, column);
    m_cmdOK = toolbar.ok;
    m_cmdCancel = toolbar.cancel;
    m_cmdHelp = toolbar.help;
    // OK checks the number before the dialog ends; Enter still presses it.
    m_cmdOK->setModalResult(mrNone);
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &TLiteSpeedButton::OnClick, this, &TfrmEnterIDNumber::okClick);
    connect(m_cmdHelp, &TLiteSpeedButton::OnClick, this, [this] {
        if (helpAvailable())
            HtmlHelp(this, QString(), HH_DISPLAY_TOPIC, 0);
    });
    // Without help the button is disabled; its handler still asks again when it is pressed.
    m_cmdHelp->setEnabled(helpAvailable());

    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(8);
    auto* label = new TLiteLabel(QStringLiteral("Enter ID Number:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_txtIDNumber = new TLiteEdit(this);
    m_txtIDNumber->setObjectName(QStringLiteral("txtIDNumber"));
    // Twelve characters: ten digits and room for two more, such as blanks that readIDNumber trims.
    m_txtIDNumber->setMaxLength(idDigits + 2);
    label->setBuddy(m_txtIDNumber);
    row->addWidget(label);
    row->addWidget(m_txtIDNumber, 1);
    column->addLayout(row);

    // At least 258 by 75, and larger where the layout needs it.
    setFixedSize(QSize(258, 75).expandedTo(sizeHint()));
    m_txtIDNumber->setFocus();
}

int TfrmEnterIDNumber::readIDNumber(const QString& text, QString* problem)
{
    const QString trimmed = text.trimmed();
    QString reason;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    bool digitsOnly = !trimmed.isEmpty() && trimmed.size() <= idDigits;
    // toLongLong also takes a sign, so "+5" would convert; looking at each character refuses it.
    for (const QChar c : trimmed)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // The range test comes last because value means nothing until the text has converted.
    // 2147483648 has ten digits and fits a qlonglong, yet is one above the int limit and is
    // refused there, as 0 is.
    if (trimmed.isEmpty())
        reason = QStringLiteral("Please enter the ID number of the record you want to see.");
    else if (!digitsOnly || !ok)
        reason = QStringLiteral(
                     "\"%1\" is not an ID number. An ID number is a whole number such as 42, "
                     "made of digits only.")
                     .arg(trimmed);
    else if (value < 1 || value > std::numeric_limits<int>::max())
        reason = QStringLiteral("There is no record with the ID number %1. ID numbers run from 1 to %2.")
                     .arg(trimmed)
                     .arg(std::numeric_limits<int>::max());
    // Written on success too, as an empty string, so that no earlier reason lingers in it.
    if (problem)
        *problem = reason;
    return reason.isEmpty() ? static_cast<int>(value) : -1;
}

void TfrmEnterIDNumber::okClick()
{
    QString problem;
    const int id = readIDNumber(m_txtIDNumber->text(), &problem);
    if (id < 0) {
        TfrmMessageDlg::showMessageWithCaption(QStringLiteral("GoTo Record"), problem, mkWarning, mbOK, 0);
        // The dialog stays open with the text selected, so that typing replaces it.
        m_txtIDNumber->setFocus();
        m_txtIDNumber->selectAll();
        return;
    }
    m_idNumber = id;
    setModalResult(mrOk);
}

int askIDNumber(QWidget* owner)
{
    if (!owner)
        owner = applicationMainForm();
    TfrmEnterIDNumber dialog(owner);
    // Centred on the main window (or the screen without one).
    const QRect area = owner               ? owner->frameGeometry()
        : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                           : QRect();
    // A dialog 258 wide starts 129 to the left of the centre. With neither a window nor a screen
    // the area is invalid and the dialog is not moved.
    if (area.isValid())
        dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    if (IModalRunner::current().run(dialog) != mrOk)
        return -1;
    return dialog.idNumber();
}
