#include "output/reports/HandBuiltReportPage.h"

#include "ui/web/HTTP.h"

namespace {

// Characters gathered before they are handed to the page writer.
constexpr qsizetype kBatch = 32768;

}  // namespace

THandBuiltReportPage::THandBuiltReportPage() = default;

THandBuiltReportPage::~THandBuiltReportPage()
{
    // Not shown: the run failed half-way, and a page written half is no report.
    if (m_open)
        m_page.discard();
}

void THandBuiltReportPage::appendStyle(const QString& css)
{
    m_page.writer().appendStyle(css);
}

void THandBuiltReportPage::open(const QString& title, const QString& baseName)
{
    m_page.open(title, baseName);
    m_fileName = m_page.fileName();
    m_open = true;
}

void THandBuiltReportPage::emitLine(const QString& line)
{
    // The page writer puts its indentation before a line and CR LF after it; lines
    // joined by CR LF and that indentation come out as written one by one.
    if (!m_lines.isEmpty())
        m_lines += QStringLiteral("\r\n  ");
    else
        m_lines.reserve(kBatch + 4096);
    m_lines += line;
    if (m_lines.size() >= kBatch)
        flush();
}

void THandBuiltReportPage::flush()
{
    if (m_lines.isEmpty())
        return;
    m_page.writer().emitLine(m_lines);
    m_lines.clear();
}

QString THandBuiltReportPage::html(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 32 || u == u'&' || u == u'<' || u == u'>' || u == u'\'' || u == u'"')
            return TReportRoad::html(text);
    }
    return text;
}

void THandBuiltReportPage::show()
{
    flush();
    m_open = false;
    m_page.show();
}

void THandBuiltReportPage::close()
{
    flush();
    m_open = false;
    m_page.writer().done(THTTP::smNone);
}
