// Files dropped from outside onto the main or a floating window, drags that may enter, tabs and workspace entries
// dropped onto a tab group or its split zone, and the drop records read defensively.

#include "FormEdit.h"
#include "MessagesTestSupport.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RTabBar.h"
#include "RTabDropData.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "StatusWindowFixture.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QtEndian>

namespace {

QByteArray BigEndian32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

TEST(TabDropsRecords, NamesComeBackAndDamagedDataGivesNone)
{
    const QList<RTabDropData::Record> records = {{1, 2, QStringLiteral("/tmp/a.bin"), 3},
                                                 {-4, 5, QString(), -6},
                                                 {7, 8, QStringLiteral("\u00e9t\u00e9.txt"), 1LL << 40}};
    const QByteArray good = RTabDropData::Write(records);
    // A name of 9 characters starts at byte 12 of the first record (after the count and two integers).
    QByteArray pastEnd = good;
    pastEnd.replace(12, 4, BigEndian32(0x7FFFFFF0));
    QByteArray odd = good;
    odd.replace(12, 4, BigEndian32(19));
    const struct
    {
        const char* name;
        QByteArray data;
        int count;
    } cases[] = {
        {"whole", good, 3},
        {"trailing bytes ignored", good + QByteArray("xyz"), 3},
        {"no records", BigEndian32(0), 0},
        {"cut in the last integer", good.left(good.size() - 1), -1},
        {"cut inside a name", good.left(20), -1},
        {"count alone", BigEndian32(3), -1},
        {"negative count", BigEndian32(-1) + good.mid(4), -1},
        {"count past what the bytes hold", BigEndian32(0x10000000) + good.mid(4), -1},
        {"name longer than what is left", pastEnd, -1},
        {"name of an odd byte count", odd, -1},
        {"shorter than a count", QByteArray("\0\0", 2), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names = {QStringLiteral("stale")};
        EXPECT_EQ(RTabDropData::ReadNames(c.data, &names), c.count);
        if (c.count < 0)
            EXPECT_TRUE(names.isEmpty());
        else
            EXPECT_EQ(names.size(), c.count);
    }
    QStringList names;
    RTabDropData::ReadNames(good, &names);
    EXPECT_EQ(names, QStringList({QStringLiteral("/tmp/a.bin"), QString(), QStringLiteral("\u00e9t\u00e9.txt")}));
    EXPECT_TRUE(names[1].isNull());
}

namespace {

class TabDrops : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        fFrame->setGeometry(100, 100, 1000, 700);
        fFrame->show();
        if (gStartup)
            fWindow->InitializeApplication();
        Settle();
    }

    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Drop(const QList<QUrl>& urls, RFloatingDockWidget* floating = nullptr)
    {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        fWindow->FileDrop()->Drop(&event, floating);
        Settle();
    }
    static QUrl Local(const QString& path) { return QUrl::fromLocalFile(path); }

    // The captions of a group's pages in tab order, by file name.
    static QStringList Names(RTabWidget* group)
    {
        QStringList names;
        for (int i = 0; group && i < group->count(); ++i) {
            auto* document = qobject_cast<TFormEdit*>(group->widget(i));
            names << (document ? QFileInfo(document->GetFilename()).fileName() : QStringLiteral("?"));
        }
        return names;
    }
    static int Open() { return int(gEditList.size()); }
};

} // namespace

TEST_F(TabDrops, DroppedUrlsOpenOnlyExistingLocalFiles)
{
    const QString folder = QFileInfo(fDir.Write(QStringLiteral("keep"), "k")).absolutePath();
    const QString project = fDir.Write(QStringLiteral("set.zwk"), "not really a workspace");
    {
        // The workspace is read and refused with a warning.
        BoxCloser closer;
        Drop({Local(folder), Local(fDir.Path(QStringLiteral("gone.bin"))), QUrl(QStringLiteral("https://host/a.bin")),
              Local(project)});
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Warning: File '") + project +
                                           QStringLiteral("' does not contain a valid workspace."));
    }
    EXPECT_EQ(Open(), 0) << "a folder, a missing file, a remote name and a workspace open no document";

    // Intel Hex opens as its text when the drop setting does not import it.
    gConfig->fIntelHexOnDrop = 0;
    const QString hex = fDir.Write(QStringLiteral("rom.hex"), ":0400000001020304F2\n:00000001FF\n");
    Drop({Local(hex)});
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(gEdit->GetFilename(), hex);
    EXPECT_EQ(gEdit->GetFile()->GetSize(), 32);
}

TEST_F(TabDrops, AFileDroppedOnAFloatingWindowOpensInItsFirstGroup)
{
    RFloatingDockWidget* floating = fWindow->MainTabGroups()->GetFloatingDockWidget(0);
    ASSERT_NE(floating, nullptr);
    Drop({Local(fDir.Write(QStringLiteral("f.bin"), QByteArray(16, 'f')))}, floating);
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(gEdit->GetTabWidget(), floating->GetTabWidgetStack()->GetTabWidget(0));
}

TEST_F(TabDrops, ADragEntersWhenItCarriesAFile)
{
    const QString file = fDir.Write(QStringLiteral("d.bin"), "d");
    const QString folder = QFileInfo(file).absolutePath();
    const struct
    {
        const char* name;
        QList<QUrl> urls;
        bool accepted;
    } cases[] = {
        {"a file", {Local(file)}, true},
        {"a folder and a file", {Local(folder), Local(file)}, true},
        {"a folder alone", {Local(folder)}, false},
        {"a remote name", {QUrl(QStringLiteral("https://host/d.bin"))}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setUrls(c.urls);
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        fWindow->FileDrop()->DragEnter(&event);
        EXPECT_EQ(event.isAccepted(), c.accepted);
    }
}

TEST_F(TabDrops, EntriesDroppedOnASplitZoneGoTogetherIntoANewGroup)
{
    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    ASSERT_NE(a, nullptr);
    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    QList<RTabDropData::Record> records;
    for (const char* name : {"p.bin", "q.bin", "r.bin"})
        records.append({0, 0, fDir.Write(QLatin1String(name), QByteArray(8, 'x')), 0});
    QByteArray data = RTabDropData::Write(records);
    emit main->dragTab(3, -1, data);
    Settle();

    RTabWidgetStack* stack = fWindow->fTabWidgetStack;
    ASSERT_EQ(stack->GetNumTabWidgets(), 2);
    EXPECT_FALSE(stack->IsTabsHorizontal()) << "mode 3 lays the groups side by side";
    EXPECT_EQ(Names(stack->GetTabWidget(0)), QStringList({QStringLiteral("a.bin")}));
    EXPECT_EQ(Names(stack->GetTabWidget(1)),
              QStringList({QStringLiteral("p.bin"), QStringLiteral("q.bin"), QStringLiteral("r.bin")}));
}

TEST_F(TabDrops, ATabDroppedOnItsOwnPlaceStaysAndElsewhereMoves)
{
    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    TFormEdit* b = OpenHex(QStringLiteral("b.bin"));
    TFormEdit* c = OpenHex(QStringLiteral("c.bin"));
    ASSERT_TRUE(a && b && c);
    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    const QStringList order = Names(main);
    fWindow->SelectFile(b, 0);
    QByteArray none;
    for (int index : {-1, main->indexOf(b)}) {
        emit main->dragTab(1, index, none);
        Settle();
        EXPECT_EQ(Names(main), order) << index;
    }
    // Dropped after the last tab, it moves to the end; on the title-bar tabs, to the front.
    emit main->dragTab(1, main->count(), none);
    Settle();
    EXPECT_EQ(main->indexOf(b), main->count() - 1);
    EXPECT_EQ(gEditPage, b);
    RTabBar* partner = main->tabBar()->fLinkedBar;
    ASSERT_NE(partner, nullptr);
    emit partner->dragTab(1, 0, none);
    Settle();
    EXPECT_EQ(main->indexOf(b), 0);
}

TEST_F(TabDrops, DamagedOrMissingDropDataOpensNothing)
{
    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    ASSERT_NE(a, nullptr);
    CloseBoxes();
    RTabWidget* main = fWindow->MainTabGroups()->GetMainTabWidget();
    QByteArray good = RTabDropData::Write({{0, 0, fDir.Write(QStringLiteral("n.bin"), "n"), 0}});
    const QByteArray damaged[] = {
        good.left(good.size() - 3),
        BigEndian32(-2) + good.mid(4),
        RTabDropData::Write({{0, 0, fDir.Path(QStringLiteral("missing.bin")), 0}}),
        QByteArray("garbage that is no record"),
    };
    for (QByteArray data : damaged) {
        emit main->dragTab(1, -1, data);
        emit main->dragTab(2, -1, data);
        Settle();
    }
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(fWindow->fTabWidgetStack->GetNumTabWidgets(), 1);
    EXPECT_EQ(gEditPage, a);
}
