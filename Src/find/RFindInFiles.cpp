// Find in Files and Replace in Files: walking a folder tree, the open files or the project, one record per file.

#include "FormEdit.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileUnix.h"
#include "RFind.h"
#include "RFindProjectProvider.h"
#include "RFindRanges.h"
#include "RFindRecord.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RList.h"
#include "RProgress.h"
#include "RSaveJournal.h"
#include "RUndoStack.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilMask.h"
#include "RUtilPath.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

const char* const gSpecialFindPlaces[] = {"All Open Files", "Current Project"};
constexpr int kNumSpecialFindPlaces = 2;

// Only regular files (what a link resolves to) are searched: opening a named pipe or a device blocks the walk.
bool IsRegularFile(const QString& path, Rint64* size)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (size)
        *size = Rint64(info.st_size);
    return true;
}

bool IsAllMask(const QString& masks)
{
    return masks == QLatin1String("*") || masks == QLatin1String("*.*");
}

TFormEdit* FirstDocument(RFile* file)
{
    const std::vector<RFileViewBase*> views = file->GetViews();
    return views.empty() ? nullptr : dynamic_cast<TFormEdit*>(views.front());
}

} // namespace

int RFind::GetNumSpecialFindPlaces()
{
    return kNumSpecialFindPlaces;
}

QString RFind::GetSpecialFindPlace(int index)
{
    if (index < 0 || index >= kNumSpecialFindPlaces)
        return QString();
    return QString::fromLatin1(gSpecialFindPlaces[index]);
}

int RFind::IsSpecialFindPlace(const QString& text)
{
    return FindSpecialFindPlace(text) >= 0 ? 1 : 0;
}

int RFind::FindSpecialFindPlace(const QString& text)
{
    for (int i = 0; i < kNumSpecialFindPlaces; ++i)
        if (text == QLatin1String(gSpecialFindPlaces[i]))
            return i;
    return -1;
}

Rint64 RFind::Now() const
{
    return fClock ? fClock() : Rint64(R_GetTime());
}

int RFind::FindInFiles(RFindRanges* results, const QString& directory, const QString& masks, int replace)
{
    if (!results)
        return kNotFound;
    results->Clear();
    results->fReplaceResults = replace;
    results->fTextMode = -1;
    fLastUpdateTime = Now();
    fLastFileNameTime = fLastUpdateTime;
    TakeFindColor();
    fUseBlockCache = 0;
    fFilesSeen = 0;
    fUnsearchedFiles.clear();

    QString folder = directory;
    if (!fFindOptions.fAllOpenFiles && !fFindOptions.fCurrentProject)
        R_EnsureSlash(folder, true);
    const QString fileMasks = masks.isEmpty() ? QStringLiteral("*") : masks;
    const int subdirectories = fFindOptions.fSubdirectories;
    int errorFlags = 0;

    FileCounters counters;
    fActivity = 2;
    RProgress* progress = RProgress::StartProgress(0, true, true, fProgressAcrossThreads);
    fVisitedFolders.clear();
    int result =
        ScanDirectories(results, 0, folder, fileMasks, subdirectories, counters, Now(), &errorFlags, progress, nullptr);
    if (progress)
        progress->PopProgress();
    fActivity = 0;
    Rint64 total = counters.bytes;
    if (result == kCountingTimeout)
        total = -1;
    else if (result < 0)
        return result;
    else if (counters.files == 0)
        return kNoFile;

    counters = FileCounters();
    fActivity = replace ? 3 : 2;
    fFallbackClean = RSaveJournal::FallbackIsClean();
    progress = RProgress::StartProgress(total, true, true, fProgressAcrossThreads);
    fVisitedFolders.clear();
    result =
        ScanDirectories(results, 1, folder, fileMasks, subdirectories, counters, 0, &errorFlags, progress, nullptr);
    if (progress)
        progress->PopProgress();
    fActivity = 0;
    fEdit = nullptr;
    fFile = nullptr;

    results->BuildFindViews();
    results->fFileCount = counters.files;
    results->fMatchedFileCount = counters.matched;
    FreeFindBuf();
    if (result == kCancelled || result == kTooMany)
        return result;
    return results->GetTotalFindResults() == 0 ? kNotFound : kFound;
}

int RFind::ScanDirectories(RFindRanges* results, int search, const QString& directory, const QString& masks,
                           int subdirectories, FileCounters& counters, Rint64 startTime, int* errorFlags,
                           RProgress* progress, const RProjectRecord* folder)
{
    if (fFindOptions.fCurrentProject)
        return WalkProject(results, search, masks, counters, startTime, errorFlags, progress, folder);
    if (fFindOptions.fAllOpenFiles)
        return WalkOpenFiles(results, search, counters, errorFlags, progress);
    return WalkFolder(results, search, directory, masks, subdirectories, counters, startTime, errorFlags, progress);
}

int RFind::WalkProject(RFindRanges* results, int search, const QString& masks, FileCounters& counters, Rint64 startTime,
                       int* errorFlags, RProgress* progress, const RProjectRecord* folder)
{
    // Held for the walk: a project closed meanwhile only ends the walk, its provider answers until then.
    const std::shared_ptr<RFindProjectProvider> provider = R_GetFindProjectProvider();
    std::vector<RFindProjectEntry> entries;
    if (!provider || provider->GetRecords(folder, &entries) < 0)
        return 0;
    std::unique_ptr<RFile> scratch(RFileFactory::NewFile(RFile::kSaveTarget, RFile::kDiskFile));
    int result = 0;
    for (const RFindProjectEntry& entry : entries) {
        switch (entry.kind) {
        case RFindProjectEntry::kFile:
            result = ProcessFile(entry.path, scratch.get(), results, search, counters, errorFlags, progress);
            if (fSkipReason != RFindRecord::kSearched) {
                // Counted, so that a project whose every file is gone still reaches the searching pass that
                // lists them.
                if (!search)
                    ++counters.files;
                else
                    AddUnsearchedFile(results, entry.path, fSkipReason);
            }
            break;
        case RFindProjectEntry::kFolder:
            if (entry.folder)
                result = WalkProject(results, search, masks, counters, startTime, errorFlags, progress, entry.folder);
            break;
        case RFindProjectEntry::kDirectory: {
            QString path = entry.path;
            R_EnsureSlash(path, true);
            const QString own = entry.masks.isEmpty() ? QStringLiteral("*") : entry.masks;
            fFindOptions.fCurrentProject = 0;
            // Each folder of the project is a walk of its own: the link guard starts afresh.
            fVisitedFolders.clear();
            result = WalkFolder(results, search, path, IsAllMask(masks) ? own : masks, entry.subdirectories, counters,
                                startTime, errorFlags, progress);
            fFindOptions.fCurrentProject = 1;
            break;
        }
        default:
            break;
        }
        if (result < 0)
            break;
    }
    return result;
}

void RFind::AddUnsearchedFile(RFindRanges* results, const QString& path, int reason)
{
    if (!fUnsearchedFiles.insert(path).second)
        return;
    const int index = results->GetNumRecords();
    results->AddFindRecord(index, path, fFindText, 0, AreSearchStringsRequired(1),
                           fActivity == 3 ? fReplaceText : QString(), 0, fCharSet, fByteOrder, fFindType);
    if (RFindRecord* record = results->GetRecord(index))
        record->fNotSearched = reason;
}

int RFind::WalkOpenFiles(RFindRanges* results, int search, FileCounters& counters, int* errorFlags, RProgress* progress)
{
    int result = 0;
    // Each file is held while it is visited, so a document closed meanwhile waits for its scan to end.
    RFile::ForEachOpenFile(
        [&](RFile* file) {
            if (file->GetType() != RFile::kDocument)
                return true;
            ++counters.files;
            if (!search) {
                counters.bytes += file->GetSize();
                return true;
            }
            results->fFileCount = counters.files;
            fFilesSeen = counters.files;
            const int scanned = ScanFile(results, file, 1, errorFlags, progress);
            if (scanned > 0)
                ++counters.matched;
            if (scanned < 0) {
                result = scanned;
                return false;
            }
            return true;
        },
        true);
    return result;
}

int RFind::WalkFolder(RFindRanges* results, int search, const QString& directory, const QString& masks,
                      int subdirectories, FileCounters& counters, Rint64 startTime, int* errorFlags,
                      RProgress* progress)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(directory).constData(), &info) == 0 &&
        !fVisitedFolders.insert({Ruint64(info.st_dev), Ruint64(info.st_ino)}).second)
        return 0;

    RList kinds;
    const QStringList names = R_ScanDirectory(directory + u'*', 1, 0, &kinds);
    std::unique_ptr<RFile> scratch(RFileFactory::NewFile(RFile::kSaveTarget, RFile::kDiskFile));
    // One listing of the folder spares every file of it the look for an interrupted save.
    std::set<QByteArray> links;
    const bool clean = search && fFallbackClean && RSaveJournal::FolderIsClean(directory, &links);
    int result = 0;
    for (qsizetype i = 0; i < names.size() && result >= 0; ++i) {
        if (kinds.Get(int(i)) != nullptr)
            continue;
        if (R_MatchMaskMultiple(masks, names[i], true, 1)) {
            fFileClean = clean && !links.count(QFile::encodeName(names[i]));
            result = ProcessFile(directory + names[i], scratch.get(), results, search, counters, errorFlags, progress);
            fFileClean = false;
        }
        if (result < 0)
            break;
        // Polled every 100 files: a cancel ends either pass, and counting gives up after its time.
        if (++counters.loop >= 100) {
            counters.loop = 0;
            if (progress) {
                progress->UpdateProgress(-1);
                if (progress->ProgressCancelled())
                    result = kCancelled;
            }
        } else if (!search && Now() - startTime > kMaxCountingTime) {
            result = kCountingTimeout;
        }
    }
    if (subdirectories) {
        for (qsizetype i = 0; i < names.size() && result >= 0; ++i) {
            if (kinds.Get(int(i)) == nullptr)
                continue;
            const QString path = directory + names[i];
            if (fFindOptions.fSymbolicLinks || !R_IsSymbolicLink(path))
                result = WalkFolder(results, search, path + u'/', masks, subdirectories, counters, startTime,
                                    errorFlags, progress);
        }
    }
    return result;
}

int RFind::ProcessFile(const QString& path, RFile* scratch, RFindRanges* results, int search, FileCounters& counters,
                       int* errorFlags, RProgress* progress)
{
    auto process = [&](RFile* file, int isOpen) {
        ++counters.files;
        if (!search) {
            counters.bytes += file->GetSize();
            return 0;
        }
        results->fFileCount = counters.files;
        fFilesSeen = counters.files;
        const int scanned = ScanFile(results, file, isOpen, errorFlags, progress);
        if (scanned > 0)
            ++counters.matched;
        if (scanned <= 0 || fActivity != 3)
            return scanned;
        emit ShowSavingFile(path);
        if (progress)
            progress->IncreaseProgress(file->BytesToUnlinkFile() + file->GetSize() + file->BytesForQuickSave());
        const int saved = SaveReplacedFile(path, file, progress);
        return saved < 0 ? saved : scanned;
    };

    fSkipReason = RFindRecord::kSearched;
    // A document open on the path is searched with its edits; the path is compared as written first and by its
    // real name only while some document is open.
    int result = 0;
    bool open = false;
    QString canonical;
    RFile::ForEachOpenFile(
        [&](RFile* file) {
            if (file->GetType() != RFile::kDocument)
                return true;
            bool same = file->GetName() == path;
            if (!same) {
                if (canonical.isEmpty())
                    canonical = QFileInfo(path).canonicalFilePath();
                same = !canonical.isEmpty() && QFileInfo(file->GetName()).canonicalFilePath() == canonical;
            }
            if (!same)
                return true;
            open = true;
            result = process(file, 1);
            return false;
        },
        true);
    if (open)
        return result;

    Rint64 size = 0;
    if (!IsRegularFile(path, &size)) {
        fSkipReason = QFileInfo::exists(path) ? RFindRecord::kUnreadable : RFindRecord::kNotFound;
        return 0;
    }
    if (!search) {
        // Counting needs only the size: opening every file twice would double the walk's cost.
        ++counters.files;
        counters.bytes += size;
        return 0;
    }
    if (auto* disk = fFileClean ? dynamic_cast<RFileUnix*>(scratch) : nullptr)
        disk->OpenNextToScan();
    if (!scratch || scratch->Open(path, fActivity == 3 ? 0 : 1) < 0) {
        if (scratch)
            scratch->ClearFile();
        fSkipReason = RFindRecord::kUnreadable;
        return 0;
    }
    result = process(scratch, 0);
    scratch->CloseFile();
    scratch->ClearFile();
    return result;
}

int RFind::SaveReplacedFile(const QString& path, RFile* file, RProgress* progress)
{
    if (file->UnlinkFile(1) < 0)
        return -1;
    QString temporary;
    if (file->BytesForQuickSave() > 0) {
        const Rint64 size = file->GetSize();
        if (fTempFileName)
            temporary = fTempFileName(path, size);
        else if (gConfig)
            temporary = gConfig->GetTempFile(path, size);
        if (temporary.isEmpty()) {
            emit ShowSavingFileError(path, -2);
            return -2;
        }
    }
    const int saved = file->QuickSave(temporary, progress);
    if (saved < 0 && saved != kCancelled)
        emit ShowSavingFileError(path, saved);
    if (saved < 0)
        return saved;
    // What is on disk is now what the file holds.
    if (RUndoStack* history = file->GetUndoStack())
        history->MarkSaved();
    file->SetModified(0);
    return 0;
}

int RFind::ScanFile(RFindRanges* results, RFile* file, int isOpen, int* errorFlags, RProgress* progress)
{
    fFile = file;
    fEdit = FirstDocument(file);
    if (fEdit && fEdit == fClosingEdit) {
        fEdit = nullptr;
        return 0;
    }
    const Rint64 size = file->GetSize();
    const int index = results->GetNumRecords();
    const int replace = fActivity == 3;
    results->AddFindRecord(index, file->GetName(), fFindText, size, AreSearchStringsRequired(1),
                           replace ? fReplaceText : QString(), isOpen, fCharSet, fByteOrder, fFindType);
    results->SetCurrentRecord(index);
    // Files smaller than a window never finish one, so each file gets its chance to be named here too.
    ShowFindInFilesFilename(fFilesSeen, 0);
    fWrapped = 0;
    Rint64 position = 0;
    fRangeStart = 0;
    fRangeSize = size;
    int result = 0;
    bool keepRecord = fFindOptions.fListAllFiles != 0;
    if (replace) {
        int lockId = 0;
        if (!file->IsReadOnly() && !file->AreEditsLockedForOperation(&lockId)) {
            Rint64 replacedSize = 0;
            const Rint64 replaced = ReplaceAll(results, position, replacedSize, 1, errorFlags);
            result = replaced == kCancelled ? kCancelled : 0;
        } else {
            // Listed without hits, so that the user sees the file was left alone.
            keepRecord = true;
        }
    } else {
        const int found = Find(1, position, 0, 0, size, fWrapped, nullptr, results, progress);
        result = found == kCancelled || found == kTooMany ? found : 0;
    }
    const Rint64 hits = results->GetCurNumRanges();
    if (hits > 0 && fReadHitValues && AreSearchStringsRequired(1))
        ReadAllFindResults(file, results);
    if (hits == 0 && !keepRecord)
        results->DeleteFindRecord(index);
    if (result < 0)
        return result;
    return int(std::min<Rint64>(hits, INT_MAX));
}

void RFind::ReadAllFindResults(RFile* file, RFindRanges* results)
{
    if (results->fCountOnly)
        return;
    RLinefeeds* lines = nullptr;
    std::unique_ptr<RLinefeeds> ownLines;
    if (fEdit) {
        lines = fEdit->GetLinefeeds();
        if (results->fTextMode == -1)
            results->fTextMode = lines ? 1 : 0;
    } else {
        bool text = false;
        RInterface* profile = gConfig ? gConfig->MatchInterface(file->GetName(), 1) : nullptr;
        if (profile) {
            text = !profile->IsHexInterface();
        } else {
            int endian = 0;
            int charSet = 0;
            text = file->AutoDetectFileType(&endian, &charSet) != 1;
        }
        if (text) {
            ownLines = std::make_unique<RLinefeeds>(file, fCharSet == -1 ? 1 : fCharSet, fByteOrder, 0);
            ownLines->ScanForLinefeeds(0, file->GetSize(), -1);
            lines = ownLines.get();
            if (results->fTextMode == -1)
                results->fTextMode = 1;
        } else if (results->fTextMode == -1) {
            results->fTextMode = 0;
        }
    }
    const int record = results->GetCurrentRecord();
    const Rint64 hits = results->GetCurNumRanges();
    RProgress* progress = RProgress::StartProgress(hits, false, true, fProgressAcrossThreads);
    for (Rint64 hit = 0; hit < hits; ++hit) {
        if (progress && progress->cancelState.load())
            break;
        results->ReadFindValue(record, int(hit), file, lines, 1, 0);
        if (progress)
            progress->UpdateProgress(1);
    }
    if (progress)
        progress->PopProgress();
}

void RFind::ShowFindInFilesFilename(int fileCount, int force)
{
    if (!fShowFileNames)
        return;
    const Rint64 now = Now();
    if (!force && now - fLastFileNameTime <= kFileNameInterval)
        return;
    fLastFileNameTime = now;
    if (fFile)
        emit ShowSearchingFile(fileCount, fFile->GetName());
}
