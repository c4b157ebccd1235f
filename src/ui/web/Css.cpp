/*
 * Turns font family lists and colours into CSS text. fontFamily splits a list, strips the quotes
 * it came with, quotes each face anew and, when no generic family was named, closes the list with
 * the one nearestGeneric picks. fontFamilyDeclaration wraps that result as a declaration, and
 * FamilyDeclarations keeps declarations by their input text so that a repeated list is worked out
 * once. The two colour writers stand apart and share no state with the rest.
 */
#include "ui/web/Css.h"

#include <QStringList>

namespace css {

namespace {

bool isGeneric(const QString& name)
{
    static const QStringList generic{QStringLiteral("serif"),     QStringLiteral("sans-serif"),
                                     QStringLiteral("monospace"), QStringLiteral("cursive"),
                                     QStringLiteral("fantasy"),   QStringLiteral("system-ui")};
    return generic.contains(name, Qt::CaseInsensitive);
}

// The generic family nearest to the named faces: a page whose faces are all missing
// keeps its look (fixed-width figures, serifs or none).
QString nearestGeneric(const QStringList& names)
{
    static const QStringList monospace{QStringLiteral("courier"),    QStringLiteral("mono"),
                                       QStringLiteral("consol"),     QStringLiteral("ocr-"),
                                       QStringLiteral("typewriter"), QStringLiteral("fixed")};
    static const QStringList serif{QStringLiteral("times"),    QStringLiteral("serif"),       QStringLiteral("roman"),
                                   QStringLiteral("garamond"), QStringLiteral("bodoni"),      QStringLiteral("georgia"),
                                   QStringLiteral("palatino"), QStringLiteral("book"),        QStringLiteral("century"),
                                   QStringLiteral("cambria"),  QStringLiteral("baskerville"), QStringLiteral("dutch"),
                                   QStringLiteral("bright")};
    // Monospace is tried over all the names before serif, so "Times, Courier New" ends as
    // monospace. A name with "sans" in it matches neither list; without that test "MS Sans Serif"
    // would count as a serif face because it contains "serif".
    auto has = [&](const QStringList& parts) {
        for (const QString& name : names)
            for (const QString& part : parts)
                if (name.contains(part, Qt::CaseInsensitive) &&
                    !name.contains(QLatin1String("sans"), Qt::CaseInsensitive))
                    return true;
        return false;
    };
    if (has(monospace))
        return QStringLiteral("monospace");
    if (has(serif))
        return QStringLiteral("serif");
    return QStringLiteral("sans-serif");
}

QString quoted(const QString& name)
{
    QString text = name;
    // Backslashes are doubled first. Done later, this step would also double the backslashes that
    // the next replacements add and so break their escapes.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // Markup characters cannot end the style block or the CSS string.
    text.replace(QLatin1Char('<'), QStringLiteral("\\3C "));
    // The space after the hex digits ends the escape; without it a following letter such as "a"
    // would be read as one more digit.
    text.replace(QLatin1Char('>'), QStringLiteral("\\3E "));
    // A raw line break would end a CSS string early, so line breaks are dropped.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

QString fontFamily(const QString& familyList)
{
    QStringList names;
    QStringList faces;
    bool generic = false;
    // The split knows nothing of quotes: a comma inside a quoted name divides it too.
    for (const QString& part : familyList.split(QLatin1Char(','))) {
        QString name = part.trimmed();
        // The size test keeps a lone quote character from counting as both the opening and the
        // closing quote.
        if (name.size() >= 2 &&
            ((name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) ||
             (name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\'')))))
            name = name.mid(1, name.size() - 2).trimmed();
        if (name.isEmpty())
            continue;
        // Quotes are already gone here, so a quoted "Serif" also counts as generic and goes out
        // bare and in lower case.
        if (isGeneric(name)) {
            generic = true;
            names.append(name.toLower());
        } else {
            // The face is kept unescaped for nearestGeneric, while names gets the quoted form for
            // the output.
            faces.append(name);
            names.append(quoted(name));
        }
    }
    // The list ends with a generic family, so that the browser falls back to one that
    // looks alike when none of the named faces is installed.
    if (!generic && !faces.isEmpty())
        names.append(nearestGeneric(faces));
    return names.join(QStringLiteral(", "));
}

QString fontFamilyDeclaration(const QString& familyList)
{
    const QString list = fontFamily(familyList);
    return list.isEmpty() ? QString() : QStringLiteral("font-family: ") + list + QStringLiteral("; ");
}

QString rgb(TColor color)
{
    // Written digit by digit: a style sheet asks for this a few dozen times a page.
    char text[24];
    // The longest result, "rgb( 255, 255, 255 )", has 20 characters and fits the 24 of the buffer.
    // No terminating zero is written, so length has to go along to fromLatin1.
    int length = 0;
    auto put = [&](const char* part) {
        while (*part)
            text[length++] = *part++;
    };
    auto putNumber = [&](int value) {
        char digits[12];
        int count = 0;
        unsigned int rest = static_cast<unsigned int>(value);
        // Digits come out last first (205 gives 5, 0, 2) and are copied backwards. The loop runs
        // at least once, so that 0 is written as "0".
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        while (count > 0)
            text[length++] = digits[--count];
    };
    put("rgb( ");
    putNumber(colorRed(color));
    put(", ");
    putNumber(colorGreen(color));
    put(", ");
    putNumber(colorBlue(color));
    put(" )");
    return QString::fromLatin1(text, length);
}

// The reference points into the hash. Use it before the next call, which may insert an entry and
// move the others.
const QString& FamilyDeclarations::of(const QString& familyList)
{
    auto known = m_known.constFind(familyList);
    if (known == m_known.cend())
        known = m_known.insert(familyList, fontFamilyDeclaration(familyList));
    return *known;
}

QString hexColor(TColor color)
{
    // Each channel is padded to two digits: red 255, green 10 and blue 0 give "#FF0A00".
    return QStringLiteral("#%1%2%3")
        .arg(colorRed(color), 2, 16, QLatin1Char('0'))
        .arg(colorGreen(color), 2, 16, QLatin1Char('0'))
        .arg(colorBlue(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace css
