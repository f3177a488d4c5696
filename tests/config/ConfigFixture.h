#pragma once

#include "MessagesTestSupport.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverterList.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "RUtilFile.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

// A configuration that can also write the file as an older release wrote it.
class TestConfig : public RConfig
{
public:
    using RConfig::WriteLayout;

    bool WriteFixture(int version) { return WriteFixtureTo(fConfigFilename, version); }
    bool WriteFixtureTo(const QString& name, int version)
    {
        FILE* f = R_FOpen(name, "wb");
        if (!f)
            return false;
        const bool written = WriteLayout(f, version);
        return std::fclose(f) == 0 && written;
    }
    bool ReadBack()
    {
        bool cancelled = false;
        return Read(cancelled);
    }
};

// Every test runs in fresh home, configuration, data and temporary folders; the configuration file lies in
// folder(), named as the program names it.
class ConfigFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fSavedSuppress = gSuppressErrors;
        gSuppressErrors = false;
        QDir().mkpath(fRoot.Path(QStringLiteral("cfg")));
        // The theme owns its record in the file; reading installs the application palette.
        fSavedPalette = QApplication::palette();
        fSavedTheme = gTheme;
        fTheme = std::make_unique<RTheme>();
        gTheme = fTheme.get();
        fConfig = MakeConfig();
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents();
        fConfig.reset();
        gTheme = fSavedTheme;
        fTheme.reset();
        QApplication::setPalette(fSavedPalette);
        gSuppressErrors = fSavedSuppress;
    }

    QString folder() const { return fRoot.Path(QStringLiteral("cfg")) + QLatin1Char('/'); }
    QString name() const { return folder() + QStringLiteral("ZyqEditor170.cfg"); }

    std::unique_ptr<TestConfig> MakeConfig() const
    {
        auto config = std::make_unique<TestConfig>();
        config->fConfigFilename = name();
        config->fAltConfigFilenames = {folder() + QStringLiteral("ZyqEditor%1.cfg"),
                                       folder() + QStringLiteral("ZyqEditor.cfg")};
        config->MakeSettings();
        R_RegisterThemeConfig(*config);
        return config;
    }

    // Empties the lists that the defaults fill, so that a test sees them filled again.
    static void EmptyBuiltInLists()
    {
        RList none;
        gCharSetList->Replace(none);
        RConverterList::ClearConverters(gConverterList->GetList());
    }

    // Made before a variable names it: a derived fixture's members take their temporary folders as they are
    // built, before SetUp, and a TMPDIR that does not exist yet would put them in the root folder.
    static QString Made(const TestDir& root, const char* sub)
    {
        const QString path = root.Path(QLatin1String(sub));
        QDir().mkpath(path);
        return path;
    }

    TestDir fRoot;
    ScopedEnv fHome{"HOME", Made(fRoot, "home")};
    ScopedEnv fConfigHome{"XDG_CONFIG_HOME", Made(fRoot, "config")};
    ScopedEnv fDataHome{"XDG_DATA_HOME", Made(fRoot, "data")};
    ScopedEnv fTmp{"TMPDIR", Made(fRoot, "tmp")};
    std::unique_ptr<RTheme> fTheme;
    std::unique_ptr<TestConfig> fConfig;

private:
    bool fSavedSuppress = false;
    RTheme* fSavedTheme = nullptr;
    QPalette fSavedPalette;
};

inline int IntAt(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}
