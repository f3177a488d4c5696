#include "PreprocTestSupport.h"

namespace {

// D1 is leaf; every further level uses the one below twice, so D<levels> doubles at each level.
QByteArray DoublingChain(int levels, const QByteArray& leaf)
{
    QByteArray source = "#define D1 " + leaf + "\n";
    for (int level = 2; level <= levels; ++level)
        source += "#define D" + QByteArray::number(level) + " D" + QByteArray::number(level - 1) + " D" +
                  QByteArray::number(level - 1) + "\n";
    return source + "D" + QByteArray::number(levels) + "\n";
}

using LangPreprocLimits = PreprocFixture;

TEST_F(LangPreprocLimits, DoublingChainFailsWithBoundedOutput)
{
    struct
    {
        const char* what;
        QByteArray leaf;
        const char* message;
    } cases[] = {
        {"plain values", "x x", "*ERROR Line 51: Error expanding #define constant. Could be a recursive definition."},
        // Every break in a value adds a line map entry, which counts too.
        {"values with line breaks", "x\\\nx",
         "*ERROR Line 52: Error expanding #define constant. Could be a recursive definition."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        receiver.log.clear();
        // Fifty levels stay within the nesting depth: only the size can stop them.
        EXPECT_EQ(Run(DoublingChain(50, c.leaf)), -2);
        EXPECT_EQ(FirstMessage(), QString::fromLatin1(c.message));
        const Rint64 used = Output().size() + Rint64(compile.lineMap.size() * sizeof(RLineMapEntry));
        EXPECT_EQ(pre.GetOutputLimit(), RPreprocessor::kMinOutputLimit);
        EXPECT_LE(used, pre.GetOutputLimit() + RPreprocessor::kMaxDirectiveLine);
    }
}

TEST_F(LangPreprocLimits, LimitFollowsTheInputSize)
{
    // 2^19 copies of "x" with blanks between: just over the smallest limit.
    const QByteArray chain = DoublingChain(19, "x x");
    struct
    {
        int padding; // bytes of comment before the chain
        int result;
    } cases[] = {{0, -2}, {20000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.padding);
        const QByteArray padding = c.padding ? "//" + QByteArray(c.padding, '-') + "\n" : QByteArray();
        ASSERT_EQ(Run(padding + chain), c.result);
        if (c.result == 0) {
            EXPECT_EQ(Output().count('x'), 1 << 19);
        }
    }
}

TEST_F(LangPreprocLimits, NestingDepthOfDefines)
{
    // A chain of single replacements: 50 levels expand, 51 are taken for recursion.
    for (int levels : {50, 51}) {
        SCOPED_TRACE(levels);
        receiver.log.clear();
        QByteArray source = "#define E1 end\n";
        for (int level = 2; level <= levels; ++level)
            source += "#define E" + QByteArray::number(level) + " E" + QByteArray::number(level - 1) + "\n";
        source += "E" + QByteArray::number(levels);
        const int result = Run(source);
        if (levels == 50) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(Output().endsWith("\nend"));
        } else {
            EXPECT_EQ(result, -2);
            EXPECT_TRUE(FirstMessage().endsWith(QStringLiteral("Could be a recursive definition.")));
        }
    }
}

} // namespace
