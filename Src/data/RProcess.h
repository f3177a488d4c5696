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
    void KeepHeapInvariants();

    QString fName;
    int fProcessID = -1;
    Ruint64 fStartTime = 0;
    // Null before the first read and when the process cannot be scanned.
    std::unique_ptr<std::vector<RProcessHeap>> fHeaps;
    std::unique_ptr<std::vector<RProcessModule>> fModules;
    Rint64 fViewSize = 0;
    // Every heap is counted (as after limiting): local starts then ascend with the heaps.
    bool fAllCounted = true;
    // The heaps' local starts and addresses side by side, apart from the larger records: a lookup reads one
    // cache line for both.
    struct ViewEntry
    {
        Rint64 localStart;
        Ruint64 startAddress;
    };
    std::vector<ViewEntry> fEntries;
    // With every heap counted, a compact index (about 10 bytes a heap) that a lookup over a million heaps mostly
    // finds in the processor's caches, where the records above (16 MB), or a search tree over them, miss them
    // on nearly every lookup: the view cut into slices of 2^fSliceShift bytes, no more than there are heaps, each
    // naming the heap that holds its first byte. A heap starting inside a slice keeps its start as a 32-bit distance
    // from the slice's first byte, so that a lookup reads one slice and the next two distances, compares and adds
    // without a branch on the data. The heaps' offsets (address - local start) are 32-bit differences from the offset
    // of their block of 256; a block whose differences do not fit (a gap of 4 GB and more) reads fEntries. Without the
    // index (slices above 2 GB) a binary search over fEntries does the same.
    static constexpr int kBlockShift = 8;
    static constexpr int kCandidates = 2;
    struct ViewBlock
    {
        Ruint64 offset;
        bool exact;
    };
    // The tables in one block of huge pages, so that the random reads of a large index do not miss the address
    // translation cache as well.
    RHugePageBuffer fIndex;
    quint32* fSlices = nullptr;
    quint32* fSliceStarts = nullptr;
    quint32* fOffsetDeltas = nullptr;
    ViewBlock* fBlocks = nullptr;
    int fSliceShift = 0;
    void ClearIndex();
    void MapIndex();
    Ruint64 HeapOffset(int heap) const
    {
        const ViewEntry& entry = fEntries[size_t(heap)];
        return entry.startAddress - Ruint64(entry.localStart);
    }
    // The index of the counted heap that holds the position, which lies inside the view.
    int FindCountedHeap(Rint64 position, bool offsetWanted) const;
    // The last heap whose local start is not above the position, by binary search over fEntries.
    int SearchHeap(Rint64 position) const;

    static int fStatus;
};
