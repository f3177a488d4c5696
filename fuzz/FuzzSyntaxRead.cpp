#include "FuzzSyntaxRead.h"

#include "RSyntax.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void FailSyntax(const char* what)
{
    std::fprintf(stderr, "syntax reader contract broken: %s\n", what);
    std::abort();
}

constexpr int kLayoutVersions[] = {51, 52, 53, 15000, 15001, 15003, 15004, 15018, 15019, 15027, 15028, 16999, 17013};

void FuzzRecord(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const int version = kLayoutVersions[(data[0] | data[1] << 8) % std::size(kLayoutVersions)];
    FILE* file = std::tmpfile();
    if (!file)
        FailSyntax("no temporary file");
    if (std::fwrite(data + 2, 1, size - 2, file) != size - 2)
        FailSyntax("cannot write the record");
    std::rewind(file);
    RSyntax syntax;
    const int result = syntax.Read(file, version);
    const long at = std::ftell(file);
    std::fclose(file);
    if (result != 0 && result != -1)
        FailSyntax("a result other than 0 or -1");
    if (at < 0 || size_t(at) > size - 2)
        FailSyntax("read past the record");
    if (syntax.fNeedRebuild.load() != 1)
        FailSyntax("a read record that needs no rebuild");
}

void FuzzSections(const uint8_t* data, size_t size)
{
    RSyntax::BufferList buffers;
    QByteArray current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xff) {
            buffers.push_back(current);
            current.clear();
        } else {
            current.append(char(data[i]));
        }
    }
    buffers.push_back(current);
    for (const char* name : {static_cast<const char*>(nullptr), "injection", "match", "fold"}) {
        int length = -1;
        std::vector<RSyntax::Piece> pieces;
        const QByteArray text = RSyntax::ExtractSyntaxSection(name, buffers, &length, &pieces);
        if (length != int(text.size()))
            FailSyntax("a length other than the text's");
        QByteArray joined;
        for (const RSyntax::Piece& piece : pieces) {
            if (piece.buffer < 0 || size_t(piece.buffer) >= buffers.size())
                FailSyntax("a piece of no buffer");
            const QByteArray& buffer = buffers[size_t(piece.buffer)];
            if (piece.offset < 0 || piece.length <= 0 || piece.offset + piece.length > buffer.size())
                FailSyntax("a piece outside its buffer");
            joined += buffer.mid(piece.offset, piece.length);
        }
        if (joined != text || text.isNull() != pieces.empty())
            FailSyntax("pieces that do not make the text");
        if (text.contains("\n#section"))
            FailSyntax("a section running into the next");
    }
}

} // namespace

int FuzzSyntaxRead(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        FuzzRecord(data + 1, size - 1);
    else
        FuzzSections(data + 1, size - 1);
    return 0;
}
