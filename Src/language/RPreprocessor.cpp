#include "RPreprocessor.h"

#include "ERuntimeError.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RMessages.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(int c)
{
    return c == ' ' || c == '\t';
}

bool IsBreak(int c)
{
    return c == '\n' || c == '\r';
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

bool IsNameStart(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(int c)
{
    return IsNameStart(c) || IsDigit(c);
}

QString FromSource(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// One file (or the in-memory main text) being read, streamed through a small buffer so that deep include chains
// of large files cost no more memory than the buffers.
class RPreprocessor::Source
{
public:
    explicit Source(const QByteArray& memory) : text(memory)
    {
        pos = text.constData();
        end = pos + text.size();
        size = text.size();
    }
    ~Source()
    {
        if (file)
            fclose(file);
        if (!tempCopy.isEmpty())
            R_DeleteFile(tempCopy);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // 0 with *result set; -1 when the path is not a readable regular file (devices, FIFOs and folders never are:
    // they would block or never end); -2 when it holds more than maxSize bytes.
    static int Open(const QString& path, Rint64 maxSize, std::unique_ptr<Source>* result)
    {
        const QByteArray native = path.toUtf8();
        // Non-blocking so that a FIFO swapped in after the search cannot hang the open.
        const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat status;
        if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            return -1;
        }
        if (Rint64(status.st_size) > maxSize) {
            ::close(fd);
            return -2;
        }
        FILE* file = fdopen(fd, "rb");
        if (!file) {
            ::close(fd);
            return -1;
        }
        auto source = std::unique_ptr<Source>(new Source(QByteArray()));
        source->file = file;
        source->size = Rint64(status.st_size);
        // A file that grows while it is read still stops at the cap.
        source->remaining = maxSize;
        // Small includes, often nested deeply, get small buffers.
        source->bufferSize = size_t(std::clamp<Rint64>(source->size, 1, Rint64(kBufferSize)));
        source->buffer = std::make_unique_for_overwrite<char[]>(source->bufferSize);
        source->pos = source->end = source->buffer.get();
        *result = std::move(source);
        return 0;
    }

    int Get()
    {
        if (pos == end && !Fill())
            return EOF;
        return static_cast<unsigned char>(*pos++);
    }
    int Peek()
    {
        if (pos == end && !Fill())
            return EOF;
        return static_cast<unsigned char>(*pos);
    }

    int fileIndex = 0;
    int line = 1; // from 1
    Rint64 size = 0;
    QString tempCopy; // deleted with the source

private:
    static constexpr size_t kBufferSize = 64 * 1024;

    bool Fill()
    {
        if (!file || remaining <= 0)
            return false;
        const size_t want = size_t(std::min<Rint64>(remaining, Rint64(bufferSize)));
        const size_t got = fread(buffer.get(), 1, want, file);
        if (got == 0)
            return false;
        remaining -= Rint64(got);
        pos = buffer.get();
        end = pos + got;
        return true;
    }

    FILE* file = nullptr;
    QByteArray text;
    std::unique_ptr<char[]> buffer;
    size_t bufferSize = 0;
    const char* pos = nullptr;
    const char* end = nullptr;
    Rint64 remaining = 0;
};

RPreprocessor::RPreprocessor(RCompile* owner) : compile(owner) {}

RPreprocessor::~RPreprocessor() = default;

void RPreprocessor::SetSourceText(const QByteArray& text)
{
    sourceText = text;
    hasSourceText = true;
}

QByteArray RPreprocessor::TakeOutput()
{
    QByteArray result = std::move(output);
    output = QByteArray();
    return result;
}

Rint64 RPreprocessor::GetOutputLimit() const
{
    const Rint64 scaled =
        inputBytes > kMaxOutputLimit / kOutputPerInput ? kMaxOutputLimit : inputBytes * kOutputPerInput;
    return std::clamp(scaled, kMinOutputLimit, kMaxOutputLimit);
}

void RPreprocessor::Reset()
{
    output = QByteArray();
    sources.clear();
    current = nullptr;
    inputBytes = 0;
    defines.clear();
    firstChars.fill(false);
    anyDefine = false;
    stateStack.clear();
    state = 0;
    skip = false;
    atLineStart = true;
    inLineComment = inBlockComment = inString = inChar = false;
}

void RPreprocessor::Predefine(const char* text)
{
    defines.insert(QByteArray(text), QByteArray());
}

int RPreprocessor::Run(const QString& sourcePath, int isScript, Rint64 skipLines)
{
    Reset();
    compile->includeFiles.clear();
    compile->lineMap.clear();
    compile->UnloadAllLinkedFiles();
    while (!compile->linkedFiles.empty())
        compile->DeleteLinkFile(&compile->linkedFiles.back());

    std::unique_ptr<Source> main;
    if (hasSourceText) {
        main = std::make_unique<Source>(sourceText);
    } else if (Source::Open(sourcePath, std::numeric_limits<Rint64>::max(), &main) != 0) {
        R_ShowError(QStringLiteral("Error opening file '") + sourcePath + QStringLiteral("'."));
        return -1;
    }
    inputBytes = main->size;
    current = main.get();
    sources.push_back(std::move(main));

    RIncludeFile record;
    record.fileName = compile->fileName.isEmpty() ? sourcePath : compile->fileName;
    compile->includeFiles.push_back(record);
    compile->lineMap.push_back({0, 0});

    Predefine("_ZYQEDITOR");
    Predefine("_ZYQ_LINUX");
    if (isScript)
        Predefine("_ZYQ_SCRIPT");

    int result = 0;
    try {
        Process(skipLines);
    } catch (const ERuntimeError&) {
        result = -2;
    }
    // Closes every file and deletes the temporary copies of open documents on every path.
    sources.clear();
    current = nullptr;
    defines.clear();
    stateStack.clear();
    return result;
}

void RPreprocessor::Process(Rint64 skipLines)
{
    // Leading lines left out (the calculator's earlier expressions) keep their breaks so line numbers hold.
    for (Rint64 left = skipLines; left > 0;) {
        const int c = current->Get();
        if (c == EOF)
            break;
        if (IsBreak(c)) {
            LineBreak(c, false);
            --left;
        }
    }

    for (;;) {
        const int c = current->Get();
        if (c == EOF) {
            if (sources.size() > 1) {
                EndInclude();
                continue;
            }
            break;
        }
        if (IsBreak(c)) {
            LineBreak(c, false);
            continue;
        }
        if (IsBlank(c)) {
            Put(c);
            continue;
        }
        const bool lineStart = atLineStart;
        atLineStart = false;

        if (inLineComment) {
            Put(c);
            continue;
        }
        if (inBlockComment) {
            Put(c);
            if (c == '*' && current->Peek() == '/') {
                Put(current->Get());
                inBlockComment = false;
            }
            continue;
        }
        if (inString || inChar) {
            Put(c);
            if (c == '\\') {
                const int next = current->Get();
                if (IsBreak(next))
                    LineBreak(next, true);
                else if (next != EOF)
                    Put(next);
            } else if ((c == '"' && inString) || (c == '\'' && inChar)) {
                inString = inChar = false;
            }
            continue;
        }
        switch (c) {
        case '/': {
            Put(c);
            const int next = current->Peek();
            if (next == '/' || next == '*') {
                Put(current->Get());
                (next == '/' ? inLineComment : inBlockComment) = true;
            }
            break;
        }
        case '"':
            inString = true;
            Put(c);
            break;
        case '\'':
            inChar = true;
            Put(c);
            break;
        case '#':
            Directive(lineStart);
            break;
        default:
            if (IsNameStart(c))
                CopyName(c);
            else if (IsDigit(c))
                CopyNumber(c);
            else
                Put(c);
            break;
        }
    }

    // Reported at the main file's last line (Error gives it a map entry when a skipped tail left it without).
    if (!stateStack.empty())
        Error("%s", "Expecting #endif statement. Unexpected end of file.");
    if (compile->IsLinkedFileOpen())
        Error("%s", "Expecting #endlink statement. Unexpected end of file.");
}

// Dropped text (a directive, a false section, left-out lines) can bring a lone "\r" break and a lone "\n" break
// together, which the scanner would count as one line; a blank keeps them two.
void RPreprocessor::SeparateBreak()
{
    if (!skip && output.endsWith('\r'))
        output.append(' ');
}

void RPreprocessor::LineBreak(int c, bool keepLiteral)
{
    if (c == '\n')
        SeparateBreak();
    Put(c);
    if (c == '\r' && current->Peek() == '\n')
        Put(current->Get());
    ++current->line;
    if (!skip)
        compile->lineMap.push_back({current->line - 1, current->fileIndex});
    inLineComment = false;
    if (!keepLiteral)
        inString = inChar = false;
    atLineStart = true;
}

void RPreprocessor::CopyName(int first)
{
    name.assign(1, char(first));
    while (IsNameChar(current->Peek()))
        name.push_back(char(current->Get()));
    if (skip)
        return;
    if (anyDefine && firstChars[size_t(first)]) {
        const auto found = defines.constFind(QByteArray::fromRawData(name.data(), qsizetype(name.size())));
        if (found != defines.constEnd()) {
            Substitute(found.value(), 1);
            return;
        }
    }
    output.append(name.data(), qsizetype(name.size()));
}

// A number keeps its letters: the "xFF" of "0xFF" is not a name.
void RPreprocessor::CopyNumber(int first)
{
    Put(first);
    while (IsNameChar(current->Peek()))
        Put(current->Get());
}

void RPreprocessor::Directive(bool lineStart)
{
    if (!lineStart) {
        if (skip)
            return;
        Error("%s", "Preprocessor directive (#) must be first non-whitespace character on a line.");
    }
    ReadDirectiveName(&name);
    const std::string directive = name;

    if (directive == "ifdef" || directive == "ifndef") {
        if (!ReadIdentifier(&name))
            Error("%s", "Error in ifdef or ifndef. Identifier expected.");
        const bool defined = defines.contains(QByteArray::fromRawData(name.data(), qsizetype(name.size())));
        stateStack.push_back(state);
        SetState(defined == (directive == "ifdef") ? 1 : 2);
        // After the state change: a comment opened on this line is written only when the section is kept.
        ExpectEndOfLine();
        return;
    }
    if (directive == "else") {
        if (state != 1 && state != 2)
            Error("%s", "Unexpected #else statement.");
        SetState(state == 1 ? 4 : 3);
        ExpectEndOfLine();
        return;
    }
    if (directive == "endif") {
        if (stateStack.empty())
            Error("%s", "Unexpected #endif statement.");
        const int previous = stateStack.back();
        stateStack.pop_back();
        SetState(previous);
        ExpectEndOfLine();
        return;
    }
    if (skip) {
        ReadPreprocLine(&lineText, false, false);
        return;
    }

    if (directive == "include") {
        DoInclude();
    } else if (directive == "define") {
        DoDefine();
    } else if (directive == "undef") {
        if (!ReadIdentifier(&name))
            Error("%s", "Error in undef. Identifier expected.");
        defines.remove(QByteArray::fromRawData(name.data(), qsizetype(name.size())));
        ReadPreprocLine(&lineText, false, false);
    } else if (directive == "error") {
        ReadPreprocLine(&lineText, true, false);
        const QByteArray text = FromSource(lineText).toHtmlEscaped().toUtf8();
        Error("Error: %s", text.constData());
    } else if (directive == "warning") {
        ReadPreprocLine(&lineText, true, false);
        compile->ShowWarning(compile->GetNumLines(), FromSource(lineText).toHtmlEscaped());
    } else if (directive == "link") {
        DoLink();
    } else if (directive == "endlink") {
        if (!compile->IsLinkedFileOpen())
            Error("%s", "#endlink encountered without matching #link statement.");
        compile->CloseLinkedFile();
        ReadPreprocLine(&lineText, false, false);
    } else {
        Error("Unknown pre-processor directive '%s'.", directive.c_str());
    }
}

void RPreprocessor::SetState(int newState)
{
    state = newState;
    skip = state == 2 || state == 4;
    // The bottom entry is the state outside every conditional.
    for (size_t i = 1; i < stateStack.size() && !skip; ++i)
        skip = stateStack[i] == 2 || stateStack[i] == 4;
}

void RPreprocessor::ReadDirectiveName(std::string* text)
{
    text->clear();
    while (IsBlank(current->Peek()))
        current->Get();
    while (IsNameChar(current->Peek()))
        text->push_back(char(current->Get()));
}

bool RPreprocessor::ReadIdentifier(std::string* text)
{
    text->clear();
    while (IsBlank(current->Peek()))
        current->Get();
    if (!IsNameStart(current->Peek()))
        return false;
    while (IsNameChar(current->Peek()))
        text->push_back(char(current->Get()));
    return true;
}

void RPreprocessor::ExpectEndOfLine()
{
    ReadPreprocLine(&lineText, true, false);
    if (!lineText.empty())
        Error("%s", "Expecting a newline after pre-processor directive.");
}

// The rest of a directive line, without leading and trailing blanks and without comments; stops before the line
// break. keep: the text is wanted, and one longer than kMaxDirectiveLine is an error; otherwise it is read and
// dropped. continuation: a backslash before a line break joins the next line (the break stays, the backslash goes).
void RPreprocessor::ReadPreprocLine(std::string* text, bool keep, bool continuation)
{
    text->clear();
    auto add = [&](int c) {
        if (!keep)
            return;
        text->push_back(char(c));
        if (text->size() > size_t(kMaxDirectiveLine)) {
            while (!text->empty() && IsBlank(text->back()))
                text->pop_back();
            if (text->size() > size_t(kMaxDirectiveLine))
                Error("Pre-processor line is longer than %d characters.", kMaxDirectiveLine);
        }
    };
    // A backslash and a line break: the break joins the text and the file's line count moves on.
    auto continued = [&]() {
        if (!continuation || !IsBreak(current->Peek()))
            return false;
        const int c = current->Get();
        add(c);
        if (c == '\r' && current->Peek() == '\n')
            add(current->Get());
        ++current->line;
        return true;
    };

    while (IsBlank(current->Peek()))
        current->Get();
    for (;;) {
        const int c = current->Peek();
        if (c == EOF || IsBreak(c))
            break;
        current->Get();
        if (c == '\\') {
            if (!continued())
                add(c);
            continue;
        }
        if (c == '/' && current->Peek() == '/') {
            while (current->Peek() != EOF && !IsBreak(current->Peek()))
                current->Get();
            break;
        }
        if (c == '/' && current->Peek() == '*') {
            current->Get();
            bool closed = false;
            int next;
            while ((next = current->Peek()) != EOF && !IsBreak(next)) {
                current->Get();
                if (next == '*' && current->Peek() == '/') {
                    current->Get();
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                // The scanner must see the rest of the comment as one.
                inBlockComment = true;
                if (!skip)
                    output.append("/*");
                break;
            }
            continue;
        }
        add(c);
        // "//" or "/*" inside a literal is text.
        if (c == '"' || c == '\'') {
            for (;;) {
                const int in = current->Peek();
                if (in == EOF || IsBreak(in))
                    break;
                current->Get();
                if (in == '\\') {
                    if (continued())
                        continue;
                    add(in);
                    const int escaped = current->Peek();
                    if (escaped != EOF && !IsBreak(escaped))
                        add(current->Get());
                    continue;
                }
                add(in);
                if (in == c)
                    break;
            }
        }
    }
    while (!text->empty() && IsBlank(text->back()))
        text->pop_back();
}

void RPreprocessor::ReadFileName(std::string* text, const char* openMessage, const char* newlineMessage)
{
    text->clear();
    while (IsBlank(current->Peek()))
        current->Get();
    const int open = current->Peek();
    if (open != '"' && open != '<')
        Error("%s", openMessage);
    current->Get();
    for (;;) {
        const int c = current->Peek();
        if (c == EOF || IsBreak(c))
            Error("%s", newlineMessage);
        current->Get();
        if (c == '"' || c == '>')
            return;
        text->push_back(char(c));
        if (text->size() > size_t(kMaxDirectiveLine))
            Error("Pre-processor line is longer than %d characters.", kMaxDirectiveLine);
    }
}

void RPreprocessor::DoInclude()
{
    ReadFileName(&name, "Expecting \" or &lt; after include statement.",
                 "Newline in constant. Expecting \" or &gt; after include file name.");
    if (int(sources.size()) - 1 >= kMaxIncludeDepth)
        Error("%s", "Include files nested too deeply. Check for recursive includes.");

    QString fileName = FromSource(name);
    if (fileName.endsWith(QLatin1Char(';')))
        fileName.chop(1);
    if (fileName.endsWith(QLatin1Char('"')) || fileName.endsWith(QLatin1Char('>')))
        fileName.chop(1);
    if (fileName.startsWith(QLatin1Char('"')) || fileName.startsWith(QLatin1Char('<')))
        fileName.remove(0, 1);
    const QString path = fileName.isEmpty() ? QString() : compile->LocateIncludeFile(fileName);
    if (path.isEmpty())
        Error("%s", "Could not locate include file.");

    // An open document with unsaved edits is read as its window shows it.
    QString tempCopy;
    for (RDocumentLink* document : compile->documents) {
        if (!document || document->GetFilename() != path)
            continue;
        const RFile* file = document->GetFile();
        if (file && file->IsModified()) {
            if (document->SaveToTempFile(0, &tempCopy) == 0)
                document->TagUndoStack();
            else
                tempCopy.clear();
        }
        break;
    }

    std::unique_ptr<Source> source;
    int opened = -1;
    if (!tempCopy.isEmpty()) {
        opened = Source::Open(tempCopy, kMaxIncludeSize, &source);
        if (opened != 0)
            R_DeleteFile(tempCopy);
        else
            source->tempCopy = tempCopy;
    }
    if (opened != 0) {
        tempCopy.clear();
        opened = Source::Open(path, kMaxIncludeSize, &source);
    }
    if (opened == -2)
        Error("Include file is larger than %d MB.", int(kMaxIncludeSize >> 20));
    if (opened != 0)
        Error("%s", "Could not locate include file.");
    StartInclude(std::move(source), path, tempCopy);
}

void RPreprocessor::StartInclude(std::unique_ptr<Source> source, const QString& path, const QString& tempCopy)
{
    std::vector<RIncludeFile>& files = compile->includeFiles;
    const int parent = current->fileIndex;
    files[size_t(parent)].savedLine = current->line;

    RIncludeFile record;
    record.fileName = path;
    record.tempFileName = tempCopy;
    record.parentIndex = parent;
    record.mainLine = parent == 0 ? current->line - 1 : files[size_t(parent)].mainLine;
    files.push_back(record);

    source->fileIndex = int(files.size()) - 1;
    inputBytes += source->size;
    // The directive's output line is the include's first line.
    compile->lineMap.back() = {0, source->fileIndex};
    current = source.get();
    sources.push_back(std::move(source));
    atLineStart = true;
}

void RPreprocessor::EndInclude()
{
    sources.pop_back();
    current = sources.back().get();
    // Reading goes on after the directive's closing character, in the middle of that line.
    atLineStart = false;
}

void RPreprocessor::DoDefine()
{
    if (!ReadIdentifier(&name))
        Error("%s", "Error in define. Identifier expected.");
    const int after = current->Peek();
    if (after == '(')
        Error("%s", "Macros not currently supported in defines.");
    if (after != EOF && !IsBlank(after) && !IsBreak(after))
        Error("%s", "Expecting whitespace or newline after define identifier.");
    const std::string defined = name;
    ReadPreprocLine(&lineText, true, true);

    const QByteArray key(defined.data(), qsizetype(defined.size()));
    const QByteArray value(lineText.data(), qsizetype(lineText.size()));
    const auto existing = defines.constFind(key);
    if (existing != defines.constEnd()) {
        if (existing.value() != value)
            Error("Define of '%s' does not match the previous definition.", defined.c_str());
    } else {
        defines.insert(key, value);
    }
    firstChars[static_cast<unsigned char>(defined[0])] = true;
    anyDefine = true;
}

void RPreprocessor::DoLink()
{
    ReadFileName(&name, "Expecting \" or &lt; after link statement.",
                 "Newline in constant. Expecting \" or &gt; after link file name.");
    if (compile->IsLinkedFileOpen())
        Error("%s", "Nested #link statements not allowed. Use #endlink to close the link file.");

    // Only recorded: the library is loaded, with the user's permission, when a linked function is first called.
    if (compile->OpenLinkedFile(FromSource(name)) != 0)
        Error("%s", "Could not locate file to link.");
}

// Strings and character literals of a value are copied as they are; every line break in it gets a map entry for
// the line where the name was used.
void RPreprocessor::Substitute(const QByteArray& value, int depth)
{
    if (depth > kMaxDefineDepth)
        ExpandError();
    CheckOutputLimit();

    const char* p = value.constData();
    const char* const end = p + value.size();
    const char* run = p; // start of the text not yet written
    while (p < end) {
        const char c = *p;
        if (c == '"' || c == '\'') {
            ++p;
            while (p < end && *p != c && !IsBreak(*p)) {
                if (*p == '\\' && p + 1 < end && !IsBreak(p[1]))
                    ++p;
                ++p;
            }
            if (p < end && *p == c)
                ++p;
            continue;
        }
        if (IsBreak(c)) {
            output.append(run, p - run);
            run = p;
            if (c == '\n')
                SeparateBreak();
            ++p;
            if (c == '\r' && p < end && *p == '\n')
                ++p;
            output.append(run, p - run);
            run = p;
            compile->lineMap.push_back({current->line - 1, current->fileIndex});
            continue;
        }
        if (IsNameStart(static_cast<unsigned char>(c))) {
            const char* start = p;
            while (p < end && IsNameChar(static_cast<unsigned char>(*p)))
                ++p;
            if (!firstChars[static_cast<unsigned char>(c)])
                continue;
            const auto found = defines.constFind(QByteArray::fromRawData(start, p - start));
            if (found == defines.constEnd())
                continue;
            output.append(run, start - run);
            run = p;
            Substitute(found.value(), depth + 1);
            continue;
        }
        if (IsDigit(static_cast<unsigned char>(c))) {
            while (p < end && IsNameChar(static_cast<unsigned char>(*p)))
                ++p;
            continue;
        }
        ++p;
    }
    output.append(run, end - run);
    CheckOutputLimit();
}

void RPreprocessor::CheckOutputLimit()
{
    const Rint64 used = Rint64(output.size()) + Rint64(compile->lineMap.size() * sizeof(RLineMapEntry));
    if (used > GetOutputLimit())
        ExpandError();
}

void RPreprocessor::ExpandError()
{
    Error("%s", "Error expanding #define constant. Could be a recursive definition.");
}

void RPreprocessor::Error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    QString text = QString::vasprintf(format, args);
    va_end(args);
    text.truncate(RCompile::kMessageLimit);
    // Lines of a false section and continued define lines have no output line of their own; the error gets one,
    // so that it names the line where it happened. The output is abandoned anyway.
    std::vector<RLineMapEntry>& lineMap = compile->lineMap;
    const RLineMapEntry here{current->line - 1, current->fileIndex};
    if (lineMap.empty() || lineMap.back().line != here.line || lineMap.back().fileIndex != here.fileIndex)
        lineMap.push_back(here);
    compile->ParseError(compile->GetNumLines(), -1, text);
    throw ERuntimeError(compile->parseError);
}
