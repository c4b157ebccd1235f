// The PDF objects, byte for byte against hand-written bytes.
#include <gtest/gtest.h>

#include <QBuffer>

#include <clocale>
#include <cmath>
#include <functional>

#include "platform/InOutError.h"
#include "support/TestHelpers.h"
#include "ui/pdf/AnsiText.h"
#include "ui/pdf/PdfDoc.h"
#include "ui/pdf/PdfObject.h"

// Byte texts in test failures, readable.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

namespace {

// Writes the bare value, without the "n 0 obj" frame that WriteObject puts around an indirect
// object.
QByteArray valueBytes(TPdfObject& object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    object.WriteValue(buffer);
    return bytes;
}

// One kind of object and its bytes. The object is built only when its case runs, and "what" names
// the case in a failure.
struct ValueCase {
    const char* what;
    std::function<std::unique_ptr<TPdfObject>()> make;
    QByteArray expected;
};

// An array of the integers from "from" to "to", both included. The array takes over each number,
// so nothing is deleted here.
std::unique_ptr<TPdfObject> numbers(int from, int to)
{
    auto array = std::make_unique<TPdfArray>();
    for (int i = from; i <= to; ++i)
        array->AddItem(new TPdfNumber(i));
    return array;
}

}  // namespace

TEST(PdfObject, EveryKindWritesItsDesignedBytes)
{
    // Text that fits Windows-1252 is written as an escaped string, for example the euro sign as
    // byte 80. Other text becomes hex: the mark FEFF, the language "en" between two 001B, then the
    // UTF-16 units, 03A9 for the omega and 0078 for "x". In names, delimiters, blanks and bytes
    // such as 200 turn into # and two hex digits. Arrays break the line after the sixteenth item,
    // even when no item follows.
    const ValueCase cases[] = {
        {"null", [] { return std::make_unique<TPdfNull>(); }, "null"},
        {"negative integer", [] { return std::make_unique<TPdfNumber>(-42); }, "-42"},
        {"integer", [] { return std::make_unique<TPdfNumber>(792); }, "792"},
        {"real with a fraction", [] { return std::make_unique<TPdfReal>(10.8); }, "10.8"},
        {"negative real", [] { return std::make_unique<TPdfReal>(-0.5); }, "-0.5"},
        {"whole real", [] { return std::make_unique<TPdfReal>(612); }, "612"},
        {"real that is not a number", [] { return std::make_unique<TPdfReal>(std::nan("")); }, "0"},
        {"text with parentheses", [] { return std::make_unique<TPdfText>("a(b)"); }, "(a\\(b\\))"},
        {"text with backslash and controls", [] { return std::make_unique<TPdfText>("x\\y\rz\n\t\b\f"); },
         "(x\\\\y\\rz\\n\\t\\b\\f)"},
        {"text in Windows-1252", [] { return std::make_unique<TPdfText>(QString::fromUtf8("José – 5€")); },
         "(Jos\xE9 \x96 5\x80)"},
        {"text outside Windows-1252", [] { return std::make_unique<TPdfText>(QString::fromUtf8("Ωx")); },
         "<FEFF001B656E001B03A90078>"},
        {"empty text", [] { return std::make_unique<TPdfText>(""); }, "()"},
        {"name", [] { return std::make_unique<TPdfName>("Font"); }, "/Font"},
        {"name with a blank", [] { return std::make_unique<TPdfName>("Font Name"); }, "/Font#20Name"},
        {"name with delimiters", [] { return std::make_unique<TPdfName>("a#b(c)/d<e>[f]{g}%h"); },
         "/a#23b#28c#29#2Fd#3Ce#3E#5Bf#5D#7Bg#7D#25h"},
        {"name with byte 200", [] { return std::make_unique<TPdfName>(QString(QChar(200))); }, "/#C8"},
        {"empty array", [] { return std::make_unique<TPdfArray>(); }, "[]"},
        {"three numbers", [] { return numbers(0, 2); }, "[0 1 2]"},
        {"sixteen numbers", [] { return numbers(1, 16); }, "[1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\r\n  ]"},
        {"seventeen numbers", [] { return numbers(1, 17); }, "[1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\r\n  17]"},
        {"reference", [] { return TPdfVirtualObject::CreateVirtual(5); }, "5 0 R"},
        {"empty dictionary", [] { return std::make_unique<TPdfDictionary>(); }, "<<\r\n>>"},
        {"dictionary",
         [] {
             auto d = std::make_unique<TPdfDictionary>();
             d->AddNameItem("Type", "Page");
             d->AddNumberItem("Count", 1);
             // An internal item is kept in the dictionary but left out of the written bytes.
             d->AddInternalItem("Hidden", new TPdfNumber(9));
             // The dictionary takes the array over, so the smart pointer has to let go of it.
             d->AddItem("Kids", numbers(4, 4).release());
             return d;
         },
         "<<\r\n/Type /Page\r\n/Count 1\r\n/Kids [4]\r\n>>"},
        {"empty stream", [] { return std::make_unique<TPdfStream>(); },
         "<<\r\n/Length 0\r\n/Filter []\r\n>>\r\nstream\r\n\nendstream"},
        {"stream with data and a compression filter",
         [] {
             auto s = std::make_unique<TPdfStream>();
             // The filter does not reach the output: the data is written as it is, with an empty
             // Filter array, and the length 6 counts the plain bytes of "0 0 m\n".
             s->Attributes().PdfArrayByName("Filter")->AddItem(new TPdfName("FlateDecode"));
             s->Data().write("0 0 m\n");
             return s;
         },
         "<<\r\n/Length 6\r\n/Filter []\r\n>>\r\nstream\r\n0 0 m\n\nendstream"},
    };
    for (const ValueCase& c : cases) {
        auto object = c.make();
        EXPECT_EQ(valueBytes(*object), c.expected) << c.what;
    }
}

TEST(PdfObject, NumbersInPageContentHaveTwoDecimalsAtMost)
{
    // Half a hundredth is added and the rest cut off towards zero. So 0.125 gives 0.13 and
    // 135.3649 gives 135.36, but -1.236 becomes -1.231 and then -1.23, and -4 becomes -3.995 and
    // then -3.99. A result of zero has no minus sign, large values have no exponent, and what is
    // not a finite number is written as 0.
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {72, "72"},          {50.4, "50.4"},  {135.3649, "135.36"}, {0.125, "0.13"},
        {0.004, "0"},        {-0.004, "0"},   {2.5, "2.5"},         {612, "612"},
        {-1.236, "-1.23"},   {-0.009, "0"},   {-4, "-3.99"},        {1e20, "100000000000000000000"},
        {std::nan(""), "0"}, {INFINITY, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPdfNumber(c.value), QByteArray(c.expected)) << c.value;
}

TEST(PdfObject, NumbersIgnoreTheUsersLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt and the C library each have a locale of their own, and either could bring in a decimal
    // comma. If the system lacks this one, setlocale changes nothing and only the Qt half is
    // tested.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(formatPdfNumber(50.4), QByteArray("50.4"));
    TPdfReal real(10.8);
    EXPECT_EQ(valueBytes(real), QByteArray("10.8"));
    // The C locale is global to the process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(PdfObject, DictionaryKeysReplaceAndMoveToTheEnd)
{
    TPdfDictionary d;
    d.AddNumberItem("A", 1);
    d.AddNumberItem("B", 2);
    // The old "A" is dropped and the new one appended, so "B" now comes first.
    d.AddNumberItem("A", 3);
    EXPECT_EQ(d.ItemCount(), 2);
    EXPECT_EQ(valueBytes(d), QByteArray("<<\r\n/B 2\r\n/A 3\r\n>>"));

    d.AddInternalItem("Widths", new TPdfNumber(7));
    // Internal items can be looked up like any other; only writing passes over them.
    ASSERT_NE(d.PdfNumberByName("Widths"), nullptr);
    EXPECT_EQ(d.PdfNumberByName("Widths")->Value(), 7);
    EXPECT_EQ(d.ValueByName("widths"), nullptr);  // case matters
    d.RemoveItem("B");
    // Removing a key that does not exist does nothing.
    d.RemoveItem("missing");
    EXPECT_EQ(valueBytes(d), QByteArray("<<\r\n/A 3\r\n>>"));

    const auto e = quillory::test::raised<EPdfInvalidValue>([&] { d.AddItem("X", nullptr); });
    EXPECT_STREQ(e.what(), "internal error. wrong object.");
    // "A" and the internal "Widths": the count includes internal items, and the refused null added
    // nothing.
    EXPECT_EQ(d.ItemCount(), 2);
}

TEST(PdfObject, IndirectObjectsAreReferencedAndResolvedThroughTheTable)
{
    TPdfXref xref;
    auto* page = new TPdfDictionary(&xref);
    // The table hands out the numbers, starting at 1 because entry 0 is the free one. From here on
    // the dictionary is indirect, and containers write it as a reference.
    xref.AddObject(page);
    EXPECT_EQ(page->ObjectNumber(), 1);
    EXPECT_EQ(page->ObjectType(), otIndirectObject);

    // An array needs the table to turn a stored reference back into its object. The one built
    // without a table below returns null for the same reference.
    TPdfArray kids(&xref);
    kids.AddItem(page);
    kids.AddItem(page);  // a second reference to the same object is a new item
    EXPECT_EQ(valueBytes(kids), QByteArray("[1 0 R 1 0 R]"));
    EXPECT_EQ(kids.Items(0), page);
    TPdfArray unresolved;
    unresolved.AddItem(page);
    EXPECT_EQ(unresolved.Items(0), nullptr);

    auto* name = new TPdfName("PDF");
    kids.AddItem(name);
    kids.AddItem(name);  // the very same direct item is not added twice
    // Two references and one name.
    EXPECT_EQ(kids.ItemCount(), 3);
    EXPECT_EQ(kids.FindName("PDF"), name);
    EXPECT_TRUE(kids.RemoveName("PDF"));
    // The result tells whether a name was removed, so a second call returns false.
    EXPECT_FALSE(kids.RemoveName("PDF"));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    page->AddNameItem("Type", "Page");
    page->WriteObject(buffer);
    EXPECT_EQ(bytes, QByteArray("1 0 obj\r\n<<\r\n/Type /Page\r\n>>\r\nendobj\r\n\r\n"));

    TPdfNumber direct(3);
    // A direct object has no number and cannot be written as an object of its own.
    const auto e = quillory::test::raised<EPdfInvalidOperation>([&] { direct.WriteObject(buffer); });
    EXPECT_STREQ(e.what(), "internal error wrong object type");
    // An object that already has its number cannot be entered a second time.
    const auto again = quillory::test::raised<EPdfInvalidOperation>([&] { xref.AddObject(page); });
    EXPECT_STREQ(again.what(), "AddObject --wrong object type.");
}

TEST(PdfObject, TextHelpers)
{
    EXPECT_EQ(unicodeHeader(), QByteArray("FEFF001B656E001B"));
    EXPECT_EQ(toHex("en"), QByteArray("656E"));
    // Each UTF-16 unit becomes four hex digits: 00E9 and 20AC.
    EXPECT_EQ(toUnicodeHex(QString::fromUtf8("é€")), QByteArray("00E920AC"));
    EXPECT_EQ(formatPdfDate(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2))), QByteArray("D:20240307090502"));
    // Some East Asian encodings read these two bytes as one character; here each byte stands
    // alone.
    EXPECT_FALSE(hasMultiByteCharacter("\x81\x40"));

    // Characters with a place in Windows-1252 keep it, such as the long dash at 97; the snowman
    // has none and becomes a question mark.
    EXPECT_EQ(TAnsiText::encode(QString::fromUtf8("Zürich — ☃")), QByteArray("Z\xFCrich \x97 ?"));
    EXPECT_EQ(TAnsiText::decode("\x80\x9F\xFF"), QString::fromUtf8("€Ÿÿ"));
    EXPECT_TRUE(TAnsiText::isEncodable(QString::fromUtf8("Œuvre")));
    EXPECT_FALSE(TAnsiText::isEncodable(QString::fromUtf8("Москва")));
    // Each control character, DEL included, is replaced by one blank, so the length stays the
    // same.
    EXPECT_EQ(TAnsiText::withoutControls("a\rb\nc\x7f"), QString("a b c "));
}

TEST(PdfObject, AFailingDeviceRaisesTheInputOutputError)
{
    QBuffer readOnly;
    // A buffer opened for reading refuses every write. The failure has to surface as an error, or
    // a cut-off document would pass for a complete one.
    readOnly.open(QIODevice::ReadOnly);
    TPdfNumber n(1);
    EXPECT_THROW(n.WriteValue(readOnly), EInOutError);
}
