// The document's chrome in the program itself on a virtual X server, with a configuration this test writes: an
// installed script and template, the file bar shown. F7 and F5 on a document without a script or template ask in
// the chooser, Window > Window List activates and closes documents, and the file bar's Edit As button opens the
// list pop-up whose choice switches the profile. Where the button lies comes from the program's twin
// (ProgramTwin.h); the pictures stay in the grab folder.

#include "FormEdit.h"
#include "FormWindowList.h"
#include "ProgramTwin.h"
#include "RScript.h"
#include "RScrollAreaZyq.h"
#include "RTemplate.h"
#include "RToolButton.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

using namespace realwindow;

class DocChromeXvfb : public ProgramUnderX
{
protected:
    // The twin made here reads and writes the configuration in the program's folders: the test's records are added
    // to it and written, and the program started afterwards reads them.
    void WriteConfigurationThroughTheTwin(const QStringList& arguments)
    {
        UseSandboxFolders();
        fTwin.Start(fTwinFolder, arguments);
        ASSERT_FALSE(HasFatalFailure());
        for (int i = 0; i < gConfig->fTemplates.GetCount(); ++i)
            delete static_cast<RTemplate*>(gConfig->fTemplates.Get(i));
        gConfig->fTemplates.Clear();
        for (int i = 0; i < gConfig->fScripts.GetCount(); ++i)
            delete static_cast<RScript*>(gConfig->fScripts.Get(i));
        gConfig->fScripts.Clear();
        auto* record = new RTemplate;
        record->fName = QStringLiteral("Hdr");
        record->fFilename = Work(QStringLiteral("hdr.bt"));
        record->fFileMask = QStringLiteral("*.none");
        record->fRunOnLoad = 0;
        gConfig->fTemplates.Add(record);
        auto* script = new RScript;
        script->name = QStringLiteral("Poke");
        script->fileName = Work(QStringLiteral("poke.zsc"));
        script->runOnLoad = 0;
        script->mask = QStringLiteral("*.none");
        gConfig->fScripts.Add(script);
        gConfig->fCheckOnlyOne = 0;
        gConfig->fOldFileBar = 1;
        gConfig->fFirstRun = 0;
        gConfig->Write();
        fTwin.Window()->ApplyAllInterfaces();
    }

    void Focus() { ProgramUnderX::Focus(fDisplay); }

    // The id of the visible window of that exact title, once one shows; empty after the time-out.
    QString WindowTitled(const QString& title) { return ProgramUnderX::WindowTitled(fDisplay, title); }

    bool Gone(const QString& window) { return WindowGone(fDisplay, window); }

    QImage Grab(const QString& name) { return Shot(fDisplay, name); }

    void Click(const QPoint& point)
    {
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
                        QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")},
                       fDisplay),
                  QString());
    }

    // Waits until the program has taken the keyboard in its window list of the mode (0 the window list, 1 the
    // script chooser, 2 the template chooser), not only the X server: keys sent before are lost. The frame shows on
    // the default button, where a list of that mode built here at the program's size has it.
    bool ListTakesKeyboard(const QString& list, int mode, const QString& grab)
    {
        TFormWindowList built(nullptr, Qt::Dialog);
        built.Setup(mode, 0, 0);
        built.resize(Geometry(fDisplay, list).size());
        built.show();
        (void)QTest::qWaitForWindowExposed(&built);
        QCoreApplication::sendPostedEvents();
        QPushButton* button = built.ActivateButton();
        const QRect place(button->mapTo(&built, QPoint(0, 0)), button->size());
        built.hide();
        return TakesKeyboard(fDisplay, list, place, grab);
    }

    // The screen band of the named file's row in the window list, from the same dialog built in the twin, which
    // has the program's files open.
    QRect RowBand(const QString& list, const QString& name)
    {
        TFormWindowList built(nullptr, Qt::Dialog);
        built.Setup(0, 0, 0);
        built.resize(Geometry(fDisplay, list).size());
        built.show();
        (void)QTest::qWaitForWindowExposed(&built);
        QCoreApplication::sendPostedEvents();
        QRect band;
        const QList<QTreeWidgetItem*> rows = built.TreeFiles->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (!rows.isEmpty()) {
            const QRect row = built.TreeFiles->visualItemRect(rows.first());
            band = QRect(built.TreeFiles->viewport()->mapTo(&built, row.topLeft()), row.size());
        }
        built.hide();
        return band.translated(Geometry(fDisplay, list).topLeft());
    }

    ProgramTwin fTwin;
    QString fDisplay;
    QString fTwinFolder;
};

// The colours of a band of the picture, as a set; a change of the band's ink changes the set.
QSet<QRgb> Colours(const QImage& image, const QRect& band)
{
    QSet<QRgb> colours;
    const QRect inside = band & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

TEST_F(DocChromeXvfb, ChoosersWindowListAndFileBarInTheProgram)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    fTwinFolder = fSandbox.filePath(QStringLiteral("twin"));
    ASSERT_TRUE(QDir().mkpath(fTwinFolder));
    for (const QString& folder : {Work(QString()), fTwinFolder + QLatin1Char('/')})
        for (const char* name : {"a.bin", "b.bin"}) {
            QFile file(folder + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(Counting(256));
        }
    for (const auto& [name, text] :
         {std::pair{"poke.zsc", "WriteUByte(0, 0x42);\n"}, std::pair{"hdr.bt", "uchar first;\n"}}) {
        QFile file(Work(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const QStringList arguments{QStringLiteral("a.bin"), QStringLiteral("b.bin")};
    WriteConfigurationThroughTheTwin(arguments);
    ASSERT_FALSE(HasFatalFailure());

    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, QStringList{QStringLiteral("-debug")} + arguments);
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString a = Work(QStringLiteral("a.bin"));
    const QString b = Work(QStringLiteral("b.bin"));
    const QString titleA = QStringLiteral("Zyq Editor - ") + a;
    const QString titleB = QStringLiteral("Zyq Editor - ") + b;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, titleB); }, kStartMs)) << "no window titled b.bin";
    Focus();

    // F7: the script chooser; Poke, the entry under "Installed Scripts", stands ready, and the run writes the byte.
    Keys(fDisplay, {QStringLiteral("F7")});
    QString chooser = WindowTitled(QStringLiteral("Select Script to run on 'b.bin':"));
    ASSERT_FALSE(chooser.isEmpty()) << "no script chooser";
    ASSERT_TRUE(ListTakesKeyboard(chooser, 1, QStringLiteral("doc-chrome-script-chooser.png")));
    Keys(fDisplay, {QStringLiteral("Down"), QStringLiteral("Return")});
    ASSERT_TRUE(Gone(chooser));
    // The run is queued and may write its byte after a first Ctrl+S has saved the file unchanged: saving again
    // until the byte is on disk waits for the run, whenever it comes (a save of an unchanged file does nothing).
    QElapsedTimer sinceSave;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (ReadFile(b).left(1) == QByteArray("\x42"))
                return true;
            if (!sinceSave.isValid() || sinceSave.elapsed() > 1000) {
                Focus();
                Keys(fDisplay, {QStringLiteral("ctrl+s")});
                sinceSave.start();
            }
            return false;
        },
        kStepMs))
        << "b.bin on disk starts with " << ReadFile(b).left(4).toHex().toStdString();

    // F5: the template chooser; a bad offset is refused and the chooser stays.
    Focus();
    Keys(fDisplay, {QStringLiteral("F5")});
    chooser = WindowTitled(QStringLiteral("Select Template to run on 'b.bin':"));
    ASSERT_FALSE(chooser.isEmpty()) << "no template chooser";
    ASSERT_TRUE(ListTakesKeyboard(chooser, 2, QStringLiteral("doc-chrome-template-chooser.png")));
    // Tab to "Run at Offset", tick it (the offset field takes the focus), type a bad offset.
    Keys(fDisplay, {QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("ctrl+a"), QStringLiteral("z"),
                    QStringLiteral("z")});
    const QStringList before = VisibleWindows(fDisplay);
    Keys(fDisplay, {QStringLiteral("Return")});
    QString error;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QString& id : VisibleWindows(fDisplay))
                if (!before.contains(id))
                    error = id;
            return !error.isEmpty();
        },
        kStepMs))
        << "no error box";
    Grab(QStringLiteral("doc-chrome-bad-offset.png"));
    EXPECT_TRUE(VisibleWindows(fDisplay).contains(chooser)) << "the chooser stays open";
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(Gone(error));
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(Gone(chooser));

    // Window > Window List: choose a.bin; then close b.bin from it, the dialog staying.
    Focus();
    Keys(fDisplay, {QStringLiteral("ctrl+shift+w")});
    QString list = WindowTitled(QStringLiteral("Window List"));
    ASSERT_FALSE(list.isEmpty()) << "no window list";
    ASSERT_TRUE(ListTakesKeyboard(list, 0, QStringLiteral("doc-chrome-window-list-opened.png")));
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(Gone(list));
    ASSERT_TRUE(WaitForTitle(fDisplay, titleA)) << Title(fDisplay).toStdString();
    Focus();
    Keys(fDisplay, {QStringLiteral("ctrl+shift+w")});
    list = WindowTitled(QStringLiteral("Window List"));
    ASSERT_FALSE(list.isEmpty());
    ASSERT_TRUE(ListTakesKeyboard(list, 0, QStringLiteral("doc-chrome-window-list-again.png")));
    Keys(fDisplay, {QStringLiteral("Down"), QStringLiteral("alt+f")});
    // Closed once b.bin's row shows nothing but the list's ground.
    const QRect row = RowBand(list, QStringLiteral("b.bin"));
    ASSERT_FALSE(row.isEmpty()) << "the twin's window list has no b.bin";
    ASSERT_TRUE(
        WaitFor([&] { return Colours(Grab(QStringLiteral("doc-chrome-window-list.png")), row).size() == 1; }, kStepMs))
        << "b.bin's row is still in the window list (see doc-chrome-window-list.png)";
    EXPECT_TRUE(VisibleWindows(fDisplay).contains(list)) << "the window list stays after closing";
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(Gone(list));
    ASSERT_TRUE(WaitForTitle(fDisplay, titleA));

    // a.bin's file bar: Edit As opens the list pop-up under it, the Text entry switches the profile.
    TFormEdit* twinA = nullptr;
    for (TFormEdit* edit : gEditList)
        if (edit->GetFilename().endsWith(QStringLiteral("/a.bin")))
            twinA = edit;
    ASSERT_TRUE(twinA);
    fTwin.Window()->SelectFile(static_cast<REditPage*>(twinA), 1);
    for (TFormEdit* edit : gEditList)
        if (edit != twinA)
            fTwin.Window()->MainSaveClose()->CloseFile(edit, true, false, false);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return twinA->GetFileBarArea()->ButtonEditAs->isVisible(); }));
    Focus();
    ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay)) << "the twin's window is not the program's size";
    RScrollAreaZyq* area = twinA->GetFileBarArea();
    const QRect button = fTwin.OnScreen(area->ButtonEditAs, area->ButtonEditAs->rect());
    const QRect band = fTwin.OnScreen(area->Editor, QRect(0, 0, area->Editor->width(), 40));
    const QImage hex = Grab(QStringLiteral("doc-chrome-file-bar.png"));
    ASSERT_FALSE(hex.isNull());
    const QStringList shown = VisibleWindows(fDisplay);
    Click(button.center());
    QString popup;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QString& id : VisibleWindows(fDisplay))
                if (!shown.contains(id))
                    popup = id;
            return !popup.isEmpty();
        },
        kStepMs))
        << "no list pop-up";
    QSize size;
    ProgramTwin::WindowOrigin(popup, fDisplay, &size);
    EXPECT_EQ(size, QSize(120, 240));
    Grab(QStringLiteral("doc-chrome-edit-as-list.png"));
    // The profiles in stored order, the current one (Hex) selected; Text stands first.
    Keys(fDisplay, {QStringLiteral("Home"), QStringLiteral("Return")});
    ASSERT_TRUE(Gone(popup));
    QImage text;
    ASSERT_TRUE(WaitFor(
        [&] {
            text = Grab(QStringLiteral("doc-chrome-text-profile.png"));
            return !text.isNull() && Colours(text, band) != Colours(hex, band);
        },
        kStepMs))
        << "the editor band did not change";
}

} // namespace
