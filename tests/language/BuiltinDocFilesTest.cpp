#include "DocumentRequestsSupport.h"
#include "RAppGlobals.h"
#include "RUndoStack.h"

#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

// Opening, creating, saving and closing documents from scripts and templates: what each built-in asks of the main
// window, what it does to the run's file list and target, and what it returns.

namespace {

class BuiltinDocFiles : public DocumentBuiltinFixture
{
protected:
    void SetUp() override
    {
        other = MakeDocument(QStringLiteral("other.bin"), "0123456789");
        fresh = MakeDocument(QStringLiteral("fresh.bin"), "");
    }
    std::string Quoted(const QString& path) const { return "\"" + path.toStdString() + "\""; }

    std::unique_ptr<TextDocument> other;
    std::unique_ptr<TextDocument> fresh;
};

} // namespace

TEST_F(BuiltinDocFiles, FileOpenUsesAnOpenDocumentAndAddsANewOne)
{
    requests.openable[other->fileName] = other.get();
    requests.alreadyOpen << other->fileName;
    const TemplateRun run =
        RunWith("int i = FileOpen(" + Quoted(other->fileName) + ");\nreturn i * 10 + GetFileNum();", {other.get()});
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "11");
    EXPECT_EQ(driver.compile.documents.size(), 2u) << "an open document is no new entry";
    ASSERT_EQ(requests.Count("open"), 1);
    EXPECT_EQ(requests.Last("open")->a, 0) << "the existing view by default";

    // Not yet open: the new document joins the list and, in a script, becomes the target.
    requests.alreadyOpen.clear();
    const TemplateRun second = RunWith("int i = FileOpen(" + Quoted(other->fileName) +
                                           ", 0, \"\", 1);\n"
                                           "WriteByte(0, 0x41);\nreturn i;",
                                       {});
    ASSERT_EQ(second.startResult, 0) << second.output.toStdString();
    EXPECT_EQ(ResultText(), "1");
    EXPECT_EQ(requests.Last("open")->a, 1) << "openDuplicate 1 asks for a second view";
    EXPECT_EQ(other->Bytes().left(2), "A1");
}

TEST_F(BuiltinDocFiles, FileOpenFailuresReturnANegativeStatusAndTheScriptGoesOn)
{
    const QString dir = QFileInfo(folder.Path(QStringLiteral("x"))).absolutePath();
    const QString fifo = dir + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const struct
    {
        const char* what;
        QString name;
        bool asked; // whether the main window was asked at all
    } cases[] = {
        {"a missing name", dir + QStringLiteral("/missing.bin"), true},
        {"a folder", dir, false},
        {"a pipe, which would block the window until a writer came", fifo, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = requests.Count("open");
        const TemplateRun run = RunWith("int r = FileOpen(" + Quoted(c.name) + ");\nPrintf(\"after\");\nreturn r;", {});
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_LT(std::stoi(ResultText()), 0);
        EXPECT_TRUE(run.output.contains(QStringLiteral("after")));
        EXPECT_EQ(requests.Count("open") - before, c.asked ? 1 : 0);
        EXPECT_EQ(driver.compile.documents.size(), 1u);
    }
}

TEST_F(BuiltinDocFiles, FileOpenInATemplateAsksForReadPermissionFirstAndKeepsTheTarget)
{
    requests.openable[other->fileName] = other.get();
    requests.alreadyOpen << other->fileName;
    gSuppressErrors = false;
    driver.receiver.answers.push_back({2, 0}); // deny
    const TemplateRun denied = RunWith("FileOpen(" + Quoted(other->fileName) + ");", {other.get()}, 0);
    gSuppressErrors = true;
    EXPECT_EQ(denied.startResult, -2);
    ASSERT_FALSE(driver.receiver.questions.isEmpty());
    EXPECT_TRUE(driver.receiver.questions.back().contains(QStringLiteral("is attempting to read from other files")));
    EXPECT_EQ(requests.Count("open"), 0) << "asked before the window was";

    gSuppressErrors = false;
    driver.receiver.answers.push_back({0, 0}); // allow
    const TemplateRun allowed = RunWith(
        "local int i = FileOpen(" + Quoted(other->fileName) + ");\nreturn i * 10 + GetFileNum();", {other.get()}, 0);
    gSuppressErrors = true;
    ASSERT_EQ(allowed.startResult, 0) << allowed.output.toStdString();
    EXPECT_EQ(ResultText(), "10") << "a template keeps its own document as the target";
}

TEST_F(BuiltinDocFiles, FileNewBecomesTheScriptsTargetWithoutUndoButNotATemplates)
{
    requests.created = fresh.get();
    // Undo is off for the new file while the run writes to it; the run's end gives it back.
    const TemplateRun run =
        RunWith("int i = FileNew();\nWriteByte(0, 0x41);\nreturn i * 100 + GetFileNum() * 10 + IsUndoEnabled();", {});
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "110");
    EXPECT_EQ(fresh->Bytes(), "A");
    EXPECT_NE(fresh->GetFile()->GetUndoStack(), nullptr);
    EXPECT_TRUE(fresh->GetFile()->IsModified());
    EXPECT_EQ(requests.Last("new")->text, "");

    const TemplateRun kept = RunWith("local int i = FileNew(\"Text\");\nreturn i * 10 + GetFileNum();", {}, 0);
    ASSERT_EQ(kept.startResult, 0) << kept.output.toStdString();
    EXPECT_EQ(ResultText(), "10");
    EXPECT_EQ(requests.Last("new")->text, "Text");

    requests.created = nullptr;
    const TemplateRun failed = RunWith("return FileNew();", {});
    ASSERT_EQ(failed.startResult, 0);
    EXPECT_EQ(ResultText(), "-1");
}

TEST_F(BuiltinDocFiles, FileSaveChoosesTheKindByTheNameAndGivesUndoBack)
{
    requests.created = fresh.get();
    const struct
    {
        const char* what;
        std::string call;
        int kind;
        bool ownName;
    } cases[] = {
        {"no name saves in place", "FileSave()", 0, true},
        {"another name is a save as", "FileSave(\"" + folder.Path("x.bin").toStdString() + "\")", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = RunWith("FileNew();\nWriteByte(0, 1);\nreturn " + c.call + ";", {});
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), "0");
        const DocumentRequest* save = requests.Last("save");
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->document, fresh.get());
        EXPECT_EQ(save->a, c.kind);
        EXPECT_EQ(save->text == fresh->GetFile()->GetName(), c.ownName);
        EXPECT_NE(fresh->GetFile()->GetUndoStack(), nullptr);
    }

    requests.saveStatus = -3;
    const TemplateRun failed = RunWith("return FileSave();", {});
    ASSERT_EQ(failed.startResult, 0);
    EXPECT_EQ(ResultText(), "-3");
}

TEST_F(BuiltinDocFiles, FileSaveRangeSavesOnlyARangeInsideTheFile)
{
    driver.SetData("0123456789");
    const std::string name = "\"" + folder.Path("r.bin").toStdString() + "\"";
    const struct
    {
        const char* what;
        std::string source;
        const char* result;
        Rint64 start; // -1: nothing sent
        Rint64 size;
    } cases[] = {
        {"inside", "return FileSaveRange(" + name + ", 2, 3);", "0", 2, 3},
        {"to the very end", "return FileSaveRange(" + name + ", 4, 6);", "0", 4, 6},
        {"past the end", "return FileSaveRange(" + name + ", 2, 9);", "-1", -1, 0},
        {"a negative start", "return FileSaveRange(" + name + ", -1, 2);", "-1", -1, 0},
        {"relative to the start offset", "OffsetSetStart(5);\nreturn FileSaveRange(" + name + ", 1, 2);", "0", 6, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = requests.Count("save");
        const TemplateRun run = RunWith(c.source, {});
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), c.result);
        if (c.start < 0) {
            EXPECT_EQ(requests.Count("save"), before);
            continue;
        }
        ASSERT_EQ(requests.Count("save"), before + 1);
        EXPECT_EQ(requests.Last("save")->a, 4);
        EXPECT_EQ(requests.Last("save")->b, c.start);
        EXPECT_EQ(requests.saveSizes.back(), c.size);
    }
}

TEST_F(BuiltinDocFiles, FileCloseAsksOnlyAboutChangesMadeBeforeTheRun)
{
    auto changed = MakeDocument(QStringLiteral("changed.bin"), "ab");
    changed->GetFile()->SetModified(1);
    requests.created = fresh.get();
    const struct
    {
        const char* what;
        std::string source;
        RDocumentLink* closed;
        int ask;
    } cases[] = {
        {"unchanged when the run began", "FileSelect(1);\nWriteByte(0, 5);\nFileClose();", other.get(), 0},
        {"created by the run", "FileNew();\nWriteByte(0, 5);\nFileClose();", fresh.get(), 0},
        {"changed by the user before the run", "FileSelect(2);\nFileClose();", changed.get(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = RunWith(c.source + "\nreturn GetFileNum();", {other.get(), changed.get()});
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), "-1") << "no target after the close";
        const DocumentRequest* close = requests.Last("close");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->document, c.closed);
        EXPECT_EQ(close->a, c.ask);
        EXPECT_EQ(std::count(driver.compile.documents.begin(), driver.compile.documents.end(), c.closed), 0);
    }
}

TEST_F(BuiltinDocFiles, ClosingTheRunsOwnDocumentWaitsForTheRunsEndAndATemplateMayNot)
{
    const TemplateRun script = RunWith("FileClose();\nreturn FileCount();", {});
    ASSERT_EQ(script.startResult, 0) << script.output.toStdString();
    EXPECT_EQ(driver.compile.fileClosed, 1);
    EXPECT_EQ(requests.Count("close"), 0);

    const TemplateRun temp = RunWith("FileClose();", {}, 0);
    ExpectError(temp, "Function 'FileClose' cannot be used to close the current file.");
    EXPECT_EQ(requests.Count("close"), 0);
}
