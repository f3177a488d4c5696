#pragma once

#include "RTypes.h"

#include <QString>
#include <cstdarg>

// Integers, byte strings, GUIDs and half floats as text and back. Callable from any thread; the hex settings are read
// from gSettings without a lock.
//
// Number format codes: 0 none, 1 decimal, 2 hexadecimal, 3 octal, 4 binary, 5 character literal (reading only),
// 6 decimal followed by the hexadecimal form in brackets (writing only).
// Hex display formats: 0 appends "h", 1 puts "0x" in front, anything else adds nothing.

// Parses a number in the program's syntax: "0x" prefix and "h" suffix give hexadecimal, a ",x" ",d" ",o" ",b" suffix
// picks the format, quoted character literals, and the default format for the rest. allowSign lets a leading "-" or
// "+" through; cPrefix makes a leading "0" octal and "0b" binary.
// *status: 0 success; -1 null, empty or longer than 255 characters, or a sign alone; -2 a character outside the
// format; -3 more digits than the format allows or a value above 64 bits. The value is 0 on failure.
Rint64 R_StringToInt(const char* text, int defaultFormat, int* status = nullptr, int allowSign = 0, int cPrefix = 0,
                     int* negative = nullptr);
// Parses the text's local 8-bit form.
Rint64 R_StringToInt(const QString& text, int defaultFormat, int* status = nullptr, int allowSign = 0, int cPrefix = 0,
                     int* negative = nullptr);

// Writes the value in a format (text read back by R_StringToInt when written with markers); the text is cut to fit
// the target, which is always terminated. minBytes is the least number of 8-bit groups in binary. Returns the length
// written.
int R_IntToStringC(Rint64 value, char* target, int targetSize, int format, int addMarker = 0, int minBytes = 0,
                   int hexDisplayFormat = 0);
QString R_IntToString(Rint64 value, int format, int addMarker = 0, int hexDisplayFormat = 0);

// Adds the hex display marker in place; the C form keeps the text within targetSize bytes.
void R_AddHexDisplayFormat(char* text, int targetSize, int hexDisplayFormat);
void R_AddHexDisplayFormat(QString& text, int hexDisplayFormat);

// snprintf whose X conversions follow the user's hex settings: lower-case digits when set, and an "h" right after an
// X conversion ("%llXh") kept, turned into a "0x" prefix or dropped by the hex display format. The text is cut to fit
// the target (always terminated); returns its length, or -1 on a formatting error.
int R_SPrintfHex(char* target, int targetSize, const char* format, ...) __attribute__((format(printf, 3, 4)));
int R_VSPrintfHex(char* target, int targetSize, const char* format, va_list args);
// The same, returned as a QString of any length.
QString R_FormatHex(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Byte order.
void R_SwapBytes(void* data, int length);  // reverses in place
void R_SwapShorts(void* data, int length); // swaps each 16-bit unit; an odd last byte stays
// Copies length (at most 16) bytes reversed into target, or into a 16-byte buffer of the calling thread when target
// is null; returns the buffer written. A longer length shows "Internal Error: Swap" and copies nothing.
unsigned char* R_QuickSwapBytes(const void* source, int length, unsigned char* target);

// The bytes as one big-endian unsigned number in base 2, 8, 10 or 16 (digits A-F); new[], free with delete[]. Null
// for a length of 0 or less or another base.
char* R_ConvertHexBytesToNumber(const unsigned char* bytes, int length, int base);
// One number per byte separated by single spaces: format 1 "%d", 2 "%02X", 3 "%o", 4 eight binary digits; any other
// format writes only the separators.
QString R_ConvertHexBytesToStr(const unsigned char* bytes, int count, int format);
// "\xHH" per byte, for a regular-expression pattern.
QString R_ConvertHexBytesToRegExStr(const unsigned char* bytes, int count);
// Pieces between spaces (empty pieces skipped), each a number from -128 to 255 in the format (sign allowed) stored as
// one byte. output holds at least (strlen(text) + 1) / 2 bytes. Returns the byte count, or -1 for no piece, a bad
// piece or a value out of range.
int R_StringToHexBytes(const char* text, int format, unsigned char* output);

// GUIDs: 16 bytes in memory order; the text shows the first three groups little-endian, upper-case.
QString R_GUIDToString(const unsigned char* bytes);
// Parses into 16 bytes (zeroed first); "{", "}", "-" and spaces are skipped. 0 when at least one pair was read, -1
// for none or a bad pair.
int R_StringToGUID(const QString& text, unsigned char* bytes);

// IEEE 754 binary16 halves, rounded to nearest with ties away from zero; every NaN becomes 0xFE00. A null source or
// target does nothing.
void R_Float2HFloat(unsigned short* target, const float* source, int count);
void R_Double2HFloat(unsigned short* target, const double* source, int count);
void R_HFloat2Float(float* target, const unsigned short* source, int count);
void R_HFloat2Double(double* target, const unsigned short* source, int count);
unsigned short R_Float2HFloat(float value);
unsigned short R_Double2HFloat(double value);
float R_HFloat2Float(unsigned short half);
double R_HFloat2Double(unsigned short half);
