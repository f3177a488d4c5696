#pragma once

#include "RTypes.h"

#include <QChar>
#include <QString>
#include <cstdio>

class QObject;

// Small free helpers shared by every layer. Unless a comment says otherwise they keep no state and may be called
// from any thread. Null C strings are read as empty texts.

// C strings. Case-insensitive comparisons fold ASCII letters only, whatever the C locale.
char* R_CopyStr(const char* text); // new[]; free with delete[]; null gives a new empty text
char* R_Strdup(const char* text);  // malloc; free with free(); null gives a new empty text
int R_Stricmp(const char* a, const char* b);
int R_Strnicmp(const char* a, const char* b, int n);

// Number text and delimiters.
bool R_IsNumber(const QString& text); // an empty text counts as a number
double R_ToNumber(const QString& text);
int R_FirstDelimiter(const QString& text, const QString& delimiters, int from = 0);
int R_LastDelimiter(const QString& text, const QString& delimiters);
QString R_GetFileSizeCommaStr(Rint64 size); // 1234567 -> "1,234,567"

// Hexadecimal.
int R_ConvertHexChar(char c); // 0..15, or -1 for a non-hex character
int R_ConvertHexChar(QChar c);
char R_ValueToHexChar(int value); // '0'..'9', 'A'..'F'; a space outside 0..15
// Parses exactly `length` bytes of hex text (no terminator needed; a zero byte separates) into `output`, which must
// hold length / 2 bytes. Returns the number of bytes written; *bad is set when the text held a non-separator.
int R_HexToBinary(const char* text, unsigned char* output, int length, bool* bad = nullptr);
// Form encoding; `output` must hold 3 * strlen(text) + 1 bytes.
void R_UrlEncode(const char* text, char* output);

// Paths, slashes and characters.
bool R_IsSlash(QChar c);
int R_FindSlash(const QString& text, int from = 0);
int R_FindPreviousSlash(const QString& text, int from);
bool R_IsFilter(const QString& text);
bool R_ContainsPath(const QString& text);
bool R_DirectoryExists(const QString& path);
bool R_IsPrintableAscii(int c);
bool R_IsPrintableAscii(Rint64 c);
// Units before the first zero unit. The bounded forms stop after maxUnits units (maxBytes bytes, whole units only)
// and are the ones to use on any buffer that is not known to be terminated.
int R_UnicodeStrLen(const char16_t* text);
int R_UnicodeStrLen(const unsigned char* text);
int R_UnicodeStrLen(const char16_t* text, int maxUnits);
int R_UnicodeStrLen(const unsigned char* text, int maxBytes);

// C stdio streams with 64-bit positions. R_FSeek and R_FTruncate return 0 on success, -1 on failure.
Rint64 R_FTell(FILE* stream);
int R_FSeek(FILE* stream, Rint64 position, int origin);
Rint64 R_GetFileSize(FILE* stream); // leaves the stream at position 0
int R_FTruncate(FILE* stream, Rint64 size);

// Time and random numbers.
Ruint64 R_GetTime(); // milliseconds since the first call, monotonic
void R_TimeOperation(const char* label = nullptr);
void R_Randomize();
int R_Random(int n); // 0..n-1; 0 when n is not positive

// The application-wide wait cursor: a flag, not a count. Main thread only.
extern bool gShowWaitCursor;
void R_ShowWaitCursor();
void R_ShowNormalCursor();
bool R_IsWaitCursorShown();

// The main window registers itself once created (and clears it with null before it is destroyed), so that this layer
// can tell its thread without knowing the window class.
void R_SetMainWindowObject(QObject* window);
bool R_InMainThread(); // true while no main window is registered

// System queries and platform functions.
Ruint64 R_GetPhysicalMemorySize();
bool R_IsAdminUser();
void R_ExitApplication(int code);
Rint64 R_Min(Rint64 a, Rint64 b);
Rint64 R_Max(Rint64 a, Rint64 b);
int R_Round(double x); // clamped to the int range; NaN gives 0
QString R_GetLastWindowsErrorMessage();
void R_AllocConsole();
int R_FixFormat(int format);
