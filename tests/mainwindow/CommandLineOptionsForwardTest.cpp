// The command-line options that hand over to other parts of the program ("-import:", "-project:", "-finder:",
// "-stress", "-opendrive", "-drive:"), files dropped from outside, and the Open Drive command; the import and the
// project are doubles that record what they were handed, the drive dialog is the real one over disk images
// standing in for devices, answered by a timer.

#include "DialogAnswerer.h"
#include "DriveFolder.h"
#include "EventsCaughtUp.h"
#include "FormEdit.h"
#include "FormOpenDrive.h"
#include "RAppGlobals.h"
#include "RClipboard.h"
#include "RConfig.h"
#include "RDriveDialogFrame.h"
#include "RFileUnixDrive.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RStandardPaths.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "SaveWindowFixture.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <ostream>

namespace {

// The main window with the import and the project opening answered by the test. An import "makes" its new
// document by opening the file the test names, as the real one leaves the imported bytes current.
class ForwardWindow : public TFormZyqEd
{
public:
    using TFormZyqEd::TFormZyqEd;

    int ImportFile(const QString& fileName, int format, int flags, RDocumentLink** edit) override
    {
        calls << QStringLiteral("import %1 %2 %3").arg(fileName).arg(format).arg(flags);
        EXPECT_EQ(edit, nullptr);
        // By the file's own name: the scratch folder's random name may hold the same letters.
        if (QFileInfo(fileName).fileName().startsWith(QLatin1String("bad")))
            return -3;
        MainDocumentOpen()->OpenFile(true, importedDocument, nullptr, false, 0, false, false, nullptr, -1, -1, -1, -1,
                                     1, -1, nullptr, 0, 0);
        return 0;
    }
    int ProjectOpen(const QString& fileName) override
    {
        calls << QStringLiteral("project %1").arg(fileName);
        return 7;
    }

    QStringList calls;
    QString importedDocument;
};

class CommandLineOptionsForward : public SaveWindowFixture
{
protected:
    void SetUp() override
    {
        TFormZyqEdWindow::fCreateMainWindow = [](QWidget* parent) { return new ForwardWindow(parent); };
        SaveWindowFixture::SetUp();
        fForward = static_cast<ForwardWindow*>(fWindow);
        RStandardPaths::SetCurrentDir(fDir.Path(QString()));
        fForward->importedDocument = Make(QStringLiteral("imported.bin"), 64);
        // The drive lists look into the scratch folder: one disk, sda, is Physical Drive 0.
        fSavedPaths = R_PointDrivesAtFolder(fDir);
        fDisk = Counting(0x1000);
        fDir.Write(QStringLiteral("dev/sda"), fDisk);
        TFormOpenDrive::fSelectedDriveFilename.clear();
        TFormOpenDrive::fReadOnly = 0;
        CloseBoxes();
    }

    void TearDown() override
    {
        gNoInterface = false;
        gExitCode = 0;
        TFormZyqEdWindow::fCreateMainWindow = nullptr;
        SaveWindowFixture::TearDown();
        delete FormOpenDrive;
        TFormOpenDrive::fSelectedDriveFilename.clear();
        TFormOpenDrive::fReadOnly = 0;
        RFileUnixDrive::SetSystemPaths(fSavedPaths);
    }

    QString Make(const QString& name, int size = 32) const { return fDir.Write(name, Counting(size)); }
    QString Path(const QString& name) const { return fDir.Path(name); }
    static QString Current() { return gFile ? gFile->GetName() : QString(); }

    // Makes the drive of that name current in the dialog, or fails.
    static void Choose(TFormOpenDrive* dialog, const QString& name)
    {
        QTreeWidgetItemIterator it(dialog->TreeDrives);
        for (; *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == name) {
                dialog->TreeDrives->setCurrentItem(*it);
                return;
            }
        }
        ADD_FAILURE() << "no drive " << name.toStdString();
    }

    ForwardWindow* fForward = nullptr;
    DialogAnswerer<TFormOpenDrive> fDriveDialog;
    QByteArray fDisk;
    RFileUnixDrive::SystemPaths fSavedPaths;
};

// ---- What each option hands over, and the messages when it cannot ----

struct ForwardCase
{
    const char* argument;
    // Files made in the scratch folder first, separated by "|".
    const char* files;
    int intelOnDrop;
    int motorolaOnDrop;
    // The doubles' calls, "<dir>" standing for the scratch folder.
    const char* calls;
    int status;
    const char* box;
    // The document current afterwards, in the scratch folder; empty for none.
    const char* current;

    friend void PrintTo(const ForwardCase& c, std::ostream* os) { *os << c.argument; }
};

class CommandLineOptionsForwardTable : public CommandLineOptionsForward,
                                       public ::testing::WithParamInterface<ForwardCase>
{
};

TEST_P(CommandLineOptionsForwardTable, HandsOverOrSaysWhyNot)
{
    const ForwardCase& c = GetParam();
    for (const QString& name : QString::fromLatin1(c.files).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        Make(name);
    gConfig->fIntelHexOnDrop = c.intelOnDrop;
    gConfig->fMotorolaHexOnDrop = c.motorolaOnDrop;

    EXPECT_EQ(fWindow->CommandLine()->Process(QLatin1String(c.argument)), c.status);

    QStringList expected = QString::fromLatin1(c.calls).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (QString& call : expected)
        call.replace(QLatin1String("<dir>"), Path(QString()));
    // A folder lists its files in no particular order.
    QStringList calls = fForward->calls;
    calls.sort();
    expected.sort();
    EXPECT_EQ(calls.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    const QString box = QString::fromLatin1(c.box).replace(QLatin1String("<dir>"), Path(QString()));
    EXPECT_EQ(BoxTexts(), box.isEmpty() ? QStringList() : QStringList{box});
    EXPECT_EQ(Current(), *c.current ? Path(QLatin1String(c.current)) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    , CommandLineOptionsForwardTable,
    ::testing::Values(
        // Import: the type from the name, any case; the text types are left to the contents.
        ForwardCase{"-import:x.hex@16", "", 1, 1, "import <dir>/x.hex 4 1", 0, "", "imported.bin"},
        ForwardCase{"-IMPORT:data.S28", "", 1, 1, "import <dir>/data.S28 5 1", 0, "", "imported.bin"},
        ForwardCase{"-import:code.java", "", 1, 1, "import <dir>/code.java 3 1", 0, "", "imported.bin"},
        ForwardCase{"-import:mail.UU", "", 1, 1, "import <dir>/mail.UU 7 1", 0, "", "imported.bin"},
        ForwardCase{"-import:notes.txt", "", 1, 1, "import <dir>/notes.txt -1 1", 0, "", "imported.bin"},
        ForwardCase{"-import:bad.b64", "", 1, 1, "import <dir>/bad.b64 6 1", -1, "", ""},
        // A wildcard imports each match of the folder by its full name; none is an error naming the pattern.
        ForwardCase{"-import:*.b64", "one.b64|two.b64|three.txt", 1, 1,
                    "import <dir>/one.b64 6 1|import <dir>/two.b64 6 1", 0, "", "imported.bin"},
        ForwardCase{"-import:*.hex", "three.txt", 1, 1, "", -1,
                    "Error: No import filenames matched the filter '<dir>/*.hex'.", ""},
        // A project takes no position: the suffix is dropped, the project's status passed on.
        ForwardCase{"-project:p.zpj@5", "", 1, 1, "project <dir>/p.zpj", 7, "", ""},
        ForwardCase{"-Project:work.zwk", "", 1, 1, "project <dir>/work.zwk", 7, "", ""},
        // A desktop open request is a drop: projects and workspaces by their exact extension, hex records by the
        // drop settings, anything else opens.
        ForwardCase{"-finder:w.zwk", "w.zwk", 1, 1, "project <dir>/w.zwk", 0, "", ""},
        ForwardCase{"-finder:w.ZWK", "w.ZWK", 1, 1, "", 0, "", "w.ZWK"},
        ForwardCase{"-finder:plain.bin", "plain.bin", 1, 1, "", 0, "", "plain.bin"},
        ForwardCase{"-finder:i.hex", "i.hex", 1, 0, "import <dir>/i.hex 4 1", 0, "", "imported.bin"},
        ForwardCase{"-finder:i.hex", "i.hex", 0, 1, "", 0, "", "i.hex"},
        ForwardCase{"-finder:m.s19", "m.s19", 0, 1, "import <dir>/m.s19 5 1", 0, "", "imported.bin"},
        ForwardCase{"-finder:m.s19", "m.s19", 1, 0, "", 0, "", "m.s19"},
        // Without a document the stress test has nothing to run on.
        ForwardCase{"-stress", "", 1, 1, "", 0, "", ""}));

TEST_F(CommandLineOptionsForward, ImportPlacesTheCursorInTheNewDocument)
{
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-import:x.hex@16@4")), 0);
    ASSERT_EQ(Current(), fForward->importedDocument);
    EXPECT_EQ(gEdit->GetCursorPos(), 16);
    EXPECT_EQ(gEdit->GetSelStart(), 16);
    EXPECT_EQ(gEdit->GetSelSize(), 4);
}

TEST_F(CommandLineOptionsForward, StressTestRefusesAHexDocumentAndLeavesItAlone)
{
    const QString name = Make(QStringLiteral("d.bin"), 64);
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    ASSERT_FALSE(window->GetLinefeeds());

    // Only the first seven characters are compared.
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-STRESSTEST")), -1);
    EXPECT_FALSE(gFile->IsModified());
    EXPECT_EQ(gFile->GetSize(), 64);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CommandLineOptionsForward, StressTestRunsOnTheActiveTextDocumentThroughTheWindowsClipboard)
{
    const QString name = fDir.Write(QStringLiteral("notes.txt"), QByteArray("one two\nthree four\n").repeated(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->GetLinefeeds());

    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-stress")), 0);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Passed stress test.")});
    EXPECT_TRUE(gFile->IsModified());
    // Copy used the window's current clipboard slot.
    RFile* slot = fWindow->fClipboard->GetCurrentClipboardFile();
    ASSERT_TRUE(slot);
    EXPECT_GT(slot->GetSize(), 0);
}

// ---- The Open Drive command ----

TEST_F(CommandLineOptionsForward, OpenDriveShowsTheDialogOnlyAfterItsTimerWithTheLastDriveChosen)
{
    TFormOpenDrive::fSelectedDriveFilename = QStringLiteral("Physical Drive 0:");
    QString preselected;
    QWidget* parent = nullptr;
    Qt::WindowFlags flags;
    fDriveDialog.Add([&](TFormOpenDrive* dialog) {
        preselected = dialog->TreeDrives->currentItem() ? dialog->TreeDrives->currentItem()->text(0) : QString();
        parent = dialog->parentWidget();
        flags = dialog->windowFlags();
        dialog->CheckOpenReadOnly->setChecked(true);
        dialog->fButtonOpen->click();
    });
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-OpenDrive")), 0);
    EXPECT_EQ(fDriveDialog.answered, 0);

    QTRY_COMPARE_WITH_TIMEOUT(fDriveDialog.answered, 1, 5000);
    EXPECT_EQ(QStringLiteral("Physical Drive 0 (") + Path(QStringLiteral("dev/sda")) + QStringLiteral(") - 4.00 kB"),
              preselected);
    EXPECT_EQ(fWindow->GetFrameWindow(), parent);
    EXPECT_EQ(RDriveDialogFrame::kWindowFlags, flags);
    // The chosen name opens as the dialog said: read-only.
    QTRY_COMPARE_WITH_TIMEOUT(Current(), QStringLiteral("Physical Drive 0:"), 5000);
    EXPECT_TRUE(gFile->IsReadOnly());
    EXPECT_EQ(fDisk.size(), gFile->GetSize());
    EXPECT_EQ(1, TFormOpenDrive::fReadOnly);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CommandLineOptionsForward, OpenDriveWithoutAWindowFailsInsteadOfWaitingForAnAnswer)
{
    gNoInterface = true;
    EXPECT_EQ(fWindow->CommandLine()->Process(QStringLiteral("-opendrive")), -1);
    // Nor does a dialog come from anything the command left queued.
    ASSERT_TRUE(EventsCaughtUp());
    EXPECT_EQ(FormOpenDrive, nullptr);
    // The message goes to stderr; the batch ends as a failure.
    EXPECT_EQ(gExitCode, -100);
}

TEST_F(CommandLineOptionsForward, OpenDriveActionReusesTheDialogAndACancelOpensNothing)
{
    ASSERT_TRUE(fWindow->ActionFileOpenDrive->isEnabled());
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+D")), fWindow->ActionFileOpenDrive->shortcut());
    QList<TFormOpenDrive*> shown;
    for (int i = 0; i < 2; ++i) {
        fDriveDialog.Add([&](TFormOpenDrive* dialog) {
            shown << dialog;
            Choose(dialog, QStringLiteral("Physical Drive 0:"));
            dialog->fButtonCancel->click();
        });
        fWindow->ActionFileOpenDrive->trigger();
    }
    ASSERT_EQ(2, shown.size());
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(FormOpenDrive, shown[0]);
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_TRUE(TFormOpenDrive::fSelectedDriveFilename.isEmpty());
    EXPECT_EQ(gRestart, 0);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(CommandLineOptionsForward, DriveOptionOpensAPhysicalDriveByItsDigit)
{
    const struct
    {
        const char* argument;
        const char* current;
        const char* box;
    } cases[] = {
        {"-drive:0", "Physical Drive 0:", nullptr},
        {"-drive:#", nullptr, "Error: Could not open drive '#'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        CloseBoxes();
        const int before = OpenFileCount();
        fWindow->CommandLine()->Process(QString::fromLatin1(c.argument));
        EXPECT_EQ(before + (c.current ? 1 : 0), OpenFileCount());
        if (c.current) {
            EXPECT_EQ(QString::fromLatin1(c.current), Current());
        }
        if (c.box) {
            ASSERT_FALSE(BoxTexts().isEmpty());
            EXPECT_EQ(QString::fromLatin1(c.box), BoxTexts().constFirst());
        } else {
            EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('\n')).toStdString();
        }
    }

    // A start past the drive's end: the drive comes forward with the cursor inside it, nothing else opens.
    CloseBoxes();
    const int before = OpenFileCount();
    fWindow->CommandLine()->Process(QStringLiteral("-drive:0@0x7FFFFFFFFFFF"));
    EXPECT_EQ(before, OpenFileCount());
    ASSERT_TRUE(gEdit && gFile);
    EXPECT_EQ(QStringLiteral("Physical Drive 0:"), Current());
    EXPECT_LE(gEdit->GetCursorPos(), gFile->GetSize());
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('\n')).toStdString();
}

// ---- Files dropped from outside ----

TEST_F(CommandLineOptionsForward, DropOpensFilesAndProjectsAndSkipsFoldersAndMissingNames)
{
    const QString plain = Make(QStringLiteral("plain.bin"));
    const QString project = Make(QStringLiteral("p.zpj"));
    QDir(fDir.Path(QString())).mkdir(QStringLiteral("folder"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path(QStringLiteral("folder"))),
                  QUrl::fromLocalFile(Path(QStringLiteral("gone.bin"))), QUrl::fromLocalFile(project),
                  QUrl::fromLocalFile(plain), QUrl(QStringLiteral("https://example.org/remote.bin"))});
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);

    fWindow->FileDrop()->Drop(&event, nullptr);

    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(fForward->calls, QStringList{QStringLiteral("project ") + project});
    EXPECT_EQ(OpenFileCount(), 1);
    EXPECT_EQ(Current(), plain);
    EXPECT_FALSE(fWindow->MainTabGroups()->IsFloatingTabWidget(gEdit->GetTabWidget()));
}

TEST_F(CommandLineOptionsForward, DropOnAFloatingWindowOpensIntoItsFirstGroup)
{
    // Not the first floating window: the drop goes by the window, not by a fixed index.
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    RFloatingDockWidget* floating = fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    const QString plain = Make(QStringLiteral("plain.bin"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(plain)});
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);

    fWindow->FileDrop()->Drop(&event, floating);

    ASSERT_EQ(Current(), plain);
    EXPECT_EQ(gEdit->GetTabWidget(), floating->GetTabWidgetStack()->GetTabWidget(0));
}

TEST_F(CommandLineOptionsForward, DragEnterTakesOnlyLocalFiles)
{
    QMimeData files;
    files.setUrls({QUrl(QStringLiteral("https://example.org/a.bin")), QUrl::fromLocalFile(QStringLiteral("/x"))});
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/a.bin"))});
    QMimeData text;
    text.setText(QStringLiteral("x"));
    const struct
    {
        QMimeData* data;
        bool accepted;
    } cases[] = {{&files, true}, {&remote, false}, {&text, false}};
    for (const auto& c : cases) {
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, c.data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        fWindow->FileDrop()->DragEnter(&event);
        EXPECT_EQ(event.isAccepted(), c.accepted) << c.data->formats().join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
