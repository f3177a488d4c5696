#pragma once

#include "RTypes.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <cstdio>
#include <initializer_list>
#include <span>

class RStringList;

// The binary settings stream: values written one after another into a stdio stream opened in binary mode,
// little-endian, with no framing. A reader must read exactly the fields its writer wrote, in the same order.
//
// Writers return the number of values written (1, or 0 on a write error). Readers return 1 when the whole value
// was read and 0 when the end of the stream came first; a number cut off at the end leaves the destination
// unchanged, so callers set defaults before reading and a short file leaves those defaults.
//
// No state is kept: any thread may use these, one thread per stream at a time.

int R_WriteInt(int value, FILE* f);
int R_WriteInt(unsigned int value, FILE* f);
int R_ReadInt(int* value, FILE* f);
int R_ReadInt(unsigned int* value, FILE* f);
// Each value in turn; false at the first that fails, the ones after it left as they were.
bool R_ReadInts(std::span<int> values, FILE* f);
bool R_WriteInts(std::span<const int> values, FILE* f);
bool R_WriteInts(std::initializer_list<int> values, FILE* f);

int R_WriteInt64(Rint64 value, FILE* f);
int R_ReadInt64(Rint64* value, FILE* f);
int R_WriteUInt64(Ruint64 value, FILE* f);
int R_ReadUInt64(Ruint64* value, FILE* f);
// A file position or size: the same bytes as R_WriteInt64.
int R_WriteOffset(Rint64 value, FILE* f);
int R_ReadOffset(Rint64* value, FILE* f);

int R_WriteFloat(float value, FILE* f);
int R_ReadFloat(float* value, FILE* f);
int R_WriteDouble(double value, FILE* f);
int R_ReadDouble(double* value, FILE* f);

int R_WriteShort(unsigned short value, FILE* f);
int R_ReadShort(unsigned short* value, FILE* f);
int R_WriteByte(unsigned char value, FILE* f);
int R_ReadByte(unsigned char* value, FILE* f);

int R_WriteColor(RColor value, FILE* f);
int R_ReadColor(RColor* value, FILE* f);

// A 32-bit count of UTF-16 units, then the units. A count of 0 or less (or none at all) reads as the empty string.
int R_WriteString(const QString& value, FILE* f);
int R_ReadString(QString* value, FILE* f);

// A 32-bit count, then the strings. R_ReadList empties the list first; R_ReadStringList appends.
int R_WriteList(const RStringList& list, FILE* f);
int R_ReadList(RStringList* list, FILE* f);
int R_WriteStringList(const QList<QString>& list, FILE* f);
int R_ReadStringList(QList<QString>* list, FILE* f);

// A 32-bit length, then the bytes. For a positive length the reader stores a new buffer (new[], the caller frees
// it with delete[]) through data; otherwise data is left alone. A length of 1024 or more that the stream cannot
// fill is cut to the bytes present (no buffer when none are).
int R_WriteBytes(const void* data, int length, FILE* f);
int R_ReadBytes(unsigned char** data, int* length, FILE* f);

// The tag's characters (at most 10, no terminator), then a 32-bit version. R_ReadTag always consumes the expected
// tag's length plus 4 bytes and stores the version even when the tag differs; it returns whether the tag matched.
int R_WriteTag(const char* tag, int version, FILE* f);
bool R_ReadTag(const char* tag, FILE* f, int* version = nullptr);

// Left, top, width and height. R_ReadRect returns 0.
int R_WriteRect(const QRect& rect, FILE* f);
int R_ReadRect(QRect* rect, FILE* f);

// Milliseconds since the epoch, 0 for a date without value; 0 or less reads as a null date, a positive count as
// local time. R_ReadDate returns 0 and leaves the date alone when the 8 bytes are not there.
int R_WriteDate(const QDateTime& date, FILE* f);
int R_ReadDate(QDateTime* date, FILE* f);

// One line of at most size - 1 bytes without its LF, CR LF or lone trailing CR; at the end of the stream the buffer
// is emptied and null returned.
char* R_ReadLine(char* buffer, int size, FILE* f);
// Bytes up to a zero byte, the end of the stream or limit bytes, decoded with the locale's codec.
QString R_ReadNullString(FILE* f, int limit);
// The same with 16-bit little-endian units, each becoming one UTF-16 unit.
QString R_ReadNullWString(FILE* f, int limit);
