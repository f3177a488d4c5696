// Runs on the interpreter thread against the main thread's own objects, which it may reach only through the
// bridge and the main-thread calls: the real Output panel receiving many lines, and the theme's colour and style
// lookups while the main thread switches themes. Under ThreadSanitizer these show any access that skips them.

#include "FormOutput.h"
#include "RConfig.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "ThreadedRunFixture.h"

#include <QTimer>
#include <atomic>
#include <memory>

namespace {

class OutputPanelThread : public ThreadedRunFixture
{
protected:
    void SetUp() override
    {
        ThreadedRunFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        fPanel = std::make_unique<TFormOutput>();
        thread.GetReceiver()->SetOutputPanel(fPanel.get());
    }
    void TearDown() override
    {
        fPanel.reset();
        gConfig = fSavedConfig;
    }

    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    std::unique_ptr<TFormOutput> fPanel;
};

class BuiltinColoursThread : public ThreadedRunFixture
{
protected:
    void SetUp() override
    {
        ThreadedRunFixture::SetUp();
        thread.GetReceiver()->SetOutputPanel(&panel);
        fSavedTheme = gTheme;
        fTheme = std::make_unique<RTheme>();
        gTheme = fTheme.get();
        R_InstallThemeLookups();
    }
    void TearDown() override
    {
        // The look-ups would read the next case's theme: a fresh one, not yet filled, reads as dark there.
        R_RemoveThemeLookups();
        gTheme = fSavedTheme;
        fTheme.reset();
    }

    FakeBridgePanel panel;
    std::unique_ptr<RTheme> fTheme;
    RTheme* fSavedTheme = nullptr;
};

} // namespace

TEST_F(OutputPanelThread, TenThousandLinesFromTheThreadArriveCompleteAndInOrder)
{
    fPanel->ClearOutput();
    fPanel->StartOutput();
    Compile("local int i;\nfor (i = 0; i < 10000; i++) Printf(\"line %d\\n\", i);\n");
    RunOnThread();
    const QStringList lines = fPanel->GetRunOutput().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10000) << lines.mid(lines.size() - 3).join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(lines[i], QStringLiteral("line %1").arg(i)) << "line " << i;
}

// The theme switches between a light and a dark one on every turn of the main thread's events while the script
// reads it: each reading is one theme's or the other's, and the style the script adds is added once.
TEST_F(BuiltinColoursThread, ThemeReadingsWhileTheMainThreadSwitchesThemes)
{
    const QString themes[] = {QStringLiteral("Bright Sky"), QStringLiteral("Sunset Sky")};
    RColor dataBack[2];
    for (int i = 0; i < 2; ++i) {
        fTheme->ChangeTheme(themes[i], 1, 0);
        ASSERT_EQ(R_IsDarkTheme(), i);
        dataBack[i] = R_LookupStyleBackColor(19, nullptr);
    }
    const size_t styles = fTheme->fStyles.size();
    Compile("local int i; local int s; local int first = HighlightFindStyle(\"thread-style\", 1, 2, 3, 4);\n"
            "for (i = 0; i < 300; i++) {\n"
            "  s = HighlightFindStyle(\"thread-style\", 1, 2, 3, 4);\n"
            "  Printf(\"%d %d %d %d\\n\", s == first, ThemeIsDark(), GetStyleBackColor(sData), "
            "HighlightGetStyleForeColor(s));\n"
            "}\n");
    QTimer switcher;
    int next = 0;
    QObject::connect(&switcher, &QTimer::timeout, [&] { fTheme->ChangeTheme(themes[next ^= 1], 1, 0); });
    switcher.start(0);
    RunOnThread();
    switcher.stop();

    const QStringList lines = panel.AllText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 300) << panel.AllText().left(400).toStdString();
    int dark = 0;
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '));
        ASSERT_EQ(fields.size(), 4) << line.toStdString();
        EXPECT_EQ(fields[0], QStringLiteral("1")) << "the style was found again";
        ASSERT_TRUE(fields[1] == QStringLiteral("0") || fields[1] == QStringLiteral("1")) << line.toStdString();
        dark += fields[1].toInt();
        const RColor back = fields[2].toInt();
        EXPECT_TRUE(back == dataBack[0] || back == dataBack[1]) << line.toStdString();
        EXPECT_TRUE(fields[3] == QStringLiteral("1") || fields[3] == QStringLiteral("3")) << line.toStdString();
    }
    EXPECT_EQ(fTheme->fStyles.size(), styles + 1);
    RecordProperty("dark readings", dark);
}
