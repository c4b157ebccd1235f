#pragma once
// The browser window's tests: the fixture and its helpers, a report page with hostile
// texts, the help pages of a data folder and programs put first on PATH.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "foundation/HtmlHelp.h"
#include "platform/ShellOpen.h"
#include "ui/web/Email.h"
#include "ui/web/HTMLReport.h"
#include "ui/web/HTTP.h"
#include "ui/web/Printer.h"

namespace browser_test {

inline const QString kHostile = QStringLiteral("<script>alert('x')</script> Smith & \"Jones\" Zoë Ωμέγα");

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TShellOpen::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        if (!m_path.isNull())
            qputenv("PATH", m_path);
        UnloadHtmlHelp();
        TShellOpen::setOpener({});
        TDocumentPrinter::setPrinter(nullptr);
        TEmail::setMailer(nullptr);
    }

    // A report page written by the page writer and the report writer.
    QString writeReport(const QString& name, const QString& title)
    {
        THTTP page;
        THTMLReport report(&page);
        report.setTitle(title);
        report.addSubtitle(kHostile);
        report.addColumn(QStringLiteral("Provider"));
        report.addColumn(QStringLiteral("Amount"));
        report.addCell(kHostile);
        report.addCell(QStringLiteral("12.50"));
        report.addCell(QStringLiteral("Second provider"));
        report.addCell(QStringLiteral("7.00"));
        page.appendStyle(report.getStyleSheet());
        EXPECT_TRUE(page.init(title, QString(), dir.filePath(name)));
        page.emitLine(report.asHTMLString(0));
        page.emitLine(
            QStringLiteral("<p><a href=\"data:HealthcareProvider/17\">Open provider</a> "
                           "<a href=\"https://example.org/help\">Web help</a></p>"));
        page.done(THTTP::smNone);
        return page.getOutputFileName();
    }

    // The help written into <dir>/data/help loaded as the program's help (unloaded after
    // the test); the path of its index page, empty when it does not load.
    QString loadHelp()
    {
        if (!LoadHtmlHelp(dir.filePath(QStringLiteral("data"))))
            return {};
        return QFileInfo(dir.filePath(QStringLiteral("data/help/index.html"))).canonicalFilePath();
    }

    // A program of the given name, first on PATH for the rest of the test: a shell
    // script with the given body.
    void fakeProgram(const QString& name, const QString& body)
    {
        const QString bin = dir.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile script(bin + QLatin1Char('/') + name);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body.toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (m_path.isNull()) {
            m_path = qgetenv("PATH");
            qputenv("PATH", bin.toUtf8() + ':' + m_path);
        }
    }

    QTemporaryDir dir;
    QStringList opened;

private:
    QByteArray m_path;
};

}  // namespace browser_test
