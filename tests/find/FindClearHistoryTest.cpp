#include "FormFindClearHistory.h"
#include "RConfig.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FindClearHistory : public ::testing::Test
{
protected:
    void SetUp() override { Fill(); }
    void TearDown() override
    {
        delete FormFindClearHistory;
        fParent.reset();
    }

    void Fill()
    {
        for (RHistoryList* list : Lists()) {
            list->Clear();
            list->Add(QStringLiteral("one"));
            list->Add(QStringLiteral("two"));
        }
    }
    std::vector<RHistoryList*> Lists()
    {
        return {&fConfig.fFindHistory, &fConfig.fReplaceHistory, &fConfig.fFindInFilesDirHistory,
                &fConfig.fFindInFilesTypeHistory};
    }
    std::vector<int> Counts()
    {
        std::vector<int> counts;
        for (RHistoryList* list : Lists())
            counts.push_back(list->GetCount());
        return counts;
    }

    // Runs the dialog; while it is open, act sees it and closes it.
    bool Run(const std::function<void(TFormFindClearHistory*)>& act)
    {
        QTimer::singleShot(0, [act] {
            TFormFindClearHistory* dialog = FormFindClearHistory;
            if (!dialog || !dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is not showing";
                return;
            }
            act(dialog);
        });
        return TFormFindClearHistory::Run(fParent.get(), fConfig);
    }

    RConfig fConfig;
    std::unique_ptr<QWidget> fParent = std::make_unique<QWidget>();
};

TEST_F(FindClearHistory, FirstOpeningChecksFindAndReplaceOnlyAndClearEmptiesThose)
{
    bool checked[4] = {};
    EXPECT_TRUE(Run([&checked](TFormFindClearHistory* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Clear History"));
        checked[0] = dialog->GetClearFindHistory();
        checked[1] = dialog->GetClearReplaceHistory();
        checked[2] = dialog->GetClearDirectories();
        checked[3] = dialog->GetClearFileTypes();
        EXPECT_TRUE(dialog->GetClearButton()->hasFocus() || dialog->GetClearButton()->isDefault());
        dialog->GetClearButton()->click();
    }));
    EXPECT_TRUE(checked[0] && checked[1] && !checked[2] && !checked[3]);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 2, 2}));
}

TEST_F(FindClearHistory, TheNextOpeningShowsTheLastChoice)
{
    EXPECT_TRUE(Run([](TFormFindClearHistory* dialog) {
        dialog->CheckClearFindHistory->setChecked(false);
        dialog->CheckFileTypes->setChecked(true);
        dialog->GetClearButton()->click();
    }));
    EXPECT_EQ(Counts(), (std::vector<int>{2, 0, 2, 0}));

    Fill();
    EXPECT_TRUE(Run([](TFormFindClearHistory* dialog) {
        EXPECT_FALSE(dialog->GetClearFindHistory());
        EXPECT_TRUE(dialog->GetClearReplaceHistory());
        EXPECT_FALSE(dialog->GetClearDirectories());
        EXPECT_TRUE(dialog->GetClearFileTypes());
        dialog->GetClearButton()->click();
    }));
    EXPECT_EQ(Counts(), (std::vector<int>{2, 0, 2, 0}));
}

TEST_F(FindClearHistory, CancelEscapeAndClosingEmptyNothing)
{
    const std::vector<std::function<void(TFormFindClearHistory*)>> closers{
        [](TFormFindClearHistory* dialog) { dialog->GetCancelButton()->click(); },
        [](TFormFindClearHistory* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
        [](TFormFindClearHistory* dialog) { dialog->close(); },
    };
    for (const auto& close : closers) {
        EXPECT_FALSE(Run(close));
        EXPECT_EQ(Counts(), (std::vector<int>{2, 2, 2, 2}));
    }
}

TEST_F(FindClearHistory, ClearWithNothingCheckedEmptiesNothing)
{
    EXPECT_TRUE(Run([](TFormFindClearHistory* dialog) {
        for (QCheckBox* box : {dialog->CheckClearFindHistory, dialog->CheckClearReplaceHistory,
                               dialog->CheckClearDirectories, dialog->CheckFileTypes})
            box->setChecked(false);
        dialog->GetClearButton()->click();
    }));
    EXPECT_EQ(Counts(), (std::vector<int>{2, 2, 2, 2}));
}

} // namespace
