// The images built into the program: every name the catalogue, the forms and the code load is there at the size its
// name gives (and at twice that size where the icon theme drew it), and no two images look alike.

#include "CatalogueTable.h"
#include "RColor.h"
#include "RTheme.h"
#include "RThemeInstall.h"
#include "RThemeSlotNames.h"
#include "RThemedIconEngine.h"
#include "RThemedIconPlugin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// A namespace of its own: the area's files are compiled in batches.
namespace iconresources {

const QString kPrefix = QStringLiteral(":/Icons/resources/");

// The rows of the theme's extra list: file name and icon name.
QMap<QString, QString> ThemeExtras()
{
    QMap<QString, QString> out;
    QFile file(CatalogueSourceDir() + QStringLiteral("/tools/catalogue/theme_icons_extra.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() >= 2)
            out.insert(f[0], f[1]);
    }
    return out;
}

// Every image name the forms and the sources load, by its full resource path or as a bare file name handed to a
// helper that adds the folder.
QSet<QString> NamesInSources()
{
    static const QRegularExpression full(QStringLiteral(":/Icons/resources/([A-Za-z0-9_-]+\\.png)"));
    static const QRegularExpression bare(QStringLiteral("\"([A-Za-z0-9_-]+\\.png)\""));
    QSet<QString> names;
    const QString root = CatalogueSourceDir();
    QDirIterator it(root + QStringLiteral("/Src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    for (const QFileInfo& form : QDir(root + QStringLiteral("/Forms")).entryInfoList({QStringLiteral("*.ui")}))
        files << form.filePath();
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpression* pattern : {&full, &bare}) {
            for (auto m = pattern->globalMatch(text); m.hasNext();)
                names.insert(m.next().captured(1));
        }
    }
    return names;
}

// The side a name promises ("save_20.png" is 20 px, "zyq_icon_32x32.png" 32); 0 when it names none.
int SideOf(const QString& name)
{
    static const QRegularExpression sized(QStringLiteral("_(\\d+)(?:x\\d+)?\\.png$"));
    const auto m = sized.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString DoubledName(QString name)
{
    return name.insert(name.size() - 4, QStringLiteral("@2x"));
}

// Opaque pixels' mean brightness: a dark theme's image is drawn in light strokes.
double MeanBrightness(const QImage& image)
{
    double sum = 0;
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            if (qAlpha(p) > 128) {
                sum += qGray(p);
                ++count;
            }
        }
    }
    return count ? sum / count : 0;
}

int OpaquePixels(const QImage& image)
{
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(argb.pixel(x, y)) > 128;
    }
    return count;
}

class IconResources : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        catalogue = new std::vector<CatalogueRow>(ReadCatalogue());
        extras = new QMap<QString, QString>(ThemeExtras());
    }
    static void TearDownTestSuite()
    {
        delete catalogue;
        delete extras;
    }
    // Every image that was rendered from the icon theme.
    static QSet<QString> Themed()
    {
        QSet<QString> names(extras->keyBegin(), extras->keyEnd());
        for (const CatalogueRow& row : *catalogue) {
            if (!row.themeIcon.isEmpty())
                names.insert(row.icon);
        }
        return names;
    }
    static std::vector<CatalogueRow>* catalogue;
    static QMap<QString, QString>* extras;
};
std::vector<CatalogueRow>* IconResources::catalogue = nullptr;
QMap<QString, QString>* IconResources::extras = nullptr;

TEST_F(IconResources, EveryNameLoadedIsBuiltInAtItsSize)
{
    ASSERT_FALSE(catalogue->empty()) << "tools/catalogue/catalogue.tsv unreadable";
    QSet<QString> names = NamesInSources();
    for (const CatalogueRow& row : *catalogue) {
        if (!row.icon.isEmpty())
            names.insert(row.icon);
    }
    // The scan must see the forms' and the code's names, not only the catalogue's.
    ASSERT_TRUE(names.contains(QStringLiteral("ReplaceNext_16.png")));
    ASSERT_TRUE(names.contains(QStringLiteral("RecoveryWarn.png")));
    for (const QString& name : names) {
        const QImage image(kPrefix + name);
        ASSERT_FALSE(image.isNull()) << "no image " << name.toStdString();
        if (const int side = SideOf(name)) {
            EXPECT_EQ(image.size(), QSize(side, side)) << name.toStdString();
        }
    }
}

TEST_F(IconResources, ThemeImagesComeAtTwiceTheirSizeToo)
{
    const QSet<QString> themed = Themed();
    // Most commands have a theme icon; a column emptied by mistake would fall back to drawn images silently.
    ASSERT_GT(themed.size(), 200);
    for (const QString& name : themed) {
        const QImage image(kPrefix + name);
        const QImage doubled(kPrefix + DoubledName(name));
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        ASSERT_FALSE(doubled.isNull()) << "no 2x image for " << name.toStdString();
        EXPECT_EQ(doubled.size(), image.size() * 2) << name.toStdString();
        // A drawing, not an empty square left by an icon the renderer could not read.
        EXPECT_GT(OpaquePixels(image), 0) << name.toStdString();
    }
}

TEST_F(IconResources, EveryImageHasItsTwinAtTwiceItsSize)
{
    // The splash and the desktop's 128 px program icon are drawn large already; a mouse cursor is shown at its
    // image's own pixels.
    const QSet<QString> single{QStringLiteral("Splash.png"), QStringLiteral("zyq_icon_128x128.png"),
                               QStringLiteral("cursor_zoom_in.png"), QStringLiteral("cursor_zoom_out.png")};
    int count = 0;
    // The main window's, the look's and the print preview's images, as built in.
    for (const char* area : {"mainwindow", "look", "printing"}) {
        const QDir folder(CatalogueSourceDir() + QStringLiteral("/Src/%1/resources").arg(QLatin1String(area)));
        for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
            if (name.contains(QLatin1String("@2x")) || single.contains(name))
                continue;
            const QImage image(kPrefix + name);
            const QImage doubled(kPrefix + DoubledName(name));
            ASSERT_FALSE(image.isNull()) << "not built in: " << name.toStdString();
            ASSERT_FALSE(doubled.isNull()) << "no 2x image for " << name.toStdString();
            EXPECT_EQ(doubled.size(), image.size() * 2) << name.toStdString();
            ++count;
        }
    }
    // The look's glyphs (tab bar, dock headers, file bar) are among them.
    EXPECT_TRUE(QFile::exists(kPrefix + QStringLiteral("TearLeftTop@2x.png")));
    EXPECT_TRUE(QFile::exists(kPrefix + QStringLiteral("refresh_dark_10@2x.png")));
    EXPECT_GT(count, 250);
}

// The command images from the theme's dark set: "nameLt.png" beside "name.png", the engine's name for it, drawn in
// lighter strokes; only a drawing the two sets share has none.
TEST_F(IconResources, CommandImagesHaveTheDarkSetsVariant)
{
    QSet<QString> commands;
    for (const CatalogueRow& row : *catalogue) {
        if (!row.themeIcon.isEmpty())
            commands.insert(row.icon);
    }
    for (auto it = extras->keyBegin(); it != extras->keyEnd(); ++it) {
        if (!RThemedIconEngine::DarkVariantName(*it).isEmpty())
            commands.insert(*it);
    }
    int variants = 0;
    for (const QString& name : commands) {
        const QString darkName = RThemedIconEngine::DarkVariantName(name);
        ASSERT_FALSE(darkName.isEmpty()) << "the engine would not swap " << name.toStdString();
        const QImage dark(kPrefix + darkName);
        if (dark.isNull())
            continue;
        ++variants;
        const QImage light(kPrefix + name);
        EXPECT_EQ(dark.size(), light.size()) << name.toStdString();
        EXPECT_GT(MeanBrightness(dark), MeanBrightness(light)) << name.toStdString();
        const QImage dark2x(kPrefix + RThemedIconEngine::DarkVariantName(DoubledName(name)));
        EXPECT_EQ(dark2x.size(), light.size() * 2) << name.toStdString();
    }
    EXPECT_GT(variants, 150);
}

namespace {
int gDarkLook = 0;
}

// Every PNG icon asks the look when it is drawn: the command images swap to their dark variant, the rest (drawn
// images, the status fields that pick their names themselves) stay.
TEST_F(IconResources, IconsFollowTheLookWhenDrawn)
{
    RThemedIconPlugin::Install();
    R_SetDarkThemeQuery([] { return gDarkLook; });
    const struct
    {
        const char* name;
        const char* onDark;
    } cases[] = {
        {"open_document_20.png", "open_document_20Lt.png"},
        {"zyq_icon_20x20.png", "zyq_icon_20x20.png"},
        {"Clipboard.png", "Clipboard.png"},
        {"ClipboardLt.png", "ClipboardLt.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QIcon icon(kPrefix + QLatin1String(c.name));
        // Through a pixmap, as the icon holds them.
        const QImage plain = QPixmap(kPrefix + QLatin1String(c.name)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage onDark =
            QPixmap(kPrefix + QLatin1String(c.onDark)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(onDark.isNull());
        for (int dark : {0, 1, 0}) {
            gDarkLook = dark;
            const QImage drawn = icon.pixmap(plain.size(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(drawn, dark ? onDark : plain) << "dark " << dark;
        }
    }
    gDarkLook = 0;
    R_InstallThemeLookups();
}

// The program shows the dark set's light strokes whenever the theme is dark: on its toolbars, menus and the editor
// under the floating buttons alike, so a dark theme must be dark in all of them. (A light theme may mix, which is
// why the light set's images are drawn in a grey.)
TEST_F(IconResources, DarkThemesAreDarkWhereverCommandImagesShow)
{
    RTheme theme;
    const QStringList names = theme.GetThemeList(0, 0, 0, 0);
    ASSERT_GT(names.size(), 2);
    int dark = 0;
    for (const QString& name : names) {
        theme.ChangeTheme(name, 1, 0);
        if (!theme.IsDark())
            continue;
        ++dark;
        for (int slot : {int(RSlot::ToolBarBack), int(RSlot::MenuBack), int(RSlot::EditorBack)}) {
            const QColor back = theme.GetQColor(slot);
            ASSERT_TRUE(back.isValid()) << name.toStdString() << " slot " << slot;
            EXPECT_LT(back.lightness(), 110) << name.toStdString() << " slot " << slot;
        }
    }
    EXPECT_GT(dark, 1);
}

TEST_F(IconResources, NoTwoImagesAreAlikeAtSixteenPixels)
{
    QMap<QByteArray, QStringList> byLook;
    QDirIterator it(kPrefix);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("@2x")))
            continue;
        const QImage image = QImage(path)
                                 .convertToFormat(QImage::Format_ARGB32)
                                 .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        byLook[QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)] << QFileInfo(path).fileName();
        ++count;
    }
    ASSERT_GT(count, 250);
    for (const QStringList& same : byLook) {
        EXPECT_EQ(same.size(), 1) << "alike: " << same.join(QLatin1String(", ")).toStdString();
    }
}

TEST_F(IconResources, StatusFieldsHaveALightAndADarkVariant)
{
    // The plain name is for dark themes (light strokes), the "Lt" name for light ones.
    for (const char* stem : {"Clipboard", "ManageReload", "Recovery", "RecoveryPend"}) {
        const QImage dark(kPrefix + QLatin1String(stem) + QStringLiteral(".png"));
        const QImage light(kPrefix + QLatin1String(stem) + QStringLiteral("Lt.png"));
        ASSERT_FALSE(dark.isNull()) << stem;
        ASSERT_FALSE(light.isNull()) << stem;
        EXPECT_GT(MeanBrightness(dark), MeanBrightness(light) + 100) << stem;
    }
}

} // namespace iconresources
