#pragma once

#include <QChar>
#include <QString>

// Character buffers, C strings and escapes in a character set. A set is named by its id and resolved through the
// codec locator (RCharCodec.h); without a codec for the id the bytes are read and written as Latin-1. Id 3 is EBCDIC
// (code page 037), id 4 UTF-16. Byte order arguments: nonzero for big-endian. Callable from any thread.
// Returned char* buffers come from new[]; free them with delete[].

inline constexpr int kCharSetEBCDIC = 3;
inline constexpr int kCharSetUTF16 = 4;

// One byte of a set as a UTF-16 unit (0 when the set gives none); bytes below 0x80 map to themselves except in EBCDIC.
char16_t R_MapCharacterToUnicode(int charSet, unsigned char byte);
// One unit as a byte of a set, or 256 when the set gives no byte (most sets answer with their replacement byte
// instead); units below 0x80 map to themselves except in EBCDIC.
int R_MapCharacterFromUnicode(int charSet, char16_t unit);
unsigned char R_AsciiToEbcdic(unsigned char byte); // 0 when EBCDIC has no byte for it
unsigned char R_EbcdicToAscii(unsigned char byte);

// count bytes to 2 * count bytes of 16-bit units; target may be source (holding 2 * count bytes).
void R_ConvertASCIIToUNICODE(const unsigned char* source, unsigned char* target, int count, int bigEndian, int charSet);
// count 16-bit units (2 * count bytes) to count bytes; target may be source.
void R_ConvertUNICODEToASCII(const unsigned char* source, unsigned char* target, int count, int bigEndian, int charSet);
void R_ConvertASCIIToEBCDIC(const unsigned char* source, unsigned char* target, int count);
// Writes byteCount / 2 units of the text; units past the end of the text are written as 0.
void R_ConvertQStringToUNICODE(const QString& text, unsigned char* target, int byteCount, int bigEndian);
// byteCount / 2 units; an odd byte count gives an empty text.
QString R_ConvertUNICODEToQString(const unsigned char* source, int byteCount, int bigEndian);
void R_BytesToWString(const unsigned char* bytes, char16_t* units, int count, int bigEndian);
void R_WStringToBytes(const char16_t* units, unsigned char* bytes, int count, int bigEndian);
QChar R_BytesToQChar(const unsigned char* bytes, int bigEndian);
// Decodes the local 8-bit text and copies count units (all for -1, at most the text's) plus a 0 unit; target holds
// them.
void R_ConvertLocalToWString(const char* text, char16_t* target, int count);
// One ASCII character as a document of the set stores it: 2 bytes for a 16-bit set, else 1. output holds 2 bytes.
void R_ASCIICharToBytes(char character, unsigned char* output, int* outputLength, int charSet, int bigEndian);
// A buffer holding at least count copies of unit. capacity is the buffer's size in bytes (0 with no buffer); a buffer
// that is large enough is kept and refilled, else freed and replaced by one of count + 8 copies.
unsigned char* R_MakeRepeatedBuffer(unsigned char* buffer, const unsigned char* unit, int unitLength, int count,
                                    int& capacity);

// Decodes length bytes (-1: up to the terminator); null gives a null QString.
QString R_CStringToQString(const char* text, int charSet, int length = -1, int bigEndian = 0);
// Encodes into a new, 0-terminated buffer; *outputLength gets the byte count without the terminator. With
// invalidToNull unencodable characters become 0 bytes.
char* R_QStringToCString(const QString& text, int charSet, int bigEndian, int* outputLength, int invalidToNull);
// A double-quoted C literal (opening quote included) as bytes, terminated; *outputLength counts the bytes, which may
// include 0 bytes.
char* R_MakeCStr(const char* literal, int* outputLength);
// The character or escape at position of a find or replace text as bytes of the set; *outputLength gets the byte
// count (0 for a skipped character in hex mode) and *charsUsed the text characters consumed.
char* R_RegExCharToCString(int hexMode, const QString& text, int position, int charSet, int bigEndian,
                           int* outputLength, int* charsUsed, int unused = 0);
