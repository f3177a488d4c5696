// ImportFile, ExportFile, ExportCSV and ExportXML: what they hand the main window over the bridge, their defaults,
// and their results. The main window's side is the headless receiver's.

#include "FakeDocument.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "TemplateTestDriver.h"

#include <gtest/gtest.h>

namespace {

class BuiltinImportExport : public ::testing::Test
{
protected:
    void SetUp() override { driver.SetData(QByteArray(100, '\x5A')); }

    TemplateRun RunScript(const char* source)
    {
        TemplateRunOptions options;
        options.isScript = 1;
        return driver.Run(QByteArray(source), options);
    }

    int ReturnedInt()
    {
        int value = 0;
        EXPECT_EQ(driver.compile.GetReturnValInteger(&value), 0);
        return value;
    }

    TemplateTestDriver driver;
};

TEST_F(BuiltinImportExport, ImportFilePassesItsSettingsAndResult)
{
    struct Case
    {
        const char* call;
        int flags; // besides show errors and the settings mark
        int result;
    };
    const Case cases[] = {
        {"ImportFile(IMPORT_INTEL, \"a.hex\")", 0, 0},
        {"ImportFile(IMPORT_INTEL, \"a.hex\", 1)", 4, 5},
        {"ImportFile(IMPORT_MOTOROLA, \"a.s19\", 0, 0xFF)", 0x10 | 0xFF00, 0},
        {"ImportFile(IMPORT_HEXTEXT, \"missing.txt\")", 0, -1},
    };
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    ASSERT_EQ(0, file->Create(QStringLiteral("imported"), 0));
    FakeDocument imported(file.get(), QStringLiteral("imported"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        driver.receiver.imports.clear();
        driver.receiver.importResult = c.result;
        driver.receiver.importDocument = &imported;
        const TemplateRun run = RunScript((QByteArray("return ") + c.call + ";").constData());
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ReturnedInt(), c.result);
        ASSERT_EQ(driver.receiver.imports.size(), 1u);
        EXPECT_EQ(driver.receiver.imports[0].flags, 1 | 2 | c.flags);
    }
}

TEST_F(BuiltinImportExport, ImportFileIsForScriptsOnly)
{
    const TemplateRun run = driver.Run("ImportFile(IMPORT_INTEL, \"a.hex\");");
    EXPECT_NE(run.startResult, 0);
    EXPECT_TRUE(driver.receiver.imports.empty());
}

TEST_F(BuiltinImportExport, ExportFileDefaults)
{
    struct Case
    {
        const char* call;
        Rint64 start, size, address;
        int bytesPerRow, words, spaces, linefeeds;
    };
    const Case cases[] = {
        {"ExportFile(EXPORT_HEXTEXT, \"o.txt\")", 0, 100, 0, 16, 0, 1, 1},
        {"ExportFile(EXPORT_BASE64, \"o.b64\")", 0, 100, 0, 48, 0, 1, 1},
        {"ExportFile(EXPORT_UUENCODE, \"o.uue\", 10)", 10, 90, 0, 45, 0, 1, 1},
        {"ExportFile(EXPORT_BASE64, \"o.b64\", 0, 0, 0, 16)", 0, 100, 0, 16, 0, 1, 1},
        {"ExportFile(EXPORT_INTEL16, \"o.hex\", 4, 200, 0x100, 32, 1, 0, 0)", 4, 96, 0x100, 32, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        driver.receiver.exports.clear();
        const TemplateRun run = RunScript((QByteArray("return ") + c.call + ";").constData());
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        ASSERT_EQ(driver.receiver.exports.size(), 1u);
        const auto& request = driver.receiver.exports[0];
        EXPECT_EQ(request.start, c.start);
        EXPECT_EQ(request.size, c.size);
        EXPECT_EQ(request.address, c.address);
        EXPECT_EQ(request.bytesPerRow, c.bytesPerRow);
        EXPECT_EQ(request.words, c.words);
        EXPECT_EQ(request.spaces, c.spaces);
        EXPECT_EQ(request.linefeeds, c.linefeeds);
        EXPECT_EQ(request.document, driver.Document());
    }
}

TEST_F(BuiltinImportExport, ExportFileGivesTheExportsResult)
{
    driver.receiver.exportResult = -5;
    const TemplateRun run = RunScript("return ExportFile(EXPORT_BASE64, \"o.b64\", 0, 0, 0, 5);");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ReturnedInt(), -5);
}

TEST_F(BuiltinImportExport, TableExportsAskTheDocument)
{
    struct Case
    {
        const char* call;
        int xml;
        int answer;
    };
    for (const Case& c :
         {Case{"ExportCSV(\"r.csv\")", 0, 0}, Case{"ExportCSV(\"r.csv\")", 0, 1}, Case{"ExportXML(\"r.xml\")", 1, 1}}) {
        SCOPED_TRACE(c.call);
        FakeDocument::nextExportResult = c.answer;
        const TemplateRun run = RunScript((QByteArray("return ") + c.call + ";").constData());
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ReturnedInt(), c.answer);
        EXPECT_EQ(driver.Document()->exportedXml, c.xml);
    }
    FakeDocument::nextExportResult = 1;
}

} // namespace
