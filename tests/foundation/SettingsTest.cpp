/*
 * Checks the settings store at two levels: through its own calls and through the INI files beneath
 * them. Values go into the current section, which is General until useAlternateKey selects another
 * and closeAlternateKey returns to it. The shared instances write, and a fresh object on the same
 * file then reads, which shows that the values reached the disk and not just memory. The tests
 * share these instances and files, so each one that selects another section on a shared instance
 * closes it again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "foundation/Settings.h"

namespace {

// A fresh object on the same files: what a later run of the program reads.
class ReopenedSettings : public TSettings {
public:
    // create() is called in the constructor body, when m_key is set and virtual calls already
    // reach this class's getApplicationKey. From the base constructor neither would hold yet.
    explicit ReopenedSettings(QString key) : m_key(std::move(key)) { create(); }
    QString getApplicationKey() const override { return m_key; }

private:
    QString m_key;
};

// Set by the test program's main before any test runs.
QString configFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

}  // namespace

TEST(TSettings, KeysLiveUnderTheCompanyAndApplication)
{
    TCommonSettings& common = TCommonSettings::instance();
    EXPECT_EQ(common.rootKey(), "Software\\Vantrell Software\\");
    EXPECT_EQ(common.currentPath(), "Software\\Vantrell Software\\Common\\General");
    EXPECT_EQ(common.section(), "General");
    EXPECT_TRUE(common.isOpen());
    EXPECT_EQ(TQLRSettings::instance().currentPath(), "Software\\Vantrell Software\\Quillory\\General");

    // Both files lie in the user's private configuration folder.
    EXPECT_EQ(TSettings::fileName("Common"), configFolder() + "/Vantrell Software/Common.conf");
    // The file must exist right after this write, with no call to close or flush in between.
    common.writeInteger("GridListBox.Width.0", 120);
    EXPECT_TRUE(QFile::exists(configFolder() + "/Vantrell Software/Common.conf"));
    // Reads with plain QSettings to show the layout on disk: the section is the group and the
    // value name is the key.
    QSettings file(configFolder() + "/Vantrell Software/Common.conf", QSettings::IniFormat);
    EXPECT_EQ(file.value("General/GridListBox.Width.0").toInt(), 120);
}

TEST(TSettings, ValuesRoundTripThroughTheFile)
{
    TQLRSettings& settings = TQLRSettings::instance();
    // The text mixes letters outside ASCII with characters that have a meaning in an INI file,
    // such as quotes, the equals sign, semicolon and brackets.
    settings.writeString("Text", QString::fromUtf8("Grüße \"quoted\" = ; # [x]"));
    settings.writeString("Empty", "");
    // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
    // literal.
    settings.writeInteger("Integer", -2147483647 - 1);
    settings.writeBool("Yes", true);
    settings.writeBool("No", false);
    // The sum is not exactly 0.3 but about 0.30000000000000004, so it comes back equal only if it
    // is stored with full precision, 17 significant digits.
    settings.writeFloat("Float", 0.1 + 0.2);
    // QSettings marks its own encoded values with a leading @Variant, so text that merely looks
    // like one has to come back as plain text.
    settings.writeString("@Variant", "@Variant(abc)");

    ReopenedSettings again("Quillory");
    EXPECT_EQ(again.readString("Text"), QString::fromUtf8("Grüße \"quoted\" = ; # [x]"));
    // An empty text is a stored value, not a missing one, although readString gives the same
    // result for both.
    EXPECT_TRUE(again.valueExists("Empty"));
    EXPECT_EQ(again.readString("Empty"), "");
    EXPECT_EQ(again.readInteger("Integer"), -2147483647 - 1);
    EXPECT_TRUE(again.readBool("Yes"));
    EXPECT_FALSE(again.readBool("No"));
    EXPECT_EQ(again.readFloat("Float"), 0.1 + 0.2);
    EXPECT_EQ(again.readString("@Variant"), "@Variant(abc)");

    // The result tells whether there was something to delete, so the second call answers false.
    EXPECT_TRUE(again.deleteValue("Text"));
    EXPECT_FALSE(again.deleteValue("Text"));
    EXPECT_FALSE(ReopenedSettings("Quillory").valueExists("Text"));
}

TEST(TSettings, MissingAndMistypedValues)
{
    TQLRSettings& settings = TQLRSettings::instance();
    settings.writeString("Words", "not a number");
    settings.writeString("Digits", "17");
    // readIntegerValue and readIntegerValues turn a missing or unreadable value into 0, while
    // readInteger, readBool and readFloat raise. Text made of digits counts as an integer.
    EXPECT_EQ(settings.readIntegerValue("No Such Value"), 0);
    EXPECT_EQ(settings.readIntegerValue("Words"), 0);
    EXPECT_EQ(settings.readIntegerValue("Digits"), 17);
    // One result per requested name, in the order asked, with a repeated name answered twice.
    EXPECT_EQ(settings.readIntegerValues({"Digits", "No Such Value", "Words", "Digits"}), QList<int>({17, 0, 0, 17}));
    EXPECT_TRUE(settings.readIntegerValues({}).isEmpty());
    EXPECT_EQ(settings.readString("No Such Value"), "");
    EXPECT_THROW(settings.readInteger("No Such Value"), ERegistryException);
    EXPECT_THROW(settings.readInteger("Words"), ERegistryException);
    EXPECT_THROW(settings.readBool("No Such Value"), ERegistryException);
    EXPECT_THROW(settings.readFloat("Words"), ERegistryException);
}

TEST(TSettings, NamesWithSlashesAndBackslashesStayWhole)
{
    // The names include ones that already look escaped: %2F must not come back as a slash, nor may
    // the lone percent sign of 100% be lost. The empty name is allowed too.
    const QStringList names = {"a/b", "a\\b", "/", "\\\\server\\share", "100%", "%2F", "x.y/z\\w", ""};
    {
        TCommonSettings& settings = TCommonSettings::instance();
        settings.useAlternateKey("Names");
        for (const QString& name : names)
            settings.writeString(name, "value of " + name);
        settings.closeAlternateKey();
    }
    ReopenedSettings again("Common");
    again.useAlternateKey("Names");
    for (const QString& name : names)
        EXPECT_EQ(again.readString(name), "value of " + name) << name.toStdString();
    // The names come back unescaped. Both lists are sorted because the order of the stored names
    // is not part of the check.
    QStringList stored = again.getValueNames();
    stored.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(stored, expected);
    again.closeAlternateKey();

    for (const QString& name : names)
        EXPECT_EQ(TSettings::unescapeName(TSettings::escapeName(name)), name);
    // QSettings would take a slash inside a key as a step into a group, so neither kind of slash
    // may remain.
    EXPECT_FALSE(TSettings::escapeName("a/b\\c").contains('/'));
    EXPECT_FALSE(TSettings::escapeName("a/b\\c").contains('\\'));
}

TEST(TSettings, SavedLoginsAreNestedSectionsNamedWhole)
{
    TCommonSettings& settings = TCommonSettings::instance();
    const QStringList logins = {"Household", "Office/Home", "C:\\Data\\Quillory.db"};
    for (const QString& login : logins) {
        // Only the first backslash parts section from login. Login\C:\Data\Quillory.db is the
        // section Login with one nested section C:\Data\Quillory.db, not a chain of three.
        settings.useAlternateKey("Login\\" + login);
        EXPECT_EQ(settings.currentPath(), "Software\\Vantrell Software\\Common\\Login\\" + login);
        settings.writeString("Provider", "OLE: SQLite Embedded Database");
        settings.writeString("Datasource", login);
        settings.closeAlternateKey();
        EXPECT_EQ(settings.section(), "General");
    }

    ReopenedSettings again("Common");
    again.useAlternateKey("Login");
    QStringList names = again.getKeyNames();
    names.sort();
    QStringList expected = logins;
    expected.sort();
    EXPECT_EQ(names, expected);
    // deleteKey takes the plain name relative to the open section, so Office/Home removes one
    // login and is not read as a path.
    EXPECT_TRUE(again.deleteKey("Office/Home"));
    EXPECT_FALSE(again.getKeyNames().contains("Office/Home"));
    again.closeAlternateKey();
    again.useAlternateKey("Login\\C:\\Data\\Quillory.db");
    EXPECT_EQ(again.readString("Datasource"), "C:\\Data\\Quillory.db");
    again.closeAlternateKey();

    // In the file: one group Login with one escaped group per name.
    QSettings file(TSettings::fileName("Common"), QSettings::IniFormat);
    file.beginGroup("Login");
    EXPECT_TRUE(file.childGroups().contains("Household"));
    EXPECT_TRUE(file.childGroups().contains("C:%5CData%5CQuillory.db"));
}

TEST(TSettings, AlternateSectionReturnsToGeneral)
{
    TQLRSettings& settings = TQLRSettings::instance();
    // The same value name is written in two sections, and each must keep its own text.
    settings.writeString("Where", "General");
    settings.useAlternateKey("Dialogs");
    EXPECT_EQ(settings.section(), "Dialogs");
    EXPECT_EQ(settings.currentPath(), "Software\\Vantrell Software\\Quillory\\Dialogs");
    settings.writeString("Where", "Dialogs");
    settings.closeAlternateKey();
    EXPECT_EQ(settings.section(), "General");
    EXPECT_EQ(settings.currentPath(), "Software\\Vantrell Software\\Quillory\\General");
    EXPECT_EQ(settings.readString("Where"), "General");
    settings.useAlternateKey("Window Settings");
    // A name missing from this section is not looked up in General, where it does exist.
    EXPECT_FALSE(settings.valueExists("Where"));
    settings.closeAlternateKey();
}

TEST(TSettings, AnUnreadableFileIsReportedWithItsTrace)
{
    const QString path = TSettings::fileName("Broken");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The section header has no closing bracket, so the file cannot be parsed as INI.
    file.write("[General\nValue=1\n");
    file.close();
    try {
        ReopenedSettings broken("Broken");
        FAIL() << "a damaged settings file opened";
    } catch (const ESettingsError& e) {
        EXPECT_EQ(e.code(), 6801);
        EXPECT_EQ(e.message(), "TSettings::create");
        // The trace lists the innermost failure first: 6802 from opening the key, then 6801 from
        // create, which is also the error the caller catches.
        ASSERT_EQ(e.trace().size(), 2);
        EXPECT_TRUE(e.trace().at(0).startsWith("6802 - TSettings::openCurrentKey - Failed to open "));
        EXPECT_EQ(e.trace().at(1), "6801 - TSettings::create");
    }
    QFile::remove(path);
}

TEST(TSettings, ValuesAnotherProgramWroteAreReadFresh)
{
    // The shared object reads the file once; then another program rewrites it.
    TCommonSettings& settings = TCommonSettings::instance();
    settings.useAlternateKey("Shared");
    settings.writeString("Owner", "this program");
    EXPECT_EQ(settings.readString("Owner"), "this program");

    QFile file(TSettings::fileName("Common"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The edit goes straight to the file, past the settings object, which must notice it on the
    // next read without being reopened.
    text.replace("Owner=this program", "Owner=the other program later");
    // This puts a second Shared header into the file. Its values have to join those of the first
    // one.
    text.append("\n[Shared]\nAdded=1\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    EXPECT_EQ(settings.readString("Owner"), "the other program later");
    EXPECT_TRUE(settings.valueExists("Added"));
    EXPECT_EQ(settings.readInteger("Added"), 1);

    // Several integers at once are read fresh as well.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    // The appended lines fall under Shared because that header is the last one in the file. Third
    // is never written and reads as 0.
    file.write("First=3\nSecond=4\n");
    file.close();
    EXPECT_EQ(settings.readIntegerValues({"First", "Added", "Second", "Third"}), QList<int>({3, 1, 4, 0}));
    settings.closeAlternateKey();
}
