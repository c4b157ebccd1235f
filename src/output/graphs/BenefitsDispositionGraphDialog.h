#pragma once
// The filter dialog of the benefits disposition graph: an optional provider, family
// member, benefit class and network class, and a range of service dates. Its control
// values are kept in the settings section "Dialogs" when it closes with OK.
#include "platform/DateTime.h"
#include "ui/framework/View.h"

class QGroupBox;
class TDateTimeEdit;
class TLiteComboBox;
class TLiteSpeedButton;

class TfrmAskBenefitsDispositionGraph : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmAskBenefitsDispositionGraph(QWidget* owner = nullptr);

    // Fills the lists, puts back the stored values and runs the dialog modally; true
    // when it closed with OK (the values are then stored).
    bool showDialog();

    // The selected items' Identifiers, -1 when none is selected.
    int getProviderID() const;
    int getPersonID() const;
    int getBenefitClassID() const;
    int getNetworkClassID() const;
    // The dates typed or picked; the null date when empty or not a date.
    TDateTime getFirstServiceDate() const;
    TDateTime getLastServiceDate() const;

    void cmdServiceDateRangeClick();

    TLiteComboBox* listProviders() const { return m_listProviders; }
    TLiteComboBox* listFamilyMembers() const { return m_listFamilyMembers; }
    TLiteComboBox* listBenefitsCategory() const { return m_listBenefitsCategory; }
    TLiteComboBox* listNetworkCategory() const { return m_listNetworkCategory; }
    TDateTimeEdit* txtFirstServiceDate() const { return m_txtFirstServiceDate; }
    TDateTimeEdit* txtLastServiceDate() const { return m_txtLastServiceDate; }
    TLiteSpeedButton* clearButton(int index) const;  // LiteSpeedButton1 .. 4 (index 1 to 4)
    TLiteSpeedButton* cmdServiceDateRange() const { return m_cmdServiceDateRange; }
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }

    static constexpr int kHelpTopic = 30;

private:
    TLiteComboBox* addList(QWidget* parent, const QString& name, const QString& caption, int buttonNumber);
    void fillLists();

    TLiteComboBox* m_listProviders = nullptr;
    TLiteComboBox* m_listFamilyMembers = nullptr;
    TLiteComboBox* m_listBenefitsCategory = nullptr;
    TLiteComboBox* m_listNetworkCategory = nullptr;
    TLiteSpeedButton* m_clear[4] = {};
    QGroupBox* m_boxServiceDates = nullptr;
    TDateTimeEdit* m_txtFirstServiceDate = nullptr;
    TDateTimeEdit* m_txtLastServiceDate = nullptr;
    TLiteSpeedButton* m_cmdServiceDateRange = nullptr;
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
};
