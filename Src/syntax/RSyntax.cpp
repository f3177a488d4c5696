#include "RSyntax.h"

#include "RCharSet.h"
#include "RConfigStream.h"
#include "RRegexExpression.h"
#include "RStandardPaths.h"
#include "RStringList.h"
#include "RSyntaxList.h"
#include "RSyntaxMap.h"
#include "RUtilCharBuffer.h"

#include <QFile>
#include <cstring>

namespace {

RSyntaxDocuments* gSyntaxDocuments = nullptr;

// Identification runs while a file opens: a hostile expression gives up instead of stalling the window.
constexpr unsigned long kIDRetryLimitInMatch = 1000000;
constexpr unsigned long kIDRetryLimitInSearch = 5000000;

// The old per-syntax entry list of files before 15001: read and dropped.
void SkipOldSyntaxEntries(RConfigStream& io)
{
    const int kMinEntryBytes = 1 + 1 + 8 + 4;
    const int count = io.Count(0, kMinEntryBytes);
    for (int i = 0; i < count && !io.Failed(); ++i) {
        unsigned char flags[2];
        if (std::fread(flags, 1, 2, io.File()) != 2) {
            io.Fail();
            return;
        }
        QString name;
        if (io.Version() != RSyntax::kVersionWithoutEntryName)
            io.String(name);
        RTextColor color;
        io.Pair(color);
        RStringList words;
        io.List(words);
        io.Check();
    }
}

} // namespace

void R_SetSyntaxDocuments(RSyntaxDocuments* documents)
{
    gSyntaxDocuments = documents;
}

RSyntaxDocuments* R_GetSyntaxDocuments()
{
    return gSyntaxDocuments;
}

RSyntax::RSyntax() : fLock(std::make_unique<std::shared_mutex>()) {}

RSyntax::~RSyntax()
{
    Clear();
}

// The layout of the record at the stream's version, for reading and (test fixtures of old files) writing.
static void SyntaxLayout(RSyntax& s, RConfigStream& io)
{
    const int v = io.Version();
    io.String(s.fName);
    io.Int(s.fVisible);
    io.Int(s.fID);
    if (v <= RSyntax::kLastVersionWithoutCustomized)
        return;
    io.Int(s.fCustomized);
    if (v < RSyntax::kFirstVersionWithPaths) {
        SkipOldSyntaxEntries(io);
        return;
    }
    io.String(s.fDLLFile);
    io.String(s.fSyntaxFile);
    if (v <= RSyntax::kLastVersionWithoutMasks)
        return;
    io.String(s.fFileMask);
    io.String(s.fIDRegex);
    if (v > RSyntax::kLastVersionWithoutInjection)
        io.String(s.fInjectionName);
    if (v > RSyntax::kLastVersionWithoutEditAs)
        io.String(s.fEditAs);
    else if (v < RSyntax::kFirstVersionWithRecent)
        return;
    io.Int(s.fKeepOnTop);
    io.Int(s.fRecentRank);
    if (v > RSyntax::kLastVersionWithoutBeautify)
        io.Int(s.fBeautifyMode);
}

int RSyntax::Read(FILE* file, int version)
{
    Clear();
    RConfigStream io(file, true, version);
    SyntaxLayout(*this, io);
    return io.Failed() || !io.Check() ? -1 : 0;
}

int RSyntax::Write(FILE* file) const
{
    return WriteVersion(file, kCurrentVersion);
}

int RSyntax::WriteVersion(FILE* file, int version) const
{
    RConfigStream io(file, false, version);
    SyntaxLayout(const_cast<RSyntax&>(*this), io);
    return io.Failed() || !io.Check() ? -1 : 0;
}

RSyntax* RSyntax::Copy() const
{
    auto* copy = new RSyntax;
    copy->fName = fName;
    copy->fVisible = fVisible;
    copy->fID = fID;
    copy->fCustomized = fCustomized;
    copy->fDLLFile = fDLLFile;
    copy->fSyntaxFile = fSyntaxFile;
    copy->fFileMask = fFileMask;
    copy->fIDRegex = fIDRegex;
    copy->fInjectionName = fInjectionName;
    copy->fEditAs = fEditAs;
    copy->fKeepOnTop = fKeepOnTop;
    copy->fRecentRank = fRecentRank;
    copy->fBeautifyMode = fBeautifyMode;
    // The options dialog works on copies and puts copies back: a missing library it had reported is not reported
    // again by the next paint of every document of the syntax.
    copy->fInstallFailureSaid.store(fInstallFailureSaid.load());
    return copy;
}

RSyntax* RSyntax::GetSyntaxFromID(int id)
{
    return R_SyntaxList().FindSyntax(id);
}

void RSyntax::Clear()
{
    fNeedRebuild.store(1);
    ClearMaps();
}

void RSyntax::ClearMaps()
{
    std::unique_lock lock(*fLock);
    ResetMaps();
}

void RSyntax::ResetMaps()
{
    fHighlightMap.reset();
    fMatchMap.reset();
    fFoldMap.reset();
    fSymbolMap.reset();
    fInjectionMap.reset();
}

QString RSyntax::ResolveFilename(const QString& path)
{
    QString expanded;
    if (R_ExpandEnv(path, &expanded) != 0)
        return QString();
    return expanded;
}

int RSyntax::ReadSyntaxFile(const QString& path, BufferList& buffers)
{
    const QString name = ResolveFilename(path);
    if (name.isEmpty())
        return -1;
    QByteArray content;
    if (!gSyntaxDocuments || !gSyntaxDocuments->ReadOpenDocument(name, &content)) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDefinitionBytes)
            return -1;
        content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return -1;
    }
    if (content.size() > kMaxDefinitionBytes)
        return -1;
    buffers.push_back(std::move(content));
    return 0;
}

QByteArray RSyntax::ExtractSyntaxSection(const char* name, const BufferList& buffers, int* length,
                                         std::vector<Piece>* pieces)
{
    QByteArray result;
    const QByteArray header = name ? QByteArray("\n#section ") + name : QByteArray();
    static const QByteArray kNextSection("\n#section");
    for (size_t i = 0; i < buffers.size(); ++i) {
        const QByteArray& buffer = buffers[i];
        qsizetype start = 0;
        if (name) {
            const qsizetype at = buffer.indexOf(header);
            if (at < 0)
                continue;
            start = at + header.size();
        }
        qsizetype end = buffer.indexOf(kNextSection, start);
        if (end < 0)
            end = buffer.size();
        if (end <= start)
            continue;
        if (result.isNull())
            result = QByteArray("");
        result.append(buffer.constData() + start, end - start);
        if (pieces)
            pieces->push_back({int32_t(i), int32_t(start), int32_t(end - start)});
    }
    if (length)
        *length = int(result.size());
    return result;
}

int RSyntax::MatchIDRegex(const unsigned char* bytes, int count, int charSet, int byteOrder) const
{
    if (fIDRegex.isEmpty() || !bytes || count < 0)
        return 0;
    int patternBytes = 0;
    std::unique_ptr<char[]> pattern(R_QStringToCString(fIDRegex, charSet, byteOrder, &patternBytes, 1));
    const RCharSet* set = RCharSet::LocateCharSet(charSet, 0);
    const OnigEncoding encoding = set ? set->GetOnigCharSet(byteOrder) : ONIG_ENCODING_ISO_8859_1;
    RRegexExpression expression;
    if (expression.Compile(reinterpret_cast<const unsigned char*>(pattern.get()), size_t(patternBytes), encoding,
                           ONIG_OPTION_NONE, kIDRetryLimitInMatch, kIDRetryLimitInSearch) != ONIG_NORMAL)
        return 0;
    const int at = onig_search_with_param(expression.Regex(), bytes, bytes + count, bytes, bytes + count,
                                          expression.Region(), ONIG_OPTION_NONE, expression.Param());
    return at == 0 ? 1 : 0;
}
