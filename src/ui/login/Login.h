#pragma once
// The login dialog: the provider (the classic driver names, the installed ODBC drivers
// and the built-in providers), the database file or data source, host, user name and
// password, the trusted connection, the saved connections and the remembered
// automatic login. Passwords are kept only in the secret store; without one the
// remember-password choices are off and disabled.
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/VantrellException.h"
#include "ui/framework/View.h"

class ISecretStore;
class QLabel;
class TDataController;
class TLiteCheckBox;
class TLiteComboBox;
class TLiteEdit;
class TLiteLabel;
class TLiteSpeedButton;
class TImageTiler;
class QPixmap;
class QShowEvent;

QUILLORY_UNIT_ERROR(ELoginError, "TFrmLogin::");

class TfrmLogin : public TViewDialog {
    Q_OBJECT
public:
    // The fixed entries at the top of the provider list and their driver names.
    static constexpr int kFixedEntries = 9;
    static constexpr int kOdbcDataSourceEntry = 5;
    static const QStringList& fixedEntries();
    static const QStringList& fixedDriverNames();
    // The provider text of a provider entry's text: a fixed entry's driver name, any
    // other entry as it stands.
    static QString providerOfEntry(const QString& entry);
    // A stored provider that can be used here: empty stays empty, a provider that is
    // not installed on this computer gives the default provider.
    static QString usableProvider(const QString& provider);

    // The secret store is the program's (TSecretStore) unless one is given (not owned).
    explicit TfrmLogin(QWidget* parent = nullptr, ISecretStore* secrets = nullptr);
    ~TfrmLogin() override;

    // Shows the dialog modally (loading and, after OK, saving the automatic login when
    // AutoSave is on); true when it was closed with OK.
    bool execute();
    // Copies provider, data source, host, user name, password and trusted connection
    // into the data controller, as the program does before opening it.
    void applyTo(TDataController& controller) const;
    // With the classic "ODBC" provider the data source name that the dialog keeps as
    // the database goes to Host, where the controller looks for it (when Host is empty).
    static void routeDataSourceName(TDataController& controller);

    QString getProvider() const;
    // Selects the entry of a provider text; a text that matches no entry raises 5603.
    void setProvider(const QString& value);
    QString getDatasource() const;
    void setDatasource(const QString& value);
    QString getHost() const;
    void setHost(const QString& value);
    QString getUsername() const;
    void setUsername(const QString& value);
    QString getPassword() const;
    void setPassword(const QString& value);
    // The remember-password or bypass button is down.
    bool getRememberPassword() const;
    // Ignored (stays off) while the secret store is unavailable.
    void setRememberPassword(bool value);
    bool getBypassNextTime() const;
    bool getUpdateDatabase() const;
    // The new-password edit's text while it is enabled, else empty.
    QString getNewPassword() const;
    bool getTrustedConnection() const;
    void setTrustedConnection(bool value);
    bool getAutoLogin() const;
    void setAutoLogin(bool value);
    bool getAutoSave() const { return m_autoSave; }
    void setAutoSave(bool value) { m_autoSave = value; }
    int getHelpContext() const { return m_helpContext; }
    void setHelpContext(int value);
    QString getHelpFile() const { return m_helpFile; }
    void setHelpFile(const QString& value) { m_helpFile = value; }
    QString getRegistryKey() const { return m_registryKey; }
    void setRegistryKey(const QString& value) { m_registryKey = value; }
    bool secretStoreAvailable() const { return m_secretsAvailable; }
    // The picture tiled behind the fields: the dialog's own unless another was set
    // before it is shown.
    void setBackgroundTile(const QPixmap& picture);
    static QPixmap backgroundPicture();
    TImageTiler* tiler() const { return m_tiler; }

    QString getDefaultProvider() const { return m_defaultProvider; }
    void setDefaultProvider(const QString& value);
    QString getDefaultHost() const { return m_defaultHost; }
    void setDefaultHost(const QString& value);
    QString getDefaultDatasource() const { return m_defaultDatasource; }
    void setDefaultDatasource(const QString& value);
    QString getDefaultUsername() const { return m_defaultUsername; }
    void setDefaultUsername(const QString& value);
    QString getDefaultPassword() const { return m_defaultPassword; }
    void setDefaultPassword(const QString& value);

    void setDirty(bool value) override;
    void enableControls() override;

    void restoreDefaults();
    void loadAutoLogin();
    void saveAutoLogin();
    void loadConnectionNames();
    // The connection named in the connection list; nothing when it does not exist.
    void loadConnection();
    void saveConnection();
    // The class name of an "OLE: " entry; raises 5604 (5605) when none matches.
    QString findOLEClassname(const QString& entry) const;
    // The entry opens a database file that the Find button can look for.
    bool isFileProvider(int index) const;

    // The provider list's entries, in order.
    QStringList providerEntries() const;
    QStringList dataSourceNames() const;
    QStringList connectionNames() const;

    // The controls, for the program's tests.
    TLiteComboBox* connectionList() const { return m_listConnection; }
    TLiteComboBox* providerList() const { return m_txtDatabase; }
    TLiteComboBox* dataSourceList() const { return m_listSource; }
    TLiteEdit* sourceEdit() const { return m_txtSource; }
    TLiteEdit* hostEdit() const { return m_txtHost; }
    TLiteEdit* usernameEdit() const { return m_txtUsername; }
    TLiteEdit* passwordEdit() const { return m_txtPassword; }
    TLiteEdit* newPasswordEdit() const { return m_txtNewPassword; }
    TLiteCheckBox* trustedConnectionBox() const { return m_chkTrustedConnection; }
    TLiteCheckBox* autoLoginBox() const { return m_chkAutoLogin; }
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }
    TLiteSpeedButton* newPasswordButton() const { return m_cmdNewPassword; }
    TLiteSpeedButton* useDefaultsButton() const { return m_cmdUseDefaults; }
    TLiteSpeedButton* bypassNextButton() const { return m_cmdBypassNext; }
    TLiteSpeedButton* saveConnectionButton() const { return m_cmdSaveConnection; }
    TLiteSpeedButton* findButton() const { return m_cmdFind; }
    TLiteSpeedButton* rememberPasswordButton() const { return m_cmdRememberPassword; }

    // What the Find button asks for a file (title, file name to start from, filter);
    // an empty answer keeps the text. An empty function restores the file dialog.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& fileName, const QString& filter)>;
    static void setFileChooser(FileChooser chooser);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void formShow();
    void getOLEProviders();
    void fillProviders();
    void updateDefaults();
    void cmdFindClick();
    void cmdHelpClick();
    void cmdSaveConnectionClick();
    void connectionChosen();
    void providerChosen();
    void changed();
    // Runs a handler of a control; an error is shown, never passed into the event loop.
    void handle(const std::function<void()>& body);

    ISecretStore* m_secrets;
    bool m_secretsAvailable = false;
    bool m_autoSave = false;
    int m_helpContext = 0;
    QString m_helpFile;
    QString m_registryKey;
    QString m_defaultProvider;
    QString m_defaultHost;
    QString m_defaultDatasource;
    QString m_defaultUsername;
    QString m_defaultPassword;
    QStringList m_oleDescriptions;
    QStringList m_oleClassNames;
    bool m_odbcSourceShown = false;

    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    TLiteSpeedButton* m_cmdNewPassword = nullptr;
    TLiteSpeedButton* m_cmdUseDefaults = nullptr;
    TLiteSpeedButton* m_cmdBypassNext = nullptr;
    TLiteSpeedButton* m_chkUpdateDatabase = nullptr;
    TLiteComboBox* m_listConnection = nullptr;
    TLiteSpeedButton* m_cmdSaveConnection = nullptr;
    TLiteEdit* m_txtHost = nullptr;
    TLiteComboBox* m_txtDatabase = nullptr;
    TLiteEdit* m_txtSource = nullptr;
    TLiteComboBox* m_listSource = nullptr;
    TLiteSpeedButton* m_cmdFind = nullptr;
    TLiteCheckBox* m_chkTrustedConnection = nullptr;
    TLiteEdit* m_txtUsername = nullptr;
    TLiteEdit* m_txtPassword = nullptr;
    TLiteSpeedButton* m_cmdRememberPassword = nullptr;
    TLiteEdit* m_txtNewPassword = nullptr;
    TLiteLabel* m_lblUsername = nullptr;
    TLiteLabel* m_lblPassword = nullptr;
    TLiteLabel* m_lblNewPassword = nullptr;
    TLiteLabel* m_txtNode = nullptr;
    TLiteCheckBox* m_chkAutoLogin = nullptr;
    TImageTiler* m_tiler = nullptr;
    bool m_tileSet = false;
};
