#include "BuiltinTestSupport.h"
#include "RAppGlobals.h"

// What a run knows about itself, and the built-ins that end or refuse a run.

namespace {

using BuiltinRunCtl = BuiltinFixture;

TEST_F(BuiltinRunCtl, RequiresVersion)
{
    const char* message = "This file requires Zyq Editor version '%s' or higher to be executed. To run this file, "
                          "download the latest version from '";
    const struct
    {
        const char* arguments;
        const char* failsAs; // null: passes
    } cases[] = {{"17", nullptr},       {"17, 0", nullptr},     {"17, 0, 1", nullptr}, {"17, -1", nullptr},
                 {"16, 9, 9", nullptr}, {"17, 0, 2", "17.0.2"}, {"17, 1", "17.1.0"},   {"18", "18.0.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const TemplateRun run = Run(std::string("return RequiresVersion(") + c.arguments + ");");
        if (!c.failsAs) {
            EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
            EXPECT_EQ(ResultText(), "0");
            continue;
        }
        ExpectError(run, QString::asprintf(message, c.failsAs).toStdString());
    }
    ExpectError(Run("RequiresVersion();"), "Function 'RequiresVersion' requires 3 arguments, but 0 were received.");
}

TEST_F(BuiltinRunCtl, ExitEndsTheRunNormallyAndMarksErrors)
{
    const TemplateRun run = Run("Exit(-1); Printf(\"not reached\");");
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("not reached"));
    EXPECT_EQ(gExitCode, -1);
    EXPECT_TRUE(gErrorsOccurred);
}

TEST_F(BuiltinRunCtl, ArgumentsAndNames)
{
    TemplateRunOptions options;
    options.arguments = {QStringLiteral("one"), QStringLiteral("tw\u00f6")};
    const BuiltinCase cases[] = {
        {"count", "return GetNumArgs();", "2"},
        {"an argument", "return GetArg(0);", "one"},
        {"a wide argument", "return GetArgW(1);", "tw\xC3\xB6"},
        {"past the end", "return GetArg(GetNumArgs());", ""},
        {"before the start", "return GetArgW(-1);", ""},
        {"script name", "return GetScriptName();", "main.bt"},
        {"no UI", "return IsNoUIMode();", "0"},
    };
    for (const BuiltinCase& c : cases)
        ExpectCase(c, 1, options);

    ExpectCase({"script file name", "return GetScriptFileNameW();", driver.TemplatePath().toStdString()});
    ExpectCase({"target file name", "return GetFileName();", driver.Document()->GetFilename().toStdString()});
    ExpectCase({"template name in a template", "return GetTemplateName();", "main.bt"}, 0);
    ExpectCase({"script names in a template", "GetScriptName();",
                "Function 'GetScriptName' can only be executed in a script.", true},
               0);
}

TEST_F(BuiltinRunCtl, TemplateNameOfAScriptIsTheDocumentsTemplate)
{
    // The run opens its document afresh, so the name is set from inside the run.
    RTestCompile::probe = [](RTestCompile* compile, _node*, RList*) {
        static_cast<FakeDocument*>(compile->targetDocument)->activeTemplate = QStringLiteral("/t/EXE.bt");
        return RVariant(4, 0);
    };
    ExpectCase({"chosen template", "TestProbe(); return GetTemplateName() + \"|\" + GetTemplateFileNameW();",
                "EXE.bt|/t/EXE.bt"});
    RTestCompile::probe = nullptr;
    ExpectCase({"no file", "FileSelect(-2); GetTemplateName();",
                "Function 'GetTemplateName' can only be executed when the script is being run on a file.", true});
}

TEST_F(BuiltinRunCtl, RequiresFileAndTerminate)
{
    ExpectCase({"with a file", "return RequiresFile();", "0"});
    ExpectCase({"without a file", "FileSelect(-2); RequiresFile();",
                "Script 'main.bt' can only be executed when the script is being run on a file.", true});
    ExpectCase({"RequiresFile is for scripts", "RequiresFile();",
                "Function 'RequiresFile' can only be executed in a script.", true},
               0);
    ExpectCase(
        {"Terminate is for scripts", "Terminate();", "Function 'Terminate' can only be executed in a script.", true},
        0);
}

} // namespace
