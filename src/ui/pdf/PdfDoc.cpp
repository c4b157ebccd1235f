/*
 * Builds a PDF in memory as numbered objects and writes it out in one pass. StartDocument lays
 * down the table, catalog, optional outlines, information dictionary and root page node; AddPage
 * then hangs pages under that node and points the canvas at the newest. The cross-reference table
 * owns the dictionaries, while the fonts and wrappers kept here point into it, which sets the
 * teardown order in FreeDoc. Saving notes each object's offset as it is written, since the table
 * and trailer that follow depend on them. Saving to a file adds a temporary file and a final
 * rename.
 */
#include "ui/pdf/PdfDoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "foundation/Random.h"
#include "platform/Clock.h"
#include "platform/InOutError.h"
#include "ui/pdf/PdfCanvas.h"
#include "ui/pdf/PdfFonts.h"
#include "ui/pdf/PdfOutline.h"

const QString TPdfDoc::Producer = QStringLiteral("Quillory PDF Writer 1.0 by Vantrell Software");

namespace {

// Gives the temporary file the target's name unless that name exists: atomically where
// the file system can, else by a hard link, which also fails on an existing name.
void renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef SYS_renameat2
    // The flag makes the kernel refuse an existing target in the same step as the rename, so no
    // other process can slip a file in between a check and the move.
    if (::syscall(SYS_renameat2, AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), 1u /* no replace */) == 0)
        return;
    // These codes mean the call or its flag is not available here, so the hard link below is
    // tried. Any other code, EEXIST included, is final and travels in the exception, where
    // SaveToNewFile looks for it.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EPERM)
        throw EInOutError(errno,
                          QStringLiteral("Cannot create the file ") + to + QStringLiteral(": ") +
                              QString::fromLocal8Bit(std::strerror(errno)));
#endif
    // After the link both names refer to the same complete file; removing the source name then
    // leaves just the target.
    if (::link(source.constData(), target.constData()) != 0)
        throw EInOutError(errno,
                          QStringLiteral("Cannot create the file ") + to + QStringLiteral(": ") +
                              QString::fromLocal8Bit(std::strerror(errno)));
    ::unlink(source.constData());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TPdfDoc

TPdfDoc::TPdfDoc() : m_canvas(std::make_unique<TPdfCanvas>(this)) {}

// Runs the ordered teardown explicitly, so the canvas lets go of its page before the objects go.
TPdfDoc::~TPdfDoc()
{
    FreeDoc();
}

void TPdfDoc::FreeDoc()
{
    // Testing m_xref as well catches a StartDocument that threw halfway: m_hasDoc is still false
    // then, but there are parts to release.
    if (!m_hasDoc && !m_xref)
        return;
    // The canvas holds bare pointers to the page and its stream, so it is detached before their
    // owner is destroyed.
    m_canvas->SetPage(nullptr);
    // Fonts and wrappers go before the table because their Data pointers refer to dictionaries
    // that the table owns.
    while (!m_fonts.empty())
        m_fonts.pop_back();
    while (!m_objects.empty())
        m_objects.pop_back();
    m_xref.reset();
    m_header.reset();
    m_trailer.reset();
    // These pointers own nothing; they are cleared so that AddPage, which tests m_currentPages,
    // refuses to work on a freed document.
    m_info = nullptr;
    m_catalog = nullptr;
    m_outlineRoot = nullptr;
    m_currentPages = nullptr;
    m_hasDoc = false;
}

void TPdfDoc::StartDocument()
{
    // Starting again discards the earlier document, so pointers to its pages, fonts or information
    // become invalid.
    FreeDoc();
    m_xref = std::make_unique<TPdfXref>();
    m_header = std::make_unique<TPdfHeader>();
    m_trailer = std::make_unique<TPdfTrailer>(m_xref.get());
    // The catalog must exist before the outlines and page tree, which both enter themselves in it.
    CreateCatalog();
    if (useOutlines)
        CreateOutlines();
    CreateInfo();
    m_info->SetCreationDate(TClock::now());
    TPdfDictionary* pages = CreatePages(nullptr);
    m_currentPages = pages;
    m_catalog->SetPages(pages);
    // Set last, so GetInfo, GetCanvas, GetFont and saving refuse to work until every part is in
    // place.
    m_hasDoc = true;
}

void TPdfDoc::CreateCatalog()
{
    auto* dictionary = new TPdfDictionary(m_xref.get());
    // The table takes ownership here. As the first object added to a fresh table, the catalog gets
    // number 1.
    m_xref->AddObject(dictionary);
    dictionary->AddNameItem(QStringLiteral("Type"), QStringLiteral("Catalog"));
    m_trailer->Attributes().AddItem(QStringLiteral("Root"), dictionary);
    auto catalog = std::make_unique<TPdfCatalog>();
    catalog->SetData(dictionary);
    // The bare pointer stays valid because m_objects keeps the wrapper until FreeDoc.
    m_catalog = catalog.get();
    m_objects.push_back(std::move(catalog));
}

void TPdfDoc::CreateOutlines()
{
    m_outlineRoot = TPdfOutlineRoot::Create(this);
    m_catalog->Data()->AddItem(QStringLiteral("Outlines"), m_outlineRoot->Data());
}

void TPdfDoc::AddObjectWrapper(std::unique_ptr<TPdfDictionaryWrapper> wrapper)
{
    m_objects.push_back(std::move(wrapper));
}

void TPdfDoc::CreateInfo()
{
    auto* dictionary = new TPdfDictionary(m_xref.get());
    m_xref->AddObject(dictionary);
    dictionary->AddItem(QStringLiteral("Producer"), new TPdfText(Producer));
    m_trailer->Attributes().AddItem(QStringLiteral("Info"), dictionary);
    auto info = std::make_unique<TPdfInfo>();
    info->SetData(dictionary);
    m_info = info.get();
    m_objects.push_back(std::move(info));
}

TPdfDictionary* TPdfDoc::CreatePages(TPdfDictionary* parent)
{
    auto* pages = new TPdfDictionary(m_xref.get());
    m_xref->AddObject(pages);
    // The type has to be set before SetPages below, which ignores a node that is not marked Pages.
    pages->AddNameItem(QStringLiteral("Type"), QStringLiteral("Pages"));
    pages->AddItem(QStringLiteral("Kids"), new TPdfArray(m_xref.get()));
    pages->AddNumberItem(QStringLiteral("Count"), 0);
    if (parent)
        addKid(parent, pages);
    else
        m_catalog->SetPages(pages);
    return pages;
}

TPdfInfo* TPdfDoc::GetInfo()
{
    if (!m_hasDoc)
        throw EPdfInvalidOperation(QStringLiteral("GetInfo --this method can not use this state.."));
    if (!m_info)
        CreateInfo();
    return m_info;
}

TPdfCanvas* TPdfDoc::GetCanvas()
{
    if (!m_hasDoc)
        throw EPdfInvalidOperation(QStringLiteral("GetCanvas --Document is null"));
    return m_canvas.get();
}

void TPdfDoc::AddPage()
{
    if (!m_currentPages)
        throw EPdfInvalidOperation(QStringLiteral("AddPage --current pages null."));
    auto* page = new TPdfDictionary(m_xref.get());
    m_xref->AddObject(page);
    addKid(m_currentPages, page);

    page->AddNameItem(QStringLiteral("Type"), QStringLiteral("Page"));
    page->AddItem(QStringLiteral("Parent"), m_currentPages);
    // Landscape swaps the two defaults: 612 by 792 gives a MediaBox of 0 0 792 612.
    const int width = landscape ? defaultPageHeight : defaultPageWidth;
    const int height = landscape ? defaultPageWidth : defaultPageHeight;
    page->AddItem(QStringLiteral("MediaBox"), TPdfArray::CreateNumArray(m_xref.get(), {0, 0, width, height}).release());
    // The resources stay a direct part of the page, without a number of their own. Font and
    // XObject start empty, ready for entries to be added by name.
    auto* resources = new TPdfDictionary(m_xref.get());
    resources->AddItem(QStringLiteral("Font"), new TPdfDictionary(m_xref.get()));
    resources->AddItem(QStringLiteral("XObject"), new TPdfDictionary(m_xref.get()));
    auto* procSet = new TPdfArray(m_xref.get());
    procSet->AddItem(new TPdfName(QStringLiteral("PDF")));
    procSet->AddItem(new TPdfName(QStringLiteral("Text")));
    procSet->AddItem(new TPdfName(QStringLiteral("ImageC")));
    resources->AddItem(QStringLiteral("ProcSet"), procSet);
    page->AddItem(QStringLiteral("Resources"), resources);

    auto* contents = new TPdfStream(m_xref.get());
    // PDF requires a stream to be a numbered object, so the contents go through the table, unlike
    // the resources.
    m_xref->AddObject(contents);
    page->AddItem(QStringLiteral("Contents"), contents);

    // Comes last so that the canvas receives a page whose Resources and Contents are already
    // there.
    m_canvas->SetPage(page);
}

bool TPdfDoc::IsStandardFont(const QString& name)
{
    return TPdfType1Font::definitionOf(name) != nullptr;
}

TPdfFont* TPdfDoc::GetFont(const QString& name, int style, const QString& fileName)
{
    if (!m_hasDoc)
        throw EPdfInvalidOperation(QStringLiteral("GetFont - document is null."));
    // Only name and style identify a font. The file name is not compared; it matters just when the
    // font is first made.
    for (const auto& font : m_fonts) {
        if (font->Name() == name && font->Style() == style)
            return font.get();
    }
    return CreateFont(name, style, fileName);
}

TPdfFont* TPdfDoc::CreateFont(const QString& name, int style, const QString& fileName)
{
    std::unique_ptr<TPdfFont> font;
    if (IsStandardFont(name))
        font = std::make_unique<TPdfType1Font>(m_xref.get(), name);
    else
        font = std::make_unique<TPdfTrueTypeFont>(m_xref.get(), fileName, style, name);
    // The resource name comes from the count before the font is added: the first is F0, the third
    // F2. Fonts are dropped only all together, so the names stay unique within a document.
    font->Data()->AddNameItem(QStringLiteral("Name"), QStringLiteral("F") + QString::number(m_fonts.size()));
    m_fonts.push_back(std::move(font));
    return m_fonts.back().get();
}

void TPdfDoc::SaveToStream(QIODevice& stream)
{
    if (!m_hasDoc)
        throw EPdfInvalidOperation(QStringLiteral("SaveToStream --there is no document to save."));
    m_canvas->GetPage();
    // Dates, open action and outline are settled before the first byte goes out, because they
    // change objects that the loop below writes.
    m_info->SetModDate(TClock::now());
    // The entry is rebuilt from the catalog's current destination at each save, and removed when
    // there is none.
    if (const TPdfDestination* openAction = m_catalog->OpenAction())
        m_catalog->Data()->AddItem(QStringLiteral("OpenAction"), openAction->GetValue());
    else
        m_catalog->Data()->RemoveItem(QStringLiteral("OpenAction"));
    if (m_outlineRoot)
        m_outlineRoot->Save();
    // The device must be seekable. Starting at zero makes its positions equal the file offsets
    // that the table needs.
    if (!stream.seek(0))
        throw EInOutError(5, QStringLiteral("Cannot write the PDF data: ") + stream.errorString());

    m_header->WriteToStream(stream);
    // Starts at 1 because entry 0 is the free entry and holds no object.
    for (int i = 1; i < m_xref->ItemCount(); ++i) {
        TPdfXrefEntry& entry = m_xref->Items(i);
        // Taken before writing, as the table must point to the object's first byte.
        const qint64 position = stream.pos();
        entry.value->WriteObject(stream);
        entry.byteOffset = position;
    }
    // The address is where the table begins, so it is read before the table is written.
    m_trailer->setXrefAddress(stream.pos());
    m_xref->SaveToStream(stream);
    // Size counts entry 0 too: five objects give 6.
    m_trailer->Attributes().PdfNumberByName(QStringLiteral("Size"))->SetValue(m_xref->ItemCount());
    m_trailer->WriteToStream(stream);
}

void TPdfDoc::SaveToFile(const QString& path)
{
    if (!m_hasDoc)
        throw EPdfInvalidOperation(QStringLiteral("SaveToStream --there is no document to save."));
    m_canvas->GetPage();
    const QFileInfo target(path);
    // exists() follows links and answers false for a dangling one, hence the separate link test.
    // The EEXIST code is what lets SaveToNewFile try another name.
    if (target.exists() || target.isSymLink())
        throw EInOutError(EEXIST,
                          QStringLiteral("Cannot create the file ") + path + QStringLiteral(": the file exists."));
    // The temporary file sits in the target's folder because neither a rename nor a hard link can
    // cross file systems. For "report.pdf" it is ".report.pdf." plus six generated characters.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        throw EInOutError(5,
                          QStringLiteral("Cannot create the file ") + path + QStringLiteral(": ") + file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    SaveToStream(file);
    // The data is forced to disk before the final name appears, so a crash should not leave that
    // name on a partly written file.
    if (!file.flush() || ::fsync(file.handle()) != 0)
        throw EInOutError(5,
                          QStringLiteral("Cannot write the file ") + path + QStringLiteral(": ") + file.errorString());
    // The name may have been taken since the check above, so this step refuses an existing target
    // again. If it throws, auto-removal is still on and the temporary file is deleted.
    renameNoReplace(file.fileName(), target.absoluteFilePath());
    file.setAutoRemove(false);  // its name now belongs to the target
}

QString TPdfDoc::SaveToNewFile(const QString& folder, const QString& baseName)
{
    QString prefix = folder;
    // An empty folder stays empty, which makes the path relative to the current directory.
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    for (int attempt = 0;; ++attempt) {
        const int a = TRand32::instance().nextValue() % 256;
        const int b = TRand32::instance().nextValue() % 256;
        // Bytes 10 and 255 with the base "doc" give "doc_0AFF.pdf"; each byte is padded to two
        // digits.
        const QString path = prefix + baseName + QString::asprintf("_%2.2X%2.2X", a, b) + QStringLiteral(".pdf");
        try {
            SaveToFile(path);
            return path;
        } catch (const EInOutError& e) {
            // Only a taken name is worth another draw; other errors pass straight on. The limit
            // ends the loop when names keep colliding: the 1001st failure reaches the caller.
            if (e.errorCode() != EEXIST || attempt >= 1000)
                throw;
        }
    }
}
