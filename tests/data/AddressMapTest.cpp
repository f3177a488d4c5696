#include "DataEngineFixture.h"
#include "RAddressMap.h"

namespace {

using AddressMap = EngineFixture;

TEST_F(AddressMap, StartingAddressTranslatesBothWays)
{
    RFile* file = OpenBytes(QStringLiteral("a.bin"), RandomBytes(0x100, 1));
    EXPECT_EQ(0x20, file->LocalToVirtualAddress(0x20)); // no map
    EXPECT_EQ(nullptr, file->GetAddressMap());
    EXPECT_EQ(1, file->SetStartingAddress(0x1000));
    RAddressMap* map = file->GetAddressMap();
    ASSERT_NE(nullptr, map);
    struct Case
    {
        bool toVirtual;
        Rint64 in, out;
    };
    const Case cases[] = {
        {true, 0x20, 0x1020},
        {false, 0x1020, 0x20},
        {false, 0x800, -0x800}, // the single range serves every address
        {true, -5, 0xFFB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.out, c.toVirtual ? file->LocalToVirtualAddress(c.in) : file->VirtualToLocalAddress(c.in));
    }
    EXPECT_EQ(0, file->SetStartingAddress(0x1000));
    EXPECT_EQ(map, file->GetAddressMap());
    EXPECT_EQ(1, file->SetStartingAddress(0));
    EXPECT_EQ(nullptr, file->GetAddressMap());
    EXPECT_EQ(0x1020, file->VirtualToLocalAddress(0x1020));
}

TEST(AddressMapRanges, LastRangeStartingAtOrBeforeTheAddress)
{
    RAddressMap map;
    EXPECT_EQ(-1, map.FindRange(5, true));
    EXPECT_EQ(7, map.LocalToVirtualAddress(7));
    map.AddRange(0, 0x400);
    map.AddRange(0x100, 0x800);
    map.AddRange(0x300, 0x2000);
    struct Case
    {
        Rint64 local, virt;
    };
    const Case cases[] = {{0, 0x400}, {0xFF, 0x4FF}, {0x100, 0x800}, {0x2FF, 0x9FF}, {0x300, 0x2000}, {0x5000, 0x6D00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        EXPECT_EQ(c.virt, map.LocalToVirtualAddress(c.local));
        EXPECT_EQ(c.local, map.VirtualToLocalAddress(c.virt));
    }
    EXPECT_EQ(0, map.FindRange(-10, true)); // below every start
    map.Clear();
    EXPECT_EQ(0, map.GetCount());
}

} // namespace
