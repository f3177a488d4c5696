#pragma once

#include "RTypes.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>

class QWidget;

// Versions, markup, size texts and small byte, string and widget helpers. The widget helpers are main-thread only;
// the rest may be called from any thread.

// Dotted versions: 1 when a is newer, -1 when older, 0 when equal. Unreadable parts count as 0.
int R_CompareVersions(const QString& a, const QString& b);
// Against this program's version; 1 newer, -1 older or empty, 0 equal. The second argument has no effect.
int R_CompareVersion(const QString& version, int unused = 0);
inline constexpr int kProgramVersion[3] = {17, 0, 1};

QString R_HTMLToPlainText(const QString& text);   // tags removed, &lt; &gt; &amp; decoded
QString R_HTMLFromPlainText(const QString& text); // & < > escaped
QString R_EncodeXMLString(const QString& text);   // the five XML special characters escaped
const char* R_XMLEntityOf(char16_t c);            // the entity of one of those five, else null
// With a name: that attribute's quoted value from the start tag; without (null): the element text.
QString R_ParseNewsValue(const QString& line, const char* name);

// "500 bytes", "0.98 kB", "150 kB", "1.00 MB"...; with emptyIfSmall, sizes below 1,024 give an empty text.
QString R_GetFileSizeShortStr(Rint64 size, int emptyIfSmall = 0);
// CR, LF or U+2028 before any NUL.
bool R_ContainsLinefeeds(const QString& text);
// Each CR, LF and U+2028 becomes one space.
QString R_RemoveLinefeeds(const QString& text);

QString R_StringOfChar(QChar c, int count);
void R_TrimString(char* text); // spaces (0x20) only, in place
// First offset at or after start where the pattern lies wholly inside the data, or -1.
Rint64 R_FindInMem(const unsigned char* data, Rint64 size, const unsigned char* pattern, int patternLength,
                   Rint64 start);
// kind 1: offset of the first zero byte (0 when none); kind 2: byte length before the first zero 16-bit unit (size
// rounded down to even when none); other kinds 0.
int R_AutoStringLength(const unsigned char* buffer, int size, int kind);
unsigned char R_AnsiToUpper(unsigned char c); // Windows-1252 upper case
QByteArray R_CStr(const QString& text);       // Latin-1 bytes
QString R_GetOptionsLink();                   // "Tools > Options"
QDateTime R_GetLocalTime();
void R_Sleep(int milliseconds); // 0 only yields

bool R_IsChildOf(const QWidget* parent, const QWidget* widget);
void R_ResizeMinHeight(QWidget* widget);

// Platform hooks with no work here; kept so that callers keep their calls.
void R_ConfigureHeap();
void R_SetupDialog(QWidget* dialog);
void R_FixMacOSWindowStyle(QWidget* window);
int R_IsWindowsVista();
int R_RemoveCurrentDirFromDLLSearchPath();
