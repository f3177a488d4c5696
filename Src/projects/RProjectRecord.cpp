#include "RProjectRecord.h"

#include <utility>
#include <vector>

RProjectRecord::~RProjectRecord()
{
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
