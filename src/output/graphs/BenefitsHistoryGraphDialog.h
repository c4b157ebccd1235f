#pragma once
// The filter dialog of the benefits history graph: a provider, a family member, a
// benefit category and a network category (each optional, cleared by the small button
// beside its list) and a range of service dates. Its values are kept between runs in
// the settings section "Dialogs".
#include "platform/DateTime.h"
#include "ui/framework/View.h"

class TDataController;
class TDateTimeEdit;
class TLiteComboBox;
class TLiteSpeedButton;

class TfrmAskBenefitsHistoryGraph : public TViewDialog {
    Q_OBJECT
public:
    // The lists are read through the given controller (nullptr: the program's).
    explicit TfrmAskBenefitsHistoryGraph(QWidget* owner = nullptr, TDataController* controller = nullptr);

    // Fills the lists, restores the stored values and runs the dialog; true when closed
    // with OK (the values are then stored).
    bool showDialog();

    // The chosen rows' Identifiers, -1 for none; the dates, the null date when empty.
    int getProviderID() const;
    int getPersonID() const;
    int getBenefitClassID() const;
    int getNetworkClassID() const;
    TDateTime getFirstServiceDate() const;
    TDateTime getLastServiceDate() const;

    TLiteComboBox* listProviders() const { return m_lists[0]; }
    TLiteComboBox* listFamilyMembers() const { return m_lists[1]; }
    TLiteComboBox* listBenefitsCategory() const { return m_lists[2]; }
    TLiteComboBox* listNetworkCategory() const { return m_lists[3]; }
    TLiteSpeedButton* clearButton(int list) const { return m_clear[list]; }
    TDateTimeEdit* firstServiceDate() const { return m_first; }
    TDateTimeEdit* lastServiceDate() const { return m_last; }
    TLiteSpeedButton* serviceDateRangeButton() const { return m_range; }
    TLiteSpeedButton* okButton() const { return m_ok; }
    TLiteSpeedButton* cancelButton() const { return m_cancel; }
    TLiteSpeedButton* helpButton() const { return m_help; }

    // Opens the date-range picker; on OK its dates go into the two date edits.
    void cmdServiceDateRangeClick();

private:
    TDataController* m_controller;
    TLiteComboBox* m_lists[4] = {};
    TLiteSpeedButton* m_clear[4] = {};
    TDateTimeEdit* m_first = nullptr;
    TDateTimeEdit* m_last = nullptr;
    TLiteSpeedButton* m_range = nullptr;
    TLiteSpeedButton* m_ok = nullptr;
    TLiteSpeedButton* m_cancel = nullptr;
    TLiteSpeedButton* m_help = nullptr;
};
