#include "ExportImportFixture.h"
#include "RListInt.h"

#include <QFileInfo>

namespace {

struct ExportCase
{
    const char* name;
    int format;
    QByteArray bytes;
    Rint64 address;
    Rint64 size; // -1: all of bytes
    int bytesPerRow;
    int words;
    int result;
    QByteArray prefix;   // the text begins so
    QByteArray contains; // and holds this
    QByteArray suffix;   // and ends so
    bool untouched;      // a file that was there keeps its bytes
};

void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray Counting(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i + 1);
    return bytes;
}

const QByteArray kOld = "old bytes";

const ExportCase kCases[] = {
    {"UnknownFormat", 17, Counting(4), 0, -1, 16, 0, -3, "", "", "", true},
    {"OddRowInWords", 6, Counting(32), 0, -1, 15, 1, -4, "", "", "", true},
    {"Intel8PastLimit", 6, Counting(16), 0xFFF0, 0x11, 16, 0, -2, "", "", "", true},
    {"Intel8UpToLimit", 6, Counting(16), 0xFFF0, 16, 16, 0, 0, ":10FFF000", "", ":00000001FF\n", false},
    {"Intel16SegmentRecord", 7, Counting(32), 0x12345, -1, 16, 0, 0, ":020000021234B6\n:10000500", "", ":00000001FF\n",
     false},
    {"Intel32LinearRecord", 8, Counting(32), 0x12345678, -1, 16, 0, 0, ":020000041234B4\n:10567800", "",
     ":00000001FF\n", false},
    {"RowAcrossTheSegmentEndStaysWhole", 8, Counting(16), 0xFFF8, -1, 16, 0, 0, ":020000040000FA\n:10FFF800", "",
     ":00000001FF\n", false},
    {"WordsStepByHalfARow", 6, Counting(64), 0, -1, 16, 1, 0, ":10000000", ":10000800", ":00000001FF\n", false},
    {"S19", 9, Counting(4), 0x1000, -1, 16, 0, 0, "S00600004844521B\nS1071000", "", "S9030000FC\n", false},
    {"S28", 10, Counting(4), 0x1000, -1, 16, 0, 0, "S00600004844521B\nS208001000", "", "S804000000FB\n", false},
    {"S37", 11, Counting(4), 0x1000, -1, 16, 0, 0, "S00600004844521B\nS30900001000", "", "S70500000000FA\n", false},
    {"Base64WithoutRow", 15, Counting(6), 0, -1, -1, 0, -5, "", "", "", false},
    {"Base64OddRow", 15, Counting(6), 0, -1, 5, 0, -5, "", "", "", false},
    {"Base64Padding", 15, QByteArray("Hello"), 0, -1, 48, 0, 0, "SGVsbG8=\n", "", "", false},
    {"UuencodeRowTooLong", 16, Counting(6), 0, -1, 64, 0, -6, "", "", "", false},
    {"UuencodeLongestRow", 16, Counting(126), 0, -1, 63, 0, 0, "begin 644 ", "\n_", "`\nend\n", false},
    {"UuencodeFullRowsBeginWithM", 16, Counting(90), 0, -1, 45, 0, 0, "begin 644 ", "\nM", "`\nend\n", false},
    {"CDefaultRowOfEight", 3, Counting(9), 0, -1, -1, 0, 0, "//---",
     "    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,\n    0x09 \n", "};\n", false},
    {"JavaDefaultRowOfEight", 4, Counting(9), 0, -1, -1, 0, 0, "//---", "byte hexData[] = {\n    (byte)0x01, ",
     "    (byte)0x09 \n};\n", false},
    {"HexDefaultRowOfSixteen", 0, Counting(17), 0, -1, -1, 0, 0,
     "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10\n11\n", "", "", false},
    {"CEmpty", 3, QByteArray(), 0, 0, 16, 0, 0, "//---", "unsigned char hexData[0] = {\n};\n", "};\n", false},
    {"COneRow", 3, Counting(3), 0, -1, 16, 0, 0, "", "unsigned char hexData[3] = {\n    0x01, 0x02, 0x03 \n};\n",
     "};\n", false},
    {"PythonEmpty", 5, QByteArray(), 0, 0, 16, 0, 0, "# Copy as Python", "", "\nbuffer = ", false},
    {"PythonRows", 5, Counting(3), 0, -1, 2, 0, 0, "", "buffer = b''.join([\n    b'\\x01\\x02',\n", "    b'\\x03'])\n",
     false},
    {"Decimal", 1, QByteArray("\x01\x16\xFF", 3), 0, -1, 16, 0, 0, "1   22  255\n", "", "", false},
    {"Binary", 2, QByteArray("\x01\xFF", 2), 0, -1, 16, 0, 0, "00000001 11111111\n", "", "", false},
};

class ExportFormatsTable : public ExportImportFixture, public ::testing::WithParamInterface<ExportCase>
{
};

TEST_P(ExportFormatsTable, WritesTheFormat)
{
    const ExportCase& c = GetParam();
    RFile* file = Open(c.bytes);
    const QString out = fDir.Write(QStringLiteral("out.txt"), kOld);
    RExport exporter;
    const Rint64 size = c.size < 0 ? c.bytes.size() : c.size;
    EXPECT_EQ(c.result, exporter.ExportData(c.format, out, file, nullptr, c.address, 0, size, c.bytesPerRow, c.words, 1,
                                            1, 0, 0));
    const QByteArray text = ReadAll(out);
    if (c.untouched) {
        EXPECT_EQ(kOld, text);
        return;
    }
    if (c.result == -5 || c.result == -6) {
        EXPECT_TRUE(text.isEmpty());
        return;
    }
    EXPECT_TRUE(text.startsWith(c.prefix)) << text.toStdString();
    EXPECT_TRUE(text.contains(c.contains)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(c.suffix)) << text.toStdString();
    EXPECT_FALSE(text.contains('\r'));
}

INSTANTIATE_TEST_SUITE_P(ExportFormats, ExportFormatsTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ExportFormats : public ExportImportFixture
{
};

TEST_F(ExportFormats, RecordsCarryTheirChecksums)
{
    // Every Intel and Motorola record sums to zero (Intel) or 0xFF (Motorola) over its bytes.
    RFile* file = Open(RandomBytes(700, 3));
    for (int format = RExport::kIntel8; format <= RExport::kS37; ++format) {
        const QString out = fDir.Path(QStringLiteral("records%1").arg(format));
        RExport exporter;
        ASSERT_EQ(0, exporter.ExportData(format, out, file, nullptr, 0x100, 0, 700, 32, 0, 1, 1, 0, 0));
        for (const QByteArray& line : ReadAll(out).split('\n')) {
            if (line.isEmpty())
                continue;
            const bool intel = line.startsWith(':');
            const QByteArray hex = QByteArray::fromHex(line.mid(intel ? 1 : 2));
            unsigned sum = 0;
            for (char b : hex)
                sum += uchar(b);
            EXPECT_EQ(intel ? 0u : 0xFFu, sum & 0xFF) << line.toStdString();
        }
    }
}

TEST_F(ExportFormats, EscWhileWritingCancels)
{
    // Past one read piece, so the cancel set by the first read is seen before the end.
    RFile* file = Open(RandomBytes(3 << 20, 5));
    fIO.onRead = [] { RProgress::FindProgress()->cancelState = 1; };
    const QString out = fDir.Path(QStringLiteral("cancelled.hex"));
    RExport exporter;
    EXPECT_EQ(-9, exporter.ExportData(RExport::kIntel32, out, file, nullptr, 0, 0, file->GetSize(), 16, 0, 1, 1, 0, 1));
    EXPECT_FALSE(exporter.WriteFailed());
}

TEST_F(ExportFormats, WriteFailureIsToldApartFromTheAddressLimit)
{
    RFile* file = Open(Counting(64));
    RExport exporter;
    EXPECT_EQ(-2, exporter.ExportData(RExport::kHexText, QStringLiteral("/dev/full"), file, nullptr, 0, 0, 64, 16, 0, 1,
                                      1, 0, 0));
    EXPECT_TRUE(exporter.WriteFailed());
    EXPECT_EQ(-2, exporter.ExportData(RExport::kIntel8, fDir.Path(QStringLiteral("x.hex")), file, nullptr, 0xFFF0, 0,
                                      64, 16, 0, 1, 1, 0, 0));
    EXPECT_FALSE(exporter.WriteFailed());
    EXPECT_FALSE(QFileInfo::exists(fDir.Path(QStringLiteral("x.hex"))));
}

TEST_F(ExportFormats, HexTextOptions)
{
    RFile* file = Open(QByteArray("\xAB\xCD\xEF", 3));
    struct Option
    {
        int spaces, linefeeds, lower;
        QByteArray text;
    };
    for (const Option& o : {Option{1, 1, 0, "AB CD EF\n"}, Option{0, 1, 0, "ABCDEF\n"}, Option{1, 0, 1, "ab cd ef"},
                            Option{0, 0, 0, "ABCDEF"}}) {
        const QString out = fDir.Path(QStringLiteral("hex.txt"));
        RExport exporter;
        ASSERT_EQ(0, exporter.ExportData(RExport::kHexText, out, file, nullptr, 0, 0, 3, 16, 0, o.spaces, o.linefeeds,
                                         o.lower, 0));
        EXPECT_EQ(o.text, ReadAll(out));
    }
}

TEST_F(ExportFormats, RangeInsideTheFile)
{
    RFile* file = Open(Counting(40));
    const QString out = fDir.Path(QStringLiteral("range.txt"));
    RExport exporter;
    ASSERT_EQ(0, exporter.ExportData(RExport::kHexText, out, file, nullptr, 0, 10, 3, 16, 0, 0, 1, 0, 0));
    EXPECT_EQ("0B0C0D\n", ReadAll(out));
}

} // namespace

namespace {

TEST_F(ExportFormats, ColorTableStopsAtItsLimit)
{
    RExport exporter;
    ASSERT_EQ(0, exporter.BuildColorTable(nullptr, nullptr, 0, 0, nullptr));
    for (int color = 0; color < 3000; ++color)
        exporter.AddColorToTable(color % 2000);
    ASSERT_TRUE(exporter.GetColorTable());
    EXPECT_EQ(RExport::kMaxColors, exporter.GetColorTable()->GetCount());
    EXPECT_EQ(RExport::kMaxColors - 1, exporter.GetColorTable()->Get(RExport::kMaxColors - 1));
    exporter.FreeColorTable();
    EXPECT_FALSE(exporter.GetColorTable());
}

} // namespace
