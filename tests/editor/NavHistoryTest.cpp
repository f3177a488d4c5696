#include "EditorViewFixture.h"
#include "RNavigationHistory.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// A document whose lines are fixed-size runs of positions and which counts what the history asks of it.
class NavDocument : public QObject, public REditDocument
{
public:
    explicit NavDocument(QString name, Rint64 lineSize = 16) : fName(std::move(name)), fLineSize(lineSize) {}

    int GetSynchronizing() override { return 0; }
    int GetBytesPerChar() override { return 1; }
    QObject* GetObject() override { return this; }
    QString GetFilename() override
    {
        ++calls;
        return fName;
    }
    Rint64 PosToLine(Rint64 pos) override
    {
        ++calls;
        return pos / fLineSize;
    }
    Rint64 GetDataSize() override
    {
        ++calls;
        return 1 << 20;
    }
    int ReadLine(Rint64, QString*, Rint64) override
    {
        ++calls;
        return -1;
    }
    RFile* GetFile() override { return nullptr; }
    RLinefeeds* GetLinefeeds() override { return nullptr; }

    int calls = 0;
    QString fName;

private:
    Rint64 fLineSize;
};

constexpr int kMouse = 3;
constexpr int kPageDown = 5;
constexpr int kGoto = 9;
constexpr int kTemplate = 10;

class NavHistoryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fHistory.SetClock([this] { return fNow; });
    }

    std::vector<Rint64> Positions()
    {
        std::vector<Rint64> positions;
        for (int i = 0; i < fHistory.GetNumEntries(); ++i)
            positions.push_back(fHistory.GetEntry(i)->position);
        return positions;
    }

    // Separate entries: one line per position and a second between pushes.
    void PushApart(NavDocument& doc, std::initializer_list<Rint64> positions)
    {
        for (Rint64 pos : positions) {
            fHistory.Push(&doc, pos, kGoto);
            fNow += 1000;
        }
    }

    Rint64 fNow = 1'700'000'000'000;
    RNavigationHistory fHistory{256};
    NavDocument fDoc{QStringLiteral("/data/x.bin")};
    NavDocument fOther{QStringLiteral("/data/y.bin")};
    NavDocument fPerByte{QStringLiteral("/data/z.bin"), 1};
};

using NavHistoryPush = NavHistoryFixture;

TEST_F(NavHistoryPush, ClicksOnOneLineMakeOneEntryAtTheLastPlace)
{
    fHistory.Push(&fDoc, 0x10, kMouse);
    fNow += 5000;
    fHistory.Push(&fDoc, 0x1A, kMouse);
    ASSERT_EQ(fHistory.GetNumEntries(), 1);
    EXPECT_EQ(fHistory.GetCurrent().position, 0x1A);
    EXPECT_EQ(fHistory.GetCurrent().time, 1'700'000'000'000);

    fHistory.Push(&fDoc, 0x20, kMouse);
    EXPECT_EQ(Positions(), (std::vector<Rint64>{0x1A, 0x20}));
    EXPECT_EQ(fHistory.currentIndex, 1);
}

TEST_F(NavHistoryPush, NothingWithoutAnEditorAndNoCombiningAcrossEditors)
{
    fHistory.Push(nullptr, 5, kMouse);
    EXPECT_EQ(fHistory.GetNumEntries(), 0);
    EXPECT_EQ(fHistory.currentIndex, -1);

    fHistory.Push(&fDoc, 5, kMouse);
    fHistory.Push(&fOther, 5, kMouse);
    ASSERT_EQ(fHistory.GetNumEntries(), 2);
    EXPECT_EQ(fHistory.GetEntry(1)->fileName, QStringLiteral("/data/y.bin"));
}

struct BurstCase
{
    const char* name;
    int firstReason;
    int secondReason;
    std::vector<Rint64> delays; // before each push after the first
    int entries;
};

class NavHistoryBurst : public NavHistoryFixture, public ::testing::WithParamInterface<BurstCase>
{
};

TEST_P(NavHistoryBurst, PageMovesCombineWithin499MsOfTheFirst)
{
    const BurstCase& c = GetParam();
    Rint64 pos = 0;
    fHistory.Push(&fDoc, pos, c.firstReason);
    for (Rint64 delay : c.delays) {
        fNow += delay;
        pos += 1000; // another line each time
        fHistory.Push(&fDoc, pos, c.secondReason);
    }
    EXPECT_EQ(fHistory.GetNumEntries(), c.entries);
    EXPECT_EQ(fHistory.GetCurrent().position, pos);
}

INSTANTIATE_TEST_SUITE_P(, NavHistoryBurst,
                         ::testing::Values(BurstCase{"Apart499", kPageDown, kPageDown, {499}, 1},
                                           BurstCase{"Apart500", kPageDown, kPageDown, {500}, 2},
                                           BurstCase{"Apart600", kPageDown, kPageDown, {600}, 2},
                                           // The first entry's time is kept: the third push is 800 ms after it.
                                           BurstCase{"BurstFromItsStart", kPageDown, kPageDown, {400, 400}, 2},
                                           BurstCase{"OtherReason", kPageDown, 4, {10}, 2},
                                           BurstCase{"NoReason", 0, 0, {10}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavHistoryPush, CombiningTakesAPositiveReason)
{
    fHistory.Push(&fDoc, 0x10, kMouse);
    fHistory.Push(&fDoc, 0x11, 0);
    EXPECT_EQ(fHistory.GetCurrent().reason, kMouse);
    fHistory.Push(&fDoc, 0x12, kGoto);
    EXPECT_EQ(fHistory.GetCurrent().reason, kGoto);
    EXPECT_EQ(fHistory.GetNumEntries(), 1);
}

TEST_F(NavHistoryPush, TemplateEntriesCombineOnlyAtTheSamePlaceAndRow)
{
    fHistory.Push(&fDoc, 0x40, kTemplate, 3, 1, QStringLiteral("a=1"));
    fHistory.Push(&fDoc, 0x40, kTemplate, 3, 1, QStringLiteral("a=2"));
    ASSERT_EQ(fHistory.GetNumEntries(), 1);
    EXPECT_EQ(fHistory.GetCurrent().templateText, QStringLiteral("a=2"));

    fHistory.Push(&fDoc, 0x41, kTemplate, 3, 1, QStringLiteral("b=1")); // same line, other place
    fHistory.Push(&fDoc, 0x41, kTemplate, 4, 1, QStringLiteral("c=1")); // same place, other row
    EXPECT_EQ(fHistory.GetNumEntries(), 3);

    // A template jump never folds into a mouse entry on its line.
    fHistory.Push(&fDoc, 0x80, kMouse);
    fHistory.Push(&fDoc, 0x81, kTemplate, 5, 2, QStringLiteral("d=1"));
    EXPECT_EQ(fHistory.GetNumEntries(), 5);
}

TEST_F(NavHistoryPush, PushAfterGoingBackDropsTheForwardEntries)
{
    PushApart(fPerByte, {1, 2, 3, 4});
    EXPECT_EQ(fHistory.GoBack().position, 3);
    EXPECT_EQ(fHistory.GoBack().position, 2);
    EXPECT_TRUE(fHistory.CanGoForward());
    fHistory.Push(&fPerByte, 9, kGoto);
    EXPECT_EQ(Positions(), (std::vector<Rint64>{1, 2, 9}));
    EXPECT_EQ(fHistory.currentIndex, 2);
    EXPECT_FALSE(fHistory.CanGoForward());
}

TEST_F(NavHistoryPush, The257thPushDropsTheOldest)
{
    for (int i = 0; i < 257; ++i) {
        fHistory.Push(&fPerByte, i, kGoto);
        fNow += 1000;
    }
    ASSERT_EQ(fHistory.GetNumEntries(), 256);
    EXPECT_EQ(fHistory.GetEntry(0)->position, 1);
    EXPECT_EQ(fHistory.currentIndex, 255);
    EXPECT_EQ(fHistory.GetCurrent().position, 256);
}

TEST_F(NavHistoryPush, GoingPastEitherEndGivesTheEmptyEntry)
{
    PushApart(fPerByte, {1, 2});
    EXPECT_TRUE(fHistory.GoForward().editor == nullptr);
    EXPECT_EQ(fHistory.GoBack().position, 1);
    EXPECT_FALSE(fHistory.CanGoBack());

    const RNavigationHistoryEntry empty = fHistory.GoBack();
    EXPECT_EQ(empty.reason, -1);
    EXPECT_EQ(empty.editor, nullptr);
    EXPECT_EQ(empty.position, 0);
    EXPECT_EQ(empty.templateRow, -1);
    EXPECT_TRUE(empty.fileName.isEmpty());
    EXPECT_EQ(fHistory.currentIndex, 0);
    EXPECT_EQ(fHistory.GoForward().position, 2);

    EXPECT_EQ(fHistory.GetEntry(2), nullptr);
    EXPECT_EQ(fHistory.GetEntry(-1), nullptr);
    fHistory.Clear();
    EXPECT_EQ(fHistory.currentIndex, -1);
    EXPECT_EQ(fHistory.GetCurrent().reason, -1);
    EXPECT_FALSE(fHistory.CanGoForward());
}

struct EditCase
{
    const char* name;
    int type;
    Rint64 position;
    Rint64 count;
    std::vector<Rint64> before;
    std::vector<Rint64> after;
};

class NavHistoryEdits : public NavHistoryFixture, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(NavHistoryEdits, EntriesFollowTheEditOfTheirFileOnly)
{
    const EditCase& c = GetParam();
    for (Rint64 pos : c.before) {
        fHistory.Push(&fPerByte, pos, kGoto);
        fNow += 1000;
    }
    fHistory.Push(&fOther, 15, kGoto);
    fHistory.UpdateNavigation(&fPerByte, c.type, c.position, c.count);
    std::vector<Rint64> expected = c.after;
    expected.push_back(15); // the other file's entry stays put
    EXPECT_EQ(Positions(), expected);
    EXPECT_EQ(fHistory.currentIndex, int(expected.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(, NavHistoryEdits,
                         ::testing::Values(EditCase{"Delete10To20", 1, 10, 10, {10, 15, 20, 25}, {10, 15}},
                                           EditCase{"InsertAt10", 2, 10, 5, {10, 11}, {10, 16}},
                                           EditCase{"ChangeInPlace", 3, 10, 5, {10, 11}, {10, 11}},
                                           EditCase{"DeleteAll", 1, 0, 100, {5, 50}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavHistoryPush, RemovingTheCurrentFirstEntryKeepsTheOthers)
{
    PushApart(fPerByte, {15, 30, 40});
    fHistory.GoBack();
    fHistory.GoBack();
    ASSERT_EQ(fHistory.currentIndex, 0);
    fHistory.UpdateNavigation(&fPerByte, 1, 10, 10);
    EXPECT_EQ(fHistory.currentIndex, 0);
    EXPECT_EQ(fHistory.GetCurrent().position, 20);

    fHistory.Push(&fPerByte, 99, kGoto);
    EXPECT_EQ(Positions(), (std::vector<Rint64>{20, 99}));
}

TEST_F(NavHistoryPush, RemovingAnEarlierEntryKeepsTheCurrentOne)
{
    PushApart(fPerByte, {5, 15, 40});
    fHistory.UpdateNavigation(&fPerByte, 1, 10, 10);
    EXPECT_EQ(fHistory.currentIndex, 1);
    EXPECT_EQ(fHistory.GetCurrent().position, 30);
}

TEST_F(NavHistoryPush, ReasonTexts)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {-1, ""},         {0, ""},       {1, "Find"},        {2, "Replace"},  {3, "Mouse"}, {4, "PageUp"},
        {5, "PageDown"},  {6, "Home"},   {7, "End"},         {8, "Bookmark"}, {9, "Goto"},  {10, "Template"},
        {11, "Template"}, {12, "Brace"}, {13, "Definition"}, {14, ""}};
    for (const auto& [reason, text] : cases)
        EXPECT_EQ(RNavigationHistory::ReasonToString(reason), QString::fromLatin1(text)) << reason;
}

TEST_F(NavHistoryPush, ClosedDocumentKeepsItsTextAndReadsNothing)
{
    auto doc = std::make_unique<NavDocument>(QStringLiteral("/data/old.bin"));
    fHistory.Push(doc.get(), 0x1A0, kTemplate, 2, 1, QStringLiteral("len=4"));
    fHistory.Push(&fDoc, 0x30, kMouse);
    doc->fName = QStringLiteral("/data/renamed.bin");
    fHistory.UnlinkNavigationFile(doc.get());
    const int calls = doc->calls;
    doc.reset();

    const RNavigationHistoryEntry* entry = fHistory.GetEntry(0);
    EXPECT_EQ(entry->editor, nullptr);
    EXPECT_EQ(entry->fileName, QStringLiteral("/data/renamed.bin"));
    EXPECT_EQ(fHistory.ToString(entry, true), QStringLiteral("renamed.bin(1A0h):  len=4 [Template]"));
    EXPECT_EQ(fHistory.ToString(entry, false), QStringLiteral("(1A0h):  len=4 [Template]"));
    EXPECT_GT(calls, 0);
    EXPECT_EQ(fHistory.GetEntry(1)->editor, &fDoc); // another document's entries stay linked
}

// Entry texts read from a real file, in hex and text mode.
class NavHistoryText : public EditorView
{
protected:
    static QString Pattern(int length)
    {
        static const QString alphabet =
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[i % alphabet.size()];
        return text;
    }

    RNavigationHistory fHistory{256};
};

TEST_F(NavHistoryText, HexEntryShowsSixteenBytesAndTheReason)
{
    QByteArray bytes(512, 0);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    OpenHex(bytes);
    fFile->SetName(fDir.Path(QStringLiteral("x.bin")));
    fHistory.Push(fAdapter.get(), 416, kMouse);
    EXPECT_EQ(fHistory.ToString(fHistory.GetEntry(0), true),
              QStringLiteral("x.bin(1A0h):  A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF... [Mouse]"));

    // Near the end only what is left, without the ellipsis; at the end nothing.
    EXPECT_EQ(RNavigationHistory::ReadHexLine(fAdapter.get(), 509), QStringLiteral("FD FE FF"));
    EXPECT_EQ(RNavigationHistory::ReadHexLine(fAdapter.get(), 496),
              QStringLiteral("F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF"));
    EXPECT_EQ(RNavigationHistory::ReadHexLine(fAdapter.get(), 512), QString());

    fHistory.Push(fAdapter.get(), 0x100, 0);
    EXPECT_EQ(fHistory.ToString(fHistory.GetEntry(1), false),
              QStringLiteral("(100h):  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F..."));

    // Unlinked, the entry keeps the text it had without reading the closed file.
    fHistory.UnlinkNavigationFile(fAdapter.get());
    fAdapter.reset();
    EXPECT_EQ(fHistory.ToString(fHistory.GetEntry(0), true),
              QStringLiteral("x.bin(1A0h):  A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF... [Mouse]"));
}

struct ExcerptCase
{
    const char* name;
    int lineLength;
    int offset;
    // Pieces of the pattern line: (from, count) with the ellipsis between and after as flagged.
    std::vector<std::pair<int, int>> pieces;
    bool trailingEllipsis;
};

class NavHistoryExcerpt : public NavHistoryText, public ::testing::WithParamInterface<ExcerptCase>
{
};

TEST_P(NavHistoryExcerpt, LongLinesShowAWindowAroundThePosition)
{
    const ExcerptCase& c = GetParam();
    const QString line = Pattern(c.lineLength);
    OpenText("first line\n" + line.toLatin1() + "\nlast\n");
    const Rint64 lineStart = 11;
    fHistory.Push(fAdapter.get(), lineStart + c.offset, kGoto);

    QString expected;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        if (i > 0)
            expected += QStringLiteral("...");
        expected += line.mid(c.pieces[i].first, c.pieces[i].second);
    }
    if (c.trailingEllipsis)
        expected += QStringLiteral("...");
    EXPECT_EQ(fHistory.ToString(fHistory.GetEntry(0), false), QStringLiteral("(2):  ") + expected + " [Goto]");
}

INSTANTIATE_TEST_SUITE_P(, NavHistoryExcerpt,
                         ::testing::Values(ExcerptCase{"ShortLineWhole", 20, 5, {{0, 20}}, false},
                                           ExcerptCase{"Line300At150", 300, 150, {{0, 26}, {126, 48}}, true},
                                           ExcerptCase{"NearTheStart", 300, 10, {{0, 26}, {26, 48}}, true},
                                           ExcerptCase{"NearTheEnd", 300, 290, {{0, 26}, {252, 48}}, false},
                                           ExcerptCase{"CutAt80", 100, 0, {{0, 26}, {26, 48}}, true},
                                           ExcerptCase{"ExactlyEighty", 80, 0, {{0, 80}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavHistoryText, TextEntryTrimsBlanksAndNamesTheFile)
{
    OpenText("one\n   padded words  \r\nthree\n");
    fFile->SetName(fDir.Path(QStringLiteral("notes.txt")));
    fHistory.Push(fAdapter.get(), 6, kMouse);
    EXPECT_EQ(fHistory.ToString(fHistory.GetEntry(0), true), QStringLiteral("notes.txt(2):  padded words [Mouse]"));
    // A line past the index reads nothing.
    EXPECT_EQ(RNavigationHistory::ReadTextLine(fAdapter.get(), 0, 99), QString());
}

} // namespace
