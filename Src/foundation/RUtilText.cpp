#include "RUtilText.h"

#include <QLayout>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char16_t kLineSeparator = 0x2028;

// A dotted part as a decimal 32-bit number; false when it is not one.
bool ReadVersionPart(const QString& part, int* value)
{
    bool ok = false;
    *value = part.toInt(&ok, 10);
    return ok;
}

bool IsLinefeed(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == kLineSeparator;
}

} // namespace

int R_CompareVersions(const QString& a, const QString& b)
{
    const QStringList partsA = a.split(QLatin1Char('.'));
    const QStringList partsB = b.split(QLatin1Char('.'));
    const qsizetype count = std::max(partsA.size(), partsB.size());
    for (qsizetype i = 0; i < count; ++i) {
        int va = 0;
        int vb = 0;
        if (i >= partsA.size() || !ReadVersionPart(partsA[i], &va))
            va = 0;
        if (i >= partsB.size() || !ReadVersionPart(partsB[i], &vb))
            vb = 0;
        if (va != vb)
            return va > vb ? 1 : -1;
    }
    return 0;
}

int R_CompareVersion(const QString& version, int /*unused*/)
{
    if (version.isEmpty())
        return -1;
    const QStringList parts = version.split(QLatin1Char('.'));
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        if (i < parts.size() && !ReadVersionPart(parts[i], &value))
            continue;
        if (value != kProgramVersion[i])
            return value > kProgramVersion[i] ? 1 : -1;
    }
    return 0;
}

QString R_HTMLToPlainText(const QString& text)
{
    // Removing the first tag again and again, one pass: the text before a removed tag holds no "<" or ">", so the
    // next search may start after it.
    QString plain;
    plain.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), from);
        const qsizetype close = text.indexOf(QLatin1Char('>'), from);
        if (open < 0 || close < 0 || close < open)
            break;
        plain += QStringView(text).mid(from, open - from);
        from = close + 1;
    }
    plain += QStringView(text).mid(from);
    // Most texts hold no entity; the searches below would each build a matcher.
    if (!plain.contains(QLatin1Char('&')))
        return plain;
    plain.replace(QLatin1String("&lt;"), QLatin1String("<"));
    plain.replace(QLatin1String("&gt;"), QLatin1String(">"));
    plain.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return plain;
}

QString R_HTMLFromPlainText(const QString& text)
{
    QString html = text;
    html.replace(QLatin1String("&"), QLatin1String("&amp;"));
    html.replace(QLatin1String("<"), QLatin1String("&lt;"));
    html.replace(QLatin1String(">"), QLatin1String("&gt;"));
    return html;
}

const char* R_XMLEntityOf(char16_t c)
{
    switch (c) {
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

QString R_EncodeXMLString(const QString& text)
{
    auto special = [](QChar c) { return R_XMLEntityOf(c.unicode()) != nullptr; };
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString encoded;
    encoded.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (const char* entity = R_XMLEntityOf(c.unicode()))
            encoded += QLatin1String(entity);
        else
            encoded += c;
    }
    return encoded;
}

QString R_ParseNewsValue(const QString& line, const char* name)
{
    const qsizetype close = line.indexOf(QLatin1Char('>'));
    if (!name) {
        if (close < 0)
            return QString();
        const qsizetype open = line.indexOf(QLatin1Char('<'), close + 1);
        return open < 0 ? QString() : line.mid(close + 1, open - close - 1);
    }
    const qsizetype at = line.indexOf(QLatin1String(name));
    if (at < 0 || close < 0 || at >= close)
        return QString();
    const qsizetype first = line.indexOf(QLatin1Char('"'), at + 1);
    if (first < 0)
        return QString();
    const qsizetype second = line.indexOf(QLatin1Char('"'), first + 1);
    if (second < 0 || second >= close)
        return QString();
    return line.mid(first + 1, second - first - 1);
}

QString R_GetFileSizeShortStr(Rint64 size, int emptyIfSmall)
{
    if (size < 1024 && emptyIfSmall)
        return QString();
    static const char* const kUnits[] = {"bytes", "kB", "MB", "GB"};
    double value = double(size);
    int unit = 0;
    for (int i = 0; i < 3 && value >= 1000.0; ++i) {
        value /= 1024.0;
        ++unit;
    }
    char text[64];
    if (unit == 0)
        std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(size), kUnits[unit]);
    else if (value < 10.0)
        std::snprintf(text, sizeof text, "%.2lf %s", value, kUnits[unit]);
    else if (value < 100.0)
        std::snprintf(text, sizeof text, "%.1lf %s", value, kUnits[unit]);
    else
        std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(value), kUnits[unit]);
    return QString::fromLatin1(text);
}

bool R_ContainsLinefeeds(const QString& text)
{
    for (const QChar c : text) {
        if (c.isNull())
            return false;
        if (IsLinefeed(c))
            return true;
    }
    return false;
}

QString R_RemoveLinefeeds(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), IsLinefeed))
        return text;
    QString result = text;
    for (QChar& c : result) {
        if (IsLinefeed(c))
            c = QLatin1Char(' ');
    }
    return result;
}

QString R_StringOfChar(QChar c, int count)
{
    return count > 0 ? QString(count, c) : QString();
}

void R_TrimString(char* text)
{
    if (!text)
        return;
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ')
        --length;
    size_t first = 0;
    while (first < length && text[first] == ' ')
        ++first;
    std::memmove(text, text + first, length - first);
    text[length - first] = '\0';
}

Rint64 R_FindInMem(const unsigned char* data, Rint64 size, const unsigned char* pattern, int patternLength,
                   Rint64 start)
{
    if (!data || !pattern || patternLength <= 0 || start < 0 || start > size - patternLength)
        return -1;
    const unsigned char first = pattern[0];
    const Rint64 lastStart = size - patternLength;
    for (Rint64 at = start; at <= lastStart;) {
        const void* hit = std::memchr(data + at, first, size_t(lastStart - at + 1));
        if (!hit)
            return -1;
        at = static_cast<const unsigned char*>(hit) - data;
        if (std::memcmp(data + at, pattern, size_t(patternLength)) == 0)
            return at;
        ++at;
    }
    return -1;
}

int R_AutoStringLength(const unsigned char* buffer, int size, int kind)
{
    if (!buffer || size <= 0)
        return 0;
    if (kind == 1) {
        const void* zero = std::memchr(buffer, 0, size_t(size));
        return zero ? int(static_cast<const unsigned char*>(zero) - buffer) : 0;
    }
    if (kind == 2) {
        const int units = size / 2;
        for (int i = 0; i < units; ++i) {
            if (buffer[2 * i] == 0 && buffer[2 * i + 1] == 0)
                return 2 * i;
        }
        return size & ~1;
    }
    return 0;
}

unsigned char R_AnsiToUpper(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 224 && c <= 254 && c != 247))
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 154:
        return 138;
    case 158:
        return 142;
    case 255:
        return 159;
    default:
        return c;
    }
}

QByteArray R_CStr(const QString& text)
{
    return text.toLatin1();
}

QString R_GetOptionsLink()
{
    return QStringLiteral("Tools > Options");
}

QDateTime R_GetLocalTime()
{
    return QDateTime::currentDateTime();
}

void R_Sleep(int milliseconds)
{
    if (milliseconds <= 0)
        QThread::yieldCurrentThread();
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool R_IsChildOf(const QWidget* parent, const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == parent)
            return true;
    }
    return false;
}

void R_ResizeMinHeight(QWidget* widget)
{
    if (!widget)
        return;
    QLayout* layout = widget->layout();
    if (!layout)
        return;
    layout->invalidate();
    layout->activate();
    const int width = widget->width();
    const int height =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalMinimumSize().height();
    widget->resize(width, height);
}

void R_ConfigureHeap() {}

void R_SetupDialog(QWidget* /*dialog*/) {}

void R_FixMacOSWindowStyle(QWidget* /*window*/) {}

int R_IsWindowsVista()
{
    return 0;
}

int R_RemoveCurrentDirFromDLLSearchPath()
{
    return 0;
}
