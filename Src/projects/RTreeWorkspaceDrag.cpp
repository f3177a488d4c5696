// Drag and drop inside and between workspace trees: one entry per dragged row (kind, row, name, record identity),
// big-endian, read back until the data ends. A record identity is honoured only when it names a live record of the
// project loaded here; anything else is added by name.

#include "FormEdit.h"
#include "RFile.h"
#include "RMessages.h"
#include "RProject.h"
#include "RTreeWorkspace.h"
#include "RWorkspaceLink.h"
#include "RWorkspaceTreeWidgetItem.h"

#include <QDataStream>
#include <QMimeData>

namespace {

// A string as QDataStream writes it, its length checked against the bytes left first, so that a hostile count
// allocates nothing: false when the entry is cut short.
bool ReadName(QDataStream& in, QString& name)
{
    quint32 size = 0;
    in >> size;
    if (in.status() != QDataStream::Ok)
        return false;
    if (size == 0xFFFFFFFFu) {
        name = QString();
        return true;
    }
    if ((size & 1u) || qint64(size) > in.device()->bytesAvailable())
        return false;
    QByteArray raw(qsizetype(size), Qt::Uninitialized);
    if (in.readRawData(raw.data(), int(size)) != int(size))
        return false;
    name.resize(qsizetype(size / 2));
    for (qsizetype i = 0; i < name.size(); ++i)
        name[i] = QChar(char16_t((uchar(raw[2 * i]) << 8) | uchar(raw[2 * i + 1])));
    return true;
}

} // namespace

QStringList RTreeWorkspace::mimeTypes() const
{
    return {kMimeType};
}

QMimeData* RTreeWorkspace::mimeData(const QList<QTreeWidgetItem*>&) const
{
    const QList<QTreeWidgetItem*> selection = SelectedItemsInOrder();
    if (selection.isEmpty())
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (auto it = selection.crbegin(); it != selection.crend(); ++it) {
        QTreeWidgetItem* row = *it;
        const int kind = GetNodeType(row);
        if (kind == kNodeHeader)
            continue;
        QString name = row->text(1);
        if (kind == kNodeOpen && fLink) {
            if (TFormEdit* page = fLink->FindEditPtr(row->text(0)); page && page->GetFile())
                name = page->GetFile()->GetName();
        }
        const QTreeWidgetItem* parent = row->parent();
        const int index = parent ? parent->indexOfChild(row) : indexOfTopLevelItem(row);
        const RProjectRecord* record = GetProjectRecord(row);
        out << qint32(kind) << qint32(index) << name << qint64(record ? record->GetId() : 0);
    }
    auto* data = new QMimeData;
    data->setData(kMimeType, bytes);
    return data;
}

RProjectRecord* RTreeWorkspace::FindRecordById(quint64 id) const
{
    RProjectRecord* record = RProjectRecord::FromId(id);
    if (!record || !fProject || fProject->FindRecord(record, nullptr) < 0)
        return nullptr;
    return record;
}

bool RTreeWorkspace::dropMimeData(QTreeWidgetItem* target, int index, const QMimeData* data, Qt::DropAction)
{
    if (!data || !data->hasFormat(kMimeType))
        return true;
    int t = GetNodeType(target);
    if (t <= 0)
        t = GetHeaderNodeType(target);
    if (t == -1)
        return false;
    RProjectRecord* dropRecord = nullptr;
    RProjectRecord* dropParent = nullptr;
    if (t == kNodeProject) {
        dropRecord = GetProjectRecord(target);
        dropParent = GetProjectRecord(target->parent());
        if (!dropRecord && target != fHeaders[kNodeProject])
            return false;
        if (!fProject) {
            R_ShowStatusWarning(QStringLiteral("Could not add to project since no project was loaded."));
            return false;
        }
    }
    const QByteArray bytes = data->data(kMimeType);
    QDataStream in(bytes);
    bool moved = false;
    int added = 0;
    RProjectRecord* lastRecord = nullptr;
    bool lastHadRecord = false;
    while (!in.atEnd()) {
        qint32 kind = 0;
        qint32 row = 0;
        QString name;
        qint64 id = 0;
        in >> kind >> row;
        if (in.status() != QDataStream::Ok || !ReadName(in, name))
            break;
        in >> id;
        if (in.status() != QDataStream::Ok)
            break;
        RProjectRecord* record = FindRecordById(quint64(id));
        lastHadRecord = record != nullptr;
        lastRecord = record;
        switch (t) {
        case kNodeOpen:
            if ((!record || record->kind == RProjectRecord::kFile) && fLink && !name.isEmpty())
                fLink->ShowFile(name);
            break;
        case kNodeFavorite:
            if (!name.isEmpty())
                AddToFavorites(name);
            break;
        case kNodeProject:
            if (kind == kNodeProject && record) {
                if (fProject->MoveRecord(record, dropRecord, index, dropParent) >= 0)
                    moved = true;
            } else if (!name.isEmpty() && fProject->AddRecord(name, dropRecord, index, dropParent) >= 0) {
                ++added;
            }
            break;
        default:
            break;
        }
    }
    if (t == kNodeProject && (moved || added > 0)) {
        if (fLink) {
            fLink->ProjectSetModified(1, 1);
            fLink->UpdateProject();
        } else {
            UpdateProject(fProject);
        }
        if (lastHadRecord)
            SelectProjectNode(lastRecord);
    }
    return true;
}
