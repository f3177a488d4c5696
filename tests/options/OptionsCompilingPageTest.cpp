#include "FormOptionsWarnings.h"
#include "OptionsPageRows.h"
#include "RFileDialog.h"

#include <QTimer>
#include <QToolButton>

namespace {

class OptionsCompilingPage : public OptionsFixture
{
protected:
    void TearDown() override
    {
        RFileDialog::SetAnswer({});
        delete FormOptionsWarnings;
        OptionsFixture::TearDown();
    }
};

constexpr int kPage = TFormOptions::kPageCompiling;

const PageRowCase kCompilingRows[] = {
    ZYQ_CHECK(kPage, showCompileWarnings, CheckShowWarnings, "on"),
    ZYQ_CHECK(kPage, fOutputScripts, CheckShowOutputScript, "on"),
    ZYQ_CHECK(kPage, fOutputTemplates, CheckShowOutputTemplate, "off"),
    ZYQ_CHECK(kPage, fPersistentBreakpoints, CheckBreakpointsPersistent, "on"),
    ZYQ_CHECK(kPage, fDebugHints, CheckDebugShowHint, "on"),
    ZYQ_CHECK(kPage, fShowEditAfterRun, CheckShowEditAfterRun, "on"),
    ZYQ_CHECK(kPage, unoptimizedArraysCollapsible, CheckUnoptimizedArraysCollapsible, "on"),
    ZYQ_INDEX(kPage, fCompileErrorAction, ComboCompileErrorAction, 2, 1, "0"),
    ZYQ_TEXT(kPage, includeDirs, EditIncludes, "/usr/inc \"/opt/my includes/\"", "", ""),
    {"warning mask", kPage, [](RConfig& c, const QString& v) { c.compileWarningMask = v.toInt(); },
     [](const RConfig& c) { return QString::number(c.compileWarningMask); },
     [](TFormOptions& d) { return QString::number(int(d.fWarningMask)); }, "5", "5", "", "-129", "-129", "", "-1"},
};

} // namespace

TEST_F(OptionsCompilingPage, EveryRowShowsItsSettingWritesItBackAndResets)
{
    ExpectRowsRoundTrip(*fDialog, *fConfig, kCompilingRows);
}

TEST_F(OptionsCompilingPage, ConfigureFollowsShowWarningsAndOnlyAnAcceptedRunChangesTheMask)
{
    fConfig->showCompileWarnings = 0;
    fConfig->compileWarningMask = 0x7F;
    fDialog->Setup();
    EXPECT_FALSE(fDialog->ButtonShowWarnings->isEnabled());
    fDialog->CheckShowWarnings->click();
    ASSERT_TRUE(fDialog->ButtonShowWarnings->isEnabled());

    // Cancel after unticking a row keeps the working mask.
    QTimer::singleShot(0, fDialog.get(), [] {
        ASSERT_NE(FormOptionsWarnings, nullptr);
        FormOptionsWarnings->GetTree()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        FormOptionsWarnings->ButtonCancel->click();
    });
    fDialog->ButtonShowWarnings->click();
    EXPECT_EQ(fDialog->fWarningMask, 0x7Fu);

    // The next run starts from the working mask again, and OK hands back the rows' bits with all others set.
    bool firstRowTicked = false;
    QTimer::singleShot(0, fDialog.get(), [&firstRowTicked] {
        firstRowTicked = FormOptionsWarnings->GetTree()->topLevelItem(0)->checkState(0) == Qt::Checked;
        FormOptionsWarnings->GetTree()->topLevelItem(6)->setCheckState(0, Qt::Unchecked);
        FormOptionsWarnings->ButtonOK->click();
    });
    fDialog->ButtonShowWarnings->click();
    EXPECT_TRUE(firstRowTicked);
    EXPECT_EQ(fDialog->fWarningMask, 0xFFFFFFBFu);
    // It reaches the configuration only on OK of the options dialog.
    EXPECT_EQ(fConfig->compileWarningMask, 0x7F);
    fDialog->ApplyOptions(0);
    EXPECT_EQ(fConfig->compileWarningMask, int(0xFFFFFFBFu));
    EXPECT_EQ(fConfig->showCompileWarnings, 1);
}

TEST_F(OptionsCompilingPage, AddIncludeAppendsTheFolderAndStartsAtTheLastEntry)
{
    const struct
    {
        const char* text;
        const char* chosen;
        const char* start;
        const char* result;
    } cases[] = {
        {"a/b", "/c d", "a/b", "a/b \"/c d/\""},
        {"/usr/inc", "/opt/my includes", "/usr/inc", "/usr/inc \"/opt/my includes/\""},
        {"", "/opt/inc", "", "/opt/inc/"},
        {"/x \"/y z/\"", "/w", "/y z/", "/x \"/y z/\" /w/"},
        {"/x ", "/w", "/x", "/x /w/"},
        {"/x \"", "/w", "/x ", "/x \" /w/"},
        {"a", "/w", "", "a /w/"},
        {"/x y", "/w", "", "/x y /w/"},
    };
    fDialog->Setup();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString start = QStringLiteral("not asked");
        RFileDialog::SetAnswer([&](const RFileDialog::Request& request) {
            EXPECT_EQ(request.caption, QStringLiteral("Select Include Directory"));
            start = request.dir;
            return QStringList{QString::fromUtf8(c.chosen)};
        });
        fDialog->EditIncludes->setText(QString::fromUtf8(c.text));
        fDialog->ButtonAddInclude->click();
        EXPECT_EQ(start, QString::fromUtf8(c.start));
        EXPECT_EQ(fDialog->EditIncludes->text(), QString::fromUtf8(c.result));
    }
    RFileDialog::SetAnswer([](const RFileDialog::Request&) { return QStringList(); });
    fDialog->ButtonAddInclude->click();
    EXPECT_EQ(fDialog->EditIncludes->text(), QStringLiteral("/x y /w/"));
}
