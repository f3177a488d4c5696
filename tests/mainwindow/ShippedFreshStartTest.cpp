// The built program on a fresh configuration installs the shipped templates and scripts: after a first start with a
// window, every one of the thirteen files lies in the user's repository folders with its shipped bytes. A first run
// without a window writes none of them, and one whose installs fail still starts.

#include "ChildSandbox.h"
#include "ShippedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ShippedTemplatesFreshStart, AFirstStartInstallsEveryShippedFile)
{
    ChildSandbox box;
    const ChildRun run = box.Run({QStringLiteral("-exit")}, QStringLiteral("offscreen"));
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();

    QMap<QString, QByteArray> installed;
    const QMap<QString, QByteArray> files = box.Files();
    for (auto it = files.begin(); it != files.end(); ++it)
        if (!it.key().startsWith(QLatin1String("/work/")) && !it.key().contains(QLatin1String("/cache/")))
            installed.insert(QFileInfo(it.key()).fileName(), it.value());
    for (const char* name : {"BMP.bt", "WAV.bt", "ZIP.bt", "Zyq.bt", "CPP.bt", "PHP.bt", "XML.bt", "HTML.bt",
                             "Randomize.zsc", "IsASCII.zsc", "MultiplePaste.zsc", "SplitFile.zsc", "JoinFile.zsc"}) {
        ASSERT_TRUE(installed.contains(QLatin1String(name))) << name << " in " << files.keys().join(' ').toStdString();
        EXPECT_EQ(installed.value(QLatin1String(name)), shipped::NewestSource(QLatin1String(name))) << name;
    }
}

TEST(ShippedTemplatesFreshStart, AFirstRunWithoutAWindowInstallsNothing)
{
    ChildSandbox box;
    box.Write(QStringLiteral("done.zsc"), "Exit(3);\n");
    const QMap<QString, QByteArray> before = box.Files();
    const ChildRun run = box.Run({QStringLiteral("-noui"), QStringLiteral("-script:done.zsc")});
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    for (const QString& path : box.Files().keys()) {
        const bool source = path.endsWith(QLatin1String(".bt")) || path.endsWith(QLatin1String(".zsc"));
        EXPECT_FALSE(source && !before.contains(path)) << path.toStdString();
    }
}

// A template folder that cannot be made: the first start still ends, with no box waiting for a click, installs the
// scripts and none of the templates.
TEST(ShippedTemplatesFreshStart, AnInstallThatFailsDoesNotStopTheStart)
{
    ChildSandbox box;
    const QString templates = box.Folder("home") + QStringLiteral("/Documents/Glimtrax/Zyq Templates");
    ASSERT_TRUE(QDir().mkpath(templates));
    QFile blocker(templates + QStringLiteral("/Repository"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ChildRun run = box.Run({QStringLiteral("-exit")}, QStringLiteral("offscreen"));
    ASSERT_TRUE(run.finished) << "the start waits on a box";
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();

    QStringList names;
    for (const QString& path : box.Files().keys())
        names << QFileInfo(path).fileName();
    EXPECT_FALSE(names.contains(QStringLiteral("BMP.bt"))) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("IsASCII.zsc"))) << names.join(' ').toStdString();
}
