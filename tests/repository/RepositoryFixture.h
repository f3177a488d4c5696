#pragma once

#include "BoxAnswerer.h"
#include "HttpFixture.h"
#include "RConfig.h"
#include "RRepository.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

// A configuration and a repository over fresh folders (configuration, program data, the two repository
// folders, temporary), the repository's address pointing at a fixture server of its own, and every message box
// answered and recorded.
class RepositoryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fServer.Started());
        for (const char* sub : {"config", "data", "templates", "scripts", "tmp"})
            QDir().mkpath(Path(QLatin1String(sub)));
        fConfig = std::make_unique<RConfig>();
        fConfig->fConfigFilename = Path(QStringLiteral("config/ZyqEditor170.cfg"));
        fConfig->MakeSettings();
        fConfig->SetTemplateReposDir(Path(QStringLiteral("templates")));
        fConfig->SetScriptReposDir(Path(QStringLiteral("scripts")));
        fConfig->fTempDir = Path(QStringLiteral("tmp/"));
        fConfig->repositoryAddress = fServer.Url();
        fSavedConfig = gConfig;
        gConfig = fConfig.get();
        fRepository = std::make_unique<RRepository>();
        fRepository->SetFoldersForTest(Path(QStringLiteral("config")), Path(QStringLiteral("data")));
    }
    void TearDown() override
    {
        fRepository.reset();
        gConfig = fSavedConfig;
        fConfig.reset();
    }

    QString Path(const QString& relative) const { return fRoot.filePath(relative); }
    QString Cache(const QString& name) const { return fRepository->GetRepositoryCacheDir() + name; }
    QString Installed(const QString& name) const { return Path(QStringLiteral("templates/")) + name; }

    static QString Sha1(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    }
    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool WriteAll(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    // One record element: kind "template", "script", "delete" ...; fields as element name and text.
    static QByteArray Rec(const char* kind, std::initializer_list<std::pair<const char*, QString>> fields)
    {
        QByteArray xml = QByteArray("<") + kind + ">";
        for (const auto& [name, value] : fields)
            xml += QByteArray("<") + name + ">" + value.toHtmlEscaped().toUtf8() + "</" + name + ">";
        return xml + "</" + kind + ">\n";
    }
    // A published template version whose bytes the server serves under its versioned name.
    QByteArray Published(int id, const QString& filename, const QString& version, const QByteArray& bytes,
                         const QString& mask = QStringLiteral("*.zyqp"), const QString& idbytes = QString())
    {
        fServer.Serve(RRepository::FormFilename(filename, version), bytes);
        return Rec("template", {{"id", QString::number(id)},
                                {"filename", filename},
                                {"version", version},
                                {"category", QStringLiteral("Misc")},
                                {"filemask", mask},
                                {"idbytes", idbytes},
                                {"hash", Sha1(bytes)},
                                {"date", QStringLiteral("2026-01-0%1").arg(id % 10)}});
    }
    void WriteWorking(const QByteArray& xml) const { WriteAll(fRepository->GetRepositoryChangeFile(1), xml); }
    void WriteShipped(const QByteArray& xml) const { WriteAll(fRepository->GetRepositoryChangeFile(0), xml); }

    QTemporaryDir fRoot;
    HttpFixture fServer;
    std::unique_ptr<RConfig> fConfig;
    RConfig* fSavedConfig = nullptr;
    std::unique_ptr<RRepository> fRepository;
    BoxAnswerer fBoxes;
};
