#include "EExitException.h"
#include "ERuntimeError.h"
#include "MessageTestSupport.h"
#include "RAppGlobals.h"
#include "RFunctionList.h"
#include "RList.h"

#include <cstring>

namespace {

TEST(LangMessageBuiltins, TableLookupIsExact)
{
    struct Case
    {
        const char* name;
        bool found;
        int layoutFlag;
    } cases[] = {
        {"Exit", true, 0},  {"Terminate", true, 1}, {"exit", false, 0},
        {"EXIT", false, 0}, {"Exi", false, 0},      {"", false, 0},
    };
    for (const Case& c : cases) {
        const RFunctionEntry* entry = R_FindBaseFunction(c.name);
        ASSERT_EQ(entry != nullptr, c.found) << c.name;
        if (entry) {
            EXPECT_STREQ(entry->name, c.name);
            EXPECT_EQ(entry->category, 0);
            EXPECT_EQ(entry->layoutFlag, c.layoutFlag) << c.name;
        }
    }
    EXPECT_EQ(R_FindBaseFunction(nullptr), nullptr);
}

TEST(LangMessageBuiltins, ExtraRowsStayOutOfTheTable)
{
    static const RFunctionEntry row = {"TestOnlyRow", nullptr, 4, 0};
    R_SetExtraFunctionLookup([](const char* name) { return std::strcmp(name, "TestOnlyRow") == 0 ? &row : nullptr; });
    EXPECT_EQ(R_FindBaseFunction("TestOnlyRow"), &row);
    R_SetExtraFunctionLookup(nullptr);
    EXPECT_EQ(R_FindBaseFunction("TestOnlyRow"), nullptr);
    for (int i = 0; i < gFunctionCount; ++i)
        EXPECT_STRNE(gFunctionList[i].name, "TestOnlyRow");
}

// The built-ins run through the table, as the dispatcher calls them.
class LangMessageBuiltinsRun : public MessageFixture
{
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        savedExit = gExitCode;
        savedErrors = gErrorsOccurred;
        gExitCode = 0;
        gErrorsOccurred = false;
    }
    void TearDown() override
    {
        ClearArgs();
        gExitCode = savedExit;
        gErrorsOccurred = savedErrors;
        MessageFixture::TearDown();
    }
    void ClearArgs()
    {
        for (int i = 0; i < args.GetCount(); ++i)
            delete static_cast<RVariant*>(args.Get(i));
        args.Clear();
    }
    // Calls the named row with int arguments; returns what it threw.
    enum Outcome
    {
        kReturned,
        kExited,
        kRuntimeError
    };
    Outcome Call(const char* name, std::initializer_list<int> values)
    {
        ClearArgs();
        for (int v : values)
            args.Add(new RVariant(4, v));
        _node* call = Node(5);
        call->value = const_cast<char*>(name);
        const RFunctionEntry* entry = R_FindBaseFunction(name);
        EXPECT_NE(entry, nullptr);
        try {
            (compile.*(entry->handler))(call, &args);
        } catch (const EExitException&) {
            return kExited;
        } catch (const ERuntimeError&) {
            return kRuntimeError;
        }
        return kReturned;
    }

    RList args;
    int savedExit = 0;
    bool savedErrors = false;
};

TEST_F(LangMessageBuiltinsRun, ExitStoresTheValueAndTheExitCode)
{
    struct Case
    {
        int code;
        bool errors;
    } cases[] = {{-5, true}, {0, false}, {3, false}};
    for (const Case& c : cases) {
        gErrorsOccurred = false;
        receiver.log.clear();
        EXPECT_EQ(Call("Exit", {c.code}), kExited);
        ASSERT_NE(compile.returnValue, nullptr);
        EXPECT_EQ(compile.returnValue->type, 4);
        EXPECT_EQ(compile.returnValue->data.i, c.code);
        EXPECT_EQ(gExitCode, c.code);
        EXPECT_EQ(gErrorsOccurred, c.errors) << c.code;
        ASSERT_EQ(receiver.log.size(), 1u);
        EXPECT_TRUE(receiver.log[0].text.startsWith("Result = " + QString::number(c.code) + " ["))
            << receiver.log[0].text.toStdString();
        EXPECT_TRUE(receiver.log[0].text.endsWith("]\n"));
    }
}

TEST_F(LangMessageBuiltinsRun, ExitChecksItsArguments)
{
    EXPECT_EQ(Call("Exit", {}), kRuntimeError);
    EXPECT_EQ(receiver.PlainOutput(),
              QStringLiteral("*ERROR Line 5: Function 'Exit' requires 1 arguments, but 0 were received. \n\n"));
    EXPECT_EQ(gExitCode, 0);
}

TEST_F(LangMessageBuiltinsRun, TerminateRecordsTheRequest)
{
    compile.scriptMode = 1;
    struct Case
    {
        std::vector<int> args;
        int request;
    } cases[] = {{{1}, 2}, {{}, 2}, {{0}, 1}, {{2}, 1}, {{-1}, 1}};
    for (const Case& c : cases) {
        compile.terminateRequest = 0;
        ClearArgs();
        Outcome outcome = c.args.empty() ? Call("Terminate", {}) : Call("Terminate", {c.args[0]});
        EXPECT_EQ(outcome, kExited);
        EXPECT_EQ(compile.terminateRequest, c.request);
    }
}

TEST_F(LangMessageBuiltinsRun, TerminateOnlyInScripts)
{
    struct Case
    {
        int scriptMode;
        QString message;
    } cases[] = {
        {0, "Function 'Terminate' can only be executed in a script."},
        {2, "Function 'Terminate' can not be executed here."},
    };
    for (const Case& c : cases) {
        compile.scriptMode = c.scriptMode;
        compile.terminateRequest = 0;
        receiver.log.clear();
        EXPECT_EQ(Call("Terminate", {1}), kRuntimeError);
        EXPECT_EQ(compile.terminateRequest, 0);
        EXPECT_EQ(receiver.PlainOutput(), "*ERROR Line 5: " + c.message + " \n\n");
    }
}

} // namespace
