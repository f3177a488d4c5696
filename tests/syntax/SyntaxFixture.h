#pragma once

#include "BuildPaths.h"
#include "ConfigFixture.h"
#include "RApplication.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RSyntaxMap.h"
#include "SyntaxBuildPaths.h"

#include <QDir>
#include <QStringList>
#include <atomic>
#include <future>

// A fresh configuration with the built-in syntaxes, whose grammars are the ones the build made beside the program
// and whose definition files go to a folder of the test's own; status-bar warnings are recorded.
class SyntaxFixture : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        R_InstallThemeLookups();
        R_SyntaxList().Register(*fConfig);
        RApplication::SetApplicationFilePathForTest(QString::fromUtf8(buildpaths::ProgramDir()) +
                                                    QStringLiteral("/zyqeditor"));
        // The defaults empty the folder settings.
        fConfig->CreateDefaults();
        // The encoders the program installs at start-up.
        R_InitializeCustomCodecs();
        R_InitializeCharSets();
        QDir().mkpath(fRoot.Path(QStringLiteral("syntax")));
        fConfig->SetSyntaxDir(fRoot.Path(QStringLiteral("syntax")));
        R_SetMainWindowLink(&fWindow);
    }

    void TearDown() override
    {
        R_SetSyntaxDocuments(nullptr);
        QCoreApplication::sendPostedEvents();
        R_SetMainWindowLink(nullptr);
        R_SyntaxList().Clear();
        RApplication::SetApplicationFilePathForTest(QString());
        ConfigFixture::TearDown();
    }

    QStringList Warnings() const
    {
        QStringList texts;
        for (const auto& call : fWindow.calls)
            if (call.what == QLatin1String("warning"))
                texts << call.text;
        return texts;
    }

    static QString GrammarDir() { return QString::fromUtf8(buildpaths::ProgramDir()) + "/Data/tree-sitter"; }
    // Outside the grammar folders: allowed as a library the user chose.
    static QString FixtureLibrary(const char* name)
    {
        const QString path = QString::fromUtf8(buildpaths::FixtureLibraries()) + QLatin1Char('/') + QLatin1String(name);
        RSyntax::AllowLibrary(path);
        return path;
    }
    QString SyntaxDir() const { return fRoot.Path(QStringLiteral("syntax")); }

    // A definition of the syntax's language with the given text in the test's syntax folder.
    RSyntax* WithDefinition(const char* language, const QByteArray& text, const QString& fileName = QString())
    {
        RSyntax* syntax = nullptr;
        for (RSyntax* s : R_SyntaxList().Items())
            if (s->fDLLFile.endsWith(QStringLiteral("/libtree-sitter-%1.so").arg(QLatin1String(language))))
                syntax = s;
        if (!syntax)
            return nullptr;
        const QString name =
            fileName.isEmpty() ? QStringLiteral("%1.syntaxzyq").arg(QLatin1String(language)) : fileName;
        QFile file(SyntaxDir() + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return nullptr;
        syntax->fSyntaxFile = QStringLiteral("($SYNTAX_DIR)/") + name;
        return syntax;
    }

    FakeMainWindow fWindow;
};

// The first read of a definition file waits until the test lets it go: a map build held midway, as a paint on the
// main thread may hold one. Later reads go to the disk at once.
class HeldDefinitionRead : public RSyntaxDocuments
{
public:
    bool ReadOpenDocument(const QString&, QByteArray*) override
    {
        if (reads++ == 0) {
            inside.set_value();
            release.get_future().wait();
        }
        return false;
    }
    bool ShowErrorPosition(const QString&, qint64, qint64*, int*) override { return false; }
    std::atomic<int> reads{0};
    std::promise<void> inside;
    std::promise<void> release;
};
