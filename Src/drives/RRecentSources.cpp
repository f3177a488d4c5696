#include "RRecentSources.h"

#include "RFileDrive.h"
#include "RProcess.h"
#include "RStandardPaths.h"

#include <QSettings>
#include <vector>

namespace {

struct Entry
{
    QString name;
    RRecentSources::Record record;
};

QString StorePath()
{
    return RStandardPaths::GetConfigDir(true) + QStringLiteral("RecentSources.ini");
}

// Newest first.
std::vector<Entry> Load()
{
    QSettings store(StorePath(), QSettings::IniFormat);
    std::vector<Entry> entries;
    const int count = store.beginReadArray(QStringLiteral("Sources"));
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        Entry entry{
            store.value(QStringLiteral("Name")).toString(),
            {store.value(QStringLiteral("Identity")).toString(), store.value(QStringLiteral("ReadOnly")).toBool()}};
        if (!entry.name.isEmpty())
            entries.push_back(entry);
    }
    store.endArray();
    return entries;
}

void Save(const std::vector<Entry>& entries)
{
    QSettings store(StorePath(), QSettings::IniFormat);
    store.remove(QStringLiteral("Sources"));
    store.beginWriteArray(QStringLiteral("Sources"), int(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        store.setArrayIndex(int(i));
        store.setValue(QStringLiteral("Name"), entries[i].name);
        store.setValue(QStringLiteral("Identity"), entries[i].record.identity);
        store.setValue(QStringLiteral("ReadOnly"), entries[i].record.readOnly);
    }
    store.endArray();
}

// Drops the entry of the name; true when there was one.
bool Drop(std::vector<Entry>& entries, const QString& name)
{
    const auto size = entries.size();
    std::erase_if(entries, [&name](const Entry& entry) { return entry.name == name; });
    return entries.size() != size;
}

} // namespace

bool RRecentSources::Find(const QString& name, Record* record)
{
    for (const Entry& entry : Load()) {
        if (entry.name == name) {
            if (record)
                *record = entry.record;
            return true;
        }
    }
    return false;
}

void RRecentSources::Remember(const QString& name, const Record& record)
{
    std::vector<Entry> entries = Load();
    Drop(entries, name);
    entries.insert(entries.begin(), Entry{name, record});
    if (entries.size() > size_t(kMaxRecords))
        entries.resize(size_t(kMaxRecords));
    Save(entries);
}

void RRecentSources::Forget(const QString& name)
{
    std::vector<Entry> entries = Load();
    if (Drop(entries, name))
        Save(entries);
}

QString RRecentSources::ProcessIdentity(const RProcess& process)
{
    return QString::number(process.GetProcessID()) + QLatin1Char(' ') + QString::number(process.GetStartTime());
}

QString RRecentSources::DriveIdentity(const QString& name)
{
    return RFileDrive::GetDeviceIdentity(name);
}
