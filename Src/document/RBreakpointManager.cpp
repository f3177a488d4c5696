#include "RBreakpointManager.h"

#include "RSettingsStream.h"
#include "RStreamBytes.h"

RBreakpoints* RBreakpointManager::GetBreakpointsForFile(const QString& name, int create)
{
    for (const auto& file : fFiles)
        if (file->GetName() == name)
            return file.get();
    if (!create)
        return nullptr;
    fFiles.push_back(std::make_unique<RBreakpoints>(name));
    return fFiles.back().get();
}

bool RBreakpointManager::HaveBreakpoints() const
{
    for (const auto& file : fFiles)
        if (file->GetNumBreakpoints() > 0)
            return true;
    return false;
}

void RBreakpointManager::ClearAllBreakpoints()
{
    for (const auto& file : fFiles)
        file->ClearBreakpoints();
}

RBreakpoints* RBreakpointManager::GetFile(int index) const
{
    return index >= 0 && index < int(fFiles.size()) ? fFiles[size_t(index)].get() : nullptr;
}

void RBreakpointManager::SetCursorLineBreakpoint(const QString& name, Rint64 line)
{
    if (!fCursorLine)
        fCursorLine = std::make_unique<RBreakpoints>();
    fCursorLine->SetName(name);
    fCursorLine->ClearBreakpoints();
    fCursorLine->SetBreakpoint(line);
}

RBreakpoints* RBreakpointManager::GetCursorLineBreakpointForFile(const QString& name) const
{
    return fCursorLine && fCursorLine->GetName() == name ? fCursorLine.get() : nullptr;
}

int RBreakpointManager::Read(FILE* file, int version)
{
    if (version <= RBreakpoints::kNoBreakpointsUpTo)
        return 0;
    ClearAllBreakpoints();
    int count = 0;
    if (!R_ReadInt(&count, file))
        return -1;
    // Each record holds at least its name's length and its count.
    if (count < 0 || Rint64(count) * 8 > R_StreamBytesLeft(file))
        return -1;
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<RBreakpoints>();
        if (entry->Read(file, version) != 0)
            return -1;
        fFiles.push_back(std::move(entry));
    }
    return 0;
}

int RBreakpointManager::Write(FILE* file, int version) const
{
    if (!R_WriteInt(int(fFiles.size()), file))
        return -1;
    for (const auto& entry : fFiles)
        if (entry->Write(file, version) != 0)
            return -1;
    return 0;
}
