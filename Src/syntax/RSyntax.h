#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <tree_sitter/api.h>
#include <vector>

class RSyntaxMap;

// One syntax highlighting definition: the files it applies to, the tree-sitter grammar library that parses the
// language, the definition file whose query sections become the maps, the name other languages inject it by, and
// the profile and beautify mode its documents use. The configuration's list (RSyntaxList) owns the definitions.
//
// Threads: the saved fields change on the main thread only. CreateMaps runs on the main thread and the parse
// thread, one build at a time (fBuildMutex); fLock guards the maps (written while they are built or deleted, read
// while they are used). Lock order: the document's syntax lock, its syntax-tree lock, this lock, then a piece's lock
// (RSyntaxRange); no map build starts under any of them. fLanguageFunc is one atomic word.
class RSyntax
{
public:
    using LanguageFunc = const TSLanguage* (*)();

    // One part of a section's text: which buffer it came from, where in that buffer it begins, and its length.
    struct Piece
    {
        int32_t buffer;
        int32_t offset;
        int32_t length;
    };
    using BufferList = std::vector<QByteArray>;

    // Ids below this one are the built-in definitions.
    static constexpr int kFirstUserID = 99;
    // The configuration versions where the record changed.
    static constexpr int kLastVersionWithoutCustomized = 51;
    static constexpr int kVersionWithoutEntryName = 52;
    static constexpr int kFirstVersionWithPaths = 15001;
    static constexpr int kLastVersionWithoutMasks = 15001;
    static constexpr int kLastVersionWithoutInjection = 15003;
    static constexpr int kLastVersionWithoutEditAs = 15027;
    static constexpr int kFirstVersionWithRecent = 15019;
    static constexpr int kLastVersionWithoutBeautify = 16999;
    // A definition file is a few kilobytes of queries; anything far larger is not one.
    static constexpr qint64 kMaxDefinitionBytes = 4 * 1024 * 1024;

    RSyntax();
    ~RSyntax();
    RSyntax(const RSyntax&) = delete;
    RSyntax& operator=(const RSyntax&) = delete;

    // The record in the configuration file. Read clears first and keeps the defaults of what the version lacks;
    // both give -1 when the stream failed (a record cut off, a length beyond the file).
    int Read(FILE* file, int version);
    int Write(FILE* file) const;
    // The record in the layout of an older version (test fixtures of old files).
    int WriteVersion(FILE* file, int version) const;
    static constexpr int kCurrentVersion = 17013;
    // The saved fields; the copy has its own lock, needs a rebuild and has no maps or language yet. A failure to
    // install it that was reported stays reported.
    RSyntax* Copy() const;

    void SetID(int id) { fID = id; }
    // The definition of that id in the configuration's list; null when none.
    static RSyntax* GetSyntaxFromID(int id);
    int IsBuiltIn() const { return fID < kFirstUserID ? 1 : 0; }
    int IsUserOrCustomized() const { return !IsBuiltIn() || fCustomized ? 1 : 0; }
    void SetNeedRebuild(int flag)
    {
        fNeedRebuild.store(flag);
        if (flag)
            fInstallFailureSaid.store(0);
    }
    // The theme's styles changed: capture names are mapped to styles again at the next use.
    void ApplyStyles() { fNeedRebuild.store(1); }
    void Clear();
    void ClearMaps();

    // The path with its variables expanded; empty when a variable cannot be resolved.
    static QString ResolveFilename(const QString& path);
    // Appends the whole file to the list: the open document's current text when the main window has the file open,
    // else the file on disk. 0, or -1 (and nothing added) when it cannot be read.
    static int ReadSyntaxFile(const QString& path, BufferList& buffers);
    // The text of the named section (the highlight section for an empty name) over all buffers, each buffer's part
    // recorded in pieces; a null array when no buffer holds the section.
    static QByteArray ExtractSyntaxSection(const char* name, const BufferList& buffers, int* length,
                                           std::vector<Piece>* pieces);
    // 1 when the identifying expression matches the file's first bytes from byte 0, in the document's character set
    // and byte order; 0 otherwise and when the expression does not compile.
    int MatchIDRegex(const unsigned char* bytes, int count, int charSet, int byteOrder) const;
    // The comment markers come from the document's table by language, not from here.
    QString GetCommentLineStr() const { return QString(); }
    QString GetCommentStartStr() const { return QString(); }
    QString GetCommentEndStr() const { return QString(); }

    // Grammar library. InstallSyntax: 0 when the language resolves and the definition file exists (extracted from
    // the archive when missing), else -1 after a status warning. With quietIfSaid a failure already reported since
    // the last success or refresh is not reported again: the map builds of every paint retry without repeating a
    // warning that would bury every other status message.
    int InstallSyntax(int quietIfSaid = 0);
    enum : int
    {
        kLibraryNotLoadable = -99,
        kNoEntryPoint = -100
    };
    // 0, kLibraryNotLoadable (also for a grammar of an ABI the runtime refuses, or a library outside the grammar
    // folders the user did not choose) or kNoEntryPoint.
    int LoadDLLPointer();
    // A library is code the program runs: it loads only from the program's own grammar folder or when the user
    // chose that very file (RGrammarTrust).
    static void AllowLibrary(const QString& path);
    static bool IsLibraryAllowed(const QString& path);
    const TSLanguage* GetLanguage();
    // Non-zero when the definition file exists afterwards.
    int InstallSyntaxFile();
    static QStringList GetLoadFunctionNames(const QString& libraryPath);
    // The archive the shipped definition files come from.
    static QString GetSyntaxArchive();

    // Maps. CreateMaps: 0 when the maps are current (built now or before, possibly after a reported query error);
    // -1 when the grammar or the definition file is missing (tried again at the next call), and without wait when
    // another thread is building them; with wait that build is waited for and its maps used.
    int CreateMaps(int wait = 0);
    RSyntaxMap* CreateMap(const BufferList& buffers, const char* section, int type, int* error, qint64* errorOffset,
                          int* errorType);
    // Turns an offset into a section's text back into the offset in its definition file.
    static qint64 SectionToFileOffset(const std::vector<Piece>& pieces, qint64 offset);
    static QString QueryErrorText(int errorType);

    QString fName;
    int fVisible = 1;
    int fID = -1;
    QString fFileMask;
    QString fIDRegex;
    int fKeepOnTop = 0;
    int fRecentRank = 0;
    QString fDLLFile;
    QString fSyntaxFile;
    QString fInjectionName;
    QString fEditAs;
    int fBeautifyMode = -1;
    std::atomic<LanguageFunc> fLanguageFunc{nullptr};
    std::atomic<int> fNeedRebuild{1};
    int fCustomized = 0;
    // InstallSyntax reported a failure that has not been resolved since.
    std::atomic<int> fInstallFailureSaid{0};
    // Guarded by fLock.
    std::unique_ptr<RSyntaxMap> fHighlightMap;
    std::unique_ptr<RSyntaxMap> fMatchMap;
    std::unique_ptr<RSyntaxMap> fFoldMap;
    std::unique_ptr<RSyntaxMap> fSymbolMap;
    std::unique_ptr<RSyntaxMap> fInjectionMap;
    std::unique_ptr<std::shared_mutex> fLock;
    // Held while the maps are built.
    std::mutex fBuildMutex;

private:
    // Under fLock held for writing.
    void ResetMaps();
    void ReportMapError(qint64 fileOffset, int errorType) const;
};

// What the definitions ask of the open documents, installed by the main window; without it files are read from
// disk and errors reported by byte offset. Callable from any thread: the implementation hops to the main thread.
class RSyntaxDocuments
{
public:
    virtual ~RSyntaxDocuments() = default;
    // The whole current text of the open document of that file, unsaved edits included; false when none is open.
    virtual bool ReadOpenDocument(const QString& fileName, QByteArray* content) = 0;
    // For a document of that file open in a text view: the 1-based line and the column of the offset, with the
    // document's cursor moved there. False when no such document is open.
    virtual bool ShowErrorPosition(const QString& fileName, qint64 offset, qint64* line, int* column) = 0;
};

void R_SetSyntaxDocuments(RSyntaxDocuments* documents);
RSyntaxDocuments* R_GetSyntaxDocuments();
