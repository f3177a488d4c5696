#include "RListFile.h"

#include "RConfig.h"
#include "RScript.h"
#include "RSettingsStream.h"
#include "RTemplate.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace {

constexpr int kEndVersion = 1;
// The fewest bytes one record and its table entry take: a string's length and two int32s.
constexpr qint64 kMinRecordBytes = 4 + 8;
constexpr size_t kCopyChunk = 64 * 1024;

qint64 Position(FILE* file)
{
    return qint64(std::ftell(file));
}

bool Seek(FILE* file, qint64 offset)
{
    return std::fseek(file, long(offset), SEEK_SET) == 0;
}

QString NotValid(const QString& name)
{
    return QStringLiteral("The file '") + name +
           QStringLiteral("' does not seem to be a valid list file. No data could be imported.");
}

} // namespace

RListFile::~RListFile()
{
    Clear();
}

const char* RListFile::TagOf(int kind)
{
    return kind == kScriptList ? "%ZSL" : kind == kTemplateList ? "%ZTL" : nullptr;
}

void RListFile::Clear()
{
    if (fKind == kScriptList)
        RConfig::ClearScripts(fRecords);
    else
        RConfig::ClearTemplates(fRecords);
    fEntries.clear();
    fError.clear();
    fTableOffset = 0;
    fFileSize = 0;
}

int RListFile::CopyListFile(FILE* file, int index, qint64 tableOffset, qint64& dataOffset, const QString& source,
                            qint64 limit)
{
    if (source.isEmpty())
        return -1;
    FILE* in = R_FOpen(source, "rb");
    if (!in)
        return -1;
    const qint64 start = Position(file);
    std::vector<char> buffer(kCopyChunk);
    qint64 copied = 0;
    int result = 0;
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got == 0)
            break;
        copied += qint64(got);
        // The data, its 0x0A, the end tag: all must stay below 2^31.
        if (start + copied + 1 + 8 >= limit || std::fwrite(buffer.data(), 1, got, file) != got) {
            result = -2;
            break;
        }
    }
    const bool readError = std::ferror(in) != 0;
    std::fclose(in);
    if (result != 0)
        return result;
    if (readError) {
        // Nothing of a source that broke off stays behind.
        Seek(file, start);
        return -1;
    }
    const qint64 end = Position(file);
    if (!R_WriteByte(0x0A, file) || !Seek(file, tableOffset + 8 * qint64(index)) ||
        !R_WriteInt(int(dataOffset), file) || !R_WriteInt(int(end - dataOffset), file) || !Seek(file, end + 1))
        return -2;
    dataOffset = end + 1;
    return 0;
}

int RListFile::Write(int kind, const RList& list, const QString& name, QString* failures, QString* error, qint64 limit)
{
    const char* tag = TagOf(kind);
    const QString cannotWrite = QStringLiteral("Could not open file '") + name + QStringLiteral("' for writing.");
    if (failures)
        failures->clear();
    if (!tag) {
        *error = cannotWrite;
        return -1;
    }
    // Built beside the target and renamed over it once complete: a failed export leaves the old file alone.
    const QFileInfo info(name);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open()) {
        *error = cannotWrite;
        return -1;
    }
    temp.close();
    FILE* file = R_FOpen(temp.fileName(), "wb");
    if (!file) {
        *error = cannotWrite;
        return -1;
    }
    const int count = list.GetCount();
    bool ok = R_WriteTag(tag, kVersion, file) && R_WriteInt(count, file);
    for (int i = 0; ok && i < count; ++i) {
        ok = kind == kScriptList ? static_cast<const RScript*>(list.Get(i))->Write(file, kVersion) == 0
                                 : static_cast<const RTemplate*>(list.Get(i))->Write(file, kVersion) == 0;
    }
    const qint64 table = Position(file);
    for (int i = 0; ok && i < count; ++i)
        ok = R_WriteInt(0, file) && R_WriteInt(0, file);
    qint64 data = Position(file);
    ok = ok && data + 8 < limit;
    QString missing;
    for (int i = 0; ok && i < count; ++i) {
        const QString source = kind == kScriptList ? static_cast<const RScript*>(list.Get(i))->GetFullFilename()
                                                   : static_cast<const RTemplate*>(list.Get(i))->GetFullFilename();
        const int copied = CopyListFile(file, i, table, data, source, limit);
        if (copied == -1)
            missing += source + QLatin1Char('\n');
        ok = copied != -2;
    }
    ok = ok && R_WriteTag("%EOF", kEndVersion, file);
    ok = std::fclose(file) == 0 && ok;
    if (ok) {
        QFile::remove(name);
        ok = temp.rename(name);
    }
    if (!ok) {
        *error = cannotWrite;
        return -1;
    }
    // A temporary file is the owner's alone; the list file is for sharing.
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    temp.setAutoRemove(false);
    if (failures)
        *failures = missing;
    return 0;
}

int RListFile::Fail(FILE* file, const QString& message)
{
    if (file)
        std::fclose(file);
    Clear();
    fError = message;
    return -1;
}

int RListFile::Read(int kind, const QString& name)
{
    Clear();
    fKind = kind;
    fFilename = name;
    const char* tag = TagOf(kind);
    if (!tag)
        return Fail(nullptr, NotValid(name));
    FILE* file = R_FOpen(name, "rb");
    if (!file)
        return Fail(nullptr, QStringLiteral("Could not open file '") + name + QStringLiteral("'."));
    std::fseek(file, 0, SEEK_END);
    fFileSize = Position(file);
    std::rewind(file);
    int version = -1;
    if (fFileSize < 8 || !R_ReadTag(tag, file, &version))
        return Fail(file, NotValid(name));
    if (version > kVersion)
        return Fail(file, QStringLiteral("The file '") + name +
                              QStringLiteral("' is from a newer version of Zyq Editor and cannot be read."));
    int count = 0;
    if (!R_ReadInt(&count, file))
        return Fail(file, NotValid(name));
    if (count <= 0)
        return Fail(file,
                    QStringLiteral("The file '") + name + QStringLiteral("' does not contain any valid records."));
    // A count the bytes left cannot hold is no list: nothing is made for it.
    if (qint64(count) > (fFileSize - Position(file)) / kMinRecordBytes)
        return Fail(file, NotValid(name));
    for (int i = 0; i < count; ++i) {
        int read = 0;
        if (kind == kScriptList) {
            auto* script = new RScript;
            fRecords.Add(script);
            read = script->Read(file, version);
            script->fileName = R_ConvertSlashes(script->fileName, true);
        } else {
            auto* record = new RTemplate;
            fRecords.Add(record);
            read = record->Read(file, version);
            record->fFilename = R_ConvertSlashes(record->fFilename, true);
        }
        if (read != 0 || Position(file) > fFileSize)
            return Fail(file, NotValid(name));
    }
    fTableOffset = Position(file);
    const qint64 dataStart = fTableOffset + 8 * qint64(count);
    if (dataStart > fFileSize)
        return Fail(file, NotValid(name));
    fEntries.resize(size_t(count));
    for (Entry& entry : fEntries) {
        int offset = 0;
        int length = 0;
        if (!R_ReadInt(&offset, file) || !R_ReadInt(&length, file))
            return Fail(file, NotValid(name));
        // Embedded files lie behind the table and inside the file; any other entry carries none.
        if (offset > 0 && length >= 0 && qint64(offset) >= dataStart && qint64(offset) + length <= fFileSize) {
            entry.offset = offset;
            entry.length = length;
        }
    }
    std::fclose(file);
    return 0;
}

QString RListFile::GetRecordName(int index) const
{
    if (index < 0 || index >= fRecords.GetCount())
        return QString();
    return fKind == kScriptList ? static_cast<const RScript*>(fRecords.Get(index))->name
                                : static_cast<const RTemplate*>(fRecords.Get(index))->fName;
}

QString RListFile::GetRecordFilename(int index) const
{
    if (index < 0 || index >= fRecords.GetCount())
        return QString();
    return fKind == kScriptList ? static_cast<const RScript*>(fRecords.Get(index))->fileName
                                : static_cast<const RTemplate*>(fRecords.Get(index))->fFilename;
}

QString RListFile::GetRecordFullFilename(int index) const
{
    if (index < 0 || index >= fRecords.GetCount())
        return QString();
    return fKind == kScriptList ? static_cast<const RScript*>(fRecords.Get(index))->GetFullFilename()
                                : static_cast<const RTemplate*>(fRecords.Get(index))->GetFullFilename();
}

bool RListFile::IncludesFile(int index) const
{
    return index >= 0 && size_t(index) < fEntries.size() && fEntries[size_t(index)].offset != 0;
}

int RListFile::ExtractFile(int index, FILE* target, QString* error) const
{
    if (!IncludesFile(index)) {
        *error = QStringLiteral("No file is included.");
        return -1;
    }
    FILE* file = R_FOpen(fFilename, "rb");
    if (!file) {
        *error = QStringLiteral("Could not open file '") + fFilename + QStringLiteral("'.");
        return -1;
    }
    const Entry& entry = fEntries[size_t(index)];
    // The file may have changed since it was read: the entry must still lie inside it.
    std::fseek(file, 0, SEEK_END);
    const qint64 size = Position(file);
    if (entry.offset + entry.length > size || !Seek(file, entry.offset)) {
        std::fclose(file);
        *error = NotValid(fFilename);
        return -1;
    }
    std::vector<char> buffer(kCopyChunk);
    qint64 left = entry.length;
    int result = 0;
    while (left > 0) {
        const size_t want = size_t(std::min<qint64>(left, qint64(buffer.size())));
        const size_t got = std::fread(buffer.data(), 1, want, file);
        if (got != want || std::fwrite(buffer.data(), 1, got, target) != got) {
            *error = QStringLiteral("Could not copy the file.");
            result = -1;
            break;
        }
        left -= qint64(got);
    }
    std::fclose(file);
    return result;
}

QStringList RListFile::GetImportFolders()
{
    QStringList folders;
    if (!gConfig)
        return folders;
    for (const QString& folder : {gConfig->GetTemplateDir(1), gConfig->GetScriptDir(1), gConfig->GetTemplateReposDir(1),
                                  gConfig->GetScriptReposDir(1)}) {
        if (!folder.isEmpty())
            folders << folder;
    }
    return folders;
}

QString RListFile::ConfineTarget(const QString& target, const QStringList& folders)
{
    if (target.isEmpty() || !QDir::isAbsolutePath(target))
        return QString();
    const QFileInfo info(QDir::cleanPath(target));
    const QString base = info.fileName();
    if (!IsPlainFileName(base))
        return QString();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QString();
    // An existing target may be a link that leads elsewhere: what counts is where the bytes would go.
    QString resolved = folder + QLatin1Char('/') + base;
    const QFileInfo existing(resolved);
    if (existing.isSymLink() || existing.exists()) {
        resolved = existing.canonicalFilePath();
        if (resolved.isEmpty())
            return QString(); // a dangling link: writing would create its target wherever it points
    }
    for (const QString& allowed : folders) {
        QString root = QFileInfo(allowed).canonicalFilePath();
        if (root.isEmpty())
            continue;
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        if (resolved.startsWith(root) && resolved.size() > root.size())
            return resolved;
    }
    return QString();
}

bool RListFile::IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QChar(0));
}
