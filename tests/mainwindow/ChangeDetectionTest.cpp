// Open documents whose files change or vanish on disk: the questions, the modified-files and deleted-files lists,
// the remembered choices and their timer, reloading, Revert and Delete File.

#include "FormFileList.h"
#include "FormModified.h"
#include "RChangeDetection.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RStatusBar.h"
#include "RUndoStack.h"
#include "StatusWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace {

QByteArray Bytes(int size, char first)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(first + i);
    return bytes;
}

QByteArray Contents(RFile* file)
{
    QByteArray bytes(int(file->GetSize()), '\0');
    file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
    return bytes;
}

QString ChangedText(const QString& name)
{
    return QStringLiteral("Warning: File '") + name +
           QStringLiteral("' has been modified on disk.\n\nDo you wish to reload the file?");
}

QString DeletedText(const QString& name)
{
    return QStringLiteral("Warning: File '") + name +
           QStringLiteral("' has been deleted on disk.\n\nDo you wish to close the file?");
}

const QString kChangedNote = QStringLiteral(
    " (Note that modifying files that were copied to other files within Zyq Editor may cause corrupted data).");

class ChangeDetectionFixture : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        fWindow->InitializeApplication();
        gActive = true;
    }

    void TearDown() override
    {
        TFormModified::fAnswer = nullptr;
        TFormFileList::fAnswer = nullptr;
        gActive = true;
        StatusWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }

    // A document over the bytes, its zero-delay focus check already run.
    TFormEdit* OpenDocument(const QString& name, const QByteArray& bytes)
    {
        TFormEdit* window = Open(name, bytes, QStringLiteral("&Hex"));
        Settle();
        return window;
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Another program rewrites the file in place; the time stamp is set, so that no two writes share one.
    void Rewrite(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        const struct timespec times[2] = {{fStamp, 0}, {fStamp, 0}};
        fStamp += 10;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    // Another program saves by writing a new file and renaming it over the old one, whose bytes stay readable to
    // those that hold it open.
    void Replace(const QString& path, const QByteArray& bytes)
    {
        const QString sibling = path + QStringLiteral(".new");
        Rewrite(sibling, bytes);
        ASSERT_EQ(::rename(QFile::encodeName(sibling).constData(), QFile::encodeName(path).constData()), 0);
    }

    // A user edit, so that the document has unsaved changes and an undo step: byte 0 becomes 0xEE (inserted into
    // an empty document).
    static void Edit(TFormEdit* window)
    {
        RFile* file = window->GetFile();
        const unsigned char byte = 0xEE;
        if (file->GetSize() > 0) {
            ASSERT_EQ(file->ChangeBytes(0, 1, &byte, -1, 1), 1);
        } else {
            ASSERT_EQ(file->InsertBytes(0, 1, &byte, -1, 1), 1);
        }
        ASSERT_TRUE(file->IsModified());
    }

    // What a user does when switching to another program and back.
    void Background() { fWindow->AppDeactivate(); }
    void Foreground() { fWindow->AppActivate(); }

    static bool IsOpen(RFile* file, int id) { return RFile::GetFileByID(id) == file; }

    bool fOwnProgress = false;
    time_t fStamp = std::time(nullptr) - 100000;
};

// ---- One changed file: the question and its four answers ----

struct AnswerCase
{
    const char* name;
    const char* button;
    int result;
    int mode;
    bool reloaded;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeDetectionOneFile : public ChangeDetectionFixture, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(ChangeDetectionOneFile, AsksOnceAndActsOnTheAnswer)
{
    const AnswerCase& c = GetParam();
    const QByteArray original = Bytes(16, 'a');
    const QByteArray onDisk = Bytes(24, 'A');
    TFormEdit* window = OpenDocument(QStringLiteral("one.bin"), original);
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    const QString path = file->GetName();
    Edit(window);
    Rewrite(path, onDisk);

    CloseBoxes(c.button[0] ? Press(QString::fromLatin1(c.button)) : BoxAction(PressEsc));
    EXPECT_EQ(fWindow->ChangeDetection()->CheckForChanges(), c.result);
    ASSERT_EQ(fCloser->seen.size(), 1u);
    const SeenBox& box = fCloser->seen[0];
    EXPECT_EQ(box.text, ChangedText(path));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    QStringList buttons = box.buttons;
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{" &Always Reload ", " A&lways Ignore ", "&Ignore", "&Reload"}));

    EXPECT_EQ(file->GetIgnoreChanges(), c.mode);
    EXPECT_EQ(fWindow->CheckChangeTimer.isActive(), c.mode != 0);
    if (c.mode != 0) {
        EXPECT_EQ(fWindow->CheckChangeTimer.interval(), 2000);
        EXPECT_FALSE(Icon(RStatusBar::kStatusReload).isEmpty());
    }
    if (c.reloaded) {
        EXPECT_EQ(Contents(file), onDisk);
        EXPECT_FALSE(file->IsModified());
        EXPECT_EQ(file->GetUndoStack()->GetUndoCount(), 0);
        EXPECT_FALSE(window->GetCaption().endsWith(QLatin1Char('*')));
    } else {
        QByteArray edited = original;
        edited[0] = char(0xEE);
        EXPECT_EQ(Contents(file), edited);
        EXPECT_TRUE(file->IsModified());
        EXPECT_EQ(file->GetUndoStack()->GetUndoCount(), 1);
    }

    // The change was reported once: the next check finds nothing.
    EXPECT_EQ(fWindow->ChangeDetection()->CheckForChanges(), 0);
    EXPECT_EQ(fWindow->CheckForChange(file, 0), -1);
    EXPECT_EQ(fCloser->seen.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, ChangeDetectionOneFile,
                         ::testing::Values(AnswerCase{"Reload", "&Reload", 1, 0, true},
                                           AnswerCase{"Ignore", "&Ignore", 0, 0, false},
                                           AnswerCase{"AlwaysReload", " &Always Reload ", 1, 1, true},
                                           AnswerCase{"AlwaysIgnore", " A&lways Ignore ", 0, 2, false},
                                           AnswerCase{"Escape", "", 0, 0, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

using ChangeDetection = ChangeDetectionFixture;

TEST_F(ChangeDetection, TheViewChecksItsFileWhenItGetsTheFocus)
{
    TFormEdit* window = OpenDocument(QStringLiteral("focus.bin"), Bytes(8, 'a'));
    ASSERT_TRUE(window);
    Rewrite(window->GetFile()->GetName(), Bytes(8, 'q'));
    CloseBoxes(Press(QStringLiteral("&Reload")));
    window->Focus();
    Settle();
    EXPECT_EQ(BoxTexts(), QStringList{ChangedText(window->GetFile()->GetName())});
    EXPECT_EQ(Contents(window->GetFile()), Bytes(8, 'q'));
}

TEST_F(ChangeDetection, TheProgramsOwnSaveIsNoChange)
{
    TFormEdit* window = OpenDocument(QStringLiteral("saved.bin"), Bytes(8, 'a'));
    ASSERT_TRUE(window);
    Edit(window);
    CloseBoxes();
    ASSERT_EQ(fWindow->MainSaveClose()->SaveFile(window, RMainSaveClose::kSave, 0, 0), 0);
    EXPECT_EQ(fWindow->ChangeDetection()->CheckForChanges(), 0);
    EXPECT_EQ(fWindow->CheckForChange(window->GetFile(), 0), -1);
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(ChangeDetection, AlwaysReloadIsDoneByTheTimerUntilUnsavedChangesAreKept)
{
    TFormEdit* window = OpenDocument(QStringLiteral("log.txt"), Bytes(10, 'a'));
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    const QString path = file->GetName();
    Rewrite(path, Bytes(12, 'b'));
    CloseBoxes(Press(QStringLiteral(" &Always Reload ")));
    ASSERT_EQ(fWindow->CheckForChange(file, 0), 1);
    ASSERT_TRUE(fWindow->CheckChangeTimer.isActive());

    // A later change is reloaded without a question; a tick without a change does nothing.
    Rewrite(path, Bytes(14, 'c'));
    fWindow->ChangeDetection()->On_CheckChangeTimer_timeout();
    EXPECT_EQ(Contents(file), Bytes(14, 'c'));
    fWindow->ChangeDetection()->On_CheckChangeTimer_timeout();
    EXPECT_EQ(BoxTexts().size(), 1);

    // With unsaved changes the reload asks first; keeping them puts the file back into the asking mode.
    Edit(window);
    Rewrite(path, Bytes(16, 'd'));
    CloseBoxes(Press(QStringLiteral("&Cancel")));
    fWindow->ChangeDetection()->On_CheckChangeTimer_timeout();
    EXPECT_EQ(BoxTexts(),
              QStringList{QStringLiteral("Reloading file '") + path + QStringLiteral("'. Discard changes?")});
    EXPECT_EQ(file->GetIgnoreChanges(), 0);
    EXPECT_TRUE(file->IsModified());
    EXPECT_EQ(Contents(file).mid(1), Bytes(14, 'c').mid(1));

    // The first tick that finds no remembered choice stops the timer and hides the indicator.
    fWindow->ChangeDetection()->On_CheckChangeTimer_timeout();
    EXPECT_FALSE(fWindow->CheckChangeTimer.isActive());
    EXPECT_TRUE(Icon(RStatusBar::kStatusReload).isEmpty());
}

TEST_F(ChangeDetection, AFileWhoseBytesOtherFilesShareIsUnlinkedBeforeItIsReloaded)
{
    const QByteArray original = Bytes(0x10000, 1);
    TFormEdit* source = OpenDocument(QStringLiteral("source.bin"), original);
    TFormEdit* copy = OpenDocument(QStringLiteral("copy.bin"), "x");
    ASSERT_TRUE(source && copy);
    ASSERT_EQ(copy->GetFile()->InsertFromFile(0, original.size(), source->GetFile(), 1), original.size());
    ASSERT_TRUE(source->GetFile()->IsFileLinked());

    Replace(source->GetFile()->GetName(), Bytes(0x100, 7));
    CloseBoxes(Press(QStringLiteral("&Reload")));
    EXPECT_EQ(fWindow->ChangeDetection()->CheckForChanges(), 1);
    EXPECT_EQ(BoxTexts(), QStringList{ChangedText(source->GetFile()->GetName()) + kChangedNote});
    EXPECT_EQ(Contents(source->GetFile()), Bytes(0x100, 7));
    EXPECT_FALSE(source->GetFile()->IsFileLinked());
    EXPECT_EQ(Contents(copy->GetFile()), original + "x");
}

// ---- Several changed files: the modified-files dialog ----

struct ListCase
{
    const char* name;
    // Per row: R untick the reload box, A tick the "Always" box, B both, - nothing; then the button: a reload,
    // i ignore all.
    const char* rows;
    char button;
    int modes[3];
    bool reloaded[3];
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeDetectionList : public ChangeDetectionFixture, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(ChangeDetectionList, ShowsTheListOnceAndActsOnEachRow)
{
    const ListCase& c = GetParam();
    std::vector<TFormEdit*> windows;
    QStringList names;
    for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
        windows.push_back(OpenDocument(QString::fromLatin1(name), Bytes(8, 'a')));
        ASSERT_TRUE(windows.back());
        names << windows.back()->GetFile()->GetName();
    }
    for (const QString& name : names)
        Rewrite(name, Bytes(8, 'x'));

    int shown = 0;
    QStringList rows;
    TFormModified::fAnswer = [&](TFormModified* dialog) {
        ++shown;
        EXPECT_EQ(dialog->GetMode(), 100);
        for (int i = 0; i < dialog->TreeFiles->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dialog->TreeFiles->topLevelItem(i);
            rows << item->data(0, Qt::UserRole).toString();
            if (c.rows[i] == 'R' || c.rows[i] == 'B')
                item->setCheckState(0, Qt::Unchecked);
            if (c.rows[i] == 'A' || c.rows[i] == 'B')
                item->setCheckState(2, Qt::Checked);
        }
        (c.button == 'a' ? dialog->ActivateButton() : dialog->CloseButton())->click();
    };
    CloseBoxes();
    EXPECT_EQ(fWindow->ChangeDetection()->CheckForChanges(), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows, names);
    EXPECT_TRUE(BoxTexts().isEmpty());
    bool remembered = false;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RFile* file = windows[size_t(i)]->GetFile();
        EXPECT_EQ(file->GetIgnoreChanges(), c.modes[i]);
        EXPECT_EQ(Contents(file), c.reloaded[i] ? Bytes(8, 'x') : Bytes(8, 'a'));
        remembered = remembered || c.modes[i] != 0;
    }
    EXPECT_EQ(fWindow->CheckChangeTimer.isActive(), remembered);
    // Each change was reported once.
    EXPECT_EQ(fWindow->ChangeDetection()->CheckForChanges(), 0);
    EXPECT_EQ(shown, 1);
}

INSTANTIATE_TEST_SUITE_P(
    , ChangeDetectionList,
    ::testing::Values(ListCase{"AlwaysReloadAlwaysIgnoreIgnoreOnce", "ABR", 'a', {1, 2, 0}, {true, false, false}},
                      ListCase{"ReloadAll", "---", 'a', {0, 0, 0}, {true, true, true}},
                      // Ignoring all still stores "always ignore" where the box says so.
                      ListCase{"IgnoreAllKeepsAlwaysIgnore", "AB-", 'i', {0, 2, 0}, {false, false, false}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(ChangeDetection, ManagingTheRememberedChoicesForgetsTheClearedOnes)
{
    TFormEdit* reload = OpenDocument(QStringLiteral("reload.bin"), Bytes(4, 'a'));
    TFormEdit* ignore = OpenDocument(QStringLiteral("ignore.bin"), Bytes(4, 'a'));
    TFormEdit* ask = OpenDocument(QStringLiteral("ask.bin"), Bytes(4, 'a'));
    ASSERT_TRUE(reload && ignore && ask);
    reload->GetFile()->SetIgnoreChanges(1);
    ignore->GetFile()->SetIgnoreChanges(2);
    QStringList texts;
    TFormModified::fAnswer = [&](TFormModified* dialog) {
        EXPECT_EQ(dialog->GetMode(), 101);
        for (int i = 0; i < dialog->TreeFiles->topLevelItemCount(); ++i)
            texts << dialog->TreeFiles->topLevelItem(i)->text(2);
        dialog->TreeFiles->topLevelItem(0)->setCheckState(2, Qt::Unchecked);
        dialog->ActivateButton()->click();
    };
    emit fWindow->Status()->GetStatusLabel(RStatusBar::kStatusReload)->clicked(QPoint());
    EXPECT_EQ(texts, (QStringList{"Always Reload", "Always Ignore"}));
    EXPECT_EQ(reload->GetFile()->GetIgnoreChanges(), 0);
    EXPECT_EQ(ignore->GetFile()->GetIgnoreChanges(), 2);

    // Cancelling changes nothing.
    TFormModified::fAnswer = [](TFormModified* dialog) {
        dialog->TreeFiles->topLevelItem(0)->setCheckState(2, Qt::Unchecked);
        dialog->CloseButton()->click();
    };
    emit fWindow->Status()->GetStatusLabel(RStatusBar::kStatusReload)->clicked(QPoint());
    EXPECT_EQ(ignore->GetFile()->GetIgnoreChanges(), 2);
}

// ---- Files deleted on disk ----

TEST_F(ChangeDetection, ADeletedFileIsNoticedOnlyAfterItWasLetGo)
{
    TFormEdit* window = OpenDocument(QStringLiteral("held.bin"), Bytes(8, 'a'));
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    ASSERT_TRUE(QFile::remove(file->GetName()));
    CloseBoxes();
    // The application never lost activation: the handle is still held.
    EXPECT_EQ(fWindow->ChangeDetection()->CheckForDeletes(), 0);
    EXPECT_FALSE(fWindow->ChangeDetection()->IsFileDeleted(file));
    EXPECT_TRUE(BoxTexts().isEmpty());

    // A new document has no file on disk to lose.
    TFormEdit* untitled = fWindow->MainDocumentNew()->CreateFile(0, false);
    ASSERT_TRUE(untitled);
    Background();
    EXPECT_FALSE(fWindow->ChangeDetection()->IsFileDeleted(untitled->GetFile()));
}

struct DeleteCase
{
    const char* name;
    const char* button;
    bool closed;
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeDetectionDeleted : public ChangeDetectionFixture, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(ChangeDetectionDeleted, ActivationAsksToCloseTheDocument)
{
    const DeleteCase& c = GetParam();
    TFormEdit* window = OpenDocument(QStringLiteral("gone.bin"), Bytes(8, 'a'));
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    const int id = file->GetID();
    const QString path = file->GetName();
    Edit(window);
    Background();
    ASSERT_TRUE(QFile::remove(path));

    CloseBoxes(Press(QString::fromLatin1(c.button)));
    Foreground();
    ASSERT_EQ(BoxTexts(), QStringList{DeletedText(path)});
    ASSERT_EQ(fCloser->seen[0].buttons, (QStringList{"&Close", "&Ignore"}));
    EXPECT_FALSE(QFile::exists(path));
    if (c.closed) {
        // Closed without the save question, nothing written back.
        EXPECT_FALSE(IsOpen(file, id));
        EXPECT_TRUE(gEditList.isEmpty());
        return;
    }
    ASSERT_TRUE(IsOpen(file, id));
    EXPECT_TRUE(file->IsDeleted());
    EXPECT_TRUE(file->IsModified());

    // Ignored: not asked again, through the list check or the view's own.
    Background();
    Foreground();
    EXPECT_EQ(fWindow->CheckForDelete(file), -1);
    EXPECT_EQ(BoxTexts().size(), 1);

    // Once the name opens again the flag goes; a second deletion is asked about again.
    Rewrite(path, Bytes(8, 'n'));
    Background();
    CloseBoxes(Press(QStringLiteral("&Ignore")));
    Foreground();
    EXPECT_FALSE(file->IsDeleted());
    EXPECT_EQ(BoxTexts(), QStringList{ChangedText(path)}); // another file under the name
    ASSERT_TRUE(QFile::remove(path));
    Background();
    Foreground();
    EXPECT_EQ(BoxTexts(), (QStringList{ChangedText(path), DeletedText(path)}));
}

INSTANTIATE_TEST_SUITE_P(, ChangeDetectionDeleted,
                         ::testing::Values(DeleteCase{"Close", "&Close", true}, DeleteCase{"Ignore", "&Ignore", false}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(ChangeDetection, SeveralDeletedFilesAreListedAndOnlyTheTickedOnesClose)
{
    std::vector<TFormEdit*> windows;
    std::vector<int> ids;
    QStringList names;
    for (const char* name : {"x.bin", "y.bin"}) {
        windows.push_back(OpenDocument(QString::fromLatin1(name), Bytes(8, 'a')));
        ASSERT_TRUE(windows.back());
        ids.push_back(windows.back()->GetFile()->GetID());
        names << windows.back()->GetFile()->GetName();
    }
    RFile* closed = windows[0]->GetFile();
    RFile* kept = windows[1]->GetFile();
    Background();
    for (const QString& name : names)
        ASSERT_TRUE(QFile::remove(name));
    int shown = 0;
    TFormFileList::fAnswer = [&](TFormFileList* dialog) {
        ++shown;
        EXPECT_EQ(dialog->GetMode(), 105);
        // A check started while the list is up does not nest.
        EXPECT_EQ(fWindow->CheckForDelete(kept), -1);
        EXPECT_EQ(fWindow->ChangeDetection()->CheckForDeletes(), -1);
        emit dialog->TreeFiles->itemDoubleClicked(dialog->TreeFiles->topLevelItem(1), 0);
        dialog->ActivateButton()->click();
    };
    CloseBoxes();
    EXPECT_EQ(fWindow->ChangeDetection()->CheckForDeletes(), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_FALSE(IsOpen(closed, ids[0]));
    ASSERT_TRUE(IsOpen(kept, ids[1]));
    EXPECT_TRUE(kept->IsDeleted());
    EXPECT_FALSE(fWindow->ChangeDetection()->IsCheckingForDelete());
}

// ---- Reloading, Revert and Delete File ----

TEST_F(ChangeDetection, ANewDocumentCannotBeReverted)
{
    TFormEdit* untitled = fWindow->MainDocumentNew()->CreateFile(0, false);
    ASSERT_TRUE(untitled);
    Edit(untitled);
    CloseBoxes();
    EXPECT_EQ(fWindow->ChangeDetection()->ReloadFile(untitled->GetFile(), 0, 0), 0);
    EXPECT_EQ(Status(), QStringLiteral("Cannot revert file."));
    fWindow->on_ActionFileRevert_triggered();
    EXPECT_EQ(Status(), QStringLiteral("Cannot revert file."));
    EXPECT_TRUE(untitled->GetFile()->IsModified());
    EXPECT_TRUE(BoxTexts().isEmpty());
}

struct RevertCase
{
    const char* name;
    bool edited;
    const char* button; // the discard question's answer; null when none is asked
    const char* status;
    bool reloaded;
};

void PrintTo(const RevertCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeDetectionRevert : public ChangeDetectionFixture, public ::testing::WithParamInterface<RevertCase>
{
};

TEST_P(ChangeDetectionRevert, RevertReadsTheFileBackFromDisk)
{
    const RevertCase& c = GetParam();
    TFormEdit* window = OpenDocument(QStringLiteral("revert.bin"), Bytes(32, 'a'));
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    const QString path = file->GetName();
    window->SetCursor(30, 0, -1, 0, -1);
    if (c.edited)
        Edit(window);
    // Shorter than the cursor's place: the views must cope.
    Rewrite(path, Bytes(20, 'r'));
    const QString before = Status();
    CloseBoxes(c.button ? Press(QString::fromLatin1(c.button)) : BoxAction(PressEsc));
    fWindow->ActionFileRevert->trigger();
    if (c.button) {
        EXPECT_EQ(BoxTexts(),
                  QStringList{QStringLiteral("Reloading file '") + path + QStringLiteral("'. Discard changes?")});
    } else {
        EXPECT_TRUE(BoxTexts().isEmpty());
    }
    EXPECT_EQ(Status(), c.status[0] ? QString::fromLatin1(c.status).arg(path) : before);
    EXPECT_EQ(Contents(file) == Bytes(20, 'r'), c.reloaded);
    EXPECT_EQ(file->IsModified() != 0, !c.reloaded);
    window->repaint();
}

INSTANTIATE_TEST_SUITE_P(, ChangeDetectionRevert,
                         ::testing::Values(RevertCase{"DiscardChanges", true, "&Discard", "Reloaded '%1'.", true},
                                           RevertCase{"KeepChanges", true, "&Cancel", "", false},
                                           RevertCase{"NothingToDiscard", false, nullptr, "Refreshed '%1'.", true}),
                         [](const ::testing::TestParamInfo<RevertCase>& info) { return std::string(info.param.name); });

TEST_F(ChangeDetection, OpeningAModifiedOpenFileCanRevertIt)
{
    TFormEdit* window = OpenDocument(QStringLiteral("again.bin"), Bytes(8, 'a'));
    ASSERT_TRUE(window);
    Edit(window);
    const QString path = window->GetFile()->GetName();
    CloseBoxes(Press(QStringLiteral("&Revert")));
    EXPECT_EQ(fWindow->MainDocumentOpen()->OpenFile(true, path), 0);
    EXPECT_EQ(BoxTexts().size(), 1); // no discard question after this one
    EXPECT_EQ(Contents(window->GetFile()), Bytes(8, 'a'));
    EXPECT_FALSE(window->GetFile()->IsModified());
}

TEST_F(ChangeDetection, AReloadThatCannotReopenClosesTheDocument)
{
    TFormEdit* window = OpenDocument(QStringLiteral("vanished.bin"), Bytes(8, 'a'));
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    const int id = file->GetID();
    const QString path = file->GetName();
    ASSERT_TRUE(QFile::remove(path));
    CloseBoxes(Press(QStringLiteral("&OK")));
    EXPECT_EQ(fWindow->ChangeDetection()->ReloadFile(file, 1, 0), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: An error occurred reverting the file '") + path +
                                      QStringLiteral("'. The file may have been deleted.")});
    EXPECT_FALSE(IsOpen(file, id));
    EXPECT_FALSE(QFile::exists(path));
}

struct DeleteFileCase
{
    const char* name;
    bool untitled;
    const char* button;
    bool closed;
    bool onDisk;
};

void PrintTo(const DeleteFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeDetectionDeleteFile : public ChangeDetectionFixture, public ::testing::WithParamInterface<DeleteFileCase>
{
};

TEST_P(ChangeDetectionDeleteFile, ClosesTheDocumentAndDeletesItsFile)
{
    const DeleteFileCase& c = GetParam();
    TFormEdit* window = c.untitled ? fWindow->MainDocumentNew()->CreateFile(0, false)
                                   : OpenDocument(QStringLiteral("del.bin"), "bytes");
    ASSERT_TRUE(window);
    RFile* file = window->GetFile();
    const int id = file->GetID();
    const QString path = file->GetName();
    // A file on disk under a new document's bare name, where the name would resolve.
    const QString savedDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(fDir.Path(QString())));
    const QString bystander = c.untitled ? fDir.Write(path, "keep") : QString();
    Edit(window);
    ASSERT_TRUE(fWindow->ActionFileDeleteFile->isEnabled());
    CloseBoxes(Press(QString::fromLatin1(c.button)));
    fWindow->ActionFileDeleteFile->trigger();
    ASSERT_EQ(BoxTexts(), QStringList{QStringLiteral("Warning: The file '") + path +
                                      QStringLiteral("' will be deleted from disk. Are you sure you want to delete "
                                                     "the file?")});
    EXPECT_EQ(fCloser->seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(!IsOpen(file, id), c.closed);
    EXPECT_EQ(QFile::exists(c.untitled ? bystander : path), c.onDisk);
    QDir::setCurrent(savedDir);
}

INSTANTIATE_TEST_SUITE_P(, ChangeDetectionDeleteFile,
                         ::testing::Values(DeleteFileCase{"Delete", false, "&Delete", true, false},
                                           DeleteFileCase{"Cancel", false, "&Cancel", false, true},
                                           DeleteFileCase{"NewDocumentOnlyCloses", true, "&Delete", true, true}),
                         [](const ::testing::TestParamInfo<DeleteFileCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
