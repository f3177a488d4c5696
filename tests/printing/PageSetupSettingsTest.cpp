// The page setup's defaults, margin conversions, configuration block and printer; the header and footer codes.

#include "DocumentFixture.h"
#include "FormPageSetup.h"
#include "RConfigStream.h"
#include "RFileUnix.h"

#include <QDir>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// A disk file that says it came from a drive, for the codes that only a disk file answers.
class DriveKindFile : public RFileUnix
{
public:
    DriveKindFile() : RFileUnix(RFile::kDocument) {}
    void MarkDrive() { fSourceKind = kLogicalDrive; }
};

// Settings back to the defaults around every case, with the locale the case may change restored.
class PageSetupSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fLocale = QLocale();
        TFormPageSetup::InitializeOptions();
    }
    void TearDown() override
    {
        QLocale::setDefault(fLocale);
        TFormPageSetup::InitializeOptions();
    }
    QLocale fLocale;
};

TEST_F(PageSetupSettings, DefaultsAfterInitializeOptions)
{
    using S = TFormPageSetup;
    EXPECT_EQ(QStringLiteral("Droid Sans Mono"), S::fPrinterFont->family());
    EXPECT_EQ(12, S::fPrinterFont->pointSize());
    EXPECT_FALSE(S::fPrinterFont->italic());
    EXPECT_EQ(16, S::fWidth);
    EXPECT_EQ(QStringLiteral("%F"), S::fHeaderLeft);
    EXPECT_TRUE(S::fHeaderCenter.isEmpty() && S::fHeaderRight.isEmpty());
    EXPECT_TRUE(S::fFooterLeft.isEmpty() && S::fFooterCenter.isEmpty());
    EXPECT_EQ(QStringLiteral("Page %p of %P"), S::fFooterRight);
    EXPECT_EQ(1440, S::fMarginTop);
    EXPECT_EQ(1080, S::fMarginRight);
    EXPECT_EQ(1440, S::fMarginBottom);
    EXPECT_EQ(1080, S::fMarginLeft);
    EXPECT_EQ(0, S::fUnits);
    EXPECT_EQ(0, S::fOrientation);
    EXPECT_EQ(0, S::fShowHeaderLine);
    EXPECT_EQ(0, S::fShowFooterLine);
}

struct TwipsCase
{
    int units;
    int twips;
    const char* text;
};

TEST_F(PageSetupSettings, TwipsToTextInEitherUnitAndUnderACommaLocale)
{
    const TwipsCase cases[] = {{0, 1440, "1.00"}, {1, 1440, "2.54"}, {0, 1080, "0.75"},
                               {1, 1080, "1.90"}, {0, 0, "0.00"},    {0, -1440, "-1.00"}};
    for (const char* locale : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const TwipsCase& c : cases) {
            TFormPageSetup::fUnits = c.units;
            EXPECT_EQ(QString::fromLatin1(c.text), TFormPageSetup::TwipsToText(c.twips))
                << locale << " " << c.twips << " twips in units " << c.units;
        }
    }
}

TEST_F(PageSetupSettings, TextToTwipsTruncatesAndRefusesWhatIsNoMargin)
{
    const TwipsCase cases[] = {
        {0, 1087, "0.755"}, {1, 1077, "1.9"}, {1, 1440, "2.54"}, {0, 0, ""},       {0, 0, "  "},
        {0, -1, "abc"},     {0, -1440, "-1"}, {0, -720, "-0.5"}, {0, -1, "1,5"},   {0, -1, "1e12"},
        {0, -1, "inf"},     {0, -1, "nan"},   {1, -1, "-1e300"}, {0, 1440, " 1 "},
    };
    for (const TwipsCase& c : cases) {
        TFormPageSetup::fUnits = c.units;
        EXPECT_EQ(c.twips, TFormPageSetup::TextToTwips(QString::fromLatin1(c.text)))
            << "\"" << c.text << "\" in units " << c.units;
    }
}

// A block as a file of the given version holds it: the line flags only after 16022.
void WriteOldBlock(FILE* file, int version, const QString& font, const QString& headerRight)
{
    RConfigStream io(file, false, version);
    QString text = font;
    io.String(text);
    int width = 24;
    io.Int(width);
    QString left = QStringLiteral("L"), center = QStringLiteral("C"), right = headerRight;
    QString fl = QStringLiteral("FL"), fc = QStringLiteral("FC"), fr = QStringLiteral("FR");
    for (QString* s : {&left, &center, &right, &fl, &fc, &fr})
        io.String(*s);
    for (int v : {100, 200, 300, 400, 1, 1}) {
        int value = v;
        io.Int(value);
    }
    if (version > 16022)
        for (int v : {1, 1}) {
            int value = v;
            io.Int(value);
        }
}

TEST_F(PageSetupSettings, BlockOfOlderVersionsKeepsWhatTheyDidNotHold)
{
    struct Case
    {
        int version;
        bool fontRead;
        bool headerRightKept;
        bool flagsRead;
    };
    const Case cases[] = {{16022, true, false, false},
                          {16023, true, true, true},
                          {11015, false, false, false},
                          {11016, true, false, false}};
    QFont stored(QStringLiteral("DejaVu Serif"), 20);
    for (const Case& c : cases) {
        TFormPageSetup::InitializeOptions();
        FILE* file = std::tmpfile();
        ASSERT_TRUE(file);
        WriteOldBlock(file, c.version, stored.toString(), QStringLiteral("%d"));
        std::rewind(file);
        EXPECT_EQ(0, TFormPageSetup::ReadOptions(file, c.version)) << c.version;
        std::fclose(file);
        EXPECT_EQ(c.fontRead ? QStringLiteral("DejaVu Serif") : QStringLiteral("Droid Sans Mono"),
                  TFormPageSetup::fPrinterFont->family())
            << c.version;
        EXPECT_EQ(c.fontRead ? 20 : 12, TFormPageSetup::fPrinterFont->pointSize()) << c.version;
        EXPECT_EQ(24, TFormPageSetup::fWidth) << c.version;
        EXPECT_EQ(QStringLiteral("C"), TFormPageSetup::fHeaderCenter) << c.version;
        EXPECT_EQ(c.headerRightKept ? QStringLiteral("%d") : QString(), TFormPageSetup::fHeaderRight) << c.version;
        EXPECT_EQ(QStringLiteral("FR"), TFormPageSetup::fFooterRight) << c.version;
        EXPECT_EQ(400, TFormPageSetup::fMarginLeft) << c.version;
        EXPECT_EQ(1, TFormPageSetup::fOrientation) << c.version;
        EXPECT_EQ(c.flagsRead ? 1 : 0, TFormPageSetup::fShowHeaderLine) << c.version;
        EXPECT_EQ(c.flagsRead ? 1 : 0, TFormPageSetup::fShowFooterLine) << c.version;
    }
}

TEST_F(PageSetupSettings, BlockWrittenNowReadsBackFieldForFieldAndByteForByte)
{
    using S = TFormPageSetup;
    *S::fPrinterFont = QFont(QStringLiteral("DejaVu Sans"), 9);
    S::fWidth = 100000; // stored values are taken as they are
    S::fHeaderLeft = QStringLiteral("%f");
    S::fHeaderCenter = QStringLiteral("Ä %cD");
    S::fHeaderRight = QStringLiteral("%d");
    S::fFooterLeft = QStringLiteral("left");
    S::fFooterCenter = QStringLiteral("%x");
    S::fFooterRight = QStringLiteral("%p/%P");
    S::fMarginTop = -5;
    S::fMarginRight = 7;
    S::fMarginBottom = 0;
    S::fMarginLeft = 99;
    S::fUnits = 1;
    S::fOrientation = 1;
    S::fShowHeaderLine = 1;
    S::fShowFooterLine = 1;
    FILE* first = std::tmpfile();
    ASSERT_EQ(0, S::WriteOptions(first, 17013));
    const long size = std::ftell(first);
    S::InitializeOptions();
    std::rewind(first);
    ASSERT_EQ(0, S::ReadOptions(first, 17013));
    EXPECT_EQ(size, std::ftell(first));
    EXPECT_EQ(QStringLiteral("DejaVu Sans"), S::fPrinterFont->family());
    EXPECT_EQ(9, S::fPrinterFont->pointSize());
    EXPECT_EQ(100000, S::fWidth);
    EXPECT_EQ(QStringLiteral("Ä %cD"), S::fHeaderCenter);
    EXPECT_EQ(QStringLiteral("%d"), S::fHeaderRight);
    EXPECT_EQ(QStringLiteral("%x"), S::fFooterCenter);
    EXPECT_EQ(-5, S::fMarginTop);
    EXPECT_EQ(99, S::fMarginLeft);
    EXPECT_EQ(1, S::fUnits);
    EXPECT_EQ(1, S::fShowFooterLine);

    FILE* second = std::tmpfile();
    ASSERT_EQ(0, S::WriteOptions(second, 17013));
    ASSERT_EQ(size, std::ftell(second));
    std::vector<char> a(static_cast<size_t>(size)), b(static_cast<size_t>(size));
    std::rewind(first);
    std::rewind(second);
    ASSERT_EQ(size_t(size), std::fread(a.data(), 1, a.size(), first));
    ASSERT_EQ(size_t(size), std::fread(b.data(), 1, b.size(), second));
    EXPECT_EQ(a, b);
    std::fclose(first);
    std::fclose(second);
}

TEST_F(PageSetupSettings, FontThatDoesNotParseLeavesTheFont)
{
    FILE* file = std::tmpfile();
    WriteOldBlock(file, 17013, QStringLiteral("no font,at,all,x,y"), QString());
    std::rewind(file);
    EXPECT_EQ(0, TFormPageSetup::ReadOptions(file, 17013));
    std::fclose(file);
    EXPECT_EQ(QStringLiteral("Droid Sans Mono"), TFormPageSetup::fPrinterFont->family());
    EXPECT_EQ(12, TFormPageSetup::fPrinterFont->pointSize());
}

TEST_F(PageSetupSettings, SecondAllocatePrinterKeepsTheFirstWithItsPaper)
{
    TFormPageSetup::AllocatePrinter();
    QPrinter* first = TFormPageSetup::fPrinter;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->fullPage());
    first->setPageSize(QPageSize(QPageSize::A5));
    TFormPageSetup::SetPrinterOrientation(1);
    TFormPageSetup::AllocatePrinter();
    EXPECT_EQ(first, TFormPageSetup::fPrinter);
    EXPECT_EQ(QPageSize::A5, TFormPageSetup::fPrinter->pageLayout().pageSize().id());
    EXPECT_EQ(1, TFormPageSetup::GetPrinterOrientation());
    TFormPageSetup::SetPrinterOrientation(0);
    EXPECT_EQ(0, TFormPageSetup::GetPrinterOrientation());
    TFormPageSetup::fPrinter->setPageSize(QPageSize(QPageSize::A4));
}

// The codes, expanded against a document whose file lies in a folder with a blank in its name.
class PageHeaderCodes : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        TFormPageSetup::InitializeOptions();
        fSetup = std::make_unique<TFormPageSetup>();
        fSavedEdit = gEdit;
        TFormPageSetup::SetNowSource([] { return QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9)); });
    }
    void TearDown() override
    {
        TFormPageSetup::SetNowSource(nullptr);
        gEdit = fSavedEdit;
        fSetup.reset();
        TFormPageSetup::InitializeOptions();
        DocumentFixture::TearDown();
    }
    TFormEdit* OpenIn(const QString& folder, bool drive = false)
    {
        QDir().mkpath(fDir.Path(folder));
        const QString path = fDir.Write(folder + QStringLiteral("/data.bin"), QByteArray("abc"));
        auto* made = new DriveKindFile;
        fFiles.emplace_back(made);
        RFile* file = made;
        EXPECT_EQ(0, file->Open(path, 0));
        if (drive)
            made->MarkDrive();
        gEdit = Attach(file);
        return gEdit;
    }
    QString Expand(const char* text, int page = 0, int pages = 3, int* error = nullptr)
    {
        return fSetup->ParseHeaderOrFooter(QString::fromUtf8(text), page, pages, error);
    }
    std::unique_ptr<TFormPageSetup> fSetup;
    TFormEdit* fSavedEdit = nullptr;
};

TEST_F(PageHeaderCodes, CodesExpandForThePageAndInvalidOnesEmptyTheText)
{
    TFormEdit* document = OpenIn(QStringLiteral("a b"));
    const QString full = document->GetFile()->GetName();
    struct Case
    {
        const char* text;
        int page;
        QString expected;
        int error;
    };
    const Case cases[] = {
        {"Page %p of %P", 0, QStringLiteral("Page 1 of 3"), 0},
        {"Page %p of %P", 2, QStringLiteral("Page 3 of 3"), 0},
        {"100%%", 0, QStringLiteral("100%"), 0},
        {"plain", 0, QStringLiteral("plain"), 0},
        {"%f", 0, QStringLiteral("data.bin"), 0},
        {"%F", 0, full, 0},
        {"%ct", 0, QStringLiteral("3:07:09 pm"), 0},
        {"%cT", 0, QStringLiteral("15:07:09"), 0},
        {"%cd", 0, QStringLiteral("03/05/2024"), 0},
        {"%cD", 0, QStringLiteral("Tuesday, March 5, 2024"), 0},
        {"%", 0, QString(), -1},
        {"abc%", 0, QString(), -1},
        {"ok %x", 0, QString(), -1},
        {"%c", 0, QString(), -1},
        {"%cx", 0, QString(), -1},
    };
    ASSERT_TRUE(full.endsWith(QStringLiteral("/a b/data.bin")));
    for (const char* locale : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const Case& c : cases) {
            int error = 7;
            EXPECT_EQ(c.expected, Expand(c.text, c.page, 3, &error)) << locale << " " << c.text;
            EXPECT_EQ(c.error, error) << c.text;
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(PageHeaderCodes, FileTimesComeFromADiskFileAndALongExpansionIsWhole)
{
    TFormEdit* document = OpenIn(QStringLiteral("times"));
    RFile* file = document->GetFile();
    for (const char* form : {"h:mm:ss ap", "h:mm:ss", "MM/dd/yyyy", "dddd, MMMM d, yyyy"})
        ASSERT_FALSE(file->GetWriteTimeLocalString(QString::fromLatin1(form)).isEmpty()) << form;
    EXPECT_EQ(file->GetWriteTimeLocalString(QStringLiteral("MM/dd/yyyy")), Expand("%d"));
    EXPECT_EQ(file->GetWriteTimeLocalString(QStringLiteral("h:mm:ss")), Expand("%T"));
    EXPECT_EQ(file->GetWriteTimeLocalString(QStringLiteral("dddd, MMMM d, yyyy")), Expand("%D"));

    const QString longText = QString(600, u'x') + QStringLiteral("%F");
    EXPECT_EQ(QString(600, u'x') + file->GetName(), fSetup->ParseHeaderOrFooter(longText, 0, 1));
}

TEST_F(PageHeaderCodes, FileTimeOfADriveDocumentIsEmpty)
{
    OpenIn(QStringLiteral("drive"), true);
    EXPECT_EQ(QStringLiteral("Saved "), Expand("Saved %t"));
    EXPECT_EQ(QString(), Expand("%D"));
}

TEST_F(PageHeaderCodes, PointAndGapFollowTheResolutionAndATopMarginOfZeroDrawsNoHeader)
{
    OpenIn(QStringLiteral("header"));
    for (auto [dpi, onePoint, gap] : {std::tuple{96, 1, 5}, std::tuple{600, 8, 33}}) {
        EXPECT_EQ(onePoint, dpi / 72);
        EXPECT_EQ(gap, dpi / 18);
    }
    fSetup->fDpiY = 96;
    TFormPageSetup::fHeaderCenter = QStringLiteral("HEADER HEADER");
    TFormPageSetup::fShowHeaderLine = 1;
    const QRect band(0, 0, 399, 59);
    for (int top : {1440, 0}) {
        TFormPageSetup::fMarginTop = top;
        QImage image(400, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(*TFormPageSetup::fPrinterFont);
            fSetup->RenderHeader(&painter, band, 0, 1);
        }
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        if (top)
            EXPECT_GT(dark, 0) << "header drawn";
        else
            EXPECT_EQ(0, dark) << "no header text and no line with a top margin of 0";
    }
    // The line lies gap pixels above the band's bottom.
    TFormPageSetup::fMarginTop = 1440;
    TFormPageSetup::fHeaderCenter.clear();
    TFormPageSetup::fHeaderLeft.clear();
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        fSetup->RenderHeader(&painter, band, 0, 1);
    }
    EXPECT_LT(qGray(image.pixel(200, band.bottom() - 5)), 128);
    EXPECT_EQ(255, qGray(image.pixel(200, band.bottom())));
}

} // namespace
