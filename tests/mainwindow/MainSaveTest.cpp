#include "FormSelectBar.h"
#include "RBreakpoints.h"
#include "REditZyq.h"
#include "RProject.h"
#include "RRunControl.h"
#include "SaveWindowFixture.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <ostream>

class MainSave : public SaveWindowFixture
{
protected:
    void TearDown() override
    {
        TFormSelectBar::fFormat[0] = TFormSelectBar::kDecimal;
        TFormSelectBar::fFormat[1] = TFormSelectBar::kHex;
        SaveWindowFixture::TearDown();
    }
};

TEST_F(MainSave, SaveOfAnUnchangedDocumentWritesNothing)
{
    TFormEdit* window = Open(fDir.Write(QStringLiteral("a.bin"), Counting(32)));
    ASSERT_TRUE(window);
    fIO.writes = 0;
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), 0);
    EXPECT_EQ(fIO.writes, 0);
    EXPECT_TRUE(fDialogs.empty());
}

TEST_F(MainSave, SaveWritesInPlaceClearsTheMarkAndKeepsUndo)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(32));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 3, 0x42);
    EXPECT_TRUE(fWindow->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), 0);
    EXPECT_EQ(ReadAll(name).at(3), char(0x42));
    EXPECT_FALSE(window->GetFile()->IsModified());
    EXPECT_FALSE(fWindow->windowTitle().contains(QLatin1Char('*')));
    EXPECT_EQ(RecentTop(), name);
    // The saved edit can still be taken back, which makes the document differ from the disk again.
    ASSERT_EQ(window->GetFile()->Undo(), 1);
    unsigned char byte = 0;
    window->GetFile()->ReadBytes(3, 1, &byte, 1);
    EXPECT_EQ(byte, 3);
    EXPECT_TRUE(window->GetFile()->IsModified());
}

TEST_F(MainSave, NewDocumentAsksForANameAndAnEmptyAnswerCancels)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    window->GetFile()->SetNew(1);
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), -1);
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0].caption, QStringLiteral("Save"));

    const QString target = fDir.Path(QStringLiteral("named.bin"));
    fChosen = QStringList{target};
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), 0);
    EXPECT_EQ(window->GetFile()->GetName(), target);
    EXPECT_FALSE(window->GetFile()->IsNew());
    EXPECT_EQ(ReadAll(target), Counting(8));
}

TEST_F(MainSave, ReadOnlySaveIsRefusedButSaveAsOntoItsOwnNameWritesInPlace)
{
    const QString name = fDir.Write(QStringLiteral("r.bin"), Counting(16));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 0, 0x7f);
    window->GetFile()->SetReadOnly(1);
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: File '%1' is marked as read only.").arg(name)});
    EXPECT_EQ(ReadAll(name), Counting(16));

    fChosen = QStringList{name};
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSaveAs, 0, 0), 0);
    EXPECT_EQ(ReadAll(name).at(0), char(0x7f));
}

TEST_F(MainSave, SaveAsOntoAnotherOpenDocumentIsRefused)
{
    const QString first = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    const QString second = fDir.Write(QStringLiteral("b.bin"), Counting(4));
    TFormEdit* window = Open(first);
    ASSERT_TRUE(Open(second));
    ASSERT_TRUE(window);
    Poke(window, 0, 0x11);
    CloseBoxes();
    fIO.writes = 0;
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, second, RMainSaveClose::kSaveAs, 0, 0), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: Could not write to file '%1' because the file is "
                                                     "already open in the editor.")
                                          .arg(second)});
    EXPECT_EQ(fIO.writes, 0);
    EXPECT_EQ(ReadAll(second), Counting(4));
}

TEST_F(MainSave, SaveACopyLeavesTheDocumentAlone)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 1, 0x55);
    const QString copy = fDir.Path(QStringLiteral("copy.bin"));
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, copy, RMainSaveClose::kSaveCopy, 0, 0), 0);
    EXPECT_EQ(ReadAll(copy).at(1), char(0x55));
    EXPECT_EQ(ReadAll(name), Counting(8));
    EXPECT_EQ(window->GetFile()->GetName(), name);
    EXPECT_TRUE(window->GetFile()->IsModified());
    EXPECT_EQ(window->GetFile()->Undo(), 1);
}

TEST_F(MainSave, SaveSelectionWritesTheRangeAndRefusesItsOwnName)
{
    const QString name = fDir.Write(QStringLiteral("data.bin"), Counting(64));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    const int kind = window->HasHexInterface() ? 1 : 0;
    TFormSelectBar::fFormat[kind] = TFormSelectBar::kDecimal;
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSaveSelection, 16, 16), -1);
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_TRUE(fDialogs[0].dir.endsWith(QStringLiteral("/data_16_16.bin"))) << fDialogs[0].dir.toStdString();

    // The select bar shows hex numbers for this kind of view.
    TFormSelectBar::fFormat[kind] = TFormSelectBar::kHex;
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSaveSelection, 16, 16), -1);
    ASSERT_EQ(fDialogs.size(), 2u);
    EXPECT_TRUE(fDialogs[1].dir.endsWith(QStringLiteral("/data_10h_10h.bin"))) << fDialogs[1].dir.toStdString();

    const QString part = fDir.Path(QStringLiteral("part.bin"));
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, part, RMainSaveClose::kSaveSelection, 16, 16), 0);
    EXPECT_EQ(ReadAll(part), Counting(64).mid(16, 16));

    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, name, RMainSaveClose::kSaveSelection, 16, 16), -1);
    EXPECT_EQ(BoxTexts().size(), 1);
    EXPECT_EQ(ReadAll(name), Counting(64));
}

TEST_F(MainSave, RenameMovesTheFileAndFallsBackToCopyAndDelete)
{
    const QString name = fDir.Write(QStringLiteral("old.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, name, RMainSaveClose::kRenameFile, 0, 0), -2);

    // A taken name makes the move fail, so the stored bytes are copied instead.
    const QString moved = fDir.Write(QStringLiteral("new.bin"), QByteArray("taken"));
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, moved, RMainSaveClose::kRenameFile, 0, 0), 0);
    EXPECT_EQ(window->GetFile()->GetName(), moved);
    EXPECT_EQ(ReadAll(moved), Counting(8));
    EXPECT_FALSE(QFile::exists(name));

    fIO.failUnlink = true;
    const QString third = fDir.Write(QStringLiteral("third.bin"), QByteArray("taken"));
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, third, RMainSaveClose::kRenameFile, 0, 0), 0);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral(
                              "Error: File was copied to a new file, but the old file could not be deleted.")});
    EXPECT_EQ(window->GetFile()->GetName(), third);
}

TEST_F(MainSave, BackupNamedLikeTheFileOnlyWarns)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 2, 0x99);
    gConfig->fBackup = 1;
    gConfig->fBackupNaming = 0;
    gConfig->fBackupDir.clear();
    ASSERT_EQ(gConfig->GetBackupFile(window->GetFile()), name);
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), 0);
    EXPECT_EQ(ReadAll(name).at(2), char(0x99));
    EXPECT_TRUE(fQuestions.empty());
}

// A backup that cannot be written: the answer decides whether the save goes on.
struct SaveBackupCase
{
    const char* label;
    int answer;
    int result;
    bool saved;
};

class MainSaveBackup : public MainSave, public ::testing::WithParamInterface<SaveBackupCase>
{
};

TEST_P(MainSaveBackup, UnwritableBackupAsks)
{
    const SaveBackupCase& c = GetParam();
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 2, 0x99);
    gConfig->fBackup = 1;
    gConfig->fBackupNaming = 1;
    gConfig->fBackupExtension = QStringLiteral("bak");
    gConfig->fBackupDir.clear();
    const QString backup = gConfig->GetBackupFile(window->GetFile());
    ASSERT_EQ(backup, name + QStringLiteral(".bak"));
    // Also the engine's sibling file, named after the backup.
    fIO.failOpenFor = "a.bin.bak";
    fAnswer = c.answer;
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), c.result);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(fQuestions[0].text, QStringLiteral("Could not save backup file '%1'. Would you like to continue saving "
                                                 "or cancel?")
                                      .arg(backup));
    EXPECT_EQ(fQuestions[0].buttons.mid(0, 2), (QStringList{QStringLiteral("&Continue"), QStringLiteral("Can&cel")}));
    EXPECT_EQ(ReadAll(name).at(2), c.saved ? char(0x99) : char(2));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(window->GetFile()->IsModified() != 0, !c.saved);
}

INSTANTIATE_TEST_SUITE_P(, MainSaveBackup,
                         ::testing::Values(SaveBackupCase{"Continue", QMessageBox::AcceptRole, 0, true},
                                           SaveBackupCase{"Cancel", QMessageBox::RejectRole, -1, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Every failure is told once, and the document keeps its changes.
struct SaveFailureCase
{
    const char* label;
    int kind;
    bool failOpen;
    bool failWrites;
    int result;
    const char* tail;
};

class MainSaveFailure : public MainSave, public ::testing::WithParamInterface<SaveFailureCase>
{
};

TEST_P(MainSaveFailure, OneMessageAndTheDocumentStaysModified)
{
    const SaveFailureCase& c = GetParam();
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 5, 0x66);
    const QString target = c.kind == RMainSaveClose::kSave ? name : fDir.Path(QStringLiteral("b.bin"));
    if (c.failOpen)
        fIO.failOpenFor = QFile::encodeName(fDir.Path(QString()));
    fIO.failWrites = c.failWrites;
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, target, c.kind, 0, 0), c.result);
    EXPECT_EQ(BoxTexts(),
              QStringList{QStringLiteral("Error: A problem occurred writing the file '%1' to disk.").arg(target) +
                          QString::fromLatin1(c.tail)});
    EXPECT_TRUE(window->GetFile()->IsModified());
    EXPECT_EQ(window->GetFile()->GetName(), name);
    EXPECT_TRUE(fWindow->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_EQ(ReadAll(name), Counting(8));
    EXPECT_EQ(window->GetFile()->Undo(), 1);
}

INSTANTIATE_TEST_SUITE_P(, MainSaveFailure,
                         ::testing::Values(SaveFailureCase{"SaveAsUnopenable", RMainSaveClose::kSaveAs, true, false,
                                                           -104,
                                                           " The file may be read-only or the disk may be full. (104)"},
                                           SaveFailureCase{"SaveAsDiskFull", RMainSaveClose::kSaveAs, false, true, -102,
                                                           " The disk may be full. (102)"},
                                           SaveFailureCase{"SaveDiskFull", RMainSaveClose::kSave, false, true, -102,
                                                           " The disk may be full. (102)"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainSave, InPlaceSaveWithoutRoomForItsTemporaryFileWritesNothing)
{
    // Big enough that most of it stays on disk, unread.
    const QByteArray bytes = Counting(1 << 20);
    const QString name = fDir.Write(QStringLiteral("a.bin"), bytes);
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    // An inserted byte moves every byte after it.
    const unsigned char byte = 0x42;
    ASSERT_EQ(window->GetFile()->InsertBytes(0, 1, &byte, 0, 1), 1);
    ASSERT_GT(window->GetFile()->BytesForQuickSave(), 0);
    gConfig->diskFree = [](const QString&) { return Ruint64(0); };
    fIO.writes = 0;
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), -2);
    gConfig->diskFree = nullptr;
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: A problem occurred writing the file '%1' to disk. The "
                                                     "disk may be full. (2)")
                                          .arg(name)});
    EXPECT_EQ(fIO.writes, 0);
    EXPECT_EQ(ReadAll(name), bytes);
    EXPECT_TRUE(window->GetFile()->IsModified());
}

TEST_F(MainSave, CancelledWriteShowsNothingAndKeepsTheChanges)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(64));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 0, 0x42);
    // The user presses Escape while the bytes go out.
    fIO.onWrite = [] { gProgressMain->cancelState = 1; };
    CloseBoxes();
    EXPECT_EQ(
        fWindow->MainSaveClose()->SaveFile(window, fDir.Path(QStringLiteral("b.bin")), RMainSaveClose::kSaveAs, 0, 0),
        -90);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_EQ(window->GetFile()->GetName(), name);
    EXPECT_TRUE(window->GetFile()->IsModified());
    EXPECT_EQ(window->GetFile()->Undo(), 1);
}

namespace {

class RenameRuns : public RRunControl
{
public:
    int ForceStopExecute() override { return 0; }
    int ForceStopExecute(RCompile*) override { return 0; }
    void UpdateActiveScriptTemplate(const QString& oldName, const QString& newName) override
    {
        renamed << oldName + QStringLiteral(" -> ") + newName;
    }
    int RunScriptOnShutdown() override { return 0; }
    QStringList renamed;
};

} // namespace

TEST_F(MainSave, ANewNameReachesRunsAndBreakpointsButACopyDoesNot)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    RBreakpoints breakpoints(name);
    RenameRuns runs;
    window->SetBreakpoints(&breakpoints);
    fWindow->fRunControl = &runs;
    const QString copy = fDir.Path(QStringLiteral("copy.bin"));
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, copy, RMainSaveClose::kSaveCopy, 0, 0), 0);
    EXPECT_TRUE(runs.renamed.isEmpty());
    EXPECT_EQ(breakpoints.GetName(), name);

    const QString renamed = fDir.Path(QStringLiteral("b.bin"));
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, renamed, RMainSaveClose::kSaveAs, 0, 0), 0);
    EXPECT_EQ(runs.renamed, QStringList{name + QStringLiteral(" -> ") + renamed});
    EXPECT_EQ(breakpoints.GetName(), renamed);
    window->SetBreakpoints(nullptr);
    fWindow->fRunControl = nullptr;
}

TEST_F(MainSave, SavingTheProjectFileChecksTheProject)
{
    const QString name = fDir.Write(QStringLiteral("p.zpj"), QByteArray("<xml/>"));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    RProject project;
    project.fFilename = name;
    gProject = &project;
    const auto changeQuestions = [this] {
        return std::count_if(fQuestions.begin(), fQuestions.end(), [](const auto& question) {
            return question.text.contains(QLatin1String("has been modified on disk"));
        });
    };
    // A stale recorded time: a check of the project sees its file as changed.
    project.fFileTime = 0;
    Poke(window, 0, 'X');
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), 0);
    EXPECT_EQ(changeQuestions(), 1);
    project.fFileTime = 0;
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, fDir.Path(QStringLiteral("other.bin")),
                                                 RMainSaveClose::kSaveCopy, 0, 0),
              0);
    gProject = nullptr;
    EXPECT_EQ(changeQuestions(), 1);
}

// Save All over a changed document, a read-only one, a calculator and a new one that asks for a name.
struct SaveAllCase
{
    const char* label;
    bool named;
    int result;
    bool configWritten;
};

void PrintTo(const SaveAllCase& c, std::ostream* os)
{
    *os << c.label;
}

class MainSaveAll : public MainSave, public ::testing::WithParamInterface<SaveAllCase>
{
};

TEST_P(MainSaveAll, SkipsWhatCannotBeSavedAndStopsAtACancel)
{
    const SaveAllCase& c = GetParam();
    const QString changed = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    const QString readOnly = fDir.Write(QStringLiteral("r.bin"), Counting(8));
    TFormEdit* first = Open(changed);
    TFormEdit* locked = Open(readOnly);
    TFormEdit* calculator = fWindow->MainDocumentNew()->CreateFile(3, false);
    TFormEdit* untitled = fWindow->MainDocumentNew()->CreateFile(0, false);
    ASSERT_TRUE(first && locked && calculator && untitled);
    Poke(first, 0, 0x42);
    Poke(locked, 0, 0x42);
    locked->GetFile()->SetReadOnly(1);
    Type(calculator, 0x31);
    Type(untitled, 0x55);
    const QString target = fDir.Path(QStringLiteral("untitled.bin"));
    if (c.named)
        fChosen = QStringList{target};
    RProject project;
    project.fFilename = fDir.Path(QStringLiteral("proj.zpj"));
    gProject = &project;
    QFile::remove(ConfigName());

    EXPECT_EQ(fWindow->MainSaveClose()->SaveAll(), c.result);
    gProject = nullptr;
    EXPECT_EQ(ReadAll(changed).at(0), char(0x42));
    EXPECT_EQ(ReadAll(readOnly), Counting(8));
    EXPECT_TRUE(calculator->GetFile()->IsModified());
    // Only the new document asked for a name, titled as a plain save.
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0].caption, QStringLiteral("Save"));
    EXPECT_EQ(QFile::exists(target), c.named);
    EXPECT_EQ(QFile::exists(ConfigName()), c.configWritten);
    EXPECT_EQ(QFile::exists(fDir.Path(QStringLiteral("proj.zwk"))), c.configWritten);
}

INSTANTIATE_TEST_SUITE_P(, MainSaveAll,
                         ::testing::Values(SaveAllCase{"NewOneNamed", true, 0, true},
                                           SaveAllCase{"NewOneCancelled", false, -1, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainSave, SaveAllGoesOnPastAFailureAndReturnsIt)
{
    const QString first = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    const QString second = fDir.Write(QStringLiteral("b.bin"), Counting(8));
    TFormEdit* one = Open(first);
    TFormEdit* two = Open(second);
    ASSERT_TRUE(one && two);
    Poke(one, 0, 0x42);
    Poke(two, 0, 0x42);
    // The first file's folder refuses the write; the second goes out.
    fIO.failOpenFor = QFile::encodeName(first);
    CloseBoxes();
    QFile::remove(ConfigName());
    EXPECT_LT(fWindow->MainSaveClose()->SaveAll(), 0);
    EXPECT_EQ(BoxTexts().size(), 1);
    EXPECT_EQ(ReadAll(second).at(0), char(0x42));
    EXPECT_TRUE(one->GetFile()->IsModified());
    EXPECT_TRUE(QFile::exists(ConfigName()));
}

TEST_F(MainSave, KeysTypeSaveAndClose)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    fFrame->show();
    fFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fFrame));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    window->GetMainEditor()->setFocus();
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClicks(focus, QStringLiteral("42"));
    EXPECT_TRUE(fWindow->windowTitle().endsWith(QLatin1Char('*'))) << fWindow->windowTitle().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadAll(name).at(0), char(0x42));
    EXPECT_FALSE(fWindow->windowTitle().endsWith(QLatin1Char('*')));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(fWindow->windowTitle(), QStringLiteral("Zyq Editor"));
    EXPECT_TRUE(gEditList.isEmpty());
}

TEST_F(MainSave, ASavedFileThatCannotBeReadBackIsClosed)
{
    const QString name = fDir.Write(QStringLiteral("a.bin"), Counting(8));
    TFormEdit* window = Open(name);
    ASSERT_TRUE(window);
    Poke(window, 0, 0x42);
    const QString target = fDir.Path(QStringLiteral("b.bin"));
    fIO.failReadOpenFor = QFile::encodeName(target);
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, target, RMainSaveClose::kSaveAs, 0, 0), 0);
    EXPECT_EQ(
        BoxTexts(),
        QStringList{QStringLiteral("Error: Error opening file '%1' after save. File will be closed.").arg(target)});
    EXPECT_EQ(ReadAll(target).at(0), char(0x42));
    EXPECT_TRUE(gEditList.isEmpty());
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(fWindow->windowTitle(), QStringLiteral("Zyq Editor"));
}
