#pragma once
// The parts of a PDF document below the document itself: the cross-reference table that
// owns every numbered object, header and trailer, the wrapped dictionaries (information,
// catalog, fonts), and what the drawing canvas asks of the document it draws into.
#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

#include "ui/pdf/PdfObject.h"

struct TPdfXrefEntry {
    char entryType = 'n';  // "n" in use, "f" free
    qint64 byteOffset = -1;
    int generationNumber = 0;
    std::unique_ptr<TPdfObject> value;
};

// The cross-reference table: owns every numbered object; the entry index is the
// object number.
class TPdfXref : public TPdfObjectMgr {
public:
    TPdfXref();
    // Numbers a direct object (which passes into the table); raises
    // "AddObject --wrong object type." for any other.
    void AddObject(TPdfObject* object) override;
    TPdfObject* GetObject(int objectNumber) const override;
    int ItemCount() const { return int(m_entries.size()); }
    TPdfXrefEntry& Items(int index) { return m_entries.at(size_t(index)); }
    void SaveToStream(QIODevice& stream);

private:
    std::vector<TPdfXrefEntry> m_entries;
};

class TPdfHeader {
public:
    void WriteToStream(QIODevice& stream);
};

class TPdfTrailer {
public:
    explicit TPdfTrailer(TPdfObjectMgr* manager);
    TPdfDictionary& Attributes() { return m_attributes; }
    void setXrefAddress(qint64 address) { m_xrefAddress = address; }
    qint64 xrefAddress() const { return m_xrefAddress; }
    void WriteToStream(QIODevice& stream);

private:
    TPdfDictionary m_attributes;
    qint64 m_xrefAddress = 0;
};

struct TPDF_STR_TBL {
    const char* key;
    const char* value;
};

struct TPDF_INT_TBL {
    const char* key;
    int value;
};

// A wrapped dictionary (the dictionary itself belongs to the cross-reference table).
class TPdfDictionaryWrapper {
public:
    virtual ~TPdfDictionaryWrapper() = default;
    virtual void SetData(TPdfDictionary* data) { m_data = data; }
    TPdfDictionary* Data() const { return m_data; }
    static void AddStrElements(TPdfDictionary& dictionary, const TPDF_STR_TBL* rows, int count);
    static void AddIntElements(TPdfDictionary& dictionary, const TPDF_INT_TBL* rows, int count);

protected:
    TPdfDictionary* m_data = nullptr;
};

class TPdfInfo : public TPdfDictionaryWrapper {
public:
    void SetAuthor(const QString& text);
    void SetCreator(const QString& text);
    void SetTitle(const QString& text);
    void SetCreationDate(const QDateTime& dateTime);
    void SetModDate(const QDateTime& dateTime);
};

// What the parts of a document that number objects of their own (destinations, outline
// entries) ask of it.
class TPdfDocumentObjects {
public:
    virtual ~TPdfDocumentObjects() = default;
    virtual TPdfXref* Xref() const = 0;
    virtual bool HasDoc() const = 0;
    // Keeps a wrapper (an outline entry) with the document's objects until the document
    // is freed.
    virtual void AddObjectWrapper(std::unique_ptr<TPdfDictionaryWrapper> wrapper) = 0;
};

enum TPdfDestinationType { dtXYZ = 0, dtFit, dtFitH, dtFitV, dtFitR, dtFitB, dtFitBH, dtFitBV };

// A page and a view of it.
class TPdfDestination {
public:
    TPdfDestination(TPdfDocumentObjects* document, TPdfDictionary* page);

    TPdfDocumentObjects* Doc() const { return m_doc; }
    TPdfDictionary* Page() const { return m_page; }
    TPdfDestinationType DestinationType() const { return m_type; }
    void SetDestinationType(TPdfDestinationType type) { m_type = type; }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    void SetLeft(int value) { m_left = value; }
    void SetTop(int value) { m_top = value; }
    void SetRight(int value) { m_right = value; }
    void SetBottom(int value) { m_bottom = value; }
    float Zoom() const { return m_zoom; }
    void SetZoom(float value) { m_zoom = value; }

    // The destination as written: the page reference, the kind as a name, then the
    // kind's numbers (XYZ: left, top and zoom, a coordinate below -100 as null and a
    // negative zoom as 0; FitH and FitBH: top; FitV and FitBV: left; FitR: left, bottom,
    // right, top; Fit and FitB: none). The caller owns the new array.
    TPdfArray* GetValue() const;

    static QString TypeName(TPdfDestinationType type);

private:
    TPdfDocumentObjects* m_doc;
    TPdfDictionary* m_page;
    TPdfDestinationType m_type = dtXYZ;
    int m_left = -1;
    int m_top = -1;
    int m_right = -1;
    int m_bottom = -1;
    float m_zoom = 1.0f;
};

class TPdfCatalog : public TPdfDictionaryWrapper {
public:
    TPdfCatalog();
    ~TPdfCatalog() override;
    // Adds the node as "Pages" only when its type is Pages.
    void SetPages(TPdfDictionary* pages);
    // Where a reader opens the document; none: where the reader likes. Written as the
    // catalog's "OpenAction" when the document is saved.
    TPdfDestination* OpenAction() const { return m_openAction.get(); }
    void SetOpenAction(std::unique_ptr<TPdfDestination> destination);

private:
    std::unique_ptr<TPdfDestination> m_openAction;
};

// A font of the document: its name, style and the width of each character.
class TPdfFont : public TPdfDictionaryWrapper {
public:
    TPdfFont(const QString& name, int style) : m_name(name), m_style(style) {}
    const QString& Name() const { return m_name; }
    int Style() const { return m_style; }
    // The advance width of the byte at the one-based position, in thousandths of the
    // font size (the base answers 0).
    virtual int GetCharWidth(const QByteArray& text, int position) const;

private:
    QString m_name;
    int m_style;
};

// What the drawing canvas asks of its document.
class TPdfCanvasOwner {
public:
    virtual ~TPdfCanvasOwner() = default;
    // The document's font of that name and style, made on first use.
    virtual TPdfFont* GetFont(const QString& name, int style, const QString& fileName) = 0;
    // The height of a page without its own "MediaBox".
    virtual int DefaultPageHeight() const = 0;
};

// Appends the page to the node's "Kids" and sets its "Count".
void addKid(TPdfDictionary* pages, TPdfDictionary* page);
// The entry of that name in the page's "Resources".
TPdfObject* getResource(TPdfDictionary* page, const QString& name);
