// The base converter: one value typed into one field rewrites the other eight, as a number or as a list of bytes,
// in either byte order; text that converts to nothing empties the others, and only a number too long for 64 bits
// says so.

#include "FormBaseConverter.h"
#include "MessagesTestSupport.h"
#include "RCharSetList.h"
#include "RCodecs.h"

#include <QRadioButton>
#include <QTemporaryFile>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

enum Field
{
    kDecimal,
    kHex,
    kOctal,
    kBinary,
    kFloat,
    kDouble,
    kAscii,
    kEbcdic,
    kUnicode
};
constexpr int kFormats[] = {1, 2, 3, 4, 8, 9, 0, 0, 0};
const char* const kNames[] = {"Decimal", "Hex", "Octal", "Binary", "Float", "Double", "ASCII", "EBCDIC", "UNICODE"};

struct ConvertCase
{
    const char* name;
    int endian;
    Field field;
    QString text;
    // Fields not named here must be empty.
    std::map<Field, QString> expected;
};

// Names the case in test listings, which must not change from one run to the next.
void PrintTo(const ConvertCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class BaseConverter : public MessagesFixture
{
protected:
    void SetUp() override
    {
        MessagesFixture::SetUp();
        Register();
        // EBCDIC comes from the character sets, as the program starts them.
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        fSavedEndian = TFormBaseConverter::fEndian;
        fConverter = std::make_unique<TFormBaseConverter>(nullptr, TFormBaseConverter::WindowFlags());
        FormBaseConverter = fConverter.get();
    }

    void TearDown() override
    {
        fConverter.reset();
        TFormBaseConverter::fEndian = fSavedEndian;
        MessagesFixture::TearDown();
    }

    QLineEdit* Edit(int field) const
    {
        QLineEdit* const edits[] = {fConverter->EditDecimal, fConverter->EditHex,    fConverter->EditOctal,
                                    fConverter->EditBinary,  fConverter->EditFloat,  fConverter->EditDouble,
                                    fConverter->EditAscii,   fConverter->EditEbcdic, fConverter->EditUnicode};
        return edits[field];
    }

    // As the user types it: the field's text, then its conversion.
    void Type(Field field, const QString& text)
    {
        Edit(field)->setText(text);
        fConverter->ConvertValue(text, kFormats[field], field);
    }

    int Warnings(const QString& text) const
    {
        int count = 0;
        for (const FakeMainWindow::Call& call : fWindow.calls)
            count += call.what == QLatin1String("warning") && call.text == text;
        return count;
    }

    std::unique_ptr<TFormBaseConverter> fConverter;

private:
    int fSavedEndian = 0;
};

class BaseConverterCases : public BaseConverter, public ::testing::WithParamInterface<ConvertCase>
{
};

TEST_P(BaseConverterCases, FillEveryOtherFieldFromTheTypedOne)
{
    const ConvertCase& c = GetParam();
    TFormBaseConverter::fEndian = c.endian;
    Type(c.field, c.text);
    for (int field = 0; field < 9; ++field) {
        if (field == c.field)
            continue;
        const auto it = c.expected.find(Field(field));
        EXPECT_EQ(Edit(field)->text(), it == c.expected.end() ? QString() : it->second) << kNames[field];
    }
    EXPECT_EQ(Warnings(QStringLiteral("Numeric overflow on conversion.")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaseConverterCases,
    ::testing::Values(
        ConvertCase{"DecimalByte",
                    0,
                    kDecimal,
                    "97",
                    {{kHex, "61"}, {kOctal, "141"}, {kBinary, "01100001"}, {kAscii, "a"}, {kEbcdic, "/"}}},
        ConvertCase{
            "DecimalEbcdicLetter",
            0,
            kDecimal,
            "193",
            {{kHex, "C1"}, {kOctal, "301"}, {kBinary, "11000001"}, {kAscii, QString(QChar(0xC1))}, {kEbcdic, "A"}}},
        ConvertCase{"HexFloatLittleEndian",
                    0,
                    kHex,
                    "3F800000",
                    {{kDecimal, "1065353216"},
                     {kOctal, "7740000000"},
                     {kBinary, "00111111 10000000 00000000 00000000"},
                     {kFloat, "1"}}},
        ConvertCase{"HexFloatBigEndian",
                    1,
                    kHex,
                    "3F800000",
                    {{kDecimal, "1065353216"},
                     {kOctal, "7740000000"},
                     {kBinary, "00111111 10000000 00000000 00000000"},
                     {kFloat, "4.600603e-41"}}},
        ConvertCase{"FloatLittleEndian",
                    0,
                    kFloat,
                    "1.5",
                    {{kDecimal, "0 0 192 63"},
                     {kHex, "00 00 C0 3F"},
                     {kOctal, "0 0 300 77"},
                     {kBinary, "00000000 00000000 11000000 00111111"},
                     {kUnicode, QString(QChar(0)) + QChar(0x3FC0)}}},
        ConvertCase{"DecimalByteList",
                    0,
                    kDecimal,
                    "1 3 7",
                    {{kHex, "01 03 07"}, {kOctal, "1 3 7"}, {kBinary, "00000001 00000011 00000111"}}},
        ConvertCase{"NeitherNumberNorByteList", 0, kDecimal, "300 300", {}},
        ConvertCase{"NegativeNumber", 0, kDecimal, "-1", {{kHex, "-1"}, {kOctal, "-1"}, {kBinary, "-00000001"}}},
        ConvertCase{"AsciiText",
                    0,
                    kAscii,
                    "AB",
                    {{kDecimal, "65 66"},
                     {kHex, "41 42"},
                     {kOctal, "101 102"},
                     {kBinary, "01000001 01000010"},
                     {kUnicode, QString(QChar(0x4241))}}},
        ConvertCase{"LoneMinus", 0, kDecimal, "-", {}}, ConvertCase{"PrefixWithoutDigits", 0, kHex, "0x", {}},
        ConvertCase{"BinaryWithATwo", 0, kBinary, "0102", {}},
        ConvertCase{"ThreeHundredCharacters", 0, kDecimal, QString(300, QLatin1Char('9')), {}}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST_F(BaseConverter, SeventeenHexDigitsOverflowAndEmptyTheOthers)
{
    Type(kDecimal, QStringLiteral("97"));
    Type(kHex, QStringLiteral("12345678901234567"));
    EXPECT_EQ(Warnings(QStringLiteral("Numeric overflow on conversion.")), 1);
    for (Field field : {kDecimal, kOctal, kBinary, kAscii}) {
        EXPECT_EQ(Edit(field)->text(), QString()) << kNames[field];
    }
}

TEST_F(BaseConverter, SwitchingTheByteOrderRerunsTheLastConversionWithoutTouchingItsField)
{
    TFormBaseConverter::fEndian = 0;
    fConverter->show();
    Type(kFloat, QStringLiteral("1.5"));
    ASSERT_EQ(Edit(kHex)->text(), QStringLiteral("00 00 C0 3F"));
    fConverter->RadioBigEndian->click();
    EXPECT_EQ(TFormBaseConverter::fEndian, 1);
    EXPECT_FALSE(fConverter->RadioLittleEndian->isChecked());
    EXPECT_EQ(Edit(kHex)->text(), QStringLiteral("3F C0 00 00"));
    EXPECT_EQ(Edit(kFloat)->text(), QStringLiteral("1.5"));
    fConverter->RadioLittleEndian->click();
    EXPECT_EQ(Edit(kHex)->text(), QStringLiteral("00 00 C0 3F"));
}

TEST_F(BaseConverter, BinaryIsAByteListAfterBytesAndANumberAfterANumber)
{
    Type(kDecimal, QStringLiteral("1 3"));
    Type(kBinary, QStringLiteral("01100001"));
    EXPECT_EQ(Edit(kDecimal)->text(), QStringLiteral("97"));
    EXPECT_EQ(Edit(kAscii)->text(), QStringLiteral("a"));

    Type(kDecimal, QStringLiteral("5"));
    Type(kBinary, QStringLiteral("00000001 00000000"));
    EXPECT_EQ(Edit(kDecimal)->text(), QStringLiteral("256"));
    EXPECT_EQ(Edit(kHex)->text(), QStringLiteral("100"));
}

TEST_F(BaseConverter, ClearingAFieldEmptiesAllOthers)
{
    Type(kDecimal, QStringLiteral("97"));
    Type(kDecimal, QString());
    for (int field = 1; field < 9; ++field) {
        EXPECT_EQ(Edit(field)->text(), QString()) << kNames[field];
    }
}

TEST_F(BaseConverter, ShowingFocusesDecimalAndCloseHidesAndSignals)
{
    TFormBaseConverter::fEndian = 1;
    fConverter->show();
    QApplication::setActiveWindow(fConverter.get());
    EXPECT_TRUE(fConverter->RadioBigEndian->isChecked());
    EXPECT_FALSE(fConverter->RadioLittleEndian->isChecked());
    EXPECT_EQ(fConverter->focusWidget(), fConverter->EditDecimal);
    int hidden = 0;
    QObject::connect(fConverter.get(), &TFormBaseConverter::Hidden, [&hidden] { ++hidden; });
    QAbstractButton* close = nullptr;
    for (QAbstractButton* button : fConverter->ButtonBox->buttons())
        if (button->text() == QStringLiteral("&Close"))
            close = button;
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(fConverter->isVisible());
    EXPECT_EQ(hidden, 1);
}

TEST_F(BaseConverter, OptionBlockKeepsPlaceVisibilityAndByteOrderAndSurvivesDamage)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    TFormBaseConverter::fEndian = 1;
    fConverter->setGeometry(40, 50, 260, 300);
    fConverter->show();
    FILE* out = fdopen(dup(file.handle()), "w+b");
    ASSERT_EQ(TFormBaseConverter::WriteOptions(out, 17013), 0);
    fflush(out);
    const long size = ftell(out);

    TFormBaseConverter::fEndian = 0;
    TFormBaseConverter::fVisible = 0;
    rewind(out);
    ASSERT_EQ(TFormBaseConverter::ReadOptions(out, 17013), 0);
    EXPECT_EQ(TFormBaseConverter::fEndian, 1);
    EXPECT_EQ(TFormBaseConverter::fVisible, 1);
    EXPECT_EQ(TFormBaseConverter::fGeometry, fConverter->geometry());

    // A block cut short reads without a crash and says so.
    fclose(out);
    for (long cut = size - 4; cut >= 0; cut -= 4) {
        ASSERT_TRUE(file.resize(cut));
        FILE* in = fopen(QFile::encodeName(file.fileName()).constData(), "rb");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(TFormBaseConverter::ReadOptions(in, 17013), -1) << cut;
        fclose(in);
    }
    TFormBaseConverter::fVisible = 0;
    TFormBaseConverter::fGeometry = QRect();
}
