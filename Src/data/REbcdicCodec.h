#pragma once

#include <QTextCodec>

// IBM code page 037, registered as "EBCDIC 037". Stateless: the converter state is read only for its
// convert-invalid-to-null flag. Any thread may convert.
class REbcdicCodec : public QTextCodec
{
public:
    REbcdicCodec() = default;
    ~REbcdicCodec() override;

    QByteArray name() const override;
    QList<QByteArray> aliases() const override;
    int mibEnum() const override;

    // Entry n is the Latin-1 code point of EBCDIC byte n; a permutation of 0 to 255.
    static const unsigned char fMappingTable[256];

protected:
    QString convertToUnicode(const char* data, int length, ConverterState* state) const override;
    QByteArray convertFromUnicode(const QChar* text, int length, ConverterState* state) const override;
};
