#pragma once

#include <QTextCodec>

// IBM code page 437 with the display glyphs for the control positions, registered as "CP437" (and under the
// registry's standard name "IBM437", which the ICU-backed registry turns "CP437" into before it searches).
// Stateless: the converter state is read only for its convert-invalid-to-null flag. Any thread may convert.
class ROEMCodec : public QTextCodec
{
public:
    ROEMCodec() = default;
    ~ROEMCodec() override;

    QByteArray name() const override;
    QList<QByteArray> aliases() const override;
    int mibEnum() const override;

    // Entry n is the code point of byte n; no two bytes share a code point.
    static const unsigned short fMappingTable[256];

protected:
    QString convertToUnicode(const char* data, int length, ConverterState* state) const override;
    QByteArray convertFromUnicode(const QChar* text, int length, ConverterState* state) const override;
};
