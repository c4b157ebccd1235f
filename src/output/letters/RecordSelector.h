#pragma once
// A small modal dialog that lets the user pick one record of a table from a
// multi-column list; the letter commands pick the medical bill a letter is about.
#include <QString>

#include "foundation/VantrellException.h"
#include "ui/framework/View.h"

class TGridListBox;
class TLiteSpeedButton;

QUILLORY_UNIT_ERROR(ERecordSelectorError, "TFrmRecordSelector::");

class TfrmRecordSelector : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmRecordSelector(QWidget* owner = nullptr);

    // Sets the dialog up for the table; only "MedicalBill" (exactly so) lists records.
    void setTablename(const QString& name);
    QString getTablename() const { return m_tableName; }
    // Shows the dialog modally; true when it closed with OK.
    bool execute();
    // The Identifier of the selected record; -1 when no row is selected.
    int getSelectedID() const;

    void updateOKButton();
    void listClick();
    void listDblClick();

    TGridListBox* list() const { return m_list; }
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadMedicalBills();

    QString m_tableName;
    TGridListBox* m_list = nullptr;
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
};

// Lets the user pick a medical bill; its Identifier, or -1 when the user cancelled.
int selectMedicalBill(QWidget* owner = nullptr);
