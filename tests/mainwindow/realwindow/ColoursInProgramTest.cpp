// The program on a virtual X server with a configuration this test writes through the store's own writer (a light
// or a dark theme, and for one case the control-character rule in every profile): a template's colours in the hex
// view and the results grid, a script's highlighting rules run by F7, and a profile's byte rule on the bytes it
// names. Template colours are probed at the rectangles of the program's twin (ProgramTwin.h); the byte rule's cells
// are found from the one colour the case makes unmistakable. The pictures stay in the grab folder.

#include "GrabProbe.h"
#include "OptionsProgramUnderX.h"
#include "ProgramTwin.h"
#include "RColor.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RHighlight.h"
#include "RInterface.h"
#include "RMainGlobals.h"
#include "RTableView.h"
#include "RTemplateGrid.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "TwinCaughtUp.h"

#include <QImage>
#include <QRect>

namespace {

using namespace realwindow;
using GrabProbe::Background;

// The grid's Color column.
constexpr int kColorColumn = 5;

QRgb Rgb(RColor color)
{
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

class ColoursInProgram : public OptionsProgramUnderX
{
protected:
    // Writes the configuration the program will read: the theme given, and with controlRule the rule "&Control
    // Characters" in every profile. Returns the colours the program will paint with: the theme's sData background
    // and the rule's hex colour.
    void WriteConfiguration(bool controlRule, const QString& theme = QStringLiteral("Bright Sky"))
    {
        const auto frame = UseSandboxConfiguration();
        ASSERT_NE(gTheme, nullptr);
        gTheme->ChangeTheme(theme, 1, 0);
        fDataBack = R_LookupStyleBackColor(19, nullptr);
        const RHighlight* rule = gConfig->FindHighlight(QStringLiteral("&Control Characters"));
        ASSERT_NE(rule, nullptr);
        fRuleBack = rule->GetSolidColor(0).back;
        if (controlRule)
            for (int i = 0; i < gConfig->fInterfaces.GetCount(); ++i)
                static_cast<RInterface*>(gConfig->fInterfaces.Get(i))->AddHighlight(rule->fID);
        gConfig->Write();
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

    void TemplateColoursInHexViewAndGrid(const QString& theme, const char* back, RColor drawnBack);

    RColor fDataBack = -1;
    RColor fRuleBack = -1;
};

// The template's three variables in the program and in its twin: a with a plain background, b with the theme's
// sData style, c with none. The hex cells of bytes 0 to 11 and the grid's Color cells of a, b and c are probed
// at the rectangles the twin's editor and grid give; a plain background comes out as drawnBack, scaled under a
// dark theme, the styled one never.
void ColoursInProgram::TemplateColoursInHexViewAndGrid(const QString& theme, const char* back, RColor drawnBack)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration(false, theme);
    ASSERT_NE(fDataBack, -1);
    const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
    ASSERT_TRUE(QDir().mkpath(twinFolder));
    for (const QString& folder : {Work(QString()), twinFolder + QLatin1Char('/')}) {
        QFile file(folder + QStringLiteral("s.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(32, 'A'));
        QFile source(folder + QStringLiteral("c.bt"));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("SetBackColor(" + QByteArray(back) +
                     "); uint a; SetStyle(sData); uint b; SetColor(cNone, cNone); uint c;\n");
    }
    const QStringList arguments{QStringLiteral("s.bin"), QStringLiteral("-template:c.bt")};
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, QStringList{QStringLiteral("-debug")} + arguments);
    ProgramTwin twin;
    twin.Start(twinFolder, arguments);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ProgramTwin::WaitFor([&] {
        return gEdit && gEdit->GetGrid() && gEdit->GetGrid()->GetView()->model() &&
               gEdit->GetGrid()->GetView()->model()->rowCount() >= 3;
    })) << "the twin's template did not run";
    ASSERT_TRUE(TwinCaughtUp());
    TFormEdit* edit = gEdit;
    const REditZyq* editor = edit->GetMainEditor();
    RTableView* grid = edit->GetGrid()->GetView();
    // A byte's hex cell in row 0, and a grid cell (rows all have the first row's height), inset.
    const auto hexCell = [&](int byte) { return twin.HexCell(editor, byte); };
    const auto colorCell = [&](int row) {
        const QRect first = grid->visualRect(grid->model()->index(0, kColorColumn));
        return twin.OnScreen(grid->viewport(), first.translated(0, row * grid->rowHeight(0))).adjusted(2, 2, -2, -2);
    };

    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("s.bin"));
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, title); }, kStartMs));
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, fDisplay),
        QString());
    // Wide enough for the grid's Color column, in the program and the twin alike.
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("windowsize"), QStringLiteral("--sync"), fWindowId, QStringLiteral("1200"),
                    QStringLiteral("900")},
                   fDisplay),
              QString());
    twin.Frame()->resize(1200, 900);
    ASSERT_TRUE(TwinCaughtUp());
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(twin.Place(fWindowId, fDisplay)) << "the twin's window is not the program's size";
    ASSERT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(2, kColorColumn))))
        << "the Color column lies outside the grid";
    // The cursor's row is tinted by the current-line colour: the cursor leaves row 0.
    Keys(fDisplay, {QStringLiteral("Down")});

    // Probed colours leave out the alpha.
    const QRgb plainBack = Rgb(drawnBack) & 0xFFFFFF;
    const QRgb styledBack = Rgb(fDataBack) & 0xFFFFFF;
    QImage image;
    ASSERT_TRUE(WaitFor(
        [&] {
            image = Grab(QStringLiteral("colours-in-program-") + theme.section(QLatin1Char(' '), 0, 0).toLower() +
                         QStringLiteral(".png"));
            return !image.isNull() && Background(image, hexCell(0)) == plainBack &&
                   Background(image, colorCell(0)) == plainBack;
        },
        kStepMs))
        << "a's hex cell " << std::hex << Background(image, hexCell(0)) << ", its Color cell "
        << Background(image, colorCell(0)) << ", wanted " << plainBack;
    const QRgb plain = Background(image, hexCell(12));
    EXPECT_NE(plain, plainBack);
    EXPECT_NE(plain, styledBack);
    for (int byte = 0; byte < 12; ++byte) {
        const QRgb wanted = byte < 4 ? plainBack : byte < 8 ? styledBack : plain;
        EXPECT_EQ(Background(image, hexCell(byte)), wanted) << "byte " << byte << std::hex << " wanted " << wanted;
    }
    EXPECT_EQ(Background(image, colorCell(1)), styledBack) << "b's Color cell";
    const QRgb cCell = Background(image, colorCell(2));
    EXPECT_NE(cCell, plainBack) << "c's Color cell";
    EXPECT_NE(cCell, styledBack) << "c's Color cell";
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}

TEST_F(ColoursInProgram, TemplateColoursInHexViewAndGrid)
{
    TemplateColoursInHexViewAndGrid(QStringLiteral("Bright Sky"), "cRed", 0x0000FF);
}

TEST_F(ColoursInProgram, DarkThemeHalvesPlainBackgroundsOnly)
{
    TemplateColoursInHexViewAndGrid(QStringLiteral("Sunset Sky"), "0x80FF40", 0x407F20);
}

// F7 on a script document opened beside s.bin: the script colours fixed lines with a keyword, a comment and a
// pattern rule, prints the colour arrays and saves the Output panel, whose file then holds the runs.
TEST_F(ColoursInProgram, ScriptRunByF7SavesTheHighlightRuns)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    WriteConfiguration(false, QStringLiteral("Bright Sky"));
    {
        QFile data(Work(QStringLiteral("s.bin")));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(QByteArray(32, 'A'));
        QFile script(Work(QStringLiteral("hl.zsc")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            "local TKeywordList kw = HighlightBuildKeywordList(0, \"if\", \"else\");\n"
            "local int s = HighlightFindStyle(\"hl-test\", 5, 6, 5, 6);\n"
            "local int fg[16]; local int bg[16]; local int p; local int k;\n"
            "void Reset() { for (k = 0; k < 16; k++) { fg[k] = -1; bg[k] = -1; } }\n"
            "void Dump(string name, int n) { Printf(\"%s %d:\", name, p); for (k = 0; k < n; k++) "
            "Printf(\" %d\", fg[k]); Printf(\"\\n\"); }\n"
            "local wchar_t t1[] = L\"if(x)\";\n"
            "Reset(); p = 0; HighlightCheckKeywordRule(t1, 5, kw, p, fg, bg, s); Dump(\"keyword\", 5);\n"
            "local wchar_t t2[] = L\"a = 1; // note\";\n"
            "Reset(); p = 7; HighlightCheckCommentRule(t2, 14, L\"//\", p, fg, bg, s); Dump(\"comment\", 14);\n"
            "Reset(); p = 0; HighlightColorPattern(-5, 100, fg, bg, 10, 4, cRed, -1, 4, cBlue, -1); "
            "Dump(\"pattern\", 10);\n"
            "OutputPaneSave(\"hl.txt\");\n");
    }
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, {QStringLiteral("-debug"), QStringLiteral("s.bin"), QStringLiteral("hl.zsc")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    ASSERT_TRUE(
        WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("hl.zsc"))); },
                kStartMs));
    // Without a window manager the window takes shortcuts only once a click has activated it.
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QStringLiteral("--window"), fWindowId, QStringLiteral("400"),
                    QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("1")},
                   fDisplay),
              QString());
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, fDisplay),
        QString());
    Keys(fDisplay, {QStringLiteral("F7")});
    const QString saved = Work(QStringLiteral("hl.txt"));
    const QByteArray blue = QByteArray::number(0xFF0000);
    const QByteArray red = QByteArray::number(0x0000FF);
    const QByteArray pattern = "pattern 0: " + blue + " " + blue + " " + blue + " " + red + " " + red + " " + red +
                               " " + red + " " + blue + " " + blue + " " + blue + "\n";
    EXPECT_TRUE(WaitFor([&] { return ReadFile(saved).contains(pattern); }, kStepMs))
        << ReadFile(saved).constData() << fProgram.readAllStandardError().constData();
    const QByteArray text = ReadFile(saved);
    EXPECT_TRUE(text.contains("keyword 2: 5 5 -1 -1 -1\n")) << text.constData();
    EXPECT_TRUE(text.contains("comment 14: -1 -1 -1 -1 -1 -1 -1 5 5 5 5 5 5 5\n")) << text.constData();
    EXPECT_FALSE(text.contains("*ERROR")) << text.constData();
    Grab(QStringLiteral("colours-in-program-script.png"));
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
    // Probed at the block's left: its right end may run on into the mini map beside it.
    const int rowHeight = (rule.height() + 1) / 2;
    const int x = rule.left() + 2;
    EXPECT_EQ(image.pixel(x, rule.top() + rowHeight + rowHeight / 2), Rgb(fRuleBack));
    EXPECT_NE(image.pixel(x, rule.top() + 2 * rowHeight + rowHeight / 2), Rgb(fRuleBack));
    fProgram.terminate();
    fProgram.waitForFinished(kStepMs);
}

} // namespace
