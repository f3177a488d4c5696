#pragma once

// Shared by the sort and hex-operation document tests: real document windows over files made from bytes, in text
// or hex profiles, with a quiet frame and a fake main window that records the status bar.

#include "DocumentFixture.h"
#include "MessagesTestSupport.h"
#include "QuietFrame.h"
#include "RConfig.h"
#include "REditZyq.h"
#include "RInterface.h"

#include <QCoreApplication>
#include <string>
#include <vector>

class SortDocumentFixture : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fSavedConfig = gConfig;
        gConfig = &fConfig;
        R_SetDocumentFrameLink(&fFrame);
        R_SetMainWindowLink(&fWindow);
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        fDocuments.clear();
        R_SetMainWindowLink(nullptr);
        R_SetDocumentFrameLink(nullptr);
        gConfig = fSavedConfig;
        if (fOwnProgress)
            RProgress::DestroyProgress();
        DocumentFixture::TearDown();
    }

    TFormEdit* OpenText(const QByteArray& bytes) { return Open(OpenBytes(bytes), 1); }
    TFormEdit* OpenHexDocument(const QByteArray& bytes) { return Open(OpenBytes(bytes), 0); }

    TFormEdit* Open(RFile* file, int text)
    {
        fProfiles.push_back(std::make_unique<RInterface>());
        RInterface* profile = fProfiles.back().get();
        profile->fID = text ? 2 : 1;
        profile->fTextMode = text;
        profile->fBytesPerLine = 16;
        profile->fCharSetID = 1;
        profile->fWordWrap = 0;
        profile->fUseDefaultFont = 0;
        profile->fFont = TestFont();
        profile->fTabSize = 4;
        fDocuments.push_back(std::make_unique<TFormEdit>());
        TFormEdit* document = fDocuments.back().get();
        document->resize(800, 500);
        document->SetFile(file);
        file->AddView(document);
        document->SetInterface(profile, 1);
        document->ApplyInterface(0);
        document->Initialize();
        document->SetActive(1);
        return document;
    }

    static QByteArray Bytes(RFile* file)
    {
        QByteArray bytes(int(file->GetSize()), '\0');
        file->ReadBytes(0, file->GetSize(), reinterpret_cast<unsigned char*>(bytes.data()), 1);
        return bytes;
    }

    // The status-bar texts of one kind ("message", "warning", "error" boxes are not recorded here).
    std::vector<std::string> Status(const char* what) const
    {
        std::vector<std::string> texts;
        for (const FakeMainWindow::Call& call : fWindow.calls)
            if (call.what == QLatin1String(what))
                texts.push_back(call.text.toStdString());
        return texts;
    }

    RConfig fConfig;
    RConfig* fSavedConfig = nullptr;
    QuietFrame fFrame;
    FakeMainWindow fWindow;
    std::vector<std::unique_ptr<RInterface>> fProfiles;
    bool fOwnProgress = false;
};
