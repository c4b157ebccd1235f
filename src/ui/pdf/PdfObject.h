#pragma once
// The objects of a PDF file (null, integer, real, text string, name, array, dictionary,
// stream), the references between them, and the exact bytes each kind writes. The
// writer makes PDF 1.3 without compression; nothing here reads PDF.
#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

// The writer's two errors: a message only, no code.
class EPdfInvalidValue : public std::runtime_error {
public:
    explicit EPdfInvalidValue(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class EPdfInvalidOperation : public std::runtime_error {
public:
    explicit EPdfInvalidOperation(const QString& message) : std::runtime_error(message.toStdString()) {}
};

enum TPdfObjectType { otDirectObject = 0, otIndirectObject = 1, otVirtualObject = 2 };

class TPdfObject {
public:
    TPdfObject() = default;
    virtual ~TPdfObject() = default;
    TPdfObject(const TPdfObject&) = delete;
    TPdfObject& operator=(const TPdfObject&) = delete;

    // This object's own value (the base writes nothing).
    virtual void WriteBody(QIODevice& stream);
    // The object as a value: a reference when it is indirect or virtual, else its body.
    void WriteValue(QIODevice& stream);
    // An indirect object at top level: "n 0 obj", the body, "endobj".
    void WriteObject(QIODevice& stream);
    // Sets the number; above 0 the object becomes indirect, else direct.
    void AssignNumber(int number);

    TPdfObjectType ObjectType() const { return m_type; }
    int ObjectNumber() const { return m_number; }
    int GenerationNumber() const { return m_generation; }

protected:
    TPdfObjectType m_type = otDirectObject;
    int m_number = -1;
    int m_generation = 0;
};

// The cross-reference table's interface: numbering objects and finding them by number.
class TPdfObjectMgr {
public:
    virtual ~TPdfObjectMgr() = default;
    virtual void AddObject(TPdfObject* object) = 0;
    virtual TPdfObject* GetObject(int objectNumber) const = 0;
};

// Stands for an indirect object: written as "n 0 R".
class TPdfVirtualObject : public TPdfObject {
public:
    static std::unique_ptr<TPdfVirtualObject> CreateVirtual(int objectNumber);

private:
    explicit TPdfVirtualObject(int objectNumber);
};

class TPdfNull : public TPdfObject {
public:
    void WriteBody(QIODevice& stream) override;
};

class TPdfNumber : public TPdfObject {
public:
    explicit TPdfNumber(qint32 value = 0) : m_value(value) {}
    void WriteBody(QIODevice& stream) override;
    qint32 Value() const { return m_value; }
    void SetValue(qint32 value) { m_value = value; }

private:
    qint32 m_value;
};

class TPdfReal : public TPdfObject {
public:
    explicit TPdfReal(double value = 0) : m_value(value) {}
    void WriteBody(QIODevice& stream) override;
    double Value() const { return m_value; }
    void SetValue(double value) { m_value = value; }

private:
    double m_value;
};

// A text string: the literal form when every character has a Windows-1252 byte, else
// the Unicode form.
class TPdfText : public TPdfObject {
public:
    explicit TPdfText(const QString& value = QString()) : m_value(value) {}
    void WriteBody(QIODevice& stream) override;
    const QString& Value() const { return m_value; }
    void SetValue(const QString& value) { m_value = value; }

private:
    QString m_value;
};

// A name, held without its leading slash.
class TPdfName : public TPdfObject {
public:
    explicit TPdfName(const QString& value = QString()) : m_value(value) {}
    void WriteBody(QIODevice& stream) override;
    const QString& Value() const { return m_value; }
    void SetValue(const QString& value) { m_value = value; }

private:
    QString m_value;
};

class TPdfArray : public TPdfObject {
public:
    explicit TPdfArray(TPdfObjectMgr* manager = nullptr) : m_manager(manager) {}
    static std::unique_ptr<TPdfArray> CreateNumArray(TPdfObjectMgr* manager, const QList<int>& values);

    void WriteBody(QIODevice& stream) override;
    // A direct object passes into the array; an indirect or virtual one is added as a
    // new reference to its number (the table keeps the object). An object that is
    // already an item is not added again.
    void AddItem(TPdfObject* object);
    // The item; a reference is resolved through the manager (none without one).
    TPdfObject* Items(int index) const;
    int ItemCount() const { return int(m_items.size()); }
    TPdfName* FindName(const QString& name) const;
    bool RemoveName(const QString& name);
    TPdfObjectMgr* ObjectMgr() const { return m_manager; }

private:
    TPdfObjectMgr* m_manager;
    std::vector<std::unique_ptr<TPdfObject>> m_items;
};

class TPdfDictionaryElement {
public:
    // Raises EPdfInvalidValue "internal error. wrong object." without a value.
    TPdfDictionaryElement(const QString& key, std::unique_ptr<TPdfObject> value, bool internal = false);
    const QString& Key() const { return m_key.Value(); }
    TPdfName& KeyName() { return m_key; }
    TPdfObject* Value() const { return m_value.get(); }
    bool IsInternal() const { return m_internal; }

private:
    TPdfName m_key;
    std::unique_ptr<TPdfObject> m_value;
    bool m_internal;
};

class TPdfDictionary : public TPdfObject {
public:
    explicit TPdfDictionary(TPdfObjectMgr* manager = nullptr) : m_manager(manager) {}

    void WriteBody(QIODevice& stream) override;
    // Replaces an element of that key (which moves to the end). A direct value passes
    // into the dictionary; an indirect or virtual one is stored as a reference.
    void AddItem(const QString& key, TPdfObject* value);
    void AddInternalItem(const QString& key, TPdfObject* value);
    void AddNameItem(const QString& key, const QString& name);
    void AddNumberItem(const QString& key, qint32 value);
    // The value of the key (internal elements included), a reference resolved; none
    // when the key is absent.
    TPdfObject* ValueByName(const QString& key) const;
    TPdfNumber* PdfNumberByName(const QString& key) const;
    TPdfText* PdfTextByName(const QString& key) const;
    TPdfName* PdfNameByName(const QString& key) const;
    TPdfArray* PdfArrayByName(const QString& key) const;
    TPdfDictionary* PdfDictionaryByName(const QString& key) const;
    void RemoveItem(const QString& key);
    int ItemCount() const { return int(m_elements.size()); }
    TPdfDictionaryElement* Items(int index) const { return m_elements.at(size_t(index)).get(); }
    // The name text of "Type", or empty.
    QString TypeOf() const;
    TPdfObjectMgr* ObjectMgr() const { return m_manager; }

private:
    void add(const QString& key, TPdfObject* value, bool internal);

    TPdfObjectMgr* m_manager;
    std::vector<std::unique_ptr<TPdfDictionaryElement>> m_elements;
};

class TPdfStream : public TPdfObject {
public:
    explicit TPdfStream(TPdfObjectMgr* manager = nullptr);
    void WriteBody(QIODevice& stream) override;
    TPdfDictionary& Attributes() { return m_attributes; }
    // The stream's data, open for appending.
    QBuffer& Data() { return m_data; }

private:
    TPdfDictionary m_attributes;
    QByteArray m_bytes;
    QBuffer m_data;
};

// Four single-precision values, left, top, right, bottom.
struct TPdfRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};
TPdfRect pdfRect(float left, float top, float right, float bottom);

// Writes the bytes; a device that takes fewer raises EInOutError.
void writeString(const QByteArray& bytes, QIODevice& stream);
// "D:yyyyMMddHHmmss".
QByteArray formatPdfDate(const QDateTime& dateTime);
// Two decimals at most, truncated toward zero from the half, point as separator.
QByteArray formatPdfNumber(double x);
// General format, at most 15 significant digits, point as separator.
QByteArray formatPdfReal(double x);
// The literal form's escapes of ( ) \ CR LF TAB BS FF.
QByteArray escapeText(const QByteArray& bytes);
// A name's bytes with delimiters, blanks and bytes outside 33..126 as "#XX".
QByteArray escapeName(const QByteArray& bytes);
QByteArray toHex(const QByteArray& bytes);
// The UTF-16 units of the text, high byte first, four upper-case digits each.
QByteArray toUnicodeHex(const QString& text);
// "FEFF001B656E001B": byte-order mark and the language escape for "en".
QByteArray unicodeHeader();
// The PDF code page is single-byte, so no byte starts a double-byte character.
bool hasMultiByteCharacter(const QByteArray& bytes);
