/*
 * Writes one HTML page to a named file, a temporary file or standard output, and can then show the
 * file in a browser. init stores the names, reads the template, opens the output and, without a
 * template, writes the page's opening at once; title, fonts, styles and response fields must
 * therefore be set before it. Content then goes out through the emit methods, which meet in
 * emitPart, where the state bits are checked. done writes the page's end, leaves the READY state
 * and shows the file.
 */
#include "ui/web/HTTP.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/ErrorList.h"
#include "foundation/MadeFrom.h"
#include "foundation/Random.h"
#include "foundation/System.h"
#include "foundation/TextFile.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"
#include "ui/web/Browser.h"
#include "ui/web/Css.h"
#include "ui/web/PageFiles.h"

namespace {

// The most bytes passed to the file in one write call.
constexpr qsizetype kPieceSize = 32768;
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

THTTP::THTTP()
{
    initialize(QStringLiteral("Times New Roman"));
}

THTTP::THTTP(const QString& family)
{
    initialize(family);
}

THTTP::~THTTP()
{
    // The page is not closed here: an unfinished page stays as far as it was written.
    if (m_file && m_file->isOpen())
        m_file->close();
}

void THTTP::initialize(const QString& family)
{
    // Only CONNECTED is set here, so emitting raises an error until init adds READY.
    m_state = CONNECTED;
    m_htmlAttributes = {QStringLiteral("lang=\"en\"")};
    initPredefinedFonts(family);
}

void THTTP::initPredefinedFonts(const QString& family)
{
    // Every page writer of one family starts with the same fonts: the list made last on
    // this thread is shared while the family is the same.
    thread_local QString lastFamily;
    thread_local QList<THTTPFont> lastFonts;
    // A null and an empty QString compare equal, so isNull is compared as well to keep the two
    // apart.
    if (!lastFonts.isEmpty() && family == lastFamily && family.isNull() == lastFamily.isNull()) {
        m_fonts = lastFonts;
        return;
    }
    failure::guarded<EHTTPError>(4440, "initPredefinedFonts", [&] {
        auto font = [&](const char* name, int points, bool bold, bool italic, bool underline, TColor color) {
            THTTPFont f;
            f.name = QString::fromLatin1(name);
            f.family = family;
            f.points = points;
            f.bold = bold;
            f.italic = italic;
            f.underline = underline;
            f.color = color;
            return f;
        };
        // Colour 0 makes fontRules leave the colour out, so of these fonts only Hyperlink gets
        // one.
        m_fonts = {font("Headings", 12, false, true, false, 0),
                   font("Titles", 18, true, false, false, 0),
                   font("Sections", 14, true, true, false, 0),
                   font("SmallerSections", 12, true, true, false, 0),
                   font("Topics", 12, true, false, false, 0),
                   font("BodyText", 9, false, false, false, 0),
                   font("Copyright", 6, false, false, false, 0),
                   font("SmallText", 8, false, false, false, 0),
                   font("Hyperlink", 10, false, false, true, rgbColor(0, 0, 255)),
                   font("LargeText", 11, false, false, false, 0)};
    });
    // Remembered only once the list is complete: if an exception leaves the block above, the
    // earlier family and its fonts still belong together.
    lastFamily = family;
    lastFonts = m_fonts;
}

void THTTP::addHtmlAttribute(const QString& attribute)
{
    // The whole attribute is compared, value included, without regard to case: LANG="EN" is not
    // added beside lang="en".
    if (!m_htmlAttributes.contains(attribute, Qt::CaseInsensitive))
        m_htmlAttributes.append(attribute);
}

void THTTP::appendStyle(const QString& css)
{
    // The texts are joined with nothing between them. They follow the font rules in the style
    // element, so at equal specificity they win over them.
    m_style += css;
}

void THTTP::addStyleSheetLink(const QString& path)
{
    m_styleSheetLinks.append(path);
}

QString THTTP::color(TColor value)
{
    return failure::guarded<EHTTPError>(4400, "color", [&] { return css::hexColor(value); });
}

bool THTTP::init(const QString& title, const QString& templateFile, const QString& outputFile)
{
    return failure::guarded<EHTTPError>(
        4418, [&title] { return QStringLiteral("init( ") + title + QStringLiteral(" )"); },
        [&] {
            // An empty argument keeps the value stored before, which is how initTemporary passes
            // on only the title.
            if (!title.isEmpty())
                m_title = title;
            if (!templateFile.isEmpty())
                m_templateFile = templateFile;
            if (!outputFile.isEmpty())
                m_outputFile = outputFile;
            // READY has to be set before beginTransmission, because that emits the page's opening
            // and emitPart refuses to write without it.
            m_state |= READY;
            // The template is read first, so an exception there comes before any output has been
            // created.
            return loadTemplate() && beginTransmission();
        });
}

bool THTTP::initTemporary(const QString& title, const QString& nameTemplate)
{
    // The run of X is the part QTemporaryFile replaces to get a unique name. createOutput looks at
    // this template first, so it takes precedence over an output file name.
    m_temporaryTemplate = nameTemplate.isEmpty() ? QStringLiteral("Page_XXXXXX.html") : nameTemplate;
    m_outputFile.clear();
    return init(title, QString(), QString());
}

bool THTTP::loadTemplate()
{
    if (m_templateFile.isEmpty())
        return true;
    return failure::guarded<EHTTPError>(4432, "loadTemplate", [&] {
        // filePath returns an absolute template name as it stands; the folder is joined only to a
        // relative one.
        const QString path =
            m_templateFolder.isEmpty() ? m_templateFile : QDir(m_templateFolder).filePath(m_templateFile);
        TTextFile file;
        file.openForReading(path);
        // Lines of an earlier init are dropped, so the object can load a template again.
        m_templateLines.clear();
        while (!file.eof()) {
            const QString line = file.getLn();
            // An empty line read just as the file ends is not kept, so the page gets no extra
            // blank line at its end.
            if (file.eof() && line.isEmpty())
                break;
            // The template is the program's own file: one longer than its table is
            // reported and cut, and the page is still made.
            if (m_templateLines.size() >= kMaxTemplateLines) {
                noteError(12,
                          QStringLiteral("THTTP::loadTemplate - file exceeds maximum length of ") +
                              QString::number(kMaxTemplateLines - 1) + QStringLiteral(" lines"));
                break;
            }
            m_templateLines.append(line);
        }
        file.close();
        return true;
    });
}

// Opens the page's file and puts the name it really got into m_outputFile, which done later shows.
// Failure is noted and returned as false; m_outputFile then keeps the requested name.
bool THTTP::createOutput()
{
    if (!m_temporaryTemplate.isEmpty()) {
        std::unique_ptr<QTemporaryFile> temp = TSystem::instance().createTempFile(m_temporaryTemplate);
        if (!temp || !temp->isOpen()) {
            noteError(1, QStringLiteral("THTTP::beginTransmission - Error creating temporary HTML output file"));
            return false;
        }
        // The page must outlast this file object, since a browser may open it by name after the
        // writing is over.
        temp->setAutoRemove(false);
        m_outputFile = temp->fileName();
        m_file = std::move(temp);
        TPageFiles::add(m_outputFile);
        return true;
    }
    const QString requested = m_outputFile;
    int lastError = 0;
    // Up to six names are tried, with attempt running from 0 to 5.
    for (int attempt = 0; attempt <= 5; ++attempt) {
        const QString name = TToolbox::uniqueFileName(requested, QStringLiteral("html"), attempt);
        // O_EXCL makes the call fail if the name exists, so testing and creating are one step and
        // no existing file is overwritten. Mode 0600 gives access to the owner only, and O_CLOEXEC
        // closes the descriptor in programs started by exec.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Whatever the reason, the next name is tried; only the last error number reaches the
            // message.
            lastError = errno;
            continue;
        }
        auto file = std::make_unique<QFile>(name);
        // QFile takes over the descriptor only when this open succeeds, so after a failure it is
        // closed here. There is no errno to report then, and EIO takes its place.
        if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            lastError = EIO;
            continue;
        }
        m_outputFile = name;
        m_file = std::move(file);
        TPageFiles::add(m_outputFile);
        return true;
    }
    noteError(1,
              QStringLiteral("THTTP::beginTransmission - Error %1 creating HTML output file %2")
                  .arg(lastError)
                  .arg(requested));
    return false;
}

// Code and message hold only the latest error, while the list, if one is set, collects the
// messages. The code is not passed to the list.
void THTTP::noteError(int code, const QString& message)
{
    m_lastErrorCode = code;
    m_lastErrorMessage = message;
    if (m_errorList)
        m_errorList->add(message, -1, false);
}

bool THTTP::beginTransmission()
{
    return failure::guarded<EHTTPError>(4436, "beginTransmission", [&] {
        TRand32::instance().reseed();
        // Destroying a QFile closes it, so a file left from an earlier page is finished before the
        // next is opened.
        m_file.reset();
        if (!m_outputFile.isEmpty() || !m_temporaryTemplate.isEmpty()) {
            if (!createOutput())
                return false;
        } else {
            // With neither a file name nor a temporary template the page goes to standard output.
            // DontCloseHandle leaves that descriptor open for the rest of the process.
            auto out = std::make_unique<QFile>();
            if (!out->open(STDOUT_FILENO, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
                throw EHTTPError(
                    QStringLiteral("beginTransmission - Error positioning file - ") + TSystem::getLastErrorText(),
                    4435);
            m_file = std::move(out);
            // Only standard output gets a response head; a file holds the page alone. It is
            // written directly, since emitPart would indent its first line.
            write(responseHead().toUtf8(), 4407);
        }
        // With a template no opening is made here; its lines go out in endTransmission.
        if (m_templateFile.isEmpty())
            emitFrame();
        return true;
    });
}

QString THTTP::responseHead() const
{
    QString head = QStringLiteral("HTTP/1.1 %1 ").arg(m_statusCode) + statusText(m_statusCode) + kCrLf;
    head += QStringLiteral("Content-Type: ") + m_contentType + kCrLf;
    if (m_expiryMinutes > 0) {
        // The time is counted in days of 1440 minutes, so 90 minutes add 0.0625. Zero or fewer
        // minutes give no Expires line.
        const TDateTime expires = toDateTimeSerial(TClock::now()) + m_expiryMinutes / 1440.0;
        head += QStringLiteral("Expires: ") + TToolbox::rtf1123Date(expires) + kCrLf;
    }
    if (!m_downloadName.isEmpty()) {
        QString name = m_downloadName;
        // A quote would end the file name early, and a CR or LF would start a new header line.
        name.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        head += QStringLiteral("Content-Disposition: attachment; filename=\"") + name + QStringLiteral("\"") + kCrLf;
    }
    // The second line break makes the empty line that separates the head from the page.
    return head + kCrLf;
}

namespace {

// Everything the page's frame is made from.
struct FrameSource {
    QStringList htmlAttributes;
    QString title;
    QString author;
    QString copyright;
    QStringList styleSheetHrefs;
    QList<THTTPFont> fonts;
    QString style;
    bool prettyPrint = true;
    int depth = 0;

    // Compares all members. Whatever frameText or styleSheetLines reads from the page needs a
    // field here, or a change in it would bring back the bytes of an earlier page.
    bool operator==(const FrameSource&) const = default;
};

void append(QString& to, QStringView separator, const QString& line)
{
    to += separator;
    to += line;
}

}  // namespace

void THTTP::emitFrame()
{
    FrameSource source;
    source.htmlAttributes = m_htmlAttributes;
    source.title = m_title;
    source.author = m_author;
    source.copyright = m_copyright;
    // The finished URLs are compared rather than the paths as given: a relative path leads
    // elsewhere after a change of working directory, and the frame must then be made anew.
    for (const QString& link : m_styleSheetLinks)
        source.styleSheetHrefs << QUrl::fromLocalFile(QFileInfo(link).absoluteFilePath()).toString(QUrl::FullyEncoded);
    source.fonts = m_fonts;
    source.style = m_style;
    source.prettyPrint = m_prettyPrint;
    source.depth = m_depth;
    // The frame's bytes, made again only when what they are made from differs from what
    // they were made of last on this thread.
    thread_local TMadeFrom<FrameSource, QByteArray> made;
    // frameText runs only when the source has changed; the bytes are kept as UTF-8, ready to be
    // written.
    const QByteArray& bytes = made.get(source, [&source, this] { return frameText(source.styleSheetHrefs).toUtf8(); });
    // The frame counts as one whole line: emitPart indents its start and ends it, while the breaks
    // inside come from frameText.
    emitPart(true, true, [&bytes](QByteArray&) { return QByteArrayView(bytes); });
}

// Joins the page's opening, from the doctype to the body tag, into one string. At depth 1 each
// separator is a line break and four spaces; without pretty printing it is empty and everything
// runs together.
QString THTTP::frameText(const QStringList& styleSheetHrefs) const
{
    // One line whose line breaks carry the indentation emitLine puts before each line:
    // the bytes of the lines emitted one by one.
    const QString separator =
        m_prettyPrint ? QStringLiteral("\r\n") + QString(2 * (m_depth + 1), QLatin1Char(' ')) : QString();
    QString text = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
    // A single attribute shares its line with the closing bracket, and value(0) yields an empty
    // string if the list is empty. Of three attributes the first stands beside the tag name, the
    // loop writes the second, and the last carries the bracket.
    if (m_htmlAttributes.size() <= 1) {
        append(text, separator, QStringLiteral("<html ") + m_htmlAttributes.value(0) + QStringLiteral(" >"));
    } else {
        append(text, separator, QStringLiteral("<html ") + m_htmlAttributes.first());
        for (qsizetype i = 1; i + 1 < m_htmlAttributes.size(); ++i)
            append(text, separator, QStringLiteral("      ") + m_htmlAttributes.at(i));
        append(text, separator, QStringLiteral("      ") + m_htmlAttributes.last() + QStringLiteral(" >"));
    }
    append(text, separator, QString());
    append(text, separator, QStringLiteral("<head>"));
    append(text, separator, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
    if (!m_title.isEmpty())
        append(text, separator, QStringLiteral("<title>") + TToolbox::HTMLEncode(m_title) + QStringLiteral("</title>"));
    append(text, separator,
           QStringLiteral("<meta name=\"author\" content=\"") + TToolbox::HTMLEncode(m_author) + QStringLiteral("\">"));
    if (!m_copyright.isEmpty())
        append(text, separator,
               QStringLiteral("<meta name=\"copyright\" content=\"") + TToolbox::HTMLEncode(m_copyright) +
                   QStringLiteral("\">"));
    append(text, separator, QStringLiteral("<meta name=\"ROBOTS\" content=\"NOINDEX, NOFOLLOW\">"));
    for (const QString& href : styleSheetHrefs)
        append(text, separator,
               QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + TToolbox::HTMLEncode(href) +
                   QStringLiteral("\">"));
    for (const QString& line : styleSheetLines())
        append(text, separator, line);
    append(text, separator, QStringLiteral("</head>"));
    append(text, separator, QString());
    append(text, separator, QStringLiteral("<body>"));
    append(text, separator, QString());
    return text;
}

QStringList THTTP::styleSheetLines() const
{
    return failure::guarded<EHTTPError>(4441, "emitStyleSheet", [&] {
        // The rules of the fixed classes and the fonts, made again only when the fonts
        // differ from those they were made of last on this thread.
        thread_local TMadeFrom<QList<THTTPFont>, QStringList> made;
        // The list belongs to the thread's store and is copied into lines, so the additions below
        // do not alter it.
        const QStringList& rules = made.get(m_fonts, [this] { return fontRules(); });
        QStringList lines;
        lines.reserve(rules.size() + 3);
        lines << QStringLiteral("<style type=\"text/css\">");
        lines += rules;
        // Added outside the remembered rules, so a change of the extra style does not cause the
        // font rules to be made again.
        if (!m_style.isEmpty())
            lines << m_style;
        lines << QStringLiteral("</style>");
        return lines;
    });
}

QStringList THTTP::fontRules() const
{
    QStringList lines;
    // These classes do not depend on the page's fonts and come first; PageEject is the one
    // pageEject relies on for its page break.
    static const char* const fixed[] = {
        "  h1.LetterheadTitle { font-family: \"CopprplGoth BT\"; font-size: 12pt; }",
        "  h1.LetterheadBody { font-family: \"CopprplGoth BT\"; font-size: 8pt; }",
        "  h1.CopperplateText { font-family: \"CopprplGoth BT\"; font-size: 10pt; }",
        "  h1.Postnet { font-family: \"USPSTTF\"; font-size: 16pt; }",
        "  h1.ThreeOfNine { font-family: \"3 of 9 Barcode\"; font-size: 14pt; }",
        "  h1.OCR_A { font-family: \"OCR-A Extended\", \"OCR-A BT\", \"OCR-A\", \"OCR-A Alternate\", \"OCR-B-10 "
        "BT\"; "
        "font-size: 12pt; }",
        "  h1.OCR_B { font-family: \"OCR-B-10 BT\", \"OCR-A Extended\", \"OCR-A BT\", \"OCR-A\", \"OCR-A "
        "Alternate\"; "
        "font-size: 10pt; }",
        "  h1.PageEject { PAGE-BREAK-AFTER: always; }"};
    for (const char* rule : fixed)
        lines << QString::fromLatin1(rule);
    css::FamilyDeclarations families;
    for (const THTTPFont& font : m_fonts) {
        QString rule = QStringLiteral("  ") + font.element + QLatin1Char('.') + font.name + QStringLiteral(" {");
        rule += families.of(font.family);
        rule += QLatin1String("font-size: ");
        rule += QString::number(font.points);
        rule += QLatin1String("pt; ");
        // Without a colour property the text takes the colour of the element around it.
        if (font.color != 0)
            rule += QStringLiteral("color: ") + color(font.color) + QStringLiteral("; ");
        if (font.italic)
            rule += QStringLiteral("font-style: italic; ");
        if (font.bold)
            rule += QStringLiteral("font-weight: bold; ");
        rule += QLatin1Char('}');
        lines << rule;
    }
    return lines;
}

// Writes all the bytes or throws. The code given by the caller tells which step failed: 4407 for
// head and indentation, 4408 for the text, 4409 for the line break.
void THTTP::write(const char* bytes, qsizetype size, int code)
{
    if (!m_file || !m_file->isOpen())
        throw EHTTPError(QStringLiteral("emit - Error writing to file - ") + TSystem::getLastErrorText(), code);
    // 70000 bytes go out as 32768, 32768 and 4464. A size of 0 writes nothing and is no error.
    for (qsizetype at = 0; at < size; at += kPieceSize) {
        const qsizetype length = std::min(kPieceSize, size - at);
        // A short write counts as a failure just as -1 does; the rest is not tried again.
        if (m_file->write(bytes + at, length) != length)
            throw EHTTPError(QStringLiteral("emit - Error writing to file - ") + m_file->errorString(), code);
    }
}

void THTTP::write(const QByteArray& bytes, int code)
{
    write(bytes.constData(), bytes.size(), code);
}

void THTTP::emitLine(const QString& text)
{
    emitLinePart(text, true, true);
}

// Writes part of a line as UTF-8. A line in several parts needs first on its opening part and last
// on its closing one, or its indentation or line break is missing or repeated.
void THTTP::emitLinePart(QStringView text, bool first, bool last)
{
    emitPart(first, last, [text](QByteArray& made) -> QByteArrayView {
        // The UTF-8 form of a text is made in a buffer kept for the next: a text that is
        // not well-formed UTF-16 (a lone surrogate) is converted as toUtf8 converts it.
        thread_local QByteArray buffer;
        thread_local QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // A UTF-16 unit needs at most three bytes in UTF-8; a surrogate pair is two units and
        // takes four. The encoder does not check the space itself, so the buffer must hold this
        // much beforehand.
        const qsizetype room = 3 * text.size();
        // The buffer only grows, so shorter texts that follow need no new memory.
        if (buffer.size() < room)
            buffer.resize(room);
        // The encoder is shared by all texts of the thread, so an error met in an earlier one must
        // be cleared first.
        encoder.resetState();
        const char* const end = encoder.appendToBuffer(buffer.data(), text);
        if (encoder.hasError()) {
            // The converted text is put into the caller's array because the returned view must
            // stay valid until emitPart has written it.
            made = text.toUtf8();
            return made;
        }
        // The length comes from the end pointer, as the buffer may be larger and hold bytes of an
        // earlier text behind it.
        return QByteArrayView(buffer.constData(), end - buffer.constData());
    });
}

// The bytes go out without conversion, so they must already be UTF-8, the charset the frame
// declares.
void THTTP::emitLineBytes(QByteArrayView bytes, bool first, bool last)
{
    emitPart(first, last, [bytes](QByteArray&) { return bytes; });
}

// The one way to the file for page content: it checks the state, then writes indentation, text and
// line break in that order. bytesOf is called once and may use the array it is given as storage
// for its result.
void THTTP::emitPart(bool first, bool last, const std::function<QByteArrayView(QByteArray&)>& bytesOf)
{
    failure::guarded<EHTTPError>(4412, "emit", [&] {
        // Both states are tested before anything is written, so a refused call leaves no partial
        // line.
        if (!(m_state & CONNECTED))
            throw EHTTPError(QStringLiteral("emit - HTTP controller not in CONNECTED state"), 4406);
        if (!(m_state & READY))
            throw EHTTPError(QStringLiteral("emit - HTTP controller not in READY state"), 4411);
        try {
            static constexpr char kSpaces[] = "                                ";
            // Two spaces for each level and one level more, so depth 0 is indented by two.
            const qsizetype indentation = 2 * (m_depth + 1);
            if (m_prettyPrint && first) {
                // sizeof counts the terminating null as well, so an indentation as long as the
                // whole constant still fits; a deeper one is built for the call.
                if (indentation < qsizetype(sizeof kSpaces))
                    write(kSpaces, indentation, 4407);
                else
                    write(QByteArray(indentation, ' '), 4407);
            }
            // Declared here so that it outlives the write: the view may point into it.
            QByteArray made;
            const QByteArrayView bytes = bytesOf(made);
            write(bytes.data(), bytes.size(), 4408);
            // Without pretty printing no line break is added, and successive lines run together.
            if (m_prettyPrint && last)
                write("\r\n", 2, 4409);
        } catch (const std::exception& e) {
            // A standard exception from any of the steps above leaves with code 4410; its own text
            // is carried on in the message.
            throw EHTTPError(QStringLiteral("emit - Exception - ") + exceptionMessage(e), 4410);
        }
    });
}

void THTTP::pageEject()
{
    emitLine(QStringLiteral("<h1 class=\"PageEject\">&nbsp;</h1>"));
}

void THTTP::emitTemplate()
{
    failure::guarded<EHTTPError>(4433, "emitTemplate", [&] {
        for (const QString& line : m_templateLines)
            emitLine(line);
    });
}

void THTTP::endTransmission()
{
    failure::guarded<EHTTPError>(4439, "endTransmission", [&] {
        // A page made without a template is closed here to match emitFrame. A template brings its
        // own closing tags, and its lines are emitted now.
        if (m_templateFile.isEmpty()) {
            emitLine(QStringLiteral("</body>\r\n</html>"));
            emitLine(QStringLiteral("<!-- end of transmission -->"));
        } else {
            emitTemplate();
        }
        if (m_file && m_file->isOpen()) {
            // close returns no result, so buffered bytes are flushed first, while a failure can
            // still be reported.
            if (!m_file->flush())
                throw EHTTPError(QStringLiteral("endTransmission - Error closing file - ") + m_file->errorString(),
                                 4438);
            m_file->close();
        }
    });
}

void THTTP::done(int mode)
{
    failure::guarded<EHTTPError>(4419, "done", [&] {
        // Read before the page is ended. A further call of done does not write the end again but
        // still shows the file.
        const bool wasReady = isReady();
        // READY is left whatever the end of the page does.
        struct LeaveReady {
            int& state;
            // As a destructor this also runs when ending or showing the page throws. CONNECTED
            // stays set, so init can start another page.
            ~LeaveReady() { state &= ~READY; }
        } leave{m_state};
        if (wasReady)
            endTransmission();
        // A page sent to standard output has no file name, so there is nothing to show.
        if (m_outputFile.isEmpty())
            return;
        switch (mode) {
        case smDefaultProgram: TSystem::instance().URL(m_outputFile); break;
        case smNewBrowser: {
            // Each call makes a window of its own. It is not deleted here, as it has to stay open
            // after done returns.
            auto* browser = new TfrmBrowser();
            browser->setOnLink(m_onLink);
            browser->setTitle(m_title);
            browser->setHelpContext(m_helpContext);
            browser->setHelpFile(m_helpFile);
            TfrmBrowser::present(browser);
            browser->openLocation(m_outputFile);
            break;
        }
        case smSharedBrowser: {
            // The shared window may still carry the help settings of another page, so they are
            // replaced before it navigates.
            TfrmBrowser* browser = TfrmBrowser::browserInstance();
            browser->setHelpContext(m_helpContext);
            browser->setHelpFile(m_helpFile);
            browser->navigate(m_title, m_outputFile);
            browser->setOnLink(m_onLink);
            break;
        }
        // Any other mode ends the page without showing it.
        default: break;
        }
    });
}

QString THTTP::statusText(int code)
{
    switch (code) {
    case 100: return QStringLiteral("Continue");
    case 101: return QStringLiteral("Switching Protocols");
    case 200: return QStringLiteral("OK");
    case 201: return QStringLiteral("Created");
    case 202: return QStringLiteral("Accepted");
    case 203: return QStringLiteral("Non-Authoritative Information");
    case 204: return QStringLiteral("No Content");
    case 205: return QStringLiteral("Reset Content");
    case 206: return QStringLiteral("Partial Content");
    case 300: return QStringLiteral("Multiple Choices");
    case 301: return QStringLiteral("Moved Permanently");
    case 302: return QStringLiteral("Found");
    case 303: return QStringLiteral("See Other");
    case 304: return QStringLiteral("Not Modified");
    case 305: return QStringLiteral("Use Proxy");
    case 307: return QStringLiteral("Temporary Redirect");
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 402: return QStringLiteral("Payment Required");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 405: return QStringLiteral("Method Not Allowed");
    case 406: return QStringLiteral("Not Acceptable");
    case 407: return QStringLiteral("Proxy Authentication Required");
    case 408: return QStringLiteral("Request Time-out");
    case 409: return QStringLiteral("Conflict");
    case 410: return QStringLiteral("Gone");
    case 411: return QStringLiteral("Length Required");
    case 412: return QStringLiteral("Precondition Failed");
    case 413: return QStringLiteral("Request Entity Too Large");
    case 414: return QStringLiteral("Request-URI Too Large");
    case 415: return QStringLiteral("Unsupported Media Type");
    case 416: return QStringLiteral("Requested range not satisfiable");
    case 417: return QStringLiteral("Expectation Failed");
    case 500: return QStringLiteral("Internal Server Error");
    case 501: return QStringLiteral("Not Implemented");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    case 504: return QStringLiteral("Gateway Time-out");
    case 505: return QStringLiteral("HTTP Version not supported");
    // For a code not listed, such as 429, the status line ends after the number and a space.
    default: return QString();
    }
}
