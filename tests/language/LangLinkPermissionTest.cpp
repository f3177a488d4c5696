#include "BuildPaths.h"
#include "LinkTestSupport.h"
#include "RSettings.h"
#include "RStandardPaths.h"

#include <QMessageBox>

// Who may call into a linked library, and when the library is loaded: a template asks the user once, scripts never;
// the library is found beside the template, never in the process's current folder, and loaded only after the
// answer allowed it.

namespace {

const QString kQuestion = QStringLiteral(
    "Template '%1' is attempting to execute a function inside an external DLL. Would you like to give permission to "
    "this template to execute these type of functions?\n\nLibrary: %2");
const QString kRepositoryWarning = QStringLiteral(
    "\n\nWARNING: This template has been installed from the public repository and do not grant permissions to this "
    "template unless you understand what it is trying to do. The reason for asking special permissions should be "
    "listed in the comments at the beginning of the template file.");
const QString kDenied = QStringLiteral("Function 'add' does not have permission to execute functions inside DLLs.");
const QString kCancelled = QStringLiteral("Function 'add' was cancelled by the user.");

class LangLinkPermission : public LinkFixture
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // The question is only put when boxes may be shown.
        gSuppressErrors = false;
    }

    TemplateRun RunTemplate(const QString& name, int permissions, const QByteArray& body)
    {
        TemplateRunOptions options;
        options.templateName = name;
        options.permissions = permissions;
        return driver.Run(QByteArray(kLinkPrototypes) + body, options);
    }
    QString TemplatePath(const QString& name) const
    {
        return QFileInfo(libraryPath).absolutePath() + QLatin1Char('/') + name;
    }
};

struct AnswerCase
{
    const char* what;
    int answer;
    int startResult;
    const QString* error;
    int permissions; // the run's word afterwards
    bool loaded;
};

TEST_F(LangLinkPermission, ATemplateAsksOnceAndKeepsTheAnswerForTheRun)
{
    const AnswerCase cases[] = {
        {"allow", 0, 0, nullptr, 0x100, true},
        {"deny", 2, -2, &kDenied, 0x200, false},
        {"deny all", 3, -2, &kDenied, 0x600, false},
        {"cancel", 1, -2, &kCancelled, 0, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(markerPath);
        driver.receiver.boxes.clear();
        driver.receiver.answers = {{c.answer, 0}};
        const TemplateRun run = RunTemplate(QStringLiteral("main.bt"), 0, "add(1, 2); greet(); return add(5, 6);");
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.startResult, c.startResult) << run.output.toStdString();
        if (c.error) {
            EXPECT_TRUE(run.output.contains(*c.error)) << run.output.toStdString();
        } else {
            int value = 0;
            EXPECT_EQ(driver.compile.GetReturnValInteger(&value), 0);
            EXPECT_EQ(value, 11);
        }
        EXPECT_EQ(driver.compile.permissions, c.permissions);
        EXPECT_EQ(Loaded(), c.loaded);

        ASSERT_EQ(driver.receiver.boxes.size(), 1u);
        const MessageBoxRequest& box = driver.receiver.boxes[0];
        EXPECT_EQ(box.icon, int(QMessageBox::Question));
        EXPECT_EQ(box.text, kQuestion.arg(QStringLiteral("main.bt"), libraryPath));
        EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("&Allow"), QStringLiteral("&Deny"),
                                            QStringLiteral("&Deny All"), QStringLiteral("&Cancel")}));
        EXPECT_EQ(box.results, (QList<int>{0, 2, 3, 1}));
    }
}

TEST_F(LangLinkPermission, AnswersAreRememberedPerTemplateAndDenyAllHoldsForEveryTemplate)
{
    RSettings store;
    struct Step
    {
        const char* name;
        int answer; // -1: no question may come
        const QString* error;
    } steps[] = {
        {"a.bt", 2, &kDenied}, {"a.bt", -1, &kDenied}, {"b.bt", 0, nullptr},     {"b.bt", -1, nullptr},
        {"c.bt", 3, &kDenied}, {"b.bt", -1, &kDenied}, {"new.bt", -1, &kDenied},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        const QString name = QString::fromLatin1(step.name);
        driver.receiver.boxes.clear();
        driver.receiver.answers.clear();
        if (step.answer >= 0)
            driver.receiver.answers = {{step.answer, 0}};
        const TemplateRun run =
            RunTemplate(name, store.RetrieveTemplatePermissions(TemplatePath(name)), "return add(1, 2);");
        store.UpdateTemplatePermissions(TemplatePath(name), driver.compile.permissions);
        EXPECT_EQ(driver.receiver.boxes.size(), step.answer >= 0 ? 1u : 0u);
        EXPECT_EQ(run.startResult, step.error ? -2 : 0) << run.output.toStdString();
        if (step.error) {
            EXPECT_TRUE(run.output.contains(*step.error)) << run.output.toStdString();
        }
    }
}

TEST_F(LangLinkPermission, ScriptsAreNeverAsked)
{
    const TemplateRun run = Run("return add(1, 2);", 1);
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(driver.receiver.boxes.empty());
    EXPECT_EQ(driver.compile.permissions, 0);
}

TEST_F(LangLinkPermission, WithoutWarningsTheQuestionTakesCancel)
{
    gSuppressErrors = true;
    driver.receiver.answers = {{0, 0}};
    const TemplateRun run = Run("return add(1, 2);", 0);
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains(kCancelled)) << run.output.toStdString();
    EXPECT_TRUE(driver.receiver.boxes.empty());
    EXPECT_EQ(driver.compile.permissions, 0);
    EXPECT_FALSE(Loaded());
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

TEST_F(LangLinkPermission, ATemplateFromTheRepositoryGetsTheWarning)
{
    RepositorySettings settings;
    settings.installed = TemplatePath(QStringLiteral("repo.bt"));
    RSettings* const saved = gSettings;
    gSettings = &settings;
    for (const char* name : {"repo.bt", "own.bt"}) {
        SCOPED_TRACE(name);
        driver.receiver.boxes.clear();
        driver.receiver.answers = {{1, 0}};
        RunTemplate(QString::fromLatin1(name), 0, "add(1, 2);");
        ASSERT_EQ(driver.receiver.boxes.size(), 1u);
        const QString question = kQuestion.arg(QString::fromLatin1(name), libraryPath);
        EXPECT_EQ(driver.receiver.boxes[0].text,
                  QLatin1String(name) == QLatin1String("repo.bt") ? question + kRepositoryWarning : question);
    }
    gSettings = saved;
}

using LangLinkLoad = LangLinkPermission;

TEST_F(LangLinkLoad, NothingIsLoadedBeforeTheUserAllowedTheCall)
{
    TemplateRunOptions options;
    options.run = false;
    ASSERT_EQ(driver.Run(QByteArray(kLinkPrototypes) + "add(1, 2);", options).compileResult, 0);
    EXPECT_FALSE(Loaded());
    EXPECT_FALSE(InProcess());

    driver.receiver.answers = {{2, 0}};
    EXPECT_EQ(RunTemplate(QStringLiteral("main.bt"), 0, "add(1, 2);").startResult, -2);
    EXPECT_FALSE(Loaded());

    // Allowed, it loads at the call and not before.
    std::vector<bool> seen;
    RTestCompile::probe = [&](RTestCompile*, _node*, RList*) {
        seen.push_back(Loaded());
        return RVariant(4, 0);
    };
    driver.receiver.answers = {{0, 0}};
    const TemplateRun run = RunTemplate(QStringLiteral("main.bt"), 0, "TestProbe(); add(1, 2); TestProbe();");
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

using LangLinkSearch = LinkFixture;

// A library planted in the process's current folder must not stand in for the one beside the template.
TEST_F(LangLinkSearch, TheCurrentFolderIsNoCandidate)
{
    TestDir planted;
    QFile library(QString::fromUtf8(buildpaths::LinkTestLibrary()));
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    const QByteArray bytes = library.readAll();
    const QString plantedSame = planted.Write(QStringLiteral("liblinktest.so"), bytes);
    const QString plantedOnly = planted.Write(QStringLiteral("libplanted.so"), bytes);
    const QString savedCurrent = RStandardPaths::GetCurrentDir(false);
    RStandardPaths::SetCurrentDir(QFileInfo(plantedSame).absolutePath());

    struct
    {
        QString name;
        QString path; // empty: not found
    } cases[] = {
        {QStringLiteral("liblinktest"), libraryPath},
        {QStringLiteral("libplanted"), QString()},
        {QStringLiteral("./libplanted.so"), QString()},
        {plantedOnly, plantedOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TemplateRunOptions options;
        options.run = false;
        const TemplateRun run =
            driver.Run("#link \"" + c.name.toUtf8() + "\"\nint add(int a, int b);\n#endlink\n", options);
        if (c.path.isEmpty()) {
            EXPECT_NE(run.compileResult, 0);
            EXPECT_TRUE(run.output.contains(QStringLiteral("Could not locate file to link.")))
                << run.output.toStdString();
        } else {
            ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
            ASSERT_EQ(driver.compile.linkedFiles.size(), 1u);
            EXPECT_EQ(driver.compile.linkedFiles[0].path, c.path);
        }
    }
    RStandardPaths::SetCurrentDir(savedCurrent);
}

} // namespace
