#include "BuiltinTestSupport.h"
#include "RChecksumEngine.h"
#include "RChecksumPass.h"

#include <QCryptographicHash>
#include <memory>
#include <vector>

// The checksum built-ins over the checksum engine: argument defaults and ranges, the byte-sum widths, the custom CRC
// parameters, turning a digest into a number, a text or bytes, and the engine's failures. A recording pass in front of
// the engine shows what the built-ins asked of it.

namespace {

// What the built-ins asked of the engine in the last call.
struct PassCall
{
    quint32 mask = 0;
    qint64 start = -1;
    qint64 size = -1;
    int byteOrder = -1;
    QString ranges;
    int virtualAddresses = -1;
    QStringList setups; // "crc16 custom init poly", in call order
};

PassCall sLastCall;
int sForcedResult = 0;   // not 0: every pass answers this, with no results
bool sNoResults = false; // the pass succeeds with no results
RChecksumPassFactory sEngine = nullptr;

// Records each call and hands it to the pass under test.
class RecordingPass : public RChecksumPass
{
public:
    RecordingPass() : inner(sEngine()) { sLastCall = PassCall(); }

    void SetupCRC16(int custom, quint16 initialValue, quint16 polynomial) override
    {
        sLastCall.setups
            << QStringLiteral("crc16 %1 %2 %3").arg(custom).arg(initialValue, 0, 16).arg(polynomial, 0, 16);
        inner->SetupCRC16(custom, initialValue, polynomial);
    }
    void SetupCRC16CCITT(int custom, quint16 initialValue, quint16 polynomial) override
    {
        sLastCall.setups
            << QStringLiteral("ccitt %1 %2 %3").arg(custom).arg(initialValue, 0, 16).arg(polynomial, 0, 16);
        inner->SetupCRC16CCITT(custom, initialValue, polynomial);
    }
    void SetupCRC32(int custom, quint32 initialValue, quint32 polynomial) override
    {
        sLastCall.setups
            << QStringLiteral("crc32 %1 %2 %3").arg(custom).arg(initialValue, 0, 16).arg(polynomial, 0, 16);
        inner->SetupCRC32(custom, initialValue, polynomial);
    }
    int ProcessFile(quint32 mask, RFile* file, qint64 start, qint64 size, int byteOrder, const QString& ranges,
                    int virtualAddresses) override
    {
        sLastCall.mask = mask;
        sLastCall.start = start;
        sLastCall.size = size;
        sLastCall.byteOrder = byteOrder;
        sLastCall.ranges = ranges;
        sLastCall.virtualAddresses = virtualAddresses;
        if (sForcedResult != 0)
            return sForcedResult;
        const int result = inner->ProcessFile(mask, file, start, size, byteOrder, ranges, virtualAddresses);
        silenced = sNoResults;
        return result;
    }
    int GetNumResults() const override { return silenced ? 0 : sForcedResult != 0 ? 0 : inner->GetNumResults(); }
    int GetResultCount(int result) const override { return inner->GetResultCount(result); }
    QByteArray GetResultHex(int result, int index) const override { return inner->GetResultHex(result, index); }

private:
    std::unique_ptr<RChecksumPass> inner;
    bool silenced = false;
};

std::unique_ptr<RChecksumPass> MakeRecordingPass()
{
    return std::make_unique<RecordingPass>();
}

class BuiltinChecksum : public BuiltinFixture
{
protected:
    void SetUp() override
    {
        R_InstallChecksumEngine();
        sEngine = R_GetChecksumPassFactory();
        sForcedResult = 0;
        sNoResults = false;
        R_SetChecksumPassFactory(&MakeRecordingPass);
        driver.SetData(QByteArray::fromHex("FF02"));
    }
    void TearDown() override
    {
        R_SetChecksumPassFactory(nullptr);
        sForcedResult = 0;
        sNoResults = false;
    }

    void ExpectCasesOn(const QByteArray& data, const std::vector<BuiltinCase>& cases)
    {
        driver.SetData(data);
        for (const BuiltinCase& c : cases)
            ExpectCase(c);
    }
};

// Hex text of a uchar array, for scripts that check a digest in bytes.
const char kHexOf[] = "string HexOf(uchar b[], int n) { string s, t; int i; "
                      "for (i = 0; i < n; i++) { SPrintf(t, \"%02X\", b[i]); s += t; } return s; }\n";

std::string WithHexOf(const std::string& body)
{
    return kHexOf + body;
}

TEST_F(BuiltinChecksum, ChecksumGivesTheDigestAsANumber)
{
    ExpectCasesOn(QByteArray::fromHex("FF02"),
                  {
                      {"8-bit sum", "return Checksum(CHECKSUM_SUM8);", "1"},
                      {"16-bit sum", "return Checksum(CHECKSUM_SUM16);", "257"},
                      {"32-bit sum", "return Checksum(CHECKSUM_SUM32);", "257"},
                      {"64-bit sum", "return Checksum(CHECKSUM_SUM64);", "257"},
                      {"byte sum is the 64-bit sum", "return Checksum(CHECKSUM_BYTE);", "257"},
                      {"word sums give their 64-bit sum", "return Checksum(CHECKSUM_SHORT_BE);", "65282"},
                      {"start and size", "return Checksum(CHECKSUM_BYTE, 1, 1);", "2"},
                      {"MD5 does not fit", "return Checksum(CHECKSUM_MD5);",
                       "Overflow in converting checksum result. Use alternate checksum functions.", true},
                  });
    ExpectCasesOn("123456789", {{"CRC-32 check value", "return Checksum(CHECKSUM_CRC32);", "3421780262"}});
    // All eight bytes of the 64-bit sum: the first digit is the most significant.
    ExpectCasesOn(QByteArray::fromHex("1122334455667788"),
                  {{"whole 64-bit word", "return Checksum(CHECKSUM_INT64_BE);", "1234605616436508552"}});
}

// Only the four exact width values select a width; combined with other flags they reach the engine unchanged.
TEST_F(BuiltinChecksum, SumWidthsAreMappedToTheByteSum)
{
    const std::pair<const char*, quint32> cases[] = {{"CHECKSUM_SUM8", 1},
                                                     {"CHECKSUM_SUM64", 1},
                                                     {"CHECKSUM_SUM16 | CHECKSUM_CRC32", 0x200000 | 512},
                                                     {"CHECKSUM_SHA256", 65536}};
    for (const auto& [algorithm, mask] : cases) {
        SCOPED_TRACE(algorithm);
        Run(std::string("Checksum(") + algorithm + ");");
        EXPECT_EQ(sLastCall.mask, mask);
    }
}

TEST_F(BuiltinChecksum, RangesFollowTheDataWindow)
{
    driver.SetData(QByteArray::fromHex("0102030405060708"));
    const BuiltinCase cases[] = {
        {"default size to the end", "return Checksum(CHECKSUM_BYTE, 1);", "35"},
        {"after OffsetSetStart", "OffsetSetStart(2); return Checksum(CHECKSUM_BYTE);", "33"},
        {"start relative to the window", "OffsetSetStart(2); return Checksum(CHECKSUM_BYTE, 1);", "30"},
        {"window limit ends the range", "OffsetSetStart(2); OffsetSetLimitSize(3); return Checksum(CHECKSUM_BYTE);",
         "12"},
        {"size past the end is cut", "return Checksum(CHECKSUM_BYTE, 6, 100);", "15"},
        {"string range", "string s; ChecksumAlgStr(CHECKSUM_SUM8, s, 2, 2); return s;", "07"},
        {"string range after OffsetSetStart",
         "string s; OffsetSetStart(4); ChecksumAlgStr(CHECKSUM_SUM8, s); return s;", "1A"},
    };
    ExpectCases(cases);
    Run("OffsetSetStart(2); Checksum(CHECKSUM_BYTE, 1, 2);");
    EXPECT_EQ(sLastCall.start, 3);
    EXPECT_EQ(sLastCall.size, 2);
    // The target's positions are addresses of its map only for Checksum, which takes no ranges to ignore.
    EXPECT_EQ(sLastCall.virtualAddresses, 1);
    EXPECT_TRUE(sLastCall.ranges.isEmpty());
    Run("BigEndian(); string s; ChecksumAlgStr(CHECKSUM_BYTE, s, 0, 0, \"3\");");
    EXPECT_EQ(sLastCall.virtualAddresses, 0);
    EXPECT_EQ(sLastCall.ranges, "3");
    EXPECT_EQ(sLastCall.byteOrder, 1);
}

TEST_F(BuiltinChecksum, StringResultsHoldTheTextAndItsTerminator)
{
    ExpectCasesOn(QByteArray::fromHex("FF02"), {
                                                   {"64-bit sum text",
                                                    "string s; int n = ChecksumAlgStr(CHECKSUM_BYTE, s); "
                                                    "return Str(\"%d %d [%s]\", n, Strlen(s), s);",
                                                    "18 17 [00000000 00000101]"},
                                                   {"16-bit sum text",
                                                    "char s[10]; int n = ChecksumAlgStr(CHECKSUM_SUM16, s); "
                                                    "return Str(\"%d %d [%s]\", n, sizeof(s), s);",
                                                    "5 10 [0101]"},
                                                   {"short array grows",
                                                    "char s[2]; int n = ChecksumAlgStr(CHECKSUM_SUM32, s); "
                                                    "return Str(\"%d %d [%s]\", n, sizeof(s), s);",
                                                    "9 9 [00000101]"},
                                               });
    EXPECT_FALSE(driver.receiver.PlainOutput().contains("expanded"));
    ExpectCasesOn("123456789", {{"CRC-32 text",
                                 "string s; int n = ChecksumAlgStr(CHECKSUM_CRC32, s); "
                                 "return Str(\"%d [%s]\", n, s);",
                                 "9 [CBF43926]"}});
}

TEST_F(BuiltinChecksum, ByteResultsMustHaveRoom)
{
    const std::string md5 =
        QCryptographicHash::hash("123456789", QCryptographicHash::Md5).toHex().toUpper().toStdString();
    ExpectCasesOn("123456789", {
                                   {"MD5 into 16 bytes",
                                    WithHexOf("uchar b[16]; int n = ChecksumAlgBytes(CHECKSUM_MD5, b); "
                                              "return Str(\"%d %s\", n, HexOf(b, 16));"),
                                    "16 " + md5},
                                   {"larger array keeps its tail",
                                    WithHexOf("uchar b[18]; b[16] = 0x55; b[17] = 0x66; "
                                              "int n = ChecksumAlgBytes(CHECKSUM_CRC32, b); "
                                              "return Str(\"%d %s\", n, HexOf(b, 18));"),
                                    "4 CBF439260000000000000000000000005566"},
                                   {"MD5 into 15 bytes", "uchar b[15]; ChecksumAlgBytes(CHECKSUM_MD5, b);",
                                    "Overflow in converting checksum result.", true},
                                   {"8-bit sum is one byte",
                                    WithHexOf("uchar b[4]; int n = ChecksumAlgBytes(CHECKSUM_SUM8, b); "
                                              "return Str(\"%d %s\", n, HexOf(b, 1));"),
                                    "1 DD"},
                                   {"result must be a variable", "ChecksumAlgBytes(CHECKSUM_MD5, 5);",
                                    "For function 'ChecksumAlgBytes', argument 2 required an l-value.", true},
                               });
}

TEST_F(BuiltinChecksum, CustomCrcParametersApplyToTheirAlgorithmOnly)
{
    struct CrcCase
    {
        const char* call;
        const char* setup; // empty: none
    };
    const CrcCase cases[] = {
        {"Checksum(CHECKSUM_CRC32, 0, 0, -1, 0)", "crc32 1 0 edb88320"},
        {"Checksum(CHECKSUM_CRC32, 0, 0, 0x104C11DB7, -1)", "crc32 1 ffffffff 4c11db7"},
        {"Checksum(CHECKSUM_CRC32)", ""},
        {"Checksum(CHECKSUM_CRC16, 0, 0, -1, 0x1FFFF)", "crc16 1 ffff a001"},
        {"Checksum(CHECKSUM_CRC16, 0, 0, 0x8005, -1)", "crc16 1 0 8005"},
        {"Checksum(CHECKSUM_CRCCCITT, 0, 0, -1, 0)", "ccitt 1 0 1021"},
        {"string s; ChecksumAlgStr(CHECKSUM_CRCCCITT, s, 0, 0, \"\", 0x1234, -1)", "ccitt 1 ffff 1234"},
        {"string s; ChecksumAlgStr(CHECKSUM_MD5, s, 0, 0, \"\", 5, 5)", ""},
        {"Checksum(CHECKSUM_CRC32 | CHECKSUM_BYTE, 0, 0, 1, 1)", ""},
    };
    for (const CrcCase& c : cases) {
        SCOPED_TRACE(c.call);
        const TemplateRun run = Run(std::string(c.call) + ";");
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(sLastCall.setups, *c.setup ? QStringList{c.setup} : QStringList());
    }
    // The default polynomial with initial value 0 is a CRC of its own, equal to naming the polynomial.
    driver.SetData("123456789");
    ExpectCase({"initial value 0",
                "return Checksum(CHECKSUM_CRC32, 0, 0, -1, 0) == "
                "Checksum(CHECKSUM_CRC32, 0, 0, 0xEDB88320, 0) && "
                "Checksum(CHECKSUM_CRC32, 0, 0, -1, 0) != Checksum(CHECKSUM_CRC32);",
                "1"});
    ExpectCase({"MD5 ignores CRC values",
                "string a, b; ChecksumAlgStr(CHECKSUM_MD5, a); "
                "ChecksumAlgStr(CHECKSUM_MD5, b, 0, 0, \"\", 7, 7); return Strcmp(a, b);",
                "0"});
}

// The buffer functions checksum the buffer's bytes from its first; a size beyond the buffer stops at its end.
TEST_F(BuiltinChecksum, BufferFunctionsStayInsideTheirBuffer)
{
    ExpectCasesOn(
        QByteArray::fromHex("FF02"),
        {
            {"part of a buffer",
             "uchar b[4] = {1, 2, 3, 4}; string s; int n = ChecksumAlgArrayStr(CHECKSUM_BYTE, s, "
             "b, 3); return Str(\"%d [%s]\", n, s);",
             "18 [00000000 00000006]"},
            {"size beyond the buffer",
             "uchar b[4] = {1, 2, 3, 4}; string s; ChecksumAlgArrayStr(CHECKSUM_SUM8, s, b, "
             "1000000); return s;",
             "0A"},
            {"bytes of a buffer",
             WithHexOf("uchar b[9]; Memcpy(b, \"123456789\", 9); uchar d[4]; "
                       "int n = ChecksumAlgArrayBytes(CHECKSUM_CRC32, d, b, 9); "
                       "return Str(\"%d %s\", n, HexOf(d, 4));"),
             "4 CBF43926"},
            {"zero size", "uchar b[4]; string s; return ChecksumAlgArrayStr(CHECKSUM_SUM8, s, b, 0);", "-3"},
            {"negative size", "uchar b[4]; string s; return ChecksumAlgArrayStr(CHECKSUM_SUM8, s, b, -5);", "-3"},
        });
    // The buffer is a file of its own: the target's bytes and window play no part.
    Run("OffsetSetStart(1); uchar b[2] = {5, 6}; string s; ChecksumAlgArrayStr(CHECKSUM_SUM8, s, b, 2);");
    EXPECT_EQ(sLastCall.start, 0);
    EXPECT_EQ(sLastCall.size, 2);
    EXPECT_EQ(sLastCall.virtualAddresses, 0);
}

// Ignored ranges are positions of the checksummed data (of the buffer, for the buffer functions); the engine's own
// failures come back as its codes.
TEST_F(BuiltinChecksum, IgnoredRangesAndEngineCodes)
{
    QByteArray data(100, 0);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + 1);
    QByteArray kept = data.left(10) + data.mid(20);
    const std::string md5 = QCryptographicHash::hash(kept, QCryptographicHash::Md5).toHex().toUpper().toStdString();
    ExpectCasesOn(data, {
                            {"MD5 leaves the range out",
                             "string s; ChecksumAlgStr(CHECKSUM_MD5, s, 0, 0, \"10-19\"); "
                             "return s;",
                             md5},
                            {"range reversed",
                             "string s = \"keep\"; int n = ChecksumAlgStr(CHECKSUM_CRC32, s, 0, 0, "
                             "\"20-10\"); return Str(\"%d %s\", n, s);",
                             "-2 keep"},
                            {"range without an end",
                             "uchar b[4]; return ChecksumAlgBytes(CHECKSUM_CRC32, b, 0, 0, "
                             "\"5-\");",
                             "-2"},
                            {"every byte ignored",
                             "string s; return ChecksumAlgStr(CHECKSUM_CRC32, s, 0, 0, "
                             "\"0-199\");",
                             "-3"},
                            {"buffer positions",
                             "uchar b[4] = {1, 2, 3, 4}; string s; ChecksumAlgArrayStr("
                             "CHECKSUM_SUM8, s, b, 4, \"1\"); return s;",
                             "08"},
                        });
    TemplateRun run = Run("string s; return ChecksumAlgStr(CHECKSUM_BYTE, s, 0, 0, \"90-199\");");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "18");
    EXPECT_EQ(run.statusWarnings, QStringList{"Warning: Ranges to ignore were outside file bounds."});
    run = Run("string s; return ChecksumAlgStr(CHECKSUM_BYTE, s, 0, 0, \"0-199\");");
    EXPECT_TRUE(run.statusWarnings.isEmpty());
}

// The word sums and their texts as the engine writes them.
TEST_F(BuiltinChecksum, SumTexts)
{
    ExpectCasesOn(QByteArray::fromHex("1122334455667788"),
                  {
                      {"64-bit little-endian words", "string s; ChecksumAlgStr(CHECKSUM_INT64_LE, s); return s;",
                       "88776655 44332211"},
                      {"64-bit big-endian word", "return Checksum(CHECKSUM_INT64_BE) == 0x1122334455667788;", "1"},
                      {"16-bit big-endian words", "string s; ChecksumAlgStr(CHECKSUM_SHORT_BE, s, 0, 3); return s;",
                       "00000000 00004422"},
                      {"16-bit little-endian words", "string s; ChecksumAlgStr(CHECKSUM_SHORT_LE, s, 0, 3); return s;",
                       "00000000 00002244"},
                  });
}

// Negative engine results come back as they are and leave the result variable alone.
TEST_F(BuiltinChecksum, EngineFailuresPassThrough)
{
    for (const int code : {-1, -2, -3, -9}) {
        SCOPED_TRACE(code);
        sForcedResult = code;
        const std::string text = std::to_string(code);
        ExpectCase({"Checksum", "return Checksum(CHECKSUM_CRC32);", text});
        ExpectCase({"ChecksumAlgStr",
                    "string s = \"keep\"; int n = ChecksumAlgStr(CHECKSUM_MD5, s); "
                    "return Str(\"%d %s\", n, s);",
                    text + " keep"});
        ExpectCase({"ChecksumAlgArrayBytes",
                    "uchar b[2]; uchar d[16]; d[0] = 9; int n = ChecksumAlgArrayBytes("
                    "CHECKSUM_MD5, d, b, 2); return Str(\"%d %d\", n, d[0]);",
                    text + " 9"});
    }
    sForcedResult = 0;
    sNoResults = true;
    ExpectCase(
        {"no result", "string s; return Checksum(CHECKSUM_CRC32) * 10 + ChecksumAlgStr(CHECKSUM_CRC32, s);", "-11"});
}

TEST_F(BuiltinChecksum, NoEngineEndsTheRun)
{
    R_SetChecksumPassFactory(nullptr);
    const BuiltinCase cases[] = {
        {"Checksum", "Checksum(CHECKSUM_CRC32);", "No checksum engine is available.", true},
        {"ChecksumAlgStr", "string s; ChecksumAlgStr(CHECKSUM_CRC32, s);", "No checksum engine is available.", true},
        {"ChecksumAlgBytes", "uchar b[4]; ChecksumAlgBytes(CHECKSUM_CRC32, b);", "No checksum engine is available.",
         true},
        {"ChecksumAlgArrayStr", "uchar b[4]; string s; ChecksumAlgArrayStr(CHECKSUM_CRC32, s, b, 4);",
         "No checksum engine is available.", true},
        {"ChecksumAlgArrayBytes", "uchar b[4]; ChecksumAlgArrayBytes(CHECKSUM_CRC32, b, b, 4);",
         "No checksum engine is available.", true},
    };
    ExpectCases(cases);
    // Templates may checksum too; every one of them needs a target file.
    ExpectCase(
        {"template", "local string s; ChecksumAlgStr(CHECKSUM_CRC32, s);", "No checksum engine is available.", true},
        0);
}

} // namespace
