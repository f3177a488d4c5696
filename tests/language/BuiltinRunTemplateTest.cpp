#include "BuiltinTestSupport.h"
#include "RFile.h"
#include "RFileFactory.h"

// RunTemplate: the main window runs a template on the script's document while the script waits, and the script then
// sees the template's results and types. Here the headless receiver runs it with an interpreter of its own.

namespace {

class BuiltinRunTemplate : public BuiltinFixture
{
protected:
    void SetUp() override
    {
        driver.SetData(QByteArray::fromHex("0A0B0C0D"));
        templateCompile.connect = &driver.bridge;
        driver.receiver.executeTemplate = [this](RDocumentLink* document, const QString& path, int* returnValue) {
            const int compiled = templateCompile.Compile(path, 0, path, document, nullptr, 0, 0, 0, {}, 0, 0, 0, 0);
            int status = compiled == 0 ? templateCompile.Start() : compiled;
            if (status < 0)
                return status;
            templateCompile.GetReturnValInteger(returnValue);
            static_cast<FakeDocument*>(document)->templateCompile = &templateCompile;
            if (onTemplateRun)
                onTemplateRun();
            return 0;
        };
    }
    void TearDown() override
    {
        RTestCompile::probe = nullptr;
        // The script's compile may still point at the template's; both go before the document does.
        driver.compile.parent = nullptr;
        templateCompile.Clear(1);
        templateCompile.targetFile = nullptr;
        templateCompile.targetDocument = nullptr;
        templateCompile.templateDocument = nullptr;
    }

    RCompile templateCompile;
    std::function<void()> onTemplateRun;
};

const char kTemplate[] = "struct HDR { uchar a; uchar b; } hdr;\n"
                         "return hdr.a + hdr.b;\n";

TEST_F(BuiltinRunTemplate, FailsWithoutATemplateToRun)
{
    driver.AddFile("other.bt", kTemplate);
    const BuiltinCase cases[] = {
        {"no template chosen for the document", "RunTemplate();", "No template is associated with the target file.",
         true},
        {"no such template", "RunTemplate(\"nothing.bt\");", "Template file could not be found.", true},
    };
    ExpectCases(cases);
    EXPECT_TRUE(driver.receiver.executeRequests.empty());

    // The document's chosen template no longer exists.
    RTestCompile::probe = [](RTestCompile* compile, _node*, RList*) {
        static_cast<FakeDocument*>(compile->targetDocument)->activeTemplate = QStringLiteral("/nonexistent/t.bt");
        return RVariant(4, 0);
    };
    ExpectCase({"chosen template gone", "TestProbe(); RunTemplate();", "Template file could not be found.", true});

    const TemplateRun run = Run("RunTemplate(\"other.bt\");", 0);
    ExpectError(run, "Function 'RunTemplate' can only be executed in a script.");
    EXPECT_TRUE(driver.receiver.executeRequests.empty());
}

// The value the template returns is the call's result; afterwards the script declares a variable of the template's
// own structure type (named ahead as a structure, as the script cannot know it when it is parsed) and reads the
// template's results.
TEST_F(BuiltinRunTemplate, GivesTheTemplatesResultAndTypes)
{
    const QString path = driver.AddFile("hdr.bt", kTemplate);
    const TemplateRun run = Run("int r = RunTemplate(\"hdr.bt\", 1);\n"
                                "local struct HDR h;\n"
                                "h.b = 7;\n"
                                "return r * 1000 + h.b * 10 + hdr.b;\n");
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), std::to_string((0x0A + 0x0B) * 1000 + 7 * 10 + 0x0B));
    EXPECT_EQ(driver.compile.parent, &templateCompile);
    // The script holds the template's type as its own, parent or not.
    driver.compile.parent = nullptr;
    EXPECT_GE(driver.compile.FindType("HDR", 0), 0);
    ASSERT_EQ(driver.receiver.executeRequests.size(), 1u);
    const auto& request = driver.receiver.executeRequests[0];
    EXPECT_EQ(request.runType, 2);
    EXPECT_EQ(request.document, driver.Document());
    EXPECT_EQ(request.path, path);
    EXPECT_EQ(request.clearOutput, 1);
}

// With no name the document's chosen template runs.
TEST_F(BuiltinRunTemplate, RunsTheDocumentsTemplateByDefault)
{
    const QString path = driver.AddFile("chosen.bt", "return 77;");
    RTestCompile::probe = [path](RTestCompile* compile, _node*, RList*) {
        static_cast<FakeDocument*>(compile->targetDocument)->activeTemplate = path;
        return RVariant(4, 0);
    };
    ExpectCase({"chosen template", "TestProbe(); return RunTemplate();", "77"});
    ASSERT_EQ(driver.receiver.executeRequests.size(), 1u);
    EXPECT_EQ(driver.receiver.executeRequests[0].path, path);
    EXPECT_EQ(driver.receiver.executeRequests[0].clearOutput, 0);
}

// The template has reported its error; the script stops with no message of its own.
TEST_F(BuiltinRunTemplate, TemplateFailureEndsTheScriptSilently)
{
    driver.AddFile("bad.bt", "uchar a;\nAssert(0, \"broken\");\n");
    const TemplateRun run = Run("RunTemplate(\"bad.bt\");\nPrintf(\"after\");\n");
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    EXPECT_EQ(run.startResult, -2);
    EXPECT_EQ(run.output.count("*ERROR"), 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("Assertion Failed: broken"));
    EXPECT_FALSE(run.output.contains("after"));
    EXPECT_EQ(run.errorLines.size(), 1u);
}

// Documents the template opened join the script's file list, starting at position 0.
TEST_F(BuiltinRunTemplate, DocumentsOpenedByTheTemplateJoinTheFileList)
{
    TestDir dir;
    const QString otherPath = dir.Write("opened.bin", QByteArray::fromHex("FFEE"));
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    ASSERT_EQ(file->Open(otherPath, 0), 0);
    FakeDocument opened(file.get(), otherPath);
    opened.scriptPosition = 1;
    onTemplateRun = [&opened] { ScopedDocumentList::Open(&opened); };
    driver.AddFile("t.bt", "return 0;");
    ExpectCase({"file list grows", "RunTemplate(\"t.bt\"); FileSelect(FileCount() - 1); return ReadUByte();", "255"});
    EXPECT_EQ(driver.compile.documents.size(), 2u);
    driver.compile.documents.clear();
}

} // namespace
