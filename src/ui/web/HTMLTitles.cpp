/*
 * Makes a report's heading as a centred one-column table, together with the two CSS rules its
 * paragraphs refer to. The texts are kept as given and encoded only while the HTML is built.
 * Either typeface setter replaces both families, and the style sheet uses whichever was set last.
 */
#include "ui/web/HTMLTitles.h"

#include "foundation/Toolbox.h"
#include "ui/web/Css.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

void THTMLTitles::addSubtitle(const QString& text)
{
    // Tested before the append, so a refused subtitle leaves the eleven already held as they were.
    if (m_subtitles.size() >= MaxSubtitles)
        throw EHTMLTitlesError(QStringLiteral("addSubtitle -- too many subtitles defined!"), 4300);
    m_subtitles.append(text);
}

void THTMLTitles::addDateRangeSubtitle(const QString& caption, TDateTime from, TDateTime to)
{
    // An empty phrase adds no row and does not count towards the limit; any other can raise the
    // same error as addSubtitle.
    const QString subtitle = TToolbox::dateRangePhrase(caption, from, to);
    if (!subtitle.isEmpty())
        addSubtitle(subtitle);
}

void THTMLTitles::setTypefaces(const QString& titleFamily, const QString& subtitleFamily)
{
    m_titleFamily = titleFamily;
    m_subtitleFamily = subtitleFamily;
}

void THTMLTitles::setTypefaceCodes(int titleCode, int subtitleCode)
{
    m_titleFamily = TToolbox::fontFamilyList(titleCode);
    m_subtitleFamily = TToolbox::fontFamilyList(subtitleCode);
}

QString THTMLTitles::rule(const QString& name) const
{
    // Only the exact name Title gets bold 18 pt. Any other name is styled as a subtitle: italic 14
    // pt in the subtitle family.
    const bool title = name == QLatin1String("Title");
    QString text = QStringLiteral("  p.") + name + QStringLiteral("{ ");
    text += css::fontFamilyDeclaration(title ? m_titleFamily : m_subtitleFamily);
    text += QStringLiteral("line-height: 120%; ");
    text += title ? QStringLiteral("font-weight: bold; ") : QStringLiteral("font-style: italic; ");
    text += QStringLiteral("font-size: %1pt; ").arg(title ? 18 : 14);
    text += QStringLiteral("background-color: rgb( 255, 255, 255 ); color: rgb( 0, 0, 0 ); vertical-align: middle; }");
    return text;
}

QString THTMLTitles::getStyleSheet() const
{
    return QStringLiteral("<style type=\"text/css\">") + kCrLf + rule(QStringLiteral("Title")) + kCrLf +
        rule(QStringLiteral("Subtitle")) + kCrLf + QStringLiteral("</style>") + kCrLf;
}

QString THTMLTitles::asHTML() const
{
    QString text = QStringLiteral("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">") + kCrLf;
    text += QStringLiteral("<tr><td align=\"center\"><p class=\"Title\">") + TToolbox::HTMLEncode(m_title) +
        QStringLiteral("</p></td></tr>") + kCrLf;
    for (const QString& subtitle : m_subtitles)
        text += QStringLiteral("<tr><td align=\"center\"><p class=\"Subtitle\">") + TToolbox::HTMLEncode(subtitle) +
            QStringLiteral("</p></td></tr>") + kCrLf;
    // Unlike the style sheet, the block ends without a line break.
    return text + QStringLiteral("</table>");
}
