#include "FormProject.h"
#include "FormProjectFolder.h"
#include "MessagesTestSupport.h"
#include "RConfig.h"
#include "RFileDialog.h"
#include "RHelp.h"
#include "RProject.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList ButtonTexts(QDialogButtonBox* box)
{
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    return texts;
}

class ProjectDialog : public MessagesFixture
{
protected:
    void SetUp() override
    {
        MessagesFixture::SetUp();
        Register();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        fConfig.fLastProjectAddDir = fDir.Path(QString());
        TFormProject::fOptions = TFormProjectOptions();
        TFormProjectFolder::fOptions = TFormProjectFolderOptions();
        RFileDialog::SetAnswer([this](const RFileDialog::Request& request) {
            fRequests.push_back(request);
            QStringList answer;
            if (!fAnswers.empty()) {
                answer = fAnswers.front();
                fAnswers.erase(fAnswers.begin());
            }
            return answer;
        });
        fProject.fFilename = fDir.Path(S("p.zpj"));
    }
    void TearDown() override
    {
        TFormProject::fAnswer = nullptr;
        TFormProjectFolder::fAnswer = nullptr;
        RFileDialog::SetAnswer(nullptr);
        delete std::exchange(FormProject, nullptr);
        delete std::exchange(FormProjectFolder, nullptr);
        gConfig = fSavedConfig;
        MessagesFixture::TearDown();
    }
    TFormProject* Dialog()
    {
        if (!FormProject)
            FormProject = new TFormProject;
        return FormProject;
    }
    // Answers the folder dialog: the directory and filter typed, the box set, and accept or cancel.
    void AnswerFolder(const char* directory, const char* filter, bool subFolders, bool accept)
    {
        TFormProjectFolder::fAnswer = [=, this](TFormProjectFolder* dialog) {
            fFolderTitle = dialog->windowTitle();
            fFolderShown = {dialog->ComboDirectory->currentText(), dialog->ComboFilter->currentText()};
            fFolderBoxShown = dialog->CheckIncludeSubdirs->isChecked();
            if (directory)
                dialog->ComboDirectory->setEditText(S(directory));
            if (filter)
                dialog->ComboFilter->setEditText(S(filter));
            dialog->CheckIncludeSubdirs->setChecked(subFolders);
            (accept ? dialog->GetAcceptButton() : dialog->ButtonBox->buttons().at(1))->click();
        };
    }

    TestDir fDir;
    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    RProject fProject;
    std::vector<RFileDialog::Request> fRequests;
    std::vector<QStringList> fAnswers;
    QString fFolderTitle;
    QStringList fFolderShown;
    bool fFolderBoxShown = false;
};

} // namespace

struct ModeCase
{
    const char* label;
    int mode;
    const char* title;
    const char* accept;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProjectDialogModes : public ProjectDialog, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ProjectDialogModes, TitleButtonsAndFocus)
{
    const ModeCase& c = GetParam();
    fProject.fAbsolutePaths = 1;
    fProject.fAutoSave = 0;
    TFormProject* dialog = Dialog();
    dialog->Setup(c.mode, &fProject);
    TFormProject::fAnswer = [&](TFormProject* shown) {
        EXPECT_EQ(shown->windowTitle(), S(c.title));
        EXPECT_EQ(ButtonTexts(shown->ButtonBox), (QStringList{S(c.accept), S("&Cancel"), S("&Help")}));
        EXPECT_EQ(shown->focusWidget(), shown->GetAcceptButton());
        // A new project starts from the defaults, an existing one shows its own options.
        EXPECT_TRUE(shown->CheckStoreWorkspace->isChecked());
        EXPECT_EQ(shown->CheckRelative->isChecked(), c.mode == TFormProject::kModeNew);
        EXPECT_EQ(shown->CheckAutoSave->isChecked(), c.mode == TFormProject::kModeNew);
    };
    EXPECT_EQ(dialog->exec(), 0);
}

INSTANTIATE_TEST_SUITE_P(, ProjectDialogModes,
                         ::testing::Values(ModeCase{"New", 100, "Project Options - New Project", "&Create"},
                                           ModeCase{"Edit", 101, "Project Options - p.zpj", "&OK"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectDialog, OnlyTheNewProjectDialogChangesTheDefaults)
{
    TFormProject* dialog = Dialog();
    TFormProject::fAnswer = [](TFormProject* shown) {
        shown->CheckRelative->setChecked(false);
        shown->GetAcceptButton()->click();
    };
    dialog->Setup(TFormProject::kModeNew, &fProject);
    EXPECT_EQ(dialog->exec(), 1);
    EXPECT_EQ(fProject.fAbsolutePaths, 1);
    EXPECT_EQ(TFormProject::fOptions.relativePaths, 0);

    RProject next;
    next.fFilename = fDir.Path(S("q.zpj"));
    TFormProject::fAnswer = [](TFormProject* shown) { EXPECT_FALSE(shown->CheckRelative->isChecked()); };
    dialog->Setup(TFormProject::kModeNew, &next);
    EXPECT_EQ(dialog->exec(), 0);
    EXPECT_EQ(next.fAbsolutePaths, 0);

    next.fAbsolutePaths = 1;
    TFormProject::fAnswer = [](TFormProject* shown) {
        shown->CheckRelative->setChecked(true);
        shown->CheckAutoSave->setChecked(false);
        shown->GetAcceptButton()->click();
    };
    dialog->Setup(TFormProject::kModeEdit, &next);
    EXPECT_EQ(dialog->exec(), 1);
    EXPECT_EQ(next.fAbsolutePaths, 0);
    EXPECT_EQ(next.fAutoSave, 0);
    EXPECT_EQ(TFormProject::fOptions.relativePaths, 0);
    EXPECT_EQ(TFormProject::fOptions.autoSave, 1);
    EXPECT_EQ(dialog->GetOldIncludeWorkspace(), 1);
}

TEST_F(ProjectDialog, F1ShowsTheOptionsTopic)
{
    const QString viewer = fDir.Write(S("assistant"), R"(#!/bin/sh
dir=$(dirname "$0")
while IFS= read -r line; do printf '%s\n' "$line" >> "$dir/stdin"; done
)");
    QFile::setPermissions(viewer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RHelp::Initialize(fDir.Write(S("ZyqEditor.qhc"), "collection"), viewer);
    TFormProject* dialog = Dialog();
    dialog->Setup(TFormProject::kModeNew, &fProject);
    TFormProject::fAnswer = [](TFormProject* shown) {
        EXPECT_EQ(shown->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
        QApplication::setActiveWindow(shown);
        QCoreApplication::processEvents();
        QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_F1);
    };
    dialog->exec();
    QDeadlineTimer deadline(10000);
    QByteArray lines;
    while (!lines.contains('\n') && !deadline.hasExpired()) {
        QThread::msleep(5);
        lines = ReadAll(fDir.Path(S("stdin")));
    }
    RHelp::Deinitialize();
    EXPECT_TRUE(lines.contains("OptionsEditor")) << lines.constData();
}

TEST_F(ProjectDialog, ExistingFilesAreAddedOncePerFolder)
{
    const QStringList three{fDir.Path(S("c.bin")), fDir.Path(S("a.bin")), fDir.Path(S("b.bin"))};
    RProjectRecord* other = fProject.AddFile(S("other"), nullptr, RProjectRecord::kFolder, 0, 0, -1);
    fAnswers = {three, three, three, {}};
    EXPECT_EQ(TFormProject::AddExistingFiles(&fProject, nullptr), 3);
    EXPECT_EQ(TFormProject::AddExistingFiles(&fProject, nullptr), 0);
    EXPECT_EQ(TFormProject::AddExistingFiles(&fProject, other), 3);
    EXPECT_EQ(other->open, 1);
    ASSERT_EQ(fRequests.size(), 3u);
    EXPECT_EQ(fRequests[0].kind, RFileDialog::kOpenFiles);
    EXPECT_EQ(fRequests[0].caption, S("Add Files to Project"));
    EXPECT_EQ(fRequests[0].filter, S("All Files (*)"));
    EXPECT_EQ(fProject.GetRecord(1, nullptr)->name, fDir.Path(S("a.bin")));
    // A cancelled chooser changes no remembered folder.
    fConfig.fLastProjectAddDir = S("/remembered/");
    EXPECT_EQ(TFormProject::AddExistingFiles(&fProject, nullptr), 0);
    EXPECT_EQ(fConfig.fLastProjectAddDir, S("/remembered/"));
}

TEST_F(ProjectDialog, AnExistingFolderBecomesAUniquelyNamedLiveFolder)
{
    fProject.AddFile(S("src"), nullptr, RProjectRecord::kLiveFolder, 0, 0, -1);
    fAnswers = {{S("/data/src/")}};
    AnswerFolder(nullptr, "*.c; *.h", false, true);
    EXPECT_EQ(TFormProject::AddExistingFolder(&fProject, nullptr), 1);
    EXPECT_EQ(fRequests[0].kind, RFileDialog::kDirectory);
    EXPECT_EQ(fRequests[0].caption, S("Add Existing Folder"));
    EXPECT_EQ(fFolderTitle, S("Folder Options"));
    const RProjectRecord* added = fProject.GetRecord(1, nullptr);
    EXPECT_EQ(added->name, S("src1"));
    EXPECT_EQ(added->directory, S("/data/src"));
    EXPECT_EQ(added->filter, S("*.c; *.h"));
    EXPECT_EQ(added->includeSubFolders, 0);
    EXPECT_EQ(added->scanned, 0);
    EXPECT_EQ(fConfig.fLastProjectAddDir, S("/data/src/"));
    // The next new live folder starts with the newest filter and the remembered box.
    fAnswers = {{S("/data/lib")}};
    AnswerFolder(nullptr, nullptr, true, false);
    EXPECT_EQ(TFormProject::AddExistingFolder(&fProject, nullptr), 1);
    EXPECT_EQ(fFolderShown, (QStringList{S("/data/lib"), S("*.c; *.h")}));
    EXPECT_FALSE(fFolderBoxShown);
}

TEST_F(ProjectDialog, ACancelledFolderDialogKeepsTheLiveFolderWithItsDefaults)
{
    fAnswers = {{S("/data/src")}};
    AnswerFolder("/elsewhere", "*.x", false, false);
    EXPECT_EQ(TFormProject::AddExistingFolder(&fProject, nullptr), 1);
    const RProjectRecord* added = fProject.GetRecord(0, nullptr);
    EXPECT_EQ(added->directory, S("/data/src"));
    EXPECT_EQ(added->filter, QString());
    EXPECT_EQ(added->includeSubFolders, 1);
    EXPECT_EQ(fProject.fHasLiveFolders, 1);
    // A cancelled chooser adds nothing.
    EXPECT_EQ(TFormProject::AddExistingFolder(&fProject, nullptr), 0);
    EXPECT_EQ(fProject.GetNumRecords(nullptr), 1);
}

TEST_F(ProjectDialog, TheFolderDialogStoresWhatWasTypedAndBrowses)
{
    RProjectRecord* record = fProject.AddFile(S("src"), nullptr, RProjectRecord::kLiveFolder, 0, 0, -1);
    record->directory = S("/old");
    record->filter = S("*.old");
    record->includeSubFolders = 0;
    auto* dialog = new TFormProjectFolder;
    FormProjectFolder = dialog;
    fAnswers = {{S("/picked/dir/")}};
    TFormProjectFolder::fAnswer = [](TFormProjectFolder* shown) {
        EXPECT_EQ(shown->ComboFilter->currentText(), S("*.old"));
        EXPECT_FALSE(shown->CheckIncludeSubdirs->isChecked());
        EXPECT_EQ(ButtonTexts(shown->ButtonBox), (QStringList{S("&OK"), S("&Cancel"), S("&Help")}));
        shown->ButtonBrowse->click();
        EXPECT_EQ(shown->ComboDirectory->currentText(), S("/picked/dir"));
        shown->ComboDirectory->setEditText(S("/data/src/"));
        shown->ComboFilter->setEditText(S(" *.c , *.h "));
        shown->GetAcceptButton()->click();
    };
    dialog->Setup(1, record);
    EXPECT_EQ(dialog->exec(), 1);
    ASSERT_EQ(fRequests.size(), 1u);
    EXPECT_EQ(fRequests[0].kind, RFileDialog::kDirectory);
    EXPECT_EQ(fRequests[0].caption, S("Select Directory"));
    EXPECT_EQ(fRequests[0].dir, S("/old"));
    EXPECT_EQ(record->directory, S("/data/src"));
    EXPECT_EQ(record->filter, S(" *.c , *.h "));
    EXPECT_EQ(dialog->GetChanged(), 1);

    // The same values again change nothing.
    TFormProjectFolder::fAnswer = [](TFormProjectFolder* shown) { shown->GetAcceptButton()->click(); };
    dialog->Setup(1, record);
    EXPECT_EQ(dialog->exec(), 1);
    EXPECT_EQ(dialog->GetChanged(), 0);
}

TEST_F(ProjectDialog, NewFoldersAreNumberedAndTheCurrentFileNeedsADocument)
{
    RProjectRecord* first = TFormProject::AddNewFolder(&fProject, nullptr);
    RProjectRecord* second = TFormProject::AddNewFolder(&fProject, nullptr);
    EXPECT_EQ(first->name, S("Folder1"));
    EXPECT_EQ(second->name, S("Folder2"));
    RProjectRecord* inner = TFormProject::AddNewFolder(&fProject, first);
    EXPECT_EQ(inner->name, S("Folder1"));
    EXPECT_EQ(first->open, 1);
    EXPECT_EQ(TFormProject::AddCurrentFile(nullptr, nullptr), -1);
    EXPECT_EQ(TFormProject::AddCurrentFile(&fProject, nullptr), -1);
    EXPECT_EQ(TFormProject::RemoveFile(&fProject, inner), 1);
    EXPECT_EQ(TFormProject::RemoveFile(&fProject, nullptr), 0);
    EXPECT_EQ(fProject.GetNumRecords(first), 0);
}

// Option blocks by the configuration file's version: what each keeps.
struct BlockCase
{
    const char* label;
    int version;
    bool projectRead;
    bool folderRead;
};

void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.label;
}

class ProjectDialogBlocks : public ProjectDialog, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P(ProjectDialogBlocks, OlderFilesKeepTheDefaults)
{
    const BlockCase& c = GetParam();
    TFormProjectOptions written;
    written.width = 400;
    written.relativePaths = 0;
    TFormProjectFolderOptions folderWritten;
    folderWritten.filters->Add(S("*.c"));
    folderWritten.includeSubFolders = 0;
    MemStream projectOut;
    MemStream folderOut;
    ASSERT_EQ(written.WriteOptions(projectOut.f(), 17013), 0);
    ASSERT_EQ(folderWritten.WriteOptions(folderOut.f(), 17013), 0);
    MemStream projectIn(projectOut.Bytes());
    MemStream folderIn(folderOut.Bytes());
    TFormProjectOptions project;
    TFormProjectFolderOptions folder;
    ASSERT_EQ(project.ReadOptions(projectIn.f(), c.version), 0);
    ASSERT_EQ(folder.ReadOptions(folderIn.f(), c.version), 0);
    EXPECT_EQ(project.width, c.projectRead ? 400 : 0);
    EXPECT_EQ(project.relativePaths, c.projectRead ? 0 : 1);
    EXPECT_EQ(folder.filters->GetCount(), c.folderRead ? 1 : 0);
    EXPECT_EQ(folder.includeSubFolders, c.folderRead ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(, ProjectDialogBlocks,
                         ::testing::Values(BlockCase{"Current", 17013, true, true},
                                           BlockCase{"ProjectBlockFrom13015", 13015, true, true},
                                           BlockCase{"FolderOnly13013", 13013, false, true},
                                           BlockCase{"Neither13012", 13012, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });
