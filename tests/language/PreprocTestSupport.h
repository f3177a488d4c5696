#pragma once

// A compile wired to the headless windows plus a scratch folder for sources, with the folders of the include search
// pointed into that folder (so that no test touches the user's real template folders).

#include "MessageTestSupport.h"
#include "RPreprocessor.h"
#include "RSettings.h"
#include "TestFiles.h"

#include <QDir>
#include <QStringList>

class PreprocFixture : public MessageFixture
{
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        saved = {gSettings->templateDir, gSettings->scriptDir, gSettings->templateReposDir, gSettings->scriptReposDir,
                 gSettings->includeDirs};
        QDir().mkpath(dir.Path("main"));
        gSettings->templateDir = dir.Path("templates");
        gSettings->scriptDir = dir.Path("scripts");
        gSettings->templateReposDir = dir.Path("trepos");
        gSettings->scriptReposDir = dir.Path("srepos");
        gSettings->includeDirs.clear();
    }
    void TearDown() override
    {
        gSettings->templateDir = saved[0];
        gSettings->scriptDir = saved[1];
        gSettings->templateReposDir = saved[2];
        gSettings->scriptReposDir = saved[3];
        gSettings->includeDirs = saved[4];
        MessageFixture::TearDown();
    }

    // Writes a file below the scratch folder (creating its folder) and gives its full name.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.Path(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The main template is main/main.bt, so includes are also found beside it.
    int Run(const QByteArray& source, int isScript = 0, Rint64 skipLines = 0)
    {
        const QString path = WriteFile(QStringLiteral("main/main.bt"), source);
        compile.fileName = path;
        return pre.Run(path, isScript, skipLines);
    }

    QByteArray Output() const { return pre.GetOutput(); }

    // The line map as "file:line" per output line, separated by blanks.
    QString MapText() const
    {
        QStringList parts;
        for (const RLineMapEntry& entry : compile.lineMap)
            parts << QString::number(entry.fileIndex) + QLatin1Char(':') + QString::number(entry.line);
        return parts.join(QLatin1Char(' '));
    }

    // The first message printed, as plain text without the trailing blanks.
    QString FirstMessage() const
    {
        for (const LogEntry& entry : receiver.log) {
            const QString text = entry.Plain().trimmed();
            if (text.startsWith(QLatin1String("*ERROR")) || text.startsWith(QLatin1String("*WARNING")))
                return text;
        }
        return QString();
    }

    TestDir dir;
    RPreprocessor pre{&compile};
    QStringList saved;
};
