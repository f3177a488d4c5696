#include "FuzzTemplateCompile.h"

#include "RAppGlobals.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RQuickList.h"
#include "RSettings.h"
#include "RVariable.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// One scratch folder for the process; the include search and the configured folders all point into it, so a run
// never creates folders elsewhere.
struct Environment
{
    Environment()
    {
        gSuppressErrors = true;
        const QString path = folder.path() + QLatin1Char('/');
        gSettings->templateDir = path;
        gSettings->scriptDir = path;
        gSettings->templateReposDir = path;
        gSettings->scriptReposDir = path;
        gSettings->includeDirs.clear();
        mainPath = path + QStringLiteral("main.bt");
        includePath = path + QStringLiteral("inc.bt");
    }

    QTemporaryDir folder;
    QString mainPath;
    QString includePath;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

[[noreturn]] void Fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz_template_compile: %s\n%s\n", what, detail.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail("cannot write", path);
}

// Every output line of a compile, as the output panel would receive them.
struct OutputLog
{
    explicit OutputLog(RCompileConnect* bridge)
    {
        QObject::connect(bridge, &RCompileConnect::onLogOutput, bridge,
                         [this](const QString& text, int, int, int, int) { all += text; });
    }
    QString all;
};

bool HasErrorLine(const QString& output)
{
    static const QRegularExpression errorLine(QStringLiteral("\\*ERROR[^\\n]*Line -?[0-9]+"));
    return errorLine.match(output).hasMatch();
}

} // namespace

int FuzzTemplateCompile(const uint8_t* data, size_t size)
{
    Environment& env = Env();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf(char(kSplitByte));
    const QByteArray mainText = split < 0 ? input : input.left(split);
    const QByteArray includeText = split < 0 ? QByteArray() : input.mid(split + 1);
    WriteFile(env.mainPath, mainText);
    WriteFile(env.includePath, includeText);

    RCompileConnect bridge;
    OutputLog log(&bridge);
    RCompile compile;
    compile.connect = &bridge;
    const int result =
        compile.Compile(env.mainPath, 0, env.mainPath, nullptr, nullptr, 0, 0, 0, QStringList(), 0, 0, 0, 0);
    if (result != 0 && result != -1 && result != -2)
        Fail("unexpected Compile result", QString::number(result));
    if (compile.running)
        Fail("Compile left the compile running", QString());
    if (result != 0 && !HasErrorLine(log.all))
        Fail("a failed compile printed no error line", log.all);

    // The same text as a watch of the compile just made.
    RCompile watch;
    watch.connect = &bridge;
    watch.variables = std::make_unique<RQuickList>();
    auto* expression = new RVariable;
    expression->name = mainText.toStdString();
    watch.variables->Add(expression->name.c_str(), expression, true);
    const int watchResult =
        watch.Compile(QStringLiteral("watch"), 0, QString(), nullptr, &compile, 0, 0, 4, QStringList(), 0, 0, 0, 0);
    if (watchResult != 0)
        Fail("a watch compile failed as a whole", QString::number(watchResult));
    const RWatch* record = watch.GetWatch(0);
    if (!record)
        Fail("the watch has no record", QString());
    if (record->status != 0 && !record->value.startsWith(QLatin1Char('(')))
        Fail("a watch that did not parse has no error value", record->value);
    return 0;
}
