#include "RUtilCore.h"

#include "RAssert.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

static_assert(sizeof(off_t) >= sizeof(Rint64), "stdio positions must be 64-bit");

bool gShowWaitCursor = false;

namespace {

std::atomic<QObject*> sMainWindow{nullptr};

int AsciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

bool IsAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsHexSeparator(unsigned char c)
{
    switch (c) {
    case ' ':
    case ',':
    case '0':
    case 'x':
    case 'X':
    case '\t':
    case 'h':
    case 'H':
    case '\n':
    case '\r':
    case '\0':
        return true;
    default:
        return false;
    }
}

} // namespace

char* R_CopyStr(const char* text)
{
    if (!text)
        text = "";
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

char* R_Strdup(const char* text)
{
    return strdup(text ? text : "");
}

int R_Stricmp(const char* a, const char* b)
{
    return R_Strnicmp(a, b, INT_MAX);
}

int R_Strnicmp(const char* a, const char* b, int n)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (int i = 0; i < n; ++i) {
        const int diff = AsciiLower(pa[i]) - AsciiLower(pb[i]);
        if (diff != 0 || pa[i] == 0)
            return diff;
    }
    return 0;
}

bool R_IsNumber(const QString& text)
{
    if (text.isEmpty())
        return true;
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

double R_ToNumber(const QString& text)
{
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

int R_FirstDelimiter(const QString& text, const QString& delimiters, int from)
{
    if (delimiters.isEmpty())
        return -1;
    for (qsizetype i = qMax(from, 0); i < text.size(); ++i) {
        if (delimiters.contains(text.at(i)))
            return int(i);
    }
    return -1;
}

int R_LastDelimiter(const QString& text, const QString& delimiters)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (delimiters.contains(text.at(i)))
            return int(i);
    }
    return -1;
}

QString R_GetFileSizeCommaStr(Rint64 size)
{
    // Grouped from the unsigned magnitude so that the most negative value cannot overflow.
    const Ruint64 magnitude = size < 0 ? Ruint64(0) - Ruint64(size) : Ruint64(size);
    const QString digits = QString::number(magnitude);
    QString result;
    result.reserve(digits.size() + digits.size() / 3 + 1);
    if (size < 0)
        result += QLatin1Char('-');
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += QLatin1Char(',');
        result += digits.at(i);
    }
    return result;
}

int R_ConvertHexChar(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int R_ConvertHexChar(QChar c)
{
    return c.unicode() < 0x80 ? R_ConvertHexChar(char(c.unicode())) : -1;
}

char R_ValueToHexChar(int value)
{
    if (value < 0 || value > 15)
        return ' ';
    return "0123456789ABCDEF"[value];
}

int R_HexToBinary(const char* text, unsigned char* output, int length, bool* bad)
{
    R_ASSERT(length <= 0 || (text && output));
    if (bad)
        *bad = false;
    int count = 0;
    int pending = -1;
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int digit = R_ConvertHexChar(char(c));
        if (digit >= 0) {
            if (pending < 0) {
                pending = digit;
            } else {
                output[count++] = static_cast<unsigned char>(pending * 16 + digit);
                pending = -1;
            }
        } else if (c == '\\' && i + 1 < length && text[i + 1] == 'x') {
            ++i;
        } else {
            pending = -1;
            if (!IsHexSeparator(c) && bad)
                *bad = true;
        }
    }
    return count;
}

void R_UrlEncode(const char* text, char* output)
{
    R_ASSERT(output);
    const auto* in = reinterpret_cast<const unsigned char*>(text ? text : "");
    char* out = output;
    for (; *in; ++in) {
        if (*in == ' ') {
            *out++ = '+';
        } else if (IsAsciiAlnum(*in)) {
            *out++ = char(*in);
        } else {
            *out++ = '%';
            *out++ = R_ValueToHexChar(*in >> 4);
            *out++ = R_ValueToHexChar(*in & 0x0F);
        }
    }
    *out = '\0';
}

bool R_IsSlash(QChar c)
{
    return c == QLatin1Char('/');
}

int R_FindSlash(const QString& text, int from)
{
    // Clamped: a negative start would make indexOf count from the end.
    return int(text.indexOf(QLatin1Char('/'), qMax(from, 0)));
}

int R_FindPreviousSlash(const QString& text, int from)
{
    for (qsizetype i = qMin(qsizetype(from), text.size() - 1); i >= 0; --i) {
        if (R_IsSlash(text.at(i)))
            return int(i);
    }
    return -1;
}

bool R_IsFilter(const QString& text)
{
    return text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('*'));
}

bool R_ContainsPath(const QString& text)
{
    return text.startsWith(QLatin1Char('/')) || (text.size() >= 3 && text.startsWith(QLatin1String("\\\\")));
}

bool R_DirectoryExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool R_IsPrintableAscii(int c)
{
    return c >= 32 && c <= 127;
}

bool R_IsPrintableAscii(Rint64 c)
{
    return c >= 32 && c <= 127;
}

int R_UnicodeStrLen(const char16_t* text)
{
    return R_UnicodeStrLen(text, INT_MAX);
}

int R_UnicodeStrLen(const unsigned char* text)
{
    return R_UnicodeStrLen(text, INT_MAX);
}

int R_UnicodeStrLen(const char16_t* text, int maxUnits)
{
    if (!text)
        return 0;
    int count = 0;
    while (count < maxUnits && text[count] != 0)
        ++count;
    return count;
}

int R_UnicodeStrLen(const unsigned char* text, int maxBytes)
{
    // Byte by byte: the buffer need not be aligned for 16-bit reads, and a zero unit is zero in either byte order.
    if (!text)
        return 0;
    const int maxUnits = maxBytes / 2;
    int count = 0;
    while (count < maxUnits && (text[2 * count] != 0 || text[2 * count + 1] != 0))
        ++count;
    return count;
}

Rint64 R_FTell(FILE* stream)
{
    return Rint64(ftello(stream));
}

int R_FSeek(FILE* stream, Rint64 position, int origin)
{
    return fseeko(stream, off_t(position), origin) == 0 ? 0 : -1;
}

Rint64 R_GetFileSize(FILE* stream)
{
    R_FSeek(stream, 0, SEEK_END);
    const Rint64 size = R_FTell(stream);
    R_FSeek(stream, 0, SEEK_SET);
    return size;
}

int R_FTruncate(FILE* stream, Rint64 size)
{
    if (std::fflush(stream) != 0)
        return -1;
    return ftruncate(fileno(stream), off_t(size)) == 0 ? 0 : -1;
}

Ruint64 R_GetTime()
{
    // A function-local static: its one-time start is thread-safe.
    static const auto start = std::chrono::steady_clock::now();
    return Ruint64(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void R_TimeOperation(const char* label)
{
    using namespace std::chrono;
    // Nanoseconds on the steady clock of the previous call; none before the first call.
    static std::atomic<Rint64> previous{INT64_MIN};
    const Rint64 now = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    const Rint64 before = previous.exchange(now);
    if (label) {
        const double seconds = before == INT64_MIN ? 0.0 : double(now - before) / 1e9;
        qDebug("%s: %.4fs\n", label, seconds);
    }
}

void R_Randomize()
{
    std::srand(static_cast<unsigned>(R_GetTime()));
}

int R_Random(int n)
{
    if (n <= 0)
        return 0;
    return std::rand() % n;
}

void R_ShowWaitCursor()
{
    if (!gShowWaitCursor && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    gShowWaitCursor = true;
}

void R_ShowNormalCursor()
{
    if (!gShowWaitCursor)
        return;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    gShowWaitCursor = false;
}

bool R_IsWaitCursorShown()
{
    return gShowWaitCursor;
}

void R_SetMainWindowObject(QObject* window)
{
    sMainWindow.store(window);
}

bool R_InMainThread()
{
    const QObject* window = sMainWindow.load();
    return !window || QThread::currentThread() == window->thread();
}

Ruint64 R_GetPhysicalMemorySize()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        std::fputs("Error finding memsize!\n", stderr);
        return 0x7FFFFFFF;
    }
    return Ruint64(pages) * Ruint64(pageSize);
}

bool R_IsAdminUser()
{
    return geteuid() == 0;
}

void R_ExitApplication(int code)
{
    QCoreApplication::exit(code);
}

Rint64 R_Min(Rint64 a, Rint64 b)
{
    return a < b ? a : b;
}

Rint64 R_Max(Rint64 a, Rint64 b)
{
    return a > b ? a : b;
}

int R_Round(double x)
{
    // Converting an out-of-range double to int is undefined, so clamp first.
    if (std::isnan(x))
        return 0;
    const double r = std::floor(x + 0.5);
    if (r >= double(INT_MAX))
        return INT_MAX;
    if (r <= double(INT_MIN))
        return INT_MIN;
    return int(r);
}

QString R_GetLastWindowsErrorMessage()
{
    return QString();
}

void R_AllocConsole() {}

int R_FixFormat(int format)
{
    return 0;
}
