#include "BuildPaths.h"
#include "FormBeautify.h"
#include "RBeautify.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The engines against the command-line tools of the same libraries, with the default option texts of each mode: the
// tools' output (or their verdict on ours) must agree byte for byte, or value for value.

namespace {

constexpr int kUtf8 = 20;

struct ToolRun
{
    bool ran = false;
    int exitCode = -1;
    QByteArray out;
};

class BeautifyPeers : public ::testing::Test
{
protected:
    void SetUp() override { RBeautify::SetLibraryFolder(QString::fromUtf8(buildpaths::BeautifyEngines()), true); }

    // The tool's output for the input; a missing tool fails the test by its name.
    static ToolRun Tool(const QString& program, const QStringList& arguments, const QByteArray& input)
    {
        ToolRun run;
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            ADD_FAILURE() << "missing tool: " << program.toStdString() << " (see the README's test command)";
            return run;
        }
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForStarted(60000)) {
            ADD_FAILURE() << program.toStdString() << " did not start";
            return run;
        }
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(120000);
        run.ran = true;
        run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
        return run;
    }

    static QByteArray Ours(int mode, const QString& options, const QByteArray& input)
    {
        RBeautify beautify;
        beautify.SetOptions(options);
        QByteArray text = input;
        text.append(2, '\0');
        Rint64 size = 0;
        std::unique_ptr<char[]> result(beautify.BeautifyString(mode, kUtf8, 0, text.constData(), input.size(), &size));
        EXPECT_TRUE(result) << "mode " << mode;
        return result ? QByteArray(result.get(), qsizetype(size)) : QByteArray();
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(fDir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir fDir;
};

TEST_F(BeautifyPeers, CLikeModesMatchArtisticStyle)
{
    const std::pair<int, QByteArray> samples[] = {
        {0, "#include <stdio.h>\n#define M(a) \\\n(a+1)\nint *f(int &r,char*p){switch(r){case 1:return 0;}\n"
            "if(r>1&&p){for(int i=0;i<3;i++){r+=i;}}else{r=2;}\nreturn p;}\n"},
        {1, "namespace N{class A{public int F(int x){if(x>1)return x;else{return 0;}}}}\n"},
        {3, "class A{int f(int x){if(x>1)return x;while(x<3){x++;}return 0;}}\n"},
        {4, "function f(a,b){if(a>b){return a;}else return b;}\nvar x={a:1,b:[1,2]};\n"},
        {6, "@interface A : NSObject\n-(int)f:(int)x with:(int)y;\n@end\n@implementation A\n"
            "-(int)f:(int)x with:(int)y{if(x){return y;}return 0;}\n@end\n"},
    };
    for (const auto& [mode, sample] : samples) {
        SCOPED_TRACE(mode);
        const QString options = TFormBeautify::fOptions.fDefaultOptions[mode];
        const QString file = Write(QStringLiteral("options%1.astylerc").arg(mode), options.toUtf8());
        const ToolRun peer = Tool("astyle", {"--options=" + file}, sample);
        if (!peer.ran)
            return;
        EXPECT_EQ(peer.exitCode, 0);
        const QByteArray ours = Ours(mode, options, sample);
        EXPECT_NE(ours, sample);
        EXPECT_EQ(ours.toStdString(), peer.out.toStdString());
    }
}

TEST_F(BeautifyPeers, HtmlMatchesTidyWithTheExpandedOptions)
{
    const QByteArray sample = "<html><head><title>t</title></head><body><div><p>one<p>two &amp; three<br>"
                              "<span></span><ul><li>a<li>b</ul></div></body></html>\n";
    const QString options = TFormBeautify::fOptions.fDefaultOptions[RBeautify::kModeHTML];
    // Tidy's configuration files write "name: value"; a bare name switches the option on.
    QByteArray config;
    QString name, value, value2;
    for (const QString& line : RBeautify::ExpandHTMLOptions(options).split('\n')) {
        if (RBeautify::ParseLine(line, &name, &value, &value2))
            config += (name + ": " + (value.isEmpty() ? QStringLiteral("yes") : value) + "\n").toUtf8();
    }
    const ToolRun peer = Tool("tidy", {"-q", "-config", Write("tidy.cfg", config)}, sample);
    if (!peer.ran)
        return;
    EXPECT_LT(peer.exitCode, 2);
    EXPECT_EQ(Ours(RBeautify::kModeHTML, options, sample).toStdString(), peer.out.toStdString());
}

TEST_F(BeautifyPeers, JsonKeepsItsValue)
{
    const QByteArray sample = "{\"a\":[1,2.5,-0.125,1e300,18446744073709551615],\"b\":{\"c\":\"\\u00e9\\n\",\"d\":null,"
                              "\"e\":true},\"f\":[]}";
    const QByteArray ours = Ours(RBeautify::kModeJSON, TFormBeautify::fOptions.fDefaultOptions[5], sample);
    const ToolRun check = Tool("jq", {"."}, ours);
    if (!check.ran)
        return;
    EXPECT_EQ(check.exitCode, 0);
    const ToolRun before = Tool("jq", {"-c", "-S", "."}, sample);
    const ToolRun after = Tool("jq", {"-c", "-S", "."}, ours);
    EXPECT_EQ(before.out.toStdString(), after.out.toStdString());
    EXPECT_TRUE(ours.startsWith("{\n  \"a\": [\n")) << ours.toStdString();
}

TEST_F(BeautifyPeers, XmlKeepsItsCanonicalForm)
{
    const QByteArray sample = "<?xml version=\"1.0\"?><!-- c --><r a=\"1\" b='x&amp;y'><e/><f><g>u v</g><h/></f>"
                              "<?pi data?><![CDATA[<raw>]]></r>";
    const QByteArray ours = Ours(RBeautify::kModeXML, TFormBeautify::fOptions.fDefaultOptions[7], sample);
    const ToolRun check = Tool("xmllint", {"--noout", "-"}, ours);
    if (!check.ran)
        return;
    EXPECT_EQ(check.exitCode, 0);
    const ToolRun before = Tool("xmllint", {"--noblanks", "--c14n", "-"}, sample);
    const ToolRun after = Tool("xmllint", {"--noblanks", "--c14n", "-"}, ours);
    EXPECT_FALSE(before.out.isEmpty());
    EXPECT_EQ(before.out.toStdString(), after.out.toStdString());
}

} // namespace
