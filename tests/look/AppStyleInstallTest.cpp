#include "RStyleUnix.h"

#include <QApplication>
#include <QCommonStyle>
#include <QStyleFactory>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A style of a class the themed style was not made for.
class TestOtherStyle : public QCommonStyle
{
    Q_OBJECT
};

struct InstallCase
{
    const char* name;
    std::function<QStyle*()> make;
    int debugLevel;
    int installed;
    const char* printed;
};

class AppStyleInstall : public ::testing::TestWithParam<InstallCase>
{
protected:
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
};

TEST_P(AppStyleInstall, InstallsOnlyOverTheNamedStyles)
{
    const InstallCase& c = GetParam();
    QStyle* before = c.make();
    QApplication::setStyle(before);
    ASSERT_EQ(QApplication::style(), before);
    const QString className = QString::fromLatin1(before->metaObject()->className());

    testing::internal::CaptureStdout();
    const int result = RStyleUnix::Install(c.debugLevel);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(result, c.installed);
    EXPECT_EQ(out, c.printed);
    if (c.installed) {
        EXPECT_NE(qobject_cast<RStyleUnix*>(QApplication::style()), nullptr);
        // The themed style sits over the desktop's default, not over itself.
        auto* style = qobject_cast<RStyleUnix*>(QApplication::style());
        ASSERT_NE(style, nullptr);
        EXPECT_STREQ(style->baseStyle()->metaObject()->className(), "QFusionStyle");
    } else {
        EXPECT_EQ(QApplication::style(), before) << className.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    , AppStyleInstall,
    ::testing::Values(InstallCase{"FusionQuiet", [] { return QStyleFactory::create(QStringLiteral("Fusion")); }, 0, 1,
                                  ""},
                      InstallCase{"FusionDebug", [] { return QStyleFactory::create(QStringLiteral("Fusion")); }, 2, 1,
                                  "-Style:'QFusionStyle'\n"},
                      InstallCase{"OtherQuiet", [] { return new TestOtherStyle; }, 0, 0, ""},
                      InstallCase{"OtherDebug", [] { return new TestOtherStyle; }, 1, 0, "-Style:'TestOtherStyle'\n"},
                      // The toolkit's own common style is not one of the desktop styles.
                      InstallCase{"CommonStyle", [] { return new QCommonStyle; }, 0, 0, ""}),
    [](const ::testing::TestParamInfo<InstallCase>& info) { return std::string(info.param.name); });
} // namespace

#include "AppStyleInstallTest.moc"
