#include "RRepository.h"

#include "RConfig.h"
#include "RListUInt64.h"
#include "RScript.h"
#include "RStandardPaths.h"
#include "RTemplate.h"
#include "RUtilFile.h"
#include "RUtilMask.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RXML.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <vector>

RRepository* gRepository = nullptr;

namespace {

constexpr int kMatchBytes = 2048;

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr OpenForReading(const QString& path)
{
    return FilePtr(std::fopen(QFile::encodeName(path).constData(), "rb"));
}

// "id" text: a decimal number that fits 32 bits, else 0.
int ParseID(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

// One copy of each category text for all records: the dialog compares neighbours' categories on every refill of
// its trees, and equal texts that share their characters compare without reading them.
QString Shared(QSet<QString>& texts, const QString& text)
{
    const auto found = texts.constFind(text);
    return found != texts.constEnd() ? *found : *texts.insert(text);
}

QString* FieldOf(RChangeRecord& record, const QString& name)
{
    static const QHash<QString, QString RChangeRecord::*> kFields = {
        {QStringLiteral("authors"), &RChangeRecord::authors},
        {QStringLiteral("filename"), &RChangeRecord::filename},
        {QStringLiteral("description"), &RChangeRecord::description},
        {QStringLiteral("version"), &RChangeRecord::version},
        {QStringLiteral("category"), &RChangeRecord::category},
        {QStringLiteral("filemask"), &RChangeRecord::filemask},
        {QStringLiteral("idbytes"), &RChangeRecord::idbytes},
        {QStringLiteral("updatesversion"), &RChangeRecord::updatesversion},
        {QStringLiteral("hash"), &RChangeRecord::hash},
        {QStringLiteral("diffhash"), &RChangeRecord::diffhash},
        {QStringLiteral("date"), &RChangeRecord::date},
        {QStringLiteral("requiresversion"), &RChangeRecord::requiresversion},
        {QStringLiteral("changeauthor"), &RChangeRecord::changeauthor},
        {QStringLiteral("comment"), &RChangeRecord::comment}};
    const auto found = kFields.constFind(name);
    return found == kFields.constEnd() ? nullptr : &(record.*found.value());
}

int RecordType(const QString& name)
{
    static const QHash<QString, int> kTypes = {{QStringLiteral("template"), RChangeRecord::kTemplate},
                                               {QStringLiteral("script"), RChangeRecord::kScript},
                                               {QStringLiteral("comment"), RChangeRecord::kComment},
                                               {QStringLiteral("delete"), RChangeRecord::kDelete},
                                               {QStringLiteral("kill"), RChangeRecord::kKill}};
    return kTypes.value(name, -1);
}

// The record elements of a catalogue, each kept when its id rises above the one before and its names are safe.
void ReadRecords(FILE* file, std::vector<std::unique_ptr<RChangeRecord>>& records)
{
    QList<QString> stack;
    QString name;
    QString text;
    int kind = RXML::kNoTag;
    std::unique_ptr<RChangeRecord> record;
    QString recordElement;
    int lastID = -1;
    QSet<QString> categories;
    while (RXML::ReadXMLTag(file, stack, name, text, kind, nullptr) == 0) {
        if (kind == RXML::kInstruction || kind == RXML::kNoTag)
            continue;
        if (!record) {
            if (kind == RXML::kOpening && stack.size() == 1) {
                const int type = RecordType(name);
                if (type >= 0) {
                    record = std::make_unique<RChangeRecord>();
                    record->type = uint8_t(type);
                    recordElement = name;
                }
            }
            continue;
        }
        if (kind != RXML::kClosing)
            continue;
        if (stack.isEmpty()) {
            if (name != recordElement)
                continue;
            if (record->id > lastID && RRepository::IsSafeRecordName(record.get())) {
                lastID = record->id;
                records.push_back(std::move(record));
            }
            record.reset();
        } else if (stack.size() == 1) {
            if (name == QStringLiteral("id"))
                record->id = ParseID(text);
            else if (QString* field = FieldOf(*record, name))
                *field = field == &record->category ? Shared(categories, text) : text;
        }
    }
}

bool HasSeparator(const QString& text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

int CompareNoCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool LessNameID(const RChangeRecord* a, const RChangeRecord* b)
{
    const int c = CompareNoCase(a->filename, b->filename);
    return c != 0 ? c < 0 : a->id < b->id;
}

bool LessNameVersion(const RChangeRecord* a, const RChangeRecord* b)
{
    const int c = CompareNoCase(a->filename, b->filename);
    return c != 0 ? c < 0 : R_CompareVersions(a->version, b->version) > 0;
}

// Calls visit(del, record) for each delete record and each record of its name up to it, in order; other delete
// records (the visited one included) take part only with withDeletes. One index by name keeps this linear.
template <class Visit>
void VisitDeletedRecords(const std::vector<std::unique_ptr<RChangeRecord>>& records, bool withDeletes, Visit visit)
{
    const auto isDelete = [](const auto& record) { return record->type == RChangeRecord::kDelete; };
    if (std::none_of(records.begin(), records.end(), isDelete))
        return;
    QHash<QString, std::vector<size_t>> byName;
    for (size_t i = 0; i < records.size(); ++i)
        if (withDeletes || !isDelete(records[i]))
            byName[records[i]->filename].push_back(i);
    for (size_t i = 0; i < records.size(); ++i) {
        if (!isDelete(records[i]))
            continue;
        const auto found = byName.constFind(records[i]->filename);
        if (found == byName.constEnd())
            continue;
        for (const size_t k : found.value()) {
            if (k > i)
                break;
            visit(records[i].get(), records[k].get());
        }
    }
}

} // namespace

RRepository::RRepository() = default;

RRepository::~RRepository()
{
    Clear();
    if (gRepository == this)
        gRepository = nullptr;
}

void RRepository::SetFoldersForTest(const QString& configDir, const QString& dataDir)
{
    fTestConfigDir = configDir;
    fTestDataDir = dataDir;
    if (!fTestConfigDir.isEmpty() && !fTestConfigDir.endsWith(QLatin1Char('/')))
        fTestConfigDir += QLatin1Char('/');
    if (!fTestDataDir.isEmpty() && !fTestDataDir.endsWith(QLatin1Char('/')))
        fTestDataDir += QLatin1Char('/');
}

QString RRepository::ConfigDir() const
{
    return fTestConfigDir.isEmpty() ? RStandardPaths::GetConfigDir(true) : fTestConfigDir;
}

QString RRepository::DataDir() const
{
    return fTestDataDir.isEmpty() ? RStandardPaths::GetDataDir(true) : fTestDataDir;
}

QString RRepository::GetRepositoryCacheDir() const
{
    return ConfigDir() + QStringLiteral("Repository/");
}

QString RRepository::GetRepositoryChangeFile(int working) const
{
    if (working)
        return GetRepositoryCacheDir() + QStringLiteral("ZyqRepository") + QStringLiteral("170") +
               QStringLiteral(".xml");
    return DataDir() + QStringLiteral("ZyqRepository.xml");
}

QString RRepository::GetRepositoryTempDir(int withSlash) const
{
    QString dir = gSettings ? gSettings->GetTempDirectory(1) : QString();
    if (dir.isEmpty())
        dir = RStandardPaths::GetDefaultTempDir(1, 0);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    dir += QStringLiteral("ZyqRepos");
    return withSlash ? dir + QLatin1Char('/') : dir;
}

void RRepository::Clear()
{
    fShippedRecords.clear();
    fShippedRead = false;
    fSortedLatest.clear();
    fByName.clear();
    fTemplateRecords.clear();
    fScriptRecords.clear();
    fChangeRecords.clear();
}

bool RRepository::IsSafeRecordName(const RChangeRecord* record)
{
    if (HasSeparator(record->filename) || HasSeparator(record->version) || HasSeparator(record->updatesversion))
        return false;
    return record->filename != QStringLiteral(".") && record->filename != QStringLiteral("..");
}

int RRepository::Read()
{
    Clear();
    FilePtr file = OpenForReading(GetRepositoryChangeFile(1));
    if (!file)
        file = OpenForReading(GetRepositoryChangeFile(0));
    if (file)
        ReadRecords(file.get(), fChangeRecords);
    file.reset();
    ReadLocalRepositoryDate();
    CheckDeleteRecords();
    CalculateFlags();
    return 0;
}

void RRepository::ReadLocalRepositoryDate()
{
    fLocalDate = QStringLiteral("(not available)");
    FilePtr file = OpenForReading(GetRepositoryChangeFile(0));
    if (!file)
        return;
    QList<QString> stack;
    QString name;
    QString text;
    int kind = RXML::kNoTag;
    while (RXML::ReadXMLTag(file.get(), stack, name, text, kind, nullptr) == 0) {
        if (kind != RXML::kClosing || stack.size() != 1)
            continue;
        if (name == QStringLiteral("id"))
            fLocalID = ParseID(text);
        else if (name == QStringLiteral("date"))
            fLocalDate = text;
    }
}

const std::vector<std::unique_ptr<RChangeRecord>>& RRepository::ShippedRecords() const
{
    if (!fShippedRead) {
        fShippedRead = true;
        if (FilePtr file = OpenForReading(GetRepositoryChangeFile(0)))
            ReadRecords(file.get(), fShippedRecords);
    }
    return fShippedRecords;
}

QStringList RRepository::GetShippedNames(int type) const
{
    QStringList names;
    for (const auto& record : ShippedRecords())
        if (record->type == type && R_CompareVersion(record->requiresversion) <= 0 && !names.contains(record->filename))
            names << record->filename;
    names.sort(Qt::CaseInsensitive);
    return names;
}

RChangeRecord* RRepository::FindShippedRecord(int type, const QString& filename) const
{
    ShippedRecords();
    for (auto it = fShippedRecords.rbegin(); it != fShippedRecords.rend(); ++it) {
        RChangeRecord* shipped = it->get();
        if (shipped->type != type || shipped->filename != filename || R_CompareVersion(shipped->requiresversion) > 0)
            continue;
        // The working database grows from the shipped one; where it holds another record under this id, the
        // shipped record is still the file the program ships.
        RChangeRecord* working = FindChangeRecord(shipped->id, 0);
        if (!working || working->type != type || working->filename != filename ||
            working->version != shipped->version || working->hash != shipped->hash)
            return shipped;
        if (!(working->flags & RChangeRecord::kWithdrawn))
            return working;
    }
    return nullptr;
}

RChangeRecord* RRepository::FindChangeRecord(int id, int skipWithdrawn) const
{
    // Read keeps only ids above the one before: the records are in strictly rising id order.
    const auto found =
        std::lower_bound(fChangeRecords.begin(), fChangeRecords.end(), id,
                         [](const std::unique_ptr<RChangeRecord>& record, int value) { return record->id < value; });
    if (found == fChangeRecords.end() || (*found)->id != id ||
        (skipWithdrawn && ((*found)->flags & RChangeRecord::kWithdrawn)))
        return nullptr;
    return found->get();
}

const std::vector<RChangeRecord*>& RRepository::GetRecordsNamed(const QString& filename) const
{
    if (fByName.isEmpty() && !fChangeRecords.empty())
        for (const auto& record : fChangeRecords)
            fByName[record->filename].push_back(record.get());
    static const std::vector<RChangeRecord*> kNone;
    const auto found = fByName.constFind(filename);
    return found == fByName.constEnd() ? kNone : *found;
}

RChangeRecord* RRepository::FindChangeRecord(int type, const QString& filename, const QString& version, int maxID,
                                             int skipTooNew, int skipWithdrawn) const
{
    for (auto it = fChangeRecords.rbegin(); it != fChangeRecords.rend(); ++it) {
        RChangeRecord* record = it->get();
        if (record->type != type || record->filename != filename)
            continue;
        if (!version.isEmpty() && record->version != version)
            continue;
        if (maxID >= 1 && record->id > maxID)
            continue;
        if (skipWithdrawn && (record->flags & RChangeRecord::kWithdrawn))
            continue;
        if (skipTooNew && R_CompareVersion(record->requiresversion) > 0)
            continue;
        return record;
    }
    return nullptr;
}

int RRepository::FindMostRecentID(int id) const
{
    const RChangeRecord* record = FindChangeRecord(id, 0);
    if (!record)
        return -1;
    for (auto it = fChangeRecords.rbegin(); it != fChangeRecords.rend(); ++it) {
        if ((*it)->filename == record->filename)
            return (*it)->id;
    }
    return record->id;
}

QString RRepository::GetLatestIDStr() const
{
    return fChangeRecords.empty() ? QString() : QString::number(fChangeRecords.back()->id);
}

QString RRepository::GetLatestDateStr() const
{
    return fChangeRecords.empty() ? QString() : fChangeRecords.back()->date;
}

QString RRepository::GetChangeRecordType(const RChangeRecord* record)
{
    switch (record->type) {
    case RChangeRecord::kTemplate:
        return QStringLiteral("Template");
    case RChangeRecord::kScript:
        return QStringLiteral("Script");
    case RChangeRecord::kComment:
        return QStringLiteral("Comment");
    case RChangeRecord::kDelete:
    case RChangeRecord::kKill:
        return QStringLiteral("Delete");
    default:
        return QStringLiteral("Unknown");
    }
}

QString RRepository::GetChangeRecordOp(const RChangeRecord* record)
{
    switch (record->type) {
    case RChangeRecord::kTemplate:
    case RChangeRecord::kScript:
        return (record->flags & RChangeRecord::kNew) ? QStringLiteral("New") : QStringLiteral("Update");
    case RChangeRecord::kComment:
        return QStringLiteral("Comment");
    case RChangeRecord::kDelete:
    case RChangeRecord::kKill:
        return QStringLiteral("Delete");
    default:
        return QString();
    }
}

void RRepository::CalculateFlags()
{
    fSortedLatest.clear();
    for (auto& record : fChangeRecords)
        record->flags = 0;
    // A delete record withdraws itself too.
    VisitDeletedRecords(fChangeRecords, true, [](const RChangeRecord* del, RChangeRecord* record) {
        if (del->version == QStringLiteral("All") || record->version == del->version)
            record->flags |= RChangeRecord::kWithdrawn;
    });
    QList<RChangeRecord*> visible;
    visible.reserve(qsizetype(fChangeRecords.size()));
    for (const auto& record : fChangeRecords)
        if (!(record->flags & RChangeRecord::kWithdrawn))
            visible << record.get();
    std::stable_sort(visible.begin(), visible.end(), LessNameVersion);
    QString previous;
    for (RChangeRecord* record : visible) {
        if (CompareNoCase(record->filename, previous) != 0)
            record->flags |= RChangeRecord::kLatest;
        previous = record->filename;
    }
    for (RChangeRecord* record : visible)
        CalculateFlags(record);
    std::stable_sort(visible.begin(), visible.end(), LessNameID);
    previous.clear();
    for (RChangeRecord* record : visible) {
        if (CompareNoCase(record->filename, previous) != 0)
            record->flags |= RChangeRecord::kNew;
        previous = record->filename;
    }
}

void RRepository::CalculateFlags(RChangeRecord* record)
{
    if (!record || !(record->flags & RChangeRecord::kLatest) || !gConfig)
        return;
    if (record->type == RChangeRecord::kTemplate) {
        const RTemplate* entry = gConfig->FindTemplateByFilename(record->filename, 0, 1);
        if (!entry) {
            if (gConfig->FindRepositoryIgnore(record->filename) >= 0)
                record->flags |= RChangeRecord::kIgnored;
            return;
        }
        record->flags |= RChangeRecord::kInstalled;
        if (entry->fRepositoryID != record->id)
            record->flags |= RChangeRecord::kUpdateAvailable;
    } else if (record->type == RChangeRecord::kScript) {
        const RScript* entry = gConfig->FindScriptByFilename(record->filename, 0, 1);
        if (!entry)
            return;
        record->flags |= RChangeRecord::kInstalled;
        if (entry->repositoryId != record->id)
            record->flags |= RChangeRecord::kUpdateAvailable;
    }
}

const QList<RChangeRecord*>& RRepository::SortedLatest(int type, int sort) const
{
    // The order only changes when the records or their newest and withdrawn flags do (Read, CalculateFlags); the
    // dialog asks for it on every keystroke of its find field.
    const int key = type * 3 + sort;
    if (const auto found = fSortedLatest.constFind(key); found != fSortedLatest.constEnd())
        return *found;
    struct Keyed
    {
        QString first;
        QString second;
        RChangeRecord* record;
    };
    std::vector<Keyed> keyed;
    for (const auto& owned : fChangeRecords) {
        RChangeRecord* record = owned.get();
        if (record->type != type || !(record->flags & RChangeRecord::kLatest) ||
            (record->flags & RChangeRecord::kWithdrawn))
            continue;
        // Folded once per record rather than in every comparison.
        if (sort == 0)
            keyed.push_back({record->category.toCaseFolded(), record->filename.toCaseFolded(), record});
        else if (sort == 1)
            keyed.push_back({record->filename.toCaseFolded(), QString(), record});
        else
            keyed.push_back({record->date, record->filename.toCaseFolded(), record});
    }
    const bool newestFirst = sort == 2;
    std::stable_sort(keyed.begin(), keyed.end(), [newestFirst](const Keyed& a, const Keyed& b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseSensitive);
        if (c != 0)
            return newestFirst ? c > 0 : c < 0;
        return QString::compare(a.second, b.second, Qt::CaseSensitive) < 0;
    });
    QList<RChangeRecord*>& sorted = fSortedLatest[key];
    sorted.reserve(qsizetype(keyed.size()));
    for (const Keyed& k : keyed)
        sorted << k.record;
    return sorted;
}

int RRepository::BuildList(int type, QList<RChangeRecord*>& list, int show, int sort, const QString& filter) const
{
    list.clear();
    QList<RChangeRecord*> inIDOrder;
    if (sort < 0 || sort > 2) {
        for (const auto& record : fChangeRecords)
            if (record->type == type && (record->flags & RChangeRecord::kLatest) &&
                !(record->flags & RChangeRecord::kWithdrawn))
                inIDOrder << record.get();
    }
    const QList<RChangeRecord*>& candidates = sort < 0 || sort > 2 ? inIDOrder : SortedLatest(type, sort);
    for (RChangeRecord* record : candidates) {
        const uint32_t f = record->flags;
        bool shown = false;
        switch (show) {
        case 0:
            shown = true;
            break;
        case 1:
            shown = f & RChangeRecord::kInstalled;
            break;
        case 2:
            shown = !(f & RChangeRecord::kInstalled);
            break;
        case 3:
            shown = (f & RChangeRecord::kInstalled) && (f & RChangeRecord::kUpdateAvailable);
            break;
        default:
            break;
        }
        if (shown && !filter.isEmpty() && !record->filename.contains(filter, Qt::CaseInsensitive) &&
            !record->description.contains(filter, Qt::CaseInsensitive) &&
            !record->filemask.contains(filter, Qt::CaseInsensitive))
            shown = false;
        if (shown)
            list << record;
    }
    return 0;
}

int RRepository::BuildTemplateList(int show, int sort, const QString& filter)
{
    return BuildList(RChangeRecord::kTemplate, fTemplateRecords, show, sort, filter);
}

int RRepository::BuildScriptList(int show, int sort, const QString& filter)
{
    return BuildList(RChangeRecord::kScript, fScriptRecords, show, sort, filter);
}

QList<QString> RRepository::GetCategoryList(int type) const
{
    QList<QString> categories;
    for (const auto& record : fChangeRecords) {
        if (record->type == type && (record->flags & RChangeRecord::kLatest) && !record->category.isEmpty() &&
            !categories.contains(record->category))
            categories << record->category;
    }
    std::sort(categories.begin(), categories.end());
    return categories;
}

int RRepository::MatchFilename(int type, const QString& filename, const unsigned char* data, int size,
                               RListUInt64& ids) const
{
    ids.Clear();
    const QString base = R_GetBaseName(filename);
    const int count = std::clamp(size, 0, kMatchBytes);
    for (const auto& record : fChangeRecords) {
        if (record->type != type || record->filemask.isEmpty())
            continue;
        if ((record->flags & (RChangeRecord::kLatest | RChangeRecord::kInstalled | RChangeRecord::kIgnored)) !=
            RChangeRecord::kLatest)
            continue;
        if (!R_MatchMaskMultiple(record->filemask, base, true, 0))
            continue;
        if (!data || record->idbytes.isEmpty() || R_MatchIDBytes(record->idbytes, data, count))
            ids.Add(Ruint64(record->id));
    }
    return ids.IsEmpty() ? 0 : 1;
}

void RRepository::CheckDeleteRecords()
{
    const QString cache = GetRepositoryCacheDir();
    VisitDeletedRecords(fChangeRecords, false, [&cache](const RChangeRecord* del, const RChangeRecord* record) {
        if (record->version != del->version)
            return;
        const QString version = cache + FormFilename(record);
        if (QFile::exists(version))
            R_DeleteFile(version);
        if (!record->updatesversion.isEmpty()) {
            const QString diff = cache + FormDiffFilename(record);
            if (QFile::exists(diff))
                R_DeleteFile(diff);
        }
    });
}

QString RRepository::GetLastUpdateDateStr() const
{
    if (!gConfig || !gConfig->fLastRepositoryUpdate.isValid() || gConfig->fLastRepositoryUpdate.date().year() < 1971)
        return QStringLiteral("(never)");
    return gConfig->fLastRepositoryUpdate.toString(QStringLiteral("yyyy-MM-dd h:mm:ss ap"));
}

QString RRepository::FormFilename(const QString& filename, const QString& version)
{
    const int dot = int(filename.lastIndexOf(QLatin1Char('.')));
    if (dot < 0)
        return filename + QStringLiteral(".v") + version;
    return filename.left(dot) + QStringLiteral(".v") + version + filename.mid(dot);
}

QString RRepository::FormFilename(const RChangeRecord* record)
{
    return FormFilename(record->filename, record->version);
}

QString RRepository::FormDiffFilename(const QString& filename, const QString& fromVersion, const QString& toVersion)
{
    const int dot = int(filename.lastIndexOf(QLatin1Char('.')));
    const QString stem = dot < 0 ? filename : filename.left(dot);
    const QString ext = dot < 0 ? QString() : filename.mid(dot);
    return stem + QStringLiteral(".v") + fromVersion + QStringLiteral("-v") + toVersion + ext +
           QStringLiteral(".bdiff");
}

QString RRepository::FormDiffFilename(const RChangeRecord* record)
{
    return FormDiffFilename(record->filename, record->updatesversion, record->version);
}

QString RRepository::FormAlternateFilename(const QString& filename)
{
    const int dot = int(filename.lastIndexOf(QLatin1Char('.')));
    if (dot < 0)
        return filename + QStringLiteral("Template");
    return filename.left(dot) + QStringLiteral("Template") + filename.mid(dot);
}
