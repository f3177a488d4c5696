#include "RProjectRecord.h"

#include <QHash>
#include <QRandomGenerator>
#include <utility>
#include <vector>

namespace {

// Never destroyed: a record that outlives the statics still takes itself out.
QHash<uint64_t, RProjectRecord*>& LiveRecords()
{
    static auto* records = new QHash<uint64_t, RProjectRecord*>;
    return *records;
}

uint64_t NextId()
{
    static const uint64_t salt = uint64_t(QRandomGenerator::system()->generate() | 1u) << 32;
    static uint32_t count = 0;
    return salt | ++count;
}

} // namespace

RProjectRecord::RProjectRecord() = default;

uint64_t RProjectRecord::GetId() const
{
    // Drawn on first request: a project of many files registers only the few records dragged.
    if (!fId) {
        fId = NextId();
        LiveRecords().insert(fId, const_cast<RProjectRecord*>(this));
    }
    return fId;
}

RProjectRecord* RProjectRecord::FromId(uint64_t id)
{
    return id ? LiveRecords().value(id, nullptr) : nullptr;
}

RProjectRecord::~RProjectRecord()
{
    if (fId)
        LiveRecords().remove(fId);
    std::vector<RList*> pending;
    if (children)
        pending.push_back(std::exchange(children, nullptr));
    while (!pending.empty()) {
        RList* list = pending.back();
        pending.pop_back();
        for (int i = 0; i < list->GetCount(); ++i) {
            auto* child = static_cast<RProjectRecord*>(list->Get(i));
            // Detached first, so this delete never descends.
            if (child->children)
                pending.push_back(std::exchange(child->children, nullptr));
            delete child;
        }
        delete list;
    }
}
