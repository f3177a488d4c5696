#include "ExportImportFixture.h"

namespace {

struct ImportCase
{
    const char* name;
    int format;
    QByteArray text;
    QByteArray bytes;
    int result;
};

void PrintTo(const ImportCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

const ImportCase kCases[] = {
    {"HexOddDigitStandsAlone", 0, "ABC", Hex("AB0C"), 0},
    {"HexSpaceEndsADigit", 0, "12 3", Hex("1203"), 0},
    {"HexPrefixesVanish", 0, "0x1F,0x20", Hex("1F20"), 0},
    {"HexCommentRemoved", 0, "FF // comment", Hex("FF"), 0},
    {"HexBlockCommentAcrossLines", 0, "01 /* 02\n03 */ 04\n", Hex("0104"), 0},
    {"HexInvalidCharacter", 0, "FF;", Hex("FF"), 1},
    {"HexInvalidOnSecondLine", 0, "FF\n01 ?\n", Hex("FF01"), 2},
    {"DecimalSignedAndWrapped", 1, "255 -1 256", Hex("FFFF00"), 0},
    {"DecimalBadToken", 1, "1 x2 3\n", Hex("0103"), 1},
    {"Binary", 2, "00000001 11111111", Hex("01FF"), 0},
    {"BinaryGroupsAcrossSpaces", 2, "0000 0001\n", Hex("01"), 0},
    {"SourceStopsAtTheBrace", 3, "int a[] = { 1, 0x02,\n 3 } 4, 5\n6", Hex("010203"), 0},
    {"SourceCastIsRemarked", 3, "{ (byte)1, 2 }", Hex("02"), 1},
    {"MotorolaGoesOnAfterS9", 5, "S00600004844521B\nS1050000AABB95\nS9030000FC\nS5030001FB\nS1050002CCDD4F\n",
     Hex("AABBCCDD"), 0},
    {"Base64LastLineWithoutPadding", 6, "SGVsbG8", "Hello", 0},
    {"Base64ShortGroupEarlier", 6, "SGVsbG8\nSGVsbG8=\n", "HelloHello", 20000001},
    {"Base64AlternateCharacters", 6, "+/*-[]AA", Hex("FBFFBFFBF000"), 0},
    {"UuencodeLengthCutsTheLine", 7, "begin 644 x\n" + QByteArray("L") + QByteArray(60, '!') + "\n`\nend\n",
     Hex("041041").repeated(15).left(44), 0},
    {"NothingDecodable", 0, "zz\nqq\n", QByteArray(), -2},
    {"UnknownFormat", 8, "00", QByteArray(), -3},
};

class ImportFormatsTable : public ExportImportFixture, public ::testing::WithParamInterface<ImportCase>
{
};

TEST_P(ImportFormatsTable, DecodesTheText)
{
    const ImportCase& c = GetParam();
    RFile* target = nullptr;
    EXPECT_EQ(c.result, Import(c.format, c.text, &target));
    EXPECT_EQ(c.bytes.toHex(' '), Bytes(target).toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(ImportFormats, ImportFormatsTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ImportFormats : public ExportImportFixture
{
};

TEST_F(ImportFormats, OurExportsReadBack)
{
    const QByteArray bytes = RandomBytes(1000, 11);
    RFile* source = Open(bytes);
    struct Pair
    {
        int exportFormat, importFormat, row;
    };
    for (const Pair& p :
         {Pair{0, 0, 16}, Pair{1, 1, 16}, Pair{2, 2, 16}, Pair{3, 3, 8}, Pair{6, 4, 16}, Pair{7, 4, 32}, Pair{8, 4, 16},
          Pair{9, 5, 16}, Pair{10, 5, 16}, Pair{11, 5, 16}, Pair{15, 6, 57}, Pair{16, 7, 45}}) {
        SCOPED_TRACE(p.exportFormat);
        const QString out = fDir.Path(QStringLiteral("round%1").arg(p.exportFormat));
        RExport exporter;
        ASSERT_EQ(0,
                  exporter.ExportData(p.exportFormat, out, source, nullptr, 0, 0, bytes.size(), p.row, 0, 1, 1, 0, 0));
        RFile* target = nullptr;
        EXPECT_EQ(0, Import(p.importFormat, ReadAll(out), &target));
        EXPECT_EQ(bytes, Bytes(target));
    }
}

TEST_F(ImportFormats, IntelGapsAndTheLowestAddress)
{
    const QByteArray text = ":04100000DEADBEEFB4\n:00000001FF\n";
    fConfig.fImportByte = QStringLiteral("0xAA");
    fConfig.fIntelStartingAddress = 0;
    RFile* target = nullptr;
    ASSERT_EQ(0, Import(4, text, &target, QStringLiteral("a.hex")));
    EXPECT_EQ(QByteArray(0x1000, '\xAA') + Hex("DEADBEEF"), Bytes(target));
    EXPECT_EQ(0, target->GetStartingAddress());

    fConfig.fIntelStartingAddress = 1;
    ASSERT_EQ(0, Import(4, text, &target, QStringLiteral("b.hex")));
    EXPECT_EQ(Hex("DEADBEEF"), Bytes(target));
    EXPECT_EQ(0x1000, target->GetStartingAddress());
}

TEST_F(ImportFormats, IntelAddressing)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        int words;
        Rint64 startingAddress;
    };
    const Case cases[] = {
        {"SegmentRecord", ":020000021000EC\n:01001000AA45\n:00000001FF\n", 0, 0x10010},
        {"LinearRecord", ":020000040001F9\n:01001000AA45\n", 0, 0x10010},
        {"WordAddresses", ":01001000AA45\n", 1, 0x20},
    };
    fConfig.fIntelStartingAddress = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fConfig.fIntelHexAddressing = c.words;
        RFile* target = nullptr;
        ASSERT_EQ(0, Import(4, c.text, &target, QStringLiteral("c.hex")));
        EXPECT_EQ(Hex("AA"), Bytes(target));
        EXPECT_EQ(c.startingAddress, target->GetStartingAddress());
    }
}

TEST_F(ImportFormats, IntelChecksumRemarkKeepsTheData)
{
    QByteArray text;
    for (int line = 0; line < 6; ++line) {
        // Line 5 carries a wrong checksum.
        const unsigned char checksum = line == 4 ? 0x00 : (unsigned char)(0x100 - ((1 + line + 0x11) & 0xFF));
        text += ":0100" + QByteArray::number(line, 16).rightJustified(2, '0') + "0011" +
                QByteArray::number(checksum, 16).rightJustified(2, '0').toUpper() + "\n";
    }
    RFile* target = nullptr;
    EXPECT_EQ(10000005, Import(4, text, &target, QStringLiteral("d.hex")));
    EXPECT_EQ(QByteArray(6, '\x11'), Bytes(target));
}

TEST_F(ImportFormats, BadInputImportsWithoutHarm)
{
    RFile* target = nullptr;
    // A line far longer than the line buffer comes in pieces.
    EXPECT_EQ(0, Import(0, QByteArray(100000, 'A'), &target));
    EXPECT_EQ(QByteArray(50000, '\xAA'), Bytes(target));
    // A count past the line's end: the missing bytes are 0xFF and the line is remarked.
    EXPECT_EQ(1, Import(4, ":04000000AABB\n", &target, QStringLiteral("e.hex")));
    EXPECT_EQ(Hex("AABBFFFF"), Bytes(target));
    // A record just under 4 GiB makes a document of fill bytes, not of memory.
    fConfig.fIntelStartingAddress = 0;
    EXPECT_EQ(0, Import(4, ":02000004FFFFFC\n:10FFF000000102030405060708090A0B0C0D0E0F89\n", &target,
                        QStringLiteral("f.hex")));
    EXPECT_EQ(Rint64(1) << 32, target->GetSize());
    unsigned char last = 0;
    target->ReadBytes(target->GetSize() - 1, 1, &last, 0);
    EXPECT_EQ(0x0F, last);
    // Noise of every kind.
    for (int format = 0; format < RImport::kNumFormats; ++format) {
        const int result = Import(format, RandomBytes(5000, unsigned(format)), &target);
        EXPECT_TRUE(result == -2 || result > 0) << format << " " << result;
    }
}

TEST_F(ImportFormats, AutodetectType)
{
    struct Case
    {
        QByteArray text;
        int type;
    };
    const Case cases[] = {
        {"00 01 11 10\n", 2},        {"0A 1B\n", 0},       {":0102030405\n", 4}, {"SGVsbG8=", 6},
        {"S1050000AABB95\n", 5},     {"begin 644 x\n", 7}, {"1   22  255\n", 1}, {"int a[] = {\n", 3},
        {"// only a comment\n", -1}, {"\n\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.type, RImport::AutodetectType(fDir.Write(QStringLiteral("auto.txt"), c.text)));
    }
    EXPECT_EQ(-1, RImport::AutodetectType(fDir.Path(QStringLiteral("missing.txt"))));
}

TEST_F(ImportFormats, MissingTextCannotBeOpened)
{
    std::unique_ptr<RFile> target(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
    RImport importer;
    EXPECT_EQ(-1, importer.ImportData(0, fDir.Path(QStringLiteral("none.txt")), target.get()));
    EXPECT_EQ(0, target->GetSize());
}

} // namespace
