#include "BuildPaths.h"
#include "BuiltinTestSupport.h"
#include "RBeautify.h"
#include "RFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

// Starting programs, the project request and source formatting through the real beautify engines.

namespace {

class BuiltinExec : public BuiltinFixture
{
protected:
    void SetUp() override
    {
        driver.SetData(QByteArray("data"));
        // Writes each argument after the first on a line of its own into the file the first one names.
        tool = dir.Write("args.sh", "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done "
                                    "> \"$out\"\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override { RTestCompile::probe = nullptr; }

    std::string Source(const char* format, const QString& a, const QString& b = QString())
    {
        QString text = QString::fromLatin1(format).arg(a);
        if (!b.isNull())
            text = text.arg(b);
        return text.toStdString();
    }

    TestDir dir;
    QString tool;
};

TEST_F(BuiltinExec, WaitsForTheExitCode)
{
    const BuiltinCase cases[] = {
        {"exit code stored",
         "int code = 9; int r = Exec(\"/bin/sh\", \"-c \\\"exit 3\\\"\", 1, code); "
         "return r * 100 + code;",
         "3"},
        {"missing program",
         "int code = 9; int r = Exec(\"/nonexistent/program\", \"\", 1, code); "
         "return r * 100 + code;",
         "-101"},
        {"missing program without waiting", "return Exec(\"/nonexistent/program\", \"a b\");", "-1"},
        {"no exit code variable", "return Exec(\"/bin/sh\", \"-c \\\"exit 4\\\"\", 1);", "0"},
    };
    ExpectCases(cases);
    ExpectError(Run("Exec(\"/bin/true\", \"\");", 0), "Function 'Exec' can only be executed in a script.");
    ExpectError(Run("int code; Exec(\"/bin/true\", \"\", 1, 5);"),
                "For function 'Exec', argument 4 required an l-value.");
}

// A quoted stretch with spaces is one argument without its quotes; no shell sees the text.
TEST_F(BuiltinExec, SplitsArgumentsWithoutAShell)
{
    const QString out = dir.Path("args.txt");
    ExpectCase({"arguments", Source("return Exec(\"%1\", \"%2 \\\"a b\\\"  c 'd e' $HOME;x\", 1);", tool, out), "0"});
    EXPECT_EQ(ReadAll(out), QByteArray("a b\nc\nd e\n$HOME;x\n"));
}

// Without waiting the call returns once the program has started; the program finishes on its own later.
TEST_F(BuiltinExec, StartsDetachedWithoutWaiting)
{
    const QString out = dir.Path("late.txt");
    const QString later =
        dir.Write("later.sh", QString("#!/bin/sh\nsleep 1\n\"%1\" \"%2\" done\n").arg(tool, out).toUtf8());
    QFile::setPermissions(later, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    bool existedAtReturn = true;
    RTestCompile::probe = [&](RTestCompile*, _node*, RList*) {
        existedAtReturn = QFile::exists(out);
        return RVariant(4, 0);
    };
    ExpectCase({"detached", Source("int r = Exec(\"%1\", \"\", 0); TestProbe(); return r;", later), "0"});
    EXPECT_FALSE(existedAtReturn);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(out) && waited.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(BuiltinExec, ProjectRequestsKeepTheLastOne)
{
    struct ProjectCase
    {
        const char* source;
        int opened;
        const char* name;
    };
    const ProjectCase cases[] = {
        {"ProjectOpen(\"/p/a.zpj\"); ProjectClose();", 1, ""},
        {"ProjectClose(); ProjectOpen(\"/p/b\\xC3\\xA9.zpj\");", 1, "/p/b\xC3\xA9.zpj"},
        {"return 0;", 0, ""},
    };
    for (const ProjectCase& c : cases) {
        SCOPED_TRACE(c.source);
        const TemplateRun run = Run(c.source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(driver.compile.projectOpened, c.opened);
        EXPECT_EQ(driver.compile.projectName, QString::fromUtf8(c.name));
    }
    ExpectError(Run("ProjectClose();", 0), "Function 'ProjectClose' can only be executed in a script.");
}

class BuiltinExecBeautify : public BuiltinExec
{
protected:
    void SetUp() override
    {
        BuiltinExec::SetUp();
        RBeautify::SetLibraryFolder(QString::fromUtf8(buildpaths::BeautifyEngines()), true);
    }

    QByteArray DocumentBytes() const
    {
        RFile* file = driver.Document()->GetFile();
        QByteArray bytes(int(file->GetSize()), 0);
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }
};

struct BeautifyCase
{
    const char* what;
    const char* data;
    const char* source;
    const char* result;
    const char* after; // the document afterwards
};

// Artistic Style indents the body; pugixml and RapidJSON answer for their modes.
TEST_F(BuiltinExecBeautify, ReformatsARangeOnlyWhenItChanges)
{
    const BeautifyCase cases[] = {
        {"changed range replaced", "ab\nint f()\n{\nreturn 1;\n}\n",
         "return Beautify(BEAUTIFY_MODE_C, \"style=allman\", 3, 22);", "26", "ab\nint f()\n{\n    return 1;\n}\n"},
        {"whole document by default", "{\nx;\n}\n", "return Beautify(BEAUTIFY_MODE_C, \"\");", "11", "{\n    x;\n}\n"},
        {"already formatted", "{\n    x;\n}\n", "return Beautify(BEAUTIFY_MODE_C, \"\");", "11", "{\n    x;\n}\n"},
        {"engine failure", "{\"a\": 1,}", "return Beautify(BEAUTIFY_MODE_JSON, \"\");", "-1", "{\"a\": 1,}"},
        {"range within the data window", "..{\nx;\n}\n",
         "OffsetSetStart(2); return Beautify(BEAUTIFY_MODE_C, \"\", 0);", "11", "..{\n    x;\n}\n"},
        {"json", "[1,2]", "return Beautify(BEAUTIFY_MODE_JSON, \"indent=spaces=2\");", "13", "[\n  1,\n  2\n]\n"},
        {"xml", "<a><b/></a>", "return Beautify(BEAUTIFY_MODE_XML, \"\");", "19", "<a>\n    <b />\n</a>\n"},
    };
    for (const BeautifyCase& c : cases) {
        SCOPED_TRACE(c.what);
        driver.SetData(QByteArray(c.data));
        const TemplateRun run = Run(c.source);
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), c.result);
        EXPECT_EQ(DocumentBytes(), QByteArray(c.after));
    }
}

TEST_F(BuiltinExecBeautify, ReadOnlyDocumentIsLeftAlone)
{
    driver.SetData("{\nx;\n}\n");
    RTestCompile::probe = [](RTestCompile* compile, _node*, RList*) {
        compile->targetFile->SetReadOnly(1);
        return RVariant(4, 0);
    };
    ExpectCase({"read-only", "TestProbe(); return Beautify(BEAUTIFY_MODE_C, \"\");", "-1"});
    EXPECT_EQ(DocumentBytes(), QByteArray("{\nx;\n}\n"));
    ExpectError(Run("Beautify(BEAUTIFY_MODE_C, \"\");", 0), "Function 'Beautify' can only be executed in a script.");
}

TEST_F(BuiltinExecBeautify, BeautifyStringFormatsUtf8TextAnywhere)
{
    const BuiltinCase cases[] = {
        {"formatted",
         "int e = 5; string s = BeautifyString(BEAUTIFY_MODE_C, \"{\\nu\\xC3\\xA9;\\n}\", \"\", e); "
         "return Str(\"%d:%s\", e, s);",
         "0:{\n    u\xC3\xA9;\n}"},
        {"failure",
         "int e = 5; string s = BeautifyString(BEAUTIFY_MODE_XML, \"<a>\", \"\", e); "
         "return Str(\"%d:%s\", e, s);",
         "-1:"},
        {"json with a tab",
         "int e = 5; string s = BeautifyString(BEAUTIFY_MODE_JSON, \"{\\\"a\\\":[]}\", \"indent=tab\", e); "
         "return Str(\"%d:%s\", e, s);",
         "0:{\n\t\"a\": []\n}\n"},
    };
    ExpectCases(cases);
    // Templates may use it too.
    ExpectCase({"in a template",
                "local int e = 5; local string s = BeautifyString(BEAUTIFY_MODE_C, \"{\\nx;\\n}\", \"\", e); "
                "return Str(\"%d:%s\", e, s);",
                "0:{\n    x;\n}"},
               0);
}

} // namespace
