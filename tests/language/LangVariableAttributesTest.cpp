#include "RRunMemory.h"
#include "RVariable.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

const RVariableAttributes kSet{0x40000001, 7, 3, 11, 12, 13, 14};

struct FieldCase
{
    const char* field;
    void (*change)(RVariableAttributes& values);
};

const FieldCase kFields[] = {
    {"commentRef", [](RVariableAttributes& v) { v.commentRef = -1; }},
    {"nameRef", [](RVariableAttributes& v) { v.nameRef = 0x40000002; }},
    {"disasmMode", [](RVariableAttributes& v) { v.disasmMode = 4 | 0x20; }},
    {"readFunction", [](RVariableAttributes& v) { v.readFunction = 65535; }},
    {"writeFunction", [](RVariableAttributes& v) { v.writeFunction = 1; }},
    {"sizeFunction", [](RVariableAttributes& v) { v.sizeFunction = 2; }},
    {"hiddenFunction", [](RVariableAttributes& v) { v.hiddenFunction = 3; }},
};

} // namespace

TEST(LangVariableAttributes, AVariableWithoutThemReadsTheDefaults)
{
    RVariable variable;
    EXPECT_EQ(variable.Attributes(), RVariableAttributes{});
    variable.SetAttributes(kSet);
    EXPECT_EQ(variable.Attributes(), kSet);
    variable.SetAttributes({});
    EXPECT_EQ(variable.Attributes(), RVariableAttributes{});
}

// A temporary shares the values of the variable it was read from; a change to either must not reach the other.
TEST(LangVariableAttributes, AChangeAfterSharingStaysWithTheVariableChanged)
{
    for (const FieldCase& c : kFields) {
        SCOPED_TRACE(c.field);
        RVariableAttributes changed = kSet;
        c.change(changed);

        RVariable original;
        original.SetAttributes(kSet);
        RVariable copy;
        copy.ShareAttributes(original);
        original.SetAttributes(changed);
        EXPECT_EQ(original.Attributes(), changed);
        EXPECT_EQ(copy.Attributes(), kSet);

        RVariable other;
        other.ShareAttributes(copy);
        other.SetAttributes(changed);
        EXPECT_EQ(copy.Attributes(), kSet);
        other.SetDisasmMode(9);
        EXPECT_EQ(other.Attributes().disasmMode, 9);
        EXPECT_EQ(copy.Attributes().disasmMode, kSet.disasmMode);
    }
}

TEST(LangVariableAttributes, SharingWithoutValuesDropsTheOldOnes)
{
    RVariable plain;
    RVariable variable;
    variable.SetAttributes(kSet);
    variable.ShareAttributes(plain);
    EXPECT_EQ(variable.Attributes(), RVariableAttributes{});
    variable.ShareAttributes(variable);
    EXPECT_EQ(variable.Attributes(), RVariableAttributes{});
}

// The values count against the run as the variables do, and come back when the last holder goes.
TEST(LangVariableAttributes, TheRunGetsItsMemoryBackFromTheLastHolder)
{
    const RRunMemory::Scope run;
    const Rint64 before = RRunMemory::Used();
    {
        auto original = std::make_unique<RVariable>();
        original->SetAttributes(kSet);
        const Rint64 alone = RRunMemory::Used();
        std::vector<std::unique_ptr<RVariable>> copies;
        for (int i = 0; i < 100; i++) {
            copies.push_back(std::make_unique<RVariable>());
            copies.back()->ShareAttributes(*original);
        }
        EXPECT_EQ(RRunMemory::Used() - alone, 100 * Rint64(sizeof(RVariable)));
        original.reset();
        for (const auto& copy : copies)
            EXPECT_EQ(copy->Attributes(), kSet);
    }
    EXPECT_EQ(RRunMemory::Used(), before);
}

// The members of an array of structures take their values from one declaration: one record serves them all, and a
// change to one member still gives it a record of its own.
TEST(LangVariableAttributes, VariablesGivenTheSameValuesShareOneRecord)
{
    const RVariableAttributes values{0x40000005, 0, 2, 0, 0, 21, 0};
    {
        // A record left to this thread by holders freed on others goes now, before the run counts.
        RVariable flush;
        flush.SetAttributes(values);
    }
    const RRunMemory::Scope run;
    const Rint64 before = RRunMemory::Used();
    {
        std::vector<std::unique_ptr<RVariable>> members;
        members.push_back(std::make_unique<RVariable>());
        members.back()->SetAttributes(values);
        const Rint64 first = RRunMemory::Used() - before;
        EXPECT_GT(first, Rint64(sizeof(RVariable)));
        for (int i = 1; i < 100; i++) {
            members.push_back(std::make_unique<RVariable>());
            members.back()->SetAttributes(values);
        }
        EXPECT_EQ(RRunMemory::Used() - before, first + 99 * Rint64(sizeof(RVariable)));
        members[5]->SetDisasmMode(9);
        EXPECT_EQ(members[5]->Attributes().disasmMode, 9);
        for (size_t i = 0; i < members.size(); i++)
            if (i != 5)
                EXPECT_EQ(members[i]->Attributes(), values);
    }
    EXPECT_EQ(RRunMemory::Used(), before);
}

// Variables may be freed on any thread: the holders of one set of values go on several at once.
TEST(LangVariableAttributes, HoldersOnSeveralThreadsFreeTheValuesOnce)
{
    for (int round = 0; round < 20; round++) {
        RVariable original;
        original.SetAttributes(kSet);
        std::vector<std::vector<std::unique_ptr<RVariable>>> perThread(4);
        for (auto& copies : perThread) {
            for (int i = 0; i < 50; i++) {
                copies.push_back(std::make_unique<RVariable>());
                copies.back()->ShareAttributes(original);
            }
        }
        original.SetAttributes({});
        std::vector<std::thread> threads;
        for (auto& copies : perThread)
            threads.emplace_back([&copies] { copies.clear(); });
        for (std::thread& thread : threads)
            thread.join();
    }
}
