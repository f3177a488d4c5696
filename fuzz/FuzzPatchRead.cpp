#include "FuzzPatchRead.h"

#include "RCompare.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "patch reader contract broken: %s\n", what);
    std::abort();
}

// The format read plainly from memory: the rebuilt bytes, or nothing when the patch is refused.
std::optional<QByteArray> PlainApply(const QByteArray& patch, const QByteArray& old)
{
    qsizetype at = 0;
    qsizetype oldAt = 0;
    auto readInt = [&](qint64* value) {
        if (patch.size() - at < 4)
            return false;
        *value = qFromLittleEndian<qint32>(patch.constData() + at);
        at += 4;
        return true;
    };
    auto take = [](const QByteArray& from, qsizetype& position, qint64 count, QByteArray* to) {
        if (count < 0 || from.size() - position < count)
            return false;
        if (to)
            to->append(from.constData() + position, count);
        position += count;
        return true;
    };
    qint64 version = 0;
    qint64 count = 0;
    if (patch.size() < 4 || patch.left(4) != "BDIF")
        return std::nullopt;
    at = 4;
    if (!readInt(&version) || version != 1 || !readInt(&count) || count < 0)
        return std::nullopt;
    QByteArray output;
    for (qint64 i = 0; i < count; ++i) {
        if (patch.size() - at < 2)
            return std::nullopt;
        const QByteArray kind = patch.mid(at, 2);
        at += 2;
        qint64 first = 0;
        if (!readInt(&first) || first < 0)
            return std::nullopt;
        bool ok = false;
        if (kind == "CP") {
            ok = take(old, oldAt, first, &output);
        } else if (kind == "RM") {
            ok = take(old, oldAt, first, nullptr);
        } else if (kind == "IN") {
            ok = take(patch, at, first, &output);
        } else if (kind == "DF") {
            qint64 second = 0;
            ok =
                readInt(&second) && second >= 0 && take(old, oldAt, first, nullptr) && take(patch, at, second, &output);
        }
        if (!ok)
            return std::nullopt;
    }
    return output;
}

} // namespace

int FuzzPatchRead(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static QTemporaryDir dir;
    const int oldSize = data[0] | (data[1] & 0x3F) << 8;
    QByteArray old(oldSize, '\0');
    for (int i = 0; i < oldSize; ++i)
        old[i] = char(i);
    const QByteArray patch(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QString oldName = dir.filePath(QStringLiteral("old"));
    const QString patchName = dir.filePath(QStringLiteral("patch"));
    const QString outputName = dir.filePath(QStringLiteral("output"));
    for (const auto& [name, bytes] : {std::pair{oldName, old}, std::pair{patchName, patch}}) {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            Fail("cannot write the inputs");
    }
    QFile::remove(outputName);
    const int result = RCompare::ApplyBinaryDiff(patchName, oldName, outputName);
    const std::optional<QByteArray> expected = PlainApply(patch, old);
    if (result != 0 && result != -1)
        Fail("answered neither 0 nor -1");
    if ((result == 0) != expected.has_value())
        Fail(result == 0 ? "accepted a malformed patch" : "refused a sound patch");
    if (result == 0) {
        QFile output(outputName);
        if (!output.open(QIODevice::ReadOnly) || output.readAll() != *expected)
            Fail("built other bytes than the patch describes");
    }
    return 0;
}
