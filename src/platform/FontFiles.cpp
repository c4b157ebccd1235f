/*
 * Asks fontconfig for its best match and reads the file or family name out of the answer. fileOf
 * and resolveFamily share bestMatch, but fileOf rejects a substitute while resolveFamily welcomes
 * one. Without the fontconfig header at build time, files and folders come back empty and the
 * family is the system's general font.
 */
#include "platform/FontFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#if __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
#define QUILLORY_FONTCONFIG 1
#endif

#ifdef QUILLORY_FONTCONFIG
namespace {

// fontconfig's best match for a family in a style; nullptr when fontconfig cannot
// answer. The style asks for weight and slant, since style names differ between fonts
// ("Regular", "Book", "Roman"). The caller destroys the pattern.
FcPattern* bestMatch(const QString& family, const QString& style)
{
    if (!FcInit())
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    const QByteArray familyBytes = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyBytes.constData()));
    // The style is searched for words: "Bold Oblique" asks for bold and italic, "Book" for regular
    // and roman. An empty style adds no weight or slant of its own.
    if (!style.isEmpty()) {
        const bool bold = style.contains(QLatin1String("bold"), Qt::CaseInsensitive);
        const bool italic = style.contains(QLatin1String("italic"), Qt::CaseInsensitive) ||
            style.contains(QLatin1String("oblique"), Qt::CaseInsensitive);
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    }
    // Both substitutions have to run before FcFontMatch: they add the configured aliases and fill
    // in the values the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match && result != FcResultMatch) {
        FcPatternDestroy(match);
        match = nullptr;
    }
    return match;
}

// The text belongs to the pattern, so it is copied into the QString and outlives the pattern. A
// missing value gives a null string, a present but blank one an empty string.
QString stringOf(FcPattern* pattern, const char* object, int index = 0)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

}  // namespace
#endif

QString TFontFiles::fileOf(const QString& family, const QString& style, bool trueTypeOnly)
{
    if (family.trimmed().isEmpty())
        return {};
#ifdef QUILLORY_FONTCONFIG
    FcPattern* match = bestMatch(family, style);
    if (!match)
        return {};
    bool familyMatched = false;
    // A font can carry several family names, for instance in different languages, and a match on
    // one is enough. The null string past the last name ends the loop.
    for (int i = 0;; ++i) {
        const QString name = stringOf(match, FC_FAMILY, i);
        if (name.isNull())
            break;
        if (name.compare(family, Qt::CaseInsensitive) == 0) {
            familyMatched = true;
            break;
        }
    }
    const bool formatMatched = !trueTypeOnly || stringOf(match, FC_FONTFORMAT) == QLatin1String("TrueType");
    const QString file = familyMatched && formatMatched ? stringOf(match, FC_FILE) : QString();
    FcPatternDestroy(match);
    // fontconfig may still name a file that has since been removed, so the disk is asked too.
    return file.isEmpty() || !QFileInfo(file).isFile() ? QString() : file;
#else
    (void)style;
    (void)trueTypeOnly;
    return {};
#endif
}

// Reached with no match or a nameless one, the last line still gives a family to draw with.
QString TFontFiles::resolveFamily(const QString& family)
{
#ifdef QUILLORY_FONTCONFIG
    if (FcPattern* match = bestMatch(family, QString())) {
        const QString name = stringOf(match, FC_FAMILY);
        FcPatternDestroy(match);
        if (!name.isEmpty())
            return name;
    }
#endif
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QStringList TFontFiles::fontFolders()
{
    QStringList folders;
#ifdef QUILLORY_FONTCONFIG
    if (FcInit()) {
        if (FcStrList* dirs = FcConfigGetFontDirs(nullptr)) {
            while (FcChar8* dir = FcStrListNext(dirs)) {
                // Cleaning the path first lets the duplicate test see "/fonts/" and "/fonts" as
                // one folder.
                const QString path = QDir::cleanPath(QString::fromUtf8(reinterpret_cast<const char*>(dir)));
                if (QFileInfo(path).isDir() && !folders.contains(path))
                    folders.append(path);
            }
            FcStrListDone(dirs);
        }
    }
#endif
    return folders;
}
