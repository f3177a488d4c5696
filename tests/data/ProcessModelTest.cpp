#include "InProcessSource.h"
#include "RListInt.h"
#include "RProcess.h"
#include "RSettings.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

RProcessHeap Heap(Ruint64 start, Ruint64 size, int flags)
{
    RProcessHeap heap;
    heap.startAddress = start;
    heap.size = size;
    heap.flags = flags;
    return heap;
}

RProcessModule Module(const char* name, Ruint64 base, Ruint64 size)
{
    return RProcessModule{QString::fromLatin1(name), base, size};
}

// Installs a described platform for each case and takes it away again.
class ProcessModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto source = std::make_unique<InProcessSource>(false);
        fSource = source.get();
        RProcess::InstallSource(std::move(source));
    }
    void TearDown() override { RProcess::Deinitialize(); }

    // A process of the given heaps and modules, read as the dialog and the main window read it.
    std::unique_ptr<RProcess> Read(const std::vector<RProcessHeap>& heaps,
                                   const std::vector<RProcessModule>& modules = {})
    {
        fSource->Processes().clear();
        InProcessSource::Process& described = fSource->Add(QStringLiteral("example"), 42);
        described.heaps = heaps;
        described.modules = modules;
        auto process = std::make_unique<RProcess>(QStringLiteral("example"), 42);
        process->ReadHeapsAndModules();
        return process;
    }

    // The example of the model: A readable, B free, C read/write.
    std::unique_ptr<RProcess> Example()
    {
        return Read({Heap(0x100, 0x10, 0x1), Heap(0x200, 0x20, 0x200), Heap(0x300, 0x8, 0x3)});
    }

    InProcessSource* fSource = nullptr;
};

TEST_F(ProcessModel, ExampleLaysReadableHeapsEndToEnd)
{
    auto process = Example();
    ASSERT_EQ(process->GetNumHeaps(), 3);
    EXPECT_EQ(process->GetHeap(0)->localStart, 0);
    EXPECT_EQ(process->GetHeap(1)->localStart, 0);
    EXPECT_EQ(process->GetHeap(2)->localStart, 0x10);
    EXPECT_EQ(process->GetViewSize(), 0x18);
    EXPECT_EQ(process->MapLocalAddressToPhysical(0x14), 0x304);
    EXPECT_EQ(process->MapPhysicalAddressToLocal(0x304), 0x14);
    EXPECT_EQ(process->MapPhysicalAddressToLocal(0x308), -1);
}

TEST_F(ProcessModel, LimitByAreaClipsAndTellsWhenPartCannotBeRead)
{
    auto exact = Example();
    EXPECT_EQ(exact->LimitProcessByArea(1, 0x304, 0x2), 0);
    ASSERT_EQ(exact->GetNumHeaps(), 1);
    EXPECT_EQ(exact->GetHeap(0)->startAddress, 0x304u);
    EXPECT_EQ(exact->GetHeap(0)->size, 0x2u);

    auto past = Example();
    EXPECT_EQ(past->LimitProcessByArea(1, 0x304, 0x10), 1);
    ASSERT_EQ(past->GetNumHeaps(), 1);
    EXPECT_EQ(past->GetHeap(0)->startAddress, 0x304u);
    EXPECT_EQ(past->GetHeap(0)->size, 0x4u);
    EXPECT_EQ(past->GetHeap(0)->localStart, 0);
}

TEST_F(ProcessModel, LimitByFlagsAndListsRemoveWhatIsNotAskedFor)
{
    auto writeable = Example();
    EXPECT_EQ(writeable->LimitProcessByFlags(7), 0);
    ASSERT_EQ(writeable->GetNumHeaps(), 1);
    EXPECT_EQ(writeable->GetHeap(0)->startAddress, 0x300u);
    EXPECT_EQ(writeable->GetHeap(0)->localStart, 0);
    EXPECT_EQ(writeable->GetViewSize(), 0x8);

    // Only the unreadable heap asked for, with readable bytes wanted: nothing is left.
    auto unreadable = Example();
    RListInt onlyFree;
    onlyFree.Add(1);
    EXPECT_EQ(unreadable->LimitProcessByHeaps(1, &onlyFree), -1);
    EXPECT_EQ(unreadable->GetNumHeaps(), 0);

    RListInt none;
    auto noHeaps = Example();
    EXPECT_EQ(noHeaps->LimitProcessByHeaps(1, &none), -1);
    auto noModules = Example();
    EXPECT_EQ(noModules->LimitProcessByModules(1, &none), -1);
    EXPECT_EQ(noModules->GetNumHeaps(), 0);
}

TEST_F(ProcessModel, FindHeapGivesTheLastHeapStartingAtOrBeforeThePosition)
{
    auto process = Example();
    process->LimitProcessByFlags(1);
    ASSERT_EQ(process->GetNumHeaps(), 2);
    const struct
    {
        Rint64 position;
        int heap;
    } cases[] = {{0x17, 1}, {0, 0}, {0x10, 1}, {0x50, 1}, {0xF, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(process->FindHeap(c.position), c.heap) << c.position;
    auto empty = Read({});
    EXPECT_EQ(empty->FindHeap(0), -1);
}

TEST_F(ProcessModel, ModulesSortByTheWhole64BitBaseAndHoldOnlyWholeHeaps)
{
    auto process = Read({Heap(0x1000, 0x100, 0x1), Heap(0x1F80, 0x100, 0x1), Heap(0x1'0000'1000, 0x10, 0x1)},
                        {Module("high", 0x1'0000'1000, 0x1000), Module("low", 0x1000, 0x1000)});
    ASSERT_EQ(process->GetNumModules(), 2);
    EXPECT_EQ(process->GetModule(0)->name, QStringLiteral("low"));
    EXPECT_EQ(process->GetModule(1)->name, QStringLiteral("high"));
    EXPECT_EQ(process->GetHeap(0)->module, 0);
    // Across the end of "low": no module, and an empty module text.
    EXPECT_EQ(process->GetHeap(1)->module, -1);
    QString text = QStringLiteral("x");
    process->GetHeapModuleInfo(process->GetHeap(1), text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(process->GetHeap(2)->module, 1);
}

TEST_F(ProcessModel, NamesThatDifferInCaseSortTogetherAndTheFirstMatches)
{
    fSource->Add(QStringLiteral("beta"), 3);
    fSource->Add(QStringLiteral("Alpha"), 1);
    fSource->Add(QStringLiteral("alpha"), 2);
    RProcessList list = RProcess::ScanForProcesses();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetName().toLower(), QStringLiteral("alpha"));
    EXPECT_EQ(list[1]->GetName().toLower(), QStringLiteral("alpha"));
    EXPECT_EQ(list[2]->GetName(), QStringLiteral("beta"));
    EXPECT_EQ(RProcess::MatchProcessName(list, QStringLiteral("ALPHA")), list[0].get());
    EXPECT_EQ(RProcess::MatchProcessID(list, 3), list[2].get());
    EXPECT_EQ(RProcess::MatchProcessID(list, 9), nullptr);
}

TEST_F(ProcessModel, HeapTexts)
{
    const struct
    {
        int flags;
        const char* access;
        const char* state;
        const char* type;
    } cases[] = {
        {0x11, "No access (Guarded)", "", ""},
        {0x201, "Unallocated", "Free", ""},
        {0x300, "Unallocated", "CommittedFree", ""},
        {0x1101, "Read", "Committed", "Image"},
        {0x3, "Read/Write", "", ""},
        {0x2, "Write", "", ""},
        {0, "No access", "", ""},
        {0x9, "Read/Execute", "", ""},
        {0x8, "Execute", "", ""},
        {0x6405, "Read/WriteCopy", "Reserved", "MappedPrivate"},
    };
    char text[RProcess::kInfoSize];
    for (const auto& c : cases) {
        const RProcessHeap heap = Heap(0, 1, c.flags);
        RProcess::GetHeapFlagInfo(&heap, text);
        EXPECT_STREQ(text, c.access) << c.flags;
        RProcess::GetHeapStateInfo(&heap, text);
        EXPECT_STREQ(text, c.state) << c.flags;
        RProcess::GetHeapTypeInfo(&heap, text);
        EXPECT_STREQ(text, c.type) << c.flags;
    }
}

TEST_F(ProcessModel, AddressTextFollowsTheHexSettings)
{
    RSettings settings;
    RSettings* saved = gSettings;
    gSettings = &settings;
    const struct
    {
        int form;
        int lower;
        Ruint64 address;
        const char* text;
    } cases[] = {{0, 0, 0x1F, "0000001Fh"},
                 {1, 0, 0x1F, "0x0000001F"},
                 {2, 0, 0x1F, "0000001F"},
                 {0, 1, 0xABCDEF, "00abcdefh"},
                 {0, 0, 0x1'2345'6789, "23456789h"}};
    char text[RProcess::kInfoSize];
    for (const auto& c : cases) {
        settings.hexDisplayFormat = c.form;
        settings.lowercaseHex = c.lower;
        RProcess::AddressToString(c.address, text);
        EXPECT_STREQ(text, c.text);
    }
    gSettings = saved;
}

TEST_F(ProcessModel, ReadingKeepsTheInvariantsOfBadSourceData)
{
    const Ruint64 half = Ruint64(1) << 63;
    auto process = Read({Heap(0x300, 0x10, 0x1), Heap(0x100, 0x10, 0x3), Heap(0x108, 0x10, 0x1), Heap(0x200, 0, 0x1),
                         Heap(0x1000, half, 0x1), Heap(~Ruint64(0) - 4, 0x10, 0x1), Heap(0x400, 0x20, 0x200)});
    // Sorted; the overlapping, empty, wrapping and too large ones dropped.
    ASSERT_EQ(process->GetNumHeaps(), 3);
    EXPECT_EQ(process->GetHeap(0)->startAddress, 0x100u);
    EXPECT_EQ(process->GetHeap(1)->startAddress, 0x300u);
    EXPECT_EQ(process->GetHeap(2)->startAddress, 0x400u);
    EXPECT_EQ(process->GetViewSize(), 0x20);
    EXPECT_EQ(process->LimitProcessByArea(1, ~Ruint64(0) - 1, 0x100), -1);

    std::vector<RProcessModule> modules;
    for (int i = 100000; i > 0; --i)
        modules.push_back(Module("m", Ruint64(i) * 0x1000, 0x1000));
    auto many = Read({Heap(0x5000, 0x100, 0x1), Heap(0x5F00, 0x200, 0x1)}, modules);
    ASSERT_EQ(many->GetNumModules(), 100000);
    EXPECT_EQ(many->GetModule(0)->baseAddress, 0x1000u);
    EXPECT_EQ(many->GetHeap(0)->module, 4);
    EXPECT_EQ(many->GetHeap(1)->module, -1);
}

// Reading and limiting map the kept heaps to modules and lay out the view in the pass that keeps them: as the
// separate steps do, run again over the result.
TEST_F(ProcessModel, KeptHeapsMapAsTheSeparateStepsDo)
{
    const struct
    {
        const char* name;
        std::vector<RProcessHeap> heaps;
        std::vector<RProcessModule> modules;
    } cases[] = {
        {"Empty", {}, {Module("m", 0x100, 0x100)}},
        {"UnsortedWithDropsAndNestedModules",
         {Heap(0x380, 0x40, 0x3), Heap(0x100, 0x80, 0x1), Heap(0x140, 0x10, 0x1), Heap(0x200, 0, 0x1),
          Heap(0x300, 0x40, 0x200), Heap(0x2000, 0x100, 0x4)},
         {Module("outer", 0x100, 0x400), Module("inner", 0x300, 0x100), Module("far", 0x2000, 0x80)}},
        {"NoModules", {Heap(0x10, 0x10, 0x1), Heap(0x20, 0x10, 0x10), Heap(0x40, 0x10, 0x3)}, {}},
    };
    struct Mapped
    {
        Ruint64 start, size;
        int module;
        Rint64 local;
        bool operator==(const Mapped&) const = default;
    };
    const auto snapshot = [](RProcess& process) {
        std::vector<Mapped> heaps;
        for (int i = 0; i < process.GetNumHeaps(); ++i) {
            const RProcessHeap* h = process.GetHeap(i);
            heaps.push_back({h->startAddress, h->size, h->module, h->localStart});
        }
        std::vector<Rint64> lookups;
        for (Rint64 position = -1; position <= process.GetViewSize() + 1; ++position)
            lookups.push_back(process.MapLocalAddressToPhysical(position) * 1000 + process.FindHeap(position));
        return std::make_pair(heaps, lookups);
    };
    for (const auto& c : cases) {
        for (const int limit : {0, 1, 7}) {
            auto process = Read(c.heaps, c.modules);
            if (limit)
                process->LimitProcessByArea(limit, 0x110, 0x1F00);
            const auto fused = snapshot(*process);
            const Rint64 view = process->GetViewSize();
            // A limit clips heaps but keeps the modules they were read with.
            if (!limit)
                process->MapHeapsToModules();
            process->MapLocalStarts();
            EXPECT_EQ(process->GetViewSize(), view) << c.name << " " << limit;
            EXPECT_TRUE(snapshot(*process) == fused) << c.name << " " << limit;
        }
    }
}

// The model's operations as the plain loops they stand for.
struct NaiveModel
{
    std::vector<RProcessHeap> heaps;

    Rint64 Physical(Rint64 position) const
    {
        for (int i = int(heaps.size()) - 1; i >= 0; --i) {
            const RProcessHeap& h = heaps[size_t(i)];
            if (h.localStart <= position && position < h.localStart + Rint64(h.size))
                return position - h.localStart + Rint64(h.startAddress);
        }
        return -1;
    }
    Rint64 Local(Rint64 address) const
    {
        for (int i = int(heaps.size()) - 1; i >= 0; --i) {
            const RProcessHeap& h = heaps[size_t(i)];
            if (Rint64(h.startAddress) <= address && address < Rint64(h.startAddress + h.size))
                return address - Rint64(h.startAddress) + h.localStart;
        }
        return -1;
    }
    int Find(Rint64 position) const
    {
        if (heaps.empty())
            return -1;
        int found = 0;
        for (size_t i = 0; i < heaps.size(); ++i)
            if (heaps[i].localStart <= position)
                found = int(i);
        return found;
    }
};

TEST_F(ProcessModel, RandomHeapSetsAgreeWithTheNaiveModel)
{
    std::mt19937_64 random(135);
    for (int round = 0; round < 2000; ++round) {
        std::vector<RProcessHeap> heaps;
        Ruint64 address = random() % 0x100;
        const int count = int(random() % 12);
        for (int i = 0; i < count; ++i) {
            const int flags = std::array<int, 5>{0x1, 0x3, 0x200, 0x4, 0x10}[random() % 5];
            heaps.push_back(Heap(address, 1 + random() % 0x40, flags));
            address += heaps.back().size + random() % 0x20;
        }
        std::shuffle(heaps.begin(), heaps.end(), random);
        auto process = Read(heaps);
        const int flags = random() % 2 ? 1 : 7;
        Ruint64 start = 0;
        Ruint64 size = 0;
        if (random() % 2) {
            start = random() % (address + 1);
            size = random() % 0x100;
        }
        const int result = process->LimitProcessByArea(flags, start, size);

        // The naive limit: filter, clip, lay out.
        std::sort(heaps.begin(), heaps.end(),
                  [](const RProcessHeap& a, const RProcessHeap& b) { return a.startAddress < b.startAddress; });
        NaiveModel naive;
        const Ruint64 end = size == 0 ? ~Ruint64(0) : start + size;
        Rint64 local = 0;
        for (RProcessHeap heap : heaps) {
            if (!(heap.flags & 1) || (flags == 7 && !(heap.flags & 6)))
                continue;
            const Ruint64 first = std::max(heap.startAddress, start);
            const Ruint64 last = std::min(heap.startAddress + heap.size, end);
            if (first >= last)
                continue;
            heap.startAddress = first;
            heap.size = last - first;
            heap.localStart = local;
            local += Rint64(heap.size);
            naive.heaps.push_back(heap);
        }
        ASSERT_EQ(process->GetNumHeaps(), int(naive.heaps.size())) << round;
        EXPECT_EQ(process->GetViewSize(), local);
        const Ruint64 asked = size == 0 ? ~start : size;
        EXPECT_EQ(result, naive.heaps.empty() ? -1 : (asked != ~Ruint64(0) && asked != Ruint64(local) ? 1 : 0))
            << round;
        for (int i = 0; i < process->GetNumHeaps(); ++i) {
            EXPECT_EQ(process->GetHeap(i)->startAddress, naive.heaps[size_t(i)].startAddress);
            EXPECT_EQ(process->GetHeap(i)->localStart, naive.heaps[size_t(i)].localStart);
        }
        for (Rint64 position = -1; position <= local + 2; ++position) {
            ASSERT_EQ(process->MapLocalAddressToPhysical(position), naive.Physical(position)) << round;
            if (position >= 0) {
                ASSERT_EQ(process->FindHeap(position), naive.Find(position)) << round;
            }
        }
        for (Rint64 a = 0; a <= Rint64(address) + 2; a += 3)
            ASSERT_EQ(process->MapPhysicalAddressToLocal(a), naive.Local(a)) << round;
    }
}

} // namespace

namespace {

// Heap sets at the edges of the lookup index, each mapped like the naive model at every heap's first and last
// byte, the byte before it, and the ends of the view. The index cuts the view into power-of-two slices, no more
// than twice as many as there are heaps, keeps where a heap starts inside a slice in units of up to 2^21 bytes or
// in 255ths of the slice, serves 30 or 23 slices from one line, and keeps offsets as 10-bit differences in units of
// a power of two.
TEST_F(ProcessModel, LookupIndexEdgesMapLikeTheNaiveModel)
{
    const Ruint64 huge = Ruint64(1) << 62;
    const Ruint64 gap4G = Ruint64(1) << 32;
    // count heaps of the given size at the given distance, starting at 0x1000.
    const auto row = [](int count, Ruint64 size, Ruint64 distance) {
        std::vector<RProcessHeap> heaps;
        for (int i = 0; i < count; ++i)
            heaps.push_back(Heap(0x1000 + Ruint64(i) * distance, size, 0x1));
        return heaps;
    };
    struct Case
    {
        const char* name;
        std::vector<RProcessHeap> heaps;
    };
    std::mt19937_64 random(1135);
    const std::vector<Case> cases = {
        {"no heap", {}},
        {"one heap", {Heap(0x500, 0x10, 0x1)}},
        {"two one-byte heaps", {Heap(0x10, 1, 0x1), Heap(0x12, 1, 0x3)}},
        // Every start on a slice's first byte.
        {"starts on slice boundaries", row(16, 0x1000, 0x1000)},
        {"starts on slice boundaries with gaps", row(16, 0x1000, 0x3000)},
        {"one-byte heaps after a large one",
         [] {
             std::vector<RProcessHeap> heaps{Heap(0x1000, 0x10000, 0x1)};
             for (Ruint64 i = 0; i < 300; ++i)
                 heaps.push_back(Heap(0x20000 + 2 * i, 1, 0x3));
             heaps.push_back(Heap(0x40000, 0x5000, 0x1));
             return heaps;
         }()},
        // Gaps of 4 GB and more, inside a block and at the first heap of the second block.
        {"gaps of 4 GB",
         [&] {
             std::vector<RProcessHeap> heaps = row(600, 0x100, 0x200);
             for (size_t i : {size_t(3), size_t(256), size_t(400)})
                 for (size_t j = i; j < heaps.size(); ++j)
                     heaps[j].startAddress += gap4G + (i == 400 ? 0 : 0x100);
             return heaps;
         }()},
        {"a gap just below 4 GB",
         {Heap(0x1000, 0x10, 0x1), Heap(0x1010 + gap4G - 1, 0x10, 0x1), Heap(0x2000 + 2 * gap4G, 0x10, 0x1)}},
        // Slices of 2^31 bytes, the largest the index takes, and of 2^32.
        {"slices of 2 GB", {Heap(0x1000, Ruint64(1) << 31, 0x1), Heap(0x1000 + gap4G, 1, 0x1)}},
        {"slices of 4 GB", {Heap(0x1000, gap4G, 0x1), Heap(0x1000 + 2 * gap4G, 1, 0x1)}},
        {"a view of almost 2^63 bytes",
         {Heap(0x10, 3, 0x1), Heap(0x100, huge, 0x3), Heap(huge + 0x1000, huge - 0x2000, 0x1),
          Heap(~Ruint64(0) - 9, 9, 0x1)}},
        // A start inside nearly every slice, at distances that are no multiple of the units, so that positions
        // fall into the unit of a start.
        {"a start in every slice",
         [] {
             std::vector<RProcessHeap> heaps;
             Ruint64 address = 0x10000;
             for (int i = 0; i < 3000; ++i) {
                 heaps.push_back(Heap(address, 0x1003 + Ruint64(i % 7) * 0x105, 0x1));
                 address += heaps.back().size + 0x1000;
             }
             return heaps;
         }()},
        // Lines where one slice holds several starts, the others one each.
        {"several starts in one slice",
         [] {
             std::vector<RProcessHeap> heaps;
             Ruint64 address = 0x10000;
             for (int i = 0; i < 400; ++i) {
                 const bool small = i % 37 >= 30;
                 heaps.push_back(Heap(address, small ? 0x10 : 0x1400, 0x1));
                 address += heaps.back().size + (small ? 0 : 0x2000);
             }
             return heaps;
         }()},
        // Beside a start on a slice's first byte, one inside the slice: the heap before the inner start is not the
        // one at the end of the slice before.
        {"a start on a slice's first byte and one inside it",
         [] {
             std::vector<RProcessHeap> heaps;
             Ruint64 address = 0x10000;
             for (int i = 0; i < 600; ++i) {
                 heaps.push_back(Heap(address, std::array<Ruint64, 3>{0x100, 0xF00, 0x1000}[size_t(i % 3)], 0x1));
                 address += heaps.back().size + 0x1000;
             }
             return heaps;
         }()},
        // Page gaps whose sum over a line outgrows the offsets of the address lines, though not 16 bits.
        {"page gaps beyond the offsets",
         [] {
             std::vector<RProcessHeap> heaps;
             Ruint64 address = 0x10000;
             for (int i = 0; i < 600; ++i) {
                 heaps.push_back(Heap(address, 0x1000, 0x1));
                 address += heaps.back().size + (i % 50 < 25 ? 0x300000 : 0x1000);
             }
             return heaps;
         }()},
        // Gaps of odd sizes whose sum in a line does not fit 16 bits, beside lines without gaps.
        {"gaps that do not fit the address lines",
         [&] {
             std::vector<RProcessHeap> heaps;
             Ruint64 address = 0x10000;
             for (int i = 0; i < 1000; ++i) {
                 heaps.push_back(Heap(address, 0x1000 + Ruint64(i % 3) * 0x200, 0x1));
                 address += heaps.back().size + (i % 200 < 100 ? 0 : 0x3001 + random() % 0x10000);
             }
             return heaps;
         }()},
        {"random sizes and gaps",
         [&] {
             std::vector<RProcessHeap> heaps;
             Ruint64 address = 0x1000;
             for (int i = 0; i < 2000; ++i) {
                 const Ruint64 size = 1 + (random() % 4 == 0 ? random() % 0x100000 : random() % 0x40);
                 heaps.push_back(Heap(address, size, 0x1));
                 address += size + (random() % 50 == 0 ? gap4G + random() % gap4G : random() % 0x100);
             }
             return heaps;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto process = Read(c.heaps);
        ASSERT_EQ(process->LimitProcessByFlags(1), c.heaps.empty() ? -1 : 0);
        ASSERT_EQ(process->GetNumHeaps(), int(c.heaps.size()));
        NaiveModel naive;
        for (int i = 0; i < process->GetNumHeaps(); ++i)
            naive.heaps.push_back(*process->GetHeap(i));
        std::vector<Rint64> probes{-1, 0, process->GetViewSize() - 1, process->GetViewSize(),
                                   process->GetViewSize() + 1};
        for (const RProcessHeap& heap : naive.heaps)
            for (Rint64 position : {heap.localStart - 1, heap.localStart, heap.localStart + Rint64(heap.size) - 1})
                probes.push_back(position);
        for (Rint64 position : probes) {
            EXPECT_EQ(process->MapLocalAddressToPhysical(position), naive.Physical(position)) << position;
            if (position >= 0) {
                EXPECT_EQ(process->FindHeap(position), naive.Find(position)) << position;
            }
        }
        for (const RProcessHeap& heap : naive.heaps)
            for (Rint64 address : {Rint64(heap.startAddress) - 1, Rint64(heap.startAddress),
                                   Rint64(heap.startAddress + heap.size) - 1}) {
                EXPECT_EQ(process->MapPhysicalAddressToLocal(address), naive.Local(address)) << address;
            }
    }
}

} // namespace
