#pragma once

// The main window with its configuration read, a scratch folder, and the questions and file dialogs answered by
// the test.

#include "FormEdit.h"
#include "MainWindowFixture.h"
#include "MessagesTestSupport.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "TestFiles.h"

#include <QStatusBar>
#include <memory>
#include <vector>

class OpenWindowFixture : public MainWindowFixture
{
protected:
    struct Question
    {
        QString text;
        QStringList buttons;
    };

    void SetUp() override
    {
        Build();
        ASSERT_EQ(fWindow->ReadStartupInfo(), 0);
        fSavedAsk = RMainDocumentOpen::fAsk;
        // Every question answers as the test says and is recorded.
        RMainDocumentOpen::fAsk = [this](QMessageBox::Icon, const QString& text, const QString&, int* check,
                                         const QString& label1, int, const QString& label2, int, const QString& label3,
                                         int, const QString&, int) {
            fQuestions.push_back({text, {label1, label2, label3}});
            *check = fTickCheck ? 1 : 0;
            return fAnswer;
        };
        RFileDialog::SetAnswer([this](const RFileDialog::Request& request) {
            fDialogs.push_back(request);
            return fChosen;
        });
    }

    void TearDown() override
    {
        fCloser.reset();
        RMainDocumentOpen::fAsk = fSavedAsk;
        RFileDialog::SetAnswer(nullptr);
        MainWindowFixture::TearDown();
    }

    // Error boxes are closed as they come, their texts kept.
    void CloseBoxes(BoxAction action = PressEsc) { fCloser = std::make_unique<BoxCloser>(std::move(action)); }
    QStringList BoxTexts() const
    {
        QStringList texts;
        if (fCloser)
            for (const SeenBox& box : fCloser->seen)
                texts << box.text;
        return texts;
    }

    QString Status() const { return fWindow->GetStatusMessage(); }
    QString RecentTop() const { return gConfig->fRecentFiles.GetCount() ? gConfig->fRecentFiles.Get(0) : QString(); }
    // Open files, leaving out the placeholder of slot 0.
    static int OpenFileCount() { return int(RFile::GetOpenFiles().size()); }
    static int ViewCount(TFormEdit* window)
    {
        return window && window->GetFile() ? int(window->GetFile()->GetViews().size()) : 0;
    }

    TestDir fDir;
    int fAnswer = QMessageBox::RejectRole;
    bool fTickCheck = false;
    std::vector<Question> fQuestions;
    QStringList fChosen;
    std::vector<RFileDialog::Request> fDialogs;
    std::unique_ptr<BoxCloser> fCloser;

private:
    RMainDocumentOpen::AskFunction fSavedAsk;
};
