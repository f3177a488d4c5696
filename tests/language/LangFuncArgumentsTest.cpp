#include "ERuntimeError.h"
#include "RList.h"
#include "RNode.h"
#include "RNodeBuilders.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The argument check that built-in functions run on their evaluated arguments.

namespace {

constexpr int kInt = 4;
constexpr int kShort = 2;
constexpr int kInt64 = 6;
constexpr int kVar = RCompile::kArgVariable;
constexpr int kUtf8 = RCompile::kArgUtf8;

// One argument as the evaluator hands it over.
struct Arg
{
    enum Kind
    {
        Int,
        Text,
        LocalInt,   // reference to a local int
        LocalShort, // reference to a local short
        LocalUString,
        Temporary, // reference to a temporary int that the check must free
        NoValue,   // reference to a file variable (no value)
        Struct,    // reference to a structure
        StructValue,
    } kind;
    long long number = 0;
    const char* text = "";
};

struct ArgCase
{
    const char* what;
    std::vector<Arg> args;
    int count;
    int t[5];
    int lvalues;
    std::vector<int> types; // when not empty, the types array
    const char* error;      // null: the check passes
    std::vector<int> after; // value codes of the arguments after a passing check
};

class LangFuncArguments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = driver.compile.NewNode();
        node->kind = NODE_CALL;
        node->value = R_CopyNodeName("Fn");
        R_SetNodeLine(node, 1);
    }
    void TearDown() override
    {
        for (int i = 0; i < list.GetCount(); i++)
            delete static_cast<RVariant*>(list.Get(i));
        list.Clear();
    }

    RVariable* Owned(int type, Ruint64 flags, RVariant* value)
    {
        auto variable = std::make_unique<RVariable>();
        variable->name = "v";
        variable->flags = flags;
        variable->value = value;
        variable->typeId = static_cast<unsigned short>(type);
        owned.push_back(std::move(variable));
        return owned.back().get();
    }

    RVariant* Make(const Arg& arg)
    {
        auto reference = [](RVariable* variable) {
            auto* value = new RVariant(RVariant::kReference);
            value->data.var = variable;
            return value;
        };
        switch (arg.kind) {
        case Arg::Int:
            return new RVariant(kInt, arg.number);
        case Arg::Text: {
            auto* value = new RVariant(RVariant::kString);
            value->SetString(arg.text);
            return value;
        }
        case Arg::LocalInt:
            return reference(Owned(kInt, FLAG_LOCAL, new RVariant(kInt, arg.number)));
        case Arg::LocalShort:
            return reference(Owned(kShort, FLAG_LOCAL, new RVariant(kShort, arg.number)));
        case Arg::LocalUString: {
            auto* text = new RVariant(RVariant::kUString);
            text->SetString(arg.text);
            text->type = RVariant::kUString;
            return reference(Owned(1, FLAG_LOCAL, text));
        }
        case Arg::Temporary: {
            // The check frees it; it is not in owned.
            auto* variable = new RVariable;
            variable->flags = FLAG_LOCAL | FLAG_TEMPORARY;
            variable->value = new RVariant(kInt, arg.number);
            return reference(variable);
        }
        case Arg::NoValue:
            return reference(Owned(kInt, 0, nullptr));
        case Arg::Struct:
            return reference(Owned(kStructBaseType, FLAG_STRUCT, nullptr));
        case Arg::StructValue:
            return new RVariant(kStructBaseType);
        }
        return nullptr;
    }

    TemplateTestDriver driver;
    _node* node = nullptr;
    RList list;
    std::vector<std::unique_ptr<RVariable>> owned;
};

const ArgCase kArgCases[] = {
    {"exact count, one short",
     {{Arg::Int, 1}},
     2,
     {-1, -1, -1, -1, -1},
     0,
     {},
     "Function 'Fn' requires 2 arguments, but 1 were received.",
     {}},
    {"exact count, one over",
     {{Arg::Int, 1}, {Arg::Int, 2}},
     1,
     {-1, -1, -1, -1, -1},
     0,
     {},
     "Function 'Fn' requires 1 arguments, but 2 were received.",
     {}},
    {"at least the typed leading arguments",
     {{Arg::Int, 1}},
     -1,
     {kInt, kInt, -1, -1, -1},
     0,
     {},
     "Function 'Fn' requires at least 2 arguments but only 1 were received.",
     {}},
    {"the fifth type is optional", {}, -1, {-1, -1, -1, -1, kInt}, 0, {}, nullptr, {}},
    {"conversion to the expected code",
     {{Arg::Int, 5}, {Arg::Text, 0, "x"}},
     2,
     {kInt64, -1, -1, -1, -1},
     0,
     {},
     nullptr,
     {kInt64, RVariant::kString}},
    {"text that does not convert, counted from 1",
     {{Arg::Int, 5}, {Arg::Text, 0, "x"}},
     2,
     {kInt, kInt, -1, -1, -1},
     0,
     {},
     "For function 'Fn', argument 2 was an incompatible type.",
     {}},
    {"a reference becomes its value", {{Arg::LocalInt, 7}}, 1, {kInt64, -1, -1, -1, -1}, 0, {}, nullptr, {kInt64}},
    {"any type takes the value of a reference",
     {{Arg::LocalShort, 7}},
     1,
     {-1, -1, -1, -1, -1},
     0,
     {},
     nullptr,
     {kShort}},
    {"a temporary behind a reference is freed", {{Arg::Temporary, 3}}, 1, {-1, -1, -1, -1, -1}, 0, {}, nullptr, {kInt}},
    {"a variable without a value",
     {{Arg::NoValue}},
     1,
     {kInt, -1, -1, -1, -1},
     0,
     {},
     "For function 'Fn', argument 1 was an incompatible type.",
     {}},
    {"a structure value for any type",
     {{Arg::StructValue}},
     1,
     {-1, -1, -1, -1, -1},
     0,
     {},
     "For function 'Fn', argument 1 was an incompatible type.",
     {}},
    {"l-value wanted, constant given",
     {{Arg::Int, 3}},
     1,
     {-1, -1, -1, -1, -1},
     1,
     {},
     "For function 'Fn', argument 1 required an l-value.",
     {}},
    {"l-value given", {{Arg::LocalInt, 3}}, 1, {-1, -1, -1, -1, -1}, 1, {}, nullptr, {RVariant::kReference}},
    {"l-value of a structure",
     {{Arg::Struct}},
     1,
     {-1, -1, -1, -1, -1},
     1,
     {},
     "For function 'Fn', argument 1 was an incompatible type.",
     {}},
    {"variable mark, same code",
     {{Arg::LocalInt, 3}},
     1,
     {kVar | kInt, -1, -1, -1, -1},
     0,
     {},
     nullptr,
     {RVariant::kReference}},
    {"variable mark, other code",
     {{Arg::LocalShort, 3}},
     1,
     {kVar | kInt, -1, -1, -1, -1},
     0,
     {},
     "For function 'Fn', argument 1 was an incompatible type.",
     {}},
    {"variable mark, constant given",
     {{Arg::Int, 3}},
     1,
     {kVar | kInt, -1, -1, -1, -1},
     0,
     {},
     "For function 'Fn', argument 1 required an l-value.",
     {}},
    {"variable mark, the two char strings match",
     {{Arg::LocalUString, 0, "ab"}},
     1,
     {kVar | RVariant::kString, -1, -1, -1, -1},
     0,
     {},
     nullptr,
     {RVariant::kReference}},
    {"types array replaces t1 to t5",
     {{Arg::Int, 1}, {Arg::Int, 2}},
     2,
     {kInt, kInt, -1, -1, -1},
     0,
     {kInt64, kShort},
     nullptr,
     {kInt64, kShort}},
    {"past five arguments anything goes",
     {{Arg::Int}, {Arg::Int}, {Arg::Int}, {Arg::Int}, {Arg::Int}, {Arg::Text}},
     -1,
     {kInt64, kInt64, kInt64, kInt64, kInt64},
     0,
     {},
     nullptr,
     {kInt64, kInt64, kInt64, kInt64, kInt64, RVariant::kString}},
};

TEST_F(LangFuncArguments, CheckArgumentsTable)
{
    for (const ArgCase& c : kArgCases) {
        SCOPED_TRACE(c.what);
        TearDown();
        owned.clear();
        driver.receiver.log.clear();
        for (const Arg& arg : c.args)
            list.Add(Make(arg));
        const int* types = c.types.empty() ? nullptr : c.types.data();
        if (c.error) {
            EXPECT_THROW(driver.compile.CheckArguments(node, &list, types, c.count, c.t[0], c.t[1], c.t[2], c.t[3],
                                                       c.t[4], c.lvalues),
                         ERuntimeError);
            EXPECT_TRUE(driver.receiver.PlainOutput().contains(QString::fromLatin1(c.error)))
                << driver.receiver.PlainOutput().toStdString();
            // A failed check leaves the temporaries for the caller's argument cleanup.
            continue;
        }
        EXPECT_EQ(driver.compile.CheckArguments(node, &list, types, c.count, c.t[0], c.t[1], c.t[2], c.t[3], c.t[4],
                                                c.lvalues),
                  0);
        ASSERT_EQ(list.GetCount(), int(c.after.size()));
        for (int i = 0; i < list.GetCount(); i++)
            EXPECT_EQ(static_cast<RVariant*>(list.Get(i))->type, c.after[size_t(i)]) << "argument " << i + 1;
    }
}

TEST_F(LangFuncArguments, ConvertedValuesKeepTheirNumbers)
{
    list.Add(Make({Arg::LocalInt, -7}));
    list.Add(Make({Arg::Int, 300}));
    driver.compile.CheckArguments(node, &list, nullptr, 2, kInt64, 1, -1, -1, -1, 0);
    EXPECT_EQ(static_cast<RVariant*>(list.Get(0))->data.q, -7);
    EXPECT_EQ(static_cast<RVariant*>(list.Get(1))->data.uc, 300 & 0xFF);
    // The local behind the reference is untouched.
    EXPECT_EQ(owned[0]->value->type, kInt);
    EXPECT_EQ(owned[0]->value->data.i, -7);
}

TEST_F(LangFuncArguments, Utf8MarkDecodesText)
{
    const struct
    {
        int code;
        int units;
    } cases[] = {{RVariant::kWString | kUtf8, 1}, {RVariant::kWString, 2}};
    for (const auto& c : cases) {
        TearDown();
        list.Add(Make({Arg::Text, 0, "\xC3\xA9"}));
        driver.compile.CheckArguments(node, &list, nullptr, 1, c.code, -1, -1, -1, -1, 0);
        const auto* value = static_cast<RVariant*>(list.Get(0));
        ASSERT_EQ(value->type, RVariant::kWString);
        EXPECT_EQ(value->WStrlen(), c.units) << c.code;
    }
}

} // namespace
