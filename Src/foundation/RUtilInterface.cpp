#include "RUtilInterface.h"

#include "RUtilCore.h"
#include "RUtilNumber.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <cstring>

namespace {

const QString kDots = QStringLiteral("...");

// The folder before "..." (at dots) with its slash: [start, end) to remove, or false when there is none.
bool FolderBefore(const QString& text, int dots, int* start, int* end)
{
    if (dots < 1)
        return false;
    const int slash = R_FindPreviousSlash(text, dots - 2);
    if (slash < 0)
        return false;
    *start = slash + 1;
    *end = dots;
    return true;
}

// The folder after "..." with the slash before it: "/name" up to the next slash.
bool FolderAfter(const QString& text, int dots, int* start, int* end)
{
    const int slash = dots + kDots.size();
    if (slash >= text.size())
        return false;
    const int next = R_FindSlash(text, slash + 1);
    if (next < 0)
        return false;
    *start = slash;
    *end = next;
    return true;
}

} // namespace

QString R_ShortenFilename(const QString& path, const QFont& font, int width, int count)
{
    const QFontMetrics metrics(font);
    if (width == -1)
        width = metrics.averageCharWidth() * count;
    if (width <= 24 || metrics.horizontalAdvance(path) <= width)
        return path;

    QString text = path;
    // What follows a colon past the fifth character (a label such as "Process: name") may go; a drive letter's
    // colon ("C:/...") never cuts.
    const int colon = int(text.indexOf(QLatin1Char(':')));
    if (colon >= 5) {
        text = text.left(colon + 1) + kDots;
        if (metrics.horizontalAdvance(text) <= width)
            return text;
    }

    int first = R_FindSlash(text, int(text.size()) / 3);
    int second = first >= 0 ? R_FindSlash(text, first + 1) : -1;
    if (second < 0) {
        first = R_FindSlash(text, 0);
        second = first >= 0 ? R_FindSlash(text, first + 1) : -1;
    }
    if (second < 0)
        return text;

    text.replace(first + 1, second - first - 1, kDots);
    int dots = first + 1;
    // Widths are measured on the whole text: per-part sums miss kerning and could leave it a pixel too wide.
    bool before = true;
    while (metrics.horizontalAdvance(text) > width) {
        int start = 0;
        int end = 0;
        bool found = before ? FolderBefore(text, dots, &start, &end) : FolderAfter(text, dots, &start, &end);
        if (!found)
            found = before ? FolderAfter(text, dots, &start, &end) : FolderBefore(text, dots, &start, &end);
        if (!found)
            break;
        text.remove(start, end - start);
        if (end <= dots)
            dots -= end - start;
        before = !before;
    }
    return text;
}

QString R_ShortenString(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis = metrics.inFontUcs4(0x2026) ? QString(QChar(0x2026)) : kDots;
    const int remaining = width - metrics.horizontalAdvance(ellipsis);
    if (remaining <= 0 || text.isEmpty())
        return ellipsis;
    // Where a character may end: a surrogate pair is one character.
    std::vector<int> ends;
    const int size = int(text.size());
    for (int at = 0; at < size;) {
        at += text.at(at).isHighSurrogate() && at + 1 < size ? 2 : 1;
        ends.push_back(at);
    }
    // The longest prefix, short of the whole text, that fits beside the ellipsis. Prefixes are measured whole
    // (summed per-character advances are rounded each and drift from the real width), and a longer prefix is never
    // narrower, so a binary search finds it in a few measures where a character at a time took one per character.
    int fits = 0;
    int tooWide = int(ends.size()) - 1;
    while (fits < tooWide) {
        const int middle = (fits + tooWide) / 2;
        if (metrics.horizontalAdvance(text.left(ends[middle]) + ellipsis) >= width)
            tooWide = middle;
        else
            fits = middle + 1;
    }
    return text.left(fits > 0 ? ends[fits - 1] : 0) + ellipsis;
}

QString R_CheckLongString(const QString& text, int count)
{
    if (text.size() < count)
        return text;
    return text.left(qMax(count, 0)) + kDots;
}

QString R_ExtractCSVString(const char* line, int* position)
{
    if (!line || !position)
        return QString();
    const int length = int(std::strlen(line));
    int i = qBound(0, *position, length);
    QByteArray field;
    // A line read with its line break ends before it.
    auto atEnd = [&](int at) { return at >= length || line[at] == '\n' || line[at] == '\r'; };
    if (line[i] == '"') {
        ++i;
        while (i < length) {
            if (line[i] == '"') {
                if (line[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            field += line[i++];
        }
    } else {
        while (!atEnd(i) && line[i] != ',')
            field += line[i++];
    }
    if (i < length && line[i] == ',')
        ++i;
    *position = i;
    return QString::fromUtf8(field);
}

Rint64 R_ExtractCSVNumber(const QString& cell, int* status, Rint64* line)
{
    auto parse = [](const QString& text, int* outStatus) {
        return R_StringToInt(text.toUtf8().constData(), 1, outStatus);
    };
    if (line && cell.startsWith(QLatin1String("Line"))) {
        const QString rest = cell.mid(4).trimmed();
        const int open = int(rest.indexOf(QLatin1Char('(')));
        const int close = open >= 0 ? int(rest.indexOf(QLatin1Char(')'), open + 1)) : -1;
        if (close < 0) {
            *line = parse(rest, status);
            return -1;
        }
        int inner = 0;
        const Rint64 value = parse(rest.mid(open + 1, close - open - 1).trimmed(), &inner);
        if (status)
            *status = inner;
        if (inner != 0)
            return value;
        *line = parse(rest.left(open).trimmed(), status);
        return value;
    }
    if (line)
        *line = 0;
    QString text = cell;
    const int space = int(text.indexOf(QLatin1Char(' ')));
    if (space > 0)
        text.truncate(space);
    return parse(text, status);
}

QString R_CalculateFileSHA1(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool R_CheckFileSHA1(const QString& path, const QString& expected)
{
    // An unreadable file never matches: the downloads that check this must not pass on a failed read.
    const QString actual = R_CalculateFileSHA1(path);
    return !actual.isNull() && actual.compare(expected, Qt::CaseInsensitive) == 0;
}

int R_GetCharType(char32_t c, int merge)
{
    int type = 3;
    if (c < 128) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            type = 0;
        else if (c >= '0' && c <= '9')
            type = 1;
        else if (c == ' ' || (c >= '\t' && c <= '\r'))
            type = 2;
    } else if (QChar::isLetter(c)) {
        type = 0;
    } else if (QChar::isNumber(c)) {
        type = 1;
    } else if (c == 0x85 || c == 0xA0 || QChar::isSpace(c)) {
        type = 2;
    }
    if (merge && type <= 1)
        return 4;
    return type;
}

void R_ForceUpdate(QWidget* widget)
{
    if (!widget)
        return;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->update();
        area->horizontalScrollBar()->update();
        area->verticalScrollBar()->update();
        return;
    }
    for (QAbstractScrollArea* area : widget->findChildren<QAbstractScrollArea*>())
        area->viewport()->update();
    for (QScrollBar* bar : widget->findChildren<QScrollBar*>())
        bar->update();
    for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
        button->update();
    // The splitter buttons belong to a higher layer; they are known here by class name only.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->inherits("RSplitterButton"))
            child->update();
    }
}

void R_FixPalettes(QWidget* widget)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    const QColor base = palette.color(palette.currentColorGroup(), QPalette::Base);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, base);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(child) || qobject_cast<QAbstractSpinBox*>(child) ||
            child->inherits("RLineEditPopup") || child->inherits("RLineEditSearch"))
            child->setPalette(palette);
    }
}

bool R_OpenBrowser(const QString& url)
{
    const QUrl link(url.trimmed(), QUrl::StrictMode);
    if (!link.isValid())
        return false;
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (link.host().isEmpty())
            return false;
    } else if (scheme != QLatin1String("mailto") || link.path().isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(link);
}

void R_CheckHiresPixmap(QLabel* label, const QString& path)
{
    if (!label)
        return;
    const QImage image(path);
    if (image.width() <= 0)
        return;
    // QIcon picks up "name@2x.ext" beside the file by itself.
    const QIcon icon(path);
    label->setPixmap(icon.pixmap(image.size(), label->devicePixelRatio()));
}

int R_CheckCloseFrameByButton(QWidget* frame, QMouseEvent* event, QWidget* button)
{
    if (!frame || !event || !button)
        return 0;
    const QRect area(button->mapToGlobal(QPoint(0, 0)), button->size());
    if (!area.contains(event->globalPosition().toPoint()))
        return 0;
    // Deferred: the frame is still in the middle of handling this event.
    QTimer::singleShot(0, frame, &QWidget::hide);
    return 1;
}
