#pragma once
// The letter to a healthcare provider about a medical bill that the household does not
// pay as billed: it names the bill, says that the patient's responsibility cannot be
// paid now and gives the reason by the bill's status: wrong or missing coverage data
// (status 2: the correct policy data follow) or charges the household does not recognize
// (status 6: the user picks the lines, and may send a copy to the insurance carrier).
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "foundation/VantrellException.h"
#include "output/letters/LetterComposer.h"
#include "ui/framework/View.h"

class QLabel;
class TLiteCheckBox;
class TLiteCheckListBox;
class TLiteSpeedButton;
class TMedicalBillSchema;
class THealthcareProviderSchema;
class THealthcareProviderAccountSchema;
class TPolicySchema;

QUILLORY_UNIT_ERROR(ELetterMedicalBillError, "TLetterMedicalBill::");

// The records a letter about a bill stands on: the bill, its provider account, the
// account's policy and its provider.
struct TBillRecords {
    TBillRecords();
    ~TBillRecords();
    // Restores the bill and what it belongs to, in that order; a record that is not found
    // is handed to missing ("Medical Bill", "Healthcare Provider Account", "Healthcare
    // Policy" or "Healthcare Provider", and its Identifier), which raises.
    void load(int billID, const std::function<void(const QString& what, int identifier)>& missing);
    // "Dear ...," of a letter to the provider, as HTML (see providerSalutation).
    QString greeting() const;

    std::unique_ptr<TMedicalBillSchema> bill;
    std::unique_ptr<THealthcareProviderAccountSchema> account;
    std::unique_ptr<TPolicySchema> policy;
    std::unique_ptr<THealthcareProviderSchema> provider;
};

class TLetterMedicalBill : public TLetterComposerController {
    Q_OBJECT
public:
    static constexpr int kMaxCharges = 200;
    static constexpr int kWrongCoverage = 2;
    static constexpr int kUnrecognizedCharges = 6;

    TLetterMedicalBill();
    ~TLetterMedicalBill() override;

    // Loads the bill and what it belongs to, fills the addressees and composes the letter.
    // Nothing happens for an Identifier below 1. False when no letter was written: the
    // user cancelled the line picker, or the letter could not be stored.
    bool setMedicalBillID(int id);
    int getMedicalBillID() const { return m_billID; }
    const QList<int>& chosenCharges() const { return m_charges; }
    bool copiesCarrier() const { return m_copyCarrier; }

    // "Dear ..." of a letter to the provider, without markup: the doctor with the listed
    // salutation or "Dr.", else the contact with the listed salutation or the first name;
    // empty when the provider names neither.
    static QString providerSalutation(const THealthcareProviderSchema& provider);

protected:
    void emitStyles() override;
    void emitBody() override;
    void emitClosing() override;

private:
    bool selectUnrecognizedCharges();
    void emitWrongCoverage();
    void emitUnrecognizedCharges();
    void labelRow(const QString& label, const QString& value);

    int m_billID = 0;
    QList<int> m_charges;
    bool m_copyCarrier = false;
    TBillRecords m_records;
};

// The picker of the bill lines the household does not recognize.
class TfrmSelectUnrecognizedCharges : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmSelectUnrecognizedCharges(QWidget* owner = nullptr);

    // The lines of the bill (the first 200 are shown).
    void loadCharges(int billID);
    // True when the user confirmed with OK.
    bool execute();
    // The Identifiers of the ticked lines, in list order.
    QList<int> getSelectedCharges() const;
    bool copyToCarrier() const;
    void enableControls() override;

    TLiteCheckListBox* list() const { return m_list; }
    TLiteCheckBox* carrierBox() const { return m_chkCCCarrier; }
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }

private:
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    TLiteCheckBox* m_chkCCCarrier = nullptr;
    TLiteCheckListBox* m_list = nullptr;
};
