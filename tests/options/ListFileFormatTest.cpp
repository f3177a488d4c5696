#include "FormOptionsImportList.h"
#include "ListFileSupport.h"
#include "MessagesTestSupport.h"
#include "OptionsFixture.h"

#include <QDir>

namespace {

class ListFileFormat : public OptionsFixture
{
protected:
    void TearDown() override
    {
        RConfig::ClearTemplates(fList);
        OptionsFixture::TearDown();
    }

    // A template entry whose source file holds the bytes; no bytes: a source that does not exist.
    void AddTemplate(const QString& name, const std::optional<QByteArray>& bytes)
    {
        auto* record = new RTemplate;
        record->fName = name;
        record->fFilename = bytes ? fFiles.Write(name + QStringLiteral(".bt"), *bytes) : fFiles.Path(name + ".bt");
        fList.Add(record);
    }
    QString Target() const { return fFiles.Path(QStringLiteral("out.ztl")); }
    QByteArray RecordsOfList() const
    {
        QByteArray bytes;
        for (int i = 0; i < fList.GetCount(); ++i) {
            const auto* record = static_cast<const RTemplate*>(fList.Get(i));
            bytes += RecordBytes(RListFile::kTemplateList, {record->fName, record->fFilename, std::nullopt});
        }
        return bytes;
    }

    TestDir fFiles;
    RList fList;
};

} // namespace

TEST_F(ListFileFormat, AnEmptyListIsTagVersionZeroAndTheEndTagAndReadsAsNoRecords)
{
    QString failures, error;
    ASSERT_EQ(RListFile::Write(RListFile::kTemplateList, fList, Target(), &failures, &error), 0);
    EXPECT_EQ(ReadAll(Target()), QByteArray("%ZTL") + Int32(17013) + Int32(0) + "%EOF" + Int32(1));
    EXPECT_TRUE(failures.isEmpty());

    RListFile file;
    EXPECT_EQ(file.Read(RListFile::kTemplateList, Target()), -1);
    EXPECT_EQ(file.GetError(),
              QStringLiteral("The file '") + Target() + QStringLiteral("' does not contain any valid records."));
}

TEST_F(ListFileFormat, SourcesFollowTheTableByteForByteAndAMissingOneLeavesNoGap)
{
    const QByteArray first("\x0A\x00\xFF", 3);
    AddTemplate(QStringLiteral("A"), first);
    AddTemplate(QStringLiteral("B"), std::nullopt);
    AddTemplate(QStringLiteral("C"), QByteArray());
    AddTemplate(QStringLiteral("D"), QByteArray("xyz"));
    QString failures, error;
    ASSERT_EQ(RListFile::Write(RListFile::kTemplateList, fList, Target(), &failures, &error), 0);
    EXPECT_EQ(failures, fFiles.Path(QStringLiteral("B.bt")) + QLatin1Char('\n'));

    const QByteArray bytes = ReadAll(Target());
    const QByteArray head = QByteArray("%ZTL") + Int32(17013) + Int32(4) + RecordsOfList();
    ASSERT_TRUE(bytes.startsWith(head));
    const qsizetype table = head.size();
    const qsizetype data = table + 4 * 8;
    const struct
    {
        qsizetype offset;
        qsizetype length;
    } expected[] = {{data, 3}, {0, 0}, {data + 4, 0}, {data + 5, 3}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Int32At(bytes, table + 8 * i), expected[i].offset);
        EXPECT_EQ(Int32At(bytes, table + 8 * i + 4), expected[i].length);
    }
    EXPECT_EQ(bytes.mid(data), first + '\n' + '\n' + "xyz\n" + "%EOF" + Int32(1));

    RListFile file;
    ASSERT_EQ(file.Read(RListFile::kTemplateList, Target()), 0);
    EXPECT_EQ(file.GetTableOffset(), table);
    EXPECT_TRUE(file.IncludesFile(0));
    EXPECT_FALSE(file.IncludesFile(1));
    EXPECT_TRUE(file.IncludesFile(2)); // an empty source is still embedded
}

TEST_F(ListFileFormat, TheExportWarnsOnceAboutEveryUnreadableSource)
{
    AddTemplate(QStringLiteral("A"), std::nullopt);
    AddTemplate(QStringLiteral("B"), QByteArray("b"));
    AddTemplate(QStringLiteral("C"), std::nullopt);
    BoxCloser closer(Press(QStringLiteral("&OK")));
    EXPECT_EQ(TFormOptionsImportList::Export(RListFile::kTemplateList, fList, Target()), 0);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].text,
              QStringLiteral("Warning: The following files could not be read and were not included in the exported "
                             "file:\n") +
                  fFiles.Path(QStringLiteral("A.bt")) + QLatin1Char('\n') + fFiles.Path(QStringLiteral("C.bt")) +
                  QLatin1Char('\n'));
}

TEST_F(ListFileFormat, AListThatWouldReachTheLimitIsRefusedAndTheOldFileStays)
{
    AddTemplate(QStringLiteral("Big"), QByteArray(300, 'x'));
    const QByteArray old("old list");
    fFiles.Write(QStringLiteral("out.ztl"), old);
    QString failures, error;
    EXPECT_EQ(RListFile::Write(RListFile::kTemplateList, fList, Target(), &failures, &error, 200), -1);
    EXPECT_EQ(error, QStringLiteral("Could not open file '") + Target() + QStringLiteral("' for writing."));
    EXPECT_EQ(ReadAll(Target()), old);
    // No temporary file is left behind either.
    EXPECT_EQ(QDir(fFiles.Path(QString())).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A folder that cannot be written to is refused the same way.
    const QString nowhere = fFiles.Path(QStringLiteral("no/such/folder/out.ztl"));
    EXPECT_EQ(RListFile::Write(RListFile::kTemplateList, fList, nowhere, &failures, &error), -1);
    EXPECT_EQ(error, QStringLiteral("Could not open file '") + nowhere + QStringLiteral("' for writing."));
}

TEST_F(ListFileFormat, TheReaderRefusesWhatIsNoListOfTheKind)
{
    const QByteArray templates = MakeListFile(RListFile::kTemplateList, {{"A", "/x/a.bt", QByteArray("a")}});
    const QByteArray newer = MakeListFile(RListFile::kTemplateList, {{"A", "/x/a.bt", std::nullopt}}, 17014);
    const QByteArray current = MakeListFile(RListFile::kScriptList, {{"S", "/x/s.zsc", std::nullopt}}, 17013);
    const QString notValid = QStringLiteral("' does not seem to be a valid list file. No data could be imported.");
    const struct
    {
        const char* label;
        QByteArray bytes;
        int kind;
        QString error; // empty: read
    } cases[] = {
        {"template list as script list", templates, RListFile::kScriptList, notValid},
        {"newer version", newer, RListFile::kTemplateList,
         QStringLiteral("' is from a newer version of Zyq Editor and cannot be read.")},
        {"current version", current, RListFile::kScriptList, QString()},
        {"negative count", QByteArray("%ZSL") + Int32(17013) + Int32(-3), RListFile::kScriptList,
         QStringLiteral("' does not contain any valid records.")},
        {"count of two billion", QByteArray("%ZSL") + Int32(17013) + Int32(2000000000) + QByteArray(64, 'x'),
         RListFile::kScriptList, notValid},
        {"tag alone", QByteArray("%ZSL"), RListFile::kScriptList, notValid},
        {"no count", QByteArray("%ZSL") + Int32(17013), RListFile::kScriptList, notValid},
        {"name of ten megabytes announced",
         QByteArray("%ZTL") + Int32(17013) + Int32(1) + Int32(5 * 1024 * 1024) + QByteArray(100, 'n'),
         RListFile::kTemplateList, notValid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = fFiles.Write(QLatin1String(c.label), c.bytes);
        RListFile file;
        const int result = file.Read(c.kind, name);
        if (c.error.isEmpty()) {
            EXPECT_EQ(result, 0) << file.GetError().toStdString();
            continue;
        }
        EXPECT_EQ(result, -1);
        EXPECT_EQ(file.GetError(), QStringLiteral("The file '") + name + c.error);
        EXPECT_EQ(file.GetCount(), 0);
    }
    RListFile file;
    const QString missing = fFiles.Path(QStringLiteral("missing.ztl"));
    EXPECT_EQ(file.Read(RListFile::kTemplateList, missing), -1);
    EXPECT_EQ(file.GetError(), QStringLiteral("Could not open file '") + missing + QStringLiteral("'."));
}

TEST_F(ListFileFormat, BackslashesInRecordFileNamesReadBackAsSlashes)
{
    const QString name =
        fFiles.Write(QStringLiteral("win.zsl"),
                     MakeListFile(RListFile::kScriptList, {{"S", "($SCRIPTDIR)\\sub\\s.zsc", std::nullopt}}));
    RListFile file;
    ASSERT_EQ(file.Read(RListFile::kScriptList, name), 0);
    EXPECT_EQ(file.GetRecordFilename(0), QStringLiteral("($SCRIPTDIR)/sub/s.zsc"));
}

TEST_F(ListFileFormat, TableEntriesOutsideTheFileCarryNoFile)
{
    QByteArray bytes = MakeListFile(RListFile::kTemplateList, {{"A", "/x/a.bt", QByteArray("aaaa")},
                                                               {"B", "/x/b.bt", QByteArray("bbbb")},
                                                               {"C", "/x/c.bt", QByteArray("cccc")},
                                                               {"D", "/x/d.bt", QByteArray("dddd")}});
    RListFile probe;
    ASSERT_EQ(probe.Read(RListFile::kTemplateList, fFiles.Write(QStringLiteral("good.ztl"), bytes)), 0);
    const qsizetype table = probe.GetTableOffset();
    bytes.replace(table + 0 * 8, 4, Int32(int(bytes.size()) + 10)); // offset past the end
    bytes.replace(table + 1 * 8, 4, Int32(-20));                    // negative offset
    bytes.replace(table + 2 * 8 + 4, 4, Int32(int(bytes.size())));  // length past the end
    bytes.replace(table + 3 * 8, 4, Int32(4));                      // inside the records
    RListFile file;
    ASSERT_EQ(file.Read(RListFile::kTemplateList, fFiles.Write(QStringLiteral("bad.ztl"), bytes)), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(file.IncludesFile(i)) << i;
}

TEST_F(ListFileFormat, AFileCutAtAnyByteIsRefusedOrReadWithinItsBytes)
{
    const QByteArray whole = MakeListFile(RListFile::kScriptList, {{"One", "/x/one.zsc", QByteArray("first")},
                                                                   {"Two", "/x/two.zsc", QByteArray("second")}});
    const QString notValid = QStringLiteral("' does not seem to be a valid list file. No data could be imported.");
    for (qsizetype size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const QString name = fFiles.Write(QStringLiteral("cut.zsl"), whole.left(size));
        RListFile file;
        if (file.Read(RListFile::kScriptList, name) != 0) {
            EXPECT_EQ(file.GetCount(), 0);
            EXPECT_TRUE(file.GetError().endsWith(notValid)) << file.GetError().toStdString();
            continue;
        }
        // Past the table only the embedded files can be short: such a file counts as not included.
        for (int i = 0; i < file.GetCount(); ++i) {
            FILE* sink = std::tmpfile();
            QString error;
            EXPECT_EQ(file.ExtractFile(i, sink, &error) == 0, file.IncludesFile(i));
            std::fclose(sink);
        }
    }
}
