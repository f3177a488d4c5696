#include "FormRepository.h"
#include "FormRepositoryAsk.h"
#include "FormRepositoryTerms.h"
#include "RListUInt64.h"
#include "RRepository.h"
#include "RRepositoryFrame.h"

#include <QStringList>

QList<RRepositoryOffer::Record> RRepository::MatchFilename(int type, const QString& fileName,
                                                           const unsigned char* bytes, int count)
{
    RListUInt64 ids;
    MatchFilename(type, fileName, bytes, count, ids);
    QList<Record> matches;
    for (int i = 0; i < ids.GetCount(); ++i) {
        const RChangeRecord* record = FindChangeRecord(int(ids.Get(i)), 0);
        if (record)
            matches << Record{record->id, record->type, record->filename, record->filemask, record->idbytes.toUtf8()};
    }
    return matches;
}

int RRepository::Install(const Record& record)
{
    return Install(record.id, 1, 0, nullptr);
}

void RRepository::Ignore(const Record& record, int ignore)
{
    Ignore(record.id, ignore);
}

int RRepository::AskToInstall(int type, const QString& fileName, const QList<Record>& matches, Record* selected)
{
    if (!FormRepositoryAsk)
        FormRepositoryAsk =
            new TFormRepositoryAsk(fFrame ? fFrame->GetDialogParent() : nullptr,
                                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FormRepositoryAsk->SetRepository(this);
    RListUInt64 ids;
    for (const Record& match : matches)
        ids.Add(Ruint64(match.id));
    FormRepositoryAsk->Setup(type, ids, fileName);
    const int answer = FormRepositoryAsk->exec();
    if (answer == 1 && selected) {
        const int id = FormRepositoryAsk->GetSelectedRecord();
        for (const Record& match : matches)
            if (match.id == id)
                *selected = match;
    }
    return answer;
}

int RRepository::AskToAcceptTerms(int installing)
{
    return TFormRepositoryTerms::AskToAcceptTerms(installing ? 0 : 1, fFrame ? fFrame->GetDialogParent() : nullptr);
}

void RRepository::RefreshDialog()
{
    if (FormRepository && FormRepository->isVisible())
        FormRepository->Refresh();
}

QString RRepository::GetRepositoryFilename(int index)
{
    const RChangeRecord* record = FindChangeRecord(index, 0);
    if (!record || (record->type != RChangeRecord::kTemplate && record->type != RChangeRecord::kScript))
        return QString();
    return QStringLiteral("Repository: ") + record->filename + QStringLiteral(" (v") + record->version +
           QStringLiteral(")");
}

QStringList RRepository::GetVersionNames(int index)
{
    QStringList names;
    const RChangeRecord* record = FindChangeRecord(index, 0);
    if (!record)
        return names;
    for (auto it = fChangeRecords.rbegin(); it != fChangeRecords.rend(); ++it) {
        const RChangeRecord* version = it->get();
        if (version->type != record->type || version->filename != record->filename ||
            (version->flags & RChangeRecord::kWithdrawn))
            continue;
        const QString name = GetRepositoryFilename(version->id);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QString RRepository::FetchVersion(const QString& name)
{
    for (auto it = fChangeRecords.rbegin(); it != fChangeRecords.rend(); ++it) {
        RChangeRecord* record = it->get();
        if (GetRepositoryFilename(record->id) != name)
            continue;
        // A copy in the temporary folder, for viewing or comparing only.
        QString path;
        return CheckFileDownloaded(record, path, 1, 1) == 0 ? path : QString();
    }
    return QString();
}
