#include "RProcess.h"

#include "RListInt.h"
#include "RSettings.h"
#include "RUtilNumber.h"

#include <algorithm>
#include <cstring>
#include <limits>

int RProcess::fStatus = 0;

namespace {

std::unique_ptr<RProcessSource>& Source()
{
    static std::unique_ptr<RProcessSource> source;
    return source;
}

constexpr Ruint64 kAllBits = ~Ruint64(0);

// Membership of a small index list, as a table over the indices that can occur.
std::vector<char> IndexTable(const RListInt* list, int count)
{
    std::vector<char> table(size_t(std::max(count, 0)), 0);
    if (!list)
        return table;
    for (int i = 0; i < list->GetCount(); ++i) {
        const int value = list->Get(i);
        if (value >= 0 && value < count)
            table[size_t(value)] = 1;
    }
    return table;
}

void AppendWord(char* text, const char* word)
{
    if (*text)
        std::strcat(text, "/");
    std::strcat(text, word);
}

} // namespace

RProcess::RProcess(const QString& name, int processId) : fName(name), fProcessID(processId) {}

RProcess::~RProcess()
{
    ClearHeapsAndModules();
}

void RProcess::ClearHeapsAndModules()
{
    fHeaps.reset();
    fModules.reset();
    fViewSize = 0;
    fAllCounted = true;
    fEntries.clear();
    ClearIndex();
}

void RProcess::InstallSource(std::unique_ptr<RProcessSource> source)
{
    Source() = std::move(source);
    fStatus = 0;
}

RProcessSource* RProcess::GetSource()
{
    return Source().get();
}

int RProcess::Initialize()
{
    if (fStatus)
        return 1;
    if (!Source())
        return 0;
    fStatus = 1;
    return 1;
}

void RProcess::Deinitialize()
{
    Source().reset();
    fStatus = 0;
}

RProcessList RProcess::ScanForProcesses()
{
    RProcessList list;
    if (!fStatus)
        Initialize();
    if (fStatus && Source())
        for (const RProcessSource::Entry& entry : Source()->ListProcesses()) {
            list.push_back(std::make_unique<RProcess>(entry.name, entry.id));
            list.back()->SetStartTime(entry.startTime);
        }
    SortListByName(list);
    return list;
}

void RProcess::SortListByName(RProcessList& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->fName, b->fName, Qt::CaseInsensitive) < 0;
    });
}

void RProcess::SortListById(RProcessList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->fProcessID < b->fProcessID; });
}

RProcess* RProcess::MatchProcessID(const RProcessList& list, int processId)
{
    for (const auto& process : list)
        if (process->fProcessID == processId)
            return process.get();
    return nullptr;
}

RProcess* RProcess::MatchProcessName(const RProcessList& list, const QString& name)
{
    for (const auto& process : list)
        if (QString::compare(process->fName, name, Qt::CaseInsensitive) == 0)
            return process.get();
    return nullptr;
}

void RProcess::RemovePathInfo(QString& name)
{
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
}

std::unique_ptr<std::vector<RProcessHeap>> RProcess::ScanProcessForHeaps(int processId)
{
    RProcessSource* source = Source().get();
    if (!source)
        return nullptr;
    auto heaps = std::make_unique<std::vector<RProcessHeap>>();
    if (!source->ListHeaps(processId, *heaps))
        return nullptr;
    return heaps;
}

std::unique_ptr<std::vector<RProcessModule>> RProcess::ScanProcessForModules(int processId)
{
    auto modules = std::make_unique<std::vector<RProcessModule>>();
    if (RProcessSource* source = Source().get())
        *modules = source->ListModules(processId);
    return modules;
}

int RProcess::ReadHeapsAndModules()
{
    ClearHeapsAndModules();
    fHeaps = ScanProcessForHeaps(fProcessID);
    fModules = ScanProcessForModules(fProcessID);
    SortModules();
    // Modules and local starts in the same pass that keeps the invariants: a million heaps are 32 MB, and each pass
    // over them reads them from memory again.
    KeepHeapInvariants();
    return GetNumHeaps();
}

void RProcess::KeepHeapInvariants()
{
    BeginLocalStarts();
    if (!fHeaps)
        return;
    const ModuleMap modules = MakeModuleMap();
    Rint64 running = 0;
    std::vector<RProcessHeap>& heaps = *fHeaps;
    const auto byAddress = [](const RProcessHeap& a, const RProcessHeap& b) { return a.startAddress < b.startAddress; };
    if (!std::is_sorted(heaps.begin(), heaps.end(), byAddress))
        std::stable_sort(heaps.begin(), heaps.end(), byAddress);
    size_t kept = 0;
    Ruint64 end = 0;
    Ruint64 viewTotal = 0;
    const Ruint64 viewLimit = Ruint64(std::numeric_limits<Rint64>::max());
    for (RProcessHeap& heap : heaps) {
        const bool wraps = heap.size > kAllBits - heap.startAddress;
        const bool overlaps = kept > 0 && heap.startAddress < end;
        const bool tooLarge = heap.IsCounted() && heap.size > viewLimit - viewTotal;
        if (heap.size == 0 || wraps || overlaps || tooLarge)
            continue;
        end = heap.startAddress + heap.size;
        if (heap.IsCounted())
            viewTotal += heap.size;
        RProcessHeap& keep = heaps[kept++];
        keep = heap;
        keep.module = ModuleOf(modules, keep);
        AddLocalStart(keep, running);
    }
    heaps.resize(kept);
    EndLocalStarts(running);
}

void RProcess::SortModules()
{
    if (!fModules)
        return;
    std::stable_sort(fModules->begin(), fModules->end(),
                     [](const RProcessModule& a, const RProcessModule& b) { return a.baseAddress < b.baseAddress; });
}

RProcess::ModuleMap RProcess::MakeModuleMap() const
{
    // The first module in list order that holds a heap is the first whose running maximum of ends reaches the
    // heap's end, provided it starts at or before the heap; both searches are binary over the sorted list.
    const int moduleCount = GetNumModules();
    ModuleMap map;
    map.bases.resize(static_cast<size_t>(moduleCount));
    map.reach.resize(static_cast<size_t>(moduleCount));
    Ruint64 running = 0;
    for (int i = 0; i < moduleCount; ++i) {
        const RProcessModule& module = (*fModules)[size_t(i)];
        const Ruint64 moduleEnd =
            module.size > kAllBits - module.baseAddress ? kAllBits : module.baseAddress + module.size;
        running = std::max(running, moduleEnd);
        map.bases[size_t(i)] = module.baseAddress;
        map.reach[size_t(i)] = running;
    }
    return map;
}

int RProcess::ModuleOf(const ModuleMap& map, const RProcessHeap& heap)
{
    const Ruint64 heapEnd = heap.startAddress + heap.size;
    const auto last = std::upper_bound(map.bases.begin(), map.bases.end(), heap.startAddress);
    if (last == map.bases.begin())
        return -1;
    const size_t lastIndex = size_t(last - map.bases.begin()) - 1;
    const auto first = std::lower_bound(map.reach.begin(), map.reach.begin() + Rint64(lastIndex) + 1, heapEnd);
    return first != map.reach.begin() + Rint64(lastIndex) + 1 ? int(first - map.reach.begin()) : -1;
}

int RProcess::MapHeapsToModules()
{
    if (!fHeaps)
        return 0;
    const ModuleMap modules = MakeModuleMap();
    for (RProcessHeap& heap : *fHeaps)
        heap.module = ModuleOf(modules, heap);
    return GetNumHeaps();
}

void RProcess::BeginLocalStarts()
{
    fViewSize = 0;
    fAllCounted = true;
    fEntries.clear();
    ClearIndex();
    if (fHeaps)
        fEntries.reserve(fHeaps->size());
}

void RProcess::AddLocalStart(RProcessHeap& heap, Rint64& running)
{
    if (heap.IsCounted()) {
        heap.localStart = running;
        running += Rint64(heap.size);
    } else {
        heap.localStart = 0;
        fAllCounted = false;
    }
    if (fAllCounted)
        fEntries.push_back(ViewEntry{heap.localStart, heap.startAddress});
}

void RProcess::EndLocalStarts(Rint64 running)
{
    // Only the look-ups of a view whose heaps are all counted read the entries.
    if (!fAllCounted)
        fEntries.clear();
    fViewSize = running;
    if (fHeaps)
        MapIndex();
}

int RProcess::MapLocalStarts()
{
    BeginLocalStarts();
    if (!fHeaps)
        return 0;
    Rint64 running = 0;
    for (RProcessHeap& heap : *fHeaps)
        AddLocalStart(heap, running);
    EndLocalStarts(running);
    return GetNumHeaps();
}

void RProcess::ClearIndex()
{
    fIndex.Reset();
    fLines = nullptr;
    fLineCount = 0;
    fAddressLines = nullptr;
}

bool RProcess::SliceEntries(size_t first, int count, int& heap, quint16* entries) const
{
    const int heaps = GetNumHeaps();
    const Ruint64 sliceSize = Ruint64(1) << fSliceShift;
    const size_t slices = size_t(Ruint64(fViewSize - 1) >> fSliceShift) + 1;
    constexpr int kMaxRank = (1 << (16 - kSplitBits)) - 1;
    const int base = heap;
    bool exact = true;
    for (int j = 0; j < count; ++j) {
        const size_t i = first + size_t(j);
        const Rint64 start = Rint64(Ruint64(i) << fSliceShift);
        while (heap + 1 < heaps && fEntries[size_t(heap) + 1].localStart <= start)
            ++heap;
        entries[j] = 0;
        if (i >= slices)
            continue;
        int starts = 0;
        while (starts < 2 && heap + 1 + starts < heaps &&
               Ruint64(fEntries[size_t(heap + 1 + starts)].localStart - start) < sliceSize)
            ++starts;
        // The rank counts the starts on slice boundaries too: it is the distance from the line's first heap.
        exact = exact && starts < 2 && heap - base <= kMaxRank;
        if (!exact) {
            entries[j] = kSplitSearch;
            continue;
        }
        quint16 split = 0;
        if (starts == 1)
            split = quint16((Ruint64(fEntries[size_t(heap) + 1].localStart - start) >> fSplitShift) + 1);
        entries[j] = quint16(((heap - base) << kSplitBits) | split);
    }
    return exact;
}

void RProcess::MapIndex()
{
    ClearIndex();
    const int count = GetNumHeaps();
    if (!fAllCounted || count < 2 || fViewSize == 0)
        return;
    // The narrowest power-of-two slices of which there are no more than twice the heaps. A distance inside a slice
    // fits 32 bits while the slices are no larger than 2^31 bytes.
    const Ruint64 last = Ruint64(fViewSize - 1);
    fSliceShift = 0;
    while ((last >> fSliceShift) >= 2 * Ruint64(count))
        ++fSliceShift;
    if (fSliceShift > 31)
        return;
    // Units small enough that a distance in units plus one stays below kSplitSearch.
    fSplitShift = std::max(0, fSliceShift - (kSplitBits - 1));
    const size_t slices = size_t(last >> fSliceShift) + 1;
    const size_t lines = (slices - 1) / kSlicesPerLine + 1;
    const size_t addressLines = (slices - 1) / kSlicesPerAddressLine + 1;
    fIndex = RHugePageBuffer(lines * sizeof(SliceLine) + addressLines * sizeof(AddressLine));
    fLines = static_cast<SliceLine*>(fIndex.Data());
    fLineCount = lines;
    fAddressLines = reinterpret_cast<AddressLine*>(fLines + lines);

    int heap = 0;
    for (size_t l = 0; l < lines; ++l) {
        SliceLine& line = fLines[l];
        const size_t first = l * kSlicesPerLine;
        while (heap + 1 < count && fEntries[size_t(heap) + 1].localStart <= Rint64(Ruint64(first) << fSliceShift))
            ++heap;
        line.heap = quint32(heap);
        SliceEntries(first, kSlicesPerLine, heap, line.slices);
    }
    heap = 0;
    for (size_t l = 0; l < addressLines; ++l)
        MapAddressLine(fAddressLines[l], l * kSlicesPerAddressLine, heap);
}

void RProcess::MapAddressLine(AddressLine& line, size_t first, int& heap) const
{
    line.shift = kAddressLineSlow;
    const int count = GetNumHeaps();
    const Ruint64 sliceSize = Ruint64(1) << fSliceShift;
    const size_t slices = size_t(Ruint64(fViewSize - 1) >> fSliceShift) + 1;
    const auto advance = [&](Rint64 position) {
        while (heap + 1 < count && fEntries[size_t(heap) + 1].localStart <= position)
            ++heap;
    };
    advance(Rint64(Ruint64(first) << fSliceShift));
    // The offsets the fields hold: the line's first heap's, then that of the heap at each slice's last byte.
    Ruint64 offsets[kSlicesPerAddressLine + 1];
    offsets[0] = HeapOffset(heap);
    int last = heap;
    for (int j = 0; j < kSlicesPerAddressLine; ++j) {
        const size_t i = first + size_t(j);
        line.splits[j] = 0;
        offsets[j + 1] = offsets[j];
        if (i >= slices)
            continue;
        const Rint64 start = Rint64(Ruint64(i) << fSliceShift);
        advance(start);
        const bool onFirstByte = heap != last;
        int starts = 0;
        while (starts < 2 && heap + 1 + starts < count &&
               Ruint64(fEntries[size_t(heap + 1 + starts)].localStart - start) < sliceSize)
            ++starts;
        // Before a start inside the slice a lookup takes the heap at the last byte of the slice before, which a
        // start on the slice's first byte would have ended; the line's first slice has the line's own heap.
        if (starts > 1 || (starts == 1 && onFirstByte && j > 0))
            return;
        if (starts == 1) {
            const Ruint64 distance = Ruint64(fEntries[size_t(heap) + 1].localStart - start);
            line.splits[j] = quint8(AddressUnit(distance, fSliceShift) + 1);
        }
        if (heap + starts != last) {
            last = heap + starts;
            offsets[j + 1] = HeapOffset(last);
        }
    }
    // Offsets grow with the heaps (the address gaps add up): the differences are never negative, and the last is
    // the largest.
    const Ruint64 base = offsets[0];
    Ruint64 bits = 0;
    for (int r = 1; r <= kSlicesPerAddressLine; ++r)
        bits |= offsets[r] - base;
    const int shift = bits ? __builtin_ctzll(bits) : 0;
    if (((offsets[kSlicesPerAddressLine] - base) >> shift) >> kOffsetBits)
        return;
    std::memset(line.offsets, 0, sizeof line.offsets);
    for (int r = 1; r <= kSlicesPerAddressLine; ++r) {
        const unsigned pair = unsigned((offsets[r] - base) >> shift) << (r * kOffsetBits & 7);
        line.offsets[r * kOffsetBits >> 3] |= quint8(pair);
        line.offsets[(r * kOffsetBits >> 3) + 1] |= quint8(pair >> 8);
    }
    line.base = base;
    line.shift = quint8(shift);
}

inline int RProcess::FindCountedHeap(Rint64 position) const
{
    const size_t slice = size_t(Ruint64(position) >> fSliceShift);
    const size_t lineIndex = slice / kSlicesPerLine;
    const SliceLine& line = fLines[lineIndex];
    const quint16 entry = line.slices[slice - lineIndex * kSlicesPerLine];
    const quint16 split = entry & kSplitMask;
    if (split == kSplitSearch) [[unlikely]] {
        const int last = lineIndex + 1 < fLineCount ? int(fLines[lineIndex + 1].heap) : GetNumHeaps() - 1;
        return SearchHeap(position, int(line.heap), last);
    }
    const int heap = int(line.heap) + (entry >> kSplitBits);
    const Ruint64 inSlice = Ruint64(position) & ((Ruint64(1) << fSliceShift) - 1);
    const Ruint64 units = (inSlice >> fSplitShift) + 1;
    // Inside the unit of the next start the start itself decides.
    if (units == split) [[unlikely]]
        return heap + int(fEntries[size_t(heap) + 1].localStart <= position);
    return heap + int(split != 0 && units > split);
}

int RProcess::SearchHeap(Rint64 position, int first, int last) const
{
    const auto begin = fEntries.begin() + first + 1;
    const auto after = std::upper_bound(begin, fEntries.begin() + last + 1, position,
                                        [](Rint64 value, const ViewEntry& entry) { return value < entry.localStart; });
    return int(after - fEntries.begin()) - 1;
}

Rint64 RProcess::MapLocalAddressToPhysical(Rint64 position) const
{
    const int count = GetNumHeaps();
    if (count == 0 || position < 0)
        return -1;
    if (fAllCounted) {
        // Counted heaps lie end to end, so the heap found holds every position of the view.
        if (position >= fViewSize)
            return -1;
        if (!fLines)
            return Rint64(Ruint64(position) + HeapOffset(SearchHeap(position, 0, count - 1)));
        const size_t slice = size_t(Ruint64(position) >> fSliceShift);
        const size_t lineIndex = slice / kSlicesPerAddressLine;
        const AddressLine& line = fAddressLines[lineIndex];
        const int j = int(slice - lineIndex * kSlicesPerAddressLine);
        const unsigned split = line.splits[j];
        const unsigned unit = AddressUnit(Ruint64(position) & ((Ruint64(1) << fSliceShift) - 1), fSliceShift) + 1;
        if (line.shift == kAddressLineSlow || unit == split) [[unlikely]]
            return Rint64(Ruint64(position) + HeapOffset(FindCountedHeap(position)));
        // Before the slice's start the heap is the one at the last byte of the slice before.
        const int field = j + int(unit > split);
        return Rint64(Ruint64(position) + line.base + (LineOffset(line, field) << line.shift));
    }
    const std::vector<RProcessHeap>& heaps = *fHeaps;
    for (int i = count - 1; i >= 0; --i) {
        const RProcessHeap& heap = heaps[size_t(i)];
        if (heap.localStart <= position && Ruint64(position - heap.localStart) < heap.size)
            return Rint64(Ruint64(position - heap.localStart) + heap.startAddress);
    }
    return -1;
}

Rint64 RProcess::MapPhysicalAddressToLocal(Rint64 address) const
{
    if (GetNumHeaps() == 0)
        return -1;
    // The heaps are disjoint and sorted by address, so at most one holds it.
    const Ruint64 value = Ruint64(address);
    const std::vector<RProcessHeap>& heaps = *fHeaps;
    const auto after = std::upper_bound(heaps.begin(), heaps.end(), value,
                                        [](Ruint64 v, const RProcessHeap& heap) { return v < heap.startAddress; });
    if (after == heaps.begin())
        return -1;
    const RProcessHeap& heap = *(after - 1);
    if (value - heap.startAddress >= heap.size)
        return -1;
    return Rint64(value - heap.startAddress) + heap.localStart;
}

int RProcess::FindHeap(Rint64 position) const
{
    const int count = GetNumHeaps();
    if (count == 0)
        return -1;
    if (count == 1)
        return 0;
    if (fAllCounted) {
        if (position <= 0)
            return 0;
        if (position >= fViewSize)
            return count - 1;
        return fLines ? FindCountedHeap(position) : SearchHeap(position, 0, count - 1);
    }
    const std::vector<RProcessHeap>& starts = *fHeaps;
    int low = 0;
    int high = count - 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const Rint64 start = starts[size_t(middle)].localStart;
        if (start == position)
            return middle;
        if (position > start)
            low = middle + 1;
        else
            high = middle - 1;
    }
    if (low <= 0)
        return 0;
    if (low > count - 1)
        low = count - 1;
    if (position < starts[size_t(low)].localStart)
        --low;
    return low;
}

int RProcess::LimitProcess(int flags, const RListInt* heapList, const RListInt* moduleList, Ruint64 start, Ruint64 size)
{
    // No size, or one past the end of the address space: the area runs to the end.
    if (size == 0 || size > kAllBits - start)
        size = ~start;
    const Ruint64 areaEnd = start + size;
    // The local starts of the heaps kept in the same pass.
    BeginLocalStarts();
    Rint64 running = 0;
    if (fHeaps) {
        std::vector<RProcessHeap>& heaps = *fHeaps;
        const std::vector<char> wantedHeaps = IndexTable(heapList, int(heaps.size()));
        const std::vector<char> wantedModules = IndexTable(moduleList, GetNumModules());
        size_t kept = 0;
        for (size_t i = 0; i < heaps.size(); ++i) {
            RProcessHeap heap = heaps[i];
            if ((flags & RProcessHeap::kRead) && !(heap.flags & RProcessHeap::kRead))
                continue;
            if ((flags & RProcessHeap::kWrite) && !heap.IsWriteable())
                continue;
            if (heapList && !moduleList && !wantedHeaps[i])
                continue;
            if (moduleList &&
                (heap.module < 0 || heap.module >= int(wantedModules.size()) || !wantedModules[size_t(heap.module)]))
                continue;
            const Ruint64 heapEnd = heap.startAddress + heap.size;
            if (start >= heapEnd || heap.startAddress >= areaEnd)
                continue;
            if (areaEnd < heapEnd)
                heap.size = areaEnd - heap.startAddress;
            if (heap.startAddress < start) {
                heap.size -= start - heap.startAddress;
                heap.startAddress = start;
            }
            if (heap.size == 0)
                continue;
            RProcessHeap& keep = heaps[kept++];
            keep = heap;
            AddLocalStart(keep, running);
        }
        heaps.resize(kept);
    }
    EndLocalStarts(running);
    if (GetNumHeaps() == 0 || fViewSize == 0)
        return -1;
    if (size != kAllBits && size != Ruint64(fViewSize))
        return 1;
    return 0;
}

void RProcess::GetHeapFlagInfo(const RProcessHeap* heap, char* text)
{
    text[0] = 0;
    const int flags = heap->flags;
    if (flags & RProcessHeap::kGuarded) {
        std::strcpy(text, "No access (Guarded)");
        return;
    }
    if (flags & RProcessHeap::kFree) {
        std::strcpy(text, "Unallocated");
        return;
    }
    if (flags & RProcessHeap::kRead)
        AppendWord(text, "Read");
    if (flags & RProcessHeap::kWrite)
        AppendWord(text, "Write");
    if (flags & RProcessHeap::kWriteCopy)
        AppendWord(text, "WriteCopy");
    if (flags & RProcessHeap::kExecute)
        AppendWord(text, "Execute");
    if (!text[0])
        std::strcpy(text, "No access");
}

void RProcess::GetHeapStateInfo(const RProcessHeap* heap, char* text)
{
    text[0] = 0;
    if (heap->flags & RProcessHeap::kCommitted)
        std::strcat(text, "Committed");
    if (heap->flags & RProcessHeap::kFree)
        std::strcat(text, "Free");
    if (heap->flags & RProcessHeap::kReserved)
        std::strcat(text, "Reserved");
}

void RProcess::GetHeapTypeInfo(const RProcessHeap* heap, char* text)
{
    text[0] = 0;
    if (heap->flags & RProcessHeap::kImage)
        std::strcat(text, "Image");
    if (heap->flags & RProcessHeap::kMapped)
        std::strcat(text, "Mapped");
    if (heap->flags & RProcessHeap::kPrivate)
        std::strcat(text, "Private");
}

void RProcess::GetHeapModuleInfo(const RProcessHeap* heap, QString& text) const
{
    if (heap->module >= 0 && heap->module < GetNumModules())
        text = GetModule(heap->module)->name;
    else
        text.clear();
}

void RProcess::AddressToString(Ruint64 address, char* text)
{
    R_SPrintfHex(text, kInfoSize, "%08X", unsigned(address & 0xFFFFFFFFu));
    R_AddHexDisplayFormat(text, kInfoSize, gSettings ? gSettings->hexDisplayFormat : 0);
}

int RProcess::ReadView(Rint64 position, unsigned char* buffer, Rint64 count, Rint64* done) const
{
    RProcessSource* source = Source().get();
    Rint64 moved = 0;
    int result = 0;
    std::memset(buffer, 0, size_t(count));
    int index = FindHeap(position);
    while (moved < count && index >= 0 && index < GetNumHeaps() && source) {
        const RProcessHeap& heap = (*fHeaps)[size_t(index)];
        const Rint64 at = position + moved;
        if (at < heap.localStart || Ruint64(at - heap.localStart) >= heap.size) {
            if (at >= heap.localStart)
                ++index;
            else
                break;
            continue;
        }
        const Rint64 offset = at - heap.localStart;
        const Rint64 piece = std::min<Rint64>(count - moved, Rint64(heap.size - Ruint64(offset)));
        Rint64 got = 0;
        if (source->ReadMemory(fProcessID, heap.startAddress + Ruint64(offset), buffer + moved, piece, &got) != 0)
            result = -1;
        moved += piece;
        ++index;
    }
    if (moved < count)
        result = -1;
    if (done)
        *done = result == 0 ? count : moved;
    return result;
}

int RProcess::WriteView(Rint64 position, const unsigned char* buffer, Rint64 count, Rint64* done) const
{
    RProcessSource* source = Source().get();
    Rint64 moved = 0;
    int index = FindHeap(position);
    while (moved < count && index >= 0 && index < GetNumHeaps() && source) {
        const RProcessHeap& heap = (*fHeaps)[size_t(index)];
        const Rint64 at = position + moved;
        if (at < heap.localStart || Ruint64(at - heap.localStart) >= heap.size) {
            if (at < heap.localStart)
                break;
            ++index;
            continue;
        }
        const Rint64 offset = at - heap.localStart;
        const Rint64 piece = std::min<Rint64>(count - moved, Rint64(heap.size - Ruint64(offset)));
        Rint64 written = 0;
        const int status =
            source->WriteMemory(fProcessID, heap.startAddress + Ruint64(offset), buffer + moved, piece, &written);
        moved += written;
        if (status != 0)
            break;
        ++index;
    }
    if (done)
        *done = moved;
    return moved == count ? 0 : -1;
}
