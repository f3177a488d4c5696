#include "ArgumentRecorder.h"
#include "ConfigFixture.h"
#include "RExternal.h"

#include <QFileInfo>
#include <QtEndian>

namespace {

const QString kBlankName = QStringLiteral("/home/u/My File.bin");

RExternal::Document OpenDocument(const QString& fileName, Rint64 cursor = 0, Rint64 selStart = -1, Rint64 selSize = 0)
{
    RExternal::Document document;
    document.open = true;
    document.fileName = fileName;
    document.cursor = cursor;
    document.selStart = selStart;
    document.selSize = selSize;
    return document;
}

void ExpectSameRecord(const RExternal& a, const RExternal& b)
{
    EXPECT_EQ(a.fName, b.fName);
    EXPECT_EQ(a.fVisible, b.fVisible);
    EXPECT_EQ(a.fProgram, b.fProgram);
    EXPECT_EQ(a.fArguments, b.fArguments);
    EXPECT_EQ(a.fWorkingDir, b.fWorkingDir);
    EXPECT_EQ(a.fHexNumbers, b.fHexNumbers);
    EXPECT_EQ(a.fReserved, b.fReserved);
    EXPECT_EQ(a.fReservedText, b.fReservedText);
}

RExternal* At(const RList& list, int i)
{
    return static_cast<RExternal*>(list.Get(i));
}

RExternal* Record(const char* name, const char* program, const char* arguments)
{
    auto* record = new RExternal;
    record->fName = QLatin1String(name);
    record->fProgram = QLatin1String(program);
    record->fArguments = QLatin1String(arguments);
    return record;
}

// The active document the codes read, and the status bar the variable warnings go to.
class ExternalFixture : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        R_SetMainWindowLink(&fWindow);
    }

    void TearDown() override
    {
        RExternal::SetDocumentSource(nullptr);
        R_SetMainWindowLink(nullptr);
        ConfigFixture::TearDown();
    }

    static void Use(const RExternal::Document& document)
    {
        RExternal::SetDocumentSource([document] { return document; });
    }

    QStringList Warnings() const
    {
        QStringList texts;
        for (const FakeMainWindow::Call& call : fWindow.calls)
            if (call.what == QLatin1String("warning"))
                texts << call.text;
        return texts;
    }

    FakeMainWindow fWindow;
};

} // namespace

struct ExternalExpandCase
{
    const char* label;
    const char* text;
    bool open;
    const char* fileName;
    Rint64 cursor;
    Rint64 selStart;
    Rint64 selSize;
    int hex;
    int lowercase;
    int result;
    const char* out; // nullptr: left as it was
};

void PrintTo(const ExternalExpandCase& c, std::ostream* os)
{
    *os << c.label;
}

class ExternalProgramExpand : public ExternalFixture, public ::testing::WithParamInterface<ExternalExpandCase>
{
};

TEST_P(ExternalProgramExpand, CodesGiveTheDocumentsValues)
{
    const ExternalExpandCase& c = GetParam();
    RExternal::Document document;
    if (c.open)
        document = OpenDocument(QString::fromUtf8(c.fileName), c.cursor, c.selStart, c.selSize);
    Use(document);
    fConfig->lowercaseHex = c.lowercase;
    RExternal record;
    record.fHexNumbers = c.hex;
    const QString before = QStringLiteral("kept");
    QString out = before;
    EXPECT_EQ(record.ExpandArguments(QString::fromUtf8(c.text), out), c.result);
    EXPECT_EQ(out, c.out ? QString::fromUtf8(c.out) : before);
}

INSTANTIATE_TEST_SUITE_P(
    ExternalProgram, ExternalProgramExpand,
    ::testing::Values(
        ExternalExpandCase{"NameWithABlankIsQuoted", "-e vi %f", true, "/home/u/My File.bin", 0, -1, 0, 0, 0, 0,
                           "-e vi \"/home/u/My File.bin\""},
        ExternalExpandCase{"SingleQuotesAroundTheCodeAddNone", "-e vi '%f'", true, "/home/u/My File.bin", 0, -1, 0, 0,
                           0, 0, "-e vi '/home/u/My File.bin'"},
        ExternalExpandCase{"DoubleQuotesAroundTheCodeAddNone", "\"%f\" -n", true, "/home/u/My File.bin", 0, -1, 0, 0, 0,
                           0, "\"/home/u/My File.bin\" -n"},
        ExternalExpandCase{"UnequalQuotesDoNotEnclose", "'%f\"", true, "/home/u/My File.bin", 0, -1, 0, 0, 0, 0,
                           "'\"/home/u/My File.bin\"\""},
        ExternalExpandCase{"CodeAtTheEndIsAlwaysQuoted", "'%f", true, "/home/u/My File.bin", 0, -1, 0, 0, 0, 0,
                           "'\"/home/u/My File.bin\""},
        ExternalExpandCase{"CodeAtTheStartHasNothingBefore", "%f'", true, "/home/u/My File.bin", 0, -1, 0, 0, 0, 0,
                           "\"/home/u/My File.bin\"'"},
        ExternalExpandCase{"NameWithoutABlankIsBare", "%f", true, "/tmp/a.bin", 0, -1, 0, 0, 0, 0, "/tmp/a.bin"},
        ExternalExpandCase{"QuotesOfTheTextStay", "'%f' \"%f\"", true, "/tmp/a.bin", 0, -1, 0, 0, 0, 0,
                           "'/tmp/a.bin' \"/tmp/a.bin\""},
        ExternalExpandCase{"CursorInDecimal", "+%c", true, "/tmp/a.bin", 4096, -1, 0, 0, 0, 0, "+4096"},
        ExternalExpandCase{"CursorInHex", "+%c", true, "/tmp/a.bin", 4096, -1, 0, 1, 0, 0, "+1000"},
        ExternalExpandCase{"HexUpperCase", "%s:%z", true, "/tmp/a.bin", 0, 0xABC, 0xFF, 1, 0, 0, "ABC:FF"},
        ExternalExpandCase{"HexLowerCaseSetting", "%s:%z", true, "/tmp/a.bin", 0, 0xABC, 0xFF, 1, 1, 0, "abc:ff"},
        ExternalExpandCase{"NegativeInsertsNothing", "[%s][%z]", true, "/tmp/a.bin", 0, -1, 0, 0, 0, 0, "[][0]"},
        ExternalExpandCase{"NoDocumentLeavesTheBlank", "%f %c", false, "", 0, 0, 0, 0, 0, 0, " "},
        ExternalExpandCase{"TrailingPercentFails", "vi %", true, "/tmp/a.bin", 0, -1, 0, 0, 0, -1, nullptr},
        ExternalExpandCase{"DoublePercentFails", "100%% %f", true, "/tmp/a.bin", 0, -1, 0, 0, 0, -1, nullptr},
        ExternalExpandCase{"UnknownCodeFails", "-x %q", true, "/tmp/a.bin", 0, -1, 0, 0, 0, -1, nullptr},
        ExternalExpandCase{"CodesAreLowerCase", "%F", true, "/tmp/a.bin", 0, -1, 0, 0, 0, -1, nullptr},
        ExternalExpandCase{"BadCodeFailsWithoutADocument", "%f %x", false, "", 0, 0, 0, 0, 0, -1, nullptr},
        ExternalExpandCase{"EmptyTextGivesEmpty", "", true, "/tmp/a.bin", 0, -1, 0, 0, 0, 0, ""}),
    [](const ::testing::TestParamInfo<ExternalExpandCase>& info) { return std::string(info.param.label); });

// A program that records where it ran and what it got: the working folder on the first line, then the arguments.
class ExternalProgramLaunch : public ExternalFixture
{
protected:
    void SetUp() override
    {
        ExternalFixture::SetUp();
        QDir().mkpath(fDir.Path(QStringLiteral("work")));
        fRecord.fName = QStringLiteral("Tool");
        fRecord.fProgram = fScript;
        fRecord.fWorkingDir = QStringLiteral("($ZYQ_EXT_DIR)/work");
    }

    QList<QStringList> WaitForRuns(int count) const { return fRecorder.WaitForRuns(count); }
    QString WorkFolder() const { return QFileInfo(fDir.Path(QStringLiteral("work"))).canonicalFilePath(); }

    TestDir fDir;
    ScopedEnv fDirVariable{"ZYQ_EXT_DIR", fDir.Path(QString())};
    ArgumentRecorder fRecorder{fDir, QStringLiteral("show args.sh"), true};
    QString fScript = fRecorder.Script();
    RExternal fRecord;
};

struct ExternalLaunchCase
{
    const char* label;
    const char* arguments;
    bool open;
    const char* fileName;
    QStringList received;
};

void PrintTo(const ExternalLaunchCase& c, std::ostream* os)
{
    *os << c.label;
}

class ExternalProgramLaunchArguments : public ExternalProgramLaunch,
                                       public ::testing::WithParamInterface<ExternalLaunchCase>
{
};

TEST_P(ExternalProgramLaunchArguments, ProgramReceivesThem)
{
    const ExternalLaunchCase& c = GetParam();
    Use(c.open ? OpenDocument(QString::fromUtf8(c.fileName), 16) : RExternal::Document());
    ScopedEnv words("ZYQ_EXT_WORDS", "-a -b");
    fRecord.fArguments = QString::fromUtf8(c.arguments);
    BoxCloser closer;
    ASSERT_EQ(fRecord.LaunchProgram(), 0);
    const QList<QStringList> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], QStringList{WorkFolder()} + c.received);
    EXPECT_TRUE(closer.seen.empty());
    EXPECT_TRUE(Warnings().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ExternalProgram, ExternalProgramLaunchArguments,
    ::testing::Values(
        ExternalLaunchCase{"NameWithBlanksIsOneArgument",
                           "-e vi %f",
                           true,
                           "/home/u/My File.bin",
                           {"-e", "vi", "/home/u/My File.bin"}},
        ExternalLaunchCase{"NameWithQuotesAndVariablesArrivesAsItIs",
                           "-e vi %f",
                           true,
                           "/data/x\" y 'z ($ZYQ_EXT_WORDS).bin",
                           {"-e", "vi", "/data/x\" y 'z ($ZYQ_EXT_WORDS).bin"}},
        ExternalLaunchCase{"QuotedCodeLosesTheQuotes", "'%f'", true, "/home/u/My File.bin", {"/home/u/My File.bin"}},
        ExternalLaunchCase{"QuotesRoundANameWithoutABlankStay", "\"%f\"", true, "/tmp/a.bin", {"\"/tmp/a.bin\""}},
        ExternalLaunchCase{"QuotedRunInsideAnArgument",
                           "--name='%f' -n",
                           true,
                           "/home/u/My File.bin",
                           {"--name='/home/u/My File.bin'", "-n"}},
        ExternalLaunchCase{"VariablesOfTheTextAreExpandedAndSplit",
                           "($ZYQ_EXT_WORDS) at %c",
                           true,
                           "/tmp/a.bin",
                           {"-a", "-b", "at", "16"}},
        ExternalLaunchCase{"EmptyTextGivesNoArguments", "", true, "/tmp/a.bin", {}},
        ExternalLaunchCase{"NoDocumentGivesNoArguments", "%f %c", false, "", {}}),
    [](const ::testing::TestParamInfo<ExternalLaunchCase>& info) { return std::string(info.param.label); });

struct LaunchFailureCase
{
    const char* label;
    const char* program; // "{script}" stands for the recording program, "{dir}" for the scratch folder
    const char* arguments;
    const char* workingDir;
    const char* box;     // empty: no box
    const char* warning; // empty: no warning
};

void PrintTo(const LaunchFailureCase& c, std::ostream* os)
{
    *os << c.label;
}

class ExternalProgramLaunchFailure : public ExternalProgramLaunch,
                                     public ::testing::WithParamInterface<LaunchFailureCase>
{
protected:
    QString Fill(const char* text) const
    {
        return QString::fromUtf8(text)
            .replace(QStringLiteral("{script}"), fScript)
            .replace(QStringLiteral("{dir}"), fDir.Path(QString()));
    }
};

TEST_P(ExternalProgramLaunchFailure, StartsNothingAndSaysWhy)
{
    const LaunchFailureCase& c = GetParam();
    Use(OpenDocument(kBlankName));
    RExternal record;
    record.fName = QStringLiteral("Tool");
    record.fProgram = Fill(c.program);
    record.fArguments = QString::fromUtf8(c.arguments);
    record.fWorkingDir = Fill(c.workingDir);
    {
        BoxCloser closer;
        EXPECT_EQ(record.LaunchProgram(), -1);
        const QString box = Fill(c.box);
        if (box.isEmpty()) {
            EXPECT_TRUE(closer.seen.empty());
        } else {
            ASSERT_EQ(closer.seen.size(), 1u);
            EXPECT_TRUE(closer.seen[0].text.contains(box)) << closer.seen[0].text.toStdString();
        }
    }
    EXPECT_EQ(Warnings(), *c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList());

    // A good start afterwards is the only run that ever arrives.
    fRecord.fArguments = QStringLiteral("after");
    ASSERT_EQ(fRecord.LaunchProgram(), 0);
    const QList<QStringList> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].value(1), QStringLiteral("after"));
}

INSTANTIATE_TEST_SUITE_P(
    ExternalProgram, ExternalProgramLaunchFailure,
    ::testing::Values(
        LaunchFailureCase{"BadCode", "{script}", "-x %q", "",
                          "A problem occurred with the command line arguments '-x %q' for the program 'Tool'.", ""},
        LaunchFailureCase{"TrailingPercent", "{script}", "%f %", "",
                          "A problem occurred with the command line arguments '%f %' for the program 'Tool'.", ""},
        LaunchFailureCase{"MissingVariableInTheProgram", "($ZYQ_EXT_MISSING)/tool", "%f", "", "",
                          "Could not locate environment variable 'ZYQ_EXT_MISSING'."},
        LaunchFailureCase{"MissingVariableInTheArguments", "{script}", "($ZYQ_EXT_MISSING) %f", "", "",
                          "Could not locate environment variable 'ZYQ_EXT_MISSING'."},
        LaunchFailureCase{"MissingVariableInTheWorkingFolder", "{script}", "%f", "($ZYQ_EXT_MISSING)", "",
                          "Could not locate environment variable 'ZYQ_EXT_MISSING'."},
        LaunchFailureCase{"ProgramThatCannotStart", "{dir}/no such tool", "-e vi %f", "",
                          "An error occurred running the program\n    {dir}/no such tool -e vi \"/home/u/My File.bin\"",
                          ""},
        LaunchFailureCase{"WorkingFolderThatDoesNotExist", "{script}", "%f", "{dir}/gone",
                          "An error occurred running the program", ""}),
    [](const ::testing::TestParamInfo<LaunchFailureCase>& info) { return std::string(info.param.label); });

namespace {

QByteArray Int(int value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

QByteArray Str(const QString& text)
{
    QByteArray bytes = Int(int(text.size()));
    for (QChar c : text) {
        char unit[2];
        qToLittleEndian<quint16>(c.unicode(), unit);
        bytes.append(unit, 2);
    }
    return bytes;
}

} // namespace

TEST(ExternalProgramRecord, NewRecordHasTheDefaults)
{
    const RExternal record;
    EXPECT_TRUE(record.fName.isEmpty());
    EXPECT_EQ(record.fVisible, 1);
    EXPECT_TRUE(record.fProgram.isEmpty() && record.fArguments.isEmpty() && record.fWorkingDir.isEmpty());
    EXPECT_EQ(record.fHexNumbers, 0);
    EXPECT_EQ(record.fReserved, 1);
    EXPECT_TRUE(record.fReservedText.isEmpty());
}

TEST(ExternalProgramRecord, EightFieldsInOrderReadBackAndCutRecordsFail)
{
    RExternal record;
    record.fName = QStringLiteral("Hex \u00e9dit");
    record.fVisible = 0;
    record.fProgram = QStringLiteral("($PROGDIR)/tool");
    record.fArguments = QStringLiteral("%f %c");
    record.fWorkingDir = QString();
    record.fHexNumbers = 1;
    record.fReserved = 7;
    record.fReservedText = QStringLiteral("r");
    const QByteArray expected = Str(record.fName) + Int(0) + Str(record.fProgram) + Str(record.fArguments) +
                                Str(QString()) + Int(1) + Int(7) + Str(QStringLiteral("r"));

    MemStream out;
    ASSERT_EQ(record.Write(out.f()), 0);
    ASSERT_EQ(out.Bytes(), expected);

    MemStream in(expected);
    RExternal read;
    read.fReserved = 99;
    ASSERT_EQ(read.Read(in.f()), 0);
    ExpectSameRecord(read, record);
    EXPECT_EQ(std::fgetc(in.f()), EOF);

    for (qsizetype cut = 0; cut < expected.size(); ++cut) {
        MemStream shortStream(expected.left(cut));
        RExternal partial;
        EXPECT_EQ(partial.Read(shortStream.f()), -1) << "cut at " << cut;
    }
}

TEST(ExternalProgramRecord, CopiesAreIndependent)
{
    RList source;
    source.Add(Record("One", "p1", "%f"));
    source.Add(Record("Two", "p2", "%c"));
    At(source, 1)->fHexNumbers = 1;
    At(source, 1)->fReservedText = QStringLiteral("x");
    RList target;
    target.Add(Record("Stale", "old", ""));

    RConfig::CopyExternalPrograms(target, source);
    ASSERT_EQ(target.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(At(target, i), At(source, i));
        ExpectSameRecord(*At(target, i), *At(source, i));
    }
    At(source, 0)->fName = QStringLiteral("Changed");
    EXPECT_EQ(At(target, 0)->fName, QStringLiteral("One"));

    RConfig::CopyExternalPrograms(target, target);
    EXPECT_EQ(target.GetCount(), 2);
    RConfig::ClearExternals(source);
    RConfig::ClearExternals(target);
    EXPECT_EQ(target.GetCount(), 0);
}

using ExternalProgramConfig = ConfigFixture;

TEST_F(ExternalProgramConfig, DefaultsReplaceTheListWithVi)
{
    fConfig->fExternals.Add(Record("Mine", "p", ""));
    fConfig->CreateDefaults();
    ASSERT_EQ(fConfig->fExternals.GetCount(), 1);
    RExternal vi;
    vi.fName = QStringLiteral("Edit with vi");
    vi.fProgram = QStringLiteral("xterm");
    vi.fArguments = QStringLiteral("-e vi %f");
    ExpectSameRecord(*At(fConfig->fExternals, 0), vi);
}

TEST_F(ExternalProgramConfig, FindTakesTheFirstExactName)
{
    fConfig->CreateDefaults();
    fConfig->fExternals.Add(Record("&Hex tool", "h", ""));
    fConfig->fExternals.Add(Record("Twice", "first", ""));
    fConfig->fExternals.Add(Record("Twice", "second", ""));
    ASSERT_NE(fConfig->FindExternalProgram(QStringLiteral("Edit with vi")), nullptr);
    EXPECT_EQ(fConfig->FindExternalProgram(QStringLiteral("Edit with vi"))->fProgram, QStringLiteral("xterm"));
    EXPECT_EQ(fConfig->FindExternalProgram(QStringLiteral("Twice"))->fProgram, QStringLiteral("first"));
    for (const char* near : {"edit with vi", "Edit with vi ", "Edit with", "Hex tool", "ExternalEdit with vi", ""}) {
        EXPECT_EQ(fConfig->FindExternalProgram(QLatin1String(near)), nullptr) << near;
    }
}

class ExternalProgramConfigVersions : public ConfigFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(ExternalProgramConfigVersions, ListRoundTripsThroughTheFile)
{
    fConfig->CreateDefaults();
    RExternal* mine = Record("Hex dump", "($PROGDIR)/dump", "-s %s -n %z \"%f\"");
    mine->fVisible = 0;
    mine->fWorkingDir = QStringLiteral("/work dir");
    mine->fHexNumbers = 1;
    mine->fReserved = 0;
    mine->fReservedText = QStringLiteral("spare");
    fConfig->fExternals.Add(mine);
    ASSERT_TRUE(fConfig->WriteFixture(GetParam()));

    auto read = MakeConfig();
    read->fExternals.Add(Record("Left over", "p", ""));
    ASSERT_TRUE(read->ReadBack());
    ASSERT_EQ(read->fExternals.GetCount(), 2);
    for (int i = 0; i < 2; ++i)
        ExpectSameRecord(*At(read->fExternals, i), *At(fConfig->fExternals, i));
}

INSTANTIATE_TEST_SUITE_P(ExternalProgram, ExternalProgramConfigVersions,
                         ::testing::Values(RConfig::kOldestVersion, 9001, RConfig::kVersion));
