#include "RListUInt64.h"
#include "RTemplate.h"
#include "RepositoryFixture.h"

#include <QDateTime>
#include <ostream>

namespace {

QByteArray T(int id, const char* filename, const char* version = "1.0", const char* extra = "")
{
    return QByteArray("<template><id>") + QByteArray::number(id) + "</id><filename>" + filename +
           "</filename><version>" + version + "</version>" + extra + "</template>\n";
}

struct ReadCase
{
    const char* name;
    QByteArray working;
    QList<int> ids;
    const char* check; // "field=value" of the last record, or empty
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c)
{
    return out << c.name;
}

const ReadCase kReadCases[] = {
    {"Empty", "", {}, ""},
    {"RisingIdsKept", T(1, "A.bt") + T(2, "B.bt") + T(5, "C.bt"), {1, 2, 5}, ""},
    {"RepeatedIdDropped", T(1, "A.bt") + T(1, "B.bt") + T(2, "C.bt"), {1, 2}, "filename=C.bt"},
    {"FallingIdDropped", T(5, "A.bt") + T(3, "B.bt") + T(6, "C.bt"), {5, 6}, ""},
    {"UnknownTopLevelSkippedWithContent",
     "<?xml version=\"1.0\"?>\n<other>" + T(7, "Inner.bt") + "</other>" + T(8, "B.bt"),
     {8},
     "filename=B.bt"},
    {"RecordCutByTheEnd", T(1, "A.bt") + "<template><id>2</id><filename>B.bt</filename>", {1}, ""},
    {"NotANumberIsZeroFirstOnly",
     T(0, "A.bt").replace("<id>0</id>", "<id>abc</id>") + T(0, "B.bt").replace("<id>0</id>", "<id>abc</id>"),
     {0},
     "filename=A.bt"},
    {"TooLargeIsZero", T(0, "A.bt").replace("<id>0</id>", "<id>2147483648</id>"), {0}, ""},
    {"FieldGivenTwiceKeepsTheLast",
     T(1, "A.bt", "1.0", "<category>One</category><category>Two</category>"),
     {1},
     "category=Two"},
    {"DeeperElementsIgnored", T(1, "A.bt", "1.0", "<description><b>x</b>kept</description>"), {1}, ""},
    {"SlashInFilenameDropped", T(1, "a/b.bt") + T(2, "B.bt"), {2}, ""},
    {"BackslashInFilenameDropped", T(1, "a\\b.bt") + T(2, "B.bt"), {2}, ""},
    {"DotDotDropped", T(1, "..") + T(2, ".") + T(3, "B.bt"), {3}, ""},
    {"SlashInVersionDropped", T(1, "A.bt", "../1") + T(2, "B.bt"), {2}, ""},
    {"SlashInUpdatesVersionDropped",
     T(1, "A.bt", "1.0", "<updatesversion>x/y</updatesversion>") + T(2, "B.bt"),
     {2},
     ""},
};

class RepoDatabaseRead : public RepositoryFixture, public ::testing::WithParamInterface<ReadCase>
{
};

} // namespace

TEST_P(RepoDatabaseRead, KeepsOnlyWellFormedRisingRecords)
{
    const ReadCase& c = GetParam();
    WriteWorking(c.working);
    ASSERT_EQ(fRepository->Read(), 0);
    QList<int> ids;
    for (int i = 0; i < fRepository->GetNumChangeRecords(); ++i)
        ids << fRepository->GetChangeRecord(i)->id;
    EXPECT_EQ(ids, c.ids);
    if (ids.isEmpty()) {
        EXPECT_EQ(fRepository->GetLatestID(), -1);
        EXPECT_EQ(fRepository->GetLatestIDStr(), QString());
        EXPECT_EQ(fRepository->GetLatestDateStr(), QString());
    }
    if (*c.check) {
        const QStringList pair = QString::fromUtf8(c.check).split('=');
        const RChangeRecord* last = fRepository->GetLatestRecord();
        ASSERT_NE(last, nullptr);
        const QString value = pair[0] == "filename" ? last->filename : last->category;
        EXPECT_EQ(value, pair[1]);
    }
    EXPECT_TRUE(fBoxes.texts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(RepoDatabase, RepoDatabaseRead, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

using RepoDatabase = RepositoryFixture;

TEST_F(RepoDatabase, WorkingMissingReadsTheShippedOneAndBothMissingReadNothing)
{
    WriteShipped(T(3, "Shipped.bt", "1.0", "<date>2025-05-05</date>"));
    fRepository->Read();
    ASSERT_EQ(fRepository->GetNumChangeRecords(), 1);
    EXPECT_EQ(fRepository->GetChangeRecord(0)->filename, "Shipped.bt");
    EXPECT_EQ(fRepository->GetLastLocalRepositoryDateStr(), "2025-05-05");
    EXPECT_EQ(fRepository->GetLocalID(), 3);
    WriteWorking(T(9, "Working.bt"));
    fRepository->Read();
    ASSERT_EQ(fRepository->GetNumChangeRecords(), 1);
    EXPECT_EQ(fRepository->GetChangeRecord(0)->filename, "Working.bt");

    QFile::remove(fRepository->GetRepositoryChangeFile(0));
    QFile::remove(fRepository->GetRepositoryChangeFile(1));
    fRepository->Read();
    EXPECT_EQ(fRepository->GetNumChangeRecords(), 0);
    EXPECT_EQ(fRepository->GetLastLocalRepositoryDateStr(), "(not available)");
    EXPECT_TRUE(fBoxes.texts.isEmpty());
}

TEST_F(RepoDatabase, ShippedDatabaseWithoutDateIsNotAvailable)
{
    WriteShipped(T(1, "A.bt"));
    fRepository->Read();
    EXPECT_EQ(fRepository->GetLastLocalRepositoryDateStr(), "(not available)");
    EXPECT_EQ(fRepository->GetLocalID(), 1);
}

namespace {

QString FlagsOf(const RRepository& repository, int id)
{
    const RChangeRecord* record = repository.FindChangeRecord(id, 0);
    if (!record)
        return "missing";
    QString text;
    const std::pair<uint32_t, char> bits[] = {
        {RChangeRecord::kLatest, 'L'},  {RChangeRecord::kInstalled, 'I'}, {RChangeRecord::kUpdateAvailable, 'U'},
        {RChangeRecord::kIgnored, 'G'}, {RChangeRecord::kNew, 'N'},       {RChangeRecord::kWithdrawn, 'W'}};
    for (const auto& [bit, letter] : bits)
        if (record->flags & bit)
            text += QLatin1Char(letter);
    return text;
}

QByteArray D(int id, const char* filename, const char* version)
{
    return QByteArray("<delete><id>") + QByteArray::number(id) + "</id><filename>" + filename + "</filename><version>" +
           version + "</version></delete>\n";
}

QByteArray S(int id, const char* filename)
{
    return QByteArray("<script><id>") + QByteArray::number(id) + "</id><filename>" + filename +
           "</filename><version>1.0</version></script>\n";
}

} // namespace

// Withdrawals, the newest version and the first record of each name.
TEST_F(RepoDatabase, FlagsFollowVersionsAndWithdrawals)
{
    WriteWorking(T(1, "A.bt", "1.0") + T(2, "A.bt", "1.2") + D(3, "A.bt", "1.2") + T(4, "A.bt", "1.1") +
                 T(5, "B.bt", "1.0") + D(6, "B.bt", "All") + T(7, "C.bt", "1.0") + D(8, "C.bt", "All") +
                 T(9, "C.bt", "2.0") + T(10, "x.bt", "1.0") + T(11, "X.bt", "2.0") + T(12, "", "1.0"));
    fRepository->Read();
    EXPECT_EQ(FlagsOf(*fRepository, 1), "N");
    EXPECT_EQ(FlagsOf(*fRepository, 2), "W");
    EXPECT_EQ(FlagsOf(*fRepository, 3), "W");
    EXPECT_EQ(FlagsOf(*fRepository, 4), "L"); // newest remaining version
    EXPECT_EQ(FlagsOf(*fRepository, 5), "W");
    EXPECT_EQ(FlagsOf(*fRepository, 7), "W");
    EXPECT_EQ(FlagsOf(*fRepository, 9), "LN"); // published again after "All"
    // Names differing in case are one file for latest and new ...
    EXPECT_EQ(FlagsOf(*fRepository, 10), "N");
    EXPECT_EQ(FlagsOf(*fRepository, 11), "L");
    // ... and two for lookups.
    EXPECT_EQ(fRepository->FindMostRecentID(10), 10);
    EXPECT_EQ(fRepository->FindChangeRecord(0, "X.bt", QString(), 0, 0, 0)->id, 11);
    EXPECT_EQ(FlagsOf(*fRepository, 12), "");
    EXPECT_EQ(fRepository->FindMostRecentID(1), 4);
    EXPECT_EQ(fRepository->FindMostRecentID(99), -1);
}

TEST_F(RepoDatabase, InstalledIgnoredAndUpdateFlags)
{
    WriteWorking(T(1, "Inst.bt") + T(2, "Inst.bt", "2.0") + T(3, "Ign.bt") + T(4, "InstIgn.bt") + S(5, "Scr.1sc") +
                 S(6, "ScrIgn.1sc"));
    auto* installed = new RTemplate;
    installed->fName = "Inst";
    installed->fFilename = "($TEMPLATE_REPOS_DIR)/Inst.bt";
    installed->fRepositoryID = 1;
    fConfig->AddTemplateInOrder(installed);
    auto* both = new RTemplate;
    both->fName = "InstIgn";
    both->fFilename = "($TEMPLATE_REPOS_DIR)/InstIgn.bt";
    both->fRepositoryID = 4;
    fConfig->AddTemplateInOrder(both);
    fConfig->fRepositoryIgnore = {"Ign.bt", "InstIgn.bt", "ScrIgn.1sc"};
    fRepository->Read();
    EXPECT_EQ(FlagsOf(*fRepository, 2), "LIU");
    EXPECT_EQ(FlagsOf(*fRepository, 3), "LGN");
    EXPECT_EQ(FlagsOf(*fRepository, 4), "LIN");
    EXPECT_EQ(FlagsOf(*fRepository, 6), "LN"); // scripts are never ignored by the flags
}

TEST_F(RepoDatabase, OperationWords)
{
    WriteWorking(T(1, "A.bt") + T(2, "A.bt", "2.0") + S(3, "S.1sc") + "<comment><id>4</id></comment>" +
                 D(5, "Z.bt", "1.0") + "<kill><id>6</id></kill>");
    fRepository->Read();
    const QStringList expected = {"New", "Update", "New", "Comment", "Delete", "Delete"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(RRepository::GetChangeRecordOp(fRepository->GetChangeRecord(i)), expected[i]) << i;
    RChangeRecord unknown;
    unknown.type = 9;
    EXPECT_EQ(RRepository::GetChangeRecordOp(&unknown), "");
    EXPECT_EQ(RRepository::GetChangeRecordType(&unknown), "Unknown");
}

namespace {

struct ListCase
{
    const char* name;
    int show;
    int sort;
    const char* filter;
    QList<int> ids;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c)
{
    return out << c.name;
}

const ListCase kListCases[] = {
    {"AllInIdOrder", 0, 9, "", {1, 2, 3, 4}},
    {"Installed", 1, 9, "", {2, 3}},
    {"NotInstalled", 2, 9, "", {1, 4}},
    {"WithUpdate", 3, 9, "", {3}},
    {"UnknownShow", 7, 9, "", {}},
    {"ByCategory", 0, 0, "", {4, 3, 2, 1}},
    {"ByName", 0, 1, "", {3, 4, 2, 1}},
    {"ByDate", 0, 2, "", {2, 4, 1, 3}},
    {"FilterFileName", 0, 9, "ZZ", {1}},
    {"FilterDescription", 0, 9, "moon", {2}},
    {"FilterMask", 0, 9, "*.QQ", {4}},
    {"FilterIgnoresCategory", 0, 9, "Cat", {}},
};

class RepoDatabaseLists : public RepositoryFixture, public ::testing::WithParamInterface<ListCase>
{
};

QByteArray L(int id, const char* filename, const char* category, const char* date, const char* description,
             const char* mask)
{
    return QByteArray("<template><id>") + QByteArray::number(id) + "</id><filename>" + filename +
           "</filename><version>1.0</version><category>" + category + "</category><date>" + date +
           "</date><description>" + description + "</description><filemask>" + mask + "</filemask></template>\n";
}

} // namespace

TEST_P(RepoDatabaseLists, ShowSortAndFilter)
{
    const ListCase& c = GetParam();
    WriteWorking(L(1, "zz.bt", "Cat B", "2026-01-02", "", "*.a") +
                 L(2, "Y.bt", "cat b", "2026-01-03", "Moonlight", "*.b") +
                 L(3, "a.bt", "Cat A", "2026-01-01", "", "*.c") + L(4, "B.bt", "Box", "2026-01-02", "", "*.qq"));
    for (auto [file, id] : {std::pair{"($TEMPLATE_REPOS_DIR)/Y.bt", 2}, std::pair{"($TEMPLATE_REPOS_DIR)/a.bt", 1}}) {
        auto* entry = new RTemplate;
        entry->fName = file;
        entry->fFilename = file;
        entry->fRepositoryID = id;
        fConfig->AddTemplateInOrder(entry);
    }
    fRepository->Read();
    fRepository->BuildTemplateList(c.show, c.sort, QString::fromUtf8(c.filter));
    QList<int> ids;
    for (int i = 0; i < fRepository->GetNumTemplateRecords(); ++i)
        ids << fRepository->GetTemplateRecord(i)->id;
    EXPECT_EQ(ids, c.ids);
}

INSTANTIATE_TEST_SUITE_P(RepoDatabase, RepoDatabaseLists, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST_F(RepoDatabase, MatchFilenameSkipsGenericMasksInstalledAndIgnored)
{
    QByteArray db = L(1, "Any.bt", "", "", "", "*.*") + L(2, "Star.bt", "", "", "", "* ?.") +
                    L(3, "Ok.bt", "", "", "", "*.dat") + L(4, "Ign.bt", "", "", "", "*.dat") +
                    L(5, "Inst.bt", "", "", "", "*.dat") + L(6, "Wrong.bt", "", "", "", "*.txt") +
                    T(7, "Id.bt", "1.0", "<filemask>*.DAT</filemask><idbytes>5A59</idbytes>") +
                    T(8, "Far.bt", "1.0", "<filemask>*.dat</filemask><idbytes>[+2047]51</idbytes>") +
                    T(9, "TooFar.bt", "1.0", "<filemask>*.dat</filemask><idbytes>[+2048]51</idbytes>");
    WriteWorking(db);
    fConfig->fRepositoryIgnore = {"Ign.bt"};
    auto* entry = new RTemplate;
    entry->fName = "Inst";
    entry->fFilename = "($TEMPLATE_REPOS_DIR)/Inst.bt";
    entry->fRepositoryID = 5;
    fConfig->AddTemplateInOrder(entry);
    fRepository->Read();

    QByteArray data(4096, 'Q');
    data[0] = 'Z';
    data[1] = 'Y';
    RListUInt64 ids;
    EXPECT_EQ(fRepository->MatchFilename(0, "/some/dir/file.dat",
                                         reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()),
                                         ids),
              1);
    QList<int> found;
    for (int i = 0; i < ids.GetCount(); ++i)
        found << int(ids.Get(i));
    EXPECT_EQ(found, (QList<int>{3, 7, 8}));
    data[0] = 'X';
    EXPECT_EQ(
        fRepository->MatchFilename(0, "file.dat", reinterpret_cast<const unsigned char*>(data.constData()), 2, ids), 1);
    EXPECT_EQ(ids.GetCount(), 1); // Ok.bt: the ID bytes of the others no longer match
    EXPECT_EQ(fRepository->MatchFilename(0, "file.none", nullptr, 0, ids), 0);
}

TEST_F(RepoDatabase, NamesDatesAndCategories)
{
    EXPECT_EQ(RRepository::FormFilename("ZIP.bt", "1.3"), "ZIP.v1.3.bt");
    EXPECT_EQ(RRepository::FormDiffFilename("ZIP.bt", "1.2", "1.3"), "ZIP.v1.2-v1.3.bt.bdiff");
    EXPECT_EQ(RRepository::FormAlternateFilename("ZIP.bt"), "ZIPTemplate.bt");

    fConfig->fLastRepositoryUpdate = QDateTime(QDate(1970, 6, 1), QTime(1, 2, 3));
    EXPECT_EQ(fRepository->GetLastUpdateDateStr(), "(never)");
    fConfig->fLastRepositoryUpdate = QDateTime();
    EXPECT_EQ(fRepository->GetLastUpdateDateStr(), "(never)");
    fConfig->fLastRepositoryUpdate = QDateTime(QDate(2026, 3, 4), QTime(15, 6, 7));
    EXPECT_EQ(fRepository->GetLastUpdateDateStr().toLower(), "2026-03-04 3:06:07 pm");

    WriteWorking(L(1, "a.bt", "Zeta", "", "", "") + L(2, "b.bt", "Alpha", "", "", "") +
                 L(3, "c.bt", "Zeta", "", "", "") + L(4, "d.bt", "", "", "", "") + L(5, "e.bt", "alpha", "", "", ""));
    fRepository->Read();
    EXPECT_EQ(fRepository->GetCategoryList(0), (QList<QString>{"Alpha", "Zeta", "alpha"}));
}

TEST_F(RepoDatabase, DeleteRecordsRemoveTheirCachedVersionOnly)
{
    WriteWorking(T(1, "A.bt", "1.1") + T(2, "A.bt", "1.2", "<updatesversion>1.1</updatesversion>") +
                 D(3, "A.bt", "1.2") + T(4, "B.bt", "1.0") + D(5, "B.bt", "All"));
    for (const char* name : {"A.v1.1.bt", "A.v1.2.bt", "A.v1.1-v1.2.bt.bdiff", "B.v1.0.bt"})
        WriteAll(Cache(name), "x");
    fRepository->Read();
    EXPECT_TRUE(QFile::exists(Cache("A.v1.1.bt")));
    EXPECT_FALSE(QFile::exists(Cache("A.v1.2.bt")));
    EXPECT_FALSE(QFile::exists(Cache("A.v1.1-v1.2.bt.bdiff")));
    EXPECT_TRUE(QFile::exists(Cache("B.v1.0.bt"))); // "All" deletes no cached file
}
