#include "ERuntimeError.h"
#include "RCompile.h"
#include "RFile.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <unistd.h>

// The saved state of a template run (types, enum constants, variable tree) in the bookmark file's form, clearing,
// the execution context around nested evaluations, and address conversion.

namespace {

// A real run's state: three own types (an enum of three constants and two structures) and a tree three deep, with
// colours of its own on some members.
const char kStateTemplate[] = "enum <uchar> COLOR { RED, GREEN = 5, BLUE };\n"
                              "struct INNER { COLOR c; ushort w <fgcolor=cRed>; };\n"
                              "struct OUTER { uchar tag; INNER in; } o <bgcolor=cBlue>;\n"
                              "uchar tail;\n";
const char kStateBytes[] = "01 05 3412 ff";

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

QByteArray Written(const RCompile& compile, int version)
{
    MemStream out;
    EXPECT_EQ(compile.Write(out.f(), version), 0);
    return out.Bytes();
}

int ReadInto(RCompile& compile, const QByteArray& bytes, int version)
{
    MemStream in(bytes);
    return compile.Read(in.f(), version);
}

// The tree as text with every saved field, checking on the way that each child points at its parent.
void DumpTree(const RQuickList* list, const RVariable* parent, int depth, QString* out)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); i++) {
        const auto* v = static_cast<const RVariable*>(list->Get(i));
        *out += QString(2 * depth, ' ') +
                QString::asprintf("%s#%d start=%lld size=%lld count=%lld flags=%llx type=%d color=%x/%x%s\n",
                                  v->name.c_str(), v->duplicate, v->start, v->size, v->count,
                                  static_cast<unsigned long long>(v->flags), v->typeId, unsigned(v->color.fore),
                                  unsigned(v->color.back), v->parent == parent ? "" : " WRONG-PARENT");
        DumpTree(v->children, v, depth + 1, out);
    }
}

QString Tree(const RCompile& compile)
{
    QString out;
    DumpTree(compile.variables.get(), nullptr, 0, &out);
    return out;
}

int Depth(const RQuickList* list)
{
    int deepest = 0;
    for (int i = 0; list && i < list->GetCount(); i++)
        deepest = std::max(deepest, 1 + Depth(static_cast<const RVariable*>(list->Get(i))->children));
    return deepest;
}

void ExpectCleared(const RCompile& compile)
{
    EXPECT_EQ(compile.GetNumVariables(), 0);
    EXPECT_EQ(compile.GetNumTypes(), 0);
    EXPECT_TRUE(compile.enumConstants.empty());
}

// Little-endian fields of a hand-made stream.
class StreamBytes
{
public:
    StreamBytes& I16(int v) { return Put<quint16>(quint16(v)); }
    StreamBytes& I32(qint64 v) { return Put<quint32>(quint32(v)); }
    StreamBytes& I64(qint64 v) { return Put<quint64>(quint64(v)); }
    StreamBytes& Str(const char* text)
    {
        const QString s = QString::fromUtf8(text);
        I32(s.size());
        for (QChar c : s)
            I16(c.unicode());
        return *this;
    }
    // A variable record of versions 1 to 3 without children up to the child count.
    StreamBytes& OldVariable(const char* name, quint32 packedFlags, int children)
    {
        return Str(name).I64(0).I64(1).I64(-1).I32(-1).I32(packedFlags).I32(-1).I32(-1).I32(children);
    }
    // A version-6 variable record up to and including the child count.
    StreamBytes& Variable(const char* name, int children)
    {
        return Str(name).I64(0).I64(1).I64(-1).I32(-1).I64(0).I16(1).I32(-1).I32(-1).I32(children);
    }
    StreamBytes& Raw(const QByteArray& bytes)
    {
        data += bytes;
        return *this;
    }
    QByteArray data;

private:
    template <typename T> StreamBytes& Put(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian<T>(v, buf);
        data.append(buf, sizeof buf);
        return *this;
    }
};

class LangState : public ::testing::Test
{
protected:
    // Runs the state template; its compile then holds the state.
    RCompile& RunState()
    {
        driver.SetData(Hex(kStateBytes));
        const TemplateRun run = driver.Run(kStateTemplate);
        EXPECT_EQ(run.compileResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        return driver.compile;
    }

    TemplateTestDriver driver;
};

TEST_F(LangState, RoundTripAtTheCurrentVersionKeepsTypesEnumsAndTree)
{
    RCompile& source = RunState();
    ASSERT_EQ(source.GetNumTypes(), 3);
    ASSERT_EQ(Depth(source.variables.get()), 3);
    const QByteArray bytes = Written(source, RCompile::kStateVersion);

    RCompile copy;
    ASSERT_EQ(ReadInto(copy, bytes, RCompile::kStateVersion), 0);
    EXPECT_EQ(copy.CompareTypes(&source), 1);
    ASSERT_EQ(copy.enumConstants.size(), source.enumConstants.size());
    for (size_t i = 0; i < copy.enumConstants.size(); i++) {
        EXPECT_EQ(copy.enumConstants[i]->name, source.enumConstants[i]->name);
        EXPECT_EQ(copy.enumConstants[i]->typeId, source.enumConstants[i]->typeId);
        EXPECT_EQ(copy.enumConstants[i]->value.Compare(&source.enumConstants[i]->value), 0);
    }
    const RTypedef* color = copy.GetTypedef(copy.FindType("COLOR", 0));
    ASSERT_NE(color, nullptr);
    ASSERT_NE(color->enumConstants, nullptr);
    EXPECT_EQ(color->enumConstants->next->name, "GREEN");
    EXPECT_EQ(color->enumConstants->next->value.data.i & 0xFF, 5);
    EXPECT_EQ(color->fgColor, kColorUnset);
    EXPECT_TRUE(copy.FindOwnEnumConstant("BLUE"));

    const QString tree = Tree(copy);
    EXPECT_EQ(tree, Tree(source));
    EXPECT_FALSE(tree.contains("WRONG-PARENT")) << tree.toStdString();
    EXPECT_EQ(Written(copy, RCompile::kStateVersion), bytes);
}

// Each version writes the form its reader understands, and a state read at that version writes the same bytes.
class LangStateVersions : public LangState, public ::testing::WithParamInterface<int>
{
};

TEST_P(LangStateVersions, WriteReadWriteGivesTheSameBytes)
{
    const int version = GetParam();
    RCompile& source = RunState();
    const QByteArray bytes = Written(source, version);
    RCompile copy;
    ASSERT_EQ(ReadInto(copy, bytes, version), 0);
    EXPECT_EQ(Written(copy, version), bytes);
    EXPECT_EQ(copy.GetNumTypes(), version >= 2 ? 3 : 0);
    EXPECT_EQ(copy.GetNumVariables(), source.GetNumVariables());
    EXPECT_EQ(Depth(copy.variables.get()), 3);
}

INSTANTIATE_TEST_SUITE_P(LangState, LangStateVersions, ::testing::Range(1, RCompile::kStateVersion + 1));

TEST(LangStateOldVersions, Version3UnpacksTheTypeIdFromTheFlagWord)
{
    const QByteArray bytes = StreamBytes().I32(0).I32(1).OldVariable("v", 0x80000005u, 0).data;
    RCompile compile;
    ASSERT_EQ(ReadInto(compile, bytes, 3), 0);
    ASSERT_EQ(compile.GetNumVariables(), 1);
    const RVariable* v = compile.GetVariable(0);
    EXPECT_EQ(v->typeId, 5);
    EXPECT_EQ(v->flags & 0xFFFFFFFFu, 0x80000000u);
    EXPECT_EQ(v->flags >> 32, 0u);
}

TEST(LangStateOldVersions, Version2EnumConstantsHaveNoTypeId)
{
    // One enum of base type 4 with the constant A = 7, then no variables.
    StreamBytes s;
    s.I32(1).Str("E").I32(0x00800004).I32(-1).I16(0).I16(0).I64(4);
    s.I16(1).Str("A").I32(4).I32(0).I64(7).I16(0);
    s.I32(0);
    RCompile compile;
    ASSERT_EQ(ReadInto(compile, s.data, 2), 0);
    ASSERT_EQ(compile.GetNumTypes(), 1);
    const RTypedef* type = compile.GetType(0);
    EXPECT_EQ(type->name, "E");
    EXPECT_EQ(type->baseType, 4);
    EXPECT_EQ(type->flags, 0x00800000u);
    ASSERT_EQ(compile.enumConstants.size(), 1u);
    EXPECT_EQ(type->enumConstants, compile.enumConstants[0].get());
    EXPECT_EQ(compile.enumConstants[0]->typeId, 0);
    EXPECT_EQ(compile.enumConstants[0]->value.data.i, 7);
}

TEST(LangStateOldVersions, Version1HasNoTypesSection)
{
    // Read at version 2 the same bytes would take the variable count for a type count.
    const QByteArray bytes = StreamBytes().I32(1).OldVariable("v", 0x40000004u, 0).data;
    RCompile compile;
    ASSERT_EQ(ReadInto(compile, bytes, 1), 0);
    ASSERT_EQ(compile.GetNumVariables(), 1);
    EXPECT_EQ(compile.GetVariable(0)->name, "v");
    EXPECT_EQ(compile.GetVariable(0)->typeId, 4);
    EXPECT_EQ(compile.GetNumTypes(), 0);
}

TEST_F(LangState, ReadingReplacesWhatTheCompileHeld)
{
    RCompile& compile = RunState();
    ASSERT_GT(compile.GetNumVariables(), 0);
    ASSERT_EQ(ReadInto(compile, StreamBytes().I32(0).I32(1).Variable("only", 0).data, 6), 0);
    ASSERT_EQ(compile.GetNumVariables(), 1);
    EXPECT_EQ(compile.GetVariable(0)->name, "only");
    EXPECT_EQ(compile.GetNumTypes(), 0);
    EXPECT_TRUE(compile.enumConstants.empty());
}

TEST_F(LangState, ReadDropsOwnershipBitsOfTheWritingRun)
{
    // A reference would not free its children; the read tree owns all of it.
    StreamBytes s;
    s.I32(0).I32(1).Str("r").I64(0).I64(2).I64(-1).I32(-1).I64(FLAG_REFERENCE | FLAG_TEMPORARY).I16(1);
    s.I32(-1).I32(-1).I32(1).Variable("m", 0);
    RCompile compile;
    ASSERT_EQ(ReadInto(compile, s.data, 6), 0);
    EXPECT_EQ(compile.GetVariable(0)->flags & (FLAG_REFERENCE | FLAG_TEMPORARY), 0u);
}

TEST_F(LangState, CutAtEveryByteIsRefusedAndLeavesTheCompileCleared)
{
    const QByteArray bytes = Written(RunState(), RCompile::kStateVersion);
    RCompile compile;
    for (qsizetype cut = 0; cut < bytes.size(); cut++) {
        ASSERT_EQ(ReadInto(compile, StreamBytes().I32(1).OldVariable("held", 0, 0).data, 1), 0);
        SCOPED_TRACE(cut);
        EXPECT_LT(ReadInto(compile, bytes.left(cut), RCompile::kStateVersion), 0);
        ExpectCleared(compile);
    }
}

struct DamageCase
{
    const char* name;
    int version;
    QByteArray bytes;
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray Nested(int depth)
{
    StreamBytes s;
    s.I32(0).I32(1);
    for (int i = 0; i < depth; i++)
        s.Variable("n", i + 1 < depth ? 1 : 0);
    return s.data;
}

const DamageCase kDamageCases[] = {
    {"NegativeVariableCount", 6, StreamBytes().I32(0).I32(-1).data},
    {"HugeVariableCount", 6, StreamBytes().I32(0).I32(0x7FFFFFFF).Variable("v", 0).data},
    {"NegativeTypeCount", 6, StreamBytes().I32(-5).I32(0).data},
    {"MoreTypesThanAnInterpreterHolds", 6, StreamBytes().I32(65280).data},
    {"TypeCountBeyondTheStream", 6, StreamBytes().I32(1000).I32(0).data},
    {"HugeChildCount", 6, StreamBytes().I32(0).I32(1).Variable("v", 0x10000000).Variable("c", 0).data},
    {"NegativeChildCount", 6, StreamBytes().I32(0).I32(1).Variable("v", -1).data},
    {"NameLongerThanTheStream", 6, StreamBytes().I32(0).I32(1).I32(0x7FFFFFFF).I16('a').data},
    {"NegativeNameLength", 6, StreamBytes().I32(0).I32(1).I32(-2).data},
    {"UnknownEnumMarker", 6,
     StreamBytes().I32(1).Str("E").I64(0).I16(4).I32(-1).I16(0).I16(0).I64(4).I16(7).I32(0).data},
    {"EnumValueThatIsAnArray", 6,
     StreamBytes()
         .I32(1)
         .Str("E")
         .I64(0)
         .I16(4)
         .I32(-1)
         .I16(0)
         .I16(0)
         .I64(4)
         .I16(1)
         .Str("A")
         .I32(0)
         .I32(100)
         .I32(3)
         .Raw("abc")
         .I16(0)
         .I32(0)
         .data},
    {"BaseTypeOutOfRange", 6,
     StreamBytes().I32(1).Str("T").I64(0).I16(150).I32(-1).I16(0).I16(0).I64(4).I16(0).I32(0).data},
    {"ArrayLengthBelowNone", 6,
     StreamBytes().I32(1).Str("T").I64(0).I16(4).I32(-2).I16(0).I16(0).I64(4).I16(0).I32(0).data},
    {"ChildrenNestedDeeperThan1000", 6, Nested(RCompile::kMaxStateDepth + 1)},
    {"VersionTooNew", 7, StreamBytes().I32(0).I32(0).data},
    {"VersionZero", 0, StreamBytes().I32(0).data},
};

class LangStateDamage : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(LangStateDamage, IsRefusedAndLeavesTheCompileCleared)
{
    RCompile compile;
    ASSERT_EQ(ReadInto(compile, StreamBytes().I32(1).OldVariable("held", 0, 0).data, 1), 0);
    EXPECT_LT(ReadInto(compile, GetParam().bytes, GetParam().version), 0);
    ExpectCleared(compile);
}

INSTANTIATE_TEST_SUITE_P(LangState, LangStateDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LangStateLimits, NestingOfExactly1000IsRead)
{
    RCompile compile;
    ASSERT_EQ(ReadInto(compile, Nested(RCompile::kMaxStateDepth), 6), 0);
    EXPECT_EQ(Depth(compile.variables.get()), RCompile::kMaxStateDepth);
}

TEST(LangStateLimits, AStreamWithoutSizeStillAllocatesOnlyWhatArrives)
{
    // A pipe cannot tell how much follows, so a name of two thousand million units must fail as its bytes run out.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const QByteArray bytes = StreamBytes().I32(0).I32(1).I32(0x7FFFFFFF).Str("abc").data;
    ASSERT_EQ(write(fds[1], bytes.constData(), size_t(bytes.size())), bytes.size());
    close(fds[1]);
    FILE* in = fdopen(fds[0], "rb");
    ASSERT_NE(in, nullptr);
    RCompile compile;
    EXPECT_LT(compile.Read(in, 6), 0);
    ExpectCleared(compile);
    std::fclose(in);
}

// Damaged copies of a real state, replayed from a fixed seed: whatever the reader accepts it holds in full (a second
// round trip is stable), whatever it refuses leaves nothing behind.
TEST_F(LangState, MutatedStreamsReplay)
{
    const QByteArray fixture = Written(RunState(), RCompile::kStateVersion);
    std::mt19937 random(22);
    const quint32 extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 1001};
    RCompile compile;
    int accepted = 0;
    for (int round = 0; round < 3000; round++) {
        QByteArray bytes = fixture;
        const int edits = 1 + int(random() % 3);
        for (int e = 0; e < edits && !bytes.isEmpty(); e++) {
            const qsizetype at = qsizetype(random() % quint32(bytes.size()));
            switch (random() % 4) {
            case 0:
                bytes[at] = char(bytes[at] ^ char(1u << (random() % 8)));
                break;
            case 1:
                if (at + 4 <= bytes.size())
                    qToLittleEndian<quint32>(extremes[random() % std::size(extremes)], bytes.data() + at);
                break;
            case 2:
                bytes.truncate(at);
                break;
            default:
                bytes.insert(at, bytes.mid(at, qsizetype(random() % 32)));
                break;
            }
        }
        SCOPED_TRACE(round);
        if (ReadInto(compile, bytes, RCompile::kStateVersion) < 0) {
            ExpectCleared(compile);
            continue;
        }
        accepted++;
        const QByteArray again = Written(compile, RCompile::kStateVersion);
        RCompile second;
        ASSERT_EQ(ReadInto(second, again, RCompile::kStateVersion), 0);
        EXPECT_EQ(Written(second, RCompile::kStateVersion), again);
    }
    // Flipped bits in names and offsets are no damage the reader can see; the replay must have tried both paths.
    EXPECT_GT(accepted, 0);
}

TEST_F(LangState, ClearFreesEverythingARunLeft)
{
    driver.AddFile("inc.bt", "int Twice(int x) { return 2 * x; }\n");
    driver.SetData(Hex(kStateBytes));
    const QByteArray source = QByteArray("#include \"inc.bt\"\n") + kStateTemplate + "local int t = Twice(3);\n";
    ASSERT_EQ(driver.Run(source).startResult, 0);
    RCompile& compile = driver.compile;
    RLinkFile link;
    link.name = QStringLiteral("libnone");
    link.path = QStringLiteral("/nowhere/libnone.so");
    compile.linkedFiles.push_back(link);
    auto* frameLocals = new RQuickList();
    auto* local = new RVariable();
    local->name = "frameLocal";
    frameLocals->Add(local->name.c_str(), local, false);
    compile.PushFunctionVariables(frameLocals, nullptr, nullptr, nullptr);
    ASSERT_NE(compile.firstNode, nullptr);
    ASSERT_FALSE(compile.userFunctionRecords.empty());
    ASSERT_GE(compile.includeFiles.size(), 2u);

    compile.Clear(1);
    ExpectCleared(compile);
    EXPECT_EQ(compile.firstNode, nullptr);
    EXPECT_EQ(compile.GetCallStackSize(), 0);
    EXPECT_EQ(compile.locals, nullptr);
    EXPECT_TRUE(compile.userFunctionRecords.empty());
    EXPECT_TRUE(compile.includeFiles.empty());
    EXPECT_TRUE(compile.linkedFiles.empty());
    EXPECT_TRUE(compile.lineMap.empty());
    EXPECT_EQ(compile.returnValue, nullptr);
    EXPECT_TRUE(compile.fileName.isEmpty());
}

// A frame with one local of its own, as a nested evaluation that ended early would leave it.
void PushFrame(RCompile& compile)
{
    auto* frameLocals = new RQuickList();
    auto* local = new RVariable();
    local->name = "x";
    local->value = new RVariant(4, 1);
    frameLocals->Add(local->name.c_str(), local, false);
    compile.PushFunctionVariables(frameLocals, nullptr, nullptr, nullptr);
}

TEST(LangStateContext, RestorePopsTheFramesANestedEvaluationLeft)
{
    RCompile compile;
    PushFrame(compile);
    compile.position = 10;
    const RRunContext saved = compile.SaveState();
    EXPECT_EQ(saved.callDepth, 1);
    PushFrame(compile);
    PushFrame(compile);
    compile.position = 99;
    compile.RestoreState(saved);
    EXPECT_EQ(compile.GetCallStackSize(), 1);
    EXPECT_EQ(compile.locals, compile.callStack.back()->locals.get());
    EXPECT_EQ(compile.position, 10);
}

TEST(LangStateContext, NestedSavesEachRestoreTheirOwnContext)
{
    RCompile compile;
    compile.position = 1;
    const RRunContext outer = compile.SaveState();
    compile.position = 2;
    compile.scriptMode = 2;
    PushFrame(compile);
    const RRunContext inner = compile.SaveState();
    compile.position = 3;
    PushFrame(compile);
    compile.RestoreState(inner);
    EXPECT_EQ(compile.position, 2);
    EXPECT_EQ(compile.GetCallStackSize(), 1);
    compile.RestoreState(outer);
    EXPECT_EQ(compile.position, 1);
    EXPECT_EQ(compile.scriptMode, 1);
    EXPECT_EQ(compile.GetCallStackSize(), 0);
}

TEST(LangStateContext, AnErrorBetweenSaveAndRestoreStillRestores)
{
    RCompile compile;
    compile.position = 7;
    const RRunContext outer = compile.SaveState();
    try {
        // Never restored: the error skips past its restore.
        [[maybe_unused]] const RRunContext inner = compile.SaveState();
        compile.position = 8;
        PushFrame(compile);
        PushFrame(compile);
        throw ERuntimeError(QStringLiteral("stop"));
    } catch (const ERuntimeError&) {
        compile.RestoreState(outer);
    }
    EXPECT_EQ(compile.position, 7);
    EXPECT_EQ(compile.GetCallStackSize(), 0);
    EXPECT_EQ(compile.locals, nullptr);
}

struct AddressCase
{
    const char* name;
    Rint64 startingAddress;
    Rint64 offsetStart;
    Rint64 local;
    Rint64 address;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.name;
}

const AddressCase kAddressCases[] = {
    {"StartingAddress", 0x1000, 0, 0x20, 0x1020},
    {"StartingAddressAndWindow", 0x1000, 0x10, 0x20, 0x1030},
    {"NoStartingAddress", 0, 0, 0x20, 0x20},
    {"Above32Bits", 0x123400000000, 0, 0x20, 0x123400000020},
};

class LangStateAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(LangStateAddress, ConvertsBothWays)
{
    const AddressCase& c = GetParam();
    TemplateTestDriver driver;
    driver.SetData(QByteArray(0x40, 0));
    RCompile& compile = driver.compile;
    compile.targetFile = driver.OpenDocument()->GetFile();
    compile.targetFile->SetStartingAddress(c.startingAddress);
    compile.offsetStart = c.offsetStart;
    EXPECT_EQ(compile.LocalToVirtualAddress(c.local), c.address);
    EXPECT_EQ(compile.VirtualToLocalAddress(c.address), c.local);
    compile.targetFile = nullptr;
}

INSTANTIATE_TEST_SUITE_P(LangState, LangStateAddress, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LangStateAddressNoFile, ValuesPassUnchanged)
{
    RCompile compile;
    compile.offsetStart = 0x10;
    EXPECT_EQ(compile.LocalToVirtualAddress(0x20), 0x20);
    EXPECT_EQ(compile.VirtualToLocalAddress(0x20), 0x20);
}

} // namespace
