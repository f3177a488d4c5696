#include "FuzzTabDropRead.h"

#include "RTabDropData.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "tab drop reader contract broken: %s\n", what);
    std::abort();
}

} // namespace

int FuzzTabDropRead(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList names;
    const int count = RTabDropData::ReadNames(bytes, &names);
    if (count < 0 ? !names.isEmpty() : count != names.size())
        Fail("the count and the names disagree");
    QStringList again;
    if (RTabDropData::ReadNames(bytes, &again) != count || again != names)
        Fail("the same bytes read differently");
    if (count < 0)
        return 0;
    QList<RTabDropData::Record> records;
    for (const QString& name : std::as_const(names))
        records.append({0, 0, name, 0});
    QStringList back;
    if (RTabDropData::ReadNames(RTabDropData::Write(records), &back) != count || back != names)
        Fail("written names read back as others");
    return 0;
}
