// The program on a virtual X server with a configuration this test writes through the store's own writer: the
// recent files, a configured script, the user's key for Save, the Window list, the View menu's length by profile
// and the Edit menu's disabled entries without a document, all driven by keys and watched through titles, files
// on disk, pop-up geometry and a grabbed picture.

#include "OptionsProgramUnderX.h"
#include "RConfig.h"
#include "RExternal.h"
#include "RHotkey.h"
#include "RMainGlobals.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RealWindow.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>

namespace {

using namespace realwindow;

class MenusXvfb : public OptionsProgramUnderX
{
protected:
    // The configuration the program will read, written by the window's own writer into this process's folders,
    // which the program is then given.
    void WriteConfiguration()
    {
        // The program's own folders and names, so that the store writes where the program will read.
        const auto frame = UseSandboxConfiguration();
        // Only the test's own records, so that their numbers are known.
        for (int i = 0; i < gConfig->fTemplates.GetCount(); ++i)
            delete static_cast<RTemplate*>(gConfig->fTemplates.Get(i));
        gConfig->fTemplates.Clear();
        for (int i = 0; i < gConfig->fScripts.GetCount(); ++i)
            delete static_cast<RScript*>(gConfig->fScripts.Get(i));
        gConfig->fScripts.Clear();
        for (const auto& [name, category] : {std::pair{"Hdr", ""}, std::pair{"N1", "Net"}}) {
            auto* record = new RTemplate;
            record->fName = QString::fromLatin1(name);
            record->fCategory = QString::fromLatin1(category);
            record->fFilename = Work(record->fName + QStringLiteral(".bt"));
            record->fFileMask = QStringLiteral("*.none");
            gConfig->fTemplates.Add(record);
        }
        auto* script = new RScript;
        script->name = QStringLiteral("Poke");
        script->fileName = Work(QStringLiteral("poke.1sc"));
        script->runOnLoad = 1;
        script->mask = QStringLiteral("*.none");
        gConfig->fScripts.Add(script);
        auto* external = new RExternal;
        external->fName = QStringLiteral("Hidden");
        external->fVisible = 0;
        gConfig->fExternals.Add(external);
        auto* key = new RHotkey;
        key->name = QStringLiteral("ActionFileSave");
        key->type = -1;
        key->keys = QStringLiteral("Ctrl+Alt+S");
        gConfig->fHotkeys.Add(key);
        gConfig->Write();
        fConfigName = gConfig->fConfigFilename;
    }

    // The geometry of the menu pop-up that shows after the keys, as xwininfo reports it; empty when none came.
    QRect OpenPopup(const QStringList& keys)
    {
        const QString popup = NewWindowAfter(fDisplay, keys);
        if (popup.isEmpty())
            return QRect();
        const QString info = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), popup}, fDisplay);
        return RealWindow::XWinInfoRect(info);
    }

    QString fConfigName;
};

// The rows of a menu pop-up that hold ink, top to bottom, each with the strongest contrast of its text part
// against the pop-up's background; rows of one or two pixels are separator lines and left out.
struct InkRow
{
    int top;
    int bottom;
    int contrast;
};

std::vector<InkRow> InkRows(const QImage& image, const QRect& popup)
{
    const QRect inside = popup.adjusted(3, 3, -3, -3) & image.rect();
    const QRgb background = image.pixel(inside.left() + 1, inside.bottom() - 1);
    const int base = qGray(background);
    // The text part: past the icon column, before the keys column.
    const int left = inside.left() + 28;
    const int right = inside.left() + inside.width() / 2;
    std::vector<InkRow> rows;
    int start = -1;
    int strongest = 0;
    for (int y = inside.top(); y <= inside.bottom() + 1; ++y) {
        int contrast = 0;
        if (y <= inside.bottom())
            for (int x = left; x < right; ++x)
                contrast = std::max(contrast, std::abs(qGray(image.pixel(x, y)) - base));
        if (contrast > 12) {
            if (start < 0) {
                start = y;
                strongest = 0;
            }
            strongest = std::max(strongest, contrast);
        } else if (start >= 0) {
            if (y - start > 2)
                rows.push_back({start, y - 1, strongest});
            start = -1;
        }
    }
    return rows;
}

TEST_F(MenusXvfb, MenusFollowTheDocumentsInTheProgram)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString a = Work(QStringLiteral("a.bin"));
    const QString b = Work(QStringLiteral("b.txt"));
    {
        QFile file(a);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Counting(256));
        QFile text(b);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("first line\nsecond line\n");
        QFile poke(Work(QStringLiteral("poke.1sc")));
        ASSERT_TRUE(poke.open(QIODevice::WriteOnly));
        poke.write("WriteUByte(0, 0x42);\n");
    }
    WriteConfiguration();
    ASSERT_TRUE(QFile::exists(fConfigName)) << fConfigName.toStdString();
    const auto holdsPoke = [this] {
        const QByteArray bytes = ReadFile(fConfigName);
        return bytes.contains("Poke") || bytes.contains(QByteArray("P\0o\0k\0e\0", 8));
    };
    ASSERT_TRUE(holdsPoke()) << "the written configuration lacks the script";
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";

    // A first start opens both files and exits from the File menu, leaving them in the recent list.
    StartProgram(fDisplay, {QStringLiteral("-debug"), a, b});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString titleA = QStringLiteral("Zyq Editor - ") + a;
    const QString titleB = QStringLiteral("Zyq Editor - ") + b;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, titleB); }, kStartMs)) << "no window titled b.txt";
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+f"), QStringLiteral("x")});
    ASSERT_TRUE(fProgram.waitForFinished(kStartMs)) << "the program did not exit from File > Exit";
    EXPECT_TRUE(holdsPoke()) << "the program's configuration lacks the script: " << fOut.toStdString()
                             << fProgram.readAllStandardError().toStdString();

    // A second start without files brings both back, b.txt in front; Open Recent lists b.txt first, then a.bin.
    fOut.clear();
    StartProgram(fDisplay, {QStringLiteral("-debug")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, titleB); }, kStartMs)) << "b.txt did not come back";
    // Closed again, so that the recent entries open them rather than ask about open files.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("ctrl+alt+w")});
    ASSERT_TRUE(WaitForTitle(fDisplay, QStringLiteral("Zyq Editor"))) << Title(fDisplay).toStdString();
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+f"), QStringLiteral("r"), QStringLiteral("1")});
    EXPECT_TRUE(WaitForTitle(fDisplay, titleB)) << Title(fDisplay).toStdString();
    Keys(fDisplay, {QStringLiteral("alt+f"), QStringLiteral("r"), QStringLiteral("2")});
    EXPECT_TRUE(WaitForTitle(fDisplay, titleA)) << Title(fDisplay).toStdString();

    // The configured script from the Scripts menu; Ctrl+S is no longer Save, the user's key is.
    ASSERT_TRUE(OpenPopup({QStringLiteral("alt+i")}).isValid()) << "no Scripts menu pop-up seen";
    Grab(QStringLiteral("menus-scripts.png"));
    Keys(fDisplay, {QStringLiteral("1")});
    // The script runs on a thread of its own; a.bin's title takes the changed mark once it wrote.
    ASSERT_TRUE(WaitForTitle(fDisplay, titleA + QLatin1Char('*'))) << Title(fDisplay).toStdString();
    Grab(QStringLiteral("menus-after-script.png"));
    Keys(fDisplay, {QStringLiteral("ctrl+s")});
    // The program takes keys in turn: once a menu opened after Ctrl+S shows, Ctrl+S has been handled.
    const QString file = OpenMenu(fDisplay, QStringLiteral("alt+f"));
    ASSERT_FALSE(file.isEmpty());
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(WindowGone(fDisplay, file));
    EXPECT_EQ(ReadFile(a), Counting(256)) << "Ctrl+S still saves";
    EXPECT_EQ(Title(fDisplay), titleA + QLatin1Char('*')) << "Ctrl+S still saves";
    Keys(fDisplay, {QStringLiteral("ctrl+alt+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(a).left(1) == QByteArray(1, char(0x42)); }, kStepMs))
        << ReadFile(a).toHex().left(8).data();
    EXPECT_EQ(ReadFile(a).mid(1), Counting(256).mid(1));

    // The Window list, most recent first: its second entry swaps the two documents.
    Keys(fDisplay, {QStringLiteral("alt+w"), QStringLiteral("2")});
    EXPECT_TRUE(WaitForTitle(fDisplay, titleB)) << Title(fDisplay).toStdString();
    const QRect viewText = OpenPopup({QStringLiteral("alt+v")});
    Grab(QStringLiteral("menus-view-text.png"));
    Keys(fDisplay, {QStringLiteral("Escape")});
    Keys(fDisplay, {QStringLiteral("alt+w"), QStringLiteral("2")});
    EXPECT_TRUE(WaitForTitle(fDisplay, titleA)) << Title(fDisplay).toStdString();
    const QRect viewHex = OpenPopup({QStringLiteral("alt+v")});
    Grab(QStringLiteral("menus-view-hex.png"));
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(viewText.isValid() && viewHex.isValid()) << "no View menu pop-up seen";
    EXPECT_LT(viewText.height(), viewHex.height());

    // Without documents the Edit menu's Cut, Copy, Paste and Delete show in the disabled ink.
    Keys(fDisplay, {QStringLiteral("ctrl+w")});
    Keys(fDisplay, {QStringLiteral("ctrl+w")});
    ASSERT_TRUE(WaitForTitle(fDisplay, QStringLiteral("Zyq Editor"))) << Title(fDisplay).toStdString();
    const QRect edit = OpenPopup({QStringLiteral("alt+e")});
    ASSERT_TRUE(edit.isValid()) << "no Edit menu pop-up seen";
    // The catalogue's order: Undo, Redo, Cut, Copy, Copy As, Paste, Paste Special, Paste From, Clipboard, Delete.
    // A menu maps before it paints: judged once its rows show.
    const QImage image = ShotUntil([&] { return Grab(QStringLiteral("menus-edit-no-document.png")); },
                                   [&](const QImage& shot) { return InkRows(shot, edit).size() >= 10; });
    ASSERT_FALSE(image.isNull());
    Keys(fDisplay, {QStringLiteral("Escape")});
    const std::vector<InkRow> rows = InkRows(image, edit);
    ASSERT_GE(rows.size(), 10u) << "rows found: " << rows.size();
    const int clipboard = rows[8].contrast;
    for (const auto& [index, name] :
         {std::pair{2, "Cut"}, std::pair{3, "Copy"}, std::pair{5, "Paste"}, std::pair{9, "Delete"}})
        EXPECT_LT(rows[size_t(index)].contrast * 10, clipboard * 8)
            << name << " is not in the disabled ink: " << rows[size_t(index)].contrast << " against " << clipboard;

    // Their keys do nothing now, and the program still answers.
    // Judged once a menu opened after them shows, which the program does after handling them.
    Keys(fDisplay, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v"), QStringLiteral("Delete")});
    EXPECT_TRUE(OpenPopup({QStringLiteral("alt+f")}).isValid()) << "the File menu did not open";
    EXPECT_EQ(fProgram.state(), QProcess::Running);
    EXPECT_EQ(Title(fDisplay), QStringLiteral("Zyq Editor"));
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_EQ(ReadFile(b), QByteArray("first line\nsecond line\n"));
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
