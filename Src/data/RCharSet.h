#pragma once

#include "RCharCodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextCodec>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

// Oniguruma's encoding handle, declared here because its header clashes with <regex.h>.
struct OnigEncodingTypeST;
typedef OnigEncodingTypeST* OnigEncoding;

// One character set: a text codec by name, optionally overlaid by a custom table of 256 code points. Sets are
// known everywhere by their id and resolved with LocateCharSet; the list that owns them is gCharSetList.
//
// Threads: any thread may convert, look up and read the fields. The codec, map and regular-expression caches fill
// on first use under the set's own lock (or an atomic), so threads meeting a fresh set at once are safe. Changing
// a set (fields, encoding, table, Read) happens on the main thread on a set no other thread uses, normally a
// working copy that later replaces the list as a whole.
class RCharSet : public RCharCodec
{
public:
    RCharSet();
    RCharSet(int id, const char* name, const char* encoding, const char* statusText, int group, int keepOnTop,
             int limit128);
    ~RCharSet() override;
    RCharSet(const RCharSet&) = delete;
    RCharSet& operator=(const RCharSet&) = delete;

    // A new set with every stored field and a copy of the table; the caches fill again on first use.
    RCharSet* Copy() const;
    // Turns this set into a custom set with the id, taking the base's encoding when a base is given; the name and
    // table stay as they are.
    void CreateCustom(const RCharSet* base, int id);
    void SetEncoding(const QString& encoding);

    // The set with the id from gCharSetList. When none has it: null with exact set, else the ANSI set (id 1), else
    // the first set, else null. Only real hits of ids 0 to 32 are remembered.
    static RCharSet* LocateCharSet(int id, int exact);
    // Forgets the remembered look-ups; call whenever the list of sets is replaced.
    static void RefreshList();
    static QString GetEndianText(int bigEndian);

    // Appends the display name (two entries, little endian first, for a set with byte order when withEndian).
    void AddToList(QList<QString>& list, int removeAmpersand, int withEndian) const;
    // Index of the first entry equal to the display name the arguments choose, or -1.
    int FindInList(const QList<QString>& list, int removeAmpersand, int withEndian, int bigEndian) const;

    // Conversions. bigEndian is 0 or 1 and matters only for sets with byte order. The state carries an incomplete
    // multi-byte sequence from one call to the next (custom-table sets ignore it); null converts in one go.
    QString ToUnicode(int bigEndian, const char* data, int length, QTextCodec::ConverterState* state) const;
    QByteArray FromUnicode(int bigEndian, const QChar* text, int length, QTextCodec::ConverterState* state) const;
    // The code point of one byte value (0 to 255), or -1.
    int CalculateUCS4(int code) const;
    // Writes the byte-order mark (out holds 3 bytes) and returns its length; big endian only for bigEndian == 1.
    int GetBOMBytes(unsigned char* out, int bigEndian) const;
    OnigEncoding GetOnigCharSet(int bigEndian) const;

    // Custom table: entry n is the code point of byte n, -1 where the codec decides.
    bool HasTable() const { return fTable != nullptr; }
    void AllocateTable();
    void ClearTable();
    int GetTableItem(int index) const;
    void SetTableItem(int index, int value);
    void CheckEmptyTable();
    // Text files of "0x%04X," values. -1 for a set that is not single-byte, -99 when the file cannot be opened;
    // Import returns the number of values read (those past the 256th are not stored), Export 0.
    int Import(const QString& fileName);
    int Export(const QString& fileName) const;

    // One record of the configuration file's list; both return 0.
    int Write(FILE* file, int version) const;
    int Read(FILE* file, int version);

    bool IsSingleByte() const { return fFixedWidth && fUnitSize == 1; }
    // For a single-byte set whose every byte decodes alone to one UTF-16 unit, whatever came before it: the unit of
    // each byte, so that a row decoded byte by byte need not ask the codec for every byte; null for any other set.
    const char16_t* GetByteDecodeTable() const;

    // RCharCodec, for the foundation's conversions: whole texts, a byte-order mark is an ordinary character and an
    // incomplete sequence at the end decodes to U+FFFD.
    int GetID() const override { return fID; }
    int GetUnitSize() const override { return fUnitSize; }
    QString ToUnicode(const char* data, int length, int bigEndian) const override;
    QByteArray FromUnicode(QStringView text, int bigEndian, int invalidToNull) const override;

    // Stored fields.
    QString fName;     // menu name with "&" before the accelerator
    int fID = -1;      // 0 to 31 built in, 1000 and up custom
    QString fEncoding; // codec name
    int fGroup = 0;    // 0 standard, 1 international, 2 custom
    int fKeepOnTop = 0;
    int fRecent = 0;   // 1 used last, higher older, 0 never
    int fLimit128 = 0; // codes from 128 up are undefined
    QString fStatusText;

    // Derived from fEncoding and the table by CalculateEncodingType; read only.
    int fFixedWidth = 1;
    int fHasEndian = 0;
    int fUnitSize = 1;
    int fBOMType = 0;       // 0 none, 2 UTF-16, 3 UTF-8, 4 UTF-32 (no mark written)
    int fLinefeedGroup = 0; // 0 ASCII-compatible, 1 EBCDIC, 2 UTF-16
    int fUsesMap = 0;       // conversions go through the table

private:
    void CalculateEncodingType();
    void CheckUsesMap();
    void RetrieveCodecs() const;
    QTextCodec* GetCodec(int bigEndian) const;
    void CreateMap() const;
    void ClearMap();
    void ClearCodecs();
    void EnsureMap() const;

    std::unique_ptr<int[]> fTable;

    // Caches. fCacheLock guards filling fCodecs and the maps; fCodecsReady and fMapReady publish them.
    mutable std::mutex fCacheLock;
    mutable QTextCodec* fCodecs[2] = {nullptr, nullptr};
    mutable std::atomic<bool> fCodecsReady{false};
    mutable std::unique_ptr<int[]> fMap;
    mutable std::unique_ptr<short[]> fReverseMap;
    mutable int fReverseMapLength = 0;
    mutable std::atomic<bool> fMapReady{false};
    void CreateByteDecodeTable() const;
    mutable std::unique_ptr<char16_t[]> fByteTable;
    mutable std::atomic<int> fByteTableState{0}; // 0 not looked at, 1 fByteTable holds it, 2 none
    mutable std::atomic<OnigEncoding> fOnigEncoding{nullptr};
};
