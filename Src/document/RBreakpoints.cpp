#include "RBreakpoints.h"

#include "RLinefeeds.h"
#include "RSettingsStream.h"
#include "RStreamBytes.h"

#include <algorithm>

int RBreakpoints::HasBreakpoint(Rint64 line)
{
    const int count = int(fLines.size());
    if (count == 0)
        return 0;
    int i = fHint >= 0 && fHint < count ? fHint : 0;
    // Painting asks line after line, so the answer is usually next to the previous one.
    while (i + 1 < count && fLines[size_t(i) + 1] <= line)
        ++i;
    while (i > 0 && fLines[size_t(i)] > line)
        --i;
    fHint = i;
    return fLines[size_t(i)] == line ? 1 : 0;
}

void RBreakpoints::SetBreakpoint(Rint64 line)
{
    const auto at = std::lower_bound(fLines.begin(), fLines.end(), line);
    if (at != fLines.end() && *at == line)
        return;
    const auto index = at - fLines.begin();
    fLines.insert(at, line);
    fAddresses.insert(fAddresses.begin() + index, -1);
    UpdateLineAddress(int(index));
}

void RBreakpoints::ClearBreakpoint(Rint64 line)
{
    const auto at = std::lower_bound(fLines.begin(), fLines.end(), line);
    if (at != fLines.end() && *at == line)
        RemoveBreakpoint(int(at - fLines.begin()));
}

int RBreakpoints::RemoveBreakpoint(int index)
{
    if (index < 0 || index >= int(fLines.size()))
        return 0;
    fLines.erase(fLines.begin() + index);
    fAddresses.erase(fAddresses.begin() + index);
    return 0;
}

Rint64 RBreakpoints::GetBreakpointLine(int index) const
{
    if (index < 0 || index >= int(fLines.size()))
        return -1;
    return fLines[size_t(index)];
}

void RBreakpoints::ClearBreakpoints()
{
    fLines.clear();
    fAddresses.clear();
    fHint = -1;
}

void RBreakpoints::MoveBreakpoint(int index, Rint64 line)
{
    if (index < 0 || index >= int(fLines.size()))
        return;
    fLines[size_t(index)] = line;
    UpdateLineAddress(index);
    size_t last = size_t(index) + 1;
    while (last < fLines.size() && fLines[last] <= line)
        ++last;
    fLines.erase(fLines.begin() + index + 1, fLines.begin() + Rint64(last));
    fAddresses.erase(fAddresses.begin() + index + 1, fAddresses.begin() + Rint64(last));
}

void RBreakpoints::UpdateLineAddress(int index)
{
    if (index < 0 || index >= int(fLines.size()))
        return;
    fAddresses[size_t(index)] = fLineIndex ? fLineIndex->GetLineAddress(fLines[size_t(index)]) : -1;
}

void RBreakpoints::UpdateAllLineAddresses()
{
    for (int i = 0; i < int(fLines.size()); ++i)
        UpdateLineAddress(i);
}

void RBreakpoints::SetLinefeeds(RLinefeeds* lineIndex)
{
    fLineIndex = lineIndex;
    UpdateAllLineAddresses();
}

Rint64 RBreakpoints::LineOfAddress(Rint64 address) const
{
    return fLineIndex->GetLineNumber(address);
}

bool RBreakpoints::DeleteBytes(Rint64 pos, Rint64 count)
{
    fEditVisits = 0;
    if (!fLineIndex || fLines.empty())
        return false;
    bool changed = false;
    for (int i = int(fLines.size()) - 1; i >= 0; --i) {
        const Rint64 address = fAddresses[size_t(i)];
        if (address < pos)
            break;
        ++fEditVisits;
        if (address < pos + count) {
            RemoveBreakpoint(i);
            changed = true;
            continue;
        }
        fAddresses[size_t(i)] = address - count;
        const Rint64 line = LineOfAddress(address - count);
        changed = changed || line != fLines[size_t(i)];
        fLines[size_t(i)] = line;
    }
    return changed;
}

bool RBreakpoints::InsertBytes(Rint64 pos, Rint64 count)
{
    // A breakpoint exactly at the insertion keeps its line: the text goes in front of it on that line.
    return MoveAfter(pos, count);
}

bool RBreakpoints::ChangeBytes(Rint64 pos, Rint64 count)
{
    Q_UNUSED(count);
    // Overwritten bytes can add or remove line breaks before a breakpoint: its line is counted again.
    return MoveAfter(pos, 0);
}

bool RBreakpoints::MoveAfter(Rint64 pos, Rint64 delta)
{
    fEditVisits = 0;
    if (!fLineIndex || fLines.empty())
        return false;
    bool changed = false;
    for (int i = int(fLines.size()) - 1; i >= 0; --i) {
        if (fAddresses[size_t(i)] <= pos)
            break;
        ++fEditVisits;
        fAddresses[size_t(i)] += delta;
        const Rint64 line = LineOfAddress(fAddresses[size_t(i)]);
        changed = changed || line != fLines[size_t(i)];
        fLines[size_t(i)] = line;
    }
    return changed;
}

int RBreakpoints::Read(FILE* file, int version)
{
    if (version <= kNoBreakpointsUpTo)
        return 0;
    ClearBreakpoints();
    int count = 0;
    if (!R_ReadString(&fName, file) || !R_ReadInt(&count, file))
        return -1;
    if (count <= 0)
        return 0;
    if (Rint64(count) * 8 > R_StreamBytesLeft(file))
        return -1;
    fLines.reserve(size_t(count));
    fAddresses.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        int line = 0;
        int address = 0;
        if (!R_ReadInt(&line, file) || !R_ReadInt(&address, file)) {
            ClearBreakpoints();
            return -1;
        }
        fLines.push_back(line);
        fAddresses.push_back(address);
    }
    // A hand-edited record may be out of order; the lookups need it sorted and unique.
    if (!std::is_sorted(fLines.begin(), fLines.end()) ||
        std::adjacent_find(fLines.begin(), fLines.end()) != fLines.end()) {
        std::sort(fLines.begin(), fLines.end());
        fLines.erase(std::unique(fLines.begin(), fLines.end()), fLines.end());
        fAddresses.assign(fLines.size(), -1);
    }
    // Addresses read are placeholders until a line index is attached.
    UpdateAllLineAddresses();
    return 0;
}

int RBreakpoints::Write(FILE* file, int version) const
{
    Q_UNUSED(version);
    bool ok = R_WriteString(fName, file) && R_WriteInt(int(fLines.size()), file);
    for (size_t i = 0; ok && i < fLines.size(); ++i)
        ok = R_WriteInt(int(fLines[i]), file) && R_WriteInt(int(fAddresses[i]), file);
    return ok ? 0 : -1;
}
