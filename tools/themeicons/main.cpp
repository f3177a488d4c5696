// Renders the command images that come from the icon theme: every icon file of the catalogue whose themeIcon column
// names a freedesktop icon, and the extra images listed beside it, each at its own size and at twice that size
// ("name@2x.png", which QIcon picks on a 2x screen). A command image comes from the light set, in a grey, under its
// own name and from the dark set as "nameLt.png", the variant the program shows on dark looks.
//
// zyq_render_theme_icons CATALOGUE EXTRA THEMES OUT
//   THEMES holds the light set "breeze" and the dark set "breeze-dark" (/usr/share/icons on Debian).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace {

struct Wanted
{
    QString file;
    QString icon;
    // "dark" or "light": the one set the image comes from, in its own colours, for the status fields whose two
    // names the program picks itself; empty: a command image, from both sets.
    QString set;
    int size = 0; // 0: the size in the file name
};

const char* const kCategories[] = {"actions", "places",  "devices",     "apps",       "mimetypes",
                                   "status",  "emblems", "preferences", "categories", "applets"};
const int kGrids[] = {16, 22, 32, 48, 64};
// The light set's text colour, and the grey a command image from the light set takes instead: a look that is not
// dark may still have dark toolbars under light menus and a light editor ("Day & Night"), and the one image must
// read on all of them. Only the dark looks, dark throughout, get the dark set's own light strokes.
const QByteArray kLightText = QByteArrayLiteral("#232629");
const QByteArray kNeutralText = QByteArrayLiteral("#8a9199");

bool readTable(const QString& path, int fileColumn, int iconColumn, int themeColumn, QList<Wanted>& out,
               int sizeColumn = -1)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() <= qMax(fileColumn, iconColumn))
            continue;
        Wanted w;
        w.file = fields[fileColumn];
        w.icon = fields[iconColumn];
        if (w.file.isEmpty() || w.icon.isEmpty())
            continue;
        if (themeColumn >= 0 && fields.size() > themeColumn)
            w.set = fields[themeColumn];
        if (sizeColumn >= 0 && fields.size() > sizeColumn)
            w.size = fields[sizeColumn].toInt();
        out.append(w);
    }
    return true;
}

int sizeOf(const QString& file)
{
    static const QRegularExpression pattern(QStringLiteral("_(\\d+)(?:x\\d+)?\\.png$"));
    const auto m = pattern.match(file);
    if (m.hasMatch())
        return m.captured(1).toInt();
    // The status bar's field icons carry no size in their names.
    return 13;
}

// The smallest design grid at least as large as the target, so that a crop keeps the drawing's pixels whole.
std::optional<std::pair<QString, int>> findSvg(const QString& theme, const QString& icon, int size)
{
    std::optional<std::pair<QString, int>> fallback;
    for (int grid : kGrids) {
        for (const char* category : kCategories) {
            const QString path =
                QStringLiteral("%1/%2/%3/%4.svg").arg(theme, QLatin1String(category)).arg(grid).arg(icon);
            if (!QFile::exists(path))
                continue;
            if (grid >= size)
                return std::pair{path, grid};
            fallback = std::pair{path, grid};
        }
    }
    return fallback;
}

// Draws the view box into a square of the given side at the given scale, centred: a drawing smaller than the image
// keeps its own pixel grid rather than being blurred up.
QImage renderAt(QSvgRenderer& svg, const QRectF& view, int pixels, qreal drawn)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    svg.setViewBox(view);
    QPainter p(&image);
    const qreal at = (pixels - drawn) / 2;
    svg.render(&p, QRectF(at, at, drawn, drawn));
    return image;
}

bool emptyOutside(const QImage& full, const QRect& keep)
{
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            if (!keep.contains(x, y) && qAlpha(full.pixel(x, y)) != 0)
                return false;
    return true;
}

// Breeze draws each size on its own pixel grid. A 20 px image is the 22 px drawing with its empty margin cut, pixel
// for pixel; only a drawing that reaches its edge is scaled instead.
QRectF viewFor(QSvgRenderer& svg, int grid, int size)
{
    const QRectF whole = svg.viewBoxF();
    if (grid <= size || whole.width() != grid)
        return whole;
    const QImage full = renderAt(svg, whole, grid, grid);
    const int margin = (grid - size) / 2;
    const QRect keep(margin, margin, size, size);
    if (emptyOutside(full, keep))
        return QRectF(whole.x() + margin, whole.y() + margin, size, size);
    return whole;
}

// Renders the image from one set into out/file and its 2x twin; neutral: the light set's text in the grey.
bool render(const Wanted& w, const QString& theme, const QString& out, const QString& fileName, bool neutral = false)
{
    const int size = w.size > 0 ? w.size : sizeOf(w.file);
    const auto found = findSvg(theme, w.icon, size);
    if (!found) {
        std::fprintf(stderr, "%s: no icon \"%s\" in %s\n", qPrintable(w.file), qPrintable(w.icon), qPrintable(theme));
        return false;
    }
    QFile file(found->first);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", qPrintable(w.file), qPrintable(found->first));
        return false;
    }
    QByteArray source = file.readAll();
    if (neutral)
        source.replace(kLightText, kNeutralText);
    QSvgRenderer svg(source);
    if (!svg.isValid()) {
        std::fprintf(stderr, "%s: cannot render %s\n", qPrintable(w.file), qPrintable(found->first));
        return false;
    }
    const QRectF view = viewFor(svg, found->second, size);
    QString doubled = fileName;
    doubled.insert(doubled.size() - 4, QStringLiteral("@2x"));
    const QString target = out + u'/' + fileName;
    const QString target2x = out + u'/' + doubled;
    // Only a drawing smaller than the image is centred at its own size; otherwise the view box fills the image.
    const qreal drawn = found->second < size ? found->second : size;
    if (!renderAt(svg, view, size, drawn).save(target) || !renderAt(svg, view, size * 2, drawn * 2).save(target2x)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

bool render(const Wanted& w, const QString& themes, const QString& out)
{
    const QString light = themes + QStringLiteral("/breeze");
    const QString dark = themes + QStringLiteral("/breeze-dark");
    if (!w.set.isEmpty())
        return render(w, w.set == u"dark" ? dark : light, out, w.file);
    QString darkName = w.file;
    darkName.insert(darkName.size() - 4, QStringLiteral("Lt"));
    if (!render(w, light, out, w.file, true))
        return false;
    // The two sets alias some names to different drawings (view-history is appointment-new in one and edit-find in
    // the other), which would give two commands one image on dark looks; such a name keeps the light set's image.
    const int size = w.size > 0 ? w.size : sizeOf(w.file);
    const auto drawing = [&](const QString& set) {
        const auto svg = findSvg(set, w.icon, size);
        return svg ? QFileInfo(QFileInfo(svg->first).canonicalFilePath()).completeBaseName() : QString();
    };
    const bool sameDrawing = drawing(light) == drawing(dark);
    if (sameDrawing && !render(w, dark, out, darkName))
        return false;
    // A drawing of the theme's own colours only is the same in both sets: the program then shows the one image.
    const QString darkPath = out + u'/' + darkName;
    if (!sameDrawing || QImage(darkPath) == QImage(out + u'/' + w.file)) {
        QString darkPath2x = darkPath;
        darkPath2x.insert(darkPath2x.size() - 4, QStringLiteral("@2x"));
        QFile::remove(darkPath);
        QFile::remove(darkPath2x);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: zyq_render_theme_icons CATALOGUE EXTRA THEMES OUT\n");
        return 2;
    }
    QList<Wanted> wanted;
    if (!readTable(args[1], 6, 10, -1, wanted) || !readTable(args[2], 0, 1, 2, wanted, 3))
        return 1;
    QDir().mkpath(args[4]);
    QSet<QString> done;
    bool ok = true;
    for (const Wanted& w : wanted) {
        // Several rows name one file (a menu and the action that opens it).
        if (done.contains(w.file))
            continue;
        done.insert(w.file);
        ok = render(w, args[3], args[4]) && ok;
    }
    std::printf("%lld images rendered\n", static_cast<long long>(done.size()));
    return ok ? 0 : 1;
}
