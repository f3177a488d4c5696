#pragma once

// Documents over real files in offscreen frames, with the formatter installed as the program installs it, a fake
// status bar that records what the commands report, and a progress clock that cancels after a number of steps.

#include "DocumentFixture.h"
#include "FormEdit.h"
#include "MessagesTestSupport.h"
#include "QuietFrame.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RFormat.h"
#include "RFormatLink.h"
#include "RInterface.h"
#include "RProgress.h"
#include "RUndoStack.h"

#include <memory>
#include <string>
#include <vector>

inline int gCancelAfterTicks = -1;

inline Ruint64 CancellingClock()
{
    static Ruint64 now = 0;
    if (gCancelAfterTicks >= 0 && gCancelAfterTicks-- == 0 && gProgressMain)
        gProgressMain->cancelState = 1;
    // Far enough apart that every update is timed.
    return now += 100000;
}

// A document's character set and indentation; hex when text is false.
struct TextProfile
{
    int charSet = 1;
    int tab = 4;
    int indent = 4;
    int spaces = 0;
    bool text = true;
    int bigEndian = 0;
};

class TextFormatFixture : public DocumentFixture
{
protected:
    static constexpr int kAscii = 1;
    static constexpr int kEbcdic = 3;
    static constexpr int kUtf16 = 4;
    static constexpr int kUtf8 = 20;

    void SetUp() override
    {
        DocumentFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        R_SetDocumentFrameLink(&fFrame);
        R_SetMainWindowLink(&fWindow);
        R_SetFormatLink(RFormat::Link());
        TFormEdit::SetSyntaxNameSource(&RFormat::SyntaxName);
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        R_SetProgressClock(nullptr);
        gCancelAfterTicks = -1;
        TFormEdit::SetSyntaxNameSource(nullptr);
        R_SetFormatLink(nullptr);
        R_SetMainWindowLink(nullptr);
        R_SetDocumentFrameLink(nullptr);
        if (fOwnProgress)
            RProgress::DestroyProgress();
        gConfig = fSavedConfig;
        DocumentFixture::TearDown();
    }

    TFormEdit* OpenText(const QByteArray& bytes, const TextProfile& p = {}) { return OpenFile(OpenBytes(bytes), p); }

    TFormEdit* OpenFile(RFile* file, const TextProfile& p = {})
    {
        fProfiles.push_back(std::make_unique<RInterface>());
        RInterface* profile = fProfiles.back().get();
        profile->fID = p.text ? 2 : 1;
        profile->fTextMode = p.text ? 1 : 0;
        profile->fBytesPerLine = 16;
        profile->fCharSetID = p.charSet;
        profile->fWordWrap = 0;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        profile->fTabSize = p.tab;
        profile->fIndentSize = p.indent;
        profile->fInsertSpaces = p.spaces;
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        document->SetActive(1);
        if (p.bigEndian)
            document->SetEndian(1);
        return document;
    }

    // The cursor at the selection's end unless told otherwise; size 0 leaves no selection.
    static void Place(TFormEdit* document, Rint64 start, Rint64 size, Rint64 cursor = -1)
    {
        document->SetCursor(cursor >= 0 ? cursor : start + size, 0, -1, 0, -1);
        document->SetSelection(start, size, 0, -1, REditZyq::kNoX, REditZyq::kNoX);
    }

    static QByteArray Bytes(const TFormEdit* document)
    {
        RFile* file = document->GetFile();
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    static QString UndoName(const TFormEdit* document)
    {
        RUndoStack* stack = document->GetFile()->GetUndoStack();
        return stack && stack->GetUndoCount() > 0 ? RUndoStack::GetOpName(stack->GetLastUndoType()) : QString();
    }

    // Undo records, not steps: 0 means nothing was recorded.
    static int UndoCount(const TFormEdit* d)
    {
        RUndoStack* stack = d->GetFile()->GetUndoStack();
        return stack ? stack->GetUndoCount() : 0;
    }

    static Rint64 Cursor(TFormEdit* d) { return d->GetCurrentEditor()->GetCursorPos(); }
    static Rint64 SelStart(TFormEdit* d) { return d->GetCurrentEditor()->GetSelStart(); }
    static Rint64 SelSize(TFormEdit* d) { return d->GetCurrentEditor()->GetSelSize(); }

    // The status texts of one kind ("message", "warning"), then forgets every call.
    std::vector<std::string> Take(const char* what)
    {
        std::vector<std::string> texts;
        for (const FakeMainWindow::Call& call : fWindow.calls)
            if (call.what == QLatin1String(what) && !call.text.isEmpty())
                texts.push_back(call.text.toStdString());
        fWindow.calls.clear();
        return texts;
    }

    // The last non-empty status text of any kind.
    std::string LastStatus() const
    {
        for (auto it = fWindow.calls.rbegin(); it != fWindow.calls.rend(); ++it)
            if (!it->text.isEmpty() && it->what != QLatin1String("override"))
                return it->text.toStdString();
        return {};
    }

    void CancelAfter(int ticks)
    {
        gCancelAfterTicks = ticks;
        R_SetProgressClock(&CancellingClock);
    }

    QuietFrame fFrame;
    FakeMainWindow fWindow;
    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    bool fOwnProgress = false;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
};
