#pragma once

// Linefeed kinds: the one table of what each kind writes and which decoded units end a line. The editor's line
// index forwards to these.
//
// Kinds: 1 0A, 3 0D, 4 15, 5 25, 6 0D 25 (one byte each), 7 to 13 one or two 16-bit units (7 LF, 8 CR, 9 CR LF,
// 10 U+0085, 11 U+000C, 12 U+2028, 13 U+2029), 0 and 2 CR LF (0D 0A).
//
// Pure functions; any thread.

// Writes the bytes of the linefeed kind into bytes (room for 4) in the byte order given (bigEndian 1) and their
// count into length; a kind outside 0 to 13 writes nothing and gives 0.
void GetLinefeedBytesToInsert(int kind, int bigEndian, unsigned char* bytes, int* length);

// How many decoded units starting at unit form a linefeed of the character set: 2 for CR followed by LF, 1 for a
// lone CR or LF, for the EBCDIC set (id 3) also for U+0085, for the UTF-16 set (id 4) also for U+000C, U+0085,
// U+2028 and U+2029; otherwise 0.
int IsLinefeed(int charSetID, int unit, int nextUnit);
