/*
 * Gives each report test a repeatable household: SetUp pins the clock, locale, report folder,
 * typefaces and colours and deletes stored dialog answers, so that expected pages can be written
 * out character by character. A test writes its rows with insert and the literal helpers, runs a
 * report, then passes the page file through readPage and bodyLines and compares the lines, with
 * diff to explain a mismatch. Clock, locale, data controller and browser windows are shared by the
 * whole process, so TearDown clears them before the base class does its own part.
 */
#pragma once
// Report pages on a fresh household of every engine: a fixed clock and locale, a report
// folder of the test's own, known typefaces and colours, rows written with the connected
// dialect's literals, and the body lines of the written page.
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Settings.h"
#include "foundation/Toolbox.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/SystemLocale.h"
#include "shell/SettingsGateway.h"
#include "support/HouseholdDatabase.h"
#include "ui/web/Browser.h"

namespace quillory::test {

class CoverageBalanceFixture : public HouseholdDatabaseTest {
protected:
    void SetUp() override
    {
        HouseholdDatabaseTest::SetUp();
        // A fatal assertion returns only from the function it stands in, so a failed base SetUp
        // has to be caught here before the lines below build on it.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        TSystemLocale::setOverride(TSystemLocale{});
        set("ReportFolder", folder.path());
        set("ReportSameWindow", QStringLiteral("NO"));
        set("ReportTitlesTypeface.Name", QStringLiteral("Arial"));
        set("ReportBodyTypeface.Name", QStringLiteral("Verdana"));
        set("ReportAlternateRowColor", QStringLiteral("15790320"));  // $F0F0F0
        set("ReportAlternateColumnColor", QStringLiteral("16777152"));  // $FFFFC0: red C0
        forgetDialogValues();
    }

    // The report dialogs start as designed.
    static void forgetDialogValues()
    {
        // The alternate key is open just for this loop. Names are matched by dialog prefix, so the
        // stored values of other dialogs stay.
        TSettings& settings = TQLRSettings::instance();
        settings.useAlternateKey(QStringLiteral("Dialogs"));
        for (const QString& name : settings.getValueNames())
            if (name.startsWith(QStringLiteral("frmAskInsuranceCoverageSummaryReport.")) ||
                name.startsWith(QStringLiteral("frmAskBalanceSheetReport.")))
                settings.deleteValue(name);
        settings.closeAlternateKey();
    }

    void TearDown() override
    {
        closeBrowsers();
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
        HouseholdDatabaseTest::TearDown();
    }

    // The browser window that a report showed its page in; null when none shows.
    static TfrmBrowser* shownBrowser()
    {
        TfrmBrowser* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                shown = browser;
        // With several browsers the last one in Qt's list wins, and a hidden one counts too.
        return shown;
    }

    static void closeBrowsers()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<TfrmBrowser*>(widget))
                delete browser;
        // Objects queued with deleteLater would otherwise wait for an event loop; sending their
        // events here destroys them at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void set(const char* key, const QString& value)
    {
        // The assertion ends only this helper; the caller goes on with the failure recorded.
        ASSERT_TRUE(TSettingsGateway().setPermanentValue(QString::fromLatin1(key), value));
    }

    // Literals of the connected dialect.
    static QString text(const QString& value) { return TDataController::instance()->Q(value); }
    static QString date(int year, int month, int day)
    {
        // The outer QDate is the controller's literal writer, the inner one is Qt's class; the
        // date passes between them as a serial number.
        return TDataController::instance()->QDate(toDateTimeSerial(QDate(year, month, day)));
    }
    static QString yes(bool value) { return TDataController::instance()->QBool(value); }
    static QString number(double value) { return TDataController::instance()->QDbl(value); }
    static QString null() { return QStringLiteral("NULL"); }

    // INSERT INTO table ( columns ) VALUES ( literals ).
    void insert(const char* table, const std::vector<std::pair<const char*, QString>>& values)
    {
        QStringList columns, literals;
        for (const auto& [column, literal] : values) {
            columns << QString::fromLatin1(column);
            literals << literal;
        }
        // Values enter the statement as they are, so strings must come through text() first, while
        // whole numbers may be bare, such as "2". One arg call with three strings replaces all the
        // places in a single pass, so a %1 inside a stored text is left alone.
        const QString sql = QStringLiteral("INSERT INTO %1 ( %2 ) VALUES ( %3 )")
                                .arg(QString::fromLatin1(table), columns.join(QStringLiteral(", ")),
                                     literals.join(QStringLiteral(", ")));
        ASSERT_TRUE(db->exec(sql)) << sql.toStdString();
    }

    static QString readPage(const QString& path)
    {
        QFile file(path);
        // An unreadable file gives a null string, which bodyLines turns into an empty list, so the
        // comparison reports it.
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    // The lines between <body> and </body>, without the page writer's indentation and
    // without empty lines.
    static QStringList bodyLines(const QString& page)
    {
        QStringList lines;
        bool inBody = false;
        for (QString line : page.split(QStringLiteral("\r\n"))) {
            // Two spaces are removed once per line; deeper indentation stays and counts in the
            // comparison.
            if (line.startsWith(QStringLiteral("  ")))
                line = line.mid(2);
            if (line == QStringLiteral("<body>")) {
                inBody = true;
                continue;
            }
            if (line.startsWith(QStringLiteral("</body>")))
                break;
            if (inBody && !line.isEmpty())
                lines << line;
        }
        return lines;
    }

    static QString html(const QString& value) { return TToolbox::HTMLEncode(value); }

    static std::string diff(const QStringList& actual, const QStringList& expected)
    {
        std::string out;
        for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
            const QString a = i < actual.size() ? actual.at(i) : QStringLiteral("<none>");
            const QString e = i < expected.size() ? expected.at(i) : QStringLiteral("<none>");
            if (a != e)
                out += "line " + std::to_string(i) + "\n  actual:   " + a.toStdString() +
                    "\n  expected: " + e.toStdString() + "\n";
        }
        return out;
    }

    // QTemporaryDir removes the folder when the fixture is destroyed, after TearDown has closed
    // the browsers.
    QTemporaryDir folder;
};

}  // namespace quillory::test
