#include "FormEdit.h"
#include "RApplication.h"
#include "RCompare.h"
#include "RConfig.h"
#include "RFile.h"
#include "RMessages.h"
#include "RRepository.h"
#include "RRepositoryFrame.h"
#include "RUtilText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <memory>

namespace {

// The server answers in a line or two; anything longer is not an answer of ours.
constexpr int kAnswerLimit = 1024;
constexpr int kSynchronize = 1;

enum : int
{
    kFieldFileName = 0,
    kFieldAuthors = 1,
    kFieldVersion = 2,
    kFieldUpdatesVersion = 3,
    kFieldDescription = 4,
    kFieldCategory = 5,
    kFieldFileMask = 6,
    kFieldIDBytes = 7,
    kFieldOverride = 8,
    kFieldRequiresVersion = 9,
    kFieldDeleteMarker = 12,
    kFieldDate = 15,
    kFieldChangeAuthor = 16,
    kFieldChanges = 17,
    kFieldCount = 18
};

QString Disposition(const QString& name)
{
    return QStringLiteral("form-data; charset=UTF-8; name=\"") + name + QStringLiteral("\"");
}

QHttpPart TextPart(const QString& name, const QString& body)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, Disposition(name));
    part.setBody(body.toUtf8());
    return part;
}

// The SHA-1 of the whole file as lower-case hex, the file rewound afterwards; empty when it cannot be read.
QString HashAndRewind(QFile* file)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(file))
        return QString();
    file->seek(0);
    return QString::fromLatin1(hash.result().toHex());
}

// A streamed file part owned by the body; null when the file cannot be opened.
QFile* AppendFilePart(QHttpMultiPart* body, const QString& name, const QString& path, const QString& sentName)
{
    auto* file = new QFile(path, body);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        return nullptr;
    }
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   Disposition(name) + QStringLiteral("; filename=\"") + sentName + QStringLiteral("\""));
    part.setBodyDevice(file);
    body->append(part);
    return file;
}

} // namespace

int RRepository::UploadFile(int type, const QStringList& fields, TFormEdit* document)
{
    return UploadFile(type, fields, document ? document->GetFilename() : QString());
}

int RRepository::UploadFile(int type, const QStringList& fields, const QString& documentFile)
{
    if (!gApplication || !gSettings)
        return -1;
    QStringList all = fields;
    while (all.size() < kFieldCount)
        all << QString();
    QString diffFile;
    if (!documentFile.isEmpty() && !all[kFieldUpdatesVersion].isEmpty())
        diffFile =
            GenerateBinaryDiff(type, all[kFieldFileName], all[kFieldUpdatesVersion], all[kFieldVersion], documentFile);
    const QString address = gSettings->GetRepositoryAddress() + QStringLiteral("submit.php");
    char* buffer = nullptr;
    int size = kAnswerLimit;
    int status = 0;
    const int result = gApplication->HttpDownloadString(
        address, BuildHttpUploadRequest(type, all, diffFile, documentFile), &buffer, &size, 1, &status);
    const std::unique_ptr<char[]> owned(buffer);
    if (result != 0) {
        R_ShowError(RApplication::HttpGetErrorMsg(
            result, status, QStringLiteral("Your submission could not be uploaded to the server."), QString()));
        return -1;
    }
    const QString answer =
        buffer ? (size < 0 ? QString::fromUtf8(buffer) : QString::fromUtf8(buffer, size)) : QString();
    if (answer.startsWith(QStringLiteral("<success>"))) {
        R_ShowInfo(answer.mid(9));
        return 0;
    }
    if (answer.startsWith(QStringLiteral("<error>"))) {
        R_ShowError(QStringLiteral("Your submission was not uploaded successfully and the following error was "
                                   "returned: ") +
                    answer.mid(7));
        return -1;
    }
    R_ShowError(QStringLiteral("Your submission was not uploaded successfully. An invalid response was received from "
                               "the server."));
    return -1;
}

int RRepository::RequestDelete(int type, const QStringList& fields)
{
    return UploadFile(type, fields, QString());
}

QHttpMultiPart* RRepository::BuildHttpUploadRequest(int type, const QStringList& fields, const QString& diffFile,
                                                    TFormEdit* document) const
{
    return BuildHttpUploadRequest(type, fields, diffFile, document ? document->GetFilename() : QString());
}

QHttpMultiPart* RRepository::BuildHttpUploadRequest(int type, const QStringList& fields, const QString& diffFile,
                                                    const QString& documentFile) const
{
    const auto field = [&fields](int index) { return index < fields.size() ? fields[index] : QString(); };
    auto* body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    body->append(TextPart(QStringLiteral("Type"),
                          field(kFieldDeleteMarker).isEmpty() ? QString::number(type) : QStringLiteral("3")));
    body->append(TextPart(QStringLiteral("FileName"), field(kFieldFileName)));
    body->append(
        TextPart(QStringLiteral("VersionFileName"), FormFilename(field(kFieldFileName), field(kFieldVersion))));
    body->append(TextPart(QStringLiteral("Authors"), field(kFieldAuthors)));
    body->append(TextPart(QStringLiteral("Version"), field(kFieldVersion)));
    body->append(TextPart(QStringLiteral("UpdatesVersion"), field(kFieldUpdatesVersion)));
    body->append(TextPart(QStringLiteral("Description"), field(kFieldDescription)));
    body->append(TextPart(QStringLiteral("Category"), field(kFieldCategory)));
    body->append(TextPart(QStringLiteral("FileMask"), field(kFieldFileMask)));
    body->append(TextPart(QStringLiteral("IDBytes"), field(kFieldIDBytes)));
    body->append(TextPart(QStringLiteral("Override"), field(kFieldOverride)));
    body->append(TextPart(QStringLiteral("RequiresVersion"), field(kFieldRequiresVersion)));
    body->append(TextPart(QStringLiteral("Date"), field(kFieldDate)));
    body->append(TextPart(QStringLiteral("ChangeAuthor"), field(kFieldChangeAuthor)));
    body->append(TextPart(QStringLiteral("Changes"), field(kFieldChanges)));
    body->append(TextPart(QStringLiteral("Email"), R_HTMLFromPlainText(gConfig ? gConfig->fSubmitEmail : QString())));
    if (!documentFile.isEmpty()) {
        if (QFile* file = AppendFilePart(body, QStringLiteral("File"), documentFile, field(kFieldFileName));
            file && file->size() > 0)
            body->append(TextPart(QStringLiteral("Hash"), HashAndRewind(file)));
    }
    if (!diffFile.isEmpty()) {
        if (QFile* file = AppendFilePart(body, QStringLiteral("DiffFile"), diffFile, QFileInfo(diffFile).fileName()))
            body->append(TextPart(QStringLiteral("DiffHash"), HashAndRewind(file)));
    }
    return body;
}

QString RRepository::GenerateBinaryDiff(int type, const QString& filename, const QString& fromVersion,
                                        const QString& toVersion, const QString& newFile)
{
    RChangeRecord* newest = FindChangeRecord(type, filename, QString(), 0, 0, 0);
    if (!newest || newest->version != fromVersion)
        return QString();
    QString cached;
    if (CheckFileDownloaded(newest, cached, 0, 1) != 0)
        return QString();
    std::unique_ptr<RFile> ownedOld;
    std::unique_ptr<RFile> ownedNew;
    RFile* oldFile = fFrame ? fFrame->FindFilePtr(cached) : nullptr;
    if (!oldFile) {
        ownedOld.reset(OpenTempFile(cached));
        oldFile = ownedOld.get();
    }
    RFile* changed = fFrame ? fFrame->FindFilePtr(newFile) : nullptr;
    if (!changed) {
        ownedNew.reset(OpenTempFile(newFile));
        changed = ownedNew.get();
    }
    if (!oldFile || !changed)
        return QString();
    RCompare compare;
    if (compare.CompareFiles(kSynchronize, oldFile, changed, 0, oldFile->GetSize(), 0, changed->GetSize(), 10000, 8,
                             512, 0, 0) < 0)
        return QString();
    const QString path = GetRepositoryCacheDir() + FormDiffFilename(filename, fromVersion, toVersion);
    if (compare.OutputBinaryDiff(path) < 0)
        return QString();
    return path;
}
