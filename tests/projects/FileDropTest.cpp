// Files dropped from outside, below the window: which names reach the host and as what (project, import or plain
// open, in that order of precedence), that the floating window the drop landed on travels with every plain open,
// and which drags are taken at all.

#include "RFileDrop.h"
#include "RFileDropHost.h"
#include "TestFiles.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class RecordingDropHost : public RFileDropHost
{
public:
    int OpenProject(const QString& name) override
    {
        fCalls << QStringLiteral("project ") + QFileInfo(name).fileName();
        return 0;
    }
    bool ImportOnDrop(const QString& name) override
    {
        if (!name.endsWith(QLatin1String(".hex")))
            return false;
        fCalls << QStringLiteral("import ") + QFileInfo(name).fileName();
        return true;
    }
    void OpenDropped(const QString& name, RFloatingDockWidget* floating) override
    {
        fCalls << QStringLiteral("open ") + QFileInfo(name).fileName();
        fFloating << floating;
    }
    void BringToFront() override { ++fFronts; }

    QStringList fCalls;
    QList<RFloatingDockWidget*> fFloating;
    int fFronts = 0;
};

class FileDrop : public ::testing::Test
{
protected:
    QUrl Local(const QString& name) const { return QUrl::fromLocalFile(fDir.Path(name)); }

    TestDir fDir;
    RecordingDropHost fHost;
    RFileDrop fDrop{fHost};
};

TEST_F(FileDrop, EachNameGoesToProjectImportOrOpenAndFoldersAndMissingNamesToNothing)
{
    for (const char* name : {"p.zpj", "w.zwk", "plain.bin", "data.hex", "wrong.zpj.bin"})
        fDir.Write(QLatin1String(name), "x");
    QDir(fDir.Path(QString())).mkdir(QStringLiteral("folder.zpj"));
    QMimeData data;
    data.setUrls({Local(QStringLiteral("folder.zpj")), Local(QStringLiteral("gone.bin")),
                  Local(QStringLiteral("p.zpj")), Local(QStringLiteral("plain.bin")),
                  QUrl(QStringLiteral("https://example.org/remote.bin")), Local(QStringLiteral("data.hex")),
                  Local(QStringLiteral("w.zwk")), Local(QStringLiteral("wrong.zpj.bin"))});
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    int marker = 0;
    auto* floating = reinterpret_cast<RFloatingDockWidget*>(&marker);

    fDrop.Drop(&event, floating);

    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(fHost.fCalls, (QStringList{QStringLiteral("project p.zpj"), QStringLiteral("open plain.bin"),
                                         QStringLiteral("import data.hex"), QStringLiteral("project w.zwk"),
                                         QStringLiteral("open wrong.zpj.bin")}));
    EXPECT_EQ(fHost.fFloating, (QList<RFloatingDockWidget*>{floating, floating}));
    EXPECT_EQ(fHost.fFronts, 1);
}

TEST_F(FileDrop, ANameGivenDirectlyGoesByItsKindAlone)
{
    // As "-finder:" names it: nothing checks that the file is there, and the window is not raised.
    fDrop.DropFile(QStringLiteral("/x/a.zpj"), nullptr);
    fDrop.DropFile(QStringLiteral("/x/a.hex"), nullptr);
    fDrop.DropFile(QStringLiteral("/x/a.zwk"), nullptr);
    fDrop.DropFile(QStringLiteral("/x/a.bin"), nullptr);
    EXPECT_EQ(fHost.fCalls, (QStringList{QStringLiteral("project a.zpj"), QStringLiteral("import a.hex"),
                                         QStringLiteral("project a.zwk"), QStringLiteral("open a.bin")}));
    EXPECT_EQ(fHost.fFronts, 0);
}

TEST_F(FileDrop, ADragIsTakenOnlyWhenItCarriesALocalNameThatIsNoFolder)
{
    QDir(fDir.Path(QString())).mkdir(QStringLiteral("folder"));
    const struct
    {
        const char* name;
        QList<QUrl> urls;
        bool accepted;
    } cases[] = {
        {"a folder alone", {Local(QStringLiteral("folder"))}, false},
        {"a folder, then a file", {Local(QStringLiteral("folder")), Local(QStringLiteral("a.bin"))}, true},
        {"remote names only", {QUrl(QStringLiteral("https://example.org/a.bin"))}, false},
        {"text, no names", {}, false},
    };
    for (const auto& c : cases) {
        QMimeData data;
        if (c.urls.isEmpty())
            data.setText(QStringLiteral("x"));
        else
            data.setUrls(c.urls);
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        RFileDrop::DragEnter(&event);
        EXPECT_EQ(event.isAccepted(), c.accepted) << c.name;
    }
}

} // namespace
