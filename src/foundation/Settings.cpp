/*
 * Reads and writes per-user values through one QSettings object that is positioned on the open
 * section. openCurrentKey builds that object and sets m_open, and the flag is tested before a
 * value is read or written. Names pass through escapeName on the way in and unescapeName on the
 * way out, so that a slash in a name cannot open another level. Reads call sync first and writes
 * call it afterwards, which keeps the values in step with other programs that use the same file.
 */
#include "foundation/Settings.h"

#include <QLocale>
#include <QSettings>

#include "Version.h"
#include "foundation/System.h"

namespace {

// The groups of a section: the key, and after the first "\" one name kept whole.
QStringList sectionGroups(const QString& section)
{
    // Only the first backslash splits: "Login\a\b" gives "Login" and "a\b", and the second is
    // later stored as "a%5Cb".
    const qsizetype split = section.indexOf(QLatin1Char('\\'));
    if (split < 0)
        return {section};
    return {section.left(split), section.mid(split + 1)};
}

[[noreturn]] void invalidType(const QString& name)
{
    throw ERegistryException(("Invalid data type for '" + name + "'").toStdString());
}

}  // namespace

TSettings::TSettings() = default;

TSettings::~TSettings() = default;

void TSettings::create()
{
    failure::guarded<ESettingsError>(6801, "create", [&] {
        m_section = QStringLiteral("General");
        openCurrentKey();
    });
}

QString TSettings::rootKey() const
{
    return failure::guarded<ESettingsError>(6800, "ROOT_KEY", [] {
        return QStringLiteral("Software\\") + TSystem::instance().getCompanyName() + QLatin1Char('\\');
    });
}

QString TSettings::fileName(const QString& applicationKey)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, TSystem::instance().getCompanyName(),
                     applicationKey)
        .fileName();
}

void TSettings::openCurrentKey()
{
    failure::guarded<ESettingsError>(6802, "openCurrentKey", [&] {
        // The root is worked out before m_open is cleared. From there on a failure leaves the key
        // marked closed, so later reads do not use a half-opened object.
        const QString root = rootKey();
        m_open = false;
        m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 TSystem::instance().getCompanyName(), getApplicationKey());
        if (m_settings->status() != QSettings::NoError)
            throw ERegistryException(("Failed to open " + m_settings->fileName()).toStdString());
        // Each group becomes a prefix for the names used later. Escaping it first keeps a "/"
        // inside a group from being taken by QSettings as a further level.
        for (const QString& group : sectionGroups(m_section))
            m_settings->beginGroup(escapeName(group));
        m_currentPath = root + getApplicationKey() + QLatin1Char('\\') + m_section;
        m_open = true;
    });
}

void TSettings::useAlternateKey(const QString& section)
{
    failure::guarded<ESettingsError>(6803, "useAlternateKey", [&] {
        // One section is remembered, not a stack: a second call before closeAlternateKey replaces
        // the first one.
        m_savedSection = m_section;
        m_settings.reset();
        m_open = false;
        m_section = section;
        openCurrentKey();
    });
}

void TSettings::closeAlternateKey()
{
    failure::guarded<ESettingsError>(6805, "closeAlternateKey", [&] {
        m_settings.reset();
        m_open = false;
        // Without a remembered section, as when useAlternateKey was not called, the way back leads
        // to "General".
        m_section = m_savedSection.isEmpty() ? QStringLiteral("General") : m_savedSection;
        m_savedSection.clear();
        openCurrentKey();
    });
}

int TSettings::readIntegerValue(const QString& name)
{
    if (!m_open)
        return 0;
    // The file is read again once for the question and the answer together.
    reload();
    return integerValue(name);
}

QList<int> TSettings::readIntegerValues(const QStringList& names)
{
    QList<int> values;
    values.reserve(names.size());
    if (!m_open) {
        // A closed key still answers one 0 per name, so the caller can match the results to the
        // names by position.
        values.fill(0, names.size());
        return values;
    }
    reload();
    for (const QString& name : names)
        values.append(integerValue(name));
    return values;
}

int TSettings::integerValue(const QString& name) const
{
    const QString stored = escapeName(name);
    if (!m_settings->contains(stored))
        return 0;
    bool ok = false;
    // " 12 " reads as 12, but "12.5" and an empty text do not parse and read as 0.
    const int result = m_settings->value(stored).toString().trimmed().toInt(&ok);
    return ok ? result : 0;  // a value of another type reads as 0
}

QString TSettings::escapeName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("%");  // the unnamed value; no escaped name is a lone "%"
    QString stored = name;
    // "%" must go first, or the "%" of the codes added below would be escaped again. "a/b%"
    // becomes "a/b%25" and then "a%2Fb%25".
    stored.replace(QLatin1Char('%'), QLatin1String("%25"));
    stored.replace(QLatin1Char('/'), QLatin1String("%2F"));
    stored.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return stored;
}

QString TSettings::unescapeName(const QString& stored)
{
    if (stored == QLatin1String("%"))
        return {};
    QString name;
    name.reserve(stored.size());
    // One pass from left to right, so decoded text is never decoded again: "%252F" gives "%2F",
    // not "/". i += 2 and the loop's own step together pass the three characters of a code.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QStringView code = QStringView(stored).mid(i, 3);
        if (code.compare(QLatin1String("%25"), Qt::CaseInsensitive) == 0) {
            name += QLatin1Char('%');
            i += 2;
        } else if (code.compare(QLatin1String("%2F"), Qt::CaseInsensitive) == 0) {
            name += QLatin1Char('/');
            i += 2;
        } else if (code.compare(QLatin1String("%5C"), Qt::CaseInsensitive) == 0) {
            name += QLatin1Char('\\');
            i += 2;
        } else {
            name += stored.at(i);
        }
    }
    return name;
}

void TSettings::reload() const
{
    // Another program may have written the file since it was read: its values count.
    if (m_open)
        m_settings->sync();
}

QVariant TSettings::read(const QString& name) const
{
    if (!m_open)
        throw ERegistryException("No settings key is open");
    reload();
    return m_settings->value(escapeName(name));
}

void TSettings::write(const QString& name, const QVariant& value)
{
    if (!m_open)
        throw ERegistryException("No settings key is open");
    m_settings->setValue(escapeName(name), value);
    // Written out at once, so that a failure shows in the status here and can be reported with the
    // name of this value.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw ERegistryException(("Failed to set data for '" + name + "'").toStdString());
}

QString TSettings::readString(const QString& name) const
{
    const QVariant value = read(name);
    return value.isValid() ? value.toString() : QString();
}

QString TSettings::readStringOr(const QString& name, const QString& fallback) const
{
    const QString value = readString(name).trimmed();
    return value.isEmpty() ? fallback : value;
}

void TSettings::writeString(const QString& name, const QString& value)
{
    write(name, value);
}

int TSettings::readInteger(const QString& name) const
{
    const QVariant value = read(name);
    bool ok = false;
    // A missing value leaves ok false, so it raises the same exception as text that is not a whole
    // number.
    const int result = value.isValid() ? value.toString().trimmed().toInt(&ok) : 0;
    if (!ok)
        invalidType(name);
    return result;
}

void TSettings::writeInteger(const QString& name, int value)
{
    write(name, value);
}

bool TSettings::readBool(const QString& name) const
{
    const QString text = read(name).toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Neither word was found: a number other than 0 is true, which matches the 1 and 0 of
    // writeBool. A missing value or other text ends in the exception of readInteger.
    return readInteger(name) != 0;
}

void TSettings::writeBool(const QString& name, bool value)
{
    write(name, value ? 1 : 0);
}

double TSettings::readFloat(const QString& name) const
{
    const QVariant value = read(name);
    bool ok = false;
    const double result = value.isValid() ? value.toString().trimmed().toDouble(&ok) : 0.0;
    if (!ok)
        invalidType(name);
    return result;
}

void TSettings::writeFloat(const QString& name, double value)
{
    // The C locale's shortest text that reads back as the same number.
    write(name, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool TSettings::valueExists(const QString& name) const
{
    reload();
    return m_open && m_settings->childKeys().contains(escapeName(name));
}

bool TSettings::deleteValue(const QString& name)
{
    if (!valueExists(name))
        return false;
    m_settings->remove(escapeName(name));
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QStringList TSettings::getValueNames() const
{
    QStringList names;
    reload();
    if (m_open)
        for (const QString& stored : m_settings->childKeys())
            names.append(unescapeName(stored));
    return names;
}

QStringList TSettings::getKeyNames() const
{
    QStringList names;
    reload();
    if (m_open)
        for (const QString& stored : m_settings->childGroups())
            names.append(unescapeName(stored));
    return names;
}

bool TSettings::deleteKey(const QString& name)
{
    reload();
    // Only a direct subsection of the open one qualifies; a name with "/" is compared in its
    // escaped form and cannot reach deeper.
    if (!m_open || !m_settings->childGroups().contains(escapeName(name)))
        return false;
    m_settings->remove(escapeName(name));
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

TCommonSettings& TCommonSettings::instance()
{
    static TCommonSettings settings;
    return settings;
}

TCommonSettings::TCommonSettings()
{
    // Called here and not in the TSettings constructor, where the virtual getApplicationKey does
    // not yet reach this class.
    create();
}

TQLRSettings& TQLRSettings::instance()
{
    static TQLRSettings settings;
    return settings;
}

TQLRSettings::TQLRSettings()
{
    create();
}

QString TQLRSettings::getApplicationKey() const
{
    return QStringLiteral(QUILLORY_PRODUCT_NAME);
}
