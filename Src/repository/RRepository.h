#pragma once

#include "RChangeRecord.h"
#include "RCompareVersions.h"
#include "RRepositoryOffer.h"

#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QHttpMultiPart;
class RFile;
class RListUInt64;
class RRepositoryFrame;
class RList;
class TFormEdit;

// The online repository of templates and scripts: the local catalogue of change records (the working database
// in the configuration folder, which updates extend, else the one shipped with the program), its lookups and
// lists, updates from the server, SHA-1-checked downloads of any published version, and installing, merging,
// uninstalling and ignoring. The main window creates the one instance at start-up (gRepository).
//
// Main thread only. Record pointers stay valid until the next Read or Clear.
class RRepository : public QObject, public RRepositoryOffer, public RCompareVersions
{
    Q_OBJECT
public:
    RRepository();
    ~RRepository() override;

    // ---- The catalogue (RRepository.cpp) ----
    int Read();
    int Write() { return 0; } // the database only grows by what the server sends
    void Clear();
    int GetNumChangeRecords() const { return int(fChangeRecords.size()); }
    RChangeRecord* GetChangeRecord(int index) const { return fChangeRecords[size_t(index)].get(); }
    RChangeRecord* FindChangeRecord(int id, int skipWithdrawn) const;
    // Every record of that exact file name, in id order: the dialog shows one file's versions on every keystroke.
    const std::vector<RChangeRecord*>& GetRecordsNamed(const QString& filename) const;
    // Newest first: type, exact file name, the version when not empty, an id up to maxID when maxID >= 1.
    RChangeRecord* FindChangeRecord(int type, const QString& filename, const QString& version, int maxID,
                                    int skipTooNew, int skipWithdrawn) const;
    int FindMostRecentID(int id) const;
    // The newest version of a built-in file in the program's own catalogue that this program can install and that
    // was not withdrawn: the working database's record when it is the same one, else the shipped record itself.
    RChangeRecord* FindShippedRecord(int type, const QString& filename) const;
    // The file names of a type that the program's own catalogue holds and this program can install, each once,
    // sorted without case: what ships, whatever the working database has learnt since.
    QStringList GetShippedNames(int type) const;
    RChangeRecord* GetLatestRecord() const { return fChangeRecords.empty() ? nullptr : fChangeRecords.back().get(); }
    int GetLatestID() const { return fChangeRecords.empty() ? -1 : fChangeRecords.back()->id; }
    QString GetLatestIDStr() const;
    QString GetLatestDateStr() const;
    static QString GetChangeRecordType(const RChangeRecord* record);
    static QString GetChangeRecordOp(const RChangeRecord* record);
    // show: 0 all, 1 installed, 2 not installed, 3 with an update; sort: 0 category, 1 name, 2 date, else id order.
    int BuildList(int type, QList<RChangeRecord*>& list, int show, int sort, const QString& filter) const;
    int BuildTemplateList(int show, int sort, const QString& filter);
    int BuildScriptList(int show, int sort, const QString& filter);
    int GetNumTemplateRecords() const { return int(fTemplateRecords.size()); }
    RChangeRecord* GetTemplateRecord(int index) const { return fTemplateRecords[index]; }
    int GetNumScriptRecords() const { return int(fScriptRecords.size()); }
    RChangeRecord* GetScriptRecord(int index) const { return fScriptRecords[index]; }
    QList<QString> GetCategoryList(int type) const;
    // The latest records of type, neither installed nor ignored, whose mask matches the base name of filename
    // and whose ID bytes (when any) match data. 1 when ids is not empty.
    int MatchFilename(int type, const QString& filename, const unsigned char* data, int size, RListUInt64& ids) const;
    void CalculateFlags();
    void CalculateFlags(RChangeRecord* record);
    void CheckDeleteRecords();
    void ReadLocalRepositoryDate();
    QString GetLastLocalRepositoryDateStr() const { return fLocalDate; }
    QString GetLastUpdateDateStr() const;
    int GetLocalID() const { return fLocalID; }
    QString GetRepositoryChangeFile(int working) const;
    QString GetRepositoryTempDir(int withSlash) const;
    // The download cache: the working database's folder, with slash.
    QString GetRepositoryCacheDir() const;
    static QString FormFilename(const QString& filename, const QString& version);
    static QString FormFilename(const RChangeRecord* record);
    static QString FormDiffFilename(const QString& filename, const QString& fromVersion, const QString& toVersion);
    static QString FormDiffFilename(const RChangeRecord* record);
    static QString FormAlternateFilename(const QString& filename);
    // Whether the names of a record may become parts of local file names (no folder separator, not "." or "..").
    static bool IsSafeRecordName(const RChangeRecord* record);

    // ---- Updates and downloads (RRepositoryUpdate.cpp) ----
    // Synchronously: 0 or a negative code, errors shown. In the background: 201 at once, nothing shown.
    int UpdateRepository(int synchronous);
    QHttpMultiPart* BuildHttpUpdateRequest() const;
    int DownloadFile(const QString& name, const QString& folder, const QString& hash, QString& error);
    int CheckFileDownloaded(RChangeRecord* record, QString& path, int copyToTemp, int showErrors);
    int CheckFileDownloaded(int id, QString& path, int copyToTemp, int showErrors);
    // A read-only file object over path, or null; the caller deletes it.
    static RFile* OpenTempFile(const QString& path);
    QString GetLastError() const { return fLastError; }

    // ---- Submissions and deletion requests (RRepositoryUpload.cpp) ----
    // fields: the eighteen header slots. 0 when the server took it, else -1 (shown).
    int UploadFile(int type, const QStringList& fields, TFormEdit* document);
    // The same for a document's file on disk (empty: none).
    int UploadFile(int type, const QStringList& fields, const QString& documentFile);
    int RequestDelete(int type, const QStringList& fields);
    // A new body for the transfer to take over; the files it streams belong to it.
    QHttpMultiPart* BuildHttpUploadRequest(int type, const QStringList& fields, const QString& diffFile,
                                           TFormEdit* document) const;
    QHttpMultiPart* BuildHttpUploadRequest(int type, const QStringList& fields, const QString& diffFile,
                                           const QString& documentFile) const;
    // The difference from the newest published version when it is fromVersion: its path in the cache, or empty.
    QString GenerateBinaryDiff(int type, const QString& filename, const QString& fromVersion, const QString& toVersion,
                               const QString& newFile);

    // ---- Install, merge, uninstall, ignore (RRepositoryInstall.cpp) ----
    // list null: the configuration's template or script list. 0, -1 failure (shown), -90 cancelled.
    int Install(RChangeRecord* record, int ask, int update, RList* list, int keepExisting);
    int Install(int id, int ask, int update, RList* list);
    int InstallBuiltinFile(int type, const QString& filename, RList* list, QList<QString>* changes, int update);
    // Runs work with the error messages of installs and downloads collected, in order, instead of shown: while the
    // program starts nobody is there to close a box.
    QStringList CollectErrors(const std::function<void()>& work);
    int Merge(const QString& base, const QString& updated, const QString& local, const QString& output);
    int Uninstall(RChangeRecord* record, int ask);
    int Uninstall(int id, int ask);
    int Ignore(RChangeRecord* record, int ignore);
    int Ignore(int id, int ignore);

    // ---- What the main window's offer asks (RRepositoryOffer) ----
    QList<Record> MatchFilename(int type, const QString& fileName, const unsigned char* bytes, int count) override;
    int Install(const Record& record) override;
    void Ignore(const Record& record, int ignore) override;
    int AskToInstall(int type, const QString& fileName, const QList<Record>& matches, Record* selected) override;
    int AskToAcceptTerms(int installing) override;
    void RefreshDialog() override;

    // ---- The compare dialog's repository versions (RCompareVersions) ----
    QString GetRepositoryFilename(int index) override;
    QStringList GetVersionNames(int index) override;
    QString FetchVersion(const QString& name) override;

    // The main window's side of installing; null leaves open documents alone.
    void SetFrame(RRepositoryFrame* frame) { fFrame = frame; }
    RRepositoryFrame* GetFrame() const { return fFrame; }
    // Tests move the configuration and program data folders; empty restores the standard ones.
    void SetFoldersForTest(const QString& configDir, const QString& dataDir);

public slots:
    // One answer of the update request; maxsize negative: buffer is a terminated text. 0, or negative with
    // fLastError set.
    int On_HttpRepositoryUpdateFinished(char* buffer, int maxsize);
    void On_HttpUploadProgress(qint64 sent, qint64 total);
    void On_HttpError(QNetworkReply::NetworkError error);
    void On_HttpFinished();

private:
    QString ConfigDir() const;
    QString DataDir() const;
    // Appends the answer to a copy of the database and puts the copy in its place: 0 or the failure code.
    int AppendUpdate(const char* buffer, qint64 size);
    // Takes name from the shipped archive into path: true when path then has the hash.
    bool ExtractShipped(const QString& name, const QString& path, const QString& hash) const;
    int InstallChecked(RChangeRecord* record, int ask, int update, RList* list, int keepExisting);
    // True when the file at path holds one of the versions the database knows of the named file.
    bool IsShippedVersion(int type, const QString& filename, const QString& path) const;
    // R_ShowError, or into the list CollectErrors gathers.
    void ShowError(const QString& text) const;
    int CheckFileDownloaded(RChangeRecord* record, QString& path, int copyToTemp, int showErrors, int depth);

    std::vector<std::unique_ptr<RChangeRecord>> fChangeRecords;
    // The newest, not withdrawn records of a type in each sort order (key type * 3 + sort), until the records or
    // their flags are worked out again.
    const QList<RChangeRecord*>& SortedLatest(int type, int sort) const;
    mutable QHash<int, QList<RChangeRecord*>> fSortedLatest;
    // The records of each file name, built on first use after a Read.
    mutable QHash<QString, std::vector<RChangeRecord*>> fByName;
    QList<RChangeRecord*> fTemplateRecords; // borrowed, from the last BuildTemplateList
    QList<RChangeRecord*> fScriptRecords;   // borrowed, from the last BuildScriptList
    // The shipped catalogue, read on first use after a Read; the built-in files are installed from it.
    mutable std::vector<std::unique_ptr<RChangeRecord>> fShippedRecords;
    mutable bool fShippedRead = false;
    const std::vector<std::unique_ptr<RChangeRecord>>& ShippedRecords() const;
    QStringList* fErrorSink = nullptr;
    QString fLocalDate;
    int fLocalID = 0;
    QString fLastError;
    int fHttpStatus = 0;
    int fHttpError = 0;
    RRepositoryFrame* fFrame = nullptr;
    QString fTestConfigDir;
    QString fTestDataDir;
};

// The program's repository while it exists, else null.
extern RRepository* gRepository;
