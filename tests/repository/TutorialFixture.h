#pragma once

#include "FormTutorial.h"
#include "FormTutorialRepository.h"
#include "FormTutorialWriting.h"
#include "HelpViewer.h"
#include "RTutorialHost.h"
#include "RUtilText.h"
#include "RepoSubmitFixture.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <functional>
#include <map>

// The flags the main window creates the tutorials with.
inline constexpr Qt::WindowFlags kFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The main window as the tutorials see it: an opened file becomes a document of the fixture, closing drops it
// from the open files; every request is noted.
class RecordingTutorialHost : public RTutorialHost
{
public:
    RFile* FindFilePtr(const QString& path) override
    {
        const auto it = open.find(path);
        return it == open.end() ? nullptr : it->second->GetFile();
    }
    void SelectFile(const QString& path) override { calls << QStringLiteral("SelectFile ") + path; }
    int CloseFile(RFile* file) override
    {
        calls << QStringLiteral("CloseFile");
        if (refuseClose)
            return -1;
        for (auto it = open.begin(); it != open.end(); ++it)
            if (it->second->GetFile() == file) {
                open.erase(it);
                break;
            }
        return 0;
    }
    void OpenFile(const QString& path) override
    {
        calls << QStringLiteral("OpenFile ") + path;
        if (opener)
            if (TFormEdit* document = opener(path))
                open[path] = document;
    }
    void ShowTutorial(int which) override { calls << QStringLiteral("ShowTutorial %1").arg(which); }
    void ShowTemplateRepository() override { calls << QStringLiteral("ShowTemplateRepository"); }

    std::map<QString, TFormEdit*> open;
    // Makes the document of an opened file; null (or none) leaves the file unopened.
    std::function<TFormEdit*(const QString&)> opener;
    bool refuseClose = false;
    QStringList calls;
};

// A documents folder of its own (so the tutorial folder is <root>/home/Documents/Glimtrax/Tutorial/), the samples
// of this build's data folder, the tutorials' host recorded, and the three windows deleted after each test.
class TutorialFixture : public RepoSubmitFixture
{
protected:
    void SetUp() override
    {
        RepoSubmitFixture::SetUp();
        fHome = std::make_unique<ScopedEnv>("HOME", Path(QStringLiteral("home")));
        fConfigHome = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", Path(QStringLiteral("xdgconfig")));
        TFormTutorial::SetSampleDir(SampleDir());
        TFormTutorial::SetHost(&fHost);
        // Data files open in the hex layout, templates in the text layout, as the program's profiles do.
        fHost.opener = [this](const QString& path) {
            return OpenPath(path, path.endsWith(QLatin1String(".bt")) ? 1 : 0, QFileInfo(path).fileName() == fReadOnly);
        };
    }
    void TearDown() override
    {
        delete FormTutorial;
        delete FormTutorialWriting;
        delete FormTutorialRepository;
        TFormTutorial::SetHost(nullptr);
        TFormTutorial::SetSampleDir(QString());
        fConfigHome.reset();
        fHome.reset();
        RepoSubmitFixture::TearDown();
    }

    // The program's data folder of this build: bin/Data beside tests/.
    static QString SampleDir() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/Data/"); }
    QString TutorialDir() const { return Path(QStringLiteral("home/Documents/Glimtrax/Tutorial/")); }
    QString Copy(const char* name) const { return TutorialDir() + QLatin1String(name); }
    QStringList Boxes() const { return fBoxes.texts; }

    // The page buttons of a tutorial at its current page: "P", "N" for the visible ones.
    static QString Buttons(QWidget* previous, QWidget* next)
    {
        return QString(previous->isVisibleTo(previous->window()) ? QStringLiteral("P") : QString()) +
               (next->isVisibleTo(next->window()) ? QStringLiteral("N") : QString());
    }

    RecordingTutorialHost fHost;
    // The file name that opens read-only.
    QString fReadOnly;

private:
    std::unique_ptr<ScopedEnv> fHome;
    std::unique_ptr<ScopedEnv> fConfigHome;
};
