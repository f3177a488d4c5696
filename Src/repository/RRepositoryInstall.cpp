#include "RCompare.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RMessages.h"
#include "RRepository.h"
#include "RRepositoryFrame.h"
#include "RScript.h"
#include "RStandardPaths.h"
#include "RTemplate.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilInterface.h"
#include "RUtilPath.h"
#include "RUtilText.h"

#include <QFile>
#include <memory>
#include <utility>

namespace {

enum : int
{
    kAccept = QMessageBox::AcceptRole,
    kReject = QMessageBox::RejectRole,
    kDestructive = QMessageBox::DestructiveRole
};

constexpr int kCancelled = -90;

// The configuration's list entry for an install: a template or a script behind one face.
struct Entry
{
    RTemplate* templ = nullptr;
    RScript* script = nullptr;

    explicit operator bool() const { return templ || script; }
    QString Filename() const { return templ ? templ->fFilename : script ? script->fileName : QString(); }
    int RepositoryID() const { return templ ? templ->fRepositoryID : script ? script->repositoryId : 0; }
};

Entry At(RList& list, int index, bool isTemplate)
{
    Entry entry;
    if (isTemplate)
        entry.templ = static_cast<RTemplate*>(list.Get(index));
    else
        entry.script = static_cast<RScript*>(list.Get(index));
    return entry;
}

// An entry whose stored file name, or its base name, is name; with repositoryOnly only one that has an id.
Entry FindEntry(RList& list, bool isTemplate, const QString& name, bool repositoryOnly)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        const Entry entry = At(list, i, isTemplate);
        const QString stored = entry.Filename();
        if ((stored == name || R_GetBaseName(stored) == name) && (!repositoryOnly || entry.RepositoryID() > 0))
            return entry;
    }
    return {};
}

} // namespace

bool RRepository::IsShippedVersion(int type, const QString& filename, const QString& path) const
{
    for (const RChangeRecord* known : GetRecordsNamed(filename))
        if (known->type == type && !known->hash.isEmpty() && R_CheckFileSHA1(path, known->hash))
            return true;
    return false;
}

int RRepository::Install(int id, int ask, int update, RList* list)
{
    return Install(FindChangeRecord(id, 0), ask, update, list, 0);
}

int RRepository::Install(RChangeRecord* record, int ask, int update, RList* list, int keepExisting)
{
    if (!record || (record->type != RChangeRecord::kTemplate && record->type != RChangeRecord::kScript) || !gConfig)
        return -1;
    if (!IsSafeRecordName(record) || record->filename.isEmpty())
        return -1;
    return InstallChecked(record, ask, update, list, keepExisting);
}

int RRepository::InstallChecked(RChangeRecord* record, int ask, int update, RList* list, int keepExisting)
{
    const bool isTemplate = record->type == RChangeRecord::kTemplate;
    if (!list)
        list = isTemplate ? &gConfig->fTemplates : &gConfig->fScripts;
    const QString folder = isTemplate ? gConfig->GetTemplateReposDir(1) : gConfig->GetScriptReposDir(1);
    const QString target = folder + record->filename;
    if (folder.isEmpty() || (!R_DirectoryExists(folder) && !R_ForceDirectories(folder))) {
        ShowError(QStringLiteral("Could not create directory '") + folder +
                  QStringLiteral("'. Please check the Script and Template Repository Directories listed in the "
                                 "Options dialog."));
        return -1;
    }
    if (record->hash.isEmpty()) {
        ShowError(QStringLiteral("Could not install the file because the file hash was missing from the database."));
        return -1;
    }
    if (!record->requiresversion.isEmpty() && R_CompareVersion(record->requiresversion) > 0) {
        ShowError(QStringLiteral("The file '") + record->filename + QStringLiteral("' v") + record->version +
                  QStringLiteral(" requires a newer version of Zyq Editor.\nPlease upgrade to Zyq Editor version ") +
                  record->requiresversion + QStringLiteral(" or greater to install this file."));
        return -1;
    }
    QString source;
    if (CheckFileDownloaded(record, source, 0, 1) != 0)
        return -1;

    // The entry to update, and whether it came from the repository.
    int installedID = 0;
    bool isNew = true;
    Entry entry = FindEntry(*list, isTemplate, record->filename, true);
    if (entry) {
        installedID = entry.RepositoryID();
        isNew = false;
    } else {
        entry = FindEntry(*list, isTemplate, record->filename, false);
        if (!entry && isTemplate)
            entry = FindEntry(*list, isTemplate, FormAlternateFilename(record->filename), false);
    }

    bool overwrite = false;
    bool merge = false;
    bool askEntry = true; // the entry question may follow
    if (!QFile::exists(target)) {
        overwrite = true;
    } else {
        const bool matchesNew = R_CheckFileSHA1(target, record->hash);
        bool changed = false;
        if (installedID < 1) {
            changed = !matchesNew;
        } else if (!matchesNew) {
            const RChangeRecord* installed = FindChangeRecord(installedID, 0);
            changed = !installed || !R_CheckFileSHA1(target, installed->hash);
        }
        RFile* open = fFrame ? fFrame->FindFilePtr(target) : nullptr;
        const bool dirty = open && open->IsModified();
        if (keepExisting) {
            // A built-in file (a reset, an upgrade): a copy the user edited, or has open with edits, stays as it
            // is, without a question; only a copy of what the program shipped is brought up to date.
            overwrite = update && !matchesNew && !dirty && IsShippedVersion(record->type, record->filename, target);
        } else if (!update) {
            if (dirty || changed) {
                if (ask) {
                    const int answer = R_MessageBox(
                        QMessageBox::Question,
                        QStringLiteral("File '") + target +
                            QStringLiteral("' has been modified. Would you like to overwrite the file or keep the "
                                           "current file?"),
                        QStringLiteral("&Overwrite"), kAccept, QStringLiteral("&Keep"), kDestructive,
                        QStringLiteral("&Cancel"), kReject);
                    if (answer == kReject || answer < 0)
                        return kCancelled;
                    overwrite = answer == kAccept;
                } else {
                    overwrite = !keepExisting;
                }
            } else {
                overwrite = !keepExisting;
            }
        } else if (dirty || changed) {
            const int answer =
                R_MessageBox(QMessageBox::Question,
                             QStringLiteral("File '") + target + QStringLiteral("' is currently modified.") +
                                 QStringLiteral(" Would you like to merge the changes or overwrite the file?"),
                             QStringLiteral("&Merge"), kAccept, QStringLiteral("&Overwrite"), kDestructive,
                             QStringLiteral("&Cancel"), kReject);
            if (answer == kReject || answer < 0)
                return kCancelled;
            overwrite = true;
            merge = answer == kAccept;
            if (isNew && entry)
                isNew = false;
            askEntry = false;
        } else {
            overwrite = true;
        }
    }

    if (isNew && entry && askEntry && ask && !update) {
        const int answer = R_MessageBox(
            QMessageBox::Question,
            QStringLiteral("In the list of installed ") +
                (isTemplate ? QStringLiteral("templates") : QStringLiteral("scripts")) +
                QStringLiteral(" a record pointing to the file '") + R_GetBaseName(entry.Filename()) +
                QStringLiteral("' already exists. Would you like to overwrite this record or create a new record?"),
            QStringLiteral("&Overwrite"), kAccept, QStringLiteral("Create &New"), kDestructive,
            QStringLiteral("&Cancel"), kReject);
        if (answer == kReject || answer < 0)
            return kCancelled;
        if (answer == kAccept)
            isNew = false;
        else
            entry = {};
    } else if (isNew && entry) {
        isNew = false;
    }

    bool fromMerge = false;
    if (merge) {
        const RChangeRecord* base = installedID > 0 ? FindChangeRecord(installedID, 0) : nullptr;
        if (!base) {
            ShowError(QStringLiteral("Could not complete merge since one of the files could not be located."));
            return -1;
        }
        QString basePath;
        if (CheckFileDownloaded(const_cast<RChangeRecord*>(base), basePath, 0, 1) != 0)
            return -1;
        R_CopyFile(target, target + QStringLiteral(".premerge"), 0);
        const QString merged = target + QStringLiteral(".merged");
        if (Merge(basePath, source, target, merged) < 0)
            return -1;
        source = merged;
        fromMerge = true;
    }

    if (overwrite) {
        RFile* open = fFrame ? fFrame->FindFilePtr(target) : nullptr;
        if (open) {
            open->ReleaseHandle();
            open->UnlinkFile(0);
        }
        if (!R_CopyFile(source, target, 0)) {
            ShowError(QStringLiteral("Could not write to file '") + target +
                      QStringLiteral("'. The file could not be installed."));
            if (fromMerge)
                QFile::remove(source);
            return -1;
        }
        if (open && fFrame)
            fFrame->ReloadFile(open);
        if (fromMerge)
            QFile::remove(source);
    }

    // The entry, new or reused.
    QString name = R_GetBaseNameNoExt(record->filename);
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QString stored =
        (isTemplate ? QStringLiteral("($TEMPLATE_REPOS_DIR)") : QStringLiteral("($SCRIPT_REPOS_DIR)")) +
        QStringLiteral("/") + record->filename;
    if (isTemplate) {
        std::unique_ptr<RTemplate> made;
        RTemplate* templ = isNew ? nullptr : entry.templ;
        if (!templ) {
            made = std::make_unique<RTemplate>();
            templ = made.get();
            name = RConfig::EnsureUniqueTemplate(*list, name);
        }
        templ->fName = name;
        templ->fFilename = stored;
        templ->fCategory = record->category;
        templ->fFileMask = record->filemask;
        templ->fIDBytes = record->idbytes;
        templ->fRepositoryID = record->id;
        if (made)
            RConfig::AddTemplateInOrder(*list, made.release());
    } else {
        std::unique_ptr<RScript> made;
        RScript* script = isNew ? nullptr : entry.script;
        if (!script) {
            made = std::make_unique<RScript>();
            script = made.get();
            name = RConfig::EnsureUniqueScript(*list, name);
        }
        script->name = name;
        script->fileName = stored;
        script->category = record->category;
        script->mask = record->filemask;
        script->idBytes = record->idbytes;
        script->repositoryId = record->id;
        if (made)
            RConfig::AddScriptInOrder(*list, made.release());
    }
    if (RFile* open = fFrame ? fFrame->FindFilePtr(target) : nullptr)
        open->UpdateAllInterfaces();
    CalculateFlags();
    return 0;
}

int RRepository::Merge(const QString& base, const QString& updated, const QString& local, const QString& output)
{
    const QString names[3] = {base, updated, local};
    RFile* files[3] = {};
    std::unique_ptr<RFile> owned[3];
    for (int i = 0; i < 3; ++i) {
        files[i] = fFrame ? fFrame->FindFilePtr(names[i]) : nullptr;
        if (!files[i]) {
            owned[i].reset(OpenTempFile(names[i]));
            files[i] = owned[i].get();
        }
        if (!files[i]) {
            ShowError(QStringLiteral("Could not complete merge since one of the files could not be located."));
            return -1;
        }
    }
    std::unique_ptr<RFile> result(RFileFactory::NewFile(RFile::kSaveTarget, RFile::kDiskFile));
    RCompare compare;
    int conflicts = 0;
    int code = compare.Merge(files[0], files[1], files[2], result.get(), &conflicts, 10000, 4, 512, 0);
    if (code == 0) {
        code = result->SaveFile(output, nullptr);
        if (code < 0)
            ShowError(QStringLiteral("Could not complete merge. The file '") + output +
                      QStringLiteral("' could not be written."));
    }
    if (code == 0 && conflicts > 0) {
        R_ShowWarning(QString::number(conflicts) +
                      QStringLiteral(" conflicts were found when merging the files. The conflicts are now marked in "
                                     "the file as:\n\n<<<<<<<\noption1\n=======\noption2\n>>>>>>>\n\nPlease edit the "
                                     "file and choose which option is the appropriate choice."));
        if (gConfig)
            gConfig->AddRepositoryConflict(local);
    }
    return code;
}

int RRepository::InstallBuiltinFile(int type, const QString& filename, RList* list, QList<QString>* changes, int update)
{
    RChangeRecord* record = FindShippedRecord(type, filename);
    // A built-in file the program does not ship comes from what the server added since.
    if (!record) {
        record = FindChangeRecord(type, filename, QString(), 0, 1, 1);
        if (record && record->id <= fLocalID)
            record = nullptr;
    }
    const bool isTemplate = type == RChangeRecord::kTemplate;
    RList* working = list ? list : (gConfig ? (isTemplate ? &gConfig->fTemplates : &gConfig->fScripts) : nullptr);
    QList<QString> before;
    if (changes && working) {
        for (int i = 0; i < working->GetCount(); ++i)
            before << (isTemplate ? static_cast<RTemplate*>(working->Get(i))->GetFullFilename()
                                  : static_cast<RScript*>(working->Get(i))->GetFullFilename());
    }
    if (!record)
        return -1;
    const int result = Install(record, 0, update, list, 1);
    if (result >= 0 && changes && working && working->GetCount() == before.size() && !before.isEmpty()) {
        for (int i = 0; i < working->GetCount(); ++i) {
            const QString now = isTemplate ? static_cast<RTemplate*>(working->Get(i))->GetFullFilename()
                                           : static_cast<RScript*>(working->Get(i))->GetFullFilename();
            if (now != before[i]) {
                changes->append(before[i]);
                changes->append(QStringLiteral("=> ") + now);
            }
        }
    }
    return result;
}

QStringList RRepository::CollectErrors(const std::function<void()>& work)
{
    QStringList errors;
    QStringList* outer = std::exchange(fErrorSink, &errors);
    work();
    fErrorSink = outer;
    return errors;
}

void RRepository::ShowError(const QString& text) const
{
    if (fErrorSink)
        fErrorSink->append(text);
    else
        R_ShowError(text);
}

int RRepository::Uninstall(int id, int ask)
{
    return Uninstall(FindChangeRecord(id, 0), ask);
}

int RRepository::Uninstall(RChangeRecord* record, int ask)
{
    if (!record)
        return -1;
    if (record->type != RChangeRecord::kTemplate && record->type != RChangeRecord::kScript) {
        R_ShowError(QStringLiteral("Could not locate the file '") + record->filename + QStringLiteral("'. The ") +
                    QStringLiteral("file") + QStringLiteral(" was not uninstalled."));
        return -1;
    }
    if (!gConfig)
        return -1;
    const bool isTemplate = record->type == RChangeRecord::kTemplate;
    RList& list = isTemplate ? gConfig->fTemplates : gConfig->fScripts;
    const Entry entry = FindEntry(list, isTemplate, record->filename, true);
    if (!entry)
        return -1;
    const QString path = entry.templ ? entry.templ->GetFullFilename() : entry.script->GetFullFilename();
    const RChangeRecord* installed = FindChangeRecord(entry.RepositoryID(), 0);
    bool kept = false;
    RFile* open = fFrame && !path.isEmpty() ? fFrame->FindFilePtr(path) : nullptr;
    if (installed && !installed->hash.isEmpty() && !path.isEmpty() && QFile::exists(path)) {
        const bool changed = !R_CheckFileSHA1(path, installed->hash);
        int answer = kAccept;
        if (ask && changed) {
            answer = R_MessageBox(QMessageBox::Question,
                                  QStringLiteral("File '") + path +
                                      (open ? QStringLiteral("' is open and has been modified on disk.")
                                            : QStringLiteral("' has been modified on disk.")) +
                                      QStringLiteral(" Would you like to delete the file or keep the file?"),
                                  QStringLiteral("&Delete"), kAccept, QStringLiteral("&Keep"), kDestructive,
                                  QStringLiteral("&Cancel"), kReject);
            if (answer == kReject || answer < 0)
                return kCancelled;
        }
        if (answer == kAccept) {
            if (open && fFrame) {
                fFrame->CloseFile(open);
                open = nullptr;
            }
            R_DeleteFile(path);
        } else {
            kept = true;
        }
    }
    if (entry.templ)
        gConfig->RemoveTemplate(entry.templ);
    else
        gConfig->RemoveScript(entry.script);
    if (kept && open)
        open->UpdateAllInterfaces();
    record->flags &= ~uint32_t(RChangeRecord::kInstalled);
    return 0;
}

int RRepository::Ignore(int id, int ignore)
{
    return Ignore(FindChangeRecord(id, 0), ignore);
}

int RRepository::Ignore(RChangeRecord* record, int ignore)
{
    if (!record || !gConfig)
        return -1;
    if (ignore) {
        if (gConfig->FindRepositoryIgnore(record->filename) < 0)
            gConfig->fRepositoryIgnore.append(record->filename);
        record->flags |= RChangeRecord::kIgnored;
    } else {
        const int index = gConfig->FindRepositoryIgnore(record->filename);
        if (index >= 0)
            gConfig->fRepositoryIgnore.removeAt(index);
        record->flags &= ~uint32_t(RChangeRecord::kIgnored);
    }
    return 0;
}
