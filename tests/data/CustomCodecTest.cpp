#include "BuildPaths.h"
#include "RCodecs.h"
#include "REbcdicCodec.h"
#include "ROEMCodec.h"
#include "TestFiles.h"

#include <QTextCodec>
#include <gtest/gtest.h>

namespace {

QString FixturePath(const char* name)
{
    return QString::fromUtf8(buildpaths::AreaSources()) + QStringLiteral("/fixtures/") + name;
}

// Code points of bytes 0 to 255 as iconv decoded them.
std::vector<int> ReadIconvTable(const char* name)
{
    const QByteArray bytes = ReadAll(FixturePath(name));
    std::vector<int> table;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        table.push_back(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return table;
}

QString Decode(QTextCodec* codec, int byte)
{
    const char c = static_cast<char>(byte);
    return codec->toUnicode(&c, 1);
}

class CustomCodecTest : public ::testing::Test
{
protected:
    // The test main links no data library, so the codecs are registered here, before the first look-up.
    static void SetUpTestSuite() { R_InitializeCustomCodecs(); }
};

TEST_F(CustomCodecTest, RegistryFindsOwnCodecsNotIcu)
{
    R_InitializeCustomCodecs(); // a second call adds nothing
    for (const char* name : {"CP437", "cp437", "IBM437"}) {
        QTextCodec* codec = QTextCodec::codecForName(name);
        ASSERT_NE(codec, nullptr) << name;
        EXPECT_NE(dynamic_cast<ROEMCodec*>(codec), nullptr) << name;
        EXPECT_EQ(codec->mibEnum(), 3500);
    }
    QTextCodec* ebcdic = QTextCodec::codecForName("EBCDIC 037");
    ASSERT_NE(ebcdic, nullptr);
    EXPECT_NE(dynamic_cast<REbcdicCodec*>(ebcdic), nullptr);
    EXPECT_EQ(ebcdic->name(), QByteArray("EBCDIC 037"));
    EXPECT_EQ(ebcdic->mibEnum(), 3501);
}

struct ByteCase
{
    const char* codec;
    int byte;
    int codePoint;
};

TEST_F(CustomCodecTest, DecodesAndEncodesKnownPositions)
{
    const ByteCase cases[] = {
        {"EBCDIC 037", 0xC1, 0x41}, {"EBCDIC 037", 0x40, 0x20}, {"EBCDIC 037", 0x25, 0x0A},
        {"CP437", 0x01, 0x263A},    {"CP437", 0x7F, 0x2302},    {"CP437", 0x00, 0x0000},
        {"CP437", 0xE1, 0x00DF},    {"CP437", 0x1F, 0x25BC},    {"CP437", 0x41, 0x41},
    };
    for (const ByteCase& c : cases) {
        QTextCodec* codec = QTextCodec::codecForName(c.codec);
        EXPECT_EQ(Decode(codec, c.byte), QString(QChar(c.codePoint))) << c.codec << " " << c.byte;
        const QByteArray encoded = codec->fromUnicode(QString(QChar(c.codePoint)));
        ASSERT_EQ(encoded.size(), 1);
        EXPECT_EQ(static_cast<unsigned char>(encoded[0]), c.byte) << c.codec << " " << c.byte;
    }
}

TEST_F(CustomCodecTest, UnencodableBecomesQuestionMarkOrNull)
{
    const QString text = QStringLiteral("A\u20ACB\u4E00");
    for (const char* name : {"EBCDIC 037", "CP437"}) {
        QTextCodec* codec = QTextCodec::codecForName(name);
        const QByteArray plain = codec->fromUnicode(text);
        ASSERT_EQ(plain.size(), 4);
        EXPECT_EQ(plain[1], '\x3F') << name;
        EXPECT_EQ(plain[3], '\x3F') << name;

        QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
        const QByteArray nulled = codec->fromUnicode(text.constData(), int(text.size()), &state);
        ASSERT_EQ(nulled.size(), 4);
        EXPECT_EQ(nulled[1], '\0') << name;
        EXPECT_EQ(nulled[3], '\0') << name;
        EXPECT_EQ(nulled[0], plain[0]);
        EXPECT_EQ(nulled[2], plain[2]);
    }
}

TEST_F(CustomCodecTest, AllBytesRoundTripAndEmptyInputGivesNothing)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    for (const char* name : {"EBCDIC 037", "CP437"}) {
        QTextCodec* codec = QTextCodec::codecForName(name);
        const QString text = codec->toUnicode(all);
        ASSERT_EQ(text.size(), 256) << name;
        EXPECT_EQ(codec->fromUnicode(text), all) << name;
        EXPECT_TRUE(codec->toUnicode(QByteArray()).isEmpty());
        EXPECT_TRUE(codec->fromUnicode(QString()).isEmpty());
    }
}

TEST_F(CustomCodecTest, EbcdicTableEqualsIconv)
{
    const std::vector<int> reference = ReadIconvTable("ibm037.utf16le");
    ASSERT_EQ(reference.size(), 256u);
    QTextCodec* codec = QTextCodec::codecForName("EBCDIC 037");
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(Decode(codec, byte), QString(QChar(reference[byte]))) << "byte " << byte;
}

TEST_F(CustomCodecTest, Cp437EqualsIconvExceptTheGlyphPositions)
{
    const std::vector<int> reference = ReadIconvTable("cp437.utf16le");
    ASSERT_EQ(reference.size(), 256u);
    QTextCodec* codec = QTextCodec::codecForName("CP437");
    for (int byte = 0; byte < 256; ++byte) {
        const bool glyph = (byte >= 0x01 && byte <= 0x1F) || byte == 0x7F;
        const int ours = Decode(codec, byte)[0].unicode();
        if (glyph) {
            EXPECT_NE(ours, reference[byte]) << "byte " << byte; // iconv gives the control character
        } else {
            EXPECT_EQ(ours, reference[byte]) << "byte " << byte;
        }
    }
}

} // namespace
