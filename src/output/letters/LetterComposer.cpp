/*
 * Turns a letter into an HTML page, files its text in the database and keeps the page on show in a
 * browser window. compose() and recompose() both write a fresh file first, then store the text,
 * and only then touch what the user sees; a failure before that point discards the new file. While
 * writeLetter() runs, m_page points to its page writer, and the emitting hooks work only during
 * that time. m_letterFile is set once the first filing has succeeded and so tells a first
 * composition from a later one. After the window opens, the controller's life is tied to it.
 */
#include "output/letters/LetterComposer.h"

#include <QFile>

#include <cstdio>

#include "data/DataController.h"
#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "foundation/VantrellException.h"
#include "platform/Clock.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/web/Browser.h"
#include "ui/web/Css.h"
#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"

QUILLORY_UNIT_ERROR(ELetterComposerError, "TLetterComposerController::");

namespace {

// Shared by all letters and created on first use, so it does not depend on the initialisation
// order of other statics. An empty function means that no preferences window is installed.
TLetterComposerController::TPreferencesRunner& preferencesRunner()
{
    static TLetterComposerController::TPreferencesRunner runner;
    return runner;
}

bool& lettersShown()
{
    static bool shown = true;
    return shown;
}

// The non-breaking space gives the row its height; an empty cell could collapse.
const QString kRow = QStringLiteral("<tr><td>&nbsp;</td></tr>");

// The content goes in as markup, so callers must pass anything stored or typed by a user through
// text() first.
QString cell(const QString& cssClass, const QString& html)
{
    return QStringLiteral("<tr><td class=\"") + cssClass + QStringLiteral("\">") + html + QStringLiteral("</td></tr>");
}

// A page file of the program that is not shown after all goes at once.
void discardPageFile(const QString& path)
{
    // Both the file on disk and its entry in the page file list go.
    QFile::remove(path);
    TPageFiles::remove(path);
}

}  // namespace

// The folder setting and "Letter" are joined without a separator, so the setting has to end in
// one: "/r/" gives "/r/Letter". The record is only prepared in memory here; nothing is stored
// before compose().
TLetterComposerController::TLetterComposerController()
    : m_fileBase(setting(QStringLiteral("ReportFolder")) + QStringLiteral("Letter")),
      m_correspondence(std::make_unique<TCorrespondenceSchema>())
{
    m_correspondence->reset();
    m_correspondence->setDateSent(toDateTimeSerial(TClock::now()));
    m_correspondence->setIsOpen(true);
}

TLetterComposerController::~TLetterComposerController()
{
    if (m_browser) {
        // Disconnected first, so that closing the window below cannot call browserGone() on a
        // controller already being destroyed.
        disconnect(m_browser, nullptr, this, nullptr);
        // The shared window may meanwhile show another controller's page, which must then keep its
        // place.
        if (m_browser->controller() == this) {
            deactivate();
            m_browser->setController(nullptr);
        }
        // A window of the letter's own goes with it; the shared window stays open.
        if (m_ownsBrowser) {
            // Both switches are set before close(), so that they are in force while the window
            // closes; openBrowser() had turned the print reminder on.
            m_browser->setForwardingSuppressed(true);
            m_browser->setPrintReminder(false);
            m_browser->close();
        }
    }
}

void TLetterComposerController::setCaption(const QString& subject)
{
    m_caption = QStringLiteral("Letter Composer - ") + subject;
}

TLetterAddressee& TLetterComposerController::addressee(int slot)
{
    // Slots count from 1 while the array counts from 0: slot 3 is index 2, and 0 or 4 raises an
    // error.
    if (slot < 1 || slot > kSlots)
        throw ELetterComposerError(QStringLiteral("addressee - there is no addressee slot %1").arg(slot), 0);
    return m_addressees[slot - 1];
}

void TLetterComposerController::setPreferencesRunner(TPreferencesRunner runner)
{
    preferencesRunner() = std::move(runner);
}

void TLetterComposerController::setShowLetters(bool show)
{
    lettersShown() = show;
}

// --- Settings and texts ---

QString TLetterComposerController::setting(const QString& key)
{
    return TSettingsGateway().getPermanentValue(key);
}

bool TLetterComposerController::settingBool(const QString& key)
{
    return TToolbox::toBoolean(setting(key));
}

int TLetterComposerController::settingInt(const QString& key)
{
    return TToolbox::toInteger(setting(key));
}

QString TLetterComposerController::text(const QString& value)
{
    return TToolbox::HTMLEncode(value);
}

void TLetterComposerController::emitLine(const QString& line)
{
    page().emitLine(line);
}

void TLetterComposerController::emitBlankRow()
{
    emitLine(kRow);
}

QString TLetterComposerController::longDate(TDateTime value, const QString& format)
{
    return TDate::isDateSet(value) ? TDate(value).asFormattedString(format) : QString();
}

TLetterAddressee TLetterComposerController::addresseeAt(const QString& name, const QString& attention,
                                                        const QString& address1, const QString& address2,
                                                        const QString& city, const QString& state,
                                                        const QString& postalCode)
{
    // Filled by position, so the values must follow the declaration order of TLetterAddressee. The
    // bar code uses the first address line, not the second.
    return TLetterAddressee{name, attention, address1,   address2,
                            city, state,     postalCode, barcodeDigits(postalCode, address1)};
}

// Builds one style rule as text. Padding only lines up the braces and never cuts: at width 11,
// "td.Heading" with ten characters gets one space and "td.BodyText" none.
QString TLetterComposerController::letterRule(const QString& selector, int selectorWidth, const QString& familyKey,
                                              const QString& declarations)
{
    const QString family = css::fontFamily(setting(familyKey));
    return QStringLiteral("\t") + selector.leftJustified(selectorWidth) + QStringLiteral(" { font-family: ") +
        (family.isEmpty() ? QStringLiteral("serif") : family) + QStringLiteral("; line-height: 120%; ") + declarations +
        QStringLiteral(" }");
}

// The class names here must match those that the rows use through cell(). The base emitStyles()
// adds nothing, so a letter class that wants these rules calls this from its own emitStyles(),
// when the page writer is already set.
void TLetterComposerController::appendLetterStyles(int selectorWidth)
{
    const QString body = QStringLiteral("LetterBodyTypeface.Name");
    const QString plain =
        QStringLiteral("font-size: 10pt; background-color: white; color: black; vertical-align: middle;");
    page().appendStyle(letterRule(QStringLiteral("td.BodyText"), selectorWidth, body, plain));
    page().appendStyle(letterRule(QStringLiteral("td.BoldText"), selectorWidth, body,
                                  QStringLiteral("font-size: 10pt; background-color: white; color: black; "
                                                 "font-weight: bold; vertical-align: middle;")));
    page().appendStyle(letterRule(QStringLiteral("td.Heading"), selectorWidth,
                                  QStringLiteral("LetterHeadTypeface.Name"),
                                  QStringLiteral("font-size: 12pt; background-color: white; color: black; "
                                                 "text-align: center; vertical-align: middle;")));
    page().appendStyle(letterRule(QStringLiteral("td.Postnet"), selectorWidth, QStringLiteral("BarcodeFont"), plain));
}

// Guards against writing outside a composition: m_page is null except while writeLetter() runs.
THTTP& TLetterComposerController::page()
{
    if (!m_page)
        throw ELetterComposerError(QStringLiteral("page - no letter is being written"), 0);
    return *m_page;
}

// --- Bar code helpers ---

QString TLetterComposerController::extractDigits(const QString& value)
{
    QString digits;
    for (const QChar c : value) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || digits.size() == 2)
            break;
        digits += c;
    }
    return digits;
}

// For "12345" the sum is 15, so the digit is 10 - 5 = 5. The outer remainder handles sums that are
// already multiples of 10: "55" gives 10 - 0 = 10, which becomes 0. An empty text gives 0 as well.
QString TLetterComposerController::postnetCheckDigit(const QString& digits)
{
    int sum = 0;
    for (const QChar c : digits)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            sum += c.unicode() - u'0';
    return QString::number((10 - sum % 10) % 10);
}

QString TLetterComposerController::barcodeDigits(const QString& postalCode, const QString& address1)
{
    // Only the digits count, so "12345-6789" and "123456789" are treated alike.
    QString d;
    for (const QChar c : postalCode)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    // "12345" yields "123455", its check digit being 5. Any length other than 5 or 9 leaves the
    // digits empty, and the result is then just the check digit "0".
    QString digits;
    if (d.size() == 9)
        digits = d + extractDigits(address1);
    else if (d.size() == 5)
        digits = d;
    return digits + postnetCheckDigit(digits);
}

// --- The frame's parts ---

void TLetterComposerController::emitLetterhead(const TLetterAddressee& to)
{
    const QString firstName = setting(QStringLiteral("FirstName"));
    const QString lastName = setting(QStringLiteral("LastName"));
    const QString address = setting(QStringLiteral("Address"));
    const QString city = setting(QStringLiteral("City"));
    const QString state = setting(QStringLiteral("State"));
    const QString postalCode = setting(QStringLiteral("PostalCode"));
    // A sender's address that is not set leaves no stray comma in the letter.
    const QString cityLine = city.isEmpty() && state.isEmpty() && postalCode.isEmpty()
        ? QString()
        : city + QStringLiteral(", ") + state + QStringLiteral(" ") + postalCode;
    // Leaves out the row altogether for an empty value, rather than printing a blank one.
    auto senderLine = [this](const QString& cssClass, const QString& value) {
        if (!value.isEmpty())
            emitLine(cell(cssClass, text(value)));
    };

    // This outer table stays open on return: the body, closing and enclosure add their rows to it,
    // and writeLetter() closes it. An override of this method has to open it too.
    emitLine(QStringLiteral("<table align=\"left\" cellspacing=\"0\" cellpadding=\"0\">"));
    if (settingBool(QStringLiteral("IncludeLetterhead"))) {
        emitLine(QStringLiteral("<tr><td>"));
        emitLine(QStringLiteral("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">"));
        emitLine(cell(QStringLiteral("Heading"), text(firstName + QStringLiteral(" ") + lastName)));
        senderLine(QStringLiteral("Heading"), address);
        senderLine(QStringLiteral("Heading"), cityLine);
        struct Phone {
            const char* setting;
            const char* number;
            const char* label;
        };
        // Static storage keeps the entries in place, so the list below can hold pointers to them.
        static const Phone phones[] = {{"IncludeHomePhone", "HomePhone", "Home Phone: "},
                                       {"IncludeWorkPhone", "WorkPhone", "Work Phone: "},
                                       {"IncludeCellPhone", "CellPhone", "Mobile Phone: "}};
        // The phones are chosen before any is printed, because the labels depend on how many there
        // are: a single number stands alone, while two or more each get a label such as "Home
        // Phone: ".
        QList<const Phone*> shown;
        for (const Phone& phone : phones)
            if (settingBool(QString::fromLatin1(phone.setting)))
                shown.append(&phone);
        for (const Phone* phone : shown) {
            const QString number = setting(QString::fromLatin1(phone->number));
            emitLine(cell(QStringLiteral("Heading"),
                          text(shown.size() >= 2 ? QString::fromLatin1(phone->label) + number : number)));
        }
        if (settingBool(QStringLiteral("IncludeEMail")))
            emitLine(cell(QStringLiteral("Heading"), text(setting(QStringLiteral("Email")))));
        emitLine(QStringLiteral("</table>"));
        emitLine(QStringLiteral("</td></tr>"));
    }
    if (settingBool(QStringLiteral("PrintAddressee"))) {
        // Same condition as in writeLetter(), which defines the LEADING style only for a positive
        // value.
        if (m_leading > 0)
            emitLine(QStringLiteral("<tr><td><p class=\"LEADING\">&nbsp;</p></td></tr>"));
        emitLine(kRow);
        for (const QString& line : {to.name, to.address1, to.address2})
            if (!line.isEmpty())
                emitLine(cell(QStringLiteral("BodyText"), text(line)));
        emitLine(cell(QStringLiteral("BodyText"),
                      text(to.city + QStringLiteral(", ") + to.state + QStringLiteral("  ") + to.postalCode)));
        if (settingBool(QStringLiteral("PrintAddresseeBarcode"))) {
            const QString delimiter = setting(QStringLiteral("BarcodeDelimiter"));
            // The delimiter setting goes on both sides of the digits, and the Postnet class
            // selects the bar code font.
            emitLine(cell(QStringLiteral("Postnet"), text(delimiter + to.barcodeDigits + delimiter)));
        }
    }
    emitLine(kRow);
    // The printed date is that of the writing, so a letter written again on a later day shows the
    // later date; the record's sent date was set in the constructor and is not changed by this.
    emitLine(cell(QStringLiteral("BodyText"),
                  text(TDate(TDate::today()).asFormattedString(QStringLiteral("mmmm d, yyyy")))));
    // Without a letterhead the sender's address would appear nowhere, so it follows the date here;
    // the name comes only in the closing.
    if (!settingBool(QStringLiteral("IncludeLetterhead"))) {
        senderLine(QStringLiteral("BodyText"), address);
        senderLine(QStringLiteral("BodyText"), cityLine);
    }
    emitLine(kRow);
}

void TLetterComposerController::emitClosing()
{
    emitLine(kRow);
    emitLine(cell(QStringLiteral("BodyText"), QStringLiteral("Most sincerely,")));
    // The empty rows leave room for a signature above the printed name.
    for (int i = 0; i < 3; ++i)
        emitLine(kRow);
    emitLine(
        cell(QStringLiteral("BodyText"),
             text(setting(QStringLiteral("FirstName")) + QStringLiteral(" ") + setting(QStringLiteral("LastName")))));
}

// --- Composition ---

QString TLetterComposerController::writeLetter()
{
    THTTP writer;
    // The writer lives on the stack, so m_page must not outlast it. The guard is declared after
    // the writer and is therefore destroyed first, clearing the pointer on a normal return as well
    // as on an exception.
    m_page = &writer;
    struct Release {
        THTTP*& page;
        ~Release() { page = nullptr; }
    } release{m_page};

    // Read afresh for each writing, so that changed preferences take effect when the letter is
    // written again.
    m_leading = settingInt(QStringLiteral("AddresseeLeading"));
    if (m_leading > 0)
        writer.appendStyle(QStringLiteral("  P.LEADING { font-family: ") +
                           css::fontFamily(QStringLiteral("Times New Roman, serif")) +
                           QStringLiteral("; font-size: %1pt; }").arg(m_leading));
    emitStyles();

    // A name of the letter's own: two random bytes after the base; the page writer
    // creates the file exclusively and tries further names when one is taken.
    const QString name = TPageFiles::randomName(m_fileBase);
    if (!writer.init(m_caption, QString(), name))
        throw ELetterComposerError(
            QStringLiteral("compose - the letter could not be written into the report folder: ") +
                writer.getLastErrorMessage(),
            0);
    // Asked of the writer rather than taken from the name requested, since it may have had to use
    // another one.
    const QString file = writer.getOutputFileName();
    try {
        bool written = false;
        for (const TLetterAddressee& to : m_addressees) {
            if (to.name.isEmpty())
                continue;
            // A page break goes between letters but not before the first. With slots 1 and 3
            // filled and slot 2 empty, there is exactly one.
            if (written)
                writer.pageEject();
            written = true;
            emitLetterhead(to);
            emitBody();
            emitClosing();
            emitEnclosure();
            emitLine(QStringLiteral("</table>"));
        }
        // Finishing the page is inside the try block, so a failure at this last step also removes
        // the file.
        writer.done(THTTP::smNone);
    } catch (...) {
        // A letter written half is no letter.
        discardPageFile(file);
        throw;
    }
    return file;
}

bool TLetterComposerController::storeCorrespondence(const QString& letterText, bool first)
{
    TDataController* data = TDataController::instance();
    if (!data)
        throw ELetterComposerError(QStringLiteral("compose - not connected to a database"), 0);
    // The outcome of the function decides the transaction: false rolls back everything done inside
    // it.
    return data->storeInTransaction([&] {
        if (!first) {
            // The record may have been edited since it was filed (the matter closed, its
            // remarks written): only the letter's text is written again, over the row as it
            // is stored now. A row that is gone is left to the store, which reports it.
            auto current = std::make_unique<TCorrespondenceSchema>();
            current->reset();
            // Field 0 carries the identifier by which restore() finds the stored row.
            current->setFieldValue(0, m_correspondence->getIdentifier());
            // Replacing the object ends the old record, so a reference taken from correspondence()
            // must not be kept across a recomposition.
            if (current->restore())
                m_correspondence = std::move(current);
        }
        m_correspondence->setLetterText(letterText);
        // The order of evaluation matters: the letter's own rows are written only on the first
        // filing and only after the Correspondence row was stored.
        return m_correspondence->store() && (!first || storeWithLetter());
    });
}

namespace {

// Reads back the finished page, so that the filed text is what the file holds. The callers discard
// the file when this raises an error.
QString readLetter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ELetterComposerError(QStringLiteral("compose - the letter file ") + path +
                                       QStringLiteral(" cannot be read: ") + file.errorString(),
                                   0);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

bool TLetterComposerController::compose()
{
    // A letter already filed is rewritten rather than filed twice. After a failed attempt
    // m_letterFile is still empty, so a new call counts as a first composition again.
    if (!m_letterFile.isEmpty())
        return recompose();
    const QString file = writeLetter();
    bool stored = false;
    try {
        stored = storeCorrespondence(readLetter(file), true);
    } catch (...) {
        discardPageFile(file);
        throw;
    }
    if (!stored) {
        discardPageFile(file);
        return false;
    }
    // Set only after the store succeeded and before others are told, so listeners and
    // letterFiled() already find the file's path.
    m_letterFile = file;
    TControllerCollection::instance().broadcastExceptSender(vcTableChanged, -1, this, QStringLiteral("Correspondence"));
    letterFiled();
    if (!lettersShown())
        return true;
    openBrowser();
    m_browser->showControlled(this, m_caption, m_letterFile);
    return true;
}

bool TLetterComposerController::recompose()
{
    // No endless mutual call can arise: compose() comes back here only when m_letterFile is not
    // empty.
    if (m_letterFile.isEmpty())
        return compose();
    // The new version gets a file of its own at first, so the letter on show stays intact if
    // writing or storing fails.
    const QString file = writeLetter();
    bool stored = false;
    try {
        stored = storeCorrespondence(readLetter(file), false);
    } catch (...) {
        discardPageFile(file);
        throw;
    }
    if (!stored) {
        discardPageFile(file);
        return false;
    }
    // The new letter takes the place of the old one in one step.
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(m_letterFile).constData()) == 0) {
        // The temporary name no longer exists, so the page file list is moved back to the kept
        // path.
        TPageFiles::remove(file);
        TPageFiles::add(m_letterFile);
    } else {
        // When the rename fails, the old file goes and the letter adopts the new path. The
        // window's location then no longer matches, and the last branch below loads the new file.
        discardPageFile(m_letterFile);
        m_letterFile = file;
    }
    TControllerCollection::instance().broadcastExceptSender(vcTableChanged, -1, this, QStringLiteral("Correspondence"));
    // A letter composed without being shown, or one whose window is gone, gets a window here. An
    // open window that has moved to another page is brought back to the letter.
    if (!m_browser) {
        openBrowser();
        m_browser->showControlled(this, m_caption, m_letterFile);
    } else if (m_browser->getLocation() == m_letterFile) {
        m_browser->reload();
    } else {
        m_browser->showControlled(this, m_caption, m_letterFile);
    }
    return true;
}

void TLetterComposerController::openBrowser()
{
    // A window still open is kept; the pointer clears itself when the window is destroyed.
    if (m_browser)
        return;
    // m_ownsBrowser records which kind of window was taken, and the destructor closes only one
    // opened for this letter.
    if (settingBool(QStringLiteral("ReportSameWindow"))) {
        m_browser = TfrmBrowser::browserInstance();
        m_ownsBrowser = false;
    } else {
        auto* browser = new TfrmBrowser();
        m_browser = browser;
        m_ownsBrowser = true;
        TfrmBrowser::present(browser);
    }
    m_browser->setPrintReminder(true);
    m_browser->setOnLink(TfrmMain::linkHandler());
    // The letter lives as long as the window that shows it.
    connect(m_browser, &QObject::destroyed, this, [this] { browserGone(); });
}

void TLetterComposerController::browserGone()
{
    m_browser.clear();
    // Deferred to the event loop, because this runs while the window's destroyed signal is still
    // being delivered.
    deleteLater();
}

// --- The browser window's commands ---

void TLetterComposerController::activate()
{
    if (!m_browser)
        return;
    // The window may lack this button. It is enabled only if a runner is installed, since the
    // command would otherwise do nothing.
    if (TLiteSpeedButton* preferences = m_browser->button(QStringLiteral("cmdPreferences")))
        preferences->setEnabled(static_cast<bool>(preferencesRunner()));
}

void TLetterComposerController::deactivate()
{
    if (!m_browser)
        return;
    for (const char* name : {"cmdPreferences", "cmdOptions"})
        if (TLiteSpeedButton* button = m_browser->button(QString::fromLatin1(name)))
            button->setEnabled(false);
}

void TLetterComposerController::viewListener(TViewCommand command, int argument, int& result, QObject* sender,
                                             const QString& value)
{
    (void)argument;
    (void)result;
    (void)sender;
    (void)value;
    // Closing also uses deleteLater(), so the object survives until the command has returned to
    // its sender. The vcViewAsWizard command runs the preferences window and then writes the
    // letter again, whether or not a setting was changed.
    switch (command) {
    case vcClose: deleteLater(); break;
    case vcPrint: print(); break;
    case vcViewAsWizard:
        if (preferencesRunner()) {
            preferencesRunner()();
            recompose();
        }
        break;
    default: break;
    }
}

// QMarginsF takes left, top, right and bottom in that order, which is why the two values
// alternate. Without a window there is nothing to print and the call has no effect.
void TLetterComposerController::print()
{
    // The browser window prints with the letter margins (top and bottom three quarters
    // of an inch, left and right half an inch) and puts the user's page setup back.
    if (m_browser)
        m_browser->printPage(true, QMarginsF(0.5, 0.75, 0.5, 0.75));
}
