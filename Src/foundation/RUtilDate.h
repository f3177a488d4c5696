#pragma once

#include "RTypes.h"

#include <QDateTime>
#include <QTime>

// The date and time types as Qt values and as text. Text is written and read with Qt date-time masks in the
// Gregorian calendar with English names, whatever the system language; a null mask takes the user's default date
// format (DOSDATE), time format (DOSTIME) or date-time format (every other type) from gSettings. C-string targets
// hold kDateTextSize bytes; longer texts are cut. Callable from any thread.
//
// DOSDATE, DOSTIME, FILETIME and OLETIME carry wall-clock fields: they become local-time Qt values, except that a
// local time the zone skips (a daylight-saving gap) is marked UTC so that its fields survive. time_t and time64_t
// count seconds since 1970-01-01 00:00 UTC and become UTC values.

inline constexpr int kDateTextSize = 256;

// A FILETIME: 100-nanosecond intervals since 1601-01-01 00:00, read as one signed 64-bit count.
struct R_FILETIME
{
    quint32 low;
    quint32 high;
};

Rint64 R_FileTimeToInt64(const R_FILETIME& fileTime);
R_FILETIME R_Int64ToFileTime(Rint64 value);

// Values to Qt; a value with no valid date or time gives an invalid result.
QDateTime R_DosDateToQDateTime(quint16 dosDate); // that day at 00:00:00
QTime R_DosTimeToQTime(quint16 dosTime);
QDateTime R_FileTimeToQDateTime(const R_FILETIME& fileTime, int utc); // utc: marked UTC, else local; same fields
QDateTime R_OleTimeToQDateTime(double oleTime);
QDateTime R_TimeTToQDateTime(quint32 timeT);
QDateTime R_Time64TToQDateTime(Rint64 time64T);

// Qt to values: 0, or -1 with nothing stored when the value cannot be encoded (an invalid value, a DOS year outside
// 1980..2107, a date before 1601-01-01 for FILETIME or 1899-12-30 for OLETIME, a time_t outside 0..0xFFFFFFFE, a
// FILETIME or time64_t past its 64-bit range).
int R_QDateTimeToDosDate(const QDateTime& dateTime, quint16* dosDate); // the time is ignored
int R_QTimeToDosTime(const QTime& time, quint16* dosTime);             // odd seconds round down
int R_QDateTimeToFileTime(const QDateTime& dateTime, R_FILETIME* fileTime);
int R_QDateTimeToOleTime(const QDateTime& dateTime, double* oleTime);
int R_QDateTimeToTimeT(const QDateTime& dateTime, quint32* timeT);
int R_QDateTimeToTime64T(const QDateTime& dateTime, Rint64* time64T);

// Formatting into target. A date outside the years 1 to 9999, an invalid value, a FILETIME past 9999-12-31 23:59:59,
// and an OLETIME that is not 0 or within 0.01..1000000 give an empty text.
void R_QDateTimeToString(char* target, const QDateTime& dateTime, const char* mask = nullptr);
void R_QTimeToString(char* target, const QTime& time, const char* mask = nullptr);
void R_DosDateToString(char* target, quint16 dosDate, const char* mask = nullptr);
void R_DosTimeToString(char* target, quint16 dosTime, const char* mask = nullptr);
void R_FileTimeToString(char* target, const R_FILETIME& fileTime, const char* mask = nullptr);
void R_FileTimeToString(char* target, Rint64 fileTime, const char* mask = nullptr);
void R_OleTimeToString(char* target, double oleTime, const char* mask = nullptr);
void R_TimeTToString(char* target, quint32 timeT, const char* mask = nullptr);
void R_Time64TToString(char* target, Rint64 time64T, const char* mask = nullptr);

// Parsing: 0, or -1 (nothing stored) when the text does not match the mask or the value cannot be encoded. A parsed
// date-time is marked UTC with the fields as written.
int R_StringToQDateTime(const char* text, QDateTime& dateTime, const char* mask = nullptr);
int R_StringToQTime(const char* text, QTime& time, const char* mask = nullptr);
int R_StringToDosDate(const char* text, quint16* dosDate, const char* mask = nullptr);
int R_StringToDosTime(const char* text, quint16* dosTime, const char* mask = nullptr);
int R_StringToFileTime(const char* text, R_FILETIME* fileTime, const char* mask = nullptr);
int R_StringToFileTime(const char* text, Rint64* fileTime, const char* mask = nullptr);
int R_StringToOleTime(const char* text, double* oleTime, const char* mask = nullptr);
int R_StringToTimeT(const char* text, quint32* timeT, const char* mask = nullptr);
int R_StringToTime64T(const char* text, Rint64* time64T, const char* mask = nullptr);
