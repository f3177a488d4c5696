#include "FormSplash.h"
#include "RAppGlobals.h"
#include "RApplication.h"
#include "RConfig.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileOpenEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Each case is a process of its own whose application object is the program's (see MainWindowTestApp.cpp).
RApplication* App()
{
    return qobject_cast<RApplication*>(QCoreApplication::instance());
}

TEST(AppObject, IsTheProgramsApplicationObject)
{
    ASSERT_NE(App(), nullptr);
    EXPECT_EQ(gApplication, App());
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "Zyq Editor");
    EXPECT_EQ(QCoreApplication::organizationName().toStdString(), "Glimtrax");
    // Themes build on the palette of the start, whatever the application's palette has become since.
    const QPalette start = QApplication::palette();
    QPalette changed = start;
    changed.setColor(QPalette::Window, QColor(1, 2, 3));
    QApplication::setPalette(changed);
    EXPECT_EQ(RApplication::GetStartupPalette().color(QPalette::Window), start.color(QPalette::Window));
    QApplication::setPalette(start);
}

TEST(AppObject, TornOffTabReachesAQueuedReceiver)
{
    std::vector<QPoint> received;
    QObject receiver;
    QObject::connect(
        App(), &RApplication::tabTearOff, &receiver, [&received](const QPoint& point) { received.push_back(point); },
        Qt::QueuedConnection);
    App()->TearOffTab(QPoint(120, -40));
    EXPECT_TRUE(received.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(received, std::vector<QPoint>{QPoint(120, -40)});
}

struct VersionCase
{
    const char* name;
    bool portableAtStart;
    bool removedLater;
    const char* version;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppObjectVersion : public ::testing::TestWithParam<VersionCase>
{
protected:
    void TearDown() override { RApplication::SetApplicationFilePathForTest(QString()); }
    TestDir fProgramDir;
};

TEST_P(AppObjectVersion, NamesTheReleaseTheWordSizeAndPortableMode)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the expected texts are those of an x86-64 build";
#endif
    const VersionCase& c = GetParam();
    RApplication::SetApplicationFilePathForTest(fProgramDir.Path(QStringLiteral("ZyqEditor")));
    if (c.portableAtStart)
        fProgramDir.Write(QStringLiteral("portable.dat"), QByteArray());
    EXPECT_EQ(RApplication::GetVersionStr().toStdString(), c.version);
    if (c.removedLater) {
        ASSERT_TRUE(QFile::remove(fProgramDir.Path(QStringLiteral("portable.dat"))));
        EXPECT_EQ(RApplication::GetVersionStr().toStdString(), c.version);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , AppObjectVersion,
    ::testing::Values(VersionCase{"Installed", false, false, "v17.0.1 (64-bit)"},
                      VersionCase{"Portable", true, false, "v17.0.1 (64-bit) Portable"},
                      VersionCase{"PortableFileRemovedWhileRunning", true, true, "v17.0.1 (64-bit) Portable"}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(AppObjectFonts, MonospaceFallbackResolvesAndDefaultsAreTheStartFont)
{
    if (QFontDatabase::families().contains(QStringLiteral("Droid Sans Mono")))
        GTEST_SKIP() << "this system has the family itself";
    const QFont start = QApplication::font();
    App()->InstallFonts();
    const QFontInfo mono(QFont(QStringLiteral("Droid Sans Mono"), 10));
    EXPECT_EQ(mono.family().toStdString(), "DejaVu Sans Mono");
    EXPECT_TRUE(mono.fixedPitch());
    QFont bold(QStringLiteral("Droid Sans Mono"), 10);
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).family().toStdString(), "DejaVu Sans Mono");
    // The defaults are copies of the start font, not a view of the application's current one.
    QFont later = start;
    later.setPointSizeF(start.pointSizeF() + 7);
    QApplication::setFont(later);
    EXPECT_EQ(App()->GetDefaultFont(0), start);
    EXPECT_EQ(App()->GetDefaultFont(1), start);
    QApplication::setFont(start);
}

// The configuration's default fonts come from the application object: the font of the start, not a later one.
TEST(AppObjectFonts, ConfigurationDefaultsAreTheApplicationsStartFont)
{
    const QFont start = QApplication::font();
    App()->InstallFonts();
    QFont later = start;
    later.setPointSizeF(start.pointSizeF() + 5);
    QApplication::setFont(later);
    RConfig config;
    EXPECT_EQ(config.fApplicationFont, start);
    EXPECT_EQ(config.GetBaseApplicationFont(1), start);
    EXPECT_EQ(config.SetApplicationFont(later), 0);
    EXPECT_EQ(config.SetApplicationFont(start), 1);
    QApplication::setFont(start);
}

class AppObjectFileOpen : public ::testing::Test
{
protected:
    void TearDown() override
    {
        RApplication::SetLoadFileHook(nullptr);
        Received().clear();
    }
    static std::vector<std::string>& Received()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static int Record(const QString& text)
    {
        Received().push_back(text.toStdString());
        return 0;
    }
    static bool SendOpen(const QString& file)
    {
        QFileOpenEvent open(file);
        open.ignore();
        const bool handled = QCoreApplication::sendEvent(App(), &open);
        EXPECT_TRUE(open.isAccepted());
        return handled;
    }
};

TEST_F(AppObjectFileOpen, BecomesAFinderWordForTheMainWindow)
{
    RApplication::SetLoadFileHook(&Record);
    EXPECT_TRUE(SendOpen(QStringLiteral("/data/two words.bin")));
    EXPECT_EQ(Received(), std::vector<std::string>{"-finder:/data/two words.bin"});
}

// A request that comes before the main window exists is not lost: it waits for the hook, in order.
TEST_F(AppObjectFileOpen, EarlyRequestsWaitForTheHook)
{
    EXPECT_TRUE(SendOpen(QStringLiteral("/a.bin")));
    EXPECT_TRUE(SendOpen(QString()));
    EXPECT_TRUE(SendOpen(QStringLiteral("/b.bin")));
    EXPECT_TRUE(Received().empty());
    RApplication::SetLoadFileHook(&Record);
    EXPECT_EQ(Received(), (std::vector<std::string>{"-finder:/a.bin", "-finder:/b.bin"}));
    RApplication::SetLoadFileHook(&Record);
    EXPECT_EQ(Received().size(), 2u);
}

struct SplashCase
{
    const char* name;
    bool noInterface;
    int hideSetting;
    bool shown;
};

void PrintTo(const SplashCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppObjectSplash : public ::testing::TestWithParam<SplashCase>
{
protected:
    void SetUp() override
    {
        fConfig = std::make_unique<RConfig>();
        gConfig = fConfig.get();
    }
    void TearDown() override
    {
        App()->on_CloseSplash();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gConfig = nullptr;
        gNoInterface = false;
    }
    std::unique_ptr<RConfig> fConfig;
};

TEST_P(AppObjectSplash, ShownUnlessSuppressedAndClosedByItsTimer)
{
    const SplashCase& c = GetParam();
    gNoInterface = c.noInterface;
    gConfig->fHideSplash = c.hideSetting;
    QPointer<TFormSplash> splash = TFormSplash::ShowStartupSplash();
    EXPECT_EQ(FormSplash, splash.data());
    if (!c.shown) {
        EXPECT_TRUE(splash.isNull());
        return;
    }
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->windowTitle().toStdString(), "Zyq Editor Splash");
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* timer = splash->findChild<QTimer*>(QStringLiteral("SplashCloseTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 2500);
    // The timer closes it; a deadline, not a sleep.
    EXPECT_TRUE(QTest::qWaitFor([&splash] { return splash.isNull(); }, 10000));
    EXPECT_EQ(FormSplash, nullptr);
}

INSTANTIATE_TEST_SUITE_P(, AppObjectSplash,
                         ::testing::Values(SplashCase{"Shown", false, 0, true},
                                           SplashCase{"NoInterface", true, 0, false},
                                           SplashCase{"HideSetting", false, 1, false},
                                           SplashCase{"NoInterfaceAndHideSetting", true, 1, false}),
                         [](const ::testing::TestParamInfo<SplashCase>& info) { return std::string(info.param.name); });

TEST(AppObjectSplashClose, SecondCloseDoesNothing)
{
    App()->on_CloseSplash(); // none shown: returns at once
    QPointer<TFormSplash> splash = TFormSplash::ShowStartupSplash();
    ASSERT_FALSE(splash.isNull());
    App()->on_CloseSplash();
    EXPECT_EQ(FormSplash, nullptr);
    EXPECT_FALSE(splash->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    // The splash is gone; a second close must not reach for it again.
    App()->on_CloseSplash();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormSplash, nullptr);
}

// The version text lies in the footer, right- and bottom-aligned 9 pixels inside the edges; the rest is the image.
TEST(AppObjectSplashClose, DrawsTheVersionInTheFooterOnly)
{
    const QPixmap image(QStringLiteral(":/Icons/resources/Splash.png"));
    ASSERT_FALSE(image.isNull());
    TFormSplash splash(QGuiApplication::primaryScreen(), image, Qt::WindowFlags());
    const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage plain = image.toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), plain.size());
    QRect changed;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            // Under the transparent corners the widget's own background shows.
            if (qAlpha(plain.pixel(x, y)) == 255 && shown.pixel(x, y) != plain.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(changed.isEmpty());
    const QRect area(QPoint(0, 290), QPoint(plain.width() - 9, plain.height() - 9));
    EXPECT_TRUE(area.contains(changed)) << changed.x() << "," << changed.y() << " " << changed.width() << "x"
                                        << changed.height();
    EXPECT_GE(changed.right(), area.right() - 3);
    EXPECT_GE(changed.bottom(), area.bottom() - 6);
    EXPECT_GT(changed.width(), 60); // the whole text, not a stray pixel
}

} // namespace
