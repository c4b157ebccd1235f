/*
 * Builds and runs a database login dialog and turns what the user enters into connection settings.
 * The constructor creates the controls, then fills the lists of data sources, providers and saved
 * connections. execute() fills the fields from the stored automatic login when m_autoSave is set,
 * runs the dialog modally and stores the values again after OK; applyTo() hands them to a
 * TDataController. Stored logins and connections go through TLoginStore together with the secret
 * store. Rows of the provider list are compared by number, so the fixed entries must stay first
 * and in order.
 */
#include "ui/login/Login.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "data/DataController.h"
#include "data/Providers.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/System.h"
#include "platform/OdbcDrivers.h"
#include "platform/SecretStore.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"
#include "ui/login/ImageTiler.h"
#include "ui/login/LoginStore.h"

namespace {

// One chooser shared by every dialog, created at first use. It starts empty, and chooseFile()
// opens the Qt file dialog as long as it is.
TfrmLogin::FileChooser& fileChooser()
{
    static TfrmLogin::FileChooser chooser;
    return chooser;
}

QString chooseFile(QWidget* parent, const QString& title, const QString& fileName, const QString& filter)
{
    if (fileChooser())
        return fileChooser()(parent, title, fileName, filter);
    return QFileDialog::getOpenFileName(parent, title, fileName, filter);
}

TLiteSpeedButton* makeButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                             QStyle::StandardPixmap glyph)
{
    auto* button = new TLiteSpeedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    return button;
}

TLiteLabel* makeLabel(QWidget* parent, const QString& caption, QWidget* buddy)
{
    auto* label = new TLiteLabel(caption, parent);
    // The buddy receives the focus when the user presses the letter marked with & in the caption.
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Must keep the same order and length as fixedDriverNames(), because a position in one list is
// used as a position in the other. isFileProvider() and cmdFindClick() also test rows 3 and 7 by
// number, so a new entry in the middle would shift their meaning.
const QStringList& TfrmLogin::fixedEntries()
{
    static const QStringList entries = {
        QStringLiteral("DB2"),        QStringLiteral("Informix"),
        QStringLiteral("Interbase"),  QStringLiteral("MS Access"),
        QStringLiteral("SQL Server"), QStringLiteral("ODBC Data Source"),
        QStringLiteral("Oracle"),     QStringLiteral("Paradox, dBase or Foxbase"),
        QStringLiteral("Sybase"),
    };
    return entries;
}

// The driver name for each row of fixedEntries(): row 3, "MS Access", gives "MSACCESS", and row 7,
// "Paradox, dBase or Foxbase", gives "STANDARD".
const QStringList& TfrmLogin::fixedDriverNames()
{
    static const QStringList names = {
        QStringLiteral("DB2"),      QStringLiteral("INFORMIX"), QStringLiteral("INTRBASE"),
        QStringLiteral("MSACCESS"), QStringLiteral("MSSQL"),    QStringLiteral("ODBC"),
        QStringLiteral("ORACLE"),   QStringLiteral("STANDARD"), QStringLiteral("SYBASE"),
    };
    return names;
}

// Maps list text to a provider name: "SQL Server" becomes "MSSQL". Text that is not a fixed entry,
// such as an "ODBC: " row or a name that is already a driver name, comes back unchanged.
QString TfrmLogin::providerOfEntry(const QString& entry)
{
    const qsizetype index = fixedEntries().indexOf(entry);
    return index >= 0 ? fixedDriverNames().at(index) : entry;
}

QString TfrmLogin::usableProvider(const QString& provider)
{
    // Empty means that no provider was chosen and stays so; the default provider replaces only a
    // name that was given.
    if (provider.isEmpty())
        return provider;
    return TDataController::installedProviderOrDefault(providerOfEntry(provider));
}

// A null secrets selects the shared TSecretStore instance. A store passed in is kept by pointer,
// so it must last as long as the dialog uses it.
TfrmLogin::TfrmLogin(QWidget* parent, ISecretStore* secrets)
    : TViewDialog(parent, QStringLiteral("frmLogin")), m_secrets(secrets ? secrets : &TSecretStore::instance())
{
    failure::guarded<ELoginError>(5613, "FormCreate", [&] {
        m_registryKey = QStringLiteral("Software\\") + TSystem::instance().getCompanyName();
        // Has to be known before buildControls(), which switches off the remember-password buttons
        // when there is no store.
        m_secretsAvailable = m_secrets->isAvailable();
        setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" V. ") +
                       TSystem::instance().getVersionString(1));
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        buildControls();
        m_listSource->clear();
        int item = 0;
        for (const QString& source : TODBC::instance().getDataSources(1))
            m_listSource->addItem(source, QString(), item++);
        // A combo box selects its first row when items are added to an empty list. Without this
        // the first data source would look chosen although the user picked none.
        m_listSource->setCurrentIndex(-1);
        fillProviders();
        loadConnectionNames();
        // Also switches the save-connection button off, so this can run only after buildControls()
        // has made it.
        setDirty(false);
        updateDefaults();
        enableControls();
    });
}

TfrmLogin::~TfrmLogin()
{
    try {
        failure::guarded<ELoginError>(5612, "destroy", [&] {
            // The passwords typed do not outlive the dialog in its edits.
            m_txtPassword->clear();
            m_txtNewPassword->clear();
            // Takes the event filter off while panel and tiler both still exist; as children of
            // the dialog they are deleted later, by the base class destructors.
            m_tiler->setPanel(nullptr);
        });
    } catch (const std::exception& e) {
        // A destructor raises nothing further; the failure is noted for the developer.
        qWarning("%s", e.what());
    }
}

void TfrmLogin::showEvent(QShowEvent* event)
{
    TViewDialog::showEvent(event);
    // Goes through handle() so that a failure is shown to the user and does not travel out of a Qt
    // event handler.
    handle([this] { formShow(); });
}

void TfrmLogin::formShow()
{
    // This runs at every show, but a picture set earlier, here or by a caller of
    // setBackgroundTile(), is kept.
    if (!m_tileSet)
        setBackgroundTile(backgroundPicture());
}

QPixmap TfrmLogin::backgroundPicture()
{
    // A pale tile with a faint cross, so that the fields stay easy to read over it.
    QPixmap tile(48, 48);
    tile.fill(QColor(0xF4, 0xF7, 0xFA));
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE6, 0xEC, 0xF3));
    // The upright bar covers x 19 to 29 and y 10 to 38, the flat one below has the two ranges
    // swapped. Both are centred on (24, 24), which leaves a margin of 10 on each side of the 48
    // pixel tile.
    painter.drawRoundedRect(QRectF(19, 10, 10, 28), 2, 2);
    painter.drawRoundedRect(QRectF(10, 19, 28, 10), 2, 2);
    return tile;
}

// Creates the controls, arranges them, connects them and fixes the window size. The getters and
// setters work directly on the controls made here, so none of them may be called earlier. The
// lists are still empty at the end; the constructor fills them next.
void TfrmLogin::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The button bar.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlButtons"));
    bar->setAutoFillBackground(true);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    m_cmdOK = makeButton(this, "cmdOK", tr("&OK"), QStringLiteral("OK"), QStyle::SP_DialogOkButton);
    // The result that execute() looks for: the stored login is written only when the dialog ends
    // with it.
    m_cmdOK->setModalResult(mrOk);
    m_cmdCancel = makeButton(this, "cmdCancel", tr("&Cancel"), QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    m_cmdCancel->setModalResult(mrCancel);
    m_cmdHelp = makeButton(this, "cmdHelp", tr("&Help"), QStringLiteral("HELP!!!"), QStyle::SP_DialogHelpButton);
    m_cmdHelp->setHelp(true);
    m_cmdNewPassword = makeButton(this, "cmdNewPassword", tr("Ne&w Password"), QStringLiteral("Change Password"),
                                  QStyle::SP_FileDialogDetailedView);
    m_cmdNewPassword->setCheckable(true);
    m_cmdUseDefaults =
        makeButton(this, "cmdUseDefaults", tr("&Defaults"), QStringLiteral("Use Defaults"), QStyle::SP_BrowserReload);
    m_cmdBypassNext = makeButton(this, "cmdBypassNext", QString(), QStringLiteral("Bypass login screen next time"),
                                 QStyle::SP_MediaSkipForward);
    m_cmdBypassNext->setCheckable(true);
    // Hidden, but its checked state still counts in getRememberPassword() and getBypassNextTime().
    m_cmdBypassNext->hide();
    m_chkUpdateDatabase =
        makeButton(this, "chkUpdateDatabase", QString(), QStringLiteral("Update Database"), QStyle::SP_ArrowUp);
    m_chkUpdateDatabase->setCheckable(true);
    m_chkUpdateDatabase->hide();
    // The buttons were made as children of the dialog; adding them to this layout makes them
    // children of the bar.
    barLayout->addWidget(m_cmdOK);
    barLayout->addWidget(m_cmdCancel);
    barLayout->addStretch(1);
    barLayout->addWidget(m_cmdBypassNext);
    barLayout->addWidget(m_chkUpdateDatabase);
    barLayout->addWidget(m_cmdUseDefaults);
    barLayout->addWidget(m_cmdNewPassword);
    barLayout->addWidget(m_cmdHelp);
    outer->addWidget(bar);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    outer->addWidget(rule);

    // The fields.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlFields"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);

    m_listConnection = new TLiteComboBox(panel);
    m_listConnection->setObjectName(QStringLiteral("listConnection"));
    m_listConnection->setEditable(true);
    // With the default policy, pressing Enter would add the typed name to the list. Names are
    // meant to come from the store, through loadConnectionNames().
    m_listConnection->setInsertPolicy(QComboBox::NoInsert);
    m_cmdSaveConnection = makeButton(panel, "cmdSaveConnection", QString(), QStringLiteral("Save this Connection"),
                                     QStyle::SP_DialogSaveButton);
    m_txtDatabase = new TLiteComboBox(panel);
    m_txtDatabase->setObjectName(QStringLiteral("txtDatabase"));
    m_txtSource = new TLiteEdit(panel);
    m_txtSource->setObjectName(QStringLiteral("txtSource"));
    m_listSource = new TLiteComboBox(panel);
    m_listSource->setObjectName(QStringLiteral("listSource"));
    m_listSource->hide();
    m_cmdFind = makeButton(panel, "cmdFind", QString(), QStringLiteral("Find ..."), QStyle::SP_DirOpenIcon);
    m_txtHost = new TLiteEdit(panel);
    m_txtHost->setObjectName(QStringLiteral("txtHost"));
    m_chkTrustedConnection = new TLiteCheckBox(QStringLiteral("Use Windows NT Trusted Connection"), panel);
    m_chkTrustedConnection->setObjectName(QStringLiteral("chkTrustedConnection"));
    m_txtUsername = new TLiteEdit(panel);
    m_txtUsername->setObjectName(QStringLiteral("txtUsername"));
    m_txtPassword = new TLiteEdit(panel);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_cmdRememberPassword = makeButton(panel, "cmdRememberPassword", tr("&Remember"),
                                       QStringLiteral("Remember Password"), QStyle::SP_DialogApplyButton);
    m_cmdRememberPassword->setCheckable(true);
    m_txtNewPassword = new TLiteEdit(panel);
    m_txtNewPassword->setObjectName(QStringLiteral("txtNewPassword"));
    m_txtNewPassword->setEchoMode(QLineEdit::Password);
    m_chkAutoLogin = new TLiteCheckBox(
        QStringLiteral("Don't display this screen in the future (automatically login with these settings)"), panel);
    m_chkAutoLogin->setObjectName(QStringLiteral("chkAutoLogin"));

    m_lblUsername = makeLabel(panel, QStringLiteral("&Username:"), m_txtUsername);
    m_lblPassword = makeLabel(panel, QStringLiteral("&Password:"), m_txtPassword);
    m_lblNewPassword = makeLabel(panel, QStringLiteral("&New Password:"), m_txtNewPassword);
    auto* sourceLabel = makeLabel(panel, QStringLiteral("&Database:"), m_txtSource);
    m_txtNode = new TLiteLabel(panel);
    m_txtNode->setObjectName(QStringLiteral("txtNode"));

    // The edit and the data source list share this one place with equal stretch, and
    // enableControls() shows one or the other.
    auto* sourceRow = new QHBoxLayout;
    sourceRow->setSpacing(4);
    sourceRow->addWidget(m_txtSource, 1);
    sourceRow->addWidget(m_listSource, 1);
    sourceRow->addWidget(m_cmdFind);

    // The last widget of each grid line carries the row++, so keep it there when adding widgets.
    // On the first line the label and the list use row 0 and the save button moves the counter to
    // 1.
    int row = 0;
    grid->addWidget(makeLabel(panel, QStringLiteral("&Connection:"), m_listConnection), row, 0);
    grid->addWidget(m_listConnection, row, 1);
    grid->addWidget(m_cmdSaveConnection, row++, 2);
    grid->addWidget(makeLabel(panel, QStringLiteral("&Provider:"), m_txtDatabase), row, 0);
    grid->addWidget(m_txtDatabase, row++, 1);
    grid->addWidget(sourceLabel, row, 0);
    grid->addLayout(sourceRow, row++, 1);
    grid->addWidget(makeLabel(panel, QStringLiteral("&Host:"), m_txtHost), row, 0);
    grid->addWidget(m_txtHost, row++, 1);
    grid->addWidget(m_chkTrustedConnection, row++, 1);
    grid->addWidget(m_lblUsername, row, 0);
    grid->addWidget(m_txtUsername, row++, 1);
    grid->addWidget(m_lblPassword, row, 0);
    grid->addWidget(m_txtPassword, row, 1);
    grid->addWidget(m_cmdRememberPassword, row++, 2);
    grid->addWidget(m_lblNewPassword, row, 0);
    grid->addWidget(m_txtNewPassword, row++, 1);
    grid->addWidget(new TLiteLabel(QStringLiteral("Node:"), panel), row, 0);
    grid->addWidget(m_txtNode, row++, 1);
    grid->addWidget(m_chkAutoLogin, row++, 0, 1, 3);
    // By now row is the number of the empty line after the last one, which takes up any spare
    // height.
    grid->setRowStretch(row, 1);
    outer->addWidget(panel, 1);
    m_tiler = new TImageTiler(this);
    // The tiler has no picture yet and draws nothing until formShow() or a caller of
    // setBackgroundTile() supplies one.
    m_tiler->setPanel(panel);

    // Each call puts its second widget right after its first, so the calls must form one chain in
    // this order. Hidden or disabled widgets are passed over when the user tabs, which is why both
    // m_txtSource and m_listSource can be in it.
    setTabOrder(m_listConnection, m_txtDatabase);
    setTabOrder(m_txtDatabase, m_txtSource);
    setTabOrder(m_txtSource, m_listSource);
    setTabOrder(m_listSource, m_txtHost);
    setTabOrder(m_txtHost, m_chkTrustedConnection);
    setTabOrder(m_chkTrustedConnection, m_txtUsername);
    setTabOrder(m_txtUsername, m_txtPassword);
    setTabOrder(m_txtPassword, m_txtNewPassword);
    setTabOrder(m_txtNewPassword, m_chkAutoLogin);

    // The change handlers: what the user does makes the dialog dirty.
    connect(m_txtHost, &QLineEdit::textEdited, this, [this] { changed(); });
    // textEdited and activated fire for the user's input but not for setText() or
    // setCurrentIndex(). With textChanged, filling the fields from a saved connection would count
    // as an edit.
    connect(m_txtSource, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_txtUsername, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_txtPassword, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_listSource, &QComboBox::activated, this, [this] { changed(); });
    connect(m_txtDatabase, &QComboBox::activated, this, [this] { providerChosen(); });
    // Only pressing the button counts as a change; releasing it leaves the dirty flag alone.
    connect(m_cmdRememberPassword, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            changed();
    });
    connect(m_chkTrustedConnection, &QCheckBox::toggled, this, [this] { handle([this] { enableControls(); }); });
    connect(m_cmdNewPassword, &QToolButton::toggled, this, [this] { handle([this] { enableControls(); }); });
    connect(m_cmdUseDefaults, &TLiteSpeedButton::OnClick, this, [this] { handle([this] { restoreDefaults(); }); });
    connect(m_cmdBypassNext, &TLiteSpeedButton::OnClick, this, [this] { handle([this] { restoreDefaults(); }); });
    connect(m_cmdFind, &TLiteSpeedButton::OnClick, this, [this] { handle([this] { cmdFindClick(); }); });
    connect(m_cmdHelp, &TLiteSpeedButton::OnClick, this, [this] { handle([this] { cmdHelpClick(); }); });
    connect(m_cmdSaveConnection, &TLiteSpeedButton::OnClick, this,
            [this] { handle([this] { cmdSaveConnectionClick(); }); });
    connect(m_listConnection, &QComboBox::activated, this, [this] { handle([this] { connectionChosen(); }); });

    // The remember-password choices need a secret store.
    if (!m_secretsAvailable) {
        const QString why = QStringLiteral(" (no secret store is available, so passwords are not kept)");
        // Both buttons are switched off, since getRememberPassword() accepts either of them.
        for (TLiteSpeedButton* button : {m_cmdRememberPassword, m_cmdBypassNext}) {
            button->setChecked(false);
            button->setEnabled(false);
            button->setToolTip(button->toolTip() + why);
        }
    }

    // Takes the larger value in each direction: a size hint of 580 by 340 gives 601 by 340.
    const QSize size = sizeHint().expandedTo(QSize(601, 315));
    setFixedSize(size);
    // Needs the final size, so it follows setFixedSize(). On a free area of 1920 by 1040 at the
    // origin, the centre is (959, 519); a dialog of 601 by 315 has its own centre at (300, 157)
    // and is moved to (659, 362).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Fills two lists that run in parallel: setProvider() and findOLEClassname() find a position in
// one and read the other there. Each name must therefore be added to both. They are cleared first,
// so a second call does not double the entries.
void TfrmLogin::getOLEProviders()
{
    failure::guarded<ELoginError>(5611, "getOLEProviders", [&] {
        m_oleDescriptions.clear();
        m_oleClassNames.clear();
        // The built-in providers whose database driver is present on this computer.
        for (const QString& name : {providers::kSQLiteProvider, providers::kPostgreSQLProvider}) {
            if (!TDataController::isProviderInstalled(QStringLiteral("OLE: ") + name))
                continue;
            m_oleDescriptions << name;
            m_oleClassNames << name;
        }
    });
}

// The order of the three groups matters. The fixed entries take rows 0 to 8, and getProvider() and
// isFileProvider() treat the rows after them by their text, with an "ODBC: " or "OLE: " prefix.
void TfrmLogin::fillProviders()
{
    m_txtDatabase->clear();
    int item = 0;
    for (const QString& entry : fixedEntries())
        m_txtDatabase->addItem(entry, QString(), item++);
    for (const QString& driver : TODBC::instance().getDrivers())
        m_txtDatabase->addItem(QStringLiteral("ODBC: ") + driver, QString(), item++);
    // Must run before the loop below, which reads the descriptions it collects.
    getOLEProviders();
    for (const QString& description : m_oleDescriptions)
        m_txtDatabase->addItem(QStringLiteral("OLE: ") + description, QString(), item++);
    // Undoes the selection of the first row that comes with filling an empty combo box, so that
    // getProvider() returns an empty name until a provider is chosen.
    m_txtDatabase->setCurrentIndex(-1);
}

void TfrmLogin::loadConnectionNames()
{
    // Clearing the list and deselecting the row both empty the edit of an editable combo box. The
    // typed name is saved here and put back last, so saving a new connection does not wipe its
    // name from the screen.
    const QString typed = m_listConnection->currentText();
    m_listConnection->clear();
    int item = 0;
    for (const QString& name : TLoginStore::connectionNames())
        m_listConnection->addItem(name, QString(), item++);
    m_listConnection->setCurrentIndex(-1);
    m_listConnection->setEditText(typed);
}

// Returns true only for OK. A new password left from an earlier run is cleared first. With
// m_autoSave the stored login fills the fields before the dialog runs, and it is rewritten only
// after OK, so Cancel leaves it as it was.
bool TfrmLogin::execute()
{
    m_txtNewPassword->clear();
    enableControls();
    if (m_autoSave)
        loadAutoLogin();
    const bool ok = IModalRunner::current().run(*this) == mrOk;
    if (m_autoSave && ok)
        saveAutoLogin();
    return ok;
}

// Copies the dialog's connection values into the controller. The new password and the automatic
// login, bypass and update choices are not passed on; a caller that needs them asks the getters.
void TfrmLogin::applyTo(TDataController& controller) const
{
    controller.setProvider(getProvider());
    controller.setDatasource(getDatasource());
    controller.setHost(getHost());
    controller.setUsername(getUsername());
    controller.setPassword(getPassword());
    controller.setTrustedConnection(getTrustedConnection());
    // Comes last because it reads the provider, host and data source set above.
    routeDataSourceName(controller);
}

void TfrmLogin::routeDataSourceName(TDataController& controller)
{
    // The dialog takes an ODBC data source name where the other providers take their
    // database; the controller opens a data source by the name in Host.
    if (controller.getProvider() == QLatin1String("ODBC") && controller.getHost().isEmpty()) {
        // The name is moved, not copied: provider "ODBC" with data source "Sales" and no host ends
        // as host "Sales" and an empty data source. When a host was given, both values stay as
        // they are.
        controller.setHost(controller.getDatasource());
        controller.setDatasource(QString());
    }
}

// Gives the name a controller expects, by row: nothing selected gives an empty string, row 4 gives
// "MSSQL", an "OLE: " row gives the prefix plus the class name, and an "ODBC: " row gives its text
// as shown.
QString TfrmLogin::getProvider() const
{
    return failure::guarded<ELoginError>(5606, "getProvider", [&] {
        const int index = m_txtDatabase->currentIndex();
        if (index < 0)
            return QString();
        if (index < kFixedEntries)
            return fixedDriverNames().at(index);
        const QString entry = m_txtDatabase->itemText(index);
        if (entry.startsWith(QLatin1String("OLE: ")))
            return QStringLiteral("OLE: ") + findOLEClassname(entry);
        return entry;
    });
}

// Accepts a driver name ("MSSQL"), the text of a row ("SQL Server" or an "ODBC: " entry), or "OLE:
// " followed by a class name. Driver names are tried first, because their position is the row
// number; anything else is searched for in the list.
void TfrmLogin::setProvider(const QString& value)
{
    failure::guarded<ELoginError>(5603, "setProvider", [&] {
        int index = static_cast<int>(fixedDriverNames().indexOf(value));
        if (index < 0) {
            if (!value.startsWith(QLatin1String("OLE:"))) {
                index = m_txtDatabase->findText(value, Qt::MatchExactly);
            } else {
                // mid(5) drops the five characters of "OLE: ". The class name is then turned into
                // its description, which is what the row shows.
                const qsizetype ole = m_oleClassNames.indexOf(value.mid(5));
                index = ole >= 0
                    ? m_txtDatabase->findText(QStringLiteral("OLE: ") + m_oleDescriptions.at(ole), Qt::MatchExactly)
                    : m_txtDatabase->findText(value, Qt::MatchExactly);
            }
        }
        // Selected before the check, so an unknown name leaves no row chosen and then raises the
        // error. An empty name also clears the selection, but without an error.
        m_txtDatabase->setCurrentIndex(index);
        if (!value.isEmpty() && index < 0)
            throw ELoginError(QStringLiteral("setProvider - Invalid Data Provider name: ") + value, 5602);
        enableControls();
    });
}

// Expects the full text of a list row, prefix included, and finds the class name at the same
// position as the description. A description that getOLEProviders() did not collect raises error
// 5605.
QString TfrmLogin::findOLEClassname(const QString& entry) const
{
    return failure::guarded<ELoginError>(5604, "findOLEClassname", [&] {
        const qsizetype index = m_oleDescriptions.indexOf(entry.mid(5));
        if (index < 0)
            throw ELoginError(QStringLiteral("findOLEClassName - no OLE Class matches ") + entry, 5605);
        return m_oleClassNames.at(index);
    });
}

// The list counts only while it is shown and has a row selected. Otherwise the edit's text is
// returned even if the edit is hidden, so a data source name that is missing from this computer's
// list still comes back as it was set.
QString TfrmLogin::getDatasource() const
{
    if (m_odbcSourceShown && m_listSource->currentIndex() >= 0)
        return m_listSource->currentText();
    return m_txtSource->text();
}

void TfrmLogin::setDatasource(const QString& value)
{
    failure::guarded<ELoginError>(5600, "setDatasource", [&] {
        // The value goes to both the edit and the list, because the provider that decides which
        // one shows may be set later: loadAutoLogin() sets the data source first, loadConnection()
        // the provider first.
        m_txtSource->setText(value);
        // A data source chosen before goes when the value names none.
        m_listSource->setCurrentIndex(m_listSource->findText(value, Qt::MatchExactly));
    });
}

QString TfrmLogin::getHost() const
{
    return m_txtHost->text();
}
void TfrmLogin::setHost(const QString& value)
{
    m_txtHost->setText(value);
}
QString TfrmLogin::getUsername() const
{
    return m_txtUsername->text();
}
void TfrmLogin::setUsername(const QString& value)
{
    m_txtUsername->setText(value);
}
QString TfrmLogin::getPassword() const
{
    return m_txtPassword->text();
}
void TfrmLogin::setPassword(const QString& value)
{
    m_txtPassword->setText(value);
}

// Bypassing the login next time implies remembering the password, so either button is enough.
bool TfrmLogin::getRememberPassword() const
{
    return m_cmdRememberPassword->isChecked() || m_cmdBypassNext->isChecked();
}

void TfrmLogin::setRememberPassword(bool value)
{
    // Without a secret store the button stays up, whatever the caller asks for.
    m_cmdRememberPassword->setChecked(value && m_secretsAvailable);
}

bool TfrmLogin::getBypassNextTime() const
{
    return m_cmdBypassNext->isChecked();
}
bool TfrmLogin::getUpdateDatabase() const
{
    return m_chkUpdateDatabase->isChecked();
}

// Text typed earlier stays in the edit when New Password is released or a trusted connection is
// chosen; testing the enabled state keeps it from being used.
QString TfrmLogin::getNewPassword() const
{
    return m_txtNewPassword->isEnabled() ? m_txtNewPassword->text() : QString();
}

bool TfrmLogin::getTrustedConnection() const
{
    return m_chkTrustedConnection->isChecked();
}

void TfrmLogin::setTrustedConnection(bool value)
{
    m_chkTrustedConnection->setChecked(value);
    // Called directly because toggled does not fire when the box already had this value.
    enableControls();
}

bool TfrmLogin::getAutoLogin() const
{
    return m_chkAutoLogin->isChecked();
}
void TfrmLogin::setAutoLogin(bool value)
{
    m_chkAutoLogin->setChecked(value);
}

// Zero or less means that there is no help topic: the button is disabled and cmdHelpClick() does
// nothing.
void TfrmLogin::setHelpContext(int value)
{
    m_helpContext = value;
    m_cmdHelp->setEnabled(value > 0);
}

// Like the other default setters, this stores the value and updates the Defaults button but leaves
// the field alone. Defaults reach the fields through restoreDefaults(), or through loadAutoLogin()
// where a stored value is absent.
void TfrmLogin::setDefaultProvider(const QString& value)
{
    m_defaultProvider = value;
    updateDefaults();
}

void TfrmLogin::setDefaultHost(const QString& value)
{
    m_defaultHost = value;
    updateDefaults();
}

void TfrmLogin::setDefaultDatasource(const QString& value)
{
    m_defaultDatasource = value;
    updateDefaults();
}

void TfrmLogin::setDefaultUsername(const QString& value)
{
    m_defaultUsername = value;
    updateDefaults();
}

void TfrmLogin::setDefaultPassword(const QString& value)
{
    m_defaultPassword = value;
    updateDefaults();
}

void TfrmLogin::updateDefaults()
{
    // One default is enough to enable the button, even though pressing it sets all five fields.
    m_cmdUseDefaults->setEnabled(!m_defaultProvider.isEmpty() || !m_defaultHost.isEmpty() ||
                                 !m_defaultDatasource.isEmpty() || !m_defaultUsername.isEmpty() ||
                                 !m_defaultPassword.isEmpty());
    m_cmdHelp->setEnabled(m_helpContext > 0);
}

// Ties the save-connection button to the dirty flag: an edit enables it, and loading or saving a
// connection disables it again.
void TfrmLogin::setDirty(bool value)
{
    TViewDialog::setDirty(value);
    m_cmdSaveConnection->setEnabled(value);
}

// The other fixed rows, and -1 for no selection, are not file based. Rows after the fixed ones are
// judged by their text: "Jet" must match in case, "SQLite" may be written either way.
bool TfrmLogin::isFileProvider(int index) const
{
    if (index == 3 || index == 7)  // MS Access; Paradox, dBase or Foxbase
        return true;
    if (index < kFixedEntries || index >= m_txtDatabase->count())
        return false;
    const QString entry = m_txtDatabase->itemText(index);
    return entry.contains(QLatin1String("Jet")) || entry.contains(QLatin1String("SQLite"), Qt::CaseInsensitive);
}

// Brings the controls into line with the selected provider, the trusted connection box and the New
// Password button. It works from their present state alone, so it can be called at any time and
// repeatedly. Code that changes one of the three must see that it runs afterwards.
void TfrmLogin::enableControls()
{
    failure::guarded<ELoginError>(5608, "enableControls", [&] {
        const int index = m_txtDatabase->currentIndex();
        m_cmdFind->setEnabled(isFileProvider(index));
        // getDatasource() reads this flag to choose between the list and the edit, so it must
        // follow each change of provider.
        m_odbcSourceShown = index == kOdbcDataSourceEntry;
        m_listSource->setVisible(m_odbcSourceShown);
        m_txtSource->setVisible(!m_odbcSourceShown);
        m_cmdFind->setVisible(!m_odbcSourceShown);
        const bool credentials = !m_chkTrustedConnection->isChecked();
        m_txtUsername->setEnabled(credentials);
        m_lblUsername->setEnabled(credentials);
        m_txtPassword->setEnabled(credentials);
        m_lblPassword->setEnabled(credentials);
        m_cmdNewPassword->setEnabled(credentials);
        // Read after the button was enabled or disabled just above. With a trusted connection a
        // pressed button stays pressed but no longer counts, and the new password field is
        // switched off with it.
        const bool newPassword = m_cmdNewPassword->isChecked() && m_cmdNewPassword->isEnabled();
        m_lblNewPassword->setEnabled(newPassword);
        m_txtNewPassword->setEnabled(newPassword);
    });
}

void TfrmLogin::restoreDefaults()
{
    failure::guarded<ELoginError>(5614, "restoreDefaults", [&] {
        // Comes first because it raises an error for a provider that is not in the list; the other
        // fields then keep their contents. A default that is empty clears its field.
        setProvider(m_defaultProvider);
        setDatasource(m_defaultDatasource);
        setHost(m_defaultHost);
        setUsername(m_defaultUsername);
        setPassword(m_defaultPassword);
        enableControls();
    });
}

// Fills the fields from the stored login. Without one they stay untouched; with one, each value
// that is absent from it is replaced by its default, or by false for the two check states.
void TfrmLogin::loadAutoLogin()
{
    TAutoLoginValues values;
    if (!TLoginStore::loadAutoLogin(m_registryKey, values, *m_secrets))
        return;
    setDatasource(values.datasource.value_or(m_defaultDatasource));
    // A provider that is not installed here gives way to the default, so the dialog shows.
    setProvider(usableProvider(values.provider.value_or(m_defaultProvider)));
    setHost(values.host.value_or(m_defaultHost));
    setUsername(values.username.value_or(m_defaultUsername));
    // Must come before the password. The test below asks the buttons and not the stored value, so
    // without a secret store a stored "remember" has no effect and the password edit is left
    // alone.
    setRememberPassword(values.rememberPassword.value_or(false));
    if (getRememberPassword())
        setPassword(values.password.value_or(m_defaultPassword));
    setTrustedConnection(values.trustedConnection.value_or(false));
}

void TfrmLogin::saveAutoLogin()
{
    TAutoLoginValues values;
    values.datasource = getDatasource();
    values.provider = getProvider();
    values.host = getHost();
    values.username = getUsername();
    values.trustedConnection = getTrustedConnection();
    // The password is put into the values only when it is to be remembered; otherwise that field
    // stays unset. The optional tested next always holds a value, because it is assigned here.
    values.rememberPassword = getRememberPassword() && m_secretsAvailable;
    if (*values.rememberPassword)
        values.password = getPassword();
    TLoginStore::saveAutoLogin(m_registryKey, values, *m_secrets);
}

void TfrmLogin::saveConnection()
{
    const QString name = m_listConnection->currentText();
    TSavedConnection connection;
    connection.host = getHost();
    // Stores the text of the row, "SQL Server" for example, and not the driver name "MSSQL" that
    // saveAutoLogin() stores. loadConnection() does the mapping when it reads the text back.
    connection.database = m_txtDatabase->currentText();
    // The database the dialog shows: a data source chosen from the list counts only while
    // the list stands in its place.
    connection.source = getDatasource();
    connection.username = getUsername();
    connection.password = getPassword();
    // Only the Remember button counts here, unlike in getRememberPassword(), which accepts the
    // bypass button too.
    const bool remember = m_cmdRememberPassword->isChecked() && m_secretsAvailable;
    const bool kept = TLoginStore::saveConnection(name, connection, remember, *m_secrets);
    // A name already in the list was overwritten in the store, so the list needs no reload.
    if (m_listConnection->findText(name, Qt::MatchExactly) < 0)
        loadConnectionNames();
    setDirty(false);
    // A password that was not kept is worth a warning only if the user asked for it to be
    // remembered.
    if (remember && !kept)
        TfrmMessageDlg::showMessage(QStringLiteral("The connection \"") + name +
                                        QStringLiteral("\" was saved, but its password could not be kept in the "
                                                       "secret store: it will have to be typed again."),
                                    mkWarning, mbOK, 0);
}

void TfrmLogin::loadConnection()
{
    TSavedConnection connection;
    // A name that cannot be loaded leaves the fields and the dirty flag as they are.
    if (!TLoginStore::loadConnection(m_listConnection->currentText(), connection, *m_secrets))
        return;
    setHost(connection.host);
    // A provider that is not installed here gives way to the default.
    const QString provider = usableProvider(connection.database);
    // If the saved provider is usable, its saved text is passed on, and setProvider() finds the
    // row by that text. If "SQL Server" maps to "MSSQL" but another provider comes back, that
    // provider's name is passed instead.
    setProvider(provider == providerOfEntry(connection.database) ? connection.database : provider);
    setDatasource(connection.source);
    setUsername(connection.username);
    setPassword(connection.password);
    // Leaves the dialog unmodified, so that choosing another connection next loads that one too.
    setDirty(false);
}

void TfrmLogin::cmdSaveConnectionClick()
{
    if (m_listConnection->currentText().isEmpty()) {
        TfrmMessageDlg::showMessage(QStringLiteral("Provide a Connection Name first."), mkWarning, mbOK, 20);
        return;
    }
    saveConnection();
}

void TfrmLogin::connectionChosen()
{
    // Edits that are not yet saved are kept: choosing a name then only picks the name they will be
    // saved under.
    if (!isDirty())
        loadConnection();
}

// Runs when the user picks a row, not when setProvider() selects one. handle() is the outer layer,
// so an error leaving guarded() is shown and does not reach Qt.
void TfrmLogin::providerChosen()
{
    handle([this] {
        failure::guarded<ELoginError>(5610, "txtDatabaseClick", [&] {
            changed();
            enableControls();
        });
    });
}

void TfrmLogin::changed()
{
    setDirty(true);
}

void TfrmLogin::cmdFindClick()
{
    failure::guarded<ELoginError>(5609, "cmdFindClick", [&] {
        const int index = m_txtDatabase->currentIndex();
        // No selection is turned away by isFileProvider(), and row 7 is turned away by its number,
        // so only Access and SQLite databases need a filter below.
        if (!isFileProvider(index) || index == 7)
            return;
        const QString filter = index == 3 || m_txtDatabase->itemText(index).contains(QLatin1String("Jet"))
            ? QStringLiteral("Access Databases (*.mdb);;All Files (*)")
            : QStringLiteral("SQLite Databases (*.db *.sqlite *.sqlite3);;All Files (*)");
        const QString file = chooseFile(this, QStringLiteral("Select Database"), m_txtSource->text(), filter);
        // An empty name means that the user cancelled; the present database stays.
        if (file.isEmpty())
            return;
        m_txtSource->setText(file);
        // setText() does not fire textEdited, so the change has to be reported by hand.
        changed();
    });
}

void TfrmLogin::cmdHelpClick()
{
    if (m_helpContext > 0)
        HtmlHelp(this, m_helpFile, HH_HELP_CONTEXT, m_helpContext);
}

// Runs the body of a slot and shows what it throws, since an exception must not pass through Qt's
// event loop. TVantrellException is caught ahead of std::exception so that its own show() is used;
// other standard exceptions appear as a plain error message.
void TfrmLogin::handle(const std::function<void()>& body)
{
    try {
        body();
    } catch (const TVantrellException& e) {
        e.show();
    } catch (const std::exception& e) {
        TfrmMessageDlg::showMessage(exceptionMessage(e), mkError, mbOK, 0);
    }
}

// Lists the texts in row order, so a position in the result equals the row number in the provider
// list.
QStringList TfrmLogin::providerEntries() const
{
    QStringList entries;
    for (int i = 0; i < m_txtDatabase->count(); ++i)
        entries << m_txtDatabase->itemText(i);
    return entries;
}

QStringList TfrmLogin::dataSourceNames() const
{
    QStringList names;
    for (int i = 0; i < m_listSource->count(); ++i)
        names << m_listSource->itemText(i);
    return names;
}

QStringList TfrmLogin::connectionNames() const
{
    QStringList names;
    for (int i = 0; i < m_listConnection->count(); ++i)
        names << m_listConnection->itemText(i);
    return names;
}

void TfrmLogin::setBackgroundTile(const QPixmap& picture)
{
    failure::guarded<ELoginError>(5607, "formShow", [&] {
        // Set for any caller, so a picture supplied before the first show is not replaced by the
        // default one in formShow().
        m_tileSet = true;
        m_tiler->setGraphic(picture);
        m_tiler->paint();
    });
}

// Replaces the file dialog for all login dialogs, not just one. Passing an empty chooser brings
// the Qt file dialog back.
void TfrmLogin::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}
