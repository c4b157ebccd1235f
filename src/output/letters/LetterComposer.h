#pragma once
// The frame of every letter: the composer writes one HTML letter file into the report
// folder through the page writer, files the letter's text in a Correspondence record and
// shows the file in a browser window, from which the user prints it or has it written
// again with changed letter preferences. The frame writes the page, the letterhead, the
// addressee block with its postal bar code, the date and the closing; each letter class
// supplies its subject, its file base, up to three addressees, its style rules and its body.
//
// Every letter gets a file of its own (the file base, "_" and four random hexadecimal
// digits, created exclusively with mode 0600), so letters open side by side never share
// a file. Writing the letter again replaces that file whole and updates the same
// Correspondence record; every stored or changed record is announced with the
// table-changed command.
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "platform/DateTime.h"
#include "ui/framework/Controller.h"
#include "ui/web/Browser.h"

class TCorrespondenceSchema;
class THTTP;

// One addressee of a letter; an empty name means that the slot holds no addressee.
struct TLetterAddressee {
    QString name;
    QString attention;  // not printed in the addressee block
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString postalCode;
    QString barcodeDigits;  // check digit included
};

class TLetterComposerController : public TController {
    Q_OBJECT
public:
    TLetterComposerController();
    ~TLetterComposerController() override;

    static constexpr int kSlots = 3;

    // "Letter Composer - " + subject: the browser window's title.
    void setCaption(const QString& subject);
    QString getCaption() const { return m_caption; }
    // The letter file's path without extension and without the random part.
    void setFileName(const QString& base) { m_fileBase = base; }
    QString getFileBase() const { return m_fileBase; }
    // The letter's own file, once written.
    QString getLetterFile() const { return m_letterFile; }

    // Slots 1 to 3.
    TLetterAddressee& addressee(int slot);
    TCorrespondenceSchema& correspondence() { return *m_correspondence; }
    TfrmBrowser* browser() const { return m_browser.data(); }

    // Writes the letter, stores it in a new Correspondence record and shows it. False
    // when it could not be stored: then no file is left and nothing is shown (the data
    // controller has told the user why). Errors of the page writer are raised.
    bool compose();
    // Writes the letter again into its own file, updates the stored text of its record
    // and shows it again. False when the record could not be updated: the letter shown
    // and its stored text stay as they were.
    bool recompose();

    // The leading run of decimal digits of the text, at most two.
    static QString extractDigits(const QString& text);
    // The digit that makes the sum of all decimal digits of the text a multiple of 10.
    static QString postnetCheckDigit(const QString& digits);
    // The bar code digits of an address: the nine digits of a ZIP+4 code followed by the
    // delivery-point digits of the first address line, or the five-digit code as stored,
    // or nothing; then the check digit.
    static QString barcodeDigits(const QString& postalCode, const QString& address1);

    // The letter preferences window (the preferences' letter page, run modally). The
    // browser window's Preferences button is offered only when one is installed.
    using TPreferencesRunner = std::function<void()>;
    static void setPreferencesRunner(TPreferencesRunner runner);

    // Whether a first composition shows its letter (true, the default); false: letters
    // are written and filed but not shown, and the caller frees them (for measuring the
    // writing without the browser's layout).
    static void setShowLetters(bool show);

    void activate() override;
    void deactivate() override;
    void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text) override;
    void print() override;

protected:
    // The hooks of a letter class; all write through emitLine(), one table row per line.
    virtual void emitStyles() {}
    virtual void emitLetterhead(const TLetterAddressee& addressee);
    virtual void emitBody() {}
    virtual void emitClosing();
    virtual void emitEnclosure() {}
    // The rows a letter files with its first composition, written in the same transaction
    // right after the Correspondence row: false (or an error) undoes the filing whole, so
    // that no letter is shown. A recomposition never calls it again.
    virtual bool storeWithLetter() { return true; }
    // After the first filing was committed and the Correspondence row announced.
    virtual void letterFiled() {}

    // One line of the page.
    void emitLine(const QString& line);
    // The page writer of the running composition (appendStyle in emitStyles).
    THTTP& page();
    // A setting's text, and as a Boolean and an integer.
    static QString setting(const QString& key);
    static bool settingBool(const QString& key);
    static int settingInt(const QString& key);
    // HTML text of a stored or settings text.
    static QString text(const QString& value);
    // The empty row between paragraphs.
    void emitBlankRow();
    // The date as "mmmm d, yyyy" (or the format given); empty when it is not set.
    static QString longDate(TDateTime value, const QString& format = QStringLiteral("mmmm d, yyyy"));
    // An addressee with the bar code digits of its postal code and first address line.
    static TLetterAddressee addresseeAt(const QString& name, const QString& attention, const QString& address1,
                                        const QString& address2, const QString& city, const QString& state,
                                        const QString& postalCode);
    // The letter typefaces' rules td.BodyText, td.BoldText, td.Heading and td.Postnet
    // (selectors padded to the width), and one such rule with the family of a setting
    // (serif when it names none) and further declarations.
    void appendLetterStyles(int selectorWidth = 11);
    static QString letterRule(const QString& selector, int selectorWidth, const QString& familyKey,
                              const QString& declarations);

private:
    // Writes the page into a new file of the file base; the file's path.
    QString writeLetter();
    // Stores the record (new or changed) in one transaction; false when rolled back.
    bool storeCorrespondence(const QString& letterText, bool first);
    void openBrowser();
    void browserGone();

    QString m_caption;
    QString m_fileBase;
    QString m_letterFile;
    QPointer<TfrmBrowser> m_browser;
    bool m_ownsBrowser = false;
    std::unique_ptr<TCorrespondenceSchema> m_correspondence;
    TLetterAddressee m_addressees[kSlots];
    THTTP* m_page = nullptr;
    int m_leading = 0;
};
