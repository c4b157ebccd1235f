#pragma once
// Small writers of CSS values shared by the page writer, the report writer and the style
// helpers: font-family lists and colours. Values are written unquoted where CSS wants
// them so; only family names are quoted, each on its own.
#include <QHash>
#include <QString>

#include "platform/Color.h"

namespace css {

// A family list ("Times, Times New Roman, serif") as CSS: every name quoted on its own,
// the generic families bare, empty names left out; an empty text for an empty list. A
// list without a generic family gets the nearest one at its end ("Courier New" becomes
// "\"Courier New\", monospace").
QString fontFamily(const QString& familyList);
// "font-family: <list>; " or an empty text when the list is empty.
QString fontFamilyDeclaration(const QString& familyList);
// fontFamilyDeclaration of each family list, made once for a run of rules that mostly
// name the same few lists.
class FamilyDeclarations {
public:
    const QString& of(const QString& familyList);

private:
    QHash<QString, QString> m_known;
};

// "rgb( r, g, b )" of a stored colour's three low bytes.
QString rgb(TColor color);
// "#RRGGBB" of a stored colour (low byte red).
QString hexColor(TColor color);

}  // namespace css
