#include "ArgumentRecorder.h"
#include "OpenWindowFixture.h"
#include "RConfig.h"
#include "RExternal.h"
#include "RMainGlobals.h"
#include "RToolsCommands.h"

#include <QDir>
#include <memory>

namespace {

// A configured program that records the arguments it got.
class ActivateExternalFixture : public OpenWindowFixture
{
protected:
    void SetUp() override
    {
        OpenWindowFixture::SetUp();
        fRecorder = std::make_unique<ArgumentRecorder>(fDir, QStringLiteral("record.sh"), false);
        auto* record = new RExternal;
        record->fName = QStringLiteral("Show Args");
        record->fProgram = fRecorder->Script();
        record->fArguments = QStringLiteral("%f|%s|%z");
        gConfig->fExternals.Add(record);
    }

    QList<QStringList> WaitForRuns(int count) const { return fRecorder->WaitForRuns(count); }

    std::unique_ptr<ArgumentRecorder> fRecorder;
};

} // namespace

using ActivateExternal = ActivateExternalFixture;

TEST_F(ActivateExternal, ExactNameRunsWithTheActiveDocument)
{
    const QString name = fDir.Write(QStringLiteral("my data.bin"), QByteArray(64, 'x'));
    TFormEdit* window = nullptr;
    ASSERT_GE(fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, -1, -1, -1, -1,
                                                    1, -1, &window),
              0);
    ASSERT_EQ(gEdit, window);
    window->SetSelection(16, 4, 0, 0, 0);
    ASSERT_EQ(window->GetSelStart(), 16);

    CloseBoxes();
    for (const char* near : {"show args", "Show Args ", "Show", "ExternalShow Args", ""}) {
        EXPECT_EQ(RToolsCommands::ActivateExternal(QLatin1String(near)), 0) << near;
    }
    EXPECT_EQ(RToolsCommands::ActivateExternal(QStringLiteral("Show Args")), 0);
    const QList<QStringList> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    // The name with its blank is one argument: the text held no blank of its own.
    EXPECT_EQ(runs[0], QStringList{name + QStringLiteral("|16|4")});
    EXPECT_TRUE(BoxTexts().isEmpty());
}

TEST_F(ActivateExternal, NoDocumentInsertsNothing)
{
    ASSERT_EQ(gEdit, nullptr);
    EXPECT_EQ(RToolsCommands::ActivateExternal(QStringLiteral("Show Args")), 0);
    const QList<QStringList> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0], QStringList{QStringLiteral("||")});
}

TEST_F(ActivateExternal, FailedLaunchIsReportedOnce)
{
    static_cast<RExternal*>(gConfig->fExternals.Get(gConfig->fExternals.GetCount() - 1))->fArguments =
        QStringLiteral("%f %%");
    CloseBoxes();
    EXPECT_EQ(RToolsCommands::ActivateExternal(QStringLiteral("Show Args")), -1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral(
                              "Error: A problem occurred with the command line arguments '%f %%' for the program "
                              "'Show Args'.")});
}
