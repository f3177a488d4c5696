#pragma once

#include "RHugePageBuffer.h"
#include "RProcessHeap.h"
#include "RProcessModule.h"
#include "RProcessSource.h"

#include <QString>
#include <memory>
#include <vector>

class RListInt;
class RProcess;

// A scan of the running processes; the caller keeps the entries it wants and drops the rest.
using RProcessList = std::vector<std::unique_ptr<RProcess>>;

// One running process: its name and id, its memory regions (heaps) and modules, and the view that lays the
// readable heaps end to end so that the process can be edited like a file. After ReadHeapsAndModules the heaps
// are disjoint and in ascending address order, the modules in ascending base order, and the local starts of
// the counted heaps ascend without gaps up to the view size.
//
// The platform is reached through the installed RProcessSource. Main thread only; a process document reads a
// limited copy from its own thread through the source's memory functions.
class RProcess
{
public:
    RProcess(const QString& name, int processId);
    ~RProcess();
    RProcess(const RProcess&) = delete;
    RProcess& operator=(const RProcess&) = delete;

    const QString& GetName() const { return fName; }
    int GetProcessID() const { return fProcessID; }
    // As the source gave it (0: unknown); id and start time together name one process for good.
    Ruint64 GetStartTime() const { return fStartTime; }
    void SetStartTime(Ruint64 startTime) { fStartTime = startTime; }
    Rint64 GetViewSize() const { return fViewSize; }

    void ClearHeapsAndModules();
    int GetNumHeaps() const { return fHeaps ? int(fHeaps->size()) : 0; }
    // The caller keeps the index in range.
    RProcessHeap* GetHeap(int index) { return &(*fHeaps)[size_t(index)]; }
    const RProcessHeap* GetHeap(int index) const { return &(*fHeaps)[size_t(index)]; }
    int GetNumModules() const { return fModules ? int(fModules->size()) : 0; }
    const RProcessModule* GetModule(int index) const { return &(*fModules)[size_t(index)]; }

    // The platform layer. Installing replaces the one before; Initialize gives 1 once a source is there.
    static void InstallSource(std::unique_ptr<RProcessSource> source);
    static RProcessSource* GetSource();
    static int Initialize();
    static void Deinitialize();
    static int GetStatus() { return fStatus; }

    // Every process of the source, sorted by name ignoring case.
    static RProcessList ScanForProcesses();
    static void SortListByName(RProcessList& list);
    static void SortListById(RProcessList& list);
    // First in list order with the id, or with the name ignoring case; null when none.
    static RProcess* MatchProcessID(const RProcessList& list, int processId);
    static RProcess* MatchProcessName(const RProcessList& list, const QString& name);
    // Keeps what follows the last "/" or "\".
    static void RemovePathInfo(QString& name);
    static int AdjustPrivileges(int) { return 0; }

    // Reads afresh; the number of heaps. Whatever breaks the invariants is dropped: empty or wrapping regions,
    // regions overlapping one before them, and counted regions that would take the view past 2^63 - 1 bytes.
    int ReadHeapsAndModules();
    void SortModules();
    int MapHeapsToModules();
    int MapLocalStarts();

    // View position <-> process address; -1 outside every heap. Logarithmic once the process is limited.
    Rint64 MapLocalAddressToPhysical(Rint64 position) const;
    Rint64 MapPhysicalAddressToLocal(Rint64 address) const;
    // The last heap whose local start is not above the position (0 before the first); -1 without heaps.
    int FindHeap(Rint64 position) const;

    // Removes the heaps not asked for and clips the rest to the area (size 0: to the end of the address space):
    // flags 1 keeps readable heaps, 7 readable and writeable ones; a heap list keeps those indices, a module list
    // (which then alone decides) the heaps inside those modules. -1 when nothing is left, 1 when part of an
    // explicitly given area cannot be read, else 0.
    int LimitProcess(int flags, const RListInt* heaps, const RListInt* modules, Ruint64 start, Ruint64 size);
    int LimitProcessByFlags(int flags) { return LimitProcess(flags, nullptr, nullptr, 0, 0); }
    int LimitProcessByHeaps(int flags, const RListInt* heaps) { return LimitProcess(flags, heaps, nullptr, 0, 0); }
    int LimitProcessByModules(int flags, const RListInt* modules)
    {
        return LimitProcess(flags, nullptr, modules, 0, 0);
    }
    int LimitProcessByArea(int flags, Ruint64 start, Ruint64 size)
    {
        return LimitProcess(flags, nullptr, nullptr, start, size);
    }

    // The texts of the heap lists; the buffers hold at least kInfoSize bytes.
    static constexpr int kInfoSize = 64;
    static void GetHeapFlagInfo(const RProcessHeap* heap, char* text);
    static void GetHeapStateInfo(const RProcessHeap* heap, char* text);
    static void GetHeapTypeInfo(const RProcessHeap* heap, char* text);
    void GetHeapModuleInfo(const RProcessHeap* heap, QString& text) const;
    // The low 32 bits as eight hex digits with the configured hex form.
    static void AddressToString(Ruint64 address, char* text);

    // Reads and writes of the view through the source, heap by heap; what lies in no heap reads as zeros.
    // 0 when every byte moved, else -1; the count moved goes to done.
    int ReadView(Rint64 position, unsigned char* buffer, Rint64 count, Rint64* done) const;
    int WriteView(Rint64 position, const unsigned char* buffer, Rint64 count, Rint64* done) const;

private:
    static std::unique_ptr<std::vector<RProcessHeap>> ScanProcessForHeaps(int processId);
    static std::unique_ptr<std::vector<RProcessModule>> ScanProcessForModules(int processId);
    // Keeps the invariants and maps the kept heaps to modules (sorted already) and to local starts.
    void KeepHeapInvariants();
    struct ModuleMap
    {
        std::vector<Ruint64> bases;
        std::vector<Ruint64> reach; // running maximum of the module ends
    };
    ModuleMap MakeModuleMap() const;
    static int ModuleOf(const ModuleMap& map, const RProcessHeap& heap);
    // MapLocalStarts in steps, for the passes that keep heaps: begin, each kept heap in order, end (the index).
    void BeginLocalStarts();
    void AddLocalStart(RProcessHeap& heap, Rint64& running);
    void EndLocalStarts(Rint64 running);

    QString fName;
    int fProcessID = -1;
    Ruint64 fStartTime = 0;
    // Null before the first read and when the process cannot be scanned.
    std::unique_ptr<std::vector<RProcessHeap>> fHeaps;
    std::unique_ptr<std::vector<RProcessModule>> fModules;
    Rint64 fViewSize = 0;
    // Every heap is counted (as after limiting): local starts then ascend with the heaps.
    bool fAllCounted = true;
    // With every heap counted, the heaps' local starts and addresses side by side, apart from the larger records: a
    // lookup reads one cache line for both. Empty otherwise.
    struct ViewEntry
    {
        Rint64 localStart;
        Ruint64 startAddress;
    };
    std::vector<ViewEntry> fEntries;
    // With every heap counted, two indexes small enough (2 and under 3 bytes a slice) for a lookup over a million
    // heaps to find them mostly in the processor's caches, where the records above (16 MB) or a search tree over
    // them miss on nearly every lookup. The view is cut into slices of 2^fSliceShift bytes, no more than twice as
    // many as there are heaps, so that few slices hold more than one heap's start. A lookup reads one 64-byte line.
    // FindHeap's lines serve 30 slices and name the heap that holds their first byte; each slice has an entry: how
    // many heaps start inside its line's slices before it (the rank, above the low kSplitBits) and where inside it
    // the next heap starts, in units of 2^fSplitShift bytes plus one (0: none). A line where a slice holds more than
    // one start, or reaches more than 31 heaps past the line's first, searches fEntries between its heap and the
    // next line's, as every lookup does without the index (slices above 2 GB).
    // The address lines serve 23 slices and name no heap: each slice has the 1/255th of the slice where a heap
    // starts inside it, plus one (0: none), and the offset (address - local start) of the heap holding its last
    // byte, beside that of the heap holding the line's first byte, as 10-bit differences from the latter in units
    // of 2^shift bytes (memory maps are page-aligned). A line where a slice holds more than one start, counting one
    // on its first byte, or whose offsets do not fit, and a position in the 1/255th of a start, ask FindHeap's line
    // and fEntries. The address lines are what MapLocalAddressToPhysical reads, so they are kept the smaller.
    static constexpr int kSlicesPerLine = 30;
    static constexpr int kSplitBits = 11;
    static constexpr quint16 kSplitMask = (1 << kSplitBits) - 1;
    // A split of kSplitSearch: the slice and those after it in the line are searched.
    static constexpr quint16 kSplitSearch = kSplitMask;
    static constexpr int kSlicesPerAddressLine = 23;
    static constexpr int kOffsetBits = 10;
    static constexpr quint8 kAddressLineSlow = 0xFF;
    struct alignas(64) SliceLine
    {
        quint32 heap;
        quint16 slices[kSlicesPerLine];
    };
    struct alignas(64) AddressLine
    {
        Ruint64 base;
        quint8 shift; // kAddressLineSlow: the line is not used
        quint8 splits[kSlicesPerAddressLine];
        // kOffsetBits each, the first bits of a field in the low bits of its first byte.
        quint8 offsets[((kSlicesPerAddressLine + 1) * kOffsetBits + 7) / 8 + 1];
    };
    static_assert(sizeof(SliceLine) == 64 && sizeof(AddressLine) == 64, "one cache line each");
    // Every field lies inside the two bytes from its first.
    static_assert(kOffsetBits == 12 || kOffsetBits == 10 || kOffsetBits == 8, "fields read as two bytes");
    static unsigned AddressUnit(Ruint64 inSlice, int sliceShift) { return unsigned((inSlice * 255) >> sliceShift); }
    static Ruint64 LineOffset(const AddressLine& line, int field)
    {
        const int bit = field * kOffsetBits;
        const unsigned pair = line.offsets[bit >> 3] | unsigned(line.offsets[(bit >> 3) + 1]) << 8;
        return (pair >> (bit & 7)) & ((1u << kOffsetBits) - 1);
    }
    void MapAddressLine(AddressLine& line, size_t first, int& heap) const;
    // The tables in one block of huge pages, so that the random reads of a large index do not miss the address
    // translation cache as well.
    RHugePageBuffer fIndex;
    SliceLine* fLines = nullptr;
    size_t fLineCount = 0;
    AddressLine* fAddressLines = nullptr;
    int fSliceShift = 0;
    int fSplitShift = 0;
    void ClearIndex();
    void MapIndex();
    Ruint64 HeapOffset(int heap) const
    {
        const ViewEntry& entry = fEntries[size_t(heap)];
        return entry.startAddress - Ruint64(entry.localStart);
    }
    // The index of the counted heap that holds the position, which lies inside the view.
    int FindCountedHeap(Rint64 position) const;
    // The entries of count slices from first on; false when a slice must be searched. heap: the heap holding the
    // first slice's first byte, advanced.
    bool SliceEntries(size_t first, int count, int& heap, quint16* entries) const;
    // The last heap in first .. last whose local start is not above the position.
    int SearchHeap(Rint64 position, int first, int last) const;

    static int fStatus;
};
