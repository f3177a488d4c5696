// Our export and import formats against the public tools that read and write them.

#include "BuildPaths.h"
#include "ExportImportFixture.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Runs a tool and gives its standard output; fails the test when it cannot run or exits with an error.
QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

bool Missing(const char* tool)
{
    if (!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
        return false;
    std::cout << "[  SKIPPED ] " << tool << " is not installed (the README's test command installs it)\n";
    return true;
}

class ExportImportPeers : public ExportImportFixture
{
protected:
    QString Export(int format, int bytesPerRow, int spaces = 1)
    {
        const QString out = fDir.Path(QStringLiteral("export%1_%2").arg(format).arg(fExports++));
        RExport exporter;
        EXPECT_EQ(0, exporter.ExportData(format, out, fSource, nullptr, 0, 0, fBytes.size(), bytesPerRow, 0, spaces, 1,
                                         0, 0));
        return out;
    }

    void SetUp() override
    {
        ExportImportFixture::SetUp();
        fBytes = RandomBytes(40 * 1024, 87);
        fSource = Open(fBytes);
        fSourceName = fFiles.back()->GetName();
    }

    QByteArray fBytes;
    RFile* fSource = nullptr;
    QString fSourceName;
    int fExports = 0;
};

TEST_F(ExportImportPeers, ObjcopyDecodesOurRecords)
{
    if (Missing("objcopy"))
        return;
    struct Case
    {
        int format;
        const char* input;
    };
    for (const Case& c :
         {Case{6, "ihex"}, Case{7, "ihex"}, Case{8, "ihex"}, Case{9, "srec"}, Case{10, "srec"}, Case{11, "srec"}}) {
        SCOPED_TRACE(c.format);
        const QString out = fDir.Path(QStringLiteral("objcopy%1.bin").arg(c.format));
        RunTool(QStringLiteral("objcopy"), {QStringLiteral("-I"), QLatin1String(c.input), QStringLiteral("-O"),
                                            QStringLiteral("binary"), Export(c.format, 32), out});
        EXPECT_TRUE(ReadAll(out) == fBytes);
    }
}

TEST_F(ExportImportPeers, SrecCatDecodesOurRecords)
{
    if (Missing("srec_cat"))
        return;
    for (int format : {6, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(format);
        const QString out = fDir.Path(QStringLiteral("srec%1.bin").arg(format));
        RunTool(QStringLiteral("srec_cat"),
                {Export(format, 16), format <= 8 ? QStringLiteral("-Intel") : QStringLiteral("-Motorola"),
                 QStringLiteral("-o"), out, QStringLiteral("-Binary")});
        EXPECT_TRUE(ReadAll(out) == fBytes);
    }
}

TEST_F(ExportImportPeers, Intel8EqualsObjcopyRecordForRecord)
{
    if (Missing("objcopy"))
        return;
    const QString out = fDir.Path(QStringLiteral("peer.hex"));
    RunTool(QStringLiteral("objcopy"), {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"),
                                        QStringLiteral("ihex"), fSourceName, out});
    EXPECT_EQ(ReadAll(out).replace("\r\n", "\n"), ReadAll(Export(6, 16)));
}

TEST_F(ExportImportPeers, TextEncodingsMatchTheirTools)
{
    if (!Missing("base64")) {
        EXPECT_EQ(RunTool(QStringLiteral("base64"), {QStringLiteral("-w"), QStringLiteral("76"), fSourceName}),
                  ReadAll(Export(15, 57)));
    }
    if (!Missing("uudecode")) {
        const QString out = fDir.Path(QStringLiteral("uu.bin"));
        RunTool(QStringLiteral("uudecode"), {QStringLiteral("-o"), out, Export(16, 45)});
        EXPECT_TRUE(ReadAll(out) == fBytes);
    }
    if (!Missing("xxd")) {
        const QString out = fDir.Path(QStringLiteral("xxd.bin"));
        RunTool(QStringLiteral("xxd"), {QStringLiteral("-r"), QStringLiteral("-p"), Export(0, 16, 0), out});
        EXPECT_TRUE(ReadAll(out) == fBytes);
    }
}

TEST_F(ExportImportPeers, SourceArraysRunAndWriteTheBytes)
{
    if (!Missing("cc")) {
        const QString program = fDir.Path(QStringLiteral("array"));
        const QString source =
            fDir.Write(QStringLiteral("array.c"), "#include <stdio.h>\n" + ReadAll(Export(3, 16)) +
                                                      "int main(void) { fwrite(hexData, 1, sizeof hexData, stdout); "
                                                      "return 0; }\n");
        RunTool(QStringLiteral("cc"), {QStringLiteral("-o"), program, source});
        EXPECT_TRUE(RunTool(program, {}) == fBytes);
    }
    if (!Missing(buildpaths::Python())) {
        const QString script = fDir.Write(QStringLiteral("array.py"), "import sys\n" + ReadAll(Export(5, 16)) +
                                                                          "sys.stdout.buffer.write(buffer)\n");
        EXPECT_TRUE(RunTool(QString::fromUtf8(buildpaths::Python()), {script}) == fBytes);
    }
}

TEST_F(ExportImportPeers, WeReadWhatTheToolsWrite)
{
    struct Case
    {
        const char* tool;
        QStringList arguments; // the source's name is added last
        int format;
    };
    const Case cases[] = {
        {"objcopy", {"-I", "binary", "-O", "ihex"}, 4},
        {"objcopy", {"-I", "binary", "-O", "srec"}, 5},
        {"base64", {"-w", "76"}, 6},
        {"uuencode", {"name"}, 7},
        {"xxd", {"-p"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        if (Missing(c.tool))
            continue;
        QByteArray text;
        QStringList arguments = c.arguments;
        if (QLatin1String(c.tool) == QLatin1String("objcopy")) {
            const QString out = fDir.Path(QStringLiteral("tool.out"));
            RunTool(QStringLiteral("objcopy"), arguments << fSourceName << out);
            text = ReadAll(out);
        } else if (QLatin1String(c.tool) == QLatin1String("uuencode")) {
            text = RunTool(QStringLiteral("uuencode"), {fSourceName, QStringLiteral("name")});
        } else {
            text = RunTool(QLatin1String(c.tool), arguments << fSourceName);
        }
        RFile* target = nullptr;
        EXPECT_EQ(0, Import(c.format, text, &target));
        EXPECT_TRUE(Bytes(target) == fBytes);
    }
}

} // namespace
