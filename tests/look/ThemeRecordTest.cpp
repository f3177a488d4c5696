#include "TestFiles.h"
#include "ThemeFixture.h"

#include <QFile>
#include <QtEndian>
#include <cstdio>

using namespace RSlot;

namespace {

// A stdio stream over bytes in memory, closed with the object.
class MemFile
{
public:
    explicit MemFile(const QByteArray& bytes = QByteArray()) : fFile(std::tmpfile())
    {
        if (!bytes.isEmpty())
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), fFile);
        std::rewind(fFile);
    }
    ~MemFile() { std::fclose(fFile); }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    FILE* get() const { return fFile; }
    QByteArray Bytes() const
    {
        std::fflush(fFile);
        const long end = std::ftell(fFile);
        QByteArray bytes(end, '\0');
        std::rewind(fFile);
        if (end > 0 && std::fread(bytes.data(), 1, size_t(end), fFile) != size_t(end))
            bytes.clear();
        return bytes;
    }

private:
    FILE* fFile;
};

QByteArray Record(const RTheme& theme, int version)
{
    MemFile file;
    EXPECT_EQ(theme.WriteVersion(file.get(), version), 0);
    return file.Bytes();
}

int ReadRecord(RTheme& theme, const QByteArray& bytes, int version)
{
    MemFile file(bytes);
    return theme.Read(file.get(), version);
}

} // namespace

using ThemeFileRecord = ThemeFixture;

TEST_F(ThemeFileRecord, RoundTripsEveryField)
{
    theme().ChangeTheme(QStringLiteral("Evening Sky"), 1, 0);
    theme().SetColor(EditorBack, 0x111111);
    theme().SetModified(EditorBack, 1);
    theme().SetColor(EditorHighlightTextBack, 0x222222);
    theme().SetModified(EditorHighlightTextBack, 1);
    theme().fNative = 0x101;
    theme().fFlags = 0x5;
    theme().fRounded = 0x3;
    theme().fResetOnSwitch = 0;
    theme().fResetOnSwitchNoAsk = 1;
    theme().fCustomCount = 2;
    theme().fCustomIndex = {4, 5};
    theme().fCustomColor = {0x44, 0x55};
    theme().fCustomBase = QStringLiteral("Classic");
    theme().fCustomName = QStringLiteral("Ocean");
    theme().fCustomNative = 1;
    theme().fCustomFlags = 2;
    theme().fCustomRounded = 3;
    const RTextColor light(1, 2);
    const RTextColor dark(3, 4);
    theme().AddSyntaxStyle(QStringLiteral("mine"), RTextColor(), 1, 1, 1, &light, &dark);
    theme().fCustomStyles = std::make_unique<RSyntaxStyleList>();
    theme().fCustomStyles->emplace_back(theme().fStyles.front()->Copy());
    const QByteArray first = Record(theme(), 17013);
    MemFile current;
    ASSERT_EQ(theme().Write(current.get()), 0);
    EXPECT_EQ(current.Bytes(), first);

    RTheme read;
    ASSERT_EQ(ReadRecord(read, first, 17013), 0);
    EXPECT_EQ(read.fName, QStringLiteral("Evening Sky"));
    EXPECT_EQ(read.GetColor(EditorBack), 0x111111);
    EXPECT_EQ(read.GetColor(EditorHighlightTextBack), 0x222222);
    EXPECT_EQ(read.GetModified(EditorHighlightTextBack), 1);
    EXPECT_EQ(read.GetColor(AppBack), 0x373B3C);
    EXPECT_EQ(read.fNative, 0x101);
    EXPECT_EQ(read.fRounded, 0x3);
    EXPECT_EQ(read.fResetOnSwitchNoAsk, 1);
    EXPECT_EQ(read.fCustomIndex, std::vector<int32_t>({4, 5}));
    EXPECT_EQ(read.fCustomName, QStringLiteral("Ocean"));
    EXPECT_EQ(read.fCustomRounded, 3);
    EXPECT_EQ(RTheme::CompareSyntaxStyles(read.fStyles, theme().fStyles), 1);
    ASSERT_NE(read.fCustomStyles, nullptr);
    EXPECT_EQ(RTheme::CompareSyntaxStyles(*read.fCustomStyles, *theme().fCustomStyles), 1);
    EXPECT_EQ(Record(read, 17013), first);
}

struct RecordVersionCase
{
    int version;
    int native; // expected after reading
    int rounded;
    int styles; // styles read from the record (else the theme's own)
};

void PrintTo(const RecordVersionCase& c, std::ostream* os)
{
    *os << c.version;
}

class ThemeFileRecordVersions : public ThemeFixture, public ::testing::WithParamInterface<RecordVersionCase>
{
};

TEST_P(ThemeFileRecordVersions, GatesOfOlderRecords)
{
    const RecordVersionCase& c = GetParam();
    theme().ChangeTheme(QStringLiteral("Blue Sky"), 1, 0);
    theme().fNative = 0x7;
    theme().fRounded = 0x4;
    theme().SetColor(200, 0x123);
    theme().SetModified(200, 1);
    // Styles keep the colours the record holds, except that records up to 15017 rebuild the unmodified built-in
    // styles for the theme read.
    theme().fStyles.front()->fColor = RTextColor(9, 9);
    theme().fStyles.front()->fModified = 1;
    theme().fStyles.back()->fColor = RTextColor(8, 8);
    const QByteArray bytes = Record(theme(), c.version);

    RTheme read;
    MemFile file(bytes);
    ASSERT_EQ(read.Read(file.get(), c.version), 0);
    EXPECT_EQ(std::ftell(file.get()), bytes.size());
    EXPECT_EQ(read.fNative, c.native);
    EXPECT_EQ(read.fRounded, c.rounded);
    if (c.version < 87) {
        EXPECT_EQ(read.fName, QStringLiteral("Sunset Sky"));
        return;
    }
    EXPECT_EQ(read.fName, QStringLiteral("Blue Sky"));
    // Before 8002 an entry's slot is its position.
    if (c.version < 8002) {
        EXPECT_EQ(read.GetColor(0), 0x123);
    } else {
        EXPECT_EQ(read.GetColor(200), 0x123);
    }
    EXPECT_EQ(read.fStyles.front()->fColor == RTextColor(9, 9), c.styles == 1);
    EXPECT_EQ(read.fStyles.back()->fColor == RTextColor(8, 8), c.version > 15017);
}

INSTANTIATE_TEST_SUITE_P(
    , ThemeFileRecordVersions,
    ::testing::Values(RecordVersionCase{86, 0, 0x33, 0}, RecordVersionCase{8001, 0x300, 0x30, 0},
                      RecordVersionCase{8017, 0x300, 0x30, 0}, RecordVersionCase{11999, 0x300, 0x30, 1},
                      RecordVersionCase{12000, 0x7, 0x30, 1}, RecordVersionCase{12001, 0x7, 0x34, 1},
                      RecordVersionCase{16005, 0x7, 0x24, 1}, RecordVersionCase{16026, 0x7, 0x4, 1},
                      RecordVersionCase{17013, 0x7, 0x4, 1}),
    [](const ::testing::TestParamInfo<RecordVersionCase>& info) { return "v" + std::to_string(info.param.version); });

TEST_F(ThemeFileRecord, CustomRecordEndsWithItsEntriesAndNoMask)
{
    theme().ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    theme().fCustomBase = QStringLiteral("Midnight");
    theme().fCustomCount = 3;
    theme().fCustomIndex = {EditorFore, 400, -1};
    theme().fCustomColor = {0x0A0A0A, 0x1, 0x2};
    theme().fName = QStringLiteral("Custom (Mine)");
    theme().SetColor(AppBack, 0x999999);
    theme().SetModified(AppBack, 1);
    RTheme read;
    ASSERT_EQ(ReadRecord(read, Record(theme(), 17013), 17013), 0);
    EXPECT_EQ(read.fName, QStringLiteral("Custom (Mine)"));
    EXPECT_EQ(read.GetColor(EditorFore), 0x0A0A0A);
    EXPECT_EQ(read.GetColor(AppBack), 0x373B3C);
    EXPECT_EQ(read.IsModified(0), 0);
    EXPECT_EQ(read.IsDark(), 1);
}

TEST_F(ThemeFileRecord, SlotNumbersOutsideTheTableAreSkipped)
{
    theme().SetColor(5, 0x555);
    theme().SetModified(5, 1);
    QByteArray bytes = Record(theme(), 17013);
    const int nameBytes = 4 + 2 * int(theme().fName.size());
    ASSERT_EQ(qFromLittleEndian<qint32>(bytes.constData() + nameBytes), 1);
    for (int slot : {325, -1, 0x7FFFFFFF}) {
        qToLittleEndian<qint32>(slot, bytes.data() + nameBytes + 4);
        RTheme read;
        ASSERT_EQ(ReadRecord(read, bytes, 17013), 0) << slot;
        EXPECT_NE(read.GetColor(5), 0x555);
    }
}

TEST_F(ThemeFileRecord, DamagedRecordsChangeNothing)
{
    theme().ChangeTheme(QStringLiteral("Rain Cloud"), 1, 0);
    theme().SetModified(3, 1);
    theme().fCustomCount = 1;
    theme().fCustomIndex = {1};
    theme().fCustomColor = {1};
    theme().fStyles.resize(3);
    const QByteArray whole = Record(theme(), 17013);
    RTheme read;
    read.ChangeTheme(QStringLiteral("Classic"), 1, 0);
    for (qsizetype n = 0; n < whole.size(); ++n) {
        ASSERT_EQ(ReadRecord(read, whole.left(n), 17013), -1) << n;
        ASSERT_EQ(read.fName, QStringLiteral("Classic")) << n;
        ASSERT_EQ(read.fCustomCount, 0) << n;
    }
    // Counts far beyond the file: modified entries, custom entries, styles.
    const int nameBytes = 4 + 2 * int(theme().fName.size());
    for (qsizetype at : {qsizetype(nameBytes), qsizetype(0)}) {
        QByteArray huge = whole;
        qToLittleEndian<qint32>(0x7FFFFFF0, huge.data() + at);
        EXPECT_EQ(ReadRecord(read, huge, 17013), -1) << at;
        EXPECT_EQ(read.fName, QStringLiteral("Classic"));
    }
    ASSERT_EQ(ReadRecord(read, whole, 17013), 0);
    EXPECT_EQ(read.fName, QStringLiteral("Rain Cloud"));
}
