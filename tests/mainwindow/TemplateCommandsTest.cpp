#include "ExecuteFixture.h"
#include "RDockHeader.h"
#include "RFileBarPopups.h"
#include "RTabWidget.h"
#include "RTemplate.h"
#include "RTemplateGrid.h"
#include "RUtilPath.h"
#include "RWindowList.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <ostream>
#include <vector>

namespace {

// What the window list was asked, and how the user answers it.
struct WindowListScript
{
    struct Ask
    {
        int mode;
        int useOffset;
        int restore;
        bool operator==(const Ask&) const = default;
    };
    struct Answer
    {
        int accept = 0;
        QString fileName;
        TFormEdit* edit = nullptr;
        Rint64 offset = 0;
        QString offsetText;
        Rint64 limit = 0;
        QString limitText;
    };
    std::vector<Ask> asked;
    Answer answer;
};

class WindowListDouble : public RWindowList
{
public:
    explicit WindowListDouble(WindowListScript* script) : fScript(script) {}
    void Setup(int mode, int useOffset, int restore) override { fScript->asked.push_back({mode, useOffset, restore}); }
    int Exec() override { return fScript->answer.accept; }
    TFormEdit* GetSelectedEdit() const override { return fScript->answer.edit; }
    QString GetSelectedFilename() const override { return fScript->answer.fileName; }
    Rint64 GetOffset() const override { return fScript->answer.offset; }
    QString GetOffsetStr() const override { return fScript->answer.offsetText; }
    Rint64 GetLimitSize() const override { return fScript->answer.limit; }
    QString GetLimitSizeStr() const override { return fScript->answer.limitText; }

private:
    WindowListScript* fScript;
};

class FileBarPopupsDouble : public RFileBarPopups
{
public:
    struct Shown
    {
        int kind; // 2 template, 1 script
        TFormEdit* document;
        int syntaxMode;
        QWidget* anchor;
    };
    void DisplayFileBarTemplatePopup(TFormEdit* document, int syntaxMode, int placeAbove, QWidget* anchor,
                                     QLabel* label) override
    {
        EXPECT_EQ(placeAbove, 0);
        EXPECT_EQ(label, nullptr);
        shown.push_back({2, document, syntaxMode, anchor});
    }
    void DisplayFileBarScriptPopup(TFormEdit* document, int placeAbove, QWidget* anchor, QLabel* label) override
    {
        EXPECT_EQ(placeAbove, 0);
        EXPECT_EQ(label, nullptr);
        shown.push_back({1, document, 0, anchor});
    }
    void EnsureHidden() override { ++hidden; }
    std::vector<Shown> shown;
    int hidden = 0;
};

// Prints where the run began, its size limit and the first byte it read.
const QByteArray kWhereTemplate = "Printf(\"at %d limit %d\\n\", OffsetGetStart(), OffsetGetLimitSize());\nuchar "
                                  "first;\nPrintf(\"read %d\\n\", first);\n";

} // namespace

class TemplateCommandsFixture : public ExecuteFixture
{
protected:
    void SetUp() override
    {
        ExecuteFixture::SetUp();
        RTemplateCommands::fCreateWindowList = [this](QWidget*, Qt::WindowFlags) {
            ++fListsMade;
            return std::make_unique<WindowListDouble>(&fList);
        };
    }

    void TearDown() override
    {
        RTemplateCommands::fCreateWindowList = nullptr;
        ExecuteFixture::TearDown();
    }

    // A file whose byte at 512 differs from its first.
    static QByteArray Marked()
    {
        QByteArray bytes(1024, '\0');
        bytes[512] = 0x2A;
        return bytes;
    }

    static int RowCount(TFormEdit* data)
    {
        return data->GetGrid() && data->GetGrid()->GetView()->model() ? data->GetGrid()->GetView()->model()->rowCount()
                                                                      : -1;
    }

    // The user accepts the window list with this choice.
    void Choose(const QString& fileName, TFormEdit* edit = nullptr, Rint64 offset = 0, const QString& offsetText = {},
                Rint64 limit = 0, const QString& limitText = {})
    {
        fList.answer = {1, fileName, edit, offset, offsetText, limit, limitText};
    }

    WindowListScript fList;
    int fListsMade = 0;
};

// ---- Run Template on a data document ----

class TemplateCommandsRun : public TemplateCommandsFixture
{
};

TEST_F(TemplateCommandsRun, F5RunsTheActiveTemplateAndItsGridFills)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    const QString source = Source("t.bt", "uchar first;\nuchar second;\n");
    data->SetActiveTemplate(source);

    fWindow->ActionTemplateRun->trigger();
    EXPECT_TRUE(fWindow->IsCompileQueued());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(VariableNames(data->GetTemplate()), (QStringList{"first", "second"}));
    EXPECT_EQ(RowCount(data), 2);
    EXPECT_EQ(data->GetTemplateRunDirect(), 1);
    EXPECT_TRUE(fList.asked.empty());
}

TEST_F(TemplateCommandsRun, WithoutActiveTemplateCancellingTheListRunsNothing)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    EXPECT_EQ(fWindow->RunTemplate(1, 0), -90);
    fWindow->ActionTemplateRun->trigger();
    EXPECT_EQ(fList.asked, (std::vector<WindowListScript::Ask>{{2, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(fListsMade, 1) << "one dialog serves every command";
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_TRUE(data->GetActiveTemplate().isEmpty());
    EXPECT_EQ(data->GetTemplate(), nullptr);
}

TEST_F(TemplateCommandsRun, ChosenAtAnOffsetRunsThereAndClearOffsetRunsFromTheStart)
{
    TFormEdit* data = Open("a.bin", Marked());
    const QString source = Source("t.bt", kWhereTemplate);
    Choose(source, nullptr, 512, QStringLiteral("0x200"), 16, QStringLiteral("16"));

    EXPECT_EQ(fWindow->RunTemplate(1, 0), -1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(data->GetActiveTemplate(), source);
    EXPECT_TRUE(data->IsTemplateChosen());
    EXPECT_EQ(data->GetTemplateStart(), 512);
    EXPECT_EQ(data->GetTemplateStartText(), QStringLiteral("0x200"));
    EXPECT_EQ(data->GetTemplateLimitSize(), 16);
    EXPECT_TRUE(Output().contains(QStringLiteral("at 512 limit 16\nread 42\n"))) << Output().toStdString();

    fWindow->ActionTemplateClearOffset->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(data->GetTemplateStart(), 0);
    EXPECT_EQ(data->GetTemplateLimitSize(), 0);
    EXPECT_TRUE(data->GetTemplateStartText().isEmpty());
    EXPECT_TRUE(data->GetTemplateLimitSizeText().isEmpty());
    EXPECT_TRUE(Output().contains(QStringLiteral("at 0 limit 0\nread 0\n"))) << Output().toStdString();
    EXPECT_EQ(fList.asked.size(), 1u) << "Clear Offset asks nothing";
}

// The three commands of the run-template dialog: how they ask, and that a cancel keeps the bound template.
struct DialogCommandCase
{
    const char* name;
    QAction* Ui_FormZyqEd::*action;
    WindowListScript::Ask ask;
    int hidesFileBarList;
};

std::ostream& operator<<(std::ostream& out, const DialogCommandCase& c)
{
    return out << c.name;
}

class TemplateCommandsDialog : public TemplateCommandsFixture, public ::testing::WithParamInterface<DialogCommandCase>
{
};

TEST_P(TemplateCommandsDialog, AsksInModeTwoAndRunsTheAnswer)
{
    const DialogCommandCase& c = GetParam();
    FileBarPopupsDouble popups;
    fWindow->TemplateCommands()->fFileBarPopups = &popups;
    TFormEdit* data = Open("a.bin", Marked());
    const QString bound = Source("bound.bt", kWhereTemplate);
    const QString chosen = Source("chosen.bt", "Printf(\"chosen at %d\\n\", OffsetGetStart());\n");
    data->SetActiveTemplate(bound);

    (fWindow->*c.action)->trigger();
    EXPECT_EQ(fList.asked, (std::vector<WindowListScript::Ask>{c.ask}));
    EXPECT_EQ(popups.hidden, c.hidesFileBarList);
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_EQ(data->GetActiveTemplate(), bound);

    Choose(chosen, nullptr, 512, QStringLiteral("512"));
    (fWindow->*c.action)->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(data->GetActiveTemplate(), chosen);
    EXPECT_TRUE(Output().contains(QStringLiteral("chosen at 512\n"))) << Output().toStdString();
    fWindow->TemplateCommands()->fFileBarPopups = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    TemplateCommandsDialogs, TemplateCommandsDialog,
    ::testing::Values(DialogCommandCase{"RunPopup", &Ui_FormZyqEd::ActionTemplateRunPopup, {2, 0, 0}, 0},
                      DialogCommandCase{"RunAtOffset", &Ui_FormZyqEd::ActionTemplateRunOffset, {2, 1, 0}, 1},
                      DialogCommandCase{"ChangeOffset", &Ui_FormZyqEd::ActionTemplateChangeOffset, {2, 1, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateCommandsRun, WithoutDocumentTheCommandsRunNothing)
{
    CloseBoxes();
    EXPECT_EQ(fWindow->RunTemplate(1, 0), -1);
    EXPECT_EQ(BoxTexts(), QStringList{"Error: Could not run template because no file is currently open."});
    fWindow->ActionTemplateRunOffset->trigger();
    fWindow->ActionTemplateClearOffset->trigger();
    EXPECT_EQ(fWindow->TemplateCommands()->ExecuteActiveTemplate(0), -1);
    EXPECT_TRUE(fList.asked.empty());
    EXPECT_FALSE(fWindow->IsCompileQueued());
}

// ---- Template and script sources run on their targets ----

class TemplateCommandsSource : public TemplateCommandsFixture
{
};

TEST_F(TemplateCommandsSource, TargetInAnotherGroupComesToItsFrontWhileTheSourceStaysCurrent)
{
    TFormEdit* source = Open("t.bt", "uchar first;\n");
    TFormEdit* target = Open("a.bin", Counting(16));
    TFormEdit* other = Open("b.bin", Counting(16));
    ASSERT_TRUE(source && target && other);
    RTabWidget* group = fWindow->MainTabGroups()->SplitTabWidget(fWindow->MainTabGroups()->GetMainTabWidget(), target);
    ASSERT_NE(group, nullptr);
    fWindow->MainTabGroups()->MoveEditWindow(other, group, -1, 0);
    fWindow->SelectFile(static_cast<REditPage*>(other), 0);
    fWindow->SelectFile(static_cast<REditPage*>(source), 0);
    ASSERT_EQ(group->currentWidget(), other);
    source->SetFileTarget(target);

    fWindow->ActionTemplateRun->trigger();
    EXPECT_EQ(group->currentWidget(), target);
    EXPECT_EQ(gEdit, source);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(gEdit, source);
    EXPECT_EQ(VariableNames(target->GetTemplate()), QStringList{"first"});
    EXPECT_EQ(target->GetTemplateRunDirect(), 1);
    EXPECT_EQ(target->GetActiveTemplate(), source->GetFilename());
    EXPECT_TRUE(fList.asked.empty());
}

TEST_F(TemplateCommandsSource, ClosedTargetIsAskedForOnceAndRemembered)
{
    TFormEdit* closing = Open("a.bin", Counting(16));
    TFormEdit* next = Open("b.bin", Counting(8));
    TFormEdit* source = Open("t.bt", "uchar first;\n");
    source->SetFileTarget(closing);
    const QString closedName = closing->GetFilename();

    // The source keeps the name of its target, not a pointer to a document that went.
    ASSERT_EQ(fWindow->MainSaveClose()->CloseFile(static_cast<REditPage*>(closing), true, false, true), 1);
    EXPECT_EQ(source->GetFileTarget(), nullptr);
    EXPECT_EQ(source->GetFileTargetName(), closedName);

    fWindow->SelectFile(static_cast<REditPage*>(source), 0);
    EXPECT_EQ(fWindow->RunTemplate(1, 0), -90);
    Choose(next->GetFilename(), next);
    fWindow->ActionTemplateRun->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(source->GetFileTargetName(), next->GetFilename());
    EXPECT_EQ(source->GetFileTarget(), next);
    EXPECT_EQ(VariableNames(next->GetTemplate()), QStringList{"first"});

    fWindow->ActionTemplateRun->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(fList.asked, (std::vector<WindowListScript::Ask>{{4, 0, 0}, {4, 0, 0}}));
}

TEST_F(TemplateCommandsSource, ScriptSourceWithoutTargetRunsOnNoDocument)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    TFormEdit* source = Open("s.zsc", "Printf(\"ran\\n\");\n");
    ASSERT_TRUE(source->IsScript());

    fWindow->ActionScriptRun->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Output(), QStringLiteral("Executing script '") + source->GetFilename() + QStringLiteral("'...\nran\n"));
    EXPECT_TRUE(fList.asked.empty());
    EXPECT_TRUE(data->GetActiveScript().isEmpty());
}

TEST_F(TemplateCommandsSource, ScriptSourceWithClosedTargetAsksInModeThree)
{
    TFormEdit* source = Open("s.zsc", "Printf(\"ran on %d\\n\", FileSize());\n");
    source->SetFileTarget(fDir.Path("gone.bin"), 0, nullptr);
    EXPECT_EQ(fWindow->RunScript(1, 0), -90);

    TFormEdit* data = Open("a.bin", Counting(16));
    fWindow->SelectFile(static_cast<REditPage*>(source), 0);
    Choose(data->GetFilename(), data);
    fWindow->ActionScriptRun->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Output().contains(QStringLiteral("ran on 16\n"))) << Output().toStdString();
    EXPECT_EQ(source->GetFileTargetName(), data->GetFilename());
    EXPECT_EQ(fList.asked, (std::vector<WindowListScript::Ask>{{3, 0, 0}, {3, 0, 0}}));
}

TEST_F(TemplateCommandsSource, ScriptChosenInModeOneBecomesActiveAndLast)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    const QString script = Source("s.zsc", "Printf(\"size %d\\n\", FileSize());\n");
    EXPECT_EQ(fWindow->RunScript(1, 0), -90);
    EXPECT_TRUE(data->GetActiveScript().isEmpty());

    Choose(script);
    fWindow->ActionScriptRun->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(data->GetActiveScript(), script);
    EXPECT_EQ(fWindow->TemplateCommands()->GetLastScriptName(), script);
    EXPECT_TRUE(Output().contains(QStringLiteral("size 16\n"))) << Output().toStdString();

    // The next run takes the active script without asking.
    fWindow->ActionScriptRun->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(fList.asked, (std::vector<WindowListScript::Ask>{{1, 0, 0}, {1, 0, 0}}));
}

// ---- Opening, creating and editing sources ----

struct EditQuestionCase
{
    const char* name;
    QAction* Ui_FormZyqEd::*action;
    bool withDocument;
    const char* text; // %1 stands for the document's file name
};

std::ostream& operator<<(std::ostream& out, const EditQuestionCase& c)
{
    return out << c.name;
}

class TemplateCommandsEditQuestion : public TemplateCommandsFixture,
                                     public ::testing::WithParamInterface<EditQuestionCase>
{
};

TEST_P(TemplateCommandsEditQuestion, AsksOpenNewOrCancelAndCancelDoesNothing)
{
    const EditQuestionCase& c = GetParam();
    TFormEdit* data = c.withDocument ? Open("a.bin", Counting(16)) : nullptr;
    const int pages = int(gEditList.size());
    fAnswer = QMessageBox::RejectRole;

    (fWindow->*c.action)->trigger();
    ASSERT_EQ(fQuestions.size(), 1u);
    QString expected = QString::fromUtf8(c.text);
    if (data)
        expected = expected.arg(data->GetFilename());
    EXPECT_EQ(fQuestions[0].text, expected);
    EXPECT_EQ(fQuestions[0].buttons, (QStringList{"&Open", "&New", "&Cancel"}));
    EXPECT_EQ(int(gEditList.size()), pages);
    EXPECT_TRUE(fDialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    TemplateCommandsEditQuestions, TemplateCommandsEditQuestion,
    ::testing::Values(
        EditQuestionCase{"TemplateOnDocument", &Ui_FormZyqEd::ActionTemplateEdit, true,
                         "No template is associated with the file '%1'. Would you like to open an existing template, "
                         "or create a new template?"},
        EditQuestionCase{"TemplateWithoutDocument", &Ui_FormZyqEd::ActionTemplateEdit, false,
                         "No template is currently open. Would you like to open an existing template, or create a "
                         "new template?"},
        EditQuestionCase{"ScriptOnDocument", &Ui_FormZyqEd::ActionScriptEdit, true,
                         "No script is associated with the file '%1'. Would you like to open an existing script, or "
                         "create a new script?"},
        EditQuestionCase{"ScriptWithoutDocument", &Ui_FormZyqEd::ActionScriptEdit, false,
                         "No script is currently open. Would you like to open an existing script, or create a new "
                         "script?"}),
    [](const auto& info) { return std::string(info.param.name); });

class TemplateCommandsSources : public TemplateCommandsFixture
{
};

TEST_F(TemplateCommandsSources, NewAnswerMakesATemplateThatRunsOnTheDocument)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    fAnswer = QMessageBox::DestructiveRole;
    fWindow->ActionTemplateEdit->trigger();

    ASSERT_NE(gEdit, data);
    TFormEdit* source = gEdit;
    EXPECT_TRUE(source->IsTemplate());
    EXPECT_EQ(R_GetBaseName(source->GetFilename()), QStringLiteral("Template1.bt"));
    EXPECT_EQ(source->GetFileTarget(), data);
    EXPECT_EQ(source->GetFileTargetName(), data->GetFilename());
    EXPECT_EQ(data->GetActiveTemplate(), source->GetFilename());
}

TEST_F(TemplateCommandsSources, OpenTemplateBindsTheSourceAndF5RunsIt)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    const QString path = Source("t.bt", "uchar first;\n");
    fChosen = {path};

    fWindow->ActionTemplateOpen->trigger();
    ASSERT_EQ(fDialogs.size(), 1u);
    EXPECT_EQ(fDialogs[0].caption, QStringLiteral("Open Template"));
    ASSERT_NE(gEdit, data);
    TFormEdit* source = gEdit;
    EXPECT_EQ(source->GetFilename(), path);
    EXPECT_EQ(source->GetFileTarget(), data);
    EXPECT_EQ(data->GetActiveTemplate(), path);
    EXPECT_EQ(fWindow->TemplateCommands()->GetLastTemplateName(), path);

    fWindow->ActionTemplateRun->trigger();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(gEdit, source);
    EXPECT_EQ(VariableNames(data->GetTemplate()), QStringList{"first"});
    EXPECT_TRUE(fList.asked.empty());
}

TEST_F(TemplateCommandsSources, OpenScriptFromASourceBindsItToThatSourcesTarget)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    TFormEdit* templateSource = Open("t.bt", "uchar first;\n");
    templateSource->SetFileTarget(data);
    const QString script = Source("s.zsc", "Printf(\"hi\\n\");\n");
    fChosen = {script};

    fWindow->ActionScriptOpen->trigger();
    ASSERT_TRUE(gEdit && gEdit->IsScript());
    EXPECT_EQ(gEdit->GetFileTargetName(), data->GetFilename());
    EXPECT_EQ(data->GetActiveScript(), script);
    EXPECT_TRUE(templateSource->GetActiveScript().isEmpty());
}

TEST_F(TemplateCommandsSources, EditOpensTheActiveTemplateAndBindsItToTheDocument)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    const QString path = Source("t.bt", "uchar first;\n");
    data->SetActiveTemplate(path);

    fWindow->ActionTemplateEdit->trigger();
    EXPECT_TRUE(fQuestions.empty());
    ASSERT_TRUE(gEdit && gEdit->IsTemplate());
    EXPECT_EQ(gEdit->GetFilename(), path);
    EXPECT_EQ(gEdit->GetFileTargetName(), data->GetFilename());

    // Open already: Edit only brings it forward.
    TFormEdit* source = gEdit;
    const int pages = int(gEditList.size());
    fWindow->SelectFile(static_cast<REditPage*>(data), 0);
    fWindow->ActionTemplateEdit->trigger();
    EXPECT_EQ(gEdit, source);
    EXPECT_EQ(int(gEditList.size()), pages);
}

TEST_F(TemplateCommandsSources, OpenFileAndRunBindsTheSourceToTheNewFileAndRunsIt)
{
    TFormEdit* source = Open("t.bt", "uchar first;\nuchar second;\n");
    fChosen = {fDir.Write("new.bin", Counting(8))};

    fWindow->ActionFileOpenRunTemplate->trigger();
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(gEdit && gEdit != source);
    TFormEdit* data = gEdit;
    EXPECT_EQ(data->GetFilename(), fChosen[0]);
    EXPECT_EQ(data->GetActiveTemplate(), source->GetFilename());
    EXPECT_EQ(source->GetFileTarget(), data);
    EXPECT_EQ(VariableNames(data->GetTemplate()), (QStringList{"first", "second"}));
}

// ---- Configured menu entries and the toolbar choosers ----

struct MenuEntryCase
{
    const char* name;
    int runOnLoad;
};

std::ostream& operator<<(std::ostream& out, const MenuEntryCase& c)
{
    return out << c.name;
}

class TemplateCommandsMenuEntry : public TemplateCommandsFixture, public ::testing::WithParamInterface<MenuEntryCase>
{
};

TEST_P(TemplateCommandsMenuEntry, BindsTheRecordToTheDocumentAndRunsItAsTheRecordSays)
{
    auto* record = new RTemplate;
    record->fName = QStringLiteral("Record");
    record->fFilename = Source("rec.bt", "uchar first;\n");
    record->fRunOnLoad = GetParam().runOnLoad;
    record->fShowEditorOnLoad = 0;
    gConfig->fTemplates.Add(record);
    TFormEdit* data = Open("a.bin", Counting(16));
    data->SetSyntaxID(3, 0);

    QAction* entry = fWindow->MenuTemplates->addAction(QStringLiteral("&Record"));
    entry->setToolTip(QStringLiteral("Record"));
    QObject::connect(entry, &QAction::triggered, fWindow, &TFormZyqEd::On_ActionMenuTemplate_triggered);
    entry->trigger();

    EXPECT_EQ(data->GetActiveTemplate(), record->fFilename);
    EXPECT_TRUE(data->IsTemplateChosen());
    EXPECT_EQ(data->GetTemplateRunDirect(), 1);
    EXPECT_EQ(data->GetSyntaxID(), 0);
    EXPECT_EQ(fWindow->IsCompileQueued(), GetParam().runOnLoad != 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(VariableNames(data->GetTemplate()), GetParam().runOnLoad ? QStringList{"first"} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(TemplateCommandsMenuEntries, TemplateCommandsMenuEntry,
                         ::testing::Values(MenuEntryCase{"RunOnLoad", 1}, MenuEntryCase{"BindOnly", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateCommandsRun, MenuEntryNamingNoRecordChangesNothing)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    data->SetSyntaxID(3, 0);
    QAction* entry = fWindow->MenuTemplates->addAction(QStringLiteral("Gone"));
    QObject::connect(entry, &QAction::triggered, fWindow, &TFormZyqEd::On_ActionMenuTemplate_triggered);
    entry->trigger();
    EXPECT_TRUE(data->GetActiveTemplate().isEmpty());
    EXPECT_EQ(data->GetSyntaxID(), 3);
    EXPECT_EQ(data->GetTemplateRunDirect(), 0);
}

TEST_F(TemplateCommandsRun, ChooserButtonsOpenTheFileBarListsUnderThemselves)
{
    FileBarPopupsDouble popups;
    fWindow->TemplateCommands()->fFileBarPopups = &popups;
    QToolButton templateButton;
    QToolButton scriptButton;
    QPushButton plainButton;
    QObject::connect(&templateButton, &QToolButton::pressed, fWindow, &TFormZyqEd::On_ButtonTemplateChoose_clicked);
    QObject::connect(&scriptButton, &QToolButton::pressed, fWindow, &TFormZyqEd::On_ButtonScriptChoose_clicked);
    QObject::connect(&plainButton, &QPushButton::pressed, fWindow, &TFormZyqEd::On_ButtonTemplateChoose_clicked);

    // Without a document only the script list opens.
    emit templateButton.pressed();
    emit scriptButton.pressed();
    ASSERT_EQ(popups.shown.size(), 1u);
    EXPECT_EQ(popups.shown[0].kind, 1);
    EXPECT_EQ(popups.shown[0].document, nullptr);
    EXPECT_EQ(popups.shown[0].anchor, &scriptButton);

    TFormEdit* data = Open("a.bin", Counting(16));
    emit templateButton.pressed();
    emit plainButton.pressed();
    ASSERT_EQ(popups.shown.size(), 2u);
    EXPECT_EQ(popups.shown[1].kind, 2);
    EXPECT_EQ(popups.shown[1].document, data);
    EXPECT_EQ(popups.shown[1].syntaxMode, data->HasTextInterface());
    EXPECT_EQ(popups.shown[1].anchor, &templateButton);
    fWindow->TemplateCommands()->fFileBarPopups = nullptr;
}

TEST_F(TemplateCommandsSources, EditFallsBackOnTheLastTemplateAndBindsItToTheCurrentDocument)
{
    TFormEdit* first = Open("a.bin", Counting(16));
    const QString path = Source("t.bt", "uchar first;\n");
    fChosen = {path};
    fWindow->ActionTemplateOpen->trigger();
    ASSERT_TRUE(gEdit && gEdit->IsTemplate());
    ASSERT_EQ(fWindow->MainSaveClose()->CloseFile(static_cast<REditPage*>(gEdit), true, false, true), 1);
    TFormEdit* second = Open("b.bin", Counting(8));
    ASSERT_TRUE(second->GetActiveTemplate().isEmpty());

    fWindow->ActionTemplateEdit->trigger();
    EXPECT_TRUE(fQuestions.empty());
    ASSERT_TRUE(gEdit && gEdit->IsTemplate());
    EXPECT_EQ(gEdit->GetFilename(), path);
    EXPECT_EQ(gEdit->GetFileTargetName(), second->GetFilename());
    EXPECT_EQ(first->GetActiveTemplate(), path);
}

TEST_F(TemplateCommandsSources, RenameFollowsTheRunTargetByExactName)
{
    TFormEdit* data = Open("a.bin", Counting(16));
    TFormEdit* exact = Open("t.bt", "uchar first;\n");
    TFormEdit* otherCase = Open("u.bt", "uchar first;\n");
    exact->SetFileTarget(data);
    const QString oldName = data->GetFilename();
    otherCase->SetFileTarget(fDir.Path("A.bin"), 0, nullptr);
    const QString newName = fDir.Path("renamed.bin");

    fWindow->TemplateCommands()->UpdateActiveScriptTemplate(oldName, newName);
    EXPECT_EQ(exact->GetFileTargetName(), newName);
    EXPECT_EQ(exact->GetFileTarget(), data);
    EXPECT_EQ(otherCase->GetFileTargetName(), fDir.Path("A.bin"));
}

// ---- The template results header's buttons ----

struct HeaderButtonCase
{
    const char* name;
    // Clicks the button or the offset menu's entry in the header.
    void (*press)(RDockHeader* header);
    Rint64 offset;      // what the new run starts at
    bool asksForOffset; // the run dialog is shown
};

std::ostream& operator<<(std::ostream& out, const HeaderButtonCase& c)
{
    return out << c.name;
}

class HeaderOffsetButtons : public TemplateCommandsFixture, public ::testing::WithParamInterface<HeaderButtonCase>
{
protected:
    // Two documents whose results came from a run at 0x200; the first is the active one.
    void SetUp() override
    {
        TemplateCommandsFixture::SetUp();
        fSource = Source("where.bt", kWhereTemplate);
        fFirst = Open("a.bin", Marked());
        fSecond = Open("b.bin", Marked());
        for (TFormEdit* document : {fFirst, fSecond}) {
            fWindow->SelectFile(static_cast<REditPage*>(document), 1);
            Choose(fSource, nullptr, 512, QStringLiteral("0x200"));
            ASSERT_EQ(fWindow->RunTemplate(1, 0), -1);
            ASSERT_TRUE(WaitIdle());
            ASSERT_EQ(document->GetTemplateStart(), 512);
        }
        fWindow->SelectFile(static_cast<REditPage*>(fFirst), 1);
        ASSERT_EQ(gEdit, fFirst);
        fList.asked.clear();
    }

    QString fSource;
    TFormEdit* fFirst = nullptr;
    TFormEdit* fSecond = nullptr;
};

TEST_P(HeaderOffsetButtons, ActOnTheirOwnDocument)
{
    const HeaderButtonCase& c = GetParam();
    Choose(fSource, nullptr, 256, QStringLiteral("0x100"));
    ASSERT_TRUE(fSecond->DockHeader->refreshButton());
    // The setup's runs printed their lines already: only a new run prints again.
    fWindow->RunEngine()->ClearOutput();
    ASSERT_TRUE(Output().isEmpty());
    c.press(fSecond->DockHeader);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(gEdit, fSecond);
    EXPECT_EQ(fSecond->GetTemplateStart(), c.offset);
    EXPECT_TRUE(Output().contains(QStringLiteral("at %1 limit").arg(c.offset))) << Output().toStdString();
    EXPECT_EQ(fList.asked.size(), c.asksForOffset ? 1u : 0u);
    EXPECT_EQ(fFirst->GetTemplateStart(), 512) << "the other document is untouched";
}

INSTANTIATE_TEST_SUITE_P(
    , HeaderOffsetButtons,
    ::testing::Values(
        HeaderButtonCase{"RefreshRunsAgainWhereItRan",
                         [](RDockHeader* header) { QTest::mouseClick(header->refreshButton(), Qt::LeftButton); }, 512,
                         false},
        HeaderButtonCase{"ChangeOffsetAsksAndRunsThere",
                         [](RDockHeader* header) { header->headerMenu()->actions().value(0)->trigger(); }, 256, true},
        HeaderButtonCase{"ClearOffsetRunsFromTheStart",
                         [](RDockHeader* header) { header->headerMenu()->actions().value(1)->trigger(); }, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

class HeaderOffsetButtonsClosing : public HeaderOffsetButtons
{
};

TEST_F(HeaderOffsetButtonsClosing, AClickAfterAQueuedCloseDoesNothing)
{
    QToolButton* refresh = fSecond->DockHeader->refreshButton();
    ASSERT_TRUE(refresh);
    QMetaObject::invokeMethod(
        fWindow, [this] { fWindow->MainSaveClose()->CloseFile(static_cast<REditPage*>(fSecond), true, false, true); },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        refresh, [refresh] { QTest::mouseClick(refresh, Qt::LeftButton); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(gEditList.contains(fSecond));
    EXPECT_FALSE(fWindow->IsCompileQueued());
    EXPECT_FALSE(fWindow->IsCompileRunning());
    EXPECT_EQ(fFirst->GetTemplateStart(), 512);
}
