#include "FormFileList.h"
#include "RFileFactory.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "SaveWindowFixture.h"

#include <QPushButton>
#include <ostream>

class MainClose : public SaveWindowFixture
{
protected:
    void TearDown() override
    {
        TFormFileList::fAnswer = nullptr;
        SaveWindowFixture::TearDown();
    }

    // A modified document over a fresh file of eight counting bytes; byte 0 becomes 0x42.
    TFormEdit* OpenModified(const QString& base)
    {
        TFormEdit* window = Open(fDir.Write(base, Counting(8)));
        if (window)
            Poke(window, 0, 0x42);
        return window;
    }
    static bool IsOpen(const QString& name) { return FormZyqEd->FindFile(name, RFile::kDocument) >= 0; }
    QStringList QuestionTexts() const
    {
        QStringList texts;
        for (const Question& q : fQuestions)
            texts << q.text;
        return texts;
    }
};

TEST_F(MainClose, OnlyTheLastViewAsks)
{
    TFormEdit* first = OpenModified(QStringLiteral("a.bin"));
    ASSERT_TRUE(first);
    RFile* file = first->GetFile();
    const QString name = file->GetName();
    TFormEdit* second = fWindow->CreateEditWindow(file, true);
    ASSERT_EQ(ViewCount(first), 2);

    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(second, true, true, true), 1);
    EXPECT_TRUE(fQuestions.empty());
    EXPECT_EQ(ViewCount(first), 1);
    EXPECT_EQ(gEditList, QList<TFormEdit*>{first});

    fAnswer = QMessageBox::RejectRole;
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(first, true, true, true), -1);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(fQuestions[0].text, QStringLiteral("Save changes to '%1'?").arg(name));
    // Without a recovery manager nothing can be kept for later.
    EXPECT_EQ(fQuestions[0].buttons,
              (QStringList{QStringLiteral("&Save"), QStringLiteral("&Discard"), QStringLiteral("&Cancel")}));
    EXPECT_TRUE(IsOpen(name));
    EXPECT_TRUE(file->IsModified());
}

// The answer to the close question of a modified document, and what becomes of the document and its file.
struct CloseAnswerCase
{
    const char* label;
    int answer;
    bool failWrites;
    int result;
    bool closed;
    char onDisk;
};

void PrintTo(const CloseAnswerCase& c, std::ostream* os)
{
    *os << c.label;
}

class MainCloseAnswer : public MainClose, public ::testing::WithParamInterface<CloseAnswerCase>
{
};

TEST_P(MainCloseAnswer, DecidesTheDocumentsFate)
{
    const CloseAnswerCase& c = GetParam();
    TFormEdit* window = OpenModified(QStringLiteral("a.bin"));
    ASSERT_TRUE(window);
    const QString name = window->GetFile()->GetName();
    fAnswer = c.answer;
    fIO.failWrites = c.failWrites;
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(window, true, true, true), c.result);
    EXPECT_EQ(IsOpen(name), !c.closed);
    EXPECT_EQ(ReadAll(name).at(0), c.onDisk);
    if (!c.closed) {
        EXPECT_TRUE(window->GetFile()->IsModified());
        EXPECT_EQ(window->GetFile()->Undo(), 1);
    } else {
        EXPECT_TRUE(gEditList.isEmpty());
        EXPECT_EQ(fWindow->windowTitle(), QStringLiteral("Zyq Editor"));
    }
}

INSTANTIATE_TEST_SUITE_P(, MainCloseAnswer,
                         ::testing::Values(CloseAnswerCase{"Save", QMessageBox::YesRole, false, 1, true, 0x42},
                                           CloseAnswerCase{"Discard", QMessageBox::DestructiveRole, false, 1, true, 0},
                                           CloseAnswerCase{"Cancel", QMessageBox::RejectRole, false, -1, false, 0},
                                           // The edits would be lost with the document: a failed save keeps it open.
                                           CloseAnswerCase{"SaveFails", QMessageBox::YesRole, true, -1, false, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainClose, CancelledSaveDialogKeepsANewDocument)
{
    TFormEdit* window = fWindow->MainDocumentNew()->CreateFile(0, false);
    ASSERT_TRUE(window);
    Type(window, 0x42);
    fAnswer = QMessageBox::YesRole;
    // The save dialog answers with no name.
    EXPECT_EQ(fWindow->MainSaveClose()->AskToSaveFile(window, 1), -1);
    EXPECT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(window, true, true, true), -1);
    EXPECT_EQ(gEditList, QList<TFormEdit*>{window});
}

TEST_F(MainClose, CalculatorClosesWithoutAQuestion)
{
    UseRecovery();
    TFormEdit* calculator = fWindow->MainDocumentNew()->CreateFile(3, false);
    ASSERT_TRUE(calculator);
    ASSERT_TRUE(calculator->IsCalculator());
    Type(calculator, 0x31);
    // Whatever recovery data it has goes with it.
    auto* entry = static_cast<RRecoveryEntry*>(Recovery()->LocateEntry(calculator->GetFile(), 1));
    ASSERT_EQ(0, Recovery()->WriteEntry(entry, RRecoveryManager::kKindAuto));
    const QString recoveryFile = entry->fRecoveryFilename;
    ASSERT_TRUE(QFile::exists(recoveryFile));
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(calculator, true, true, true), 1);
    EXPECT_TRUE(fQuestions.empty());
    EXPECT_TRUE(gEditList.isEmpty());
    EXPECT_FALSE(QFile::exists(recoveryFile));
    EXPECT_EQ(0, Recovery()->GetNumEntries());
}

TEST_F(MainClose, KeepForLaterNeedsARecoveryManagerAndCanBecomeTheRule)
{
    UseRecovery();
    TFormEdit* window = OpenModified(QStringLiteral("a.bin"));
    ASSERT_TRUE(window);
    const QString name = window->GetFile()->GetName();
    QFile::remove(ConfigName());
    fAnswer = QMessageBox::AcceptRole;
    fTickCheck = true;
    EXPECT_EQ(fWindow->MainSaveClose()->AskToSaveFile(window, 1), 201);
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(fQuestions[0].buttons,
              (QStringList{QStringLiteral("&Save"), QStringLiteral("&Keep For Later"), QStringLiteral("&Discard")}));
    EXPECT_EQ(Kept(), QStringList{name});
    EXPECT_EQ(gConfig->fKeepForLater, 1);
    // The choice is on disk at once.
    EXPECT_TRUE(QFile::exists(ConfigName()));

    // From now on closing keeps without asking, the newest edit too; the disk file stays as it was.
    Poke(window, 1, 0x43);
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(window, true, true, true), 1);
    EXPECT_EQ(fQuestions.size(), 1u);
    EXPECT_EQ(Kept(), QStringList{name});
    EXPECT_EQ(static_cast<RRecoveryEntry*>(Recovery()->FindEntry(name))->fNumEdits, 2);
    EXPECT_EQ(ReadAll(name), Counting(8));
}

TEST_F(MainClose, FailedKeepKeepsTheDocumentOpenWithOneMessage)
{
    // A recovery folder below a plain file can never be made.
    const QString folder = fDir.Write(QStringLiteral("plain"), "x") + QStringLiteral("/recovery/");
    UseRecovery(folder);
    TFormEdit* window = OpenModified(QStringLiteral("a.bin"));
    ASSERT_TRUE(window);
    fAnswer = QMessageBox::AcceptRole;
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(window, true, true, true), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Error: Could not write recovery file to '") + folder +
                                      QStringLiteral("'. The recovery disk may be full.")});
    EXPECT_EQ(gEditList, QList<TFormEdit*>{window});
    EXPECT_EQ(gConfig->fKeepForLater, 0);
}

TEST_F(MainClose, KeptNewDocumentEntersTheRecentFilesOnce)
{
    UseRecovery();
    TFormEdit* window = fWindow->MainDocumentNew()->CreateFile(0, false);
    ASSERT_TRUE(window);
    Type(window, 0x42);
    RFile* file = window->GetFile();
    ASSERT_TRUE(file->IsNew());
    ASSERT_TRUE(file->GetUniqueID());
    const QString withID = file->GetFilenameWithUID();
    EXPECT_TRUE(withID.startsWith(QStringLiteral("Untitled1|{"))) << withID.toStdString();
    gConfig->fRecentFiles.Add(withID);
    fAnswer = QMessageBox::AcceptRole;
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(window, true, true, true), 1);
    int count = 0;
    for (int i = 0; i < gConfig->fRecentFiles.GetCount(); ++i)
        count += gConfig->fRecentFiles.Get(i) == withID ? 1 : 0;
    EXPECT_EQ(count, 1);

    // Without the entry it is added.
    TFormEdit* second = fWindow->MainDocumentNew()->CreateFile(0, false);
    ASSERT_TRUE(second);
    Type(second, 0x42);
    const QString secondID = second->GetFile()->GetFilenameWithUID();
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(second, true, true, true), 1);
    EXPECT_EQ(RecentTop(), secondID);
}

// Close All over two modified documents: the file-list dialog's answer.
struct CloseAllCase
{
    const char* label;
    const char* steps; // T untick the first row, N untick all, A "&Save", D "&Discard All", C "&Cancel"
    int result;
    bool closed;
    char firstOnDisk;
    char secondOnDisk;
    const char* error;
};

void PrintTo(const CloseAllCase& c, std::ostream* os)
{
    *os << c.label;
}

class MainCloseAll : public MainClose, public ::testing::WithParamInterface<CloseAllCase>
{
};

TEST_P(MainCloseAll, FollowsTheFileList)
{
    const CloseAllCase& c = GetParam();
    TFormEdit* first = OpenModified(QStringLiteral("a.bin"));
    TFormEdit* second = OpenModified(QStringLiteral("b.bin"));
    ASSERT_TRUE(first && second);
    const QString firstName = first->GetFile()->GetName();
    const QString secondName = second->GetFile()->GetName();
    int mode = 0;
    bool keepOffered = true;
    TFormFileList::fAnswer = [&](TFormFileList* dialog) {
        mode = dialog->GetMode();
        keepOffered = dialog->KeepForLaterButton()->isVisible();
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            case 'T':
                dialog->TreeFiles->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
                break;
            case 'N':
                dialog->CheckAll->click();
                break;
            case 'A':
                dialog->ActivateButton()->click();
                break;
            case 'D':
                dialog->DiscardButton()->click();
                break;
            case 'C':
                dialog->CloseButton()->click();
                break;
            }
        }
    };
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->CloseAll(1), c.result);
    EXPECT_EQ(mode, 101);
    EXPECT_FALSE(keepOffered);
    EXPECT_TRUE(fQuestions.empty());
    EXPECT_EQ(BoxTexts(), *c.error ? QStringList{QString::fromLatin1(c.error)} : QStringList{});
    EXPECT_EQ(gEditList.isEmpty(), c.closed);
    EXPECT_EQ(IsOpen(firstName), !c.closed);
    EXPECT_EQ(ReadAll(firstName).at(0), c.firstOnDisk);
    EXPECT_EQ(ReadAll(secondName).at(0), c.secondOnDisk);
}

INSTANTIATE_TEST_SUITE_P(, MainCloseAll,
                         ::testing::Values(CloseAllCase{"SaveTheTickedOne", "TA", 0, true, 0, 0x42, ""},
                                           CloseAllCase{"SaveBoth", "A", 0, true, 0x42, 0x42, ""},
                                           // Refused, the dialog stays until closed by its window button: cancel.
                                           CloseAllCase{"NoneTicked", "NA", -1, false, 0, 0,
                                                        "Error: No files were chosen to save."},
                                           CloseAllCase{"DiscardAll", "D", 0, true, 0, 0, ""},
                                           CloseAllCase{"Cancel", "C", -1, false, 0, 0, ""}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainClose, CloseAllStopsWhenATickedSaveFails)
{
    TFormEdit* first = OpenModified(QStringLiteral("a.bin"));
    TFormEdit* second = OpenModified(QStringLiteral("b.bin"));
    ASSERT_TRUE(first && second);
    TFormFileList::fAnswer = [](TFormFileList* dialog) { dialog->ActivateButton()->click(); };
    fIO.failWrites = true;
    CloseBoxes();
    EXPECT_EQ(fWindow->MainSaveClose()->CloseAll(1), -1);
    EXPECT_EQ(BoxTexts().size(), 1);
    EXPECT_EQ(gEditList.size(), 2);
    EXPECT_TRUE(first->GetFile()->IsModified());
}

TEST_F(MainClose, CloseAllWithTheKeepRuleKeepsEveryDocumentWithoutAsking)
{
    UseRecovery();
    gConfig->fKeepForLater = 1;
    TFormEdit* first = OpenModified(QStringLiteral("a.bin"));
    TFormEdit* second = OpenModified(QStringLiteral("b.bin"));
    TFormEdit* clean = Open(fDir.Write(QStringLiteral("c.bin"), Counting(4)));
    ASSERT_TRUE(first && second && clean);
    const QStringList modified{first->GetFile()->GetName(), second->GetFile()->GetName()};
    const QString cleanName = clean->GetFile()->GetName();
    const QString stale = StaleRecovery(clean);
    ASSERT_TRUE(QFile::exists(stale));
    bool shown = false;
    TFormFileList::fAnswer = [&](TFormFileList*) { shown = true; };
    EXPECT_EQ(fWindow->MainSaveClose()->CloseAll(1), 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Kept(), modified);
    // Stale recovery data of the unmodified document goes.
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_EQ(nullptr, Recovery()->FindEntry(cleanName));
    EXPECT_TRUE(gEditList.isEmpty());
}

TEST_F(MainClose, CloseAllExceptThisStopsAtTheFirstRefusal)
{
    TFormEdit* first = OpenModified(QStringLiteral("a.bin"));
    TFormEdit* second = OpenModified(QStringLiteral("b.bin"));
    TFormEdit* current = Open(fDir.Write(QStringLiteral("c.bin"), Counting(4)));
    ASSERT_TRUE(first && second && current);
    ASSERT_EQ(gEdit, current);
    fAnswer = QMessageBox::RejectRole;
    fWindow->on_ActionFileCloseAllExceptThis_triggered();
    EXPECT_EQ(QuestionTexts(), QStringList{QStringLiteral("Save changes to '%1'?").arg(second->GetFile()->GetName())});
    EXPECT_EQ(gEditList.size(), 3);

    fAnswer = QMessageBox::DestructiveRole;
    fWindow->on_ActionFileCloseAllExceptThis_triggered();
    EXPECT_EQ(gEditList, QList<TFormEdit*>{current});
    EXPECT_EQ(gEdit, current);
}

TEST_F(MainClose, TabCloseButtonClosesItsPage)
{
    TFormEdit* first = Open(fDir.Write(QStringLiteral("a.bin"), Counting(4)));
    TFormEdit* second = Open(fDir.Write(QStringLiteral("b.bin"), Counting(4)));
    ASSERT_TRUE(first && second);
    RTabWidget* group = second->GetTabWidget();
    ASSERT_TRUE(group);
    const int index = group->indexOf(first);
    ASSERT_GE(index, 0);
    emit group->tabBar()->closeTab(index);
    EXPECT_EQ(gEditList, QList<TFormEdit*>{second});
    EXPECT_EQ(group->indexOf(second), 0);
    EXPECT_EQ(gEdit, second);
    EXPECT_EQ(OpenFileCount(), 1);
}

TEST_F(MainClose, ClosingTheCurrentPageSelectsAnotherAndTheLastLeavesNone)
{
    TFormEdit* first = Open(fDir.Write(QStringLiteral("a.bin"), Counting(4)));
    TFormEdit* second = Open(fDir.Write(QStringLiteral("b.bin"), Counting(4)));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(gEdit, second);
    fWindow->on_ActionFileClose_triggered();
    EXPECT_EQ(gEdit, first);
    EXPECT_EQ(gFile, first->GetFile());
    fWindow->on_ActionFileClose_triggered();
    EXPECT_EQ(gEdit, nullptr);
    EXPECT_EQ(gEditPage, nullptr);
    EXPECT_EQ(gFile, nullptr);
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(fWindow->windowTitle(), QStringLiteral("Zyq Editor"));
}

TEST_F(MainClose, InsertSourcesCloseWithTheirNameOrWhenUnused)
{
    const QString source = fDir.Write(QStringLiteral("src.bin"), Counting(16));
    RFile* insert = RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile);
    ASSERT_EQ(insert->Open(source, 1), 0);
    EXPECT_EQ(fWindow->MainSaveClose()->CloseInsertFile(fDir.Path(QStringLiteral("other.bin"))), -1);
    EXPECT_EQ(fWindow->MainSaveClose()->CloseInsertFile(source), 0);
    EXPECT_EQ(fWindow->FindFile(source, RFile::kTemporary), -1);

    // Saving over a file kept open for its bytes closes it first.
    insert = RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile);
    ASSERT_EQ(insert->Open(source, 1), 0);
    TFormEdit* window = OpenModified(QStringLiteral("a.bin"));
    ASSERT_TRUE(window);
    EXPECT_EQ(fWindow->MainSaveClose()->SaveFile(window, source, RMainSaveClose::kSaveCopy, 0, 0), 0);
    EXPECT_EQ(fWindow->FindFile(source, RFile::kTemporary), -1);
    EXPECT_EQ(ReadAll(source).at(0), char(0x42));

    // Closing a document drops insert sources nobody reads any more.
    RFile* unused = RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile);
    ASSERT_EQ(unused->Open(fDir.Write(QStringLiteral("unused.bin"), Counting(4)), 1), 0);
    fAnswer = QMessageBox::DestructiveRole;
    EXPECT_EQ(fWindow->MainSaveClose()->CloseFile(window, true, true, true), 1);
    EXPECT_EQ(OpenFileCount(), 0);
}

// The e-mail command stays hidden on this platform; its handler still tells why nothing was sent.
struct EmailCase
{
    const char* label;
    bool onDisk;
    const char* message;
};

void PrintTo(const EmailCase& c, std::ostream* os)
{
    *os << c.label;
}

class MainCloseEmail : public MainClose, public ::testing::WithParamInterface<EmailCase>
{
};

TEST_P(MainCloseEmail, ReportsWhyNothingWasSent)
{
    const EmailCase& c = GetParam();
    EXPECT_FALSE(fWindow->ActionFileEmailFile->isVisible());
    TFormEdit* window = c.onDisk ? Open(fDir.Write(QStringLiteral("a.bin"), Counting(4)))
                                 : fWindow->MainDocumentNew()->CreateFile(0, false);
    ASSERT_TRUE(window);
    CloseBoxes();
    fWindow->on_ActionFileEmailFile_triggered();
    EXPECT_EQ(BoxTexts(), QStringList{QString::fromLatin1(c.message)});
    EXPECT_TRUE(fQuestions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    , MainCloseEmail,
    ::testing::Values(EmailCase{"NotOnDisk", false,
                                "Error: File could not be e-mailed since it does not exist on disk."},
                      EmailCase{"NoMailProgram", true,
                                "Error: Could not send email message. Your system may not be configured correctly to "
                                "use this command. (-1)"}),
    [](const auto& info) { return std::string(info.param.label); });
