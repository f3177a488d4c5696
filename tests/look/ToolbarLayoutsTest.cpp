#include "ConfigFixture.h"
#include "RToolBarHost.h"
#include "RToolBarInfo.h"
#include "RToolBarList.h"
#include "TestFiles.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Stored-form bytes, written the way the file writes them.
struct Bytes
{
    QByteArray data;
    Bytes& Int(int value)
    {
        for (int i = 0; i < 4; ++i)
            data.append(char((unsigned(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& String(const QString& text)
    {
        Int(int(text.size()));
        for (QChar c : text)
            data.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return *this;
    }
    // name, visible and the default position
    Bytes& Head(const QString& name)
    {
        String(name).Int(1);
        for (int value : {0, 0, 100, 16, 1, 0, 0, 0, 0})
            Int(value);
        return *this;
    }
};

QPixmap Solid(const QColor& color)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(color);
    return pixmap;
}

// A window of named actions and buttons that answers for the main window.
class FakeHost : public RToolBarHost
{
public:
    FakeHost()
    {
        newFile = Action("ActionFileNew", Qt::green);
        R_SetToolBarHost(this);
    }
    ~FakeHost() override { R_SetToolBarHost(nullptr); }

    QAction* Action(const char* name, const QColor& color = QColor())
    {
        auto* action = new QAction(QString::fromLatin1(name), &window);
        action->setObjectName(QLatin1String(name));
        if (color.isValid())
            action->setIcon(QIcon(Solid(color)));
        return action;
    }

    QWidget* ToolBarWindow() override { return &window; }
    QToolBar* FindBuiltInToolBar(const QString& title) override
    {
        for (QToolBar* bar : window.findChildren<QToolBar*>()) {
            if (bar->windowTitle() == title)
                return bar;
        }
        return nullptr;
    }
    QAction* NewFileAction() override { return newFile; }
    QToolButton* CreateToolbarButton(const QString& name, int connectSpecial) override
    {
        asked << QStringLiteral("%1:%2").arg(name).arg(connectSpecial);
        auto* button = new QToolButton(&window);
        button->setObjectName(name);
        return button;
    }
    void AddUserToolBar(QToolBar* toolBar) override { window.addToolBar(toolBar); }

    QMainWindow window;
    QAction* newFile = nullptr;
    QStringList asked;
};

std::unique_ptr<RToolBarInfo> ReadBack(const QByteArray& bytes, int version, int* result = nullptr)
{
    MemStream in(bytes);
    auto layout = std::make_unique<RToolBarInfo>();
    const int read = layout->Read(in.f(), version);
    if (result)
        *result = read;
    return layout;
}

QByteArray Written(RToolBarInfo& layout)
{
    MemStream out;
    EXPECT_EQ(layout.Write(out.f()), 0);
    return out.Bytes();
}

} // namespace

struct ReadCase
{
    const char* label;
    int version;
    const char* stored;
    const char* named;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.label;
}

class ToolbarLayoutsRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ToolbarLayoutsRead, NamesAndFlagsFollowTheFileVersion)
{
    const ReadCase& c = GetParam();
    Bytes bytes;
    bytes.Head(QLatin1String(c.stored));
    if (c.version > 48)
        bytes.Int(0).Int(1).Int(0);
    bytes.Int(2).String(QStringLiteral("ActionFileSave")).String(QStringLiteral("ScriptOne"));
    if (c.version > 48)
        bytes.Int(1).String(QStringLiteral("ActionFileOpen"));
    // A following record must not be consumed.
    bytes.Int(0x7777);
    MemStream in(bytes.data);
    RToolBarInfo layout;
    ASSERT_EQ(layout.Read(in.f(), c.version), 0);
    EXPECT_EQ(std::ftell(in.f()), long(bytes.data.size() - 4));
    EXPECT_EQ(layout.name, QLatin1String(c.named));
    EXPECT_EQ(layout.GetRecordNames(), QStringList({"ActionFileSave", "ScriptOne"}));
    if (c.version > 48) {
        EXPECT_EQ(layout.isBuiltIn, 0);
        EXPECT_EQ(layout.isCustomized, 1);
        EXPECT_EQ(layout.resetNames, QStringList({"ActionFileOpen"}));
    } else {
        EXPECT_EQ(layout.isBuiltIn, 1);
        EXPECT_EQ(layout.isCustomized, 0);
        EXPECT_EQ(layout.isDeleted, 0);
        EXPECT_TRUE(layout.resetNames.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(, ToolbarLayoutsRead,
                         ::testing::Values(ReadCase{"v48_flags_default", 48, "Edit", "Edit"},
                                           ReadCase{"v48_search_is_find", 48, "Search", "Find"},
                                           ReadCase{"v16008_search_is_find", 16008, "Search", "Find"},
                                           ReadCase{"v16009_search_stays", 16009, "Search", "Search"},
                                           ReadCase{"v16008_only_exact_name", 16008, "Searches", "Searches"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ToolbarLayouts, UntouchedBuiltInWritesNoEntries)
{
    FakeHost host;
    auto* bar = host.window.addToolBar(QStringLiteral("File"));
    bar->addAction(host.Action("ActionFileSave", Qt::red));
    RToolBarInfo layout;
    layout.name = QStringLiteral("File");
    layout.FindToolBar();
    ASSERT_EQ(layout.toolBar, bar);
    // Asking for entries takes them from the toolbar, but an untouched layout still stores none.
    EXPECT_EQ(layout.CalculateWidth(QFont()), 35);
    Bytes expected;
    expected.Head(QStringLiteral("File")).Int(1).Int(0).Int(0).Int(0).Int(0);
    EXPECT_EQ(Written(layout), expected.data);
}

TEST(ToolbarLayouts, UserAndCustomisedLayoutsRoundTrip)
{
    RToolBarInfo layout;
    layout.name = QStringLiteral("Mine");
    layout.isBuiltIn = 0;
    layout.position[3] = 42;
    for (const char* entry : {"ActionFileSave", "ScriptPoke", "New File TypeHex"})
        layout.InsertAction(layout.GetNumRecords(), QLatin1String(entry));
    layout.resetNames = QStringList({"ActionFileOpen"});
    auto back = ReadBack(Written(layout), RConfig::kVersion);
    EXPECT_EQ(back->name, layout.name);
    EXPECT_EQ(back->isBuiltIn, 0);
    EXPECT_EQ(back->position[3], 42);
    EXPECT_EQ(back->GetRecordNames(), layout.GetRecordNames());
    EXPECT_EQ(back->resetNames, layout.resetNames);
}

// Entries of slot widths 25 (an icon), 41 (a menu button) and 30 (a caption 25 pixels wide).
class ToolbarLayoutsGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* withIcon = host.Action("ActionFileSave", Qt::red);
        auto* menuButton = new QToolButton(&host.window);
        menuButton->setObjectName(QStringLiteral("ButtonFileNew"));
        menuButton->setPopupMode(QToolButton::MenuButtonPopup);
        menuButton->setIcon(QIcon(Solid(Qt::blue)));
        caption = FindCaptionOfWidth(25);
        if (caption.isEmpty())
            GTEST_SKIP() << "no caption of width 25 in this font";
        auto* textOnly = host.Action("ActionText");
        textOnly->setIconText(caption);
        layout.isBuiltIn = 0;
        for (const char* entry : {"ActionFileSave", "ButtonFileNew", "ActionText"})
            layout.InsertAction(layout.GetNumRecords(), QLatin1String(entry));
        ASSERT_EQ(layout.GetRecord(0)->action, withIcon);
        ASSERT_EQ(layout.GetRecord(1)->widget, menuButton);
    }

    QString FindCaptionOfWidth(int width) const
    {
        const QFontMetrics metrics(font);
        for (const QString& unit :
             {QStringLiteral("i"), QStringLiteral("l"), QStringLiteral("."), QStringLiteral("x")}) {
            for (const QString& start : {QString(), QStringLiteral("W"), QStringLiteral("m"), QStringLiteral("o")}) {
                QString text = start;
                while (metrics.horizontalAdvance(text) < width)
                    text += unit;
                if (metrics.horizontalAdvance(text) == width)
                    return text;
            }
        }
        return QString();
    }

    FakeHost host;
    QFont font;
    QString caption;
    RToolBarInfo layout;
};

TEST_F(ToolbarLayoutsGeometry, WidthDropsAndClicksFollowTheSlots)
{
    EXPECT_EQ(layout.CalculateWidth(font), 106);
    EXPECT_EQ(layout.CalculateHeight(), 34);
    const struct
    {
        int x, index, offset;
    } drops[] = {{11, 0, 0}, {12, 1, 25}, {44, 1, 25}, {45, 2, 66}, {81, 3, 96}, {500, 3, 96}};
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.x);
        layout.CalculateDragDropPosition(drop.x, 0, font);
        EXPECT_EQ(layout.dropIndex, drop.index);
        EXPECT_EQ(layout.dropX, drop.offset);
    }
    const int clicks[][2] = {{24, 0}, {25, 1}, {65, 1}, {66, 2}, {95, 2}, {96, -1}, {-1, -1}};
    for (const auto& click : clicks)
        EXPECT_EQ(layout.CalculateClickPosition(click[0], 0, font), click[1]) << click[0];
    layout.ClearDragDrop();
    EXPECT_EQ(layout.dropIndex, -1);
}

TEST_F(ToolbarLayoutsGeometry, PreviewPaintsEachSlotWhereHitTestingPutsIt)
{
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 34);
    option.palette.setColor(QPalette::Window, QColor(200, 200, 200));
    option.palette.setColor(QPalette::Dark, QColor(10, 10, 10));
    layout.CalculateDragDropPosition(45, 0, font); // before the third entry, at 66
    {
        QPainter painter(&image);
        layout.Paint(&painter, option, font, 10, 1);
    }
    // Slot i starts at the sum of the widths before it; its content 5 pixels further.
    EXPECT_EQ(image.pixelColor(10 + 0 + 5 + 10, 1 + 5 + 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10 + 25 + 5 + 10, 1 + 5 + 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(10 + 66 + 1, 10), QColor(255, 0, 0)) << "the drop bar";
    EXPECT_EQ(image.pixelColor(10, 1 + 10), QColor(10, 10, 10)) << "the frame's left edge";
    EXPECT_EQ(image.pixelColor(10 + 105, 1 + 10), QColor(10, 10, 10)) << "the frame's right edge";
    EXPECT_EQ(image.pixelColor(10 + 106, 1 + 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10 + 100, 1 + 10), QColor(200, 200, 200)) << "past the last slot's content";
}

TEST(ToolbarLayouts, EntriesBuildWhatTheirNamesSay)
{
    FakeHost host;
    QAction* save = host.Action("ActionFileSave", Qt::red);
    RToolBarInfo layout;
    layout.name = QStringLiteral("Mine");
    layout.isBuiltIn = 0;
    for (const char* entry : {"ActionFileNewHotkey", "ActionFileSave", "ActionGone", "ButtonGoBack", "ScriptOne",
                              "New File TypeHex &File", "Nonsense"})
        layout.InsertAction(layout.GetNumRecords(), QLatin1String(entry));
    layout.BuildToolBar(1);
    ASSERT_TRUE(layout.toolBar);
    EXPECT_EQ(layout.toolBar->objectName(), QStringLiteral("ToolbarCustomMine"));
    EXPECT_EQ(layout.toolBar->windowTitle(), QStringLiteral("Mine"));
    EXPECT_EQ(host.window.toolBarArea(layout.toolBar), Qt::TopToolBarArea);
    EXPECT_EQ(host.asked, QStringList({"ButtonGoBack:0", "ScriptOne:1", "New File TypeHex &File:1"}));

    const QList<QAction*> shown = layout.toolBar->actions();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0], host.newFile);
    EXPECT_EQ(shown[1], save);
    auto button = [&](int i) { return qobject_cast<QToolButton*>(layout.toolBar->widgetForAction(shown[i])); };
    EXPECT_EQ(button(2)->objectName(), QStringLiteral("ButtonGoBack"));
    EXPECT_EQ(button(3)->text(), QStringLiteral("One"));
    EXPECT_TRUE(button(4)->text().isEmpty());
    EXPECT_EQ(button(4)->toolTip(), QStringLiteral("Hex File"));
    EXPECT_FALSE(button(4)->icon().isNull());
    // Names that build nothing stay in the layout.
    EXPECT_EQ(layout.GetNumRecords(), 7);

    // A rebuild replaces the buttons it made.
    QPointer<QWidget> old = button(2);
    layout.BuildToolBar(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(layout.toolBar->actions().size(), 5);
}

TEST(ToolbarLayouts, ResetRestoresTheEntriesAndTheNextChangeSavesThemAgain)
{
    FakeHost host;
    auto* bar = host.window.addToolBar(QStringLiteral("Edit"));
    bar->addAction(host.Action("ActionEditCut", Qt::red));
    bar->addAction(host.Action("ActionEditCopy", Qt::blue));
    RToolBarInfo layout;
    layout.name = QStringLiteral("Edit");
    layout.FindToolBar();

    layout.SetIsCustomized(1);
    EXPECT_EQ(layout.resetNames, QStringList({"ActionEditCut", "ActionEditCopy"}));
    layout.DeleteRecord(0);
    layout.InsertAction(1, QStringLiteral("ActionFileSave"));
    // A second change keeps the first reset names.
    layout.SetIsCustomized(1);
    EXPECT_EQ(layout.resetNames, QStringList({"ActionEditCut", "ActionEditCopy"}));
    EXPECT_EQ(ReadBack(Written(layout), RConfig::kVersion)->GetRecordNames(),
              QStringList({"ActionEditCopy", "ActionFileSave"}));

    layout.ResetActions();
    layout.SetIsCustomized(0);
    EXPECT_EQ(layout.GetRecordNames(), QStringList({"ActionEditCut", "ActionEditCopy"}));
    EXPECT_EQ(layout.GetRecord(1)->action, bar->actions()[1]);
    EXPECT_TRUE(layout.resetNames.isEmpty());
    auto back = ReadBack(Written(layout), RConfig::kVersion);
    EXPECT_EQ(back->isCustomized, 0);
    EXPECT_EQ(back->GetNumRecords(), 0);

    layout.DeleteRecord(1);
    layout.SetIsCustomized(1);
    EXPECT_EQ(layout.resetNames, QStringList({"ActionEditCut"}));
}

TEST(ToolbarLayouts, DamagedRecordsReadAsFailures)
{
    RToolBarInfo full;
    full.name = QStringLiteral("Mine");
    full.isBuiltIn = 0;
    for (const char* entry : {"ActionFileSave", "ScriptPoke"})
        full.InsertAction(full.GetNumRecords(), QLatin1String(entry));
    full.resetNames = QStringList({"ActionFileOpen"});
    const QByteArray bytes = Written(full);
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        int result = 0;
        ReadBack(bytes.left(cut), RConfig::kVersion, &result);
        EXPECT_LT(result, 0) << "cut at " << cut;
    }

    // Counts no file of this size could hold are refused before anything is allocated for them.
    const struct
    {
        const char* label;
        QByteArray bytes;
    } claims[] = {
        {"entry count", Bytes().Head(QStringLiteral("Mine")).Int(0).Int(0).Int(0).Int(0x7FFFFFFF).data},
        {"negative entry count", Bytes().Head(QStringLiteral("Mine")).Int(0).Int(0).Int(0).Int(-1).data},
        {"reset count", Bytes().Head(QStringLiteral("Mine")).Int(0).Int(0).Int(0).Int(0).Int(100000).data},
        {"name length", Bytes().Head(QStringLiteral("Mine")).Int(0).Int(0).Int(0).Int(1).Int(0x40000000).data},
        {"layout name", Bytes().Int(0x7FFFFFF0).data},
    };
    for (const auto& claim : claims) {
        int result = 0;
        ReadBack(claim.bytes, RConfig::kVersion, &result);
        EXPECT_LT(result, 0) << claim.label;
    }
}

class ToolbarLayoutsBuiltIn : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        fLayouts.Register(*fConfig);
    }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < fLayouts.GetCount(); ++i)
            names << fLayouts.Get(i)->name;
        return names;
    }

    RToolBarList fLayouts;
};

TEST_F(ToolbarLayoutsBuiltIn, AFreshListHoldsTheFifteenToolbars)
{
    fConfig->CreateDefaults();
    EXPECT_EQ(Names(), QStringList({"File", "Edit", "Find", "Print", "Bookmarks", "Run", "View", "Font", "Endian",
                                    "Tools", "Scripts", "Templates", "Pause", "Debug", "Navigation"}));
    for (int i = 0; i < fLayouts.GetCount(); ++i) {
        EXPECT_EQ(fLayouts.Get(i)->isBuiltIn, 1);
        EXPECT_EQ(fLayouts.Get(i)->isCustomized, 0);
    }
}

TEST_F(ToolbarLayoutsBuiltIn, OlderFilesGetTheToolbarsTheyLack)
{
    const struct
    {
        int version;
        QStringList appended;
    } cases[] = {
        {10002, {"Debug", "Run", "Font", "Endian", "Pause", "Navigation"}},
        {11005, {"Run", "Font", "Endian", "Pause", "Navigation"}},
        {11006, {"Navigation"}},
        {17006, {"Navigation"}},
        {17007, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        fConfig->CreateDefaults();
        fLayouts.ClearToolBars();
        auto mine = std::make_unique<RToolBarInfo>();
        mine->name = QStringLiteral("Mine");
        mine->isBuiltIn = 0;
        mine->InsertAction(0, QStringLiteral("ScriptPoke"));
        fLayouts.Add(std::move(mine));
        ASSERT_TRUE(fConfig->WriteFixture(c.version));
        fLayouts.ClearToolBars();
        ASSERT_TRUE(fConfig->ReadBack());
        EXPECT_EQ(Names(), QStringList({"Mine"}) + c.appended);
        EXPECT_EQ(fLayouts.Get(0)->GetRecordNames(), QStringList({"ScriptPoke"}));
    }
}

TEST_F(ToolbarLayoutsBuiltIn, AConfigurationHoldingLayoutsIsNoLongerCorrupt)
{
    fConfig->CreateDefaults();
    fLayouts.Get(1)->isCustomized = 1;
    fLayouts.Get(1)->InsertAction(0, QStringLiteral("ActionFileSave"));
    ASSERT_TRUE(fConfig->WriteFixture(RConfig::kVersion));
    fLayouts.ClearToolBars();
    ASSERT_TRUE(fConfig->ReadBack());
    ASSERT_EQ(fLayouts.GetCount(), 15);
    EXPECT_EQ(fLayouts.Get(1)->name, QStringLiteral("Edit"));
    EXPECT_EQ(fLayouts.Get(1)->GetRecordNames(), QStringList({"ActionFileSave"}));
    EXPECT_EQ(fLayouts.FindToolBar(QStringLiteral("Edit")), fLayouts.Get(1));
    EXPECT_EQ(fLayouts.FindToolBar(QStringLiteral("edit")), nullptr);
}
