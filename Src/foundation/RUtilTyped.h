#pragma once

#include <QString>
#include <QVariant>

// Values of the basic types (RTypeNames.h, codes 0 to 16) as text and back. Integer text follows R_StringToInt and
// R_IntToStringC (RUtilNumber.h); the date and time types use RUtilDate.h with the default masks. Callable from any
// thread; nothing here shows a message, the callers do.

inline constexpr int kTypeTextSize = 256;

// Writes the text of the value in data into target (kTypeTextSize bytes). displayKind is a number format code: the
// integer types honour 2 hexadecimal, 3 octal, 4 binary (every byte of the type) and 6 decimal with the hexadecimal
// form in brackets, showing the bits of the value as they are; any other kind, and every other type, has one text
// form. addMarker appends the format's marker (",o", ",b", or that of hexDisplayFormat) to those kinds. With swap the
// first bytesAvailable bytes are reversed before reading, so pass the type's size; a byte-swapped read of more than
// 16 bytes reverses just the type's own bytes. unused is never read or written.
// Returns 0, or -1 with an empty text for a code outside 0..16 or fewer bytes than the type's size.
int R_TypeToStringC(int type, const unsigned char* data, int bytesAvailable, char* target, int* unused = nullptr,
                    int swap = 0, int displayKind = 1, int addMarker = 0, int hexDisplayFormat = 0);
QString R_TypeToString(int type, const unsigned char* data, int bytesAvailable, int* unused = nullptr, int swap = 0,
                       int displayKind = 1, int addMarker = 0, int hexDisplayFormat = 0);
QVariant R_TypeToVariant(int type, const unsigned char* data, int bytesAvailable, int* unused = nullptr, int swap = 0,
                         int displayKind = 1, int addMarker = 0, int hexDisplayFormat = 0);

// Parses text into the type's bytes at target (which holds gTypeSizes[type] bytes). *size (when not null) gets the
// type's size once the code and the text's length (at most 255) are accepted. Integers take defaultFormat for text
// without a marker; signed types allow a sign. Floating types accept any number text (empty counts as 0). With swap
// exactly 1 the stored bytes are reversed. Returns 0; -1 for invalid text or an unsupported code (a floating type
// then stores 0); -2 for an integer out of the type's range or with too many digits (nothing stored).
int R_StringCToType(const char* text, int type, unsigned char* target, int* size = nullptr, int swap = 0,
                    int defaultFormat = 1);
// The same for the text's local 8-bit form.
int R_StringToType(const QString& text, int type, unsigned char* target, int* size = nullptr, int swap = 0,
                   int defaultFormat = 1);
