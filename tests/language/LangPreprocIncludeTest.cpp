#include "PreprocTestSupport.h"
#include "RDataEngine.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RStandardPaths.h"

#include <QFile>
#include <sys/stat.h>

namespace {

using LangPreprocInclude = PreprocFixture;

TEST_F(LangPreprocInclude, FirstLineIncludeWithoutFinalBreakMapsBothFiles)
{
    QByteArray ten;
    for (int i = 0; i < 10; ++i)
        ten += "l" + QByteArray::number(i) + (i < 9 ? "\n" : "");
    const QString include = WriteFile(QStringLiteral("main/ten.h"), ten);

    ASSERT_EQ(Run("#include \"ten.h\"\nafter\n"), 0);
    EXPECT_EQ(Output(), ten + "\nafter\n");
    EXPECT_EQ(MapText(), QStringLiteral("1:0 1:1 1:2 1:3 1:4 1:5 1:6 1:7 1:8 1:9 0:1 0:2"));
    ASSERT_EQ(compile.includeFiles.size(), 2u);
    EXPECT_EQ(compile.includeFiles[1].fileName, include);
    EXPECT_EQ(compile.includeFiles[1].parentIndex, 0);
    EXPECT_EQ(compile.includeFiles[1].mainLine, 0);
    EXPECT_TRUE(compile.includeFiles[1].tempFileName.isEmpty());

    struct
    {
        int outputLine;
        int sourceLine;
        QString name;
    } lines[] = {{1, 0, include},
                 {10, 9, include},
                 {11, 1, compile.fileName},
                 {12, 2, compile.fileName},
                 {13, 13, QStringLiteral("unchanged")},
                 {0, 0, QStringLiteral("unchanged")}};
    for (const auto& line : lines) {
        QString name = QStringLiteral("unchanged");
        EXPECT_EQ(compile.CalculateBaseLineNumber(line.outputLine, &name), line.sourceLine) << line.outputLine;
        EXPECT_EQ(name, line.name) << line.outputLine;
    }
}

TEST_F(LangPreprocInclude, IncludeShapes)
{
    WriteFile(QStringLiteral("main/a.h"), "A");
    WriteFile(QStringLiteral("main/a2.h"), "A\n");
    WriteFile(QStringLiteral("main/n1.h"), "#include \"n2.h\"\nn1");
    WriteFile(QStringLiteral("main/n2.h"), "n2\n");
    WriteFile(QStringLiteral("main/d.h"), "#define V 7\n");
    WriteFile(QStringLiteral("main/if.h"), "#ifdef V\n");
    struct
    {
        const char* what;
        QByteArray source;
        QByteArray output;
        const char* map;
    } cases[] = {
        {"the rest of the directive line follows the include", "#include \"a.h\" tail\nnext", "A tail\nnext",
         "1:0 0:1"},
        {"an include ending in a break", "#include \"a2.h\"\nb", "A\n\nb", "1:0 1:1 0:1"},
        {"angle brackets and a stray semicolon", "#include <a.h;>\n", "A\n", "1:0 0:1"},
        {"nested includes", "m\n#include \"n1.h\"\nz", "m\nn2\n\nn1\nz", "0:0 2:0 2:1 1:1 0:2"},
        {"defines of an include hold after it", "#include \"d.h\"\nV", "\n\n7", "1:0 1:1 0:1"},
        {"a conditional may span files", "#define V\n#include \"if.h\"\nin\n#endif\n", "\n\n\nin\n\n",
         "0:0 1:0 1:1 0:2 0:3 0:4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.source), 0);
        EXPECT_EQ(Output(), c.output);
        EXPECT_EQ(MapText(), QString::fromLatin1(c.map));
    }
    Run("m\n#include \"n1.h\"\nz");
    ASSERT_EQ(compile.includeFiles.size(), 3u);
    EXPECT_EQ(compile.includeFiles[2].parentIndex, 1);
    EXPECT_EQ(compile.includeFiles[2].mainLine, 1);
    // Each includer's line counter while its include is read.
    EXPECT_EQ(compile.includeFiles[0].savedLine, 2);
    EXPECT_EQ(compile.includeFiles[1].savedLine, 1);
}

TEST_F(LangPreprocInclude, ErrorInsideIncludeNamesTheInclude)
{
    const QString include = WriteFile(QStringLiteral("main/bad.h"), "ok\n#else\n");
    EXPECT_EQ(Run("x\n#include \"bad.h\"\n"), -2);
    EXPECT_EQ(FirstMessage(),
              QStringLiteral("*ERROR (") + include + QStringLiteral(") Line 2: Unexpected #else statement."));
    // The window shows the #include in the main file first, then the line in the include.
    ASSERT_EQ(receiver.errorLines.size(), 2u);
    EXPECT_EQ(receiver.errorLines[0].fileName, compile.fileName);
    EXPECT_EQ(receiver.errorLines[0].line, 2);
    EXPECT_EQ(receiver.errorLines[1].fileName, include);
    EXPECT_EQ(receiver.errorLines[1].line, 2);
}

TEST_F(LangPreprocInclude, NestingStopsAfterThirtyTwoIncludes)
{
    for (int depth : {32, 33}) {
        SCOPED_TRACE(depth);
        receiver.log.clear();
        const QString folder = QStringLiteral("main/chain%1/").arg(depth);
        QString last;
        for (int i = 1; i <= depth; ++i) {
            const QByteArray body =
                i < depth ? "#include \"chain" + QByteArray::number(depth) + "/c" + QByteArray::number(i + 1) + ".h\"\n"
                          : QByteArray("leaf");
            last = WriteFile(folder + QStringLiteral("c%1.h").arg(i), body);
        }
        const int result = Run("#include \"chain" + QByteArray::number(depth) + "/c1.h\"\n");
        if (depth == 32) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Output(), "leaf" + QByteArray(32, '\n'));
        } else {
            EXPECT_EQ(result, -2);
            const QString parent = dir.Path(folder + QStringLiteral("c32.h"));
            EXPECT_EQ(FirstMessage(), QStringLiteral("*ERROR (") + parent +
                                          QStringLiteral(") Line 1: Include files nested too deeply. Check for "
                                                         "recursive includes."));
        }
    }
}

TEST_F(LangPreprocInclude, RecursiveIncludeStops)
{
    WriteFile(QStringLiteral("main/self.h"), "x\n#include \"self.h\"\n");
    EXPECT_EQ(Run("#include \"self.h\"\n"), -2);
    EXPECT_TRUE(
        FirstMessage().endsWith(QStringLiteral("Include files nested too deeply. Check for recursive includes.")));
}

TEST_F(LangPreprocInclude, OnlyRegularFilesAreIncluded)
{
    const QString fifo = dir.Path("main/pipe.h");
    ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
    QDir().mkpath(dir.Path("main/folder.h"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.Path("main/zero.h")));
    // Sparse: costs no disk space.
    {
        QFile big(dir.Path("main/big.h"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(RPreprocessor::kMaxIncludeSize + 1));
    }
    struct
    {
        QByteArray name;
        const char* message;
    } cases[] = {
        {"/dev/zero", "*ERROR Line 2: Could not locate include file."},
        {"pipe.h", "*ERROR Line 2: Could not locate include file."},
        {"folder.h", "*ERROR Line 2: Could not locate include file."},
        {"zero.h", "*ERROR Line 2: Could not locate include file."},
        {"big.h", "*ERROR Line 2: Include file is larger than 64 MB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.constData());
        receiver.log.clear();
        EXPECT_EQ(Run("x\n#include \"" + c.name + "\"\n"), -2);
        EXPECT_EQ(FirstMessage(), QString::fromLatin1(c.message));
    }
}

TEST_F(LangPreprocInclude, SearchOrder)
{
    RStandardPaths::SetCurrentDir(dir.Path("cwd"));
    gSettings->includeDirs =
        QStringLiteral(" \"") + dir.Path("with blank") + QStringLiteral("\"\t") + dir.Path("plain");
    compile.fileName = dir.Path("main/main.bt");
    const char* files[] = {"cwd/s0.h",    "main/s1.h",     "templates/s2.h",  "scripts/s3.h",
                           "trepos/s4.h", "srepos/s5.h",   "with blank/s6.h", "plain/s7.h",
                           "main/p.h",    "templates/p.h", "templates/q.h",   "scripts/q.h",
                           "cwd/r.h",     "main/r.h",      "srepos/t.h",      "plain/t.h"};
    for (const char* file : files)
        WriteFile(QString::fromLatin1(file), file);
    struct
    {
        const char* name;
        const char* found; // below the scratch folder; null: not found
    } cases[] = {
        {"s0.h", "cwd/s0.h"},       {"s1.h", "main/s1.h"},    {"s2.h", "templates/s2.h"},  {"s3.h", "scripts/s3.h"},
        {"s4.h", "trepos/s4.h"},    {"s5.h", "srepos/s5.h"},  {"s6.h", "with blank/s6.h"}, {"s7.h", "plain/s7.h"},
        {"p.h", "main/p.h"},        {"q.h", "templates/q.h"}, {"r.h", "cwd/r.h"},          {"t.h", "srepos/t.h"},
        {"x/../s1.h", "main/s1.h"}, {"none.h", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compile.LocateIncludeFile(QString::fromLatin1(c.name)),
                  c.found ? dir.Path(QString::fromLatin1(c.found)) : QString());
    }
    EXPECT_EQ(compile.LocateIncludeFile(dir.Path("plain/s7.h")), dir.Path("plain/s7.h"));
    RStandardPaths::SetCurrentDir(QString());
}

class FakeFile : public RFile
{
public:
    FakeFile() : RFile(kDocument) {}
    bool HasValidHandle() override { return true; }
    int ReadDataFromSource(unsigned char*, Rint64, Rint64, Rint64* got) override
    {
        *got = 0;
        return 0;
    }
    int WriteDataToSource(const unsigned char*, Rint64, Rint64, Rint64* written) override
    {
        *written = 0;
        return 0;
    }
    int OpenHandle(int, int) override { return 0; }
};

class NamedDocument : public RDocumentLink
{
public:
    QString name;
    RFile* file = nullptr;
    QByteArray shown;
    QString copyName;
    int saveResult = 0;
    int saves = 0;
    int tags = 0;

    QString GetFilename() const override { return name; }
    RFile* GetFile() const override { return file; }
    int GetEndian() const override { return 0; }
    Rint64 GetScriptPosition() const override { return 0; }
    void SetScriptPosition(Rint64) override {}
    int SaveToTempFile(int showErrors, QString* fileName) override
    {
        EXPECT_EQ(showErrors, 0);
        ++saves;
        if (saveResult != 0)
            return saveResult;
        QFile copy(copyName);
        if (!copy.open(QIODevice::WriteOnly))
            return -4;
        copy.write(shown);
        *fileName = copyName;
        return 0;
    }
    void TagUndoStack() override { ++tags; }
    RRangeList* GetTemplateRanges(int) override { return nullptr; }
    Rint64 GetCursorPos() const override { return 0; }
    Rint64 GetSelStart() const override { return 0; }
    Rint64 GetSelSize() const override { return 0; }
    int GetCharSetID() const override { return 1; }
    int ExportTemplateResults(const QString&, int) override { return 0; }
    void CheckUndoStatus(int) override {}
    void SaveUndoStatus() override {}
};

TEST_F(LangPreprocInclude, OpenDocumentWithUnsavedEditsIsReadAsShown)
{
    R_InitDataEngine();
    {
        const QString path = WriteFile(QStringLiteral("main/doc.h"), "disk");
        FakeFile file;
        NamedDocument other;
        other.name = dir.Path("main/other.h");
        NamedDocument document;
        document.name = path;
        document.file = &file;
        document.shown = "window";
        document.copyName = dir.Path("copy.tmp");
        compile.documents = {nullptr, &other, &document};
        struct
        {
            int modified;
            int saveResult;
            QByteArray output;
            int saves;
            int tags;
        } cases[] = {
            {1, 0, "window\n", 1, 1},
            {0, 0, "disk\n", 0, 0},
            {1, -3, "disk\n", 1, 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.modified * 10 - c.saveResult);
            file.SetModified(uint8_t(c.modified));
            document.saveResult = c.saveResult;
            document.saves = document.tags = 0;
            ASSERT_EQ(Run("#include \"doc.h\"\n"), 0);
            EXPECT_EQ(Output(), c.output);
            EXPECT_EQ(document.saves, c.saves);
            EXPECT_EQ(document.tags, c.tags);
            EXPECT_EQ(compile.includeFiles[1].fileName, path);
            EXPECT_EQ(compile.includeFiles[1].tempFileName, c.tags ? document.copyName : QString());
            // The copy is gone once read.
            EXPECT_FALSE(QFile::exists(document.copyName));
        }
        compile.documents.clear();
    }
    R_ShutdownDataEngine();
}

using LangPreprocLink = PreprocFixture;

TEST_F(LangPreprocLink, BlocksAreRecordedWithoutLoading)
{
    // Not a library at all: nothing may try to load it.
    const QString library = WriteFile(QStringLiteral("main/libx.so"), "not a library");
    ASSERT_EQ(Run("#link \"libx\"\nint f();\n#endlink\nint g();\n#link <libx.so> // again\n#endlink\n"), 0);
    EXPECT_EQ(Output(), QByteArray("\nint f();\n\nint g();\n // again\n\n"));
    ASSERT_EQ(compile.linkedFiles.size(), 2u);
    const RLinkFile& first = compile.linkedFiles[0];
    EXPECT_EQ(first.name, QStringLiteral("libx"));
    EXPECT_EQ(first.path, library);
    EXPECT_EQ(first.shared, 0);
    EXPECT_EQ(first.startLine, 1);
    EXPECT_EQ(first.endLine, 3);
    const RLinkFile& second = compile.linkedFiles[1];
    EXPECT_EQ(second.path, library);
    EXPECT_EQ(second.shared, 1);
    EXPECT_EQ(second.startLine, 5);
    EXPECT_EQ(second.endLine, 6);

    struct
    {
        int line;
        const RLinkFile* record;
    } lines[] = {{0, nullptr}, {1, &first}, {2, &first}, {3, &first}, {4, nullptr}, {5, &second}, {7, nullptr}};
    for (const auto& line : lines)
        EXPECT_EQ(compile.LocateLinkFile(line.line), line.record) << line.line;
    EXPECT_EQ(compile.LocateLinkFile(library), &first);
    EXPECT_FALSE(compile.IsLinkedFileOpen());
}

TEST_F(LangPreprocLink, Errors)
{
    WriteFile(QStringLiteral("main/libx.so"), "");
    QDir().mkpath(dir.Path("main/libdir.so"));
    struct
    {
        QByteArray source;
        const char* message;
    } cases[] = {
        {"#link \"libx\"\n#link \"libx\"\n",
         "*ERROR Line 2: Nested #link statements not allowed. Use #endlink to close the link file."},
        {"#link \"nolib\"\n", "*ERROR Line 1: Could not locate file to link."},
        {"#link \"libdir\"\n", "*ERROR Line 1: Could not locate file to link."},
        {"#link \"/dev/zero\"\n", "*ERROR Line 1: Could not locate file to link."},
        {"#link \"libx\"\nint f();", "*ERROR Line 2: Expecting #endlink statement. Unexpected end of file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.constData());
        receiver.log.clear();
        EXPECT_EQ(Run(c.source), -2);
        EXPECT_EQ(FirstMessage(), QString::fromLatin1(c.message));
    }
}

} // namespace
