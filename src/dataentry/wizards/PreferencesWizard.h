#pragma once
// The wizard that walks the user through their own data and the program's most important
// settings. The settings are read from and written to a preferences window that is never
// shown (it knows how each key is kept); the automatic-login flag goes to the program's
// settings file. While no family member is recorded it also asks for the user's personal
// data and records the user as the first Person row, together with the settings.
#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

#include "dataentry/wizards/WizardController.h"

class TfrmPreferences;
class TPersonSchema;
class TRelationshipDetailsListSchema;

class TPreferencesWizard : public TWizardController {
    Q_OBJECT
public:
    enum Step : int {
        sWelcome = 1,
        sName,
        sAddress,
        sHomePhone,
        sWorkPhone,
        sMobilePhone,
        sEMail,
        sRelationship,
        sSpecificRelationship,
        sGender,
        sBirthdate,
        sMaritalStatus,
        sEmploymentStatus,
        sEmployer,
        sSSN,
        sAutomaticLogin,
        sShowExpectedBenefits,
        sMatchAfterBill,
        sMatchAfterEOB,
        sShowReportsInBrowser,
        sShowHelloDialog,
        sDefaultState,
        sHeadingsTypeface,
        sNormalTypeface,
        sSmallTypeface,
        sSummary
    };

    // With the program's wizard window.
    explicit TPreferencesWizard(QObject* parent = nullptr);
    // With the window given (owned from now on).
    explicit TPreferencesWizard(std::unique_ptr<IWizardView> view, QObject* parent = nullptr);
    ~TPreferencesWizard() override;

    // Set by the program's first start before run: Finish then also opens the welcome
    // center.
    void setFirstRunMode(bool value) { m_firstRunMode = value; }
    bool getFirstRunMode() const { return m_firstRunMode; }
    // No family member was recorded as the wizard started: the personal steps are asked
    // and Finish records the user's Person row.
    bool isFirstPerson() const { return m_firstPerson; }
    TPersonSchema& person() const { return *m_person; }
    // The hidden preferences window that holds the settings.
    TfrmPreferences& preferences() const;
    // The answer held for a setting, in the key's stored form ("YES"/"NO" for a flag, the
    // Identifier as a number for the salutation); empty for a key the wizard does not ask.
    QString answer(const QString& key) const { return m_answers.value(key); }
    bool getAutomaticLogin() const { return m_automaticLogin; }

    void storeFormView() override;
    void loadFormView() override;
    int storeStep(int step) override;
    void doStep(int step) override;
    bool isStepAnswered(int step) override;
    void finish() override;
    bool skipStep(int step) override;
    void run() override;

private:
    void construct();
    void loadAnswers();
    bool flag(const QString& key) const;
    void setFlag(const QString& key, bool value);
    void setAnswer(const QString& key, const QString& value) { m_answers.insert(key, value); }
    // The address's state becomes the default state while none is set.
    void takeDefaultState();
    void fillSummary();
    // Everything held goes into the hidden preferences window.
    void putAnswers();
    void openWelcomeCenter();

    QPointer<TfrmPreferences> m_prefs;
    std::unique_ptr<TPersonSchema> m_person;
    std::unique_ptr<TRelationshipDetailsListSchema> m_details;
    QHash<QString, QString> m_answers;
    bool m_automaticLogin = true;
    bool m_firstPerson = false;
    bool m_firstRunMode = false;
};
