#include "RVariableName.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct MadeFrom
{
    const char* label;
    RVariableName (*make)(const std::string& text);
};

const MadeFrom kWays[] = {
    {"literal text", [](const std::string& text) { return RVariableName(text.c_str()); }},
    {"a string", [](const std::string& text) { return RVariableName(text); }},
    {"a view", [](const std::string& text) { return RVariableName(std::string_view(text)); }},
    {"a copied buffer", [](const std::string& text) { return RVariableName(std::string(text).c_str()); }},
    {"assignment",
     [](const std::string& text) {
         RVariableName name;
         name = text;
         return name;
     }},
};

} // namespace

TEST(LangVariableName, EqualTextsShareOneCopyHoweverMade)
{
    for (const MadeFrom& first : kWays) {
        for (const MadeFrom& second : kWays) {
            SCOPED_TRACE(std::string(first.label) + " / " + second.label);
            const RVariableName a = first.make("header");
            const RVariableName b = second.make("header");
            const RVariableName other = second.make("headers");
            EXPECT_EQ(a, b);
            EXPECT_EQ(a.c_str(), b.c_str());
            EXPECT_FALSE(a == other);
            EXPECT_EQ(a, "header");
            EXPECT_EQ(other.str(), "headers");
            EXPECT_EQ(other.size(), 7u);
        }
    }
}

TEST(LangVariableName, EmptyAndTemporaryNames)
{
    const RVariableName none;
    EXPECT_TRUE(none.empty());
    EXPECT_STREQ(none.c_str(), "");
    EXPECT_EQ(RVariableName(static_cast<const char*>(nullptr)), none);
    EXPECT_EQ(RVariableName(std::string()), none);

    RVariableName temporary("__");
    EXPECT_EQ(temporary, RVariableName(std::string("__")));
    const RVariableName moved(std::move(temporary));
    EXPECT_EQ(moved, "__");
    EXPECT_TRUE(temporary.empty()); // NOLINT(bugprone-use-after-move): a moved-from name is the empty one
}

// A script builds its names in one buffer: the same address holds another text each time.
TEST(LangVariableName, AReusedAddressGivesTheTextItHoldsNow)
{
    char buffer[16] = "alpha";
    const RVariableName first(buffer);
    std::snprintf(buffer, sizeof buffer, "beta");
    const RVariableName second(buffer);
    std::snprintf(buffer, sizeof buffer, "alpha");
    const RVariableName third(buffer);
    EXPECT_EQ(first, "alpha");
    EXPECT_EQ(second, "beta");
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first, third);
}

TEST(LangVariableName, DroppedNamesLeaveTheTable)
{
    const size_t before = RVariableName::LiveCount();
    {
        std::vector<RVariableName> names;
        for (int i = 0; i < 5000; i++)
            names.emplace_back("made" + std::to_string(i));
        std::vector<RVariableName> copies = names;
        EXPECT_EQ(RVariableName::LiveCount(), before + 5000);
    }
    EXPECT_EQ(RVariableName::LiveCount(), before);

    // Made from one buffer, each name is remembered by its address until the next replaces it.
    char buffer[32];
    for (int i = 0; i < 5000; i++) {
        std::snprintf(buffer, sizeof buffer, "field%d", i);
        const RVariableName name(buffer);
        ASSERT_EQ(name, buffer);
    }
    EXPECT_LE(RVariableName::LiveCount(), before + 1);
}

TEST(LangVariableName, ThreadsShareNamesAndDropThem)
{
    const size_t before = RVariableName::LiveCount();
    constexpr int kThreads = 6;
    std::vector<RVariableName> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([t, &seen] {
            static const char* const kShared[] = {"signature", "fields", "lengths", "name"};
            std::vector<RVariableName> held;
            for (int round = 0; round < 2000; round++) {
                for (const char* text : kShared)
                    held.emplace_back(text);
                held.emplace_back("own" + std::to_string(t) + "_" + std::to_string(round % 50));
                RVariableName copy = held[held.size() / 2];
                copy = held.back();
                if (held.size() > 300)
                    held.erase(held.begin(), held.begin() + 150);
            }
            seen[size_t(t)] = RVariableName("signature");
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const RVariableName& name : seen)
        EXPECT_EQ(name.c_str(), seen[0].c_str());
    seen.clear();
    EXPECT_EQ(RVariableName::LiveCount(), before);
}
