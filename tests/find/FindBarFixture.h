#pragma once

// The find bar over real documents with their real find threads: a host that stands for the main window and
// records what the bar asks of it, a status bar that records every message, and boxes answered by timers.

#include "DocumentFixture.h"
#include "FormEdit.h"
#include "FormFindBar.h"
#include "MessagesTestSupport.h"
#include "RConfig.h"
#include "RFind.h"
#include "RFindBarHost.h"
#include "RFindEngine.h"
#include "RFindRanges.h"
#include "RInterface.h"
#include "RMainThreadCall.h"
#include "RThreadFind.h"
#include "TurnEvents.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <memory>

class FindBarHostDouble : public RFindBarHost
{
public:
    RFind* GetFindObject() override { return &find; }
    void RunFindCommand() override { calls << QStringLiteral("find command"); }
    void SetHighlightStatusBar(int highlight) override { calls << QStringLiteral("highlight %1").arg(highlight); }
    void UpdateClearActions() override { ++clearActionUpdates; }
    RFile* FindFilePtr(const QString&, int) override { return nullptr; }
    QString GetActionToolTip(const QString& actionName) override { return QStringLiteral("tip of ") + actionName; }
    QList<QAction*> GetFindAllMenuActions() override { return {&highlightAdd, &count}; }
    int AskWithCheck(QMessageBox::Icon, const QString& text, const QString& checkText, int* checked,
                     const QString& button1, int, const QString& button2, int) override
    {
        asked << text + QLatin1Char('|') + checkText + QLatin1Char('|') + button1 + QLatin1Char('|') + button2;
        *checked = answerCheck;
        return answerRole;
    }
    void ClearFindInFileRanges(int index) override { calls << QStringLiteral("clear files %1").arg(index); }

    RFind find;
    QAction highlightAdd{QStringLiteral("Add Highlight")};
    QAction count{QStringLiteral("Count")};
    QStringList calls;
    QStringList asked;
    int answerRole = QMessageBox::AcceptRole;
    int answerCheck = 0;
    int clearActionUpdates = 0;
};

class FindBarFixture : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        R_InstallFindEngine();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        fSavedLink = R_GetMainWindowLink();
        R_SetMainWindowLink(&fMain);
        R_SetFindBarHost(&fHost);
        fSavedOptions = TFormFindBar::fOptions;
        for (int group = 0; group < TFormFindBar::kNumGroups; ++group) {
            fSavedFindType[group] = TFormFindBar::fFindType[group];
            fSavedReplaceType[group] = TFormFindBar::fReplaceType[group];
        }
        TFormFindBar::fCancelDelay = 0;
        fHolder.resize(900, 200);
        fBar = new TFormFindBar(&fHolder);
        fBar->setGeometry(0, 100, 900, 80);
        fHolder.show();
    }

    void TearDown() override
    {
        delete fBar;
        for (TFormEdit* edit : fOpened)
            gEditList.removeAll(edit);
        gEdit = nullptr;
        R_SetFindBarHost(nullptr);
        R_SetMainWindowLink(fSavedLink);
        gConfig = fSavedConfig;
        TFormFindBar::fOptions = fSavedOptions;
        for (int group = 0; group < TFormFindBar::kNumGroups; ++group) {
            TFormFindBar::fFindType[group] = fSavedFindType[group];
            TFormFindBar::fReplaceType[group] = fSavedReplaceType[group];
        }
        TFormFindBar::fCancelDelay = 1000;
        R_SetDocumentFindThreadMaker(nullptr);
        DocumentFixture::TearDown();
    }

    // A text (or hex) document made the active one.
    TFormEdit* OpenActive(const QByteArray& bytes, int textMode = 1)
    {
        TFormEdit* edit = OpenDocument(bytes, textMode);
        fProfiles.push_back(std::make_unique<RInterface>());
        fProfiles.back()->fTextMode = textMode;
        edit->SetInterfacePointer(fProfiles.back().get());
        gEditList.append(edit);
        fOpened << edit;
        gEdit = edit;
        return edit;
    }

    // Runs the worker's main-thread calls and the queued reports until the condition holds or 20 s pass.
    static bool WaitUntil(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(20000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            RMainThreadCall::RunPending();
            TurnEvents();
        }
        return true;
    }

    // Until the document's find thread has ended and its report has been handled.
    bool Finish(TFormEdit* edit)
    {
        auto* thread = dynamic_cast<RThreadFind*>(edit->GetThreadFind());
        if (!thread)
            return false;
        const bool done = WaitUntil([&] { return !thread->isRunning(); });
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return done;
    }

    bool FinishFiles()
    {
        RThreadFind* thread = fBar->GetThreadFindInFiles();
        const bool done = thread && WaitUntil([&] { return !thread->isRunning(); });
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return done;
    }

    // The newest status text or warning.
    QString Status() const
    {
        for (auto it = fMain.calls.rbegin(); it != fMain.calls.rend(); ++it) {
            if (it->what == QLatin1String("message") || it->what == QLatin1String("warning"))
                return it->text;
            if (it->what == QLatin1String("clear"))
                return QString();
        }
        return QString();
    }
    bool StatusIsWarning() const
    {
        for (auto it = fMain.calls.rbegin(); it != fMain.calls.rend(); ++it) {
            if (it->what == QLatin1String("message") || it->what == QLatin1String("warning"))
                return it->what == QLatin1String("warning");
        }
        return false;
    }

    void Type(const QString& text, QLineEdit* field = nullptr)
    {
        field = field ? field : fBar->EditFindValue;
        field->setText(text);
        if (field == fBar->EditFindValue)
            fBar->RefreshFindHexBytes();
    }

    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    FakeMainWindow fMain;
    RMainWindowLink* fSavedLink = nullptr;
    FindBarHostDouble fHost;
    RFindOptions fSavedOptions{1};
    int fSavedFindType[TFormFindBar::kNumGroups] = {};
    int fSavedReplaceType[TFormFindBar::kNumGroups] = {};
    QWidget fHolder;
    TFormFindBar* fBar = nullptr;
    QList<TFormEdit*> fOpened;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
};
