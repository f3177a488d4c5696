#include "RBeautify.h"

#include "RCharCodec.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RUtilCore.h"

#include <QFile>
#include <QLibrary>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace {

using ErrorHandler = void (*)(int number, const char* message);
using Allocator = char* (*)(unsigned long size);
using AStyleMainFunc = char* (*)(const char* text, const char* options, ErrorHandler error, Allocator allocate);
using AStyleMainUtf16Func = char16_t* (*)(const char16_t* text, const char16_t* options, ErrorHandler error,
                                          Allocator allocate);
using HTMLFunc = char* (*)(const char* text, const char* options, ErrorHandler error, Allocator allocate);
using GenericFunc = char* (*)(const char* text, const char* indent, unsigned int flags, ErrorHandler error,
                              Allocator allocate);

// Above this many bytes the user sees that a beautify is running.
constexpr Rint64 kWaitCursorBytes = 99999;
// The conversions and engines count in int; the range, its terminator and a UTF-16 copy must fit.
constexpr Rint64 kLargestRange = INT_MAX / 2 - 4;

// pugixml's format bits: indent, no declaration, indent attributes, no empty element tags, single quotes.
constexpr unsigned int kXMLIndent = 0x1;
constexpr unsigned int kXMLNoDeclaration = 0x8;
constexpr unsigned int kXMLIndentAttributes = 0x40;
constexpr unsigned int kXMLNoEmptyTags = 0x80;
constexpr unsigned int kXMLSingleQuotes = 0x200;

std::atomic<AStyleMainFunc> sStyleMainPtr{nullptr};
std::atomic<AStyleMainUtf16Func> sStyleMainUtf16Ptr{nullptr};
std::atomic<HTMLFunc> sHTMLBeautifyPtr{nullptr};
std::atomic<GenericFunc> sJSONBeautifyPtr{nullptr};
std::atomic<GenericFunc> sXMLBeautifyPtr{nullptr};
std::mutex sLoadMutex;
QString sLibraryFolder;
bool sLibraryFolderSet = false;
bool sBareNames = true;

// Created once and never freed: a script may still read the table while the process ends.
std::vector<TBeautifyAdvancedCategory*>* sAdvancedCategories = nullptr;
std::vector<TBeautifyAdvancedOption*>* sAdvancedOptions = nullptr;
std::once_flag sOptionsOnce;
// The loaded engines stay loaded for the rest of the process.
std::vector<QLibrary*>* sLibraries = nullptr;

TBeautifyAdvancedCategory* AddOptionCategory(int /*library*/, const char* name)
{
    auto* category = new TBeautifyAdvancedCategory{QString::fromUtf8(name)};
    sAdvancedCategories->push_back(category);
    return category;
}

TBeautifyAdvancedOption* AddOption(int library, TBeautifyAdvancedCategory* category, const char* name,
                                   const char* value, int minimum, int maximum)
{
    auto* option = new TBeautifyAdvancedOption;
    option->fName = QString::fromUtf8(name);
    option->fLibrary = library;
    option->fValue = value ? QString::fromUtf8(value) : QString();
    if (option->fValue.contains(QLatin1Char('|'))) {
        option->fChoices = option->fValue.split(QLatin1Char('|'));
        option->fValue = option->fChoices.first();
    }
    option->fMinimum = minimum;
    option->fMaximum = maximum;
    option->fCategory = category;
    sAdvancedOptions->push_back(option);
    return option;
}

void AddOnOff(int library, TBeautifyAdvancedCategory* category, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        AddOption(library, category, name, nullptr, -1, -1);
}

void BuildOptions()
{
    sAdvancedCategories = new std::vector<TBeautifyAdvancedCategory*>;
    sAdvancedOptions = new std::vector<TBeautifyAdvancedOption*>;
    using B = RBeautify;
    TBeautifyAdvancedCategory* c = AddOptionCategory(B::kLibAStyle, "Brace Modify Options");
    AddOnOff(B::kLibAStyle, c,
             {"attach-namespaces", "attach-classes", "attach-inlines", "attach-extern-c", "attach-closing-while"});
    c = AddOptionCategory(B::kLibAStyle, "Indentation Options");
    AddOnOff(B::kLibAStyle, c,
             {"indent-classes", "indent-modifiers", "indent-switches", "indent-cases", "indent-namespaces",
              "indent-after-parens"});
    AddOption(B::kLibAStyle, c, "indent-continuation", "1", 0, 4);
    AddOnOff(B::kLibAStyle, c,
             {"indent-labels", "indent-preproc-block", "indent-preproc-define", "indent-preproc-cond",
              "indent-col1-comments"});
    AddOption(B::kLibAStyle, c, "min-conditional-indent", "2", 0, 3);
    AddOption(B::kLibAStyle, c, "max-continuation-indent", "40", 0, 120);
    AddOnOff(B::kLibAStyle, c, {"indent-lambda"});
    c = AddOptionCategory(B::kLibAStyle, "Padding Options");
    AddOption(B::kLibAStyle, c, "break-blocks", "|all", -1, -1);
    AddOnOff(B::kLibAStyle, c, {"pad-oper", "pad-comma"});
    AddOption(B::kLibAStyle, c, "pad-include", "|none", -1, -1);
    AddOption(B::kLibAStyle, c, "pad-negation", "|before", -1, -1);
    AddOption(B::kLibAStyle, c, "pad-paren", "|in|out|none", -1, -1);
    AddOnOff(B::kLibAStyle, c, {"pad-first-paren-out", "pad-header", "pad-empty-paren"});
    AddOption(B::kLibAStyle, c, "pad-brackets", "|in|out|none", -1, -1);
    AddOnOff(B::kLibAStyle, c, {"delete-empty-lines", "fill-empty-lines"});
    AddOption(B::kLibAStyle, c, "squeeze-lines", "2", 1, 1000);
    AddOnOff(B::kLibAStyle, c, {"squeeze-ws"});
    AddOption(B::kLibAStyle, c, "align-pointer", "type|middle|name", -1, -1);
    AddOption(B::kLibAStyle, c, "align-reference", "none|type|middle|name", -1, -1);
    c = AddOptionCategory(B::kLibAStyle, "Formatting Options");
    AddOnOff(B::kLibAStyle, c,
             {"break-closing-braces", "break-elseifs", "break-one-line-headers", "add-braces", "add-one-line-braces",
              "remove-braces"});
    AddOption(B::kLibAStyle, c, "break-return-type", "|decl", -1, -1);
    AddOption(B::kLibAStyle, c, "attach-return-type", "|decl", -1, -1);
    AddOnOff(B::kLibAStyle, c,
             {"keep-one-line-blocks", "keep-one-line-statements", "convert-tabs", "close-templates",
              "remove-comment-prefix"});
    AddOption(B::kLibAStyle, c, "max-code-length", "80", 50, 200);
    AddOnOff(B::kLibAStyle, c, {"break-after-logical"});
    c = AddOptionCategory(B::kLibAStyle, "Objective-C Options");
    AddOption(B::kLibAStyle, c, "pad-method-prefix", "|none", -1, -1);
    AddOption(B::kLibAStyle, c, "pad-return-type", "|none", -1, -1);
    AddOption(B::kLibAStyle, c, "pad-param-type", "|none", -1, -1);
    AddOnOff(B::kLibAStyle, c, {"align-method-colon"});
    AddOption(B::kLibAStyle, c, "pad-method-colon", "none|all|after|before", -1, -1);

    AddOnOff(B::kLibXML, nullptr, {"indent-attributes", "force-xml-declaration", "single-quotes", "no-empty-tags"});

    c = AddOptionCategory(B::kLibHTML, "Cleanup Options");
    AddOnOff(B::kLibHTML, c,
             {"bare", "clean", "drop-empty-elements", "drop-empty-paras", "drop-proprietary-attributes",
              "logical-emphasis"});
    AddOption(B::kLibHTML, c, "merge-divs", "yes|auto", -1, -1);
    AddOption(B::kLibHTML, c, "merge-spans", "yes|auto", -1, -1);
    AddOnOff(B::kLibHTML, c, {"word-2000"});
    c = AddOptionCategory(B::kLibHTML, "Entities Options");
    AddOnOff(B::kLibHTML, c,
             {"ascii-chars", "ncr", "numeric-entities", "preserve-entities", "quote-ampersand", "quote-marks",
              "quote-nbsp"});
    c = AddOptionCategory(B::kLibHTML, "Repair Options");
    AddOption(B::kLibHTML, c, "alt-text", "", -1, -1);
    AddOnOff(B::kLibHTML, c, {"anchor-as-name", "assume-xml-procins", "coerce-endtags"});
    AddOption(B::kLibHTML, c, "css-prefix", "c", -1, -1);
    AddOption(B::kLibHTML, c, "custom-tags", "blocklevel|empty|inline|pre", -1, -1);
    AddOnOff(B::kLibHTML, c, {"enclose-block-text", "enclose-text", "escape-scripts", "fix-backslash"});
    AddOption(B::kLibHTML, c, "fix-bad-comments", "yes|auto", -1, -1);
    AddOnOff(B::kLibHTML, c, {"fix-style-tags", "fix-uri", "literal-attributes", "lower-literals"});
    AddOption(B::kLibHTML, c, "repeated-attributes", "keep-last|keep-first", -1, -1);
    AddOnOff(B::kLibHTML, c, {"skip-nested", "strict-tags-attributes"});
    AddOption(B::kLibHTML, c, "uppercase-attributes", "yes|preserve", -1, -1);
    AddOnOff(B::kLibHTML, c, {"uppercase-tags"});
    c = AddOptionCategory(B::kLibHTML, "Transformation Options");
    AddOnOff(B::kLibHTML, c,
             {"decorate-inferred-ul", "escape-cdata", "hide-comments", "join-classes", "join-styles", "merge-emphasis",
              "replace-color"});
    c = AddOptionCategory(B::kLibHTML, "Pretty Print Options");
    AddOnOff(B::kLibHTML, c,
             {"break-before-br", "indent-attributes", "indent-cdata", "indent-with-tabs", "keep-tabs",
              "omit-optional-tags", "punctuation-wrap", "sort-attributes"});
    AddOption(B::kLibHTML, c, "tab-size", "4", 1, 32);
    AddOnOff(B::kLibHTML, c, {"tidy-mark"});
    AddOption(B::kLibHTML, c, "vertical-space", "yes|auto", -1, -1);
    AddOption(B::kLibHTML, c, "wrap", "68", 0, 1000);
    AddOnOff(B::kLibHTML, c,
             {"wrap-asp", "wrap-attributes", "wrap-jste", "wrap-php", "wrap-script-literals", "wrap-sections"});
    c = AddOptionCategory(B::kLibHTML, "Document Display Options");
    AddOption(B::kLibHTML, c, "show-body-only", "yes|auto", -1, -1);
    c = AddOptionCategory(B::kLibHTML, "Document In and Out Options ");
    AddOnOff(B::kLibHTML, c, {"add-xml-decl"});
    AddOption(B::kLibHTML, c, "doctype", "auto|omit|html5|strict|loose", -1, -1);
}

// Messages on one line, as the status bar shows them.
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

char* AStyleMemoryAlloc(unsigned long size)
{
    return new (std::nothrow) char[size];
}

// An engine's message on one line of the status bar.
void ShowEngineMessage(const char* pattern, int number, const char* message, bool warning)
{
    const QString text =
        QString::fromLatin1(pattern).arg(number).arg(OneLine(QString::fromUtf8(message ? message : "")));
    if (warning)
        R_ShowStatusWarning(text);
    else
        R_ShowStatusMessage(text);
}

void AStyleErrorHandler(int number, const char* message)
{
    ShowEngineMessage("AStyle error: %1: %2", number, message, true);
}

void XMLErrorHandler(int number, const char* message)
{
    ShowEngineMessage("XML warning: %1: %2", number, message, false);
}

void JSONErrorHandler(int number, const char* message)
{
    ShowEngineMessage("JSON warning: %1: %2", number, message, false);
}

void HTMLErrorHandler(int number, const char* message)
{
    ShowEngineMessage("HTML warning: %1: %2", number, message, false);
}

// The library of a name: the program's own folder by full path first (Debian's own "libpugixml.so" would win a
// bare-name search and lacks the entry point), then the search path. A library is never unloaded.
QFunctionPointer Resolve(const QString& name, const char* symbol, QLibrary** found)
{
    QString folder = sLibraryFolder;
    if (!sLibraryFolderSet)
        folder = RStandardPaths::GetProgDir(true) + QStringLiteral("lib");
    QStringList candidates;
    if (!folder.isEmpty()) {
        const QString path = folder + QLatin1Char('/') + QStringLiteral("lib") + name + QStringLiteral(".so");
        if (QFile::exists(path))
            candidates << path;
    }
    if (sBareNames)
        candidates << name;
    for (const QString& candidate : candidates) {
        auto* library = new QLibrary(candidate);
        if (library->load()) {
            if (QFunctionPointer function = library->resolve(symbol)) {
                if (!sLibraries)
                    sLibraries = new std::vector<QLibrary*>;
                sLibraries->push_back(library);
                *found = library;
                return function;
            }
        }
        delete library;
    }
    return nullptr;
}

// A wait cursor for long runs; the cursor is the main thread's, so a script's run goes without.
class WaitCursor
{
public:
    explicit WaitCursor(bool wanted) : fShown(wanted && R_InMainThread() && !R_IsWaitCursorShown())
    {
        if (fShown)
            R_ShowWaitCursor();
    }
    ~WaitCursor()
    {
        if (fShown)
            R_ShowNormalCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool fShown;
};

int UnitSize(int charSet)
{
    const RCharCodec* codec = R_LocateCharCodec(charSet);
    return codec ? codec->GetUnitSize() : 1;
}

QString Decode(int charSet, int bigEndian, const char* buffer, Rint64 size)
{
    const RCharCodec* codec = R_LocateCharCodec(charSet);
    return codec ? codec->ToUnicode(buffer, int(size), bigEndian) : QString::fromLatin1(buffer, int(size));
}

char* Encode(int charSet, int bigEndian, const QString& text, Rint64* newSize)
{
    const RCharCodec* codec = R_LocateCharCodec(charSet);
    const QByteArray bytes = codec ? codec->FromUnicode(text, bigEndian, 0) : text.toLatin1();
    char* out = new (std::nothrow) char[size_t(bytes.size()) + 2];
    if (!out)
        return nullptr;
    std::memcpy(out, bytes.constData(), size_t(bytes.size()));
    out[bytes.size()] = out[bytes.size() + 1] = 0;
    *newSize = bytes.size();
    return out;
}

void SwapPairs(char* bytes, Rint64 size)
{
    for (Rint64 i = 0; i + 1 < size; i += 2)
        std::swap(bytes[i], bytes[i + 1]);
}

} // namespace

RBeautify::RBeautify()
{
    CreateOptions();
}

RBeautify::~RBeautify() = default;

void RBeautify::SetOptions(const char* text)
{
    fOptionText = text ? QByteArray(text) : QByteArray("");
}

void RBeautify::SetOptions(const QString& text)
{
    fOptionText = text.toUtf8();
}

const std::vector<TBeautifyAdvancedOption*>& RBeautify::CreateOptions()
{
    std::call_once(sOptionsOnce, &BuildOptions);
    return *sAdvancedOptions;
}

TBeautifyAdvancedOption* RBeautify::FindAdvancedOption(int library, const QString& name)
{
    for (TBeautifyAdvancedOption* option : CreateOptions()) {
        if (option->fLibrary == library && option->fName == name)
            return option;
    }
    return nullptr;
}

bool RBeautify::ParseLine(const QString& line, QString* name, QString* value, QString* value2)
{
    name->clear();
    value->clear();
    value2->clear();
    const QString text = line.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char('\\')))
        return false;
    const qsizetype first = text.indexOf(QLatin1Char('='));
    if (first < 0) {
        *name = text;
        return true;
    }
    *name = text.left(first);
    const qsizetype second = text.indexOf(QLatin1Char('='), first + 1);
    if (second < 0) {
        *value = text.mid(first + 1);
        return true;
    }
    *value = text.mid(first + 1, second - first - 1);
    *value2 = text.mid(second + 1);
    return true;
}

QString RBeautify::ExpandHTMLOptions(const QString& text)
{
    QStringList named;
    QString name, value, value2;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (ParseLine(line, &name, &value, &value2))
            named << name;
    }
    QString result = text;
    // A last line without its line feed would run into the first added one.
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('\n')))
        result += QLatin1Char('\n');
    for (const TBeautifyAdvancedOption* option : CreateOptions()) {
        if (option->fLibrary != kLibHTML || named.contains(option->fName))
            continue;
        const char* off = option->fName == QLatin1String("wrap")              ? "0"
                          : option->fName == QLatin1String("sort-attributes") ? "none"
                                                                              : "no";
        result += option->fName + QLatin1Char('=') + QLatin1String(off) + QLatin1Char('\n');
    }
    return result;
}

void RBeautify::GetGenericSettings(const QString& text, QByteArray* indent, unsigned int* flags)
{
    *flags = kXMLIndent | kXMLNoDeclaration;
    *indent = QByteArray(4, ' ');
    QString name, value, value2;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!ParseLine(line, &name, &value, &value2))
            continue;
        if (name == QLatin1String("indent-attributes")) {
            *flags |= kXMLIndentAttributes;
        } else if (name == QLatin1String("single-quotes")) {
            *flags |= kXMLSingleQuotes;
        } else if (name == QLatin1String("no-empty-tags")) {
            *flags |= kXMLNoEmptyTags;
        } else if (name == QLatin1String("force-xml-declaration")) {
            *flags &= ~kXMLNoDeclaration;
        } else if (name == QLatin1String("indent")) {
            if (value == QLatin1String("tab") || value == QLatin1String("force-tab")) {
                *indent = QByteArray("\t");
            } else {
                bool ok = false;
                const int count = value2.toInt(&ok);
                *indent = QByteArray(ok && count >= 1 && count <= 32 ? count : 4, ' ');
            }
        }
    }
}

int RBeautify::GetLibraryForMode(int mode)
{
    switch (mode) {
    case kModeXML:
        return kLibXML;
    case kModeJSON:
        return kLibJSON;
    case kModeHTML:
        return kLibHTML;
    default:
        return kLibAStyle;
    }
}

QString RBeautify::GetLibraryName(int mode)
{
    switch (GetLibraryForMode(mode)) {
    case kLibXML:
        return QStringLiteral("pugixml");
    case kLibJSON:
        return QStringLiteral("rapidjson");
    case kLibHTML:
        return QStringLiteral("tidy-html");
    default:
        return QStringLiteral("astyle");
    }
}

void RBeautify::SetLibraryFolder(const QString& folder, bool bareNames)
{
    const std::lock_guard<std::mutex> lock(sLoadMutex);
    if (sLibraryFolderSet && sLibraryFolder == folder && sBareNames == bareNames)
        return;
    sLibraryFolder = folder;
    sLibraryFolderSet = true;
    sBareNames = bareNames;
    // The next use looks in the new place. The libraries found before stay loaded: a beautify under way on another
    // thread may still be inside one.
    sXMLBeautifyPtr = nullptr;
    sJSONBeautifyPtr = nullptr;
    sHTMLBeautifyPtr = nullptr;
    sStyleMainPtr = nullptr;
    sStyleMainUtf16Ptr = nullptr;
}

int RBeautify::LoadDLLFunctions(int mode, QString* libraryName)
{
    const int library = GetLibraryForMode(mode);
    auto loaded = [library] {
        switch (library) {
        case kLibXML:
            return sXMLBeautifyPtr.load() != nullptr;
        case kLibJSON:
            return sJSONBeautifyPtr.load() != nullptr;
        case kLibHTML:
            return sHTMLBeautifyPtr.load() != nullptr;
        default:
            return sStyleMainPtr.load() != nullptr;
        }
    };
    if (loaded())
        return 0;
    const std::lock_guard<std::mutex> lock(sLoadMutex);
    const QString name = GetLibraryName(mode);
    if (libraryName)
        *libraryName = name;
    if (loaded())
        return 0;
    QLibrary* handle = nullptr;
    switch (library) {
    case kLibXML:
        sXMLBeautifyPtr = reinterpret_cast<GenericFunc>(Resolve(name, "pugixml_beautify_xml", &handle));
        break;
    case kLibJSON:
        sJSONBeautifyPtr = reinterpret_cast<GenericFunc>(Resolve(name, "rapidjson_beautify_json", &handle));
        break;
    case kLibHTML:
        sHTMLBeautifyPtr = reinterpret_cast<HTMLFunc>(Resolve(name, "beautify_html", &handle));
        break;
    default:
        if (auto main = reinterpret_cast<AStyleMainFunc>(Resolve(name, "AStyleMain", &handle))) {
            sStyleMainUtf16Ptr = reinterpret_cast<AStyleMainUtf16Func>(handle->resolve("AStyleMainUtf16"));
            sStyleMainPtr = main;
        }
        break;
    }
    return loaded() ? 0 : -1;
}

char* RBeautify::BeautifyString(int mode, int charSet, int bigEndian, const char* buffer, Rint64 size, Rint64* newSize)
{
    *newSize = 0;
    if (LoadDLLFunctions(mode, nullptr) != 0 || size < 0 || size > kLargestRange)
        return nullptr;
    // A 16-bit text of an odd byte count is no text: refused before an engine reads its last unit.
    if (UnitSize(charSet) > 1 && size % UnitSize(charSet) != 0)
        return nullptr;
    const int library = GetLibraryForMode(mode);
    if (library == kLibAStyle)
        return BeautifyAStyle(charSet, bigEndian, buffer, size, newSize);
    return BeautifyGeneric(mode, charSet, bigEndian, buffer, size, newSize);
}

char* RBeautify::BeautifyAStyle(int charSet, int bigEndian, const char* buffer, Rint64 size, Rint64* newSize)
{
    const AStyleMainFunc styleMain = sStyleMainPtr.load();
    const int unit = UnitSize(charSet);
    if (unit == 2) {
        const AStyleMainUtf16Func styleMainUtf16 = sStyleMainUtf16Ptr.load();
        if (!styleMainUtf16)
            return nullptr;
        const QString options = QString::fromUtf8(fOptionText);
        // A copy in little-endian order: the caller compares the result with the bytes as read.
        std::unique_ptr<char16_t[]> text(new (std::nothrow) char16_t[size_t(size / 2) + 1]);
        if (!text)
            return nullptr;
        std::memcpy(text.get(), buffer, size_t(size));
        if (bigEndian == 1)
            SwapPairs(reinterpret_cast<char*>(text.get()), size);
        text[size_t(size / 2)] = 0;
        // Debian's engine reports its messages in UTF-8 on the Unicode path too.
        char16_t* result = styleMainUtf16(text.get(), reinterpret_cast<const char16_t*>(options.utf16()),
                                          &AStyleErrorHandler, &AStyleMemoryAlloc);
        if (!result)
            return nullptr;
        Rint64 units = 0;
        while (result[units])
            ++units;
        *newSize = units * 2;
        char* bytes = reinterpret_cast<char*>(result);
        if (bigEndian == 1)
            SwapPairs(bytes, *newSize);
        return bytes;
    }
    if (unit > 2) {
        // Wider sets go through UTF-8, as the other engines do.
        const QByteArray text = Decode(charSet, bigEndian, buffer, size).toUtf8();
        std::unique_ptr<char[]> result(
            styleMain(text.constData(), fOptionText.constData(), &AStyleErrorHandler, &AStyleMemoryAlloc));
        return result ? Encode(charSet, bigEndian, QString::fromUtf8(result.get()), newSize) : nullptr;
    }
    char* result = styleMain(buffer, fOptionText.constData(), &AStyleErrorHandler, &AStyleMemoryAlloc);
    if (result)
        *newSize = Rint64(std::strlen(result));
    return result;
}

char* RBeautify::BeautifyGeneric(int mode, int charSet, int bigEndian, const char* buffer, Rint64 size, Rint64* newSize)
{
    QByteArray indent;
    unsigned int flags = 0;
    GetGenericSettings(QString::fromUtf8(fOptionText), &indent, &flags);
    const bool wide = UnitSize(charSet) > 1;
    QByteArray converted;
    if (wide)
        converted = Decode(charSet, bigEndian, buffer, size).toUtf8();
    const char* text = wide ? converted.constData() : buffer;
    char* result = nullptr;
    if (mode == kModeXML) {
        result = sXMLBeautifyPtr.load()(text, indent.constData(), flags, &XMLErrorHandler, &AStyleMemoryAlloc);
    } else if (mode == kModeHTML) {
        const QByteArray options = ExpandHTMLOptions(QString::fromUtf8(fOptionText)).toUtf8();
        result = sHTMLBeautifyPtr.load()(text, options.constData(), &HTMLErrorHandler, &AStyleMemoryAlloc);
    } else {
        result = sJSONBeautifyPtr.load()(text, indent.constData(), 0, &JSONErrorHandler, &AStyleMemoryAlloc);
    }
    if (!result)
        return nullptr;
    if (!wide) {
        *newSize = Rint64(std::strlen(result));
        return result;
    }
    const std::unique_ptr<char[]> owned(result);
    return Encode(charSet, bigEndian, QString::fromUtf8(result), newSize);
}

int RBeautify::Beautify(int mode, RDocumentLink* document, Rint64 start, Rint64 size, Rint64* newSize, int flag)
{
    *newSize = 0;
    QString library;
    if (LoadDLLFunctions(mode, &library) != 0) {
        R_ShowStatusWarning(QStringLiteral("Could not load %1 DLL.").arg(library));
        return kNoLibrary;
    }
    RFile* file = document ? document->GetFile() : nullptr;
    if (!file || file->CheckReadOnly(0) || !file->CheckCanInsertDeleteBytes(1, 0))
        return -1;
    if (size <= 0)
        return 0;
    if (start < 0 || start > file->GetSize() || size > file->GetSize() - start)
        return -1;
    if (size > kLargestRange) {
        R_ShowStatusWarning(QStringLiteral("Could not beautify code. The range is too large."));
        return -1;
    }
    const WaitCursor wait(size > kWaitCursorBytes);
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size_t(size) + 2]);
    if (!bytes) {
        R_ShowStatusWarning(QStringLiteral("Could not beautify code. The range is too large."));
        return -1;
    }
    if (file->ReadBytes(start, size, reinterpret_cast<unsigned char*>(bytes.get()), 1) != size)
        return -1;
    bytes[size_t(size)] = bytes[size_t(size) + 1] = 0;
    Rint64 resultSize = 0;
    const std::unique_ptr<char[]> result(
        BeautifyString(mode, document->GetCharSetID(), document->GetEndian(), bytes.get(), size, &resultSize));
    if (!result)
        return -1;
    if (resultSize == size && std::memcmp(result.get(), bytes.get(), size_t(size)) == 0) {
        *newSize = size;
        return kUnchanged;
    }
    // The dialog's one undo takes back the whole replacement; a script's run closes its own step.
    const int insertUndo = flag == 0 ? 1 : 0;
    if (file->DeleteBytes(start, size, resultSize > 0 ? 0 : insertUndo) <= 0)
        return -1;
    if (resultSize > 0 &&
        file->InsertBytes(start, resultSize, reinterpret_cast<const unsigned char*>(result.get()), -1, insertUndo) <= 0)
        return -1;
    *newSize = resultSize;
    return 0;
}
