// The command images in the program under a virtual X server, at scale 1 and with QT_SCALE_FACTOR=2: every button
// of the main window's toolbars shows an image where its twin lays the button out, and no two buttons of different
// commands show the same one; every entry of the editor's right-click menu that has an image shows it, and so does
// every button of the document's file bar (shown through the configuration the twin writes). The twin lays out at scale
// 1; its rectangles, scaled, are where the program draws at 2.

#include "CatalogueTable.h"
#include "PanelsProgramFixture.h"
#include "REditorMenus.h"
#include "RStatusBar.h"
#include "RStatusLabel.h"
#include "RTheme.h"
#include "RThemedIconEngine.h"
#include "TwinCaughtUp.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QMap>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <string_view>
#include <utility>

namespace {

using namespace realwindow;

class IconsXvfb : public PanelsProgramFixture, public ::testing::WithParamInterface<int>
{
protected:
    static int Scale() { return GetParam(); }

    // A rectangle of the twin's widget on the program's screen, at the program's scale.
    QRect Scaled(const QWidget* widget, const QRect& local) const
    {
        const QPoint logical = widget->mapTo(fTwin.Frame(), local.topLeft());
        return QRect(fOrigin + logical * Scale(), local.size() * Scale());
    }

    // The rectangle of a button's image: its icon size centred in the button.
    QRect IconOnScreen(const QAbstractButton* button) const
    {
        QRect local(QPoint(), button->iconSize());
        local.moveCenter(button->rect().center());
        return Scaled(button, local);
    }

    // The program on a screen large enough for its window at the scale, placed by the twin.
    void StartAtScale(const QString& name)
    {
        fDisplay = StartServer(Scale() == 1 ? QStringLiteral("1280x1024x24") : QStringLiteral("2560x2048x24"));
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
        QProcessEnvironment scale;
        scale.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(Scale()));
        StartProgram(fDisplay, {QStringLiteral("-debug"), name}, scale);
        ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
            << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
        const QString title = QStringLiteral("Zyq Editor - ") + Work(name);
        ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, title); }, kStartMs)) << title.toStdString();
        Focus(fDisplay);
        QSize size;
        fOrigin = ProgramTwin::WindowOrigin(fWindowId, fDisplay, &size);
        ASSERT_EQ(size, fTwin.Frame()->size() * Scale()) << "the program's window is not the twin's size";
    }

    QString fDisplay;
    QPoint fOrigin;
};

TEST_P(IconsXvfb, ToolbarsEditorMenuAndFileBarShowTheirImages)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("a.bin"), Counting(256)));
    // The file bar shown.
    UseSandboxFolders();
    ASSERT_NO_FATAL_FAILURE(StartTwin({QStringLiteral("a.bin")}));
    gConfig->fOldFileBar = 1;
    gConfig->fFirstRun = 0;
    gConfig->Write();
    fTwin.Window()->ApplyAllInterfaces();
    ASSERT_TRUE(ProgramTwin::WaitFor([] { return gEdit && gEdit->IsFileBarShown(); }));
    ASSERT_TRUE(TwinCaughtUp());
    ASSERT_NO_FATAL_FAILURE(StartAtScale(QStringLiteral("a.bin")));
    const QString at = QStringLiteral("-%1x").arg(Scale());

    // The window maps before it paints: wait until the File toolbar's first button shows.
    auto* first = fTwin.Window()->ToolBarFile->findChild<QToolButton*>();
    ASSERT_TRUE(first);
    QImage shot;
    ASSERT_TRUE(WaitFor(
        [&] {
            shot = Shot(fDisplay, QStringLiteral("icons-xvfb-toolbars%1.png").arg(at));
            return !shot.isNull() && Ink(shot, IconOnScreen(first)) > 8;
        },
        kStepMs))
        << "the toolbars did not paint";
    // The rest of the window paints later: judged once every image's place in the toolbars and the file bar holds
    // some ink, or after the step's time.
    QList<std::pair<QRect, int>> images;
    for (QToolBar* bar : fTwin.Window()->findChildren<QToolBar*>())
        if (bar->isVisible() && bar->objectName().startsWith(QLatin1String("ToolBar")))
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                if (button->isVisible() && button->defaultAction() && !button->defaultAction()->icon().isNull())
                    images.append({IconOnScreen(button), 8 * Scale()});
    ASSERT_TRUE(gEdit->GetFileBarArea());
    for (QAbstractButton* button : gEdit->GetFileBarArea()->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->icon().isNull())
            images.append({IconOnScreen(button), 4 * Scale()});
    shot = ShotUntil([&] { return Shot(fDisplay, QStringLiteral("icons-xvfb-toolbars%1.png").arg(at)); },
                     [&](const QImage& image) {
                         return std::all_of(images.begin(), images.end(), [&](const auto& place) {
                             return image.rect().contains(place.first) && Ink(image, place.first) > place.second;
                         });
                     });

    // Buttons of one command (a toolbar's drop-down and the command itself) share an image on purpose.
    QMap<QByteArray, QSet<QString>> commandsByLook;
    int buttons = 0;
    for (QToolBar* bar : fTwin.Window()->findChildren<QToolBar*>()) {
        if (!bar->isVisible() || !bar->objectName().startsWith(QLatin1String("ToolBar")))
            continue;
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            QAction* action = button->defaultAction();
            if (!button->isVisible() || !action || action->icon().isNull())
                continue;
            const QRect icon = IconOnScreen(button);
            ASSERT_TRUE(shot.rect().contains(icon)) << action->objectName().toStdString();
            EXPECT_GT(Ink(shot, icon), 8 * Scale()) << "no image on " << action->objectName().toStdString();
            const QImage crop = shot.copy(icon);
            const QByteArray bytes(reinterpret_cast<const char*>(crop.constBits()), crop.sizeInBytes());
            commandsByLook[QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)] << action->objectName();
            ++buttons;
        }
    }
    // The default layout's rows of buttons, not a toolbar or two.
    EXPECT_GT(buttons, 20);
    for (const QSet<QString>& same : commandsByLook) {
        EXPECT_EQ(same.size(), 1) << "buttons alike: "
                                  << QStringList(same.values()).join(QLatin1String(", ")).toStdString();
    }

    // The document's file bar: each button with an image shows it.
    RScrollAreaZyq* area = gEdit->GetFileBarArea();
    ASSERT_TRUE(area);
    int fileBarButtons = 0;
    for (QAbstractButton* button : area->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->icon().isNull())
            continue;
        const QRect icon = IconOnScreen(button);
        ASSERT_TRUE(shot.rect().contains(icon)) << button->objectName().toStdString();
        EXPECT_GT(Ink(shot, icon), 4 * Scale()) << "no image on the file bar's " << button->objectName().toStdString();
        ++fileBarButtons;
    }
    EXPECT_GT(fileBarButtons, 0) << "the file bar shows no button with an image";

    // The editor's right-click menu: the twin shows the same copy of it, whose entries give the image squares.
    REditZyq* editor = gEdit->GetMainEditor();
    const QPoint inEditor = editor->rect().center();
    fTwin.Window()->On_EditorContextMenu(editor->mapToGlobal(inEditor), 0);
    QMenu* twinMenu = fTwin.Window()->EditorMenus()->Shown(0);
    ASSERT_TRUE(twinMenu);
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return twinMenu->isVisible(); }));
    QList<QAction*> withImages;
    for (QAction* action : twinMenu->actions())
        if (action->isVisible() && !action->isSeparator() && !action->icon().isNull())
            withImages << action;
    QMap<QAction*, QRect> squares;
    for (QAction* action : withImages) {
        const QRect entry = twinMenu->actionGeometry(action);
        squares[action] = QRect(entry.topLeft(), QSize(entry.height(), entry.height()));
    }
    twinMenu->hide();
    ASSERT_GT(withImages.size(), 3) << "the twin's menu has hardly any images";
    const QStringList before = VisibleWindows(fDisplay);
    ASSERT_TRUE(ClickAt(fDisplay, Scaled(editor, QRect(inEditor, QSize(1, 1))).topLeft(), 3));
    const QString menu = NewWindowSince(fDisplay, before);
    ASSERT_FALSE(menu.isEmpty()) << "the editor's menu did not open";
    const QPoint corner = Geometry(fDisplay, menu).topLeft();
    const auto square = [&](QAction* action) {
        return QRect(corner + squares[action].topLeft() * Scale(), squares[action].size() * Scale())
            .adjusted(1, 1, -1, -1);
    };
    // A menu maps before it paints.
    const QImage menuShot =
        ShotUntil([&] { return Shot(fDisplay, QStringLiteral("icons-xvfb-editor-menu%1.png").arg(at)); },
                  [&](const QImage& image) {
                      return std::all_of(withImages.begin(), withImages.end(),
                                         [&](QAction* action) { return Ink(image, square(action)) > 4 * Scale(); });
                  });
    for (QAction* action : withImages) {
        EXPECT_GT(Ink(menuShot, square(action)), 4 * Scale())
            << "no image on the menu's " << action->objectName().toStdString();
    }
    Keys(fDisplay, {QStringLiteral("Escape")});
}

INSTANTIATE_TEST_SUITE_P(, IconsXvfb, ::testing::Values(1, 2),
                         [](const auto& info) { return QStringLiteral("Scale%1").arg(info.param).toStdString(); });

// The status bar's clipboard field in a light look and a dark one: the program takes the image of the look, whose
// strokes stand out from the field's background, darker on the light look and lighter on the dark one.
class IconsXvfbLooks : public PanelsProgramFixture
{
protected:
    // The twin on a.bin and a server for the program, both reading the program's configuration.
    void StartTwinAndServer()
    {
        ASSERT_NO_FATAL_FAILURE(WriteFile(QStringLiteral("a.bin"), Counting(256)));
        UseSandboxFolders();
        ASSERT_NO_FATAL_FAILURE(StartTwin({QStringLiteral("a.bin")}));
        fDisplay = StartServer();
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    }

    QString fDisplay;
};

TEST_F(IconsXvfbLooks, StatusImagesFollowTheLook)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(StartTwinAndServer());
    const QString& display = fDisplay;

    QMap<QString, QImage> fields;
    for (const char* look : {"Bright Sky", "Sunset Sky"}) {
        SCOPED_TRACE(look);
        gTheme->ChangeTheme(QLatin1String(look), 1, 0);
        gConfig->fFirstRun = 0;
        gConfig->Write();
        ASSERT_TRUE(TwinCaughtUp());
        QWidget* label = fTwin.Window()->Status()->GetStatusLabel(RStatusBar::kStatusClipboard);
        ASSERT_TRUE(label && label->isVisible());
        ASSERT_FALSE(Start(display, {QStringLiteral("a.bin")}, QStringLiteral("a.bin")).isEmpty());
        ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the program's window has the twin's size";
        const QRect field = fTwin.OnScreen(label, label->rect());
        QImage shot;
        // The window maps before it paints.
        ASSERT_TRUE(WaitFor(
            [&] {
                shot = Shot(display, QStringLiteral("icons-xvfb-look-%1.png")
                                         .arg(QString::fromLatin1(look).section(QLatin1Char(' '), 0, 0).toLower()));
                return Ink(shot, field) > 8;
            },
            kStepMs))
            << "no image in the clipboard field";
        fields[QLatin1String(look)] = shot.copy(field);
        // The strokes against the field's background.
        const QRgb back = GrabProbe::Background(shot, field);
        double strokes = 0;
        int count = 0;
        for (int y = field.top(); y <= field.bottom(); ++y)
            for (int x = field.left(); x <= field.right(); ++x)
                if (GrabProbe::Differs(shot.pixel(x, y), back, 60)) {
                    strokes += qGray(shot.pixel(x, y));
                    ++count;
                }
        ASSERT_GT(count, 0);
        const bool dark = std::string_view(look) == "Sunset Sky";
        if (dark)
            EXPECT_GT(strokes / count, qGray(back)) << "dark strokes on the dark look";
        else
            EXPECT_LT(strokes / count, qGray(back)) << "light strokes on the light look";
        fProgram.kill();
        ASSERT_TRUE(fProgram.waitForFinished(kStepMs));
    }
    EXPECT_NE(fields.value(QStringLiteral("Bright Sky")), fields.value(QStringLiteral("Sunset Sky")));
}

// The pixels of a rectangle that stand out from its background by more than the threshold, and their mean grey.
std::pair<int, double> Strokes(const QImage& shot, const QRect& r, int threshold)
{
    const QRgb back = GrabProbe::Background(shot, r);
    int count = 0;
    double grey = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (GrabProbe::Differs(shot.pixel(x, y), back, threshold)) {
                ++count;
                grey += qGray(shot.pixel(x, y));
            }
    return {count, count ? grey / count : 0.0};
}

// The toolbars in a light look and a dark one: every button shows an image in both (a disabled one greyed, so
// fainter). A command image with a dark variant shows the dark set's light strokes on the dark look, far lighter
// than the grey of the light set's image, which in turn stands out from the light look's toolbar where the dark
// set's strokes would hardly show. So in the program started in each look, and in the twin, switched while it runs.
TEST_F(IconsXvfbLooks, ToolbarImagesFollowTheLook)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(StartTwinAndServer());
    const QString& display = fDisplay;
    QMap<QString, QString> iconOf;
    for (const CatalogueRow& row : ReadCatalogue()) {
        if (row.kind == QLatin1String("action") && !row.icon.isEmpty())
            iconOf.insert(row.name, row.icon);
    }
    ASSERT_FALSE(iconOf.isEmpty());
    const QString prefix = QStringLiteral(":/Icons/resources/");
    // The grey of the light set's strokes is 143; the dark set's are near white.
    constexpr double kLightStrokes = 185;

    QMap<QString, QMap<QString, QImage>> shownBy; // look -> action -> the program's grab of its image
    for (const char* look : {"Bright Sky", "Sunset Sky"}) {
        SCOPED_TRACE(look);
        const bool dark = std::string_view(look) == "Sunset Sky";
        fTwin.Window()->ThemeCommands()->ChangeTheme(QLatin1String(look));
        gConfig->fFirstRun = 0;
        gConfig->Write();
        ASSERT_TRUE(TwinCaughtUp());
        ASSERT_FALSE(Start(display, {QStringLiteral("a.bin")}, QStringLiteral("a.bin")).isEmpty());
        ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the program's window has the twin's size";
        auto* first = fTwin.Window()->ToolBarFile->findChild<QToolButton*>();
        ASSERT_TRUE(first);
        const auto iconRect = [](const QToolButton* button) {
            QRect local(QPoint(), button->iconSize());
            local.moveCenter(button->rect().center());
            return local;
        };
        const QString grabName = QStringLiteral("icons-xvfb-toolbars-%1.png")
                                     .arg(QString::fromLatin1(look).section(QLatin1Char(' '), 0, 0).toLower());
        QImage shot;
        ASSERT_TRUE(WaitFor(
            [&] {
                shot = Shot(display, grabName);
                return Ink(shot, fTwin.OnScreen(first, iconRect(first))) > 8;
            },
            kStepMs))
            << "the toolbars did not paint";
        // Judged once every button's image shows (a disabled one greyed, so fainter), or after the step's time.
        QList<std::pair<QRect, int>> images;
        for (QToolBar* bar : fTwin.Window()->findChildren<QToolBar*>())
            if (bar->isVisible() && bar->objectName().startsWith(QLatin1String("ToolBar")))
                for (QToolButton* button : bar->findChildren<QToolButton*>())
                    if (button->isVisible() && button->defaultAction() && !button->defaultAction()->icon().isNull())
                        images.append(
                            {fTwin.OnScreen(button, iconRect(button)), button->defaultAction()->isEnabled() ? 60 : 20});
        shot = ShotUntil([&] { return Shot(display, grabName); },
                         [&](const QImage& image) {
                             return std::all_of(images.begin(), images.end(), [&](const auto& place) {
                                 return image.rect().contains(place.first) &&
                                        Strokes(image, place.first, place.second).first > 8;
                             });
                         });
        int variants = 0;
        double programGrey = 0;
        double twinGrey = 0;
        for (QToolBar* bar : fTwin.Window()->findChildren<QToolBar*>()) {
            if (!bar->isVisible() || !bar->objectName().startsWith(QLatin1String("ToolBar")))
                continue;
            for (QToolButton* button : bar->findChildren<QToolButton*>()) {
                QAction* action = button->defaultAction();
                if (!button->isVisible() || !action || action->icon().isNull())
                    continue;
                const std::string name = action->objectName().toStdString();
                const QRect onScreen = fTwin.OnScreen(button, iconRect(button));
                ASSERT_TRUE(shot.rect().contains(onScreen)) << name;
                const bool enabled = action->isEnabled();
                EXPECT_GT(Strokes(shot, onScreen, enabled ? 60 : 20).first, 8) << "no image on " << name;
                const QString file = iconOf.value(action->objectName());
                if (!enabled || file.isEmpty() || !QFile::exists(prefix + RThemedIconEngine::DarkVariantName(file)))
                    continue;
                shownBy[QLatin1String(look)][action->objectName()] = shot.copy(onScreen);
                ++variants;
                if (!dark)
                    continue;
                // Where the image's own accent colours fill most of it, the strokes tell less: take the mean.
                programGrey += Strokes(shot, onScreen, 60).second;
                const QImage twin = button->grab(iconRect(button)).toImage();
                twinGrey += Strokes(twin, twin.rect(), 60).second;
            }
        }
        EXPECT_GT(variants, 10) << "hardly any toolbar image has a dark variant";
        if (dark && variants > 0) {
            EXPECT_GT(programGrey / variants, kLightStrokes) << "the program shows the light set's images";
            EXPECT_GT(twinGrey / variants, kLightStrokes) << "the twin kept the light set's images";
        }
        fProgram.kill();
        ASSERT_TRUE(fProgram.waitForFinished(kStepMs));
    }
    // The grabs differ where the variants differ.
    const QMap<QString, QImage>& light = shownBy[QStringLiteral("Bright Sky")];
    const QMap<QString, QImage>& dark = shownBy[QStringLiteral("Sunset Sky")];
    for (auto it = light.cbegin(); it != light.cend(); ++it) {
        if (dark.contains(it.key())) {
            EXPECT_NE(it.value(), dark.value(it.key())) << it.key().toStdString();
        }
    }
}

} // namespace
