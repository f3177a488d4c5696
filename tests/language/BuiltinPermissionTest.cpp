#include "RAppGlobals.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RSettings.h"
#include "RVariable.h"
#include "ReadFunctionText.h"
#include "TemplateTestDriver.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

// What a template may do beyond its own file: the questions about reading and writing other files, the answers and
// how they are remembered, the refusal of dialogs inside read functions, and the frame's range and progress helpers.

namespace {

const QString kReadQuestion = QStringLiteral("Template 'main.bt' is attempting to read from other files. Would you "
                                             "like to give permission to this Template to access other files on your "
                                             "computer?");
const QString kWriteQuestion =
    QStringLiteral("Template 'main.bt' is attempting to write to another file in the function 'WriteByte'. Would you "
                   "like to give permission to this Template to write to other files?");

enum Answer
{
    kAllow = 0,
    kCancel = 1,
    kDeny = 2,
    kDenyAll = 3
};

// The run's own document and two others, each of its own file; the headless window answers the questions.
class BuiltinPermission : public ::testing::Test
{
protected:
    void SetUp() override
    {
        driver.SetData(QByteArray::fromHex("01020304"));
        for (int i = 0; i < 2; ++i) {
            const QString path = dir.Write(QStringLiteral("other%1.bin").arg(i), QByteArray(4, char(0x10 * (i + 1))));
            files[i].reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
            ASSERT_EQ(files[i]->Open(path, 0), 0);
            others[i] = std::make_unique<FakeDocument>(files[i].get(), path);
        }
        options.otherDocuments = {others[0].get(), others[1].get()};
        // The answers stored here stay out of the settings the other suites see.
        savedSettings = gSettings;
        settings = *gSettings;
        gSettings = &settings;
        gSuppressErrors = false;
    }
    void TearDown() override
    {
        gSuppressErrors = true;
        gSettings = savedSettings;
        RTestCompile::probe = nullptr;
    }

    TemplateRun Run(const std::string& source, int isScript = 0)
    {
        options.isScript = isScript;
        return driver.Run(QByteArray::fromStdString(source), options);
    }
    // A template run as the main window makes it: its permission word loaded before and stored after.
    TemplateRun RunStored(const std::string& source, const QString& templateName)
    {
        options.templateName = templateName;
        options.permissions = gSettings->RetrieveTemplatePermissions(TemplatePathFor(templateName));
        const TemplateRun run = Run(source);
        gSettings->UpdateTemplatePermissions(driver.TemplatePath(), driver.compile.permissions);
        return run;
    }
    QString TemplatePathFor(const QString& name) const
    {
        const QString last = driver.TemplatePath();
        return last.isEmpty() ? name : last.left(last.lastIndexOf(QLatin1Char('/')) + 1) + name;
    }
    unsigned char OtherByte(int index) const
    {
        unsigned char byte = 0;
        files[index]->ReadBytes(0, 1, &byte, 1);
        return byte;
    }

    TemplateTestDriver driver;
    TestDir dir;
    std::unique_ptr<RFile> files[2];
    std::unique_ptr<FakeDocument> others[2];
    TemplateRunOptions options;
    RSettings settings;
    RSettings* savedSettings = nullptr;
};

struct AnswerCase
{
    const char* what;
    int answer;
    const char* message; // null: the call passes
    int permissions;     // the word afterwards
};

TEST_F(BuiltinPermission, ReadQuestionAndItsAnswers)
{
    const AnswerCase cases[] = {
        {"allow", kAllow, nullptr, 0x1},
        {"deny", kDeny, "Function 'FileSelect' does not have permission to access other files in this template.", 0x2},
        {"deny all", kDenyAll, "Function 'FileSelect' does not have permission to access other files in this template.",
         0x2 | 0x4},
        {"cancel records nothing", kCancel, "Function 'FileSelect' was cancelled by the user.", 0},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        driver.receiver.boxes.clear();
        driver.receiver.answers = {{c.answer, 0}};
        const TemplateRun run = Run("local int a;\nFileSelect(1); return GetFileNum();");
        ASSERT_EQ(driver.receiver.boxes.size(), 1u);
        const MessageBoxRequest& box = driver.receiver.boxes[0];
        EXPECT_EQ(box.text, kReadQuestion);
        EXPECT_EQ(box.buttons, (QStringList{"&Allow", "&Deny", "&Deny All", "&Cancel"}));
        EXPECT_EQ(box.results, (QList<int>{0, 2, 3, 1}));
        EXPECT_EQ(driver.compile.permissions, c.permissions);
        if (c.message) {
            EXPECT_EQ(run.startResult, -2);
            EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
            ASSERT_FALSE(run.errorLines.empty());
            EXPECT_EQ(run.errorLines.back().line, 2);
        } else {
            EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        }
    }
}

TEST_F(BuiltinPermission, WriteQuestionAndItsAnswers)
{
    const AnswerCase cases[] = {
        {"allow", kAllow, nullptr, 0x1 | 0x10},
        {"deny", kDeny, "Function 'WriteByte' does not have permission to write to files in this template.",
         0x1 | 0x20},
        {"deny all", kDenyAll, "Function 'WriteByte' does not have permission to write to files in this template.",
         0x1 | 0x20 | 0x40},
        {"cancel records nothing", kCancel, "Function 'WriteByte' was cancelled by the user.", 0x1},
    };
    options.permissions = 0x1;
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        driver.receiver.boxes.clear();
        driver.receiver.answers = {{c.answer, 0}};
        files[0]->ChangeBytes(0, 1, nullptr, 0x10, -1);
        const TemplateRun run = Run("FileSelect(1);\nWriteByte(0, 0x77);");
        ASSERT_EQ(driver.receiver.boxes.size(), 1u);
        EXPECT_EQ(driver.receiver.boxes[0].text, kWriteQuestion);
        EXPECT_EQ(driver.compile.permissions, c.permissions);
        if (c.message) {
            EXPECT_EQ(run.startResult, -2);
            EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
            EXPECT_EQ(OtherByte(0), 0x10);
        } else {
            EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
            EXPECT_EQ(OtherByte(0), 0x77);
        }
    }
}

// Writing to its own document is a script's job: a template fails at once, whatever it may do with other files.
TEST_F(BuiltinPermission, TemplateWritingItsOwnDocumentFailsAtOnce)
{
    options.permissions = 0x1 | 0x10;
    const struct
    {
        const char* source;
        const char* function;
    } cases[] = {
        {"WriteByte(0, 1);", "WriteByte"},           {"FileSelect(1); FileSelect(0); WriteByte(0, 1);", "WriteByte"},
        {"InsertBytes(0, 1);", "InsertBytes"},       {"DeleteBytes(0, 1);", "DeleteBytes"},
        {"OverwriteBytes(0, 1);", "OverwriteBytes"}, {"WriteString(0, \"x\");", "WriteString"},
        {"InsertFile(\"x.bin\", 0);", "InsertFile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        driver.receiver.boxes.clear();
        const TemplateRun run = Run(c.source);
        EXPECT_EQ(run.startResult, -2);
        const std::string message = std::string("Function '") + c.function +
                                    "' cannot write to the current file in a template. Use a script instead.";
        EXPECT_TRUE(run.output.contains(QString::fromStdString(message))) << run.output.toStdString();
        EXPECT_TRUE(driver.receiver.boxes.empty());
        EXPECT_TRUE(driver.receiver.insertFiles.empty());
        EXPECT_EQ(driver.Document()->file->GetSize(), 4);
        EXPECT_FALSE(driver.Document()->file->IsModified());
    }
}

// The main window loads the word before a run and stores it after: a denial holds for the template's later runs
// without a question, and a denial for every template holds for the others too.
TEST_F(BuiltinPermission, AnswersAreRememberedForLaterRuns)
{
    const std::string source = "FileSelect(1); return 1;";
    driver.receiver.answers = {{kDeny, 0}};
    TemplateRun run = RunStored(source, QStringLiteral("main.bt"));
    EXPECT_EQ(run.startResult, -2);
    EXPECT_EQ(driver.receiver.boxes.size(), 1u);

    run = RunStored(source, QStringLiteral("main.bt"));
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains(
        QStringLiteral("Function 'FileSelect' does not have permission to access other files in this template.")));
    EXPECT_EQ(driver.receiver.boxes.size(), 1u) << "asked again";
    // Another template has not been asked yet.
    driver.receiver.answers = {{kAllow, 0}};
    run = RunStored(source, QStringLiteral("other.bt"));
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(driver.receiver.boxes.size(), 2u);
    run = RunStored(source, QStringLiteral("other.bt"));
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(driver.receiver.boxes.size(), 2u) << "asked again";

    driver.receiver.answers = {{kDenyAll, 0}};
    run = RunStored(source, QStringLiteral("third.bt"));
    EXPECT_EQ(run.startResult, -2);
    EXPECT_EQ(driver.receiver.boxes.size(), 3u);
    for (const char* name : {"third.bt", "other.bt", "fourth.bt"}) {
        SCOPED_TRACE(name);
        run = RunStored(source, QString::fromLatin1(name));
        EXPECT_EQ(run.startResult, -2);
        EXPECT_EQ(driver.compile.permissions & 0x7, 0x2 | 0x4);
    }
    EXPECT_EQ(driver.receiver.boxes.size(), 3u) << "asked again";
}

TEST_F(BuiltinPermission, ScriptsAreNeverAsked)
{
    const TemplateRun run =
        Run("FileSelect(1); WriteByte(0, 0x77); InsertBytes(0, 1); FileSelect(2); InsertFile(\"x.bin\", 0);\n"
            "FileSelect(0); WriteByte(0, 0x66); return 0;",
            1);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(driver.receiver.boxes.empty());
    EXPECT_EQ(OtherByte(0), 0x00);
    EXPECT_EQ(driver.receiver.insertFiles.size(), 1u);
    EXPECT_EQ(driver.compile.permissions, 0);
}

// A file made new and never saved needs no question to be selected or written; InsertFile reads a file named by the
// template, so it asks whatever the target is.
TEST_F(BuiltinPermission, NewFileIsExemptUnlessTheCheckIsForced)
{
    files[1]->SetNew(1);
    driver.receiver.answers = {{kDeny, 0}};
    const TemplateRun run = Run("FileSelect(2); WriteByte(0, 0x22);\nInsertFile(\"x.bin\", 0);");
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains(
        QStringLiteral("Function 'InsertFile' does not have permission to access other files in this template.")))
        << run.output.toStdString();
    ASSERT_EQ(driver.receiver.boxes.size(), 1u);
    EXPECT_EQ(driver.receiver.boxes[0].text, kReadQuestion);
    EXPECT_TRUE(driver.receiver.insertFiles.empty());
    EXPECT_EQ(OtherByte(1), 0x22);
    EXPECT_EQ(driver.compile.permissions, 0x2);
}

// With no target left there is no file to exempt: the question decides.
TEST_F(BuiltinPermission, SelectingNoFileStillAsks)
{
    driver.receiver.answers = {{kAllow, 0}};
    const TemplateRun run = Run("FileSelect(-2); return GetFileNum();");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(driver.receiver.boxes.size(), 1u);
    EXPECT_EQ(driver.compile.permissions, 0x1);
}

// Knows one template as installed from the repository.
class RepositorySettings : public RSettings
{
public:
    QString installed;
    RTemplate* FindTemplateByFilename(const QString& fileName, int expanded, int repositoryOnly) const override
    {
        static char entry;
        return fileName == installed && expanded && repositoryOnly ? reinterpret_cast<RTemplate*>(&entry) : nullptr;
    }
};

TEST_F(BuiltinPermission, RepositoryTemplatesGetTheWarning)
{
    Run("local int a;");
    RepositorySettings repository;
    repository.installed = TemplatePathFor(QStringLiteral("repo.bt"));
    gSettings = &repository;
    for (const char* name : {"repo.bt", "own.bt"}) {
        SCOPED_TRACE(name);
        driver.receiver.boxes.clear();
        driver.receiver.answers = {{kCancel, 0}};
        options.templateName = QString::fromLatin1(name);
        Run("FileSelect(1);");
        ASSERT_EQ(driver.receiver.boxes.size(), 1u);
        const QString question = QString(kReadQuestion).replace(QStringLiteral("main.bt"), options.templateName);
        const bool repository = options.templateName == QStringLiteral("repo.bt");
        EXPECT_EQ(driver.receiver.boxes[0].text.startsWith(question), true);
        EXPECT_EQ(driver.receiver.boxes[0].text.contains(QStringLiteral(
                      "\n\nWARNING: This template has been installed from the public repository and do not grant "
                      "permissions to this template unless you understand what it is trying to do.")),
                  repository);
    }
    gSettings = &settings;
}

class BuiltinPermissionReadFunction : public BuiltinPermission
{
protected:
    // The text of the variable's read function run in the given role.
    QString CallAs(const char* variable, int kind)
    {
        RVariable* found = driver.compile.FindVariable(driver.compile.variables.get(), variable, -1);
        EXPECT_NE(found, nullptr);
        if (!found)
            return QString();
        driver.compile.customFunctionKind = kind;
        const QString text = R_ReadFunctionText(&driver.compile, found);
        driver.compile.customFunctionKind = -1;
        return text;
    }
};

TEST_F(BuiltinPermissionReadFunction, DialogsAreRefusedInsideReadFunctions)
{
    const TemplateRun run = Run("string Suggest(uchar &v) { TestDialog(1); return \"shown\"; }\n"
                                "string Plain(uchar &v) { TestDialog(0); return \"shown\"; }\n"
                                "uchar a <read=Suggest>;\n"
                                "uchar b <read=Plain>;\n"
                                "TestDialog(1);\n");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    const struct
    {
        const char* what;
        const char* variable;
        int kind;
        const char* message; // null: the dialog is allowed
    } cases[] = {
        {"read, suggesting", "a", 0,
         "Cannot call 'TestDialog' inside a read function. Use StatusMessage or Warning instead."},
        {"read, plain", "b", 0, "Cannot call 'TestDialog' inside a read function."},
        {"a role without a name counts as read", "b", -1, "Cannot call 'TestDialog' inside a read function."},
        {"name", "a", 2, "Cannot call 'TestDialog' inside a name function. Use StatusMessage or Warning instead."},
        {"comment", "b", 3, "Cannot call 'TestDialog' inside a comment function."},
        {"write", "a", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.receiver.log.clear();
        const RVariable* variable = driver.compile.FindVariable(driver.compile.variables.get(), c.variable, -1);
        ASSERT_NE(variable, nullptr);
        // A function that failed is not run again until its mark is cleared.
        driver.compile.ClearCustomFunctionErrors();
        const QString text = CallAs(c.variable, c.kind);
        const QString output = driver.receiver.PlainOutput();
        if (!c.message) {
            EXPECT_EQ(text, QStringLiteral("shown")) << output.toStdString();
            continue;
        }
        EXPECT_EQ(text, QStringLiteral("(error)"));
        const QString message = QString::fromLatin1(c.message);
        EXPECT_TRUE(output.contains(message + QStringLiteral(" \n")) || output.endsWith(message) ||
                    output.contains(message + QStringLiteral("\n")))
            << output.toStdString();
    }
}

// The tool families turn a script's range into a file range with this.
TEST_F(BuiltinPermission, AdjustStartSizeForOffsetEndsAtTheDataEnd)
{
    driver.SetData(QByteArray(200, 0));
    const struct
    {
        Rint64 start;
        Rint64 size;
        Rint64 limit;
        Rint64 wantStart;
        Rint64 wantSize;
    } cases[] = {
        {0, 10, 0, 100, 10}, {50, 100, 0, 150, 50},       {10, 100, 40, 110, 30},
        {300, 5, 0, 400, 0}, {0, INT64_MAX, 0, 100, 100}, {-20, 10, 0, 80, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Rint64 start = c.start;
        Rint64 size = c.size;
        RTestCompile::probe = [&](RTestCompile* compile, _node*, RList*) {
            compile->AdjustStartSizeForOffset(start, size);
            return RVariant(4, 0);
        };
        const std::string source =
            "OffsetSetStart(100); OffsetSetLimitSize(" + std::to_string(c.limit) + "); TestProbe();";
        const TemplateRun run = Run(source, 1);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(size, c.wantSize);
    }
}

// After a long operation of its own ended the run's progress, a built-in starts it again unless it was cancelled.
TEST_F(BuiltinPermission, CheckProgressRestartsAnEndedProgress)
{
    const struct
    {
        const char* what;
        int isScript;
        bool cancelled;
        bool running;
        Rint64 total;
        Rint64 done;
    } cases[] = {
        {"template: file size, advanced to the read position", 0, false, true, 4, 2},
        {"script: no known total", 1, false, true, 0, 0},
        {"cancelled stays ended", 1, true, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool running = false;
        Rint64 total = -1;
        Rint64 done = -1;
        RTestCompile::probe = [&](RTestCompile* compile, _node*, RList*) {
            RProgress* progress = RProgress::FindProgress();
            progress->EndProgress(false);
            if (c.cancelled)
                progress->cancelState.store(1);
            compile->CheckProgress();
            running = progress->depth.load() != 0;
            total = progress->total.load();
            done = progress->position.load();
            progress->cancelState.store(0);
            return RVariant(4, 0);
        };
        const TemplateRun run = Run("uchar a[2]; TestProbe();", c.isScript);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(running, c.running);
        if (c.running) {
            EXPECT_EQ(total, c.total);
            EXPECT_EQ(done, c.done);
        }
    }
}

} // namespace
