#include "RSettingsStream.h"
#include "RepoDialogFixture.h"

#include <QSplitter>
#include <QtEndian>
#include <cstdio>
#include <vector>

namespace {

const std::vector<int> kDefaults = {0,   0,   0,  0,   0,   0,   140, -1,  -1,  100, 0,   140, -1, -1,
                                    100, 0,   90, 120, 120, 70,  280, 50,  100, 80,  100, 100, 80, 100,
                                    280, 100, 80, 80,  100, 100, 80,  100, 280, 100, 80,  80};

// The block's bytes as WriteOptions leaves them.
QByteArray Written(TFormRepositoryOptions& options)
{
    FILE* file = std::tmpfile();
    EXPECT_EQ(options.WriteOptions(file, 0), 0);
    const long size = std::ftell(file);
    std::rewind(file);
    QByteArray bytes(int(size), 0);
    EXPECT_EQ(std::fread(bytes.data(), 1, size_t(size), file), size_t(size));
    std::fclose(file);
    return bytes;
}

QByteArray LittleEndian(const std::vector<int>& values)
{
    QByteArray bytes;
    for (int value : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += char((uint32_t(value) >> shift) & 0xff);
    return bytes;
}

std::vector<int> Values(TFormRepositoryOptions& options)
{
    std::vector<int> values;
    for (int i = 0; i < TFormRepositoryOptions::kCount; ++i)
        values.push_back(*options.Values(i));
    return values;
}

// Reads the block from 40 values 1000, 1001, ... as a file of the version would hold them.
int ReadFrom(TFormRepositoryOptions& options, int version, long* consumed)
{
    std::vector<int> stored;
    for (int i = 0; i < 40; ++i)
        stored.push_back(1000 + i);
    const QByteArray bytes = LittleEndian(stored);
    FILE* file = std::tmpfile();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::rewind(file);
    const int result = options.ReadOptions(file, version);
    *consumed = std::ftell(file);
    std::fclose(file);
    return result;
}

using RepoDialogLayout = RepoDialogFixture;

} // namespace

TEST_F(RepoDialogLayout, FortyLittleEndianValuesInTheirOrder)
{
    TFormRepositoryOptions options;
    EXPECT_EQ(Values(options), kDefaults);
    EXPECT_EQ(Written(options), LittleEndian(kDefaults));
    // Each field at its offset.
    options.fScriptSort = 2;
    options.fTemplateVersionsSplitter[1] = 222;
    options.fReserved2 = 7;
    options.fHistoryWidths[7] = -3;
    options.fScriptVersionWidths[0] = 0x01020304;
    const QByteArray bytes = Written(options);
    ASSERT_EQ(bytes.size(), 160);
    const auto at = [&bytes](int offset) { return qFromLittleEndian<qint32>(bytes.constData() + offset); };
    EXPECT_EQ(at(20), 2);
    EXPECT_EQ(at(36), 222);
    EXPECT_EQ(at(60), 7);
    EXPECT_EQ(at(64 + 28), -3);
    EXPECT_EQ(at(128), 0x01020304);
}

TEST_F(RepoDialogLayout, FileVersionDecidesHowMuchIsRead)
{
    struct Case
    {
        int version;
        long consumed;
        int changed; // values taken from the file, the rest keep the defaults
    };
    for (const Case& c : {Case{61, 0, 0}, Case{62, 64, 16}, Case{70, 64, 16}, Case{73, 64, 16}, Case{74, 160, 40},
                          Case{17016, 160, 40}}) {
        TFormRepositoryOptions options;
        long consumed = -1;
        EXPECT_EQ(ReadFrom(options, c.version, &consumed), 0);
        EXPECT_EQ(consumed, c.consumed) << c.version;
        const std::vector<int> values = Values(options);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(values[size_t(i)], i < c.changed ? 1000 + i : kDefaults[size_t(i)]) << c.version << " " << i;
    }
    // A short block is a broken file.
    TFormRepositoryOptions options;
    FILE* file = std::tmpfile();
    std::fwrite("\1\0\0\0", 1, 4, file);
    std::rewind(file);
    EXPECT_LT(options.ReadOptions(file, 74), 0);
    std::fclose(file);
}

TEST_F(RepoDialogLayout, ANeverShownDialogWritesBackWhatWasRead)
{
    long consumed = 0;
    ASSERT_EQ(ReadFrom(TFormRepository::fOptions, 74, &consumed), 0);
    const QByteArray read = Written(TFormRepository::fOptions);
    Load(Version("template", 1, "A.bt", "1.0", "X", "2026-01-01", "a"));
    TFormRepository* d = Open(1); // set up, never shown
    d->resize(300, 200);
    EXPECT_EQ(Written(TFormRepository::fOptions), read);
}

TEST_F(RepoDialogLayout, AShownDialogStoresItsLayoutButOpensOnAll)
{
    Load(Version("template", 1, "A.bt", "1.0", "X", "2026-01-01", "a"));
    TFormRepository::fOptions.fWidth = 640;
    TFormRepository::fOptions.fHeight = 500;
    TFormRepository::fOptions.fTemplateShow = 2;
    TFormRepository::fOptions.fTemplateSort = 1;
    TFormRepository::fOptions.fTemplateSplitter[0] = 170;
    TFormRepository* d = Open(0);
    EXPECT_EQ(d->size(), QSize(640, 500));
    EXPECT_EQ(d->ComboTemplateShow->currentIndex(), 0);
    EXPECT_EQ(d->ComboTemplateSort->currentIndex(), 1);
    d->show();
    // Applied against the preferred width, then scaled to the dialog's: wider than the default 140 would give.
    EXPECT_GT(d->SplitterTemplate->sizes().value(0), 150);
    d->ComboTemplateShow->setCurrentIndex(3);
    d->ComboScriptSort->setCurrentIndex(2);
    d->resize(700, 520);
    d->TreeTemplateVersions->header()->resizeSection(4, 333);
    // The script page was never shown: its widths stay as read.
    TFormRepository::fOptions.fScriptVersionWidths[4] = 999;
    d->StoreOptions();
    const TFormRepositoryOptions& o = TFormRepository::fOptions;
    EXPECT_EQ(o.fWidth, 700);
    EXPECT_EQ(o.fHeight, 520);
    EXPECT_EQ(o.fTemplateShow, 3);
    EXPECT_EQ(o.fScriptSort, 2);
    EXPECT_EQ(o.fTemplateVersionWidths[4], 333);
    EXPECT_EQ(o.fScriptVersionWidths[4], 999);
    EXPECT_EQ(o.fTemplateSplitter[0], d->SplitterTemplate->sizes().value(0));
    // Opened again, Show starts at "All".
    fDialog.reset();
    EXPECT_EQ(Open(0)->ComboTemplateShow->currentIndex(), 0);
}
