#include "RApplication.h"
#include "RCompare.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RMessages.h"
#include "RRepository.h"
#include "RRepositoryFrame.h"
#include "RUtilFile.h"
#include "RUtilInterface.h"
#include "RUtilPath.h"
#include "RXML.h"

#include <JlCompress.h>
#include <QDateTime>
#include <QFile>
#include <QHttpMultiPart>
#include <QUrl>
#include <cstdio>
#include <cstring>

namespace {

// A synchronous update reads at most this much; an answer that reaches it was cut and is refused.
constexpr int kUpdateLimit = 0x3200000;
// A chain of versions rebuilt from binary differences is followed this far.
constexpr int kMaxDiffDepth = 16;

const QString kInvalidAnswer =
    QStringLiteral("The repository was not updated successfully. An invalid response was received from the server.");

QHttpPart TextPart(const QString& name, const QByteArray& body)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; charset=UTF-8; name=\"") + name + QStringLiteral("\""));
    part.setBody(body);
    return part;
}

// Where the bytes end: outside any tag, inside one, or inside a quoted value in one. An answer cut within a tag
// ("</template" without its ">") still pops the reader's stack, and the stray tag would join with the start of the
// next answer appended after it.
enum class TagEnd
{
    Outside,
    InTag,
    InQuote
};

TagEnd EndOfTags(const char* buffer, qint64 size)
{
    bool inTag = false;
    bool quoted = false;
    for (qint64 i = 0; i < size; ++i) {
        const char c = buffer[i];
        if (!inTag)
            inTag = c == '<';
        else if (quoted)
            quoted = c != '"';
        else if (c == '"')
            quoted = true;
        else if (c == '>')
            inTag = false;
    }
    return !inTag ? TagEnd::Outside : quoted ? TagEnd::InQuote : TagEnd::InTag;
}

// Whether the answer, read alone, ends after a whole tag and closes every element it opens: an element left open
// would swallow every record appended after it. A cut between two records leaves a shorter whole answer; the
// transfer refuses those, as they come shorter than the length the server announced.
bool AnswerIsClosed(const char* buffer, qint64 size)
{
    if (size <= 0)
        return true;
    if (EndOfTags(buffer, size) != TagEnd::Outside)
        return false;
    FILE* stream = fmemopen(const_cast<char*>(buffer), size_t(size), "rb");
    if (!stream)
        return false;
    QList<QString> stack;
    QString name;
    QString text;
    int kind = RXML::kNoTag;
    while (RXML::ReadXMLTag(stream, stack, name, text, kind, nullptr) == 0) {
    }
    std::fclose(stream);
    return stack.isEmpty();
}

} // namespace

QHttpMultiPart* RRepository::BuildHttpUpdateRequest() const
{
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const int latest = GetLatestID();
    body->append(TextPart(QStringLiteral("ID"), QByteArray::number(latest < 0 ? 0 : latest)));
    return body;
}

int RRepository::UpdateRepository(int synchronous)
{
    if (!gApplication)
        return -1;
    const QString address = gSettings->GetRepositoryAddress() + QStringLiteral("update.php");
    if (!synchronous) {
        gApplication->HttpDownloadStringDelay(address, BuildHttpUpdateRequest(), this,
                                              &RRepository::On_HttpRepositoryUpdateFinished);
        return 201;
    }
    char* buffer = nullptr;
    int size = kUpdateLimit;
    int status = 0;
    const int result = gApplication->HttpDownloadString(address, BuildHttpUpdateRequest(), &buffer, &size, 1, &status);
    const std::unique_ptr<char[]> owned(buffer);
    if (result == RApplication::kHttpCancelled)
        return result;
    if (result < 0) {
        R_ShowError(RApplication::HttpGetErrorMsg(
            result, status,
            QStringLiteral("Could not update the repository. There may be a problem with your internet connection or "
                           "the server may be down. Please ensure that any antivirus software or firewall is not "
                           "blocking Zyq Editor from accessing the internet."),
            QString()));
        return result;
    }
    const int handled = On_HttpRepositoryUpdateFinished(buffer, size);
    if (handled < 0) {
        R_ShowError(fLastError);
        return handled;
    }
    return 0;
}

int RRepository::On_HttpRepositoryUpdateFinished(char* buffer, int maxsize)
{
    R_ForceDirectories(GetRepositoryCacheDir());
    fLastError.clear();
    qint64 size = 0;
    if (buffer)
        size = maxsize < 0 ? qint64(std::strlen(buffer)) : maxsize;
    const QString head = QString::fromUtf8(buffer ? buffer : "", int(std::min<qint64>(size, 1024)));
    if (head.startsWith(QStringLiteral("<none>"))) {
        if (gConfig)
            gConfig->fLastRepositoryUpdate = QDateTime::currentDateTime();
        fLastError = QStringLiteral("The repository is up to date. No new records were downloaded.");
        return 0;
    }
    if (head.startsWith(QStringLiteral("<update>"))) {
        // A cut answer (at the limit) or one that leaves an element open would hide every later record.
        if (size >= qint64(std::min(kUpdateLimit, RApplication::kHttpDelayLimit)) || !AnswerIsClosed(buffer, size)) {
            fLastError = kInvalidAnswer;
            return -1;
        }
        const int code = AppendUpdate(buffer, size);
        if (code < 0) {
            fLastError = QStringLiteral("Could not install updates. The file '") + GetRepositoryChangeFile(1) +
                         QStringLiteral("' could not be updated. (") + QString::number(code) + QStringLiteral(")");
            return code;
        }
        const int previousLatest = GetLatestID();
        if (gConfig) {
            gConfig->fLastRepositoryUpdate = QDateTime::currentDateTime();
            if (gConfig->fLatestRecord == -1)
                gConfig->fLatestRecord = previousLatest;
            gConfig->fRepositoryUpdated = 1;
            gConfig->Write();
        }
        Read();
        if (fFrame)
            fFrame->UpdateAllRepositoryIDs();
        return 0;
    }
    if (head.startsWith(QStringLiteral("<error>"))) {
        fLastError =
            QStringLiteral("The repository was not updated successfully and the following error was returned: ") +
            head.mid(7);
        return -1;
    }
    fLastError = kInvalidAnswer;
    return -1;
}

int RRepository::AppendUpdate(const char* buffer, qint64 size)
{
    const QString local = GetRepositoryChangeFile(1);
    const QString fresh = local + QStringLiteral(".new");
    QByteArray old;
    {
        const bool haveLocal = QFile::exists(local);
        QFile source(haveLocal ? local : GetRepositoryChangeFile(0));
        if (source.exists()) {
            if (!source.open(QIODevice::ReadOnly))
                return haveLocal ? -105 : -106;
            old = source.readAll();
            if (source.error() != QFileDevice::NoError)
                return haveLocal ? -105 : -106;
        }
    }
    // A database that took a cut answer before such answers were refused ends inside a tag, which would swallow
    // the start of every answer appended after it: that tag is closed first.
    const TagEnd end = EndOfTags(old.constData(), old.size());
    if (end != TagEnd::Outside)
        old += end == TagEnd::InQuote ? "\">\n" : ">\n";
    {
        QFile target(fresh);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return -104;
        target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther);
        if (target.write(old) != old.size() || target.write(buffer, size) != size || !target.flush()) {
            target.close();
            QFile::remove(fresh);
            return -102;
        }
    }
    // The rename replaces the old database in one step: a crash leaves one or the other, never none.
    if (!R_RenameFile_Wait(fresh, local, 1, 500))
        return -103;
    return 0;
}

void RRepository::On_HttpUploadProgress(qint64 sent, qint64 total)
{
    Q_UNUSED(sent);
    Q_UNUSED(total);
}

void RRepository::On_HttpError(QNetworkReply::NetworkError error)
{
    fHttpStatus = -1;
    fHttpError = int(error);
}

void RRepository::On_HttpFinished()
{
    if (fHttpStatus != -1)
        fHttpStatus = 1;
}

bool RRepository::ExtractShipped(const QString& name, const QString& path, const QString& hash) const
{
    const QString archive = DataDir() + QStringLiteral("ZyqRepository.zip");
    // Asked for a name it lacks, the archive library complains on the console.
    if (!QFile::exists(archive) || !JlCompress::getFileList(archive).contains(name))
        return false;
    JlCompress::extractFile(archive, name, path);
    if (R_CheckFileSHA1(path, hash))
        return true;
    QFile::remove(path); // a file that fails its check is never left for use
    return false;
}

int RRepository::DownloadFile(const QString& name, const QString& folder, const QString& hash, QString& error)
{
    error.clear();
    const QString path = folder + name;
    if (QFile::exists(path) && R_CheckFileSHA1(path, hash))
        return 0;
    if (ExtractShipped(name, path, hash))
        return 0;
    if (!gApplication) {
        error = QStringLiteral("Could not download the file from the server. Please check your internet connection.");
        return -1;
    }
    const QString address = gSettings->GetRepositoryAddress() + QStringLiteral("files/") +
                            QString::fromLatin1(QUrl::toPercentEncoding(name));
    // Downloaded beside the cache entry, which it becomes only once its hash is right.
    const QString download = path + QStringLiteral(".download");
    int status = 0;
    const int result = gApplication->HttpDownloadFile(address, download, 1, &status);
    if (result != 0) {
        QFile::remove(download);
        if (result != RApplication::kHttpCancelled)
            error = RApplication::HttpGetErrorMsg(
                result, status,
                QStringLiteral("Could not download the file from the server. Please check your internet connection."),
                path);
        return -1;
    }
    if (!R_CheckFileSHA1(download, hash)) {
        QFile::remove(download);
        QFile::remove(path); // an older copy that failed its check too
        error = QStringLiteral("The file '") + R_GetBaseName(path) +
                QStringLiteral("' was successfully downloaded but the file hashes did not properly match. The "
                               "operation could not be completed.");
        return -1;
    }
    if (!R_RenameFile_Wait(download, path, 1, 10)) {
        QFile::remove(download);
        error = RApplication::HttpGetErrorMsg(RApplication::kHttpCannotWrite, 0, QString(), path);
        return -1;
    }
    return 0;
}

int RRepository::CheckFileDownloaded(RChangeRecord* record, QString& path, int copyToTemp, int showErrors)
{
    return CheckFileDownloaded(record, path, copyToTemp, showErrors, 0);
}

int RRepository::CheckFileDownloaded(RChangeRecord* record, QString& path, int copyToTemp, int showErrors, int depth)
{
    if (!record || !IsSafeRecordName(record) || record->filename.isEmpty())
        return -1;
    const QString cache = GetRepositoryCacheDir();
    R_ForceDirectories(cache);
    path = cache + FormFilename(record);
    // A shipped version needs no request, not even for a difference.
    bool have = (QFile::exists(path) && R_CheckFileSHA1(path, record->hash)) ||
                ExtractShipped(FormFilename(record), path, record->hash);
    if (!have && !record->updatesversion.isEmpty() && record->updatesversion != record->version &&
        depth < kMaxDiffDepth) {
        QString ignored;
        if (DownloadFile(FormDiffFilename(record), cache, record->diffhash, ignored) == 0) {
            RChangeRecord* base = FindChangeRecord(record->type, record->filename, record->updatesversion, 0, 0, 0);
            QString basePath;
            if (base && base != record && CheckFileDownloaded(base, basePath, 0, 0, depth + 1) == 0) {
                // Rebuilt beside the cache entry, which it replaces only once its hash is right.
                const QString rebuilt = path + QStringLiteral(".rebuilt");
                if (RCompare::ApplyBinaryDiff(cache + FormDiffFilename(record), basePath, rebuilt) == 0 &&
                    R_CheckFileSHA1(rebuilt, record->hash) && R_RenameFile_Wait(rebuilt, path, 1, 10))
                    have = true;
                QFile::remove(rebuilt);
            }
        }
    }
    if (!have) {
        QString error;
        if (DownloadFile(FormFilename(record), cache, record->hash, error) != 0) {
            if (showErrors && !error.isEmpty())
                ShowError(error);
            return -1;
        }
    }
    if (copyToTemp) {
        const QString temp = GetRepositoryTempDir(1);
        R_ForceDirectories(temp);
        const QString copy = temp + FormFilename(record);
        QFile::remove(copy);
        if (!R_CopyFile(path, copy, 0) || !R_CheckFileSHA1(copy, record->hash)) {
            if (showErrors)
                ShowError(QStringLiteral("The temporary file '") + copy +
                          QStringLiteral("' could not be written. The operation could not be completed."));
            return -1;
        }
        path = copy;
    }
    return 0;
}

int RRepository::CheckFileDownloaded(int id, QString& path, int copyToTemp, int showErrors)
{
    return CheckFileDownloaded(FindChangeRecord(id, 0), path, copyToTemp, showErrors);
}

RFile* RRepository::OpenTempFile(const QString& path)
{
    RFile* file = RFileFactory::NewFile(RFile::kSaveTarget, RFile::kDiskFile);
    if (!file)
        return nullptr;
    if (file->Open(path, 1) == -1) {
        delete file;
        return nullptr;
    }
    return file;
}
