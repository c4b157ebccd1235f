#pragma once
// Per-user settings: the organisation "Vantrell Software", an application key ("Common"
// for the shared values, "Quillory" for the program's own) and a section ("General",
// "Dialogs", "Window Settings", "Login\" + a name). The value operations work in the
// open section. Names that contain "/" or "\" are stored escaped and read back as given.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>

#include "foundation/VantrellException.h"

class QSettings;

QUILLORY_UNIT_ERROR(ESettingsError, "TSettings::");

// A value that cannot be read or written as asked (missing, of another type, not stored).
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSettings {
public:
    virtual ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    virtual QString getApplicationKey() const = 0;

    // "Software\" + company name + "\".
    QString rootKey() const;
    // Opens rootKey + application key + "\" + section.
    void openCurrentKey();
    // Remembers the section, opens the given one. A section is one key, or "Login\"
    // and a name: everything after the first "\" is one name, kept whole.
    void useAlternateKey(const QString& section);
    // Returns to the remembered section.
    void closeAlternateKey();

    QString section() const { return m_section; }
    QString currentPath() const { return m_currentPath; }
    bool isOpen() const { return m_open; }

    // The integer when the value exists and holds one, else 0.
    int readIntegerValue(const QString& name);
    // The same for several values, read from the file as it stands at one moment (a
    // list's column widths).
    QList<int> readIntegerValues(const QStringList& names);

    // Value operations on the open section. Reading a missing value raises
    // ERegistryException, but readString answers an empty text.
    QString readString(const QString& name) const;
    // The value without surrounding blanks; the fallback when it is missing or blank.
    QString readStringOr(const QString& name, const QString& fallback) const;
    void writeString(const QString& name, const QString& value);
    int readInteger(const QString& name) const;
    void writeInteger(const QString& name, int value);
    bool readBool(const QString& name) const;
    void writeBool(const QString& name, bool value);
    double readFloat(const QString& name) const;
    void writeFloat(const QString& name, double value);
    bool valueExists(const QString& name) const;
    bool deleteValue(const QString& name);
    QStringList getValueNames() const;
    // The sections below the open one ("Login" holds one per saved login).
    QStringList getKeyNames() const;
    // Removes a section below the open one with everything in it.
    bool deleteKey(const QString& name);

    // The stored form of a name: "%" as "%25", "/" as "%2F", "\" as "%5C".
    static QString escapeName(const QString& name);
    static QString unescapeName(const QString& stored);
    // The settings file of an application key.
    static QString fileName(const QString& applicationKey);

protected:
    TSettings();
    // Opens the section "General"; the derived class calls it from its constructor,
    // when its application key is known.
    void create();

private:
    // Reads the file again when it changed since it was last read.
    void reload() const;
    // readIntegerValue of the file as last read.
    int integerValue(const QString& name) const;
    void write(const QString& name, const QVariant& value);
    QVariant read(const QString& name) const;

    std::unique_ptr<QSettings> m_settings;
    QString m_savedSection;
    QString m_currentPath;
    QString m_section = QStringLiteral("General");
    bool m_open = false;
};

// The values shared by every program of the company (grid column widths, saved logins).
class TCommonSettings : public TSettings {
public:
    static TCommonSettings& instance();
    TCommonSettings();
    QString getApplicationKey() const override { return QStringLiteral("Common"); }
};

// The program's own values (dialog entries, window placement, automatic login).
class TQLRSettings : public TSettings {
public:
    static TQLRSettings& instance();
    TQLRSettings();
    QString getApplicationKey() const override;
};
