#include "DataEngineFixture.h"

namespace {

using FileTypeDetect = EngineFixture;

TEST_F(FileTypeDetect, FirstBytesTable)
{
    QByteArray utf16be;
    for (int i = 0; i < 16; ++i)
        utf16be.append('\0').append('A');
    QByteArray tabs;
    for (int i = 0; i < 1024; ++i)
        tabs.append(i % 50 == 0 ? '\t' : (i % 40 == 39 ? '\n' : 'a'));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int type, endian, charSet;
    };
    const Case cases[] = {
        {"empty", QByteArray(), -1, -1, -1},
        {"FF FE",
         QByteArray("\xFF\xFE"
                    "a\0b\0",
                    6),
         0, 0, 4},
        {"FE FF", QByteArray("\xFE\xFF\0a\0b", 6), 0, 1, 4},
        {"EF BB BF and text", QByteArray("\xEF\xBB\xBFhi"), 0, -1, 20},
        {"EF BB BF alone", QByteArray("\xEF\xBB\xBF"), 0, -1, 20},
        {"00 41 x 16", utf16be, 0, 1, 4},
        {"41 00 x 16", QByteArray(utf16be).remove(0, 1).append('\0'), 0, 0, 4},
        {"a zero elsewhere", QByteArray("abc\0def", 7), 1, -1, -1},
        {"plain ASCII", QByteArray("hello world\n"), 0, -1, -1},
        {"2 % tabs", tabs, 1, -1, -1},
        {"UTF-8 text",
         QByteArray("gr\xC3\xBC\xC3\x9F"
                    "e\n"),
         0, -1, 20},
        {"3C 61 3E", QByteArray("<a>"), 2, -1, -1},
        {"3C 3C 61 3E", QByteArray("<<a>"), 1 - 1, -1, -1},
        {"markup with zeros", QByteArray("<a>\0\0\0", 6), 2, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RFile* file = OpenBytes(QStringLiteral("t%1.bin").arg(fFiles.size()), c.bytes);
        int endian = 7, charSet = 7;
        EXPECT_EQ(c.type, file->AutoDetectFileType(&endian, &charSet));
        EXPECT_EQ(c.endian, endian);
        EXPECT_EQ(c.charSet, charSet);
        EXPECT_EQ(c.type, file->AutoDetectFileType(nullptr, nullptr));
    }
}

TEST(FileTypeDetectTexts, StatusTexts)
{
    const int savedFormat = gSettings->hexDisplayFormat;
    gSettings->hexDisplayFormat = 1;
    EXPECT_EQ(QStringLiteral("Paste: 1 byte"), RFile::OpMessage("Paste", 1, 0));
    EXPECT_EQ(QStringLiteral("Paste: 1 line (5 bytes)"), RFile::OpMessage("Paste", 5, 1));
    EXPECT_EQ(QStringLiteral("Cut: 3 lines (0x10 bytes)").replace(QStringLiteral("0x10"), QStringLiteral("16 [0x10]")),
              RFile::OpMessage("Cut", 16, 3));
    EXPECT_EQ(QStringLiteral("7 bytes"), RFile::OpMessage(nullptr, 7, 0));
    EXPECT_EQ(QString(), RFile::OpMessage("Paste", 0, 4));
    EXPECT_EQ(QStringLiteral("Error on Paste"), RFile::OpMessage("Paste", -1, 0));
    EXPECT_EQ(QString(), RFile::CountMessage(0));
    EXPECT_EQ(QStringLiteral("9"), RFile::CountMessage(9));
    EXPECT_EQ(QStringLiteral("255 [FFh]"), RFile::CountMessage(255)); // plain, whatever the hex style
    EXPECT_EQ(QStringLiteral("Sel: 1 to 9"), RFile::RangeMessage("Sel", 1, 9));
    EXPECT_EQ(QStringLiteral("Sel: 1 [0x1] to 16 [0x10]"), RFile::RangeMessage("Sel", 1, 16));
    EXPECT_EQ(QString(), RFile::DateToString(0));
    gSettings->hexDisplayFormat = savedFormat;
}

TEST_F(FileTypeDetect, UniqueIds)
{
    const QUuid uuid = QUuid::createUuid();
    const QString braced = uuid.toString(QUuid::WithBraces);
    struct Case
    {
        QString text;
        bool contains;
        QString name;
    };
    const Case cases[] = {
        {QStringLiteral("Untitled1|") + braced, true, QStringLiteral("Untitled1")},
        {QStringLiteral("|") + braced, false, QStringLiteral("|") + braced}, // "|" must not come first
        {QStringLiteral("dir/a|") + braced, false, QStringLiteral("dir/a")},
        {QStringLiteral("a|{not-a-uuid}"), false, QStringLiteral("a")},
        {QStringLiteral("plain.txt"), false, QStringLiteral("plain.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.contains, RFile::ContainsUID(c.text));
        QUuid parsed;
        EXPECT_EQ(c.name, RFile::ParseUID(c.text, &parsed));
        if (c.contains) {
            EXPECT_EQ(uuid, parsed);
        }
    }

    std::unique_ptr<RFile> created(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    created->Create(QStringLiteral("Untitled1"), 0);
    ASSERT_NE(nullptr, created->GetUniqueID());
    const QString withUID = created->GetFilenameWithUID();
    EXPECT_TRUE(RFile::ContainsUID(withUID));
    created->SetUID(uuid);
    EXPECT_EQ(QStringLiteral("Untitled1|") + braced, created->GetFilenameWithUID());
    RFile* opened = OpenBytes(QStringLiteral("a.bin"), QByteArray("x"));
    opened->SetUID(uuid);
    EXPECT_EQ(opened->GetName(), opened->GetFilenameWithUID());
    created->ClearUID();
    EXPECT_EQ(QStringLiteral("Untitled1"), created->GetFilenameWithUID());
}

} // namespace
