#include "BuildPaths.h"
#include "RCharCodec.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RList.h"
#include "RSettings.h"
#include "RSettingsStream.h"
#include "TestFiles.h"

#include <QTextCodec>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <thread>
#include <vector>

// Oniguruma's header clashes with <regex.h>, which the test framework includes: its encodings by hand.
extern "C" {
extern OnigEncodingTypeST OnigEncodingASCII, OnigEncodingISO_8859_1, OnigEncodingUTF8, OnigEncodingUTF16_LE,
    OnigEncodingUTF16_BE, OnigEncodingISO_8859_6, OnigEncodingISO_8859_13, OnigEncodingGB18030, OnigEncodingBIG5,
    OnigEncodingKOI8_R, OnigEncodingISO_8859_2, OnigEncodingISO_8859_7, OnigEncodingISO_8859_8, OnigEncodingSJIS,
    OnigEncodingEUC_JP, OnigEncodingEUC_KR, OnigEncodingISO_8859_9;
#pragma weak OnigEncodingKOI8
extern OnigEncodingTypeST OnigEncodingKOI8;
}

namespace {

QString FixturePath(const QString& name)
{
    return QString::fromUtf8(buildpaths::AreaSources()) + QStringLiteral("/fixtures/") + name;
}

RCharSet* FindByEncoding(const char* encoding)
{
    for (int i = 0; i < gCharSetList->GetCount(); ++i)
        if (gCharSetList->Get(i)->fEncoding == QLatin1String(encoding))
            return gCharSetList->Get(i);
    return nullptr;
}

std::unique_ptr<RCharSet> MakeSet(const char* encoding)
{
    return std::make_unique<RCharSet>(1001, "Test", encoding, "TST", 0, 0, 0);
}

class CharSetTest : public ::testing::Test
{
protected:
    // The test main links no data library: the codecs are registered before the first look-up here.
    static void SetUpTestSuite()
    {
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
    }
    void TearDown() override { gCharSetList->SetDefaults(); }
};

TEST_F(CharSetTest, BuiltInSetsResolveToRealCodecs)
{
    ASSERT_EQ(gCharSetList->GetCount(), 30);
    std::set<int> ids;
    for (int i = 0; i < gCharSetList->GetCount(); ++i) {
        RCharSet* set = gCharSetList->Get(i);
        EXPECT_TRUE(ids.insert(set->fID).second) << "duplicate id " << set->fID;
        EXPECT_EQ(RCharSet::LocateCharSet(set->fID, 1), set);
        EXPECT_FALSE(set->HasTable());
        const QByteArray name = set->fEncoding.toLatin1();
        const bool endian = set->fEncoding == "UTF-16";
        for (const QByteArray& codecName : endian ? QList<QByteArray>{name + "LE", name + "BE"} : QList{name}) {
            QTextCodec* codec = QTextCodec::codecForName(codecName);
            ASSERT_NE(codec, nullptr) << codecName.constData();
            if (set->fEncoding != "Windows-1252") {
                EXPECT_NE(codec->name().toLower(), QByteArray("windows-1252")) << codecName.constData();
            }
        }
    }
    // The ids without a built-in set.
    for (int id : {16, 30, 32})
        EXPECT_EQ(RCharSet::LocateCharSet(id, 1), nullptr) << id;
}

TEST_F(CharSetTest, SampleTextsMatchIconv)
{
    const struct
    {
        const char* encoding;
        const char* fixture;
    } cases[] = {
        {"Windows-1251", "WINDOWS-1251"}, {"ISO-8859-7", "ISO-8859-7"}, {"KOI8-U", "KOI8-U"},
        {"macintosh", "MACINTOSH"},       {"Shift_JIS", "SHIFT_JIS"},   {"GB18030", "GB18030"},
    };
    for (const auto& c : cases) {
        RCharSet* set = FindByEncoding(c.encoding);
        ASSERT_NE(set, nullptr) << c.encoding;
        const QString text = QString::fromUtf8(ReadAll(FixturePath(QString("sample_%1.txt").arg(c.fixture))));
        const QByteArray bytes = ReadAll(FixturePath(QString("sample_%1.bin").arg(c.fixture)));
        ASSERT_FALSE(text.isEmpty());
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(set->FromUnicode(0, text.constData(), int(text.size()), nullptr), bytes) << c.encoding;
        EXPECT_EQ(set->ToUnicode(0, bytes.constData(), int(bytes.size()), nullptr), text) << c.encoding;
    }
}

TEST_F(CharSetTest, DerivedFieldsFollowTheEncoding)
{
    const struct
    {
        const char* encoding;
        int fixedWidth, hasEndian, unitSize, bomType, linefeedGroup;
    } cases[] = {
        {"UTF-32", 1, 1, 4, 4, 0},  {"EBCDIC 037", 1, 0, 1, 0, 1}, {"UTF-16", 0, 1, 2, 2, 2},
        {"UTF-8", 0, 0, 1, 3, 0},   {"Shift_JIS", 0, 0, 1, 0, 0},  {"Big5", 0, 0, 1, 0, 0},
        {"GB18030", 0, 0, 1, 0, 0}, {"EUC-KR", 0, 0, 1, 0, 0},     {"Windows-1252", 1, 0, 1, 0, 0},
        {"utf-16", 1, 0, 1, 0, 0}, // names compare case-sensitively
    };
    for (const auto& c : cases) {
        RCharSet set(1001, "X", c.encoding, "X", 0, 0, 0);
        EXPECT_EQ(set.fFixedWidth, c.fixedWidth) << c.encoding;
        EXPECT_EQ(set.fHasEndian, c.hasEndian) << c.encoding;
        EXPECT_EQ(set.fUnitSize, c.unitSize) << c.encoding;
        EXPECT_EQ(set.fBOMType, c.bomType) << c.encoding;
        EXPECT_EQ(set.fLinefeedGroup, c.linefeedGroup) << c.encoding;
        // SetEncoding derives the same fields from any starting point.
        RCharSet other;
        other.SetEncoding(QString::fromLatin1(c.encoding));
        EXPECT_EQ(other.fUnitSize, c.unitSize) << c.encoding;
        EXPECT_EQ(other.fBOMType, c.bomType) << c.encoding;
    }
}

TEST_F(CharSetTest, ByteOrderMarks)
{
    const struct
    {
        const char* encoding;
        int bigEndian;
        QByteArray mark;
    } cases[] = {
        {"UTF-16", 0, QByteArray("\xFF\xFE")}, {"UTF-16", 1, QByteArray("\xFE\xFF")},
        {"UTF-16", 2, QByteArray("\xFF\xFE")}, {"UTF-8", 0, QByteArray("\xEF\xBB\xBF")},
        {"UTF-32", 0, QByteArray()},           {"UTF-32", 1, QByteArray()},
        {"Windows-1252", 0, QByteArray()},
    };
    for (const auto& c : cases) {
        unsigned char out[3] = {0, 0, 0};
        const int length = MakeSet(c.encoding)->GetBOMBytes(out, c.bigEndian);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), length), c.mark) << c.encoding << c.bigEndian;
    }
}

TEST_F(CharSetTest, ListNamesWithByteOrder)
{
    RCharSet* unicode = RCharSet::LocateCharSet(4, 1);
    ASSERT_NE(unicode, nullptr);
    QList<QString> list{"first"};
    unicode->AddToList(list, 1, 1);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1], "Unicode (Little Endian)");
    EXPECT_EQ(list[2], "Unicode (Big Endian)");
    EXPECT_EQ(unicode->FindInList(list, 1, 1, 1), 2);
    EXPECT_EQ(unicode->FindInList(list, 1, 1, 0), 1);
    EXPECT_EQ(unicode->FindInList(list, 0, 1, 0), -1); // "&Unicode ..." is not listed

    RCharSet* ansi = RCharSet::LocateCharSet(1, 1);
    QList<QString> plain;
    ansi->AddToList(plain, 0, 1); // no byte order: one entry, with its mark
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0], "ASCII+A&NSI");
    EXPECT_EQ(ansi->FindInList(plain, 0, 1, 1), 0);
}

TEST_F(CharSetTest, SplitSequencesDecodeAcrossCalls)
{
    const QString text = QStringLiteral("a\u00E9\u20AC\u65E5\u672C\uFF71z") + QString::fromUcs4(U"\U0001F600") + "!";
    const struct
    {
        const char* encoding;
        int bigEndian;
    } cases[] = {{"UTF-8", 0}, {"UTF-16", 0}, {"UTF-16", 1}, {"Shift_JIS", 0}};
    for (const auto& c : cases) {
        auto set = MakeSet(c.encoding);
        const QString sample =
            QString(c.encoding) == "Shift_JIS" ? QStringLiteral("a\u3042\u65E5\u672C\uFF71z\u6F22!") : text;
        const QByteArray bytes = set->FromUnicode(c.bigEndian, sample.constData(), int(sample.size()), nullptr);
        ASSERT_GT(bytes.size(), sample.size());
        for (int split = 1; split < bytes.size(); ++split) {
            QTextCodec::ConverterState state;
            QString decoded = set->ToUnicode(c.bigEndian, bytes.constData(), split, &state);
            decoded += set->ToUnicode(c.bigEndian, bytes.constData() + split, int(bytes.size()) - split, &state);
            EXPECT_EQ(decoded, sample) << c.encoding << " split at " << split;
        }
    }
}

TEST_F(CharSetTest, CustomTableConversions)
{
    auto set = MakeSet("Windows-1252");
    set->CreateCustom(nullptr, 1000);
    EXPECT_EQ(set->fGroup, 2);
    EXPECT_EQ(set->fStatusText, "CUST");
    EXPECT_EQ(set->fKeepOnTop, 1);
    EXPECT_EQ(set->fUsesMap, 0); // no table yet
    set->SetTableItem(0x41, 0x41);
    set->SetTableItem(0x61, 0x41);
    set->SetTableItem(0x80, 0x263A);
    set->SetTableItem(300, 0x42); // out of range: nothing stored
    EXPECT_EQ(set->fUsesMap, 1);

    const QString a = QStringLiteral("A\u263Ab\u4E00");
    EXPECT_EQ(set->FromUnicode(0, a.constData(), int(a.size()), nullptr), QByteArray("\x61\x80\x62?"));
    QTextCodec::ConverterState toNull(QTextCodec::ConvertInvalidToNull);
    EXPECT_EQ(set->FromUnicode(0, a.constData(), int(a.size()), &toNull), QByteArray("\x61\x80\x62\0", 4));
    const QByteArray bytes("\x41\x61\x80\xE9", 4);
    EXPECT_EQ(set->ToUnicode(0, bytes.constData(), 4, nullptr), QStringLiteral("AA\u263A\u00E9"));
    EXPECT_EQ(set->CalculateUCS4(0x80), 0x263A);
    EXPECT_EQ(set->CalculateUCS4(0xE9), 0xE9);
    EXPECT_EQ(set->GetTableItem(0x42), -1);

    // Changing the table drops the maps built for the old one.
    set->SetTableItem(0x61, -1);
    EXPECT_EQ(set->FromUnicode(0, a.constData(), 1, nullptr), QByteArray("\x41"));

    set->SetTableItem(0x41, -1);
    set->SetTableItem(0x80, -1);
    set->CheckEmptyTable();
    EXPECT_FALSE(set->HasTable());
    EXPECT_EQ(set->fUsesMap, 0);
    EXPECT_EQ(set->GetTableItem(0x41), 0);
}

TEST_F(CharSetTest, ImportReadsTokensAndCountsPastTheTable)
{
    TestDir dir;
    auto set = MakeSet("Windows-1252");
    set->CreateCustom(nullptr, 1000);

    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += QByteArray::number(i + 1) + (i % 10 == 9 ? "\r\n" : ", ");
    EXPECT_EQ(set->Import(dir.Write("many.csv", many)), 300);
    EXPECT_EQ(set->GetTableItem(0), 1);
    EXPECT_EQ(set->GetTableItem(255), 256);

    const QString tokens = dir.Write("tokens.txt", "U+00E9 0xE9\t41h,233 junk +65 -1\n\n0x0041,\r\n");
    EXPECT_EQ(set->Import(tokens), 7);
    const int expected[] = {0xE9, 0xE9, 0x41, 233, 65, -1, 0x41};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(set->GetTableItem(i), expected[i]) << i;
    EXPECT_EQ(set->GetTableItem(7), -1); // the rest is reset
    EXPECT_EQ(set->fUsesMap, 1);
    EXPECT_EQ(set->ToUnicode(0, "\x00\x01", 2, nullptr), QStringLiteral("\u00E9\u00E9"));

    EXPECT_EQ(set->Import(dir.Path("missing.txt")), -99);
    EXPECT_EQ(MakeSet("UTF-32")->Import(tokens), -1);
    EXPECT_EQ(MakeSet("UTF-8")->Import(tokens), -1);
}

TEST_F(CharSetTest, ExportWritesSixteenLinesOfEntries)
{
    TestDir dir;
    auto set = MakeSet("Windows-1252");
    set->CreateCustom(nullptr, 1000);
    set->SetTableItem(0, 0x1F600);
    const QString file = dir.Path("table.csv");
    ASSERT_EQ(set->Export(file), 0);
    const QByteArray text = ReadAll(file);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 17); // the last is empty after the final CRLF
    EXPECT_TRUE(lines[0].startsWith("0x1F600,0x0001,0x0002,"));
    EXPECT_EQ(lines[8], "0x20AC,0x0081,0x201A,0x0192,0x201E,0x2026,0x2020,0x2021,0x02C6,0x2030,0x0160,0x2039,"
                        "0x0152,0x008D,0x017D,0x008F,\r");
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(lines[i].endsWith(",\r")) << i;

    // What was exported reads back into the same table.
    auto copy = MakeSet("Windows-1252");
    copy->CreateCustom(nullptr, 1001);
    EXPECT_EQ(copy->Import(file), 256);
    for (int n = 0; n < 256; ++n)
        EXPECT_EQ(copy->GetTableItem(n), set->CalculateUCS4(n)) << n;

    EXPECT_EQ(set->Export(dir.Path("no/such/folder/t.csv")), -99);
    EXPECT_EQ(MakeSet("UTF-16")->Export(file), -1);
}

TEST_F(CharSetTest, RecordsRoundTripThroughTheSettingsStream)
{
    auto set = MakeSet("CP437");
    set->fName = "My &Set";
    set->fRecent = 3;
    set->fLimit128 = 1;
    set->fGroup = 2;
    set->SetTableItem(7, 0x2022);
    MemStream out;
    ASSERT_EQ(set->Write(out.f(), 9100), 0);
    MakeSet("UTF-8")->Write(out.f(), 9100); // a second record right after, without a table

    MemStream in(out.Bytes());
    RCharSet read;
    read.SetTableItem(1, 5); // replaced by the record's table
    ASSERT_EQ(read.Read(in.f(), 9100), 0);
    EXPECT_EQ(read.fName, "My &Set");
    EXPECT_EQ(read.fID, 1001);
    EXPECT_EQ(read.fEncoding, "CP437");
    EXPECT_EQ(read.fGroup, 2);
    EXPECT_EQ(read.fRecent, 3);
    EXPECT_EQ(read.fLimit128, 1);
    EXPECT_EQ(read.fStatusText, "TST");
    EXPECT_EQ(read.GetTableItem(7), 0x2022);
    EXPECT_EQ(read.GetTableItem(1), -1);
    EXPECT_EQ(read.fUsesMap, 1);
    EXPECT_EQ(read.ToUnicode(0, "\x07\x01", 2, nullptr), QStringLiteral("\u2022\u263A")); // CP437 under the table

    RCharSet second;
    second.SetTableItem(1, 5);
    second.Read(in.f(), 9100);
    EXPECT_EQ(second.fEncoding, "UTF-8");
    EXPECT_FALSE(second.HasTable());
    EXPECT_EQ(second.fBOMType, 3);
}

TEST_F(CharSetTest, OldRecordsHaveNoLimitFlag)
{
    // A record as version 9009 wrote it: no limit-128 field, any non-zero table count means 256 entries.
    MemStream out;
    R_WriteString("&Old", out.f());
    R_WriteInt(1002, out.f());
    R_WriteString("Windows-1252", out.f());
    R_WriteInt(2, out.f());
    R_WriteInt(1, out.f());
    R_WriteInt(0, out.f());
    R_WriteString("CUST", out.f());
    R_WriteInt(1, out.f());
    for (int n = 0; n < 256; ++n)
        R_WriteInt(n == 0x41 ? 0x263A : -1, out.f());
    MemStream in(out.Bytes());
    RCharSet set;
    set.fLimit128 = 1;
    set.Read(in.f(), 9009);
    EXPECT_EQ(set.fLimit128, 0);
    EXPECT_EQ(set.fStatusText, "CUST");
    EXPECT_EQ(set.GetTableItem(0x41), 0x263A);
    EXPECT_EQ(set.CalculateUCS4(0x41), 0x263A);
}

TEST_F(CharSetTest, LocateFallsBackWithoutCachingTheFallback)
{
    RCharSet* ansi = RCharSet::LocateCharSet(1, 1);
    ASSERT_NE(ansi, nullptr);
    EXPECT_EQ(ansi->fStatusText, "ANSI");
    EXPECT_EQ(RCharSet::LocateCharSet(16, 0), ansi);
    EXPECT_EQ(RCharSet::LocateCharSet(16, 1), nullptr);
    EXPECT_EQ(RCharSet::LocateCharSet(5000, 0), ansi);
    EXPECT_EQ(RCharSet::LocateCharSet(-1, 1), nullptr);

    // Without ANSI the first set answers; with no sets nothing does.
    RList sets;
    sets.Add(new RCharSet(3, "&EBCDIC", "EBCDIC 037", "EBC", 0, 0, 1));
    sets.Add(new RCharSet(1000, "Mine", "UTF-8", "CUST", 2, 1, 0));
    gCharSetList->Replace(sets);
    EXPECT_EQ(sets.GetCount(), 0);
    RCharSet* ebcdic = RCharSet::LocateCharSet(3, 1);
    ASSERT_NE(ebcdic, nullptr);
    EXPECT_EQ(ebcdic->fEncoding, "EBCDIC 037");
    EXPECT_EQ(RCharSet::LocateCharSet(1, 0), ebcdic);
    EXPECT_EQ(RCharSet::LocateCharSet(1, 1), nullptr);
    EXPECT_EQ(RCharSet::LocateCharSet(1000, 1)->fStatusText, "CUST");

    RList none;
    gCharSetList->Replace(none);
    EXPECT_EQ(RCharSet::LocateCharSet(3, 0), nullptr);
}

TEST_F(CharSetTest, RefreshedLookUpsSeeTheNewList)
{
    RCharSet* before = RCharSet::LocateCharSet(20, 1);
    ASSERT_NE(before, nullptr);
    RList copies;
    for (int i = 0; i < gCharSetList->GetCount(); ++i) {
        RCharSet* copy = gCharSetList->Get(i)->Copy();
        if (copy->fID == 20)
            copy->fStatusText = "NEW";
        copies.Add(copy);
    }
    gCharSetList->Replace(copies);
    RCharSet* after = RCharSet::LocateCharSet(20, 1);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->fStatusText, "NEW");
    EXPECT_EQ(after->fEncoding, "UTF-8");
}

TEST_F(CharSetTest, OnigurumaEncodings)
{
    const struct
    {
        const char* encoding;
        int bigEndian;
        OnigEncoding onig;
    } cases[] = {
        {"ASCII", 0, &OnigEncodingASCII},
        {"Windows-1252", 0, &OnigEncodingISO_8859_1},
        {"UTF-8", 0, &OnigEncodingUTF8},
        {"UTF-16", 0, &OnigEncodingUTF16_LE},
        {"UTF-16", 1, &OnigEncodingUTF16_BE},
        {"Windows-1256", 0, &OnigEncodingISO_8859_6},
        {"ISO-8859-13", 0, &OnigEncodingISO_8859_13},
        {"GB18030", 0, &OnigEncodingGB18030},
        {"Big5", 0, &OnigEncodingBIG5},
        {"KOI8-R", 0, &OnigEncodingKOI8_R},
        {"Windows-1250", 0, &OnigEncodingISO_8859_2},
        {"ISO-8859-7", 0, &OnigEncodingISO_8859_7},
        {"Windows-1255", 0, &OnigEncodingISO_8859_8},
        {"Shift_JIS", 1, &OnigEncodingSJIS},
        {"EUC-JP", 0, &OnigEncodingEUC_JP},
        {"EUC-KR", 0, &OnigEncodingEUC_KR},
        {"ISO-8859-9", 0, &OnigEncodingISO_8859_9},
        {"UTF-32", 1, &OnigEncodingISO_8859_1},
        {"EBCDIC 037", 0, &OnigEncodingISO_8859_1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeSet(c.encoding)->GetOnigCharSet(c.bigEndian), c.onig) << c.encoding << c.bigEndian;

    // KOI8-U: the library's KOI8 encoding where it is built, else KOI8-R.
    const OnigEncoding koi8u = MakeSet("KOI8-U")->GetOnigCharSet(0);
    EXPECT_EQ(koi8u, &OnigEncodingKOI8 ? &OnigEncodingKOI8 : &OnigEncodingKOI8_R);

    // The remembered answer follows a new encoding.
    auto set = MakeSet("UTF-8");
    EXPECT_EQ(set->GetOnigCharSet(0), &OnigEncodingUTF8);
    set->SetEncoding("EUC-JP");
    EXPECT_EQ(set->GetOnigCharSet(0), &OnigEncodingEUC_JP);
    set->SetEncoding("UTF-16");
    EXPECT_EQ(set->GetOnigCharSet(1), &OnigEncodingUTF16_BE);
    EXPECT_EQ(set->GetOnigCharSet(0), &OnigEncodingUTF16_LE);
}

TEST_F(CharSetTest, CodePointsOfSingleBytes)
{
    RCharSet* ascii = RCharSet::LocateCharSet(0, 1);
    EXPECT_EQ(ascii->CalculateUCS4(0xE9), 0xE9); // the limit to 128 is the viewer's business
    EXPECT_EQ(ascii->CalculateUCS4(0x80), 0x20AC);
    EXPECT_EQ(ascii->CalculateUCS4(256), -1);
    EXPECT_EQ(RCharSet::LocateCharSet(3, 1)->CalculateUCS4(0xC1), 0x41);
    EXPECT_EQ(RCharSet::LocateCharSet(2, 1)->CalculateUCS4(0x01), 0x263A);

    // An unknown codec name converts as Windows-1252.
    auto unknown = MakeSet("No-Such-Codec");
    EXPECT_EQ(unknown->CalculateUCS4(0x80), 0x20AC);
}

TEST_F(CharSetTest, CopyAndCustomSets)
{
    auto base = MakeSet("Windows-1251");
    base->fRecent = 4;
    base->SetTableItem(0x10, 0x2603);
    std::unique_ptr<RCharSet> copy(base->Copy());
    EXPECT_EQ(copy->fName, base->fName);
    EXPECT_EQ(copy->fID, base->fID);
    EXPECT_EQ(copy->fRecent, 4);
    EXPECT_EQ(copy->GetTableItem(0x10), 0x2603);
    base->SetTableItem(0x10, 0x41);
    EXPECT_EQ(copy->GetTableItem(0x10), 0x2603); // the table was copied, not shared

    RCharSet custom;
    custom.fName = "Mine";
    custom.fLimit128 = 1;
    custom.CreateCustom(base.get(), 1007);
    EXPECT_EQ(custom.fEncoding, "Windows-1251");
    EXPECT_EQ(custom.fID, 1007);
    EXPECT_EQ(custom.fLimit128, 0);
    EXPECT_EQ(custom.fName, "Mine");
    EXPECT_FALSE(custom.HasTable());
    EXPECT_EQ(custom.CalculateUCS4(0xC0), 0x0410); // Cyrillic A from the base's codec
}

TEST_F(CharSetTest, ListLookUpsAndRecentOrder)
{
    int order = 5;
    EXPECT_EQ(gCharSetList->FindCharSetFromText("Unicode (Big Endian)", &order)->fID, 4);
    EXPECT_EQ(order, 1);
    EXPECT_EQ(gCharSetList->FindCharSetFromText("Unicode (Little Endian)", &order)->fID, 4);
    EXPECT_EQ(order, 0);
    EXPECT_EQ(gCharSetList->FindCharSetFromText("ASCII+ANSI", &order)->fID, 1);
    EXPECT_EQ(order, -1);
    EXPECT_EQ(gCharSetList->FindCharSetFromText("ASCII+A&NSI", &order), nullptr);
    EXPECT_EQ(gCharSetList->FindCharSetFromText("ascii+ansi", nullptr), nullptr);
    EXPECT_EQ(gCharSetList->FindCharSetByID(29)->fEncoding, "EUC-JP");
    EXPECT_EQ(gCharSetList->FindCharSetByID(16), nullptr);

    RCharSet* a = gCharSetList->FindCharSetByID(1);
    RCharSet* b = gCharSetList->FindCharSetByID(4);
    RCharSet* c = gCharSetList->FindCharSetByID(20);
    gCharSetList->MoveCharSetToRecentTop(a);
    gCharSetList->MoveCharSetToRecentTop(b);
    gCharSetList->MoveCharSetToRecentTop(c);
    EXPECT_EQ(c->fRecent, 1);
    EXPECT_EQ(b->fRecent, 2);
    EXPECT_EQ(a->fRecent, 3);
    gCharSetList->MoveCharSetToRecentTop(b); // only the more recent ones move
    EXPECT_EQ(b->fRecent, 1);
    EXPECT_EQ(c->fRecent, 2);
    EXPECT_EQ(a->fRecent, 3);
    EXPECT_EQ(gCharSetList->FindCharSetByID(0)->fRecent, 0);

    const int next = gSettings->nextCustomCharSetID;
    EXPECT_GE(next, 1000);
    EXPECT_EQ(RCharSetList::TakeNextCustomID(), next);
    EXPECT_EQ(gSettings->nextCustomCharSetID, next + 1);
}

TEST_F(CharSetTest, FoundationResolvesSetIdsThroughTheList)
{
    RCharCodec* ebcdic = R_LocateCharCodec(3);
    ASSERT_NE(ebcdic, nullptr);
    EXPECT_EQ(ebcdic->GetID(), 3);
    EXPECT_EQ(ebcdic->ToUnicode("\xC1\x40", 2, 0), "A ");
    EXPECT_EQ(R_LocateCharCodec(16)->GetID(), 1);

    RCharCodec* unicode = R_LocateCharCodec(4);
    EXPECT_EQ(unicode->GetUnitSize(), 2);
    // A byte-order mark is text here, in either direction, and nothing is added.
    const QString withMark = QStringLiteral("\uFEFFA");
    EXPECT_EQ(unicode->FromUnicode(withMark, 1, 0), QByteArray("\xFE\xFF\x00\x41", 4));
    EXPECT_EQ(unicode->ToUnicode("\xFE\xFF\x00\x41", 4, 1), withMark);
    EXPECT_EQ(unicode->FromUnicode(u"A", 0, 0), QByteArray("A\0", 2));
    // A cut sequence at the end shows as a replacement.
    EXPECT_EQ(R_LocateCharCodec(20)->ToUnicode("A\xE2\x82", 3, 0), QStringLiteral("A\uFFFD"));
    EXPECT_EQ(R_LocateCharCodec(1)->FromUnicode(u"\u4E00", 0, 1), QByteArray("\0", 1));
}

// Eight threads meet a set no one has converted with yet, so all of them race for its caches.
TEST(CharSetThreadTest, FreshSetsConvertAlikeOnEightThreads)
{
    R_InitializeCustomCodecs();
    QByteArray bytes(4096, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7) & 0xFF);
    for (const char* encoding : {"Windows-1251", "CP437", "Custom", "UTF-16"}) {
        RCharSet set(1001, "T", QString(encoding) == "Custom" ? "Windows-1252" : encoding, "T", 0, 0, 0);
        if (QString(encoding) == "Custom") {
            set.CreateCustom(nullptr, 1001);
            set.SetTableItem(0x20, 0x263A);
        }
        constexpr int kThreads = 8;
        std::vector<QString> decoded(kThreads);
        std::vector<QByteArray> encoded(kThreads);
        std::vector<OnigEncoding> onig(kThreads);
        std::vector<int> points(kThreads);
        std::vector<std::thread> threads;
        std::atomic<int> waiting{kThreads};
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // All start together, so the first uses overlap.
                waiting.fetch_sub(1);
                while (waiting.load() > 0)
                    std::this_thread::yield();
                decoded[t] = set.ToUnicode(0, bytes.constData(), int(bytes.size()), nullptr);
                encoded[t] = set.FromUnicode(0, decoded[t].constData(), int(decoded[t].size()), nullptr);
                onig[t] = set.GetOnigCharSet(0);
                points[t] = set.CalculateUCS4(0x20);
            });
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_FALSE(decoded[0].isEmpty()) << encoding;
        for (int t = 1; t < kThreads; ++t) {
            EXPECT_EQ(decoded[t], decoded[0]) << encoding;
            EXPECT_EQ(encoded[t], encoded[0]) << encoding;
            EXPECT_EQ(onig[t], onig[0]) << encoding;
            EXPECT_EQ(points[t], points[0]) << encoding;
        }
    }
}

} // namespace

// The row layout decodes through this table instead of the codec, byte by byte: it must answer as the codec does,
// and be there only for sets whose bytes read alone.
TEST_F(CharSetTest, ByteDecodeTableOnlyForBytesThatReadAlone)
{
    const struct
    {
        const char* encoding;
        bool table;
    } cases[] = {{"Windows-1252", true}, {"KOI8-R", true},  {"ISO-8859-7", true},   {"UTF-8", false},
                 {"Shift_JIS", false},   {"UTF-16", false}, {"ISO-2022-JP", false}, {"UTF-7", false}};
    for (const auto& c : cases) {
        // A name the codecs do not know converts as Windows-1252; such a row says nothing.
        if (!QTextCodec::codecForName(c.encoding))
            continue;
        auto set = MakeSet(c.encoding);
        const char16_t* table = set->GetByteDecodeTable();
        ASSERT_EQ(table != nullptr, c.table) << c.encoding;
        for (int n = 0; table && n < 256; ++n) {
            const char byte = char(n);
            QTextCodec::ConverterState state;
            const QString unit = set->ToUnicode(0, &byte, 1, &state);
            ASSERT_EQ(unit.size(), 1) << c.encoding << " " << n;
            EXPECT_EQ(table[n], unit[0].unicode()) << c.encoding << " " << n;
        }
    }

    // A custom table decodes through its map, and a changed entry reaches the table.
    auto custom = MakeSet("Windows-1252");
    custom->CreateCustom(nullptr, 1000);
    custom->SetTableItem(0x80, 0x263A);
    const char16_t* table = custom->GetByteDecodeTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0x80], u'\u263A');
    EXPECT_EQ(table[0xE9], u'\u00E9');
    custom->SetTableItem(0x80, 0x2603);
    table = custom->GetByteDecodeTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0x80], u'\u2603');
}
