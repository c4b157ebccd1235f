/*
 * Keeps the program's settings as text in the table PermanentValues and turns some of them into
 * fonts, colours and folders. A read falls back from the stored text to the row's default and then
 * to a built-in one; the typed writers make text of their value and hand it to the one text
 * writer. The automatic-login flag stands apart: it lives in TQLRSettings and needs no data
 * controller.
 */
#include "shell/SettingsGateway.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/Settings.h"
#include "foundation/StyleSheet.h"
#include "foundation/Toolbox.h"
#include "platform/Color.h"
#include "shell/MainErrors.h"

namespace {

const QString kReportFolder = QStringLiteral("ReportFolder");

}  // namespace

TSettingsGateway::TSettingsGateway(TDataController* controller) : m_controller(controller) {}

TDataController* TSettingsGateway::controller() const
{
    // Looked up at each call, so a gateway made without a controller uses whatever instance()
    // returns at that time. A controller passed in is not owned and must outlive the gateway.
    return m_controller ? m_controller : TDataController::instance();
}

QString TSettingsGateway::getPermanentValue(const QString& key) const
{
    return failure::guarded<EMainError>(0, "getPermanentValue", [&] {
        TDataController* dc = controller();
        QString result;
        {
            TLiteQuery query(
                dc,
                QStringLiteral("SELECT Description, DefaultValue FROM PermanentValues WHERE Identifier = ") +
                    dc->Q(key));
            // A SELECT that failed (the user cancelled its error box) is an error of the
            // read, never an unset value: the caller must not take the default for it.
            if (!query.isOpen())
                throw EMainError(QStringLiteral("getPermanentValue - The setting ") + key +
                                     QStringLiteral(" could not be read from the database."),
                                 0);
            if (!query.eof()) {
                result = query.asString(0);
                // An empty Description counts as unset, so storing an empty text brings the
                // DefaultValue back.
                if (result.isEmpty())
                    result = query.asString(1);
            }
        }
        if (result.isEmpty())
            result = builtInPermanentValue(key);
        // Comes last, so that stored and default folders both pass through it. A stored folder
        // that has since been deleted reads as the default one, while the row keeps its text.
        if (key == kReportFolder)
            result = normalizeReportFolder(result);
        return result;
    });
}

bool TSettingsGateway::setPermanentValue(const QString& key, const QString& value) const
{
    return failure::guarded<EMainError>(0, "setPermanentValue", [&] {
        TDataController* dc = controller();
        const QString where = QStringLiteral(" WHERE Identifier = ") + dc->Q(key);
        const QString update = QStringLiteral("UPDATE PermanentValues SET Description = ") + dc->Q(value) + where;
        // In SQL an UPDATE that matches no row still succeeds, so the count must choose between
        // UPDATE and INSERT.
        const int count = TLiteQuery::singleLongDC(dc, QStringLiteral("SELECT COUNT(*) FROM PermanentValues") + where);
        if (count > 0)
            return !dc->actionQuery(update);
        const QString insert = QStringLiteral("INSERT INTO PermanentValues ( Identifier, Description ) VALUES ( ") +
            dc->Q(key) + QStringLiteral(", ") + dc->Q(value) + QStringLiteral(" )");
        switch (dc->actionQueryDetecting(insert)) {
        case TActionResult::Succeeded: return true;
        case TActionResult::Failed: return false;
        case TActionResult::UniqueViolation: break;  // another program stored the key meanwhile
        }
        // Reached only when the key appeared between the count and the INSERT. The row exists now,
        // so the same UPDATE stores the value over the other program's.
        return !dc->actionQuery(update);
    });
}

bool TSettingsGateway::setPermanentValueBool(const QString& key, bool value) const
{
    return setPermanentValue(key, value ? QStringLiteral("YES") : QStringLiteral("NO"));
}

bool TSettingsGateway::setPermanentValueInt(const QString& key, int value) const
{
    // -1 becomes the empty text, so a reader cannot tell it from an unset value; 0 is stored as
    // "0".
    return setPermanentValue(key, value == -1 ? QString() : QString::number(value));
}

// The time of day is dropped: 5 March 2024, 14:30 is stored as 03/05/2024.
bool TSettingsGateway::setPermanentValueDate(const QString& key, TDateTime value) const
{
    if (!TDate::isDateSet(value))
        return setPermanentValue(key, QString());
    // Slashes whatever the locale: the value is read back by the program, not a person.
    return setPermanentValue(key, fromDateTimeSerial(value).date().toString(QStringLiteral("MM'/'dd'/'yyyy")));
}

void TSettingsGateway::initStyles() const
{
    failure::guarded<EMainError>(0, "initStyles", [&] {
        struct Row {
            int number;
            const char* prefix;
        };
        static const Row rows[] = {
            {4, "DisplayHeadingsTypeface"},
            {2, "DisplaySmallTypeface"},
            {1, "DisplayNormalTypeface"},
        };
        for (const Row& row : rows) {
            TStyle* style = TStyleSheet::instance().getStyle(row.number);
            if (!style)
                continue;
            // Prefix and suffix make the key: style 2 takes its size from
            // DisplaySmallTypeface.Size. All four values are read before the style is touched, so
            // a read that throws leaves this style whole, though earlier rows are already applied.
            const QString prefix = QString::fromLatin1(row.prefix);
            const QString name = getPermanentValue(prefix + QStringLiteral(".Name"));
            const int size = TToolbox::leadingInteger(getPermanentValue(prefix + QStringLiteral(".Size")));
            const int colour = TToolbox::leadingInteger(getPermanentValue(prefix + QStringLiteral(".Color")));
            const TTypefaceStyle face = typefaceStyle(getPermanentValue(prefix + QStringLiteral(".Treatment")));
            style->font.setFamily(name);
            if (size > 0)
                style->font.setPointSize(size);
            style->color = toQColor(TColor(colour));
            style->font.setBold(face.bold);
            style->font.setItalic(face.italic);
        }
    });
}

QString TSettingsGateway::builtInPermanentValue(const QString& key)
{
    return key == kReportFolder ? defaultReportFolder() : QString();
}

QString TSettingsGateway::defaultReportFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Quillory/");
    // Makes missing parent folders too, so merely reading an unset ReportFolder can create a
    // folder on disk.
    QDir().mkpath(folder);
    return folder;
}

QString TSettingsGateway::normalizeReportFolder(const QString& folder)
{
    QString path = folder;
    // With this, C:\Reports is tested as C:/Reports and returned as C:/Reports/ if that folder
    // exists.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return defaultReportFolder();
    if (path.endsWith(QLatin1Char('/'))) {
        // A lone "/" is kept whole for the test, because without its slash the path would be empty
        // and no folder.
        const QString bare = path.size() > 1 ? path.chopped(1) : path;
        return QFileInfo(bare).isDir() ? path : defaultReportFolder();
    }
    return QFileInfo(path).isDir() ? path + QLatin1Char('/') : defaultReportFolder();
}

TSettingsGateway::TTypefaceStyle TSettingsGateway::typefaceStyle(const QString& treatment)
{
    return {treatment.contains(QLatin1Char('B')), treatment.contains(QLatin1Char('I'))};
}

bool TSettingsGateway::getAutomaticLogin()
{
    try {
        TQLRSettings& settings = TQLRSettings::instance();
        return settings.valueExists(QStringLiteral("AutomaticLogin"))
            ? settings.readBool(QStringLiteral("AutomaticLogin"))
            : true;
    } catch (const std::exception&) {
        // Settings that cannot be read are treated like a missing value.
        return true;
    }
}

void TSettingsGateway::setAutomaticLogin(bool value)
{
    TQLRSettings::instance().writeBool(QStringLiteral("AutomaticLogin"), value);
}
