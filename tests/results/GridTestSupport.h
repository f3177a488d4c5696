#pragma once

// The results grid over real document windows: the language's headless driver supplies the file engine, the
// progress objects and a status bar that records; each document is a TFormEdit over a file made from bytes, whose
// template runs on the calling thread and whose grid is the results layer's own.

#include "FakeDocument.h"
#include "FormEdit.h"
#include "QuietFrame.h"
#include "RCompile.h"
#include "RCompileWindowLink.h"
#include "RConfig.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RScrollAreaZyq.h"
#include "RSettings.h"
#include "RTemplateView.h"
#include "RTheme.h"
#include "TemplateTestDriver.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Hands a settings change of one grid to every open document, as the main window does.
class BroadcastFrame : public QuietFrame
{
public:
    void PushNavigationHistory(TFormEdit*, Rint64 position, int reason) override
    {
        navigation.emplace_back(position, reason);
    }
    std::vector<std::pair<Rint64, int>> navigation;

    void UpdateAllTemplateResults(int rebuild, QWidget* source) override
    {
        ++broadcasts;
        for (TFormEdit* document : gEditList)
            document->UpdateTemplateResults(rebuild, source);
    }
    int broadcasts = 0;
};

// Answers the grids' questions: the role to give, the check box state to leave, and what was asked.
class AskLink : public RCompileWindowLink
{
public:
    int MessageBoxWithCheck(int, const QString& text, const QString& checkText, int* checked, const QString& button1,
                            int, const QString& button2, int, const QString&, int, const QString&, int) override
    {
        asked << text << checkText << button1 << button2;
        if (checked)
            *checked = tick;
        if (whileAsking)
            whileAsking();
        return answer;
    }
    void UpdateMenuEdit() override {}
    QStringList asked;
    int answer = 1;
    int tick = 0;
    std::function<void()> whileAsking;
};

class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedConfig = gConfig;
        gConfig = &config;
        savedTheme = gTheme;
        theme = std::make_unique<RTheme>();
        gTheme = theme.get();
        savedFrame = R_GetDocumentFrameLink();
        R_SetDocumentFrameLink(&frame);
        savedHexFormat = gSettings->hexDisplayFormat;
        gSettings->hexDisplayFormat = 0;
        savedWarnings = gSettings->showCompileWarnings;
        gSettings->showCompileWarnings = 0;
        std::copy(std::begin(TFormEdit::fColWidths), std::end(TFormEdit::fColWidths), savedWidths);
        std::copy(std::begin(TFormEdit::fDisplayFormats), std::end(TFormEdit::fDisplayFormats), savedFormats);
        savedStartType = TFormEdit::fStartAddressesType;
        RTemplateView::InstallGridFactory();
        RTemplateView::SetWindowLink(&ask);
        savedWarningMask = gSettings->compileWarningMask;
        driver.window.statusMessages.clear();
        driver.window.statusWarnings.clear();
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        for (auto& open : documents) {
            gEditList.removeOne(open.document.get());
            open.file->RemoveView(open.document.get());
            open.document.reset();
            open.compile.reset();
        }
        documents.clear();
        R_SetTemplateGridFactory(nullptr);
        RTemplateView::SetWindowLink(nullptr);
        gSettings->compileWarningMask = savedWarningMask;
        std::copy(std::begin(savedWidths), std::end(savedWidths), TFormEdit::fColWidths);
        std::copy(std::begin(savedFormats), std::end(savedFormats), TFormEdit::fDisplayFormats);
        TFormEdit::fStartAddressesType = savedStartType;
        gSettings->showCompileWarnings = savedWarnings;
        gSettings->hexDisplayFormat = savedHexFormat;
        R_SetDocumentFrameLink(savedFrame);
        gTheme = savedTheme;
        gConfig = savedConfig;
    }

    // A document window over a file of bytes, listed among the open documents.
    TFormEdit* Open(const QByteArray& bytes)
    {
        OpenDocument open;
        const QString path = driver.AddFile(QStringLiteral("data%1.bin").arg(documents.size()), bytes);
        open.file.reset(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
        EXPECT_EQ(open.file->Open(path, 0), 0);
        open.document = std::make_unique<TFormEdit>();
        open.document->resize(800, 500);
        // The hex profile the program's own "&Hex" gives: 16 bytes per row.
        profile.fTextMode = 0;
        profile.fBytesPerLine = 16;
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        for (RScrollAreaZyq* area : {open.document->ScrollArea, open.document->ScrollAreaTop}) {
            area->Editor->SetEditorFont(&font);
            area->Editor->SetTextMode(0);
            area->Editor->SetDataWidth(16);
        }
        open.document->SetInterfacePointer(&profile);
        open.document->SetFile(open.file.get());
        open.file->AddView(open.document.get());
        open.document->Initialize();
        gEditList.append(open.document.get());
        documents.push_back(std::move(open));
        return documents.back().document.get();
    }

    // Runs a template (or script) on the document from start; the run becomes the document's template (or script)
    // with both row lists built, and the document's grid shows it.
    RCompile* Run(TFormEdit* document, const QByteArray& source, Rint64 start = 0, int isScript = 0)
    {
        OpenDocument* open = Find(document);
        std::unique_ptr<RCompile> owned;
        RCompile* run = nullptr;
        if (isScript) {
            run = document->CreateScript(); // the document owns its script run
        } else {
            owned = std::make_unique<RCompile>();
            owned->cached = 1; // the fixture owns it, not the document
            run = owned.get();
        }
        run->connect = &driver.bridge;
        const QString path = driver.AddFile(QStringLiteral("grid.bt"), source);
        {
            ScopedDocumentList list({document});
            EXPECT_EQ(run->Compile(path, isScript, path, document, nullptr, 0, 0, 0, QStringList(), start, 0, 0, 0), 0)
                << driver.receiver.PlainOutput().toStdString();
            EXPECT_EQ(run->Start(), 0) << driver.receiver.PlainOutput().toStdString();
        }
        run->BuildAllVariableViews(1, config.fShowLocals[0], config.fShowLocals[1], 0);
        run->ClearOpenNodes();
        if (!isScript) {
            if (open->compile)
                document->SetTemplate(nullptr);
            open->compile = std::move(owned);
            document->SetTemplate(run);
            document->AttachGrid();
        }
        return run;
    }

    static RTemplateView* Grid(TFormEdit* document) { return static_cast<RTemplateView*>(document->GetGrid()); }

    static QString Cell(RTemplateView* grid, int column, int row) { return grid->GetData(column, row).toString(); }

    struct OpenDocument
    {
        std::unique_ptr<RFile> file;
        std::unique_ptr<TFormEdit> document;
        std::unique_ptr<RCompile> compile;
    };

    OpenDocument* Find(TFormEdit* document)
    {
        for (auto& open : documents)
            if (open.document.get() == document)
                return &open;
        return nullptr;
    }

    TemplateTestDriver driver;
    RConfig config;
    RInterface profile;
    BroadcastFrame frame;
    AskLink ask;
    std::vector<OpenDocument> documents;

private:
    std::unique_ptr<RTheme> theme;
    RTheme* savedTheme = nullptr;
    RConfig* savedConfig = nullptr;
    RDocumentFrameLink* savedFrame = nullptr;
    int savedHexFormat = 0;
    int savedWarnings = 0;
    int savedWarningMask = 0;
    int savedWidths[7] = {};
    int savedFormats[7] = {};
    int savedStartType = 0;
};
