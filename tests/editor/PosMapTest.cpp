#include "EditorViewFixture.h"

namespace {

// Widget points in hex mode; text positions are tested on the row layout.
class PosMap : public EditorView
{
};

TEST_F(PosMap, HexPointsRoundTrip)
{
    OpenHex(QByteArray(100, 'x'));
    for (Rint64 p : {0, 5, 17, 99}) {
        for (int area : {0, 1}) {
            int x = 0, y = 0;
            ASSERT_EQ(fEditor->PosToPoint(p, 0, area, x, y), 1);
            Rint64 pos = -1;
            int sub = -1, gotArea = -1;
            ASSERT_EQ(fEditor->PointToPos(x + 1, y + 1, pos, sub, gotArea), 1);
            EXPECT_EQ(pos, p) << "area " << area;
            EXPECT_EQ(gotArea, area);
        }
    }
    Rint64 pos = -1;
    int sub = 0, area = 0;
    ASSERT_EQ(fEditor->PointToPos(2, fEditor->GetRowHeight() * 3 + 1, pos, sub, area), 1);
    EXPECT_EQ(pos, 48) << "the address column gives the row's first byte";
    ASSERT_EQ(fEditor->PointToPos(fEditor->GetAddressWidth() + 1, fEditor->GetRowHeight() * 20, pos, sub, area), 1);
    EXPECT_EQ(pos, 100) << "clamped to the data size";
    EXPECT_EQ(fEditor->PointToPos(-1, 5, pos, sub, area), 0);
}

} // namespace
