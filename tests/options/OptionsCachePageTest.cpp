#include "OptionsPageRows.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "ROptionsHost.h"

namespace {

using OptionsCachePage = OptionsFixture;

constexpr int kPage = TFormOptions::kPageCache;

QString Radios(const QRadioButton* size, const QRadioButton* percent)
{
    return OnOff(size) + QLatin1Char('/') + OnOff(percent);
}

// The size choice needs its field filled.
#define ZYQ_MODE(FIELD, SIZE_FIELD, SIZE, PERCENT)                                                                     \
    PageRowCase                                                                                                        \
    {                                                                                                                  \
#PERCENT, kPage,                                                                                               \
            [](RConfig& c, const QString& v) {                                                                         \
                c.FIELD = v.toInt();                                                                                   \
                c.SIZE_FIELD = 8;                                                                                      \
            },                                                                                                         \
            [](const RConfig& c) { return QString::number(c.FIELD); },                                                 \
            [](TFormOptions& d) { return Radios(d.SIZE, d.PERCENT); }, "0", "on/off", "", "1", "off/on", "", "off/on"       \
    }
// A field that shows nothing for 0 and stores 0 for nothing; the other choice of its pair is taken so that the
// empty field passes.
#define ZYQ_OPTIONAL(FIELD, EDIT, A, RESET, OTHER_CHOICE)                                                              \
    PageRowCase                                                                                                        \
    {                                                                                                                  \
#EDIT, kPage,                                                                                                  \
            [](RConfig& c, const QString& v) {                                                                         \
                c.FIELD = v.toInt();                                                                                   \
                OTHER_CHOICE;                                                                                          \
            },                                                                                                         \
            [](const RConfig& c) { return QString::number(c.FIELD); }, [](TFormOptions& d) { return d.EDIT->text(); }, \
            #A, #A, "", "0", "", "", RESET       \
    }

const PageRowCase kCacheRows[] = {
    ZYQ_MODE(memPercentMode, memMegabytes, RadioMemoryLimit, RadioMemoryPercent),
    ZYQ_OPTIONAL(memMegabytes, EditMemoryLimit, 512, "", c.memPercentMode = 1),
    ZYQ_OPTIONAL(memPercent, EditMemoryPercent, 40, "25", (c.memPercentMode = 0, c.memMegabytes = 8)),
    ZYQ_NUMBER(kPage, fSyntaxBlockSize, EditTreesitterBlockSize, 1, 1000, "3"),
    ZYQ_MODE(fSyntaxCachePercentMode, fSyntaxCacheSize, RadioTreesitterMemoryLimit, RadioTreesitterMemoryPercent),
    ZYQ_OPTIONAL(fSyntaxCacheSize, EditTreesitterMemoryLimit, 64, "", c.fSyntaxCachePercentMode = 1),
    ZYQ_OPTIONAL(fSyntaxCachePercent, EditTreesitterMemoryPercent, 100, "5",
                 (c.fSyntaxCachePercentMode = 0, c.fSyntaxCacheSize = 8)),
    ZYQ_NUMBER(kPage, fRecoveryKeepSize, EditCacheKeepSize, 1, 2147483647, "1024"),
    ZYQ_NUMBER(kPage, fRecoveryKeepCount, EditCacheKeepCount, 7, 1, "150"),
    ZYQ_NUMBER(kPage, fRecoverySize, EditCacheRecoverySize, 2, 3, "1024"),
    ZYQ_NUMBER(kPage, fRecoveryCount, EditCacheRecoveryCount, 9, 8, "150"),
};

// Both size choices taken with their fields filled; the case's own field text comes after.
void SizeChosen(TFormOptions& d)
{
    d.RadioMemoryLimit->setChecked(true);
    d.RadioTreesitterMemoryLimit->setChecked(true);
    d.EditMemoryLimit->setText(QStringLiteral("100"));
    d.EditTreesitterMemoryLimit->setText(QStringLiteral("100"));
}

void PercentChosen(TFormOptions& d)
{
    d.RadioMemoryPercent->setChecked(true);
    d.RadioTreesitterMemoryPercent->setChecked(true);
    d.EditMemoryLimit->clear();
    d.EditTreesitterMemoryLimit->clear();
}

// The other field of each pair empty, whichever choice is taken.
void SizeChosenPercentEmpty(TFormOptions& d)
{
    SizeChosen(d);
    d.EditMemoryPercent->clear();
    d.EditTreesitterMemoryPercent->clear();
}

const char kLimitValid[] = "The memory limit must be a valid integer.";
const char kPercentValid[] = "The percent limit must be an integer between 1 and 100.";
const char kTsLimitValid[] = "The Tree-sitter memory limit must be a valid integer.";
const char kTsPercentValid[] = "The Tree-sitter percent limit must be an integer between 1 and 100.";
const char kBlock[] = "The Tree-sitter block size must be an integer between 1 and 1000.";

const FieldCheckCase kCacheChecks[] = {
    {"EditMemoryLimit", QString(), "A memory limit is required.", kPage, SizeChosen},
    {"EditMemoryLimit", QString(), "", kPage, PercentChosen},
    {"EditMemoryLimit", QStringLiteral("0"), kLimitValid, kPage, PercentChosen},
    {"EditMemoryLimit", QStringLiteral("abc"), kLimitValid, kPage, SizeChosen},
    {"EditMemoryLimit", QStringLiteral("1"), "", kPage, SizeChosen},
    {"EditMemoryPercent", QString(), "A percent limit is required.", kPage, PercentChosen},
    {"EditMemoryPercent", QString(), "", kPage, SizeChosenPercentEmpty},
    {"EditMemoryPercent", QStringLiteral("101"), kPercentValid, kPage, SizeChosen},
    {"EditMemoryPercent", QStringLiteral("0"), kPercentValid, kPage, PercentChosen},
    {"EditMemoryPercent", QStringLiteral("100"), "", kPage, PercentChosen},
    {"EditTreesitterBlockSize", QStringLiteral("1000"), "", kPage, {}},
    {"EditTreesitterBlockSize", QStringLiteral("1001"), kBlock, kPage, {}},
    {"EditTreesitterBlockSize", QStringLiteral("0"), kBlock, kPage, {}},
    {"EditTreesitterMemoryLimit", QString(), "A Tree-sitter memory limit is required.", kPage, SizeChosen},
    {"EditTreesitterMemoryLimit", QStringLiteral("0"), kTsLimitValid, kPage, PercentChosen},
    {"EditTreesitterMemoryPercent", QString(), "A Tree-sitter percent limit is required.", kPage, PercentChosen},
    {"EditTreesitterMemoryPercent", QStringLiteral("101"), kTsPercentValid, kPage, PercentChosen},
    {"EditCacheKeepSize",
     QStringLiteral("0"),
     "The Keep Changes for Later Maximum Cache Size must be an integer greater than 0.",
     kPage,
     {}},
    {"EditCacheKeepCount",
     QStringLiteral("2147483648"),
     "The Keep Changes for Later Maximum File Count must be an integer greater than 0.",
     kPage,
     {}},
    {"EditCacheRecoverySize",
     QString(),
     "The Auto-Recovery Maximum Cache Size must be an integer greater than 0.",
     kPage,
     {}},
    {"EditCacheRecoveryCount",
     QStringLiteral("+5"),
     "The Auto-Recovery Maximum File Count must be an integer greater than 0.",
     kPage,
     {}},
    {"EditCacheRecoveryCount", QStringLiteral("2147483647"), "", kPage, {}},
};

} // namespace

TEST_F(OptionsCachePage, EveryRowShowsItsSettingWritesItBackAndResets)
{
    ExpectRowsRoundTrip(*fDialog, *fConfig, kCacheRows);
}

TEST_F(OptionsCachePage, EachFieldIsCheckedOnItsPageWithItsMessage)
{
    ExpectFieldChecks(*fDialog, kCacheChecks);
}

TEST_F(OptionsCachePage, OkRecomputesTheCacheLimitFromTheNewSettings)
{
    R_InitDataEngine();
    fDialog->Setup();
    fDialog->RadioMemoryLimit->setChecked(true);
    fDialog->EditMemoryLimit->setText(QStringLiteral("37"));
    fDialog->ApplyOptions(0);
    EXPECT_EQ(fConfig->memPercentMode, 0);
    EXPECT_EQ(gCache->GetMemLimit(), Rint64(37) * 1048576);
    R_ShutdownDataEngine();
}

TEST_F(OptionsCachePage, TheTwoMemoryChoicesAreSeparateGroups)
{
    fDialog->Setup();
    fDialog->RadioTreesitterMemoryLimit->click();
    fDialog->RadioMemoryPercent->click();
    EXPECT_TRUE(fDialog->RadioTreesitterMemoryLimit->isChecked());
    EXPECT_TRUE(fDialog->RadioMemoryPercent->isChecked());
    EXPECT_FALSE(fDialog->RadioMemoryLimit->isChecked());
}

namespace {

class RecordingRecoveryHost : public ROptionsHost
{
public:
    void ClearCustomScaleFactors() override {}
    void CheckValidInterface(TFormEdit*) override {}
    void RenameListAction(int, const QString&, const QString&) override {}
    void DeleteListAction(int, const QString&) override {}
    void ShowManageRecoveryDialog(int mode) override { modes.push_back(mode); }
    QString GetListFileFilter(int) override { return QString(); }
    void ApplyHotkeys() override {}
    void ApplyToolbars(int) override {}
    void ApplyCustomMenus(int) override {}
    std::vector<int> modes;
};

} // namespace

TEST_F(OptionsCachePage, EachManageFilesButtonOpensTheManagerOfItsOwnFiles)
{
    RecordingRecoveryHost host;
    ROptionsHost* const saved = TFormOptions::GetHost();
    TFormOptions::SetHost(&host);
    fDialog->Setup();
    fDialog->ButtonCacheManageKeep->click();
    fDialog->ButtonCacheManageAuto->click();
    TFormOptions::SetHost(saved);
    EXPECT_EQ(host.modes, (std::vector<int>{103, 102}));
}
