#pragma once
// The page writer: one HTML page per writer. It owns the frame of the page (document
// type, <html> element, head with title, meta data and one style block, body, end
// marker); what stands between <body> and </body> is written by the caller, line by
// line. Titles and meta texts are encoded here; a caller encodes the stored or user
// texts it puts into its own lines. Page files are created exclusively with mode 0600
// and never replace another file.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "foundation/VantrellException.h"
#include "platform/Color.h"
#include "ui/web/LinkHandler.h"

class QFile;
class TErrorList;

QUILLORY_UNIT_ERROR(EHTTPError, "THTTP::");

// One predefined font class of the page's style block.
struct THTTPFont {
    QString name;
    QString family;
    int points = 10;
    TColor color = 0;  // 0: none
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString element = QStringLiteral("h1");

    bool operator==(const THTTPFont&) const = default;
};

class THTTP {
public:
    // State flags.
    static constexpr int CONNECTED = 1;
    static constexpr int READY = 2;
    // How done shows the page.
    enum ShowMode : int { smNone = 0, smDefaultProgram = 1, smNewBrowser = 2, smSharedBrowser = 3 };

    THTTP();
    // The predefined font classes take this family.
    explicit THTTP(const QString& family);
    ~THTTP();
    THTTP(const THTTP&) = delete;
    THTTP& operator=(const THTTP&) = delete;

    // Handed to the browser window by done.
    void setHelpContext(int topic) { m_helpContext = topic; }
    int getHelpContext() const { return m_helpContext; }
    void setHelpFile(const QString& file) { m_helpFile = file; }
    QString getHelpFile() const { return m_helpFile; }
    void setOnLink(TLinkHandler handler) { m_onLink = std::move(handler); }
    const TLinkHandler& getOnLink() const { return m_onLink; }

    // Before init: an attribute of the <html> element (equal texts, whatever their
    // case, are kept once), CSS for the style block, a style-sheet file linked from the
    // head (its path is written as an encoded file address).
    void addHtmlAttribute(const QString& attribute);
    void appendStyle(const QString& css);
    void addStyleSheetLink(const QString& path);

    void setAuthor(const QString& author) { m_author = author; }
    void setCopyright(const QString& holder) { m_copyright = holder; }
    void setPrettyPrint(bool on) { m_prettyPrint = on; }
    void setTemplateFolder(const QString& folder) { m_templateFolder = folder; }
    // Response mode (no output file: the page goes to standard output with an HTTP head).
    void setStatusCode(int code) { m_statusCode = code; }
    void setContentType(const QString& type) { m_contentType = type; }
    void setExpiryMinutes(int minutes) { m_expiryMinutes = minutes; }
    void setDownloadName(const QString& name) { m_downloadName = name; }

    // Opens the page. Each non-empty argument replaces the stored value. The output file
    // gets the extension "html" (only the last path component's extension counts); when
    // that file cannot be created (it exists, say) " (1)" to " (5)" are tried. False, with
    // the last error 1, when no file could be created.
    bool init(const QString& title, const QString& templateFile, const QString& outputFile);
    // Opens the page in a new private temporary file made from the name template
    // ("Welcome_XXXXXX.html", in the user's temporary folder); the file stays after the
    // writer is gone.
    bool initTemporary(const QString& title, const QString& nameTemplate);
    // Writes one line of the page as it stands (4406, 4411, 4407-4410 wrapped by 4412).
    void emitLine(const QString& text);
    // One line written in parts as it is made: the first part gets the indentation
    // emitLine puts before a line, the last the line end; together the parts give the
    // bytes emitLine gives for their whole. A part ends between two characters (no
    // surrogate pair split); the errors are emitLine's.
    void emitLinePart(QStringView text, bool first, bool last);
    // The same for a part already made as UTF-8 bytes (a character's bytes not split).
    void emitLineBytes(QByteArrayView bytes, bool first, bool last);
    // A page break when printed.
    void pageEject();
    // Ends the page when it is open and shows it by the mode (ShowMode).
    void done(int mode);

    // "#RRGGBB" of a stored colour.
    static QString color(TColor value);
    // The reason phrase of an HTTP/1.1 status code; empty for another code.
    static QString statusText(int code);
    // The response head of the response mode (each line ended by CR LF, then an empty line).
    QString responseHead() const;

    int getState() const { return m_state; }
    bool isReady() const { return (m_state & READY) != 0; }
    QString getTitle() const { return m_title; }
    QString getOutputFileName() const { return m_outputFile; }
    int getLastErrorCode() const { return m_lastErrorCode; }
    QString getLastErrorMessage() const { return m_lastErrorMessage; }
    // Where the errors that do not stop the page are appended too (not owned; none by
    // default): the output file that cannot be created, the template that is too long.
    void setErrorList(TErrorList* list) { m_errorList = list; }
    TErrorList* errorList() const { return m_errorList; }
    // The lines a template may have; the later ones are not loaded.
    static constexpr int kMaxTemplateLines = 1024;
    const QList<THTTPFont>& predefinedFonts() const { return m_fonts; }
    QList<THTTPFont>& predefinedFonts() { return m_fonts; }
    const QStringList& htmlAttributes() const { return m_htmlAttributes; }
    QString getAppendedStyle() const { return m_style; }

private:
    void initialize(const QString& family);
    void initPredefinedFonts(const QString& family);
    bool loadTemplate();
    bool beginTransmission();
    bool createOutput();
    // The page's head and the start of its body, emitted as one batch of lines.
    void emitFrame();
    // The frame's text: its lines joined by the line breaks emitLine writes.
    QString frameText(const QStringList& styleSheetHrefs) const;
    // The lines of the style block.
    QStringList styleSheetLines() const;
    // Its rules of the fixed classes and the predefined fonts.
    QStringList fontRules() const;
    void endTransmission();
    void emitTemplate();
    void write(const char* bytes, qsizetype size, int code);
    void write(const QByteArray& bytes, int code);
    // A part of a line whose UTF-8 bytes bytesOf gives (in `made`, or in a buffer of its
    // own), written as emitLinePart writes it.
    void emitPart(bool first, bool last, const std::function<QByteArrayView(QByteArray& made)>& bytesOf);

    int m_state = 0;
    QString m_title;
    QString m_outputFile;
    QString m_templateFile;
    QString m_templateFolder;
    QString m_temporaryTemplate;
    QStringList m_templateLines;
    std::unique_ptr<QFile> m_file;
    int m_helpContext = 0;
    QString m_helpFile;
    TLinkHandler m_onLink;
    QStringList m_htmlAttributes;
    QStringList m_styleSheetLinks;
    QList<THTTPFont> m_fonts;
    QString m_style;
    QString m_author = QStringLiteral("Quillory");
    QString m_copyright;
    bool m_prettyPrint = true;
    int m_depth = 0;
    int m_statusCode = 200;
    QString m_contentType = QStringLiteral("text/html");
    int m_expiryMinutes = 0;
    QString m_downloadName;
    // A non-fatal error: the last error, and an entry of the error list when there is one.
    void noteError(int code, const QString& message);
    TErrorList* m_errorList = nullptr;
    int m_lastErrorCode = 0;
    QString m_lastErrorMessage;
};
