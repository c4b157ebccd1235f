#pragma once
// The filter dialog of the benefits graphs: a provider, a family member, a benefit
// category and a network category (each optional, cleared by the small button beside its
// list) and a range of service dates. Its values are kept between runs in the settings
// section "Dialogs" under the dialog's name when it closes with OK.
#include "output/graphs/BenefitsGraph.h"
#include "platform/DateTime.h"
#include "ui/framework/View.h"

class TDataController;
class TDateTimeEdit;
class TLiteComboBox;
class TLiteSpeedButton;

class TfrmAskBenefitsGraph : public TViewDialog {
    Q_OBJECT
public:
    // How the two graphs' dialogs differ: the history's list labels end with a colon,
    // and its border has a minimize button beside the system menu.
    struct TLook {
        bool labelColons = false;
        bool minimizeButton = false;
    };

    // The lists are read through the given controller (nullptr: the program's).
    TfrmAskBenefitsGraph(QWidget* owner, const QString& name, const QString& caption, int helpTopic, TLook look,
                         TDataController* controller = nullptr);

    // Fills the lists, restores the stored values and runs the dialog; true when closed
    // with OK (the values are then stored).
    bool showDialog();

    // The chosen rows' Identifiers, -1 for none; the dates, the null date when empty or
    // not a date.
    int getProviderID() const;
    int getPersonID() const;
    int getBenefitClassID() const;
    int getNetworkClassID() const;
    TDateTime getFirstServiceDate() const;
    TDateTime getLastServiceDate() const;
    // All the answers at once.
    TBenefitsGraphFilter filter() const;

    // Opens the date-range picker; on OK its dates go into the two date edits.
    void cmdServiceDateRangeClick();

    TLiteComboBox* listProviders() const { return m_lists[0]; }
    TLiteComboBox* listFamilyMembers() const { return m_lists[1]; }
    TLiteComboBox* listBenefitsCategory() const { return m_lists[2]; }
    TLiteComboBox* listNetworkCategory() const { return m_lists[3]; }
    // The clear button of a list, in the order above (0 to 3).
    TLiteSpeedButton* clearButton(int list) const { return list >= 0 && list < 4 ? m_clear[list] : nullptr; }
    TDateTimeEdit* txtFirstServiceDate() const { return m_txtFirstServiceDate; }
    TDateTimeEdit* txtLastServiceDate() const { return m_txtLastServiceDate; }
    TLiteSpeedButton* cmdServiceDateRange() const { return m_cmdServiceDateRange; }
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }

private:
    TDataController* m_controller;
    TLiteComboBox* m_lists[4] = {};
    TLiteSpeedButton* m_clear[4] = {};
    TDateTimeEdit* m_txtFirstServiceDate = nullptr;
    TDateTimeEdit* m_txtLastServiceDate = nullptr;
    TLiteSpeedButton* m_cmdServiceDateRange = nullptr;
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
};
