// The program on a virtual X server with a configuration this test writes through the store's own writer (a light
// theme, and for one case the control-character rule in every profile): a template's colours in the hex view and a
// profile's byte rule on the bytes it names. Cells are found in the grabbed picture from the one colour the case makes
// unmistakable, and the cells beside it from its width; the pictures stay in the grab folder.

#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "ProgramUnderX.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RColor.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RTheme.h"
#include "RThemeInstall.h"

#include <QImage>
#include <QRect>

namespace {

using namespace realwindow;

QRgb Rgb(RColor color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

class ColoursInProgram : public ProgramUnderX
{
protected:
    // Writes the configuration the program will read: a light theme, and with controlRule the rule "&Control
    // Characters" in every profile. Returns the colours the program will paint with: the theme's sData background
    // and the rule's hex colour.
    void WriteConfiguration(bool controlRule)
    {
        for (const auto& [variable, folder] :
             {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
              std::pair{"XDG_CACHE_HOME", "cache"}})
            qputenv(variable, QFile::encodeName(fSandbox.filePath(QLatin1String(folder))));
        QCoreApplication::setOrganizationName(QStringLiteral("Glimtrax"));
        QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        R_InitializeConverters();
        TFormZyqEd::CreateConfig();
        auto* frame = new TFormZyqEdWindow(nullptr);
        gConfig->CreateDefaults();
        gConfig->fCheckOnlyOne = 0;
        ASSERT_NE(gTheme, nullptr);
        gTheme->ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
        fDataBack = R_LookupStyleBackColor(19, nullptr);
        const RHighlight* rule = gConfig->FindHighlight(QStringLiteral("&Control Characters"));
        ASSERT_NE(rule, nullptr);
        fRuleBack = rule->GetSolidColor(0).back;
        if (controlRule)
            for (int i = 0; i < gConfig->fInterfaces.GetCount(); ++i)
                static_cast<RInterface*>(gConfig->fInterfaces.Get(i))->AddHighlight(rule->fID);
        gConfig->Write();
        delete frame;
    }

    void Start(const QStringList& arguments, const QString& title)
    {
        fDisplay = StartServer();
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
        StartProgram(fDisplay, QStringList{QStringLiteral("-debug")} + arguments);
        ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
            << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
        ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, title); }, kStartMs));
        ASSERT_EQ(Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId},
                       fDisplay),
                  QString());
    }

    QImage Grab(const QString& name)
    {
        const QString shot = GrabDir() + QLatin1Char('/') + name;
        QFile::remove(shot);
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, fDisplay);
        return QImage(shot).convertToFormat(QImage::Format_RGB32);
    }

    // The run of hex cells painted in the colour: of the rows of pixels with a run of that colour wider than two
    // characters (marks of the ruler are narrower), the leftmost run, from its first pixel to where a gap wider than
    // a character ends it (the text column lies further right), as tall as the colour goes down.
    static QRect FirstRun(const QImage& image, QRgb color)
    {
        QRect found;
        for (int y = 0; y < image.height(); ++y) {
            int first = -1;
            int last = -1;
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != color)
                    continue;
                if (first < 0)
                    first = x;
                else if (x - last > 12)
                    break;
                last = x;
            }
            if (first >= 0 && last - first > 16) {
                int bottom = y;
                while (bottom + 1 < image.height() && image.pixel(first, bottom + 1) == color)
                    ++bottom;
                // The leftmost run: the hex column lies left of the text column and the mini map.
                if (!found.isValid() || first < found.left())
                    found = QRect(QPoint(first, y), QPoint(last, bottom));
                y = bottom;
            }
        }
        return found;
    }

    QString fDisplay;
    RColor fDataBack = -1;
    RColor fRuleBack = -1;
};

TEST_F(ColoursInProgram, TemplateColoursInTheHexView)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration(false);
    ASSERT_NE(fDataBack, -1);
    const QString data = Work(QStringLiteral("s.bin"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(32, 'A'));
        QFile source(Work(QStringLiteral("c.bt")));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("SetBackColor(cRed); uint a; SetStyle(sData); uint b; SetColor(cNone, cNone); uint c;\n");
    }
    Start({QStringLiteral("s.bin"), QStringLiteral("-template:c.bt")}, QStringLiteral("Zyq Editor - ") + data);
    // The cursor's row is tinted by the current-line colour: the coloured bytes are looked at from the next row.
    Keys(fDisplay, {QStringLiteral("Down")});
    QImage image;
    QRect red;
    ASSERT_TRUE(WaitFor(
        [&] {
            image = Grab(QStringLiteral("colours-in-program-template.png"));
            red = FirstRun(image, qRgb(0xFF, 0, 0));
            return red.isValid() && red.width() > 8;
        },
        kStepMs))
        << "no cells on red";
    // Bytes 0 to 3 span the red run; 4 to 7 and 8 to 11 follow at the same width.
    const int width = red.width() + 1;
    const int y = red.center().y();
    const QRgb styled = image.pixel(red.left() + width + width / 2, y);
    const QRgb plain = image.pixel(red.left() + 2 * width + width / 2, y);
    EXPECT_EQ(styled, Rgb(fDataBack)) << std::hex << styled;
    EXPECT_NE(plain, Rgb(fDataBack));
    EXPECT_NE(plain, qRgb(0xFF, 0, 0));
    // The plain cells are the editor's background, as after the last variable.
    EXPECT_EQ(plain, image.pixel(red.left() + 3 * width + width / 2, y));
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}

TEST_F(ColoursInProgram, ProfileRuleColoursTheBytesItNames)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration(true);
    ASSERT_NE(fRuleBack, -1);
    const QString data = Work(QStringLiteral("s.bin"));
    {
        // Two rows of control characters, then a row of 0x41.
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Counting(32) + QByteArray(16, 'A'));
    }
    Start({QStringLiteral("s.bin")}, QStringLiteral("Zyq Editor - ") + data);
    // The cursor's row is tinted by the current-line colour: the cursor goes to the last row.
    Keys(fDisplay, {QStringLiteral("ctrl+End")});
    QImage image;
    QRect rule;
    ASSERT_TRUE(WaitFor(
        [&] {
            image = Grab(QStringLiteral("colours-in-program-rule.png"));
            rule = FirstRun(image, Rgb(fRuleBack));
            return rule.isValid() && rule.width() > 8;
        },
        kStepMs))
        << "no cells in the rule's colour";
    // The rows of 00 to 1F are in the rule's colour, one block two rows tall; the row of 0x41 below them is not.
    const int rowHeight = (rule.height() + 1) / 2;
    const int x = rule.right() - 2;
    EXPECT_EQ(image.pixel(x, rule.top() + rowHeight + rowHeight / 2), Rgb(fRuleBack));
    EXPECT_NE(image.pixel(x, rule.top() + 2 * rowHeight + rowHeight / 2), Rgb(fRuleBack));
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}

} // namespace
