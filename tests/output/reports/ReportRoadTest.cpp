// The report page's file when the page cannot be written to its end.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "output/reports/ReportRoad.h"
#include "ui/web/HTTP.h"

namespace report_road_test {

namespace {

// While it stands, no file of the process grows past `bytes`: a write beyond fails as on
// a full disk (with the signal that would end the process ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_set = false;
};

// The page's lines wait in the file's buffer until the page is ended, so ending it is
// where a full disk is met: the page is then no report and its file goes.
TEST(ReportPageTest, APageThatCannotBeEndedLeavesNoFile)
{
    const struct {
        const char* name;
        std::function<void(TReportPage&)> end;
    } ends[] = {{"show", [](TReportPage& page) { page.show(); }}, {"close", [](TReportPage& page) { page.close(); }}};
    TReportPage::setShowModeOverride(THTTP::smNone);
    for (const auto& end : ends) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        {
            TReportPage page(-1);
            page.useFolder(folder.path() + QLatin1Char('/'));
            page.open(QStringLiteral("Payments"), QStringLiteral("Payments"));
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << end.name;
            page.emitLine(QStringLiteral("<p>One row of the report</p>"));
            FileSizeLimit limit(64);
            ASSERT_TRUE(limit.isSet());
            EXPECT_ANY_THROW(end.end(page)) << end.name;
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()) << end.name;
    }
    TReportPage::setShowModeOverride(-1);
}

}  // namespace

}  // namespace report_road_test
