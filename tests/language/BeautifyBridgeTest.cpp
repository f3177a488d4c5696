#include "BuildPaths.h"
#include "BuiltinTestSupport.h"
#include "RBeautify.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RUndoStack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>

// The beautify bridge over the real engines: its option table, option lines, the settings it hands the engines, and
// document ranges in and out, with the engines' own messages.

namespace {

constexpr int kAnsi = 1;
constexpr int kUtf16 = 4;
constexpr int kUtf8 = 20;

class BeautifyBridge : public BuiltinFixture
{
protected:
    void SetUp() override { RBeautify::SetLibraryFolder(QString::fromUtf8(buildpaths::BeautifyEngines()), true); }

    FakeDocument* Open(const QByteArray& bytes, int charSet = kAnsi, int endian = 0)
    {
        driver.SetData(bytes);
        FakeDocument* document = driver.OpenDocument();
        document->charSet = charSet;
        document->endian = endian;
        driver.window.statusMessages.clear();
        driver.window.statusWarnings.clear();
        return document;
    }

    static QByteArray Bytes(const RDocumentLink* document)
    {
        RFile* file = document->GetFile();
        QByteArray bytes(qsizetype(file->GetSize()), 0);
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    static QByteArray Utf16(const char* text, int bigEndian)
    {
        const QString string = QString::fromUtf8(text);
        QByteArray bytes;
        for (QChar c : string) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? high : low);
            bytes.append(bigEndian ? low : high);
        }
        return bytes;
    }

    // A string for an engine: its bytes followed by the two zero bytes the bridge promises.
    static QByteArray Terminated(QByteArray bytes)
    {
        bytes.append(2, '\0');
        return bytes;
    }

    QStringList Messages() const { return driver.window.statusMessages + driver.window.statusWarnings; }
};

TEST_F(BeautifyBridge, OptionTableHoldsEveryEngineOption)
{
    const std::vector<TBeautifyAdvancedOption*>& options = RBeautify::CreateOptions();
    int counts[4] = {};
    for (const TBeautifyAdvancedOption* option : options)
        ++counts[option->fLibrary];
    EXPECT_EQ(options.size(), 124u);
    EXPECT_EQ(counts[RBeautify::kLibAStyle], 56);
    EXPECT_EQ(counts[RBeautify::kLibXML], 4);
    EXPECT_EQ(counts[RBeautify::kLibJSON], 0);
    EXPECT_EQ(counts[RBeautify::kLibHTML], 64);
    EXPECT_EQ(options.front()->fName, "attach-namespaces");
    EXPECT_EQ(options.front()->fCategory->fName, "Brace Modify Options");
    EXPECT_EQ(options.back()->fName, "doctype");
    EXPECT_EQ(options.back()->fCategory->fName, "Document In and Out Options ");
    // The same name in two engines is two options; look-ups are case-sensitive.
    ASSERT_NE(RBeautify::FindAdvancedOption(RBeautify::kLibXML, "indent-attributes"), nullptr);
    EXPECT_EQ(RBeautify::FindAdvancedOption(RBeautify::kLibXML, "indent-attributes")->fCategory, nullptr);
    EXPECT_NE(RBeautify::FindAdvancedOption(RBeautify::kLibHTML, "indent-attributes"), nullptr);
    EXPECT_EQ(RBeautify::FindAdvancedOption(RBeautify::kLibAStyle, "Pad-Oper"), nullptr);
    EXPECT_EQ(RBeautify::FindAdvancedOption(RBeautify::kLibJSON, "pad-oper"), nullptr);

    struct Row
    {
        int library;
        const char* name;
        const char* value;
        const char* choices;
        int minimum, maximum;
    };
    const Row rows[] = {
        {0, "indent-continuation", "1", "", 0, 4},
        {0, "min-conditional-indent", "2", "", 0, 3},
        {0, "max-continuation-indent", "40", "", 0, 120},
        {0, "break-blocks", "", "|all", -1, -1},
        {0, "pad-paren", "", "|in|out|none", -1, -1},
        {0, "squeeze-lines", "2", "", 1, 1000},
        {0, "align-pointer", "type", "type|middle|name", -1, -1},
        {0, "align-reference", "none", "none|type|middle|name", -1, -1},
        {0, "max-code-length", "80", "", 50, 200},
        {0, "pad-method-colon", "none", "none|all|after|before", -1, -1},
        {0, "pad-oper", "", "", -1, -1},
        {3, "alt-text", "", "", -1, -1},
        {3, "css-prefix", "c", "", -1, -1},
        {3, "repeated-attributes", "keep-last", "keep-last|keep-first", -1, -1},
        {3, "tab-size", "4", "", 1, 32},
        {3, "wrap", "68", "", 0, 1000},
        {3, "doctype", "auto", "auto|omit|html5|strict|loose", -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TBeautifyAdvancedOption* option = RBeautify::FindAdvancedOption(row.library, row.name);
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->fValue, row.value);
        EXPECT_EQ(option->fChoices.join('|'), row.choices);
        EXPECT_EQ(option->fMinimum, row.minimum);
        EXPECT_EQ(option->fMaximum, row.maximum);
    }
}

TEST_F(BeautifyBridge, OptionLinesSplitAtTheFirstTwoEquals)
{
    struct Case
    {
        const char* line;
        bool parsed;
        const char* name;
        const char* value;
        const char* value2;
    };
    const Case cases[] = {
        {"pad-oper", true, "pad-oper", "", ""},
        {"  indent=spaces=4 \r", true, "indent", "spaces", "4"},
        {"a=b=c=d", true, "a", "b", "c=d"},
        {"a = b", true, "a ", " b", ""},
        {"=", true, "", "", ""},
        {"", false, "", "", ""},
        {"   ", false, "", "", ""},
        {"  # pad-oper", false, "", "", ""},
        {"\\pad-oper", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QString name = "x", value = "x", value2 = "x";
        EXPECT_EQ(RBeautify::ParseLine(QString::fromUtf8(c.line), &name, &value, &value2), c.parsed);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(value2, c.value2);
    }
}

TEST_F(BeautifyBridge, XmlAndJsonSettingsComeFromTheOptionText)
{
    struct Case
    {
        const char* text;
        unsigned int flags;
        const char* indent;
    };
    const Case cases[] = {
        {"", 9, "    "},
        {"force-xml-declaration\n", 1, "    "},
        {"indent-attributes\nsingle-quotes\n", 0x249, "    "},
        {"no-empty-tags\n", 0x89, "    "},
        {"# force-xml-declaration\n\n  \\single-quotes\n", 9, "    "},
        {"indent=spaces=0\n", 9, "    "},
        {"indent=spaces=40\n", 9, "    "},
        {"indent=spaces=32\n", 9, "                                "},
        {"indent=spaces=2\n", 9, "  "},
        {"indent=spaces=99999999999\n", 9, "    "},
        {"indent=tab\n", 9, "\t"},
        {"indent=force-tab=8\n", 9, "\t"},
        {"mode=xml\npad-oper\n", 9, "    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QByteArray indent;
        unsigned int flags = 0;
        RBeautify::GetGenericSettings(QString::fromUtf8(c.text), &indent, &flags);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(indent, QByteArray(c.indent));
    }
}

TEST_F(BeautifyBridge, TidyGetsEveryUnnamedOptionSwitchedOff)
{
    const QString plain = RBeautify::ExpandHTMLOptions("indent=yes\n# wrap=80\n");
    EXPECT_TRUE(plain.startsWith("indent=yes\n# wrap=80\n"));
    EXPECT_EQ(plain.count("\nwrap="), 1);
    EXPECT_TRUE(plain.contains("\nwrap=0\n"));
    EXPECT_TRUE(plain.contains("\nsort-attributes=none\n"));
    EXPECT_TRUE(plain.contains("\ntidy-mark=no\n"));
    EXPECT_TRUE(plain.contains("\nindent-attributes=no\n"));
    // 64 Tidy options, each once.
    EXPECT_EQ(plain.count('\n'), 2 + 64);

    const QString wrapped = RBeautify::ExpandHTMLOptions("wrap=80\nclean\n");
    EXPECT_EQ(wrapped.split('\n').filter(QRegularExpression("^wrap=")), QStringList{"wrap=80"});
    // A last line without its line feed stays a line of its own.
    EXPECT_TRUE(RBeautify::ExpandHTMLOptions("wrap=80").startsWith("wrap=80\nbare=no\n"));
    EXPECT_TRUE(wrapped.startsWith("wrap=80\nclean\n"));
    EXPECT_FALSE(wrapped.contains("\nclean=no\n"));
    EXPECT_FALSE(wrapped.contains("\nwrap=0\n"));
}

struct RangeCase
{
    const char* what;
    int mode;
    QByteArray bytes;
    const char* options;
    Rint64 start, size;
    int result;
    QByteArray after;
};

TEST_F(BeautifyBridge, RangesAreReplacedOnlyWhenTheEngineChangesThem)
{
    const RangeCase cases[] = {
        {"c replaced", 0, "int f()\n{\nreturn 1;\n}\n", "style=allman", 0, 22, 0, "int f()\n{\n    return 1;\n}\n"},
        {"c inside a range", 0, "//\n{\nx;\n}\n//", "", 3, 7, 0, "//\n{\n    x;\n}\n//"},
        {"c already formatted", 0, "{\n    x;\n}\n", "", 0, 11, 200, "{\n    x;\n}\n"},
        {"empty range", 0, "{\nx;\n}\n", "", 0, 0, 0, "{\nx;\n}\n"},
        {"json", 5, "{\"a\":[1,2]}", "indent=spaces=2", 0, 11, 0, "{\n  \"a\": [\n    1,\n    2\n  ]\n}\n"},
        {"json already formatted", 5, "[\n    1\n]\n", "", 0, 10, 200, "[\n    1\n]\n"},
        {"json with a trailing comma", 5, "[1,]", "", 0, 4, -1, "[1,]"},
        {"xml", 7, "<a><b x=\"1\"/></a>", "indent=tab", 0, 17, 0, "<a>\n\t<b x=\"1\" />\n</a>\n"},
        {"xml with a declaration", 7, "<a/>", "force-xml-declaration", 0, 4, 0, "<?xml version=\"1.0\"?>\n<a />\n"},
        {"xml with an unclosed tag", 7, "<a><b></a>", "", 0, 10, -1, "<a><b></a>"},
        {"html with an unclosed tag is repaired", 2, "<p>x", "show-body-only=yes\n", 0, 4, 0, "<p>x</p>\n\n"},
        {"malformed html", 2, "<p><foo>x</foo></p>", "", 0, 19, -1, ""},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDocument* document = Open(c.bytes);
        const Ruint64 undo = R_GetUndoPosition(document->GetFile());
        RBeautify beautify;
        beautify.SetOptions(c.options);
        Rint64 newSize = -5;
        EXPECT_EQ(beautify.Beautify(c.mode, document, c.start, c.size, &newSize, 0), c.result);
        if (c.result == -1 && c.after.isEmpty()) {
            EXPECT_EQ(Bytes(document), c.bytes);
            EXPECT_FALSE(Messages().isEmpty());
        } else {
            EXPECT_EQ(Bytes(document), c.after);
        }
        if (c.result != 0 || c.size == 0) {
            EXPECT_EQ(R_GetUndoPosition(document->GetFile()), undo) << "no undo entry";
        } else {
            EXPECT_EQ(newSize, c.after.size() - (c.bytes.size() - c.size));
            // One undo takes the whole replacement back.
            ASSERT_EQ(document->GetFile()->Undo(), 1);
            EXPECT_EQ(Bytes(document), c.bytes);
        }
    }
}

TEST_F(BeautifyBridge, Utf16DocumentsKeepTheirByteOrder)
{
    for (int bigEndian : {0, 1}) {
        SCOPED_TRACE(bigEndian);
        const QByteArray formatted = Utf16("{\n    x\xC3\xA9;\n}\n", bigEndian);
        for (int mode : {0, 5, 7}) {
            SCOPED_TRACE(mode);
            const char* raw = mode == 0 ? "{\nx\xC3\xA9;\n}\n" : mode == 5 ? "[\"\xC3\xA9\"]" : "<a>\xC3\xA9</a>";
            const char* pretty = mode == 0   ? "{\n    x\xC3\xA9;\n}\n"
                                 : mode == 5 ? "[\n    \"\xC3\xA9\"\n]\n"
                                             : "<a>\xC3\xA9</a>\n";
            FakeDocument* document = Open(Utf16(raw, bigEndian), kUtf16, bigEndian);
            RBeautify beautify;
            beautify.SetOptions("");
            Rint64 newSize = 0;
            EXPECT_EQ(beautify.Beautify(mode, document, 0, Bytes(document).size(), &newSize, 0), 0);
            EXPECT_EQ(Bytes(document), Utf16(pretty, bigEndian));
            // Formatted text is compared with the bytes as read, in either order.
            const Ruint64 undo = R_GetUndoPosition(document->GetFile());
            EXPECT_EQ(beautify.Beautify(mode, document, 0, newSize, &newSize, 0), 200);
            EXPECT_EQ(R_GetUndoPosition(document->GetFile()), undo);
        }
        EXPECT_EQ(formatted.size() % 2, 0);
    }
    // Half a character is no text: refused before an engine sees it.
    FakeDocument* document = Open(Utf16("{\nx;\n}\n", 0) + "x", kUtf16);
    RBeautify beautify;
    beautify.SetOptions("");
    Rint64 newSize = 0;
    EXPECT_EQ(beautify.Beautify(0, document, 0, Bytes(document).size(), &newSize, 0), -1);
    EXPECT_TRUE(driver.window.statusWarnings.filter("AStyle").isEmpty());
}

TEST_F(BeautifyBridge, ReadOnlyFilesAreLeftAlone)
{
    FakeDocument* document = Open("{\nx;\n}\n");
    document->GetFile()->SetReadOnly(1);
    RBeautify beautify;
    beautify.SetOptions("");
    Rint64 newSize = 0;
    EXPECT_EQ(beautify.Beautify(0, document, 0, 7, &newSize, 0), -1);
    EXPECT_EQ(Bytes(document), QByteArray("{\nx;\n}\n"));
    EXPECT_FALSE(driver.window.statusWarnings.isEmpty()) << "the file's own message";
}

TEST_F(BeautifyBridge, EngineMessagesShowOnOneLine)
{
    struct Case
    {
        int mode;
        const char* text;
        const char* options;
        const char* prefix;
    };
    const Case cases[] = {
        {0, "{\nx;\n}\n", "no-such-option\n", "AStyle error: "},
        {7, "<a>\n<b>", "", "XML warning: "},
        {5, "[1,\n]", "", "JSON warning: "},
        {2, "<p>x", "no-such-option\n", "HTML warning: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        FakeDocument* document = Open(c.text);
        RBeautify beautify;
        beautify.SetOptions(c.options);
        Rint64 newSize = 0;
        beautify.Beautify(c.mode, document, 0, Bytes(document).size(), &newSize, 0);
        QCoreApplication::sendPostedEvents();
        const QStringList shown = Messages().filter(c.prefix);
        ASSERT_FALSE(shown.isEmpty()) << Messages().join(" | ").toStdString();
        for (const QString& text : shown)
            EXPECT_FALSE(text.contains('\n')) << text.toStdString();
    }
    // Artistic Style's complaints are warnings, the others plain messages.
    EXPECT_TRUE(driver.window.statusMessages.filter("AStyle error: ").isEmpty());
}

TEST_F(BeautifyBridge, HostileOptionTextsNeverBreakAnEngine)
{
    const QByteArray longLine = QByteArray(1 << 20, 'x');
    const QByteArray texts[] = {longLine, "=\n", "indent=spaces=99999999999\n", QByteArray("pad\0oper\n", 9),
                                "=" + longLine + "=" + longLine};
    const std::pair<int, const char*> samples[] = {{0, "{\nx;\n}\n"}, {2, "<p>x</p>"}, {5, "[1]"}, {7, "<a/>"}};
    for (const QByteArray& text : texts) {
        for (const auto& [mode, sample] : samples) {
            SCOPED_TRACE(mode);
            FakeDocument* document = Open(sample);
            RBeautify beautify;
            beautify.SetOptions(text.constData());
            Rint64 newSize = 0;
            const int result = beautify.Beautify(mode, document, 0, Bytes(document).size(), &newSize, 0);
            EXPECT_TRUE(result == 0 || result == 200 || result == -1) << result;
            if (result != 0) {
                EXPECT_EQ(Bytes(document), QByteArray(sample));
            }
        }
    }
}

TEST_F(BeautifyBridge, RangesBeyondOneBufferAreRefused)
{
    FakeDocument* document = Open("x");
    RFile* file = document->GetFile();
    // A fill block: a gigabyte without a byte of memory behind it.
    const Rint64 huge = Rint64(1) << 30;
    ASSERT_EQ(file->InsertBytes(1, huge, nullptr, ' ', -1), huge);
    RBeautify beautify;
    beautify.SetOptions("");
    Rint64 newSize = 0;
    EXPECT_EQ(beautify.Beautify(0, document, 0, huge + 1, &newSize, 0), -1);
    EXPECT_EQ(driver.window.statusWarnings, QStringList{"Could not beautify code. The range is too large."});
    EXPECT_EQ(file->GetSize(), huge + 1);
}

TEST_F(BeautifyBridge, StringsComeBackInTheirCharacterSet)
{
    RBeautify beautify;
    beautify.SetOptions("indent=spaces=2");
    Rint64 newSize = 0;
    const QByteArray text = Terminated("[\"\xC3\xA9\"]");
    std::unique_ptr<char[]> result(beautify.BeautifyString(5, kUtf8, 0, text.constData(), 8, &newSize));
    ASSERT_TRUE(result);
    EXPECT_EQ(QByteArray(result.get(), qsizetype(newSize)), QByteArray("[\n  \"\xC3\xA9\"\n]\n"));
    result.reset(beautify.BeautifyString(5, kUtf8, 0, Terminated("[").constData(), 1, &newSize));
    EXPECT_FALSE(result);
}

// An empty folder hides the engines, also those an earlier case loaded.
class BeautifyBridgeMissing : public BeautifyBridge
{
};

TEST_F(BeautifyBridgeMissing, AMissingEngineIsNamedAndFoundOnceItIsBack)
{
    QTemporaryDir empty;
    RBeautify::SetLibraryFolder(empty.path(), false);
    const std::pair<int, const char*> engines[] = {{0, "astyle"}, {2, "tidy-html"}, {5, "rapidjson"}, {7, "pugixml"}};
    for (const auto& [mode, name] : engines) {
        SCOPED_TRACE(name);
        FakeDocument* document = Open("[1]");
        RBeautify beautify;
        beautify.SetOptions("");
        Rint64 newSize = 0;
        EXPECT_EQ(beautify.Beautify(mode, document, 0, 3, &newSize, 0), -99);
        EXPECT_EQ(driver.window.statusWarnings, QStringList{QString("Could not load %1 DLL.").arg(name)});
        EXPECT_EQ(Bytes(document), QByteArray("[1]"));
        QString library;
        EXPECT_EQ(RBeautify::LoadDLLFunctions(mode, &library), -1);
        EXPECT_EQ(library, name);
    }
    // Debian's own pugixml lacks the entry point: found by its bare name, still missing. Once an earlier case has
    // loaded the build's engine, the loader answers the bare name with that one, which has it.
    RBeautify::SetLibraryFolder(empty.path(), true);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    if (!maps.readAll().contains(QFile::encodeName(QString::fromUtf8(buildpaths::BeautifyEngines())))) {
        EXPECT_EQ(RBeautify::LoadDLLFunctions(7, nullptr), -1);
    }

    RBeautify::SetLibraryFolder(QString::fromUtf8(buildpaths::BeautifyEngines()), true);
    for (const auto& [mode, name] : engines) {
        SCOPED_TRACE(name);
        FakeDocument* document = Open(mode == 0 ? "{\nx;\n}\n" : mode == 2 ? "<p>x</p>" : mode == 5 ? "[1]" : "<a/>");
        RBeautify beautify;
        beautify.SetOptions(mode == 2 ? "show-body-only=yes" : "");
        Rint64 newSize = 0;
        EXPECT_EQ(beautify.Beautify(mode, document, 0, Bytes(document).size(), &newSize, 0), 0);
        EXPECT_TRUE(driver.window.statusWarnings.isEmpty());
    }
}

} // namespace
