#include "RHistoryList.h"

#include "RSettingsStream.h"
#include "RStreamBytes.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// For a list that was itself given no limit before a damaged one was read.
constexpr int kFallbackLimit = 64;

} // namespace

RHistoryList::RHistoryList(int maxSize) : sizeLimit(maxSize) {}

int RHistoryList::Find(const QString& text) const
{
    const Qt::CaseSensitivity sensitivity = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int i = 0; i < entries.GetCount(); i++) {
        if (entries.Get(i)->compare(text, sensitivity) == 0)
            return i;
    }
    return -1;
}

void RHistoryList::Add(const QString& text)
{
    const int found = Find(text);
    if (found >= 0)
        entries.Delete(found);
    entries.Insert(0, &text);
    Trim();
}

void RHistoryList::Delete(int index)
{
    if (index >= 0 && index < entries.GetCount())
        entries.Delete(index);
}

int RHistoryList::Delete(const QString& text)
{
    const int found = Find(text);
    if (found < 0)
        return 0;
    entries.Delete(found);
    return 1;
}

void RHistoryList::Clear()
{
    for (int i = entries.GetCount() - 1; i >= 0; i--)
        entries.Delete(i);
}

void RHistoryList::SetMaxSize(int maxSize)
{
    sizeLimit = maxSize;
    Trim();
}

QString RHistoryList::Get(int index) const
{
    return index >= 0 && index < entries.GetCount() ? *entries.Get(index) : QString();
}

int RHistoryList::AddToCombo(QComboBox* combo, int keepText) const
{
    QLineEdit* edit = combo->lineEdit();
    const QString kept = keepText && edit ? edit->text() : QString();
    combo->clear();
    for (int i = 0; i < entries.GetCount(); i++)
        combo->addItem(*entries.Get(i));
    if (keepText && edit)
        edit->setText(kept);
    return 0;
}

QStringList RHistoryList::ToStringList() const
{
    QStringList list;
    list.reserve(entries.GetCount());
    for (int i = 0; i < entries.GetCount(); i++)
        list << *entries.Get(i);
    return list;
}

int RHistoryList::Read(FILE* f)
{
    if (!R_ReadList(&entries, f))
        return -1;
    int limit = 0;
    if (!R_ReadInt(&limit, f)) {
        Trim();
        return -1;
    }
    // A limit of zero or below can only come from damage: it would empty the list on the next Add, or, ignored,
    // leave every entry that was read beyond any limit. The list keeps the limit it has, which is its default
    // (the one it was made with or given when the settings were reset).
    SetMaxSize(limit > 0 ? limit : sizeLimit > 0 ? sizeLimit : kFallbackLimit);
    return 0;
}

int RHistoryList::ReadBounded(FILE* f)
{
    const long at = std::ftell(f);
    int count = 0;
    if (at < 0 || !R_ReadInt(&count, f))
        return -1;
    const Rint64 left = R_StreamBytesLeft(f);
    std::fseek(f, at, SEEK_SET);
    // Every entry takes at least its 4-byte length, and the size limit follows the entries.
    if (count < 0 || Rint64(count) * 4 + 4 > left)
        return -1;
    return Read(f);
}

int RHistoryList::Write(FILE* f) const
{
    R_WriteList(entries, f);
    R_WriteInt(sizeLimit, f);
    return 0;
}

void RHistoryList::Trim()
{
    const int keep = sizeLimit < 0 ? 0 : sizeLimit;
    while (entries.GetCount() > keep)
        entries.Delete(entries.GetCount() - 1);
}
