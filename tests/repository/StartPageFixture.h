#pragma once

#include "FormNewVersion.h"
#include "FormStartup.h"
#include "RStartPageHost.h"
#include "RepositoryFixture.h"

#include <QDesktopServices>
#include <QUrl>
#include <vector>

// The main window as the start page sees it: every request noted, nothing opened.
class RecordingStartPageHost : public RStartPageHost
{
public:
    void ShowFile(const QString& name) override { calls << QStringLiteral("ShowFile ") + name; }
    void UpdateRecentFiles() override { calls << QStringLiteral("UpdateRecentFiles"); }
    void ClearRecentFiles() override { calls << QStringLiteral("ClearRecentFiles"); }
    void ShowOptions(int page) override { calls << QStringLiteral("ShowOptions %1").arg(page); }
    void ShowRepositoryDialog(int page, const RChangeRecord* record, int fromWelcome) override
    {
        calls
            << QStringLiteral("ShowRepositoryDialog %1 %2 %3").arg(page).arg(record ? record->id : -1).arg(fromWelcome);
    }
    void ShowTutorial(int which) override { calls << QStringLiteral("ShowTutorial %1").arg(which); }
    QWidget* GetMainWindow() override { return nullptr; }

    QStringList calls;
};

// The desktop's browser, as the tests see it.
class BrowserRecorder : public QObject
{
    Q_OBJECT

public:
    BrowserRecorder()
    {
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~BrowserRecorder() override
    {
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

// A configuration and repository of their own, the page's host recorded, the maker's web address fixed.
class StartPageFixture : public RepositoryFixture
{
protected:
    void SetUp() override
    {
        RepositoryFixture::SetUp();
        fConfig->webAddress = QStringLiteral("https://maker.example/");
        fSavedRepository = gRepository;
        gRepository = fRepository.get();
        TFormStartup::SetHost(&fHost);
        TFormStartup::RegisterOptions(*fConfig);
    }
    void TearDown() override
    {
        fPage.reset();
        delete FormNewVersion;
        FormNewVersion = nullptr;
        TFormStartup::SetHost(nullptr);
        gRepository = fSavedRepository;
        RepositoryFixture::TearDown();
    }

    TFormStartup* Page()
    {
        if (!fPage) {
            fPage = std::make_unique<TFormStartup>(nullptr);
            FormStartup = fPage.get();
        }
        return fPage.get();
    }
    // A news text of the head and these lines.
    static QString News(const QStringList& lines)
    {
        return QStringLiteral("<ZyqEditorNews revision=\"5\">\n") + lines.join(QLatin1Char('\n')) +
               QStringLiteral("\n</ZyqEditorNews>\n");
    }

    RecordingStartPageHost fHost;
    std::unique_ptr<TFormStartup> fPage;
    RRepository* fSavedRepository = nullptr;
};
