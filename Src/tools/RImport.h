#pragma once

#include "RTypes.h"

#include <QString>
#include <cstdio>
#include <string>
#include <vector>

class RFile;
class RProgress;

// Reads a text file in one of the import formats of gImportNames (hex, decimal and binary dumps, source-code
// arrays, Intel Hex, Motorola S-records, Base64, Uuencoding) into a file object, normally a new empty document,
// and guesses a file's format from its first lines. Streams line by line, so texts far larger than memory import
// in one pass; gaps between records hold the configuration's default import byte. One object per import; main
// thread.
class RImport
{
public:
    enum : int
    {
        kHexText = 0,
        kDecText = 1,
        kBinaryText = 2,
        kSourceCode = 3,
        kIntel = 4,
        kMotorola = 5,
        kBase64 = 6,
        kUuencode = 7,
        kNumFormats = 8
    };
    static constexpr int kLineSize = 8192;
    // Result offsets of a checksum and of a cut-short remark: 10,000,000 or 20,000,000 plus the line number.
    static constexpr int kChecksumRemark = 10000000;
    static constexpr int kCutShortRemark = 20000000;

    RImport();

    // 0 imported, a positive remark (see above; else the first line with an invalid character), -1 the text
    // cannot be opened, -2 nothing imported (the target is left empty), -3 unknown format, -9 cancelled.
    int ImportData(int format, const QString& fileName, RFile* target);
    // The format the first lines suggest, or -1.
    static int AutodetectType(const QString& fileName);
    // The import type a file name tells (3 to 7, by the extensions of its gImportNames entry, any case), else the
    // one the content suggests, else -1: the text types share ".txt" and are never chosen by name.
    static int MatchImportType(const QString& fileName);
    // The hook the clipboard's paste-from reaches the engine through; Install puts it in place for the program's
    // life, Uninstall takes it out when it is still this one.
    static int ImportHook(int format, const QString& fileName, RFile* target);
    static void Install();
    static void Uninstall();

    // Reads one line, at most kLineSize characters (a longer line comes in pieces, only the last one with its
    // line feed); comments are removed except for Base64 and Uuencode. 0, or -1 at the end of the text. The
    // line's length goes to length.
    int ReadLine(FILE* stream, char* line, int format, int* linefeed, int* length);

    // The line parsers: decode line into out, set count (and the write address for records); 1 to go on, 0 to
    // stop the import.
    int ParseHexText(const char* line, int length, unsigned char* out, int* count, int* pending);
    int ParseDecText(const char* line, int length, unsigned char* out, int* count);
    int ParseBinaryText(const char* line, int length, unsigned char* out, int* count, int* value, int* digits);
    int ParseCode(const char* line, int length, unsigned char* out, int* count);
    int ParseIntel(const char* line, int length, unsigned char* out, Rint64* address, int* count);
    int ParseMotorola(const char* line, int length, unsigned char* out, Rint64* address, int* count);
    int ParseBase64(const char* line, int length, unsigned char* out, int* count);
    int ParseUuencode(const char* line, int length, unsigned char* out, int* count);

    // The value of digits hex digits; -1 (all bits set) on a character that is not one, recording the line.
    Rint64 ParseInteger(const char* text, int digits, int length);
    static int ParseBase64Character(char c);
    static int ParseUuencodeCharacter(char c);
    // Whether the record's last hex pair is the checksum of the pairs before it: mode 0 two's complement, 1
    // one's complement, other values the plain sum.
    static bool CheckChecksum(const char* record, int prefix, int mode);
    Rint64 TransformIntelHexAddress(Rint64 value) const;
    Rint64 TransformMotorolaHexAddress(Rint64 value) const;

private:
    void Reset();
    void RecordInvalid();
    // The start of an Intel or Motorola record: false (and the line invalid) without its mark; the first line whose
    // checksum fails is kept.
    bool OpenHexRecord(const char* line, int length, char mark, int prefix, int mode);
    void RecordCutShort();
    // A decimal token (a leading sign taken with allowSign) as the next byte of out; an unreadable one marks the
    // line invalid.
    void AddNumberByte(const std::string& token, int allowSign, unsigned char* out, int& n);
    // A decoded Base64 or uuencode digit, or 0 (the line marked invalid) for a character that is not one.
    int ValidSextet(int value);
    // Collects decoded bytes so that runs of lines reach the file as one overwrite.
    bool WriteBytes(Rint64 address, const unsigned char* bytes, int count);
    bool Flush();

    RFile* fTarget = nullptr;
    int fDefaultByte = 0;
    int fIntelWords = 0;
    int fMotorolaWords = 0;
    bool fInComment = false;
    bool fInBraces = false;
    int fInvalidLine = 0;
    int fChecksumLine = 0;
    int fCutShortLine = 0;
    Rint64 fBase = 0;
    int fLineNumber = 0;
    Rint64 fLowest = -1;
    Rint64 fHighestEnd = 0;
    Rint64 fTotal = 0;
    std::vector<unsigned char> fPending;
    Rint64 fPendingAddress = 0;
    bool fWriteFailed = false;
};
