/*
 * Turns a tree of PDF objects into the bytes of the file. WriteObject frames a numbered object and
 * calls its WriteBody; arrays and dictionaries then call WriteValue for their items, which writes
 * a reference for a numbered object and the body for a direct one. The same distinction decides
 * ownership when an item is added: a direct object is taken over, while a numbered one is
 * represented by a placeholder holding its number. An object that is to be referenced must
 * therefore get its number before it goes into a container. Lookups resolve such placeholders
 * through the manager, and output passes through writeString, which throws when the device fails.
 */
#include "ui/pdf/PdfObject.h"

#include <cmath>

#include "platform/InOutError.h"
#include "ui/pdf/AnsiText.h"

namespace {

const QByteArray kCrLf("\r\n");

// A value written in general format with at most 15 significant digits; never an
// exponent, never "nan" or "inf", which a PDF reader could not read.
QByteArray generalFormat(double x)
{
    if (!std::isfinite(x))
        return QByteArrayLiteral("0");
    // QByteArray::number never uses the locale's decimal separator.
    QByteArray text = std::fabs(x) >= 1e15 ? QByteArray::number(x, 'f', 0) : QByteArray::number(x, 'g', 15);
    // 0.00001 comes out of the general format as "1e-05". It is written again with 15 decimals,
    // and cutting the trailing zeros leaves "0.00001".
    if (text.contains('e')) {  // very small magnitudes
        text = QByteArray::number(x, 'f', 15);
        // The text has a decimal point here, so the loop stops there at the latest and cannot eat
        // zeros of the integer part. A value such as 1e-20 is cut to "0." and then to "0".
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // Negative zero, or a tiny negative value whose decimals were all cut, would otherwise keep
    // its sign.
    if (text == "-0")
        text = "0";
    return text;
}

bool isNameDelimiter(unsigned char c)
{
    switch (c) {
    case '#':
    case '%':
    case '(':
    case ')':
    case '/':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}': return true;
    default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Free functions

void writeString(const QByteArray& bytes, QIODevice& stream)
{
    if (bytes.isEmpty())
        return;
    // QIODevice::write returns -1 on failure and may also take fewer bytes than given; the
    // comparison catches both.
    if (stream.write(bytes) != bytes.size())
        throw EInOutError(5, QStringLiteral("Cannot write the PDF data: ") + stream.errorString());
}

QByteArray formatPdfDate(const QDateTime& dateTime)
{
    // The date's own clock time is written without a time zone. An invalid date formats as an
    // empty string and leaves only "D:".
    return QByteArrayLiteral("D:") + dateTime.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
}

QByteArray formatPdfNumber(double x)
{
    if (!std::isfinite(x))
        return QByteArrayLiteral("0");
    // 12.345678 becomes 1235.0678, is cut to 1235 and is written as "12.35". Whole numbers come
    // out without decimals, so 5.0 gives "5".
    const double t = std::trunc(x * 100 + 0.5);
    return generalFormat(t / 100);
}

QByteArray formatPdfReal(double x)
{
    return generalFormat(x);
}

QByteArray escapeText(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 8);
    // One pass over the input keeps the added backslashes from being escaped again. A raw CR must
    // not stay either, because a PDF reader takes any line end inside a literal string as LF.
    // Bytes above 127 pass unchanged.
    for (char c : bytes) {
        switch (c) {
        case '(': out += "\\("; break;
        case ')': out += "\\)"; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray escapeName(const QByteArray& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // The unsigned value is needed for the range test and for the digit lookup, where a
        // negative char would index outside the table. A blank becomes "#20", and "#" itself
        // becomes "#23" so that it is not read as the start of an escape.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 33 && c <= 126 && !isNameDelimiter(c)) {
            out += ch;
        } else {
            out += '#';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

QByteArray toHex(const QByteArray& bytes)
{
    return bytes.toHex().toUpper();
}

QByteArray toUnicodeHex(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() * 4);
    for (QChar c : text) {
        // A character beyond U+FFFF is two UTF-16 units in a QString and so gives eight digits;
        // "A" gives "0041".
        const char16_t u = c.unicode();
        out += digits[(u >> 12) & 15];
        out += digits[(u >> 8) & 15];
        out += digits[(u >> 4) & 15];
        out += digits[u & 15];
    }
    return out;
}

QByteArray unicodeHeader()
{
    return QByteArrayLiteral("FEFF001B") + toHex("en") + QByteArrayLiteral("001B");
}

bool hasMultiByteCharacter(const QByteArray&)
{
    return false;
}

TPdfRect pdfRect(float left, float top, float right, float bottom)
{
    return TPdfRect{left, top, right, bottom};
}

// ---------------------------------------------------------------------------------------
// TPdfObject

void TPdfObject::WriteBody(QIODevice&) {}

void TPdfObject::WriteValue(QIODevice& stream)
{
    // Writing only the reference also ends the recursion where numbered objects refer to each
    // other.
    if (m_type == otIndirectObject || m_type == otVirtualObject)
        writeString(QByteArray::number(m_number) + ' ' + QByteArray::number(m_generation) + " R", stream);
    else
        WriteBody(stream);
}

void TPdfObject::WriteObject(QIODevice& stream)
{
    // A direct object has no valid number to write, and a virtual one has no body, so only an
    // indirect object may be written at top level.
    if (m_type != otIndirectObject)
        throw EPdfInvalidOperation(QStringLiteral("internal error wrong object type"));
    writeString(QByteArray::number(m_number) + ' ' + QByteArray::number(m_generation) + " obj" + kCrLf, stream);
    WriteBody(stream);
    writeString(kCrLf + "endobj" + kCrLf + kCrLf, stream);
}

void TPdfObject::AssignNumber(int number)
{
    // Arrays and dictionaries look at the type when an object is added. Numbering an object
    // afterwards changes neither who owns it nor the container that already holds it.
    m_number = number;
    m_type = number > 0 ? otIndirectObject : otDirectObject;
}

TPdfVirtualObject::TPdfVirtualObject(int objectNumber)
{
    // The type is set here directly because AssignNumber would make the object indirect. The
    // generation keeps its default 0.
    m_type = otVirtualObject;
    m_number = objectNumber;
}

std::unique_ptr<TPdfVirtualObject> TPdfVirtualObject::CreateVirtual(int objectNumber)
{
    return std::unique_ptr<TPdfVirtualObject>(new TPdfVirtualObject(objectNumber));
}

void TPdfNull::WriteBody(QIODevice& stream)
{
    writeString("null", stream);
}

void TPdfNumber::WriteBody(QIODevice& stream)
{
    writeString(QByteArray::number(m_value), stream);
}

void TPdfReal::WriteBody(QIODevice& stream)
{
    writeString(formatPdfReal(m_value), stream);
}

void TPdfText::WriteBody(QIODevice& stream)
{
    if (TAnsiText::isEncodable(m_value)) {
        const QByteArray bytes = TAnsiText::encode(m_value);
        if (hasMultiByteCharacter(bytes))
            writeString('<' + unicodeHeader() + toUnicodeHex(m_value) + '>', stream);
        else
            writeString('(' + escapeText(bytes) + ')', stream);
    } else {
        // The Greek capital omega has no Windows-1252 byte, so a text of that one letter is
        // written as "<FEFF001B656E001B03A9>".
        writeString('<' + unicodeHeader() + toUnicodeHex(m_value) + '>', stream);
    }
}

void TPdfName::WriteBody(QIODevice& stream)
{
    // A name has no Unicode form of its own, so other characters fall back to UTF-8 and escapeName
    // writes each of those bytes as an escape: a capital omega gives "/#CE#A9".
    const QByteArray bytes = TAnsiText::isEncodable(m_value) ? TAnsiText::encode(m_value) : m_value.toUtf8();
    writeString('/' + escapeName(bytes), stream);
}

// ---------------------------------------------------------------------------------------
// TPdfArray

std::unique_ptr<TPdfArray> TPdfArray::CreateNumArray(TPdfObjectMgr* manager, const QList<int>& values)
{
    auto array = std::make_unique<TPdfArray>(manager);
    // Equal values are all kept: each gets its own object, and AddItem compares addresses, not
    // values.
    for (int v : values)
        array->AddItem(new TPdfNumber(v));
    return array;
}

void TPdfArray::WriteBody(QIODevice& stream)
{
    writeString("[", stream);
    const int count = ItemCount();
    for (int i = 0; i < count; ++i) {
        m_items[size_t(i)]->WriteValue(stream);
        // Every sixteenth item is followed by a line break in place of the blank, so the 224
        // widths of a font fill 14 lines. With a multiple of 16 items, the closing bracket stands
        // on a line of its own.
        if (i % 16 == 15)
            writeString("\r\n  ", stream);
        else if (i < count - 1)
            writeString(" ", stream);
    }
    writeString("]", stream);
}

void TPdfArray::AddItem(TPdfObject* object)
{
    if (!object)
        return;
    // Taking the same direct object twice would give it two owners and delete it twice.
    for (const auto& item : m_items) {
        if (item.get() == object)
            return;
    }
    // Only a direct object changes owner here. For any other, the array keeps a placeholder of its
    // own and the caller's object is left alone.
    if (object->ObjectType() == otDirectObject)
        m_items.emplace_back(object);
    else
        m_items.emplace_back(TPdfVirtualObject::CreateVirtual(object->ObjectNumber()));
}

TPdfObject* TPdfArray::Items(int index) const
{
    // The range is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    if (index < 0 || index >= ItemCount())
        return nullptr;
    TPdfObject* item = m_items[size_t(index)].get();
    if (item->ObjectType() == otVirtualObject)
        return m_manager ? m_manager->GetObject(item->ObjectNumber()) : nullptr;
    return item;
}

TPdfName* TPdfArray::FindName(const QString& name) const
{
    // Only names held directly are compared; a name behind a reference is a placeholder here and
    // is not found.
    for (const auto& item : m_items) {
        auto* n = dynamic_cast<TPdfName*>(item.get());
        if (n && n->Value() == name)
            return n;
    }
    return nullptr;
}

bool TPdfArray::RemoveName(const QString& name)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        auto* n = dynamic_cast<TPdfName*>(it->get());
        if (n && n->Value() == name) {
            // Erasing invalidates the iterator, so the method returns at once and removes just the
            // first match.
            m_items.erase(it);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// TPdfDictionary

TPdfDictionaryElement::TPdfDictionaryElement(const QString& key, std::unique_ptr<TPdfObject> value, bool internal)
    : m_key(key), m_value(std::move(value)), m_internal(internal)
{
    // The member is tested because the parameter has been moved from and is null by now in every
    // case.
    if (!m_value)
        throw EPdfInvalidValue(QStringLiteral("internal error. wrong object."));
}

void TPdfDictionary::WriteBody(QIODevice& stream)
{
    writeString("<<\r\n", stream);
    for (const auto& element : m_elements) {
        // Internal elements exist for lookups only, such as the widths of a standard font.
        if (element->IsInternal())
            continue;
        element->KeyName().WriteValue(stream);
        writeString(" ", stream);
        element->Value()->WriteValue(stream);
        writeString(kCrLf, stream);
    }
    writeString(">>", stream);
}

void TPdfDictionary::add(const QString& key, TPdfObject* value, bool internal)
{
    if (!value)
        throw EPdfInvalidValue(QStringLiteral("internal error. wrong object."));
    std::unique_ptr<TPdfObject> held;
    // A direct value must not already belong to another container, since the dictionary becomes
    // its owner here and deletes it with the element.
    if (value->ObjectType() == otDirectObject)
        held.reset(value);
    else
        held = TPdfVirtualObject::CreateVirtual(value->ObjectNumber());
    // The value is held before the old element goes, so a failure leaves both intact.
    auto element = std::make_unique<TPdfDictionaryElement>(key, std::move(held), internal);
    // Removing the old element keeps each key unique, which lets ValueByName and RemoveItem stop
    // at the first match.
    RemoveItem(key);
    m_elements.push_back(std::move(element));
}

void TPdfDictionary::AddItem(const QString& key, TPdfObject* value)
{
    add(key, value, false);
}

void TPdfDictionary::AddInternalItem(const QString& key, TPdfObject* value)
{
    add(key, value, true);
}

void TPdfDictionary::AddNameItem(const QString& key, const QString& name)
{
    add(key, new TPdfName(name), false);
}

void TPdfDictionary::AddNumberItem(const QString& key, qint32 value)
{
    add(key, new TPdfNumber(value), false);
}

TPdfObject* TPdfDictionary::ValueByName(const QString& key) const
{
    for (const auto& element : m_elements) {
        if (element->Key() != key)
            continue;
        TPdfObject* value = element->Value();
        // A reference without a manager gives nullptr, so a caller cannot tell it from an absent
        // key.
        if (value->ObjectType() == otVirtualObject)
            return m_manager ? m_manager->GetObject(value->ObjectNumber()) : nullptr;
        return value;
    }
    return nullptr;
}

TPdfNumber* TPdfDictionary::PdfNumberByName(const QString& key) const
{
    // The cast yields nullptr for an absent key as well as for a value of another kind; a
    // TPdfReal, for example, is not returned as a number. The other typed lookups work the same
    // way.
    return dynamic_cast<TPdfNumber*>(ValueByName(key));
}

TPdfText* TPdfDictionary::PdfTextByName(const QString& key) const
{
    return dynamic_cast<TPdfText*>(ValueByName(key));
}

TPdfName* TPdfDictionary::PdfNameByName(const QString& key) const
{
    return dynamic_cast<TPdfName*>(ValueByName(key));
}

TPdfArray* TPdfDictionary::PdfArrayByName(const QString& key) const
{
    return dynamic_cast<TPdfArray*>(ValueByName(key));
}

TPdfDictionary* TPdfDictionary::PdfDictionaryByName(const QString& key) const
{
    return dynamic_cast<TPdfDictionary*>(ValueByName(key));
}

void TPdfDictionary::RemoveItem(const QString& key)
{
    // An absent key changes nothing. For a referenced value only the placeholder is deleted, not
    // the object it stands for.
    for (auto it = m_elements.begin(); it != m_elements.end(); ++it) {
        if ((*it)->Key() == key) {
            m_elements.erase(it);
            return;
        }
    }
}

QString TPdfDictionary::TypeOf() const
{
    const TPdfName* name = PdfNameByName(QStringLiteral("Type"));
    return name ? name->Value() : QString();
}

// ---------------------------------------------------------------------------------------
// TPdfStream

TPdfStream::TPdfStream(TPdfObjectMgr* manager) : m_attributes(manager), m_data(&m_bytes)
{
    // The 0 is a placeholder that WriteBody replaces once the size of the data is known.
    m_attributes.AddItem(QStringLiteral("Length"), new TPdfNumber(0));
    m_attributes.AddItem(QStringLiteral("Filter"), new TPdfArray(manager));
    // The buffer writes straight into m_bytes, which is declared before it and so exists when its
    // address is taken. In append mode, writes go to the end.
    m_data.open(QIODevice::ReadWrite | QIODevice::Append);
}

void TPdfStream::WriteBody(QIODevice& stream)
{
    // The data may grow until the stream is written, so the length is set now, and it must be set
    // before the attributes go out.
    if (TPdfNumber* length = m_attributes.PdfNumberByName(QStringLiteral("Length")))
        length->SetValue(qint32(m_bytes.size()));
    // The data is written uncompressed, so a "FlateDecode" entry must not stay in the list, or a
    // reader would try to inflate plain bytes. Other filter names are kept.
    if (TPdfArray* filter = m_attributes.PdfArrayByName(QStringLiteral("Filter")))
        filter->RemoveName(QStringLiteral("FlateDecode"));
    m_attributes.WriteBody(stream);
    writeString("\r\nstream\r\n", stream);
    const QByteArray copy = m_bytes;
    writeString(copy, stream);
    // The line feed before "endstream" is a separator and is not counted in "Length", which covers
    // the bytes of m_bytes alone.
    writeString("\nendstream", stream);
}
