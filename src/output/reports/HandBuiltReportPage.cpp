#include "output/reports/HandBuiltReportPage.h"

#include <QFile>

#include "ui/web/HTTP.h"
#include "ui/web/PageFiles.h"

THandBuiltReportPage::THandBuiltReportPage() = default;

THandBuiltReportPage::~THandBuiltReportPage()
{
    if (!m_open)
        return;
    // Not shown: the run failed half-way, and a page written half is no report.
    try {
        m_page.writer().done(THTTP::smNone);
    } catch (...) {
    }
    QFile::remove(m_fileName);
    TPageFiles::remove(m_fileName);
}

void THandBuiltReportPage::appendStyle(const QString& css)
{
    m_page.writer().appendStyle(css);
}

void THandBuiltReportPage::open(const QString& title, const QString& baseName)
{
    const QString name = TPageFiles::randomName(TReportRoad::setting(QStringLiteral("ReportFolder")) + baseName);
    if (!m_page.writer().init(title, QString(), name))
        throw EReportError(QStringLiteral("open - the report could not be written into the report folder: ") +
                               m_page.writer().getLastErrorMessage(),
                           0);
    m_fileName = m_page.writer().getOutputFileName();
    m_open = true;
}

void THandBuiltReportPage::emitLine(const QString& line)
{
    m_page.writer().emitLine(line);
}

void THandBuiltReportPage::show()
{
    m_open = false;
    m_page.writer().done(TReportRoad::settingBool(QStringLiteral("ReportSameWindow")) ? THTTP::smSharedBrowser
                                                                                      : THTTP::smNewBrowser);
}
