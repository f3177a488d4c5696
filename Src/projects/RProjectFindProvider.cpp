#include "RProjectFindProvider.h"

#include "RMainThreadCall.h"
#include "RProject.h"
#include "RProjectRecord.h"

#include <utility>

namespace {

// The installed one, main thread only.
std::shared_ptr<RProjectFindProvider> gInstalled;

} // namespace

int RProjectFindProvider::IsProjectOpen()
{
    int open = 0;
    RMainThreadCall::Run(nullptr, [&] { open = fProject ? 1 : 0; });
    return open;
}

int RProjectFindProvider::GetRecords(const RProjectRecord* folder, std::vector<RFindProjectEntry>* entries)
{
    int result = -1;
    RMainThreadCall::Run(nullptr, [&] {
        // A folder removed while the walk was elsewhere is not read: its pointer may name freed memory.
        if (!fProject || !entries || (folder && fProject->FindRecord(folder, nullptr) < 0))
            return;
        entries->clear();
        const int count = fProject->GetNumRecords(folder);
        for (int i = 0; i < count; ++i) {
            const RProjectRecord* record = fProject->GetRecord(i, folder);
            if (!record)
                continue;
            RFindProjectEntry entry;
            switch (record->kind) {
            case RProjectRecord::kFile:
                entry.kind = RFindProjectEntry::kFile;
                entry.path = record->name;
                break;
            case RProjectRecord::kFolder:
                entry.kind = RFindProjectEntry::kFolder;
                entry.path = record->name;
                entry.folder = record;
                break;
            default:
                entry.kind = RFindProjectEntry::kDirectory;
                entry.path = record->directory;
                entry.masks = record->filter.isEmpty() ? QStringLiteral("*") : record->filter;
                entry.subdirectories = record->includeSubFolders ? 1 : 0;
                break;
            }
            entries->push_back(std::move(entry));
        }
        result = 0;
    });
    return result;
}

void RProjectFindProvider::Detach()
{
    fProject = nullptr;
}

void RProjectFindProvider::Install(RProject* project)
{
    if (gInstalled)
        gInstalled->Detach();
    gInstalled = std::make_shared<RProjectFindProvider>(project);
    R_SetFindProjectProvider(gInstalled);
}
