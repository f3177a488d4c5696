#include "FuzzStateRead.h"

#include "RCompile.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "state reader contract broken: %s\n", what);
    std::abort();
}

// A real temporary file, so that the reader sees a stream of known size as it does with the bookmark file.
class TempStream
{
public:
    explicit TempStream(const void* data, size_t size) : file(std::tmpfile())
    {
        if (!file)
            Fail("cannot create a temporary file");
        if (size > 0 && std::fwrite(data, 1, size, file) != size)
            Fail("cannot write the temporary file");
        std::rewind(file);
    }
    TempStream() : TempStream(nullptr, 0) {}
    ~TempStream() { std::fclose(file); }
    TempStream(const TempStream&) = delete;
    TempStream& operator=(const TempStream&) = delete;

    QByteArray Bytes() const
    {
        std::fflush(file);
        std::rewind(file);
        QByteArray out;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            out.append(buffer, qsizetype(n));
        return out;
    }

    FILE* file;
};

QByteArray Written(const RCompile& compile, int version)
{
    TempStream out;
    if (compile.Write(out.file, version) != 0)
        Fail("an accepted state cannot be written");
    return out.Bytes();
}

} // namespace

int FuzzStateRead(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int version = 1 + data[0] % RCompile::kStateVersion;
    TempStream in(data + 1, size - 1);
    RCompile compile;
    const int result = compile.Read(in.file, version);
    if (result != 0 && result != -1)
        Fail("unexpected Read result");
    if (result < 0) {
        if (compile.GetNumVariables() != 0 || compile.GetNumTypes() != 0 || !compile.enumConstants.empty())
            Fail("a refused stream left state behind");
        return 0;
    }
    const QByteArray first = Written(compile, version);
    TempStream again(first.constData(), size_t(first.size()));
    RCompile second;
    if (second.Read(again.file, version) != 0)
        Fail("a written state cannot be read back");
    if (Written(second, version) != first)
        Fail("a state read back writes different bytes");
    return 0;
}
