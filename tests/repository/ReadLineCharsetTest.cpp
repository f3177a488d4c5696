// A text document's lines read in the document's own character set: the line itself, the navigation history's
// entry, the Sort dialog's key names and the submit dialog's header, over one header whose first line holds
// non-ASCII text, stored in every kind of set. The stored bytes come from the system's iconv.

#include "FormSort.h"
#include "RCharSet.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RNavigationHistory.h"
#include "RepoSubmitFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <iconv.h>
#include <memory>

namespace {

const QString kFirstLine = QStringLiteral("//   Authors: Zo\u00EB,J\u00FCrgen");
const QString kText = kFirstLine + QStringLiteral("\n//   Version: 1.0\n//------\nstruct X { int a; } x;\n");
constexpr int kCustomSet = 1000;

QByteArray Iconv(const QString& text, const char* encoding)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == iconv_t(-1))
        return QByteArray();
    QByteArray out(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* to = out.data();
    size_t outLeft = size_t(out.size());
    const size_t done = iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    if (done == size_t(-1))
        return QByteArray();
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

struct CharsetCase
{
    const char* name;
    int charSet;
    int bigEndian;
    const char* encoding; // for iconv
    const char* bom;      // bytes put before the text
    int bomSize;
};

class ReadLineCharset : public RepoSubmitFixture
{
protected:
    void SetUp() override
    {
        RepoSubmitFixture::SetUp();
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        // The built-in sets and one custom set over Windows-1252 whose 0x80 and 0x81 stand for the two letters.
        RList sets;
        for (int i = 0; i < gCharSetList->GetCount(); ++i)
            sets.Add(gCharSetList->Get(i)->Copy());
        auto* custom = new RCharSet(kCustomSet, "Mine", "Windows-1252", "CUST", 2, 1, 0);
        custom->CreateCustom(nullptr, kCustomSet);
        custom->SetTableItem(0x80, 0xEB);
        custom->SetTableItem(0x81, 0xFC);
        sets.Add(custom);
        gCharSetList->Replace(sets);
    }

    void TearDown() override
    {
        RepoSubmitFixture::TearDown();
        gCharSetList->SetDefaults();
    }

    TFormEdit* OpenIn(const CharsetCase& c, const QByteArray& bytes)
    {
        auto* profile = new RInterface; // the configuration owns it
        profile->fID = 100 + int(fConfig->fInterfaces.GetCount());
        profile->fTextMode = 1;
        profile->fName = QString::fromLatin1(c.name);
        profile->fCharSetID = c.charSet;
        profile->fEndian = c.bigEndian;
        profile->SetupDefaultMiniMap(1);
        fConfig->fInterfaces.Add(profile);
        const QString path = Path(QStringLiteral("work/") + QString::fromLatin1(c.name) + QStringLiteral(".bt"));
        WriteAll(path, bytes);
        return OpenPath(path, profile, false);
    }
};

const CharsetCase kCases[] = {
    {"utf8", 20, 0, "UTF-8", "", 0},
    {"utf8-bom", 20, 0, "UTF-8", "\xEF\xBB\xBF", 3},
    {"utf16le", 4, 0, "UTF-16LE", "", 0},
    {"utf16le-bom", 4, 0, "UTF-16LE", "\xFF\xFE", 2},
    {"utf16be", 4, 1, "UTF-16BE", "", 0},
    {"utf16be-bom", 4, 1, "UTF-16BE", "\xFE\xFF", 2},
    {"windows1252", 1, 0, "CP1252", "", 0},
    {"ebcdic037", 3, 0, "IBM037", "", 0},
    {"custom", kCustomSet, 0, "CP1252", "", 0},
};

TEST_F(ReadLineCharset, LinesHistorySortKeysAndHeaderReadTheDocumentsText)
{
    for (const CharsetCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = Iconv(kText, c.encoding);
        ASSERT_FALSE(bytes.isEmpty());
        if (c.charSet == kCustomSet)
            bytes.replace('\xEB', '\x80').replace('\xFC', '\x81');
        bytes.prepend(QByteArray(c.bom, c.bomSize));
        TFormEdit* document = OpenIn(c, bytes);
        ASSERT_TRUE(document->GetLinefeeds());
        ASSERT_EQ(document->GetCharSetID(), c.charSet);
        EXPECT_EQ(document->GetBOMSize(), c.bomSize);

        QString line;
        ASSERT_EQ(document->ReadLine(0, &line, Rint64(1) << 20), 0);
        EXPECT_EQ(line, kFirstLine);
        ASSERT_EQ(document->ReadLine(1, &line, Rint64(1) << 20), 0);
        EXPECT_EQ(line, QStringLiteral("//   Version: 1.0"));
        EXPECT_EQ(document->ReadLine(9, &line, 100), -1);

        // Go Back / Go Forward name a place in a text document by the text of its line.
        EXPECT_EQ(RNavigationHistory::ReadTextLine(document, c.bomSize, 0), kFirstLine);

        TFormSort sort(nullptr, Qt::WindowFlags());
        sort.Setup(document);
        sort.CheckDelimiter->setChecked(true);
        sort.ComboDelimiter->setCurrentIndex(0);
        sort.FillKeys();
        ASSERT_GE(sort.ComboKey->count(), 3);
        EXPECT_EQ(sort.ComboKey->itemText(0), QStringLiteral("1 (//   Authors: Zo\u00EB)"));
        EXPECT_EQ(sort.ComboKey->itemText(1), QStringLiteral("2 (J\u00FCrgen)"));
        EXPECT_EQ(sort.ComboKey->itemText(2), QStringLiteral("3"));

        QStringList header;
        TFormRepositorySubmit::ExtractDocumentHeader(header, document, 0);
        ASSERT_EQ(header.size(), int(TFormRepositorySubmit::kNumSlots));
        EXPECT_EQ(header[TFormRepositorySubmit::kSlotAuthors], QStringLiteral("Zo\u00EB,J\u00FCrgen"));
        EXPECT_EQ(header[TFormRepositorySubmit::kSlotVersion], QStringLiteral("1.0"));
    }
}

// A limit that falls inside a character leaves the character out rather than reading half of it.
TEST_F(ReadLineCharset, ALimitNeverSplitsACharacter)
{
    const struct
    {
        CharsetCase set;
        Rint64 limit;
        const char* expected;
    } cases[] = {
        // "//   Authors: Zo" is 16 characters; the e with diaeresis takes two bytes in UTF-8 and UTF-16.
        {{"utf8-cut", 20, 0, "UTF-8", "", 0}, 17, "//   Authors: Zo"},
        {{"utf8-whole", 20, 0, "UTF-8", "", 0}, 18, "//   Authors: Zo\u00EB"},
        {{"utf16-cut", 4, 0, "UTF-16LE", "\xFF\xFE", 2}, 33, "//   Authors: Zo"},
        {{"utf16-whole", 4, 1, "UTF-16BE", "", 0}, 34, "//   Authors: Zo\u00EB"},
        {{"zero", 20, 0, "UTF-8", "", 0}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set.name);
        const QByteArray bytes = QByteArray(c.set.bom, c.set.bomSize) + Iconv(kText, c.set.encoding);
        TFormEdit* document = OpenIn(c.set, bytes);
        QString line = QStringLiteral("stale");
        ASSERT_EQ(document->ReadLine(0, &line, c.limit), 0);
        EXPECT_EQ(line, QString::fromUtf8(c.expected));
    }
}

} // namespace
