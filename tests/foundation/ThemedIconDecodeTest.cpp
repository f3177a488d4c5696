#include "RThemedIconEngine.h"

#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What one look at an icon answers, in a form two icons can be compared by.
using Question = std::function<QString(QIcon&)>;

QString ImageText(const QImage& image)
{
    if (image.isNull())
        return QStringLiteral("null");
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    return QStringLiteral("%1x%2 %3 %4")
        .arg(plain.width())
        .arg(plain.height())
        .arg(plain.pixel(0, 0), 0, 16)
        .arg(plain.pixel(plain.width() - 1, plain.height() - 1), 0, 16);
}

QString SizesText(const QList<QSize>& sizes)
{
    QStringList parts;
    for (const QSize& size : sizes)
        parts << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    return parts.join(QLatin1Char(' '));
}

struct QuestionCase
{
    const char* name;
    Question ask;
    bool decodes; // whether the answer needs the images themselves
};

const QuestionCase kQuestions[] = {
    {"isNull", [](QIcon& icon) { return QString::number(icon.isNull()); }, false},
    {"pixmap", [](QIcon& icon) { return ImageText(icon.pixmap(QSize(16, 16)).toImage()); }, true},
    {"largerPixmap", [](QIcon& icon) { return ImageText(icon.pixmap(QSize(32, 32)).toImage()); }, true},
    {"actualSize",
     [](QIcon& icon) {
         const QSize size = icon.actualSize(QSize(64, 64));
         return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
     },
     true},
    {"availableSizes", [](QIcon& icon) { return SizesText(icon.availableSizes()); }, true},
    {"paint",
     [](QIcon& icon) {
         QImage canvas(20, 20, QImage::Format_ARGB32);
         canvas.fill(Qt::transparent);
         QPainter painter(&canvas);
         icon.paint(&painter, QRect(2, 2, 16, 16));
         painter.end();
         return ImageText(canvas.copy(2, 2, 16, 16));
     },
     true},
};

class ThemedIconDecode : public ::testing::TestWithParam<QuestionCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        small = Write("open_16.png", 16, QColor(200, 30, 30));
        large = Write("open_32.png", 32, QColor(30, 30, 200));
    }

    QString Write(const char* name, int side, const QColor& color)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // The same images given to a plain icon, decoded at once.
    QIcon Reference(const QStringList& paths) const
    {
        QIcon icon;
        for (const QString& path : paths)
            icon.addPixmap(QPixmap(path));
        return icon;
    }

    // As the icon plugin makes one: the engine is given the files before any icon holds it (QIcon::addFile on an
    // icon asks isNull first).
    static RThemedIconEngine* Themed(const QStringList& paths)
    {
        auto* engine = new RThemedIconEngine;
        for (const QString& path : paths)
            engine->addFile(path, QSize(), QIcon::Normal, QIcon::Off);
        return engine;
    }

    QTemporaryDir folder;
    QString small;
    QString large;
};

TEST_P(ThemedIconDecode, FilesAreDecodedAtTheFirstQuestionThatNeedsThemAndAnswerAsIfAtOnce)
{
    const int before = RThemedIconEngine::DecodedFiles();
    RThemedIconEngine* engine = Themed({small, large});
    // A copy made before the first question keeps the names still waiting.
    auto* copied = static_cast<RThemedIconEngine*>(engine->clone());
    copied->addFile(small, QSize(), QIcon::Normal, QIcon::Off);
    QIcon icon(engine);
    QIcon copy(copied);
    EXPECT_EQ(RThemedIconEngine::DecodedFiles(), before) << "decoded while the icon was only being built";

    const int perFile = GetParam().decodes ? 1 : 0;
    QIcon reference = Reference({small, large});
    EXPECT_EQ(GetParam().ask(icon), GetParam().ask(reference));
    EXPECT_EQ(RThemedIconEngine::DecodedFiles(), before + 2 * perFile);
    GetParam().ask(icon);
    EXPECT_EQ(RThemedIconEngine::DecodedFiles(), before + 2 * perFile) << "decoded again";

    QIcon copyReference = Reference({small, large, small});
    EXPECT_EQ(GetParam().ask(copy), GetParam().ask(copyReference));
    EXPECT_EQ(RThemedIconEngine::DecodedFiles(), before + 5 * perFile);
}

TEST_P(ThemedIconDecode, AMissingFileOrOneThatIsNoImageIsANullIcon)
{
    QFile text(folder.filePath(QStringLiteral("notes_16.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image\n");
    text.close();
    for (const QString& name : {QStringLiteral("missing_16.png"), QStringLiteral("notes_16.png")}) {
        SCOPED_TRACE(name.toStdString());
        QIcon icon(Themed({folder.filePath(name)}));
        QIcon reference;
        EXPECT_EQ(GetParam().ask(icon), GetParam().ask(reference));
        EXPECT_TRUE(icon.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Questions, ThemedIconDecode, ::testing::ValuesIn(kQuestions),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

TEST(ThemedIconDecodeOrder, APixmapAddedAfterFilesComesAfterThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(200, 30, 30));
    const QString path = folder.filePath(QStringLiteral("open_16.png"));
    ASSERT_TRUE(red.save(path, "PNG"));
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(QColor(30, 30, 200));

    auto* engine = new RThemedIconEngine;
    engine->addFile(path, QSize(), QIcon::Normal, QIcon::Off);
    QIcon icon(engine);
    icon.addPixmap(QPixmap::fromImage(blue));
    QIcon reference;
    reference.addPixmap(QPixmap(path));
    reference.addPixmap(QPixmap::fromImage(blue));
    EXPECT_EQ(ImageText(icon.pixmap(QSize(16, 16)).toImage()), ImageText(reference.pixmap(QSize(16, 16)).toImage()));
    EXPECT_EQ(SizesText(icon.availableSizes()), SizesText(reference.availableSizes()));
}

} // namespace
