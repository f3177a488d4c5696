#include "FakeDisasmProvider.h"

std::vector<FakeDisasmCall> FakeDisasmProvider::calls;

int FakeDisasmProvider::InstructionLength(const unsigned char* data, int size, int mode, int bigEndian)
{
    calls.push_back({size, mode, bigEndian});
    switch (mode & 0xF) {
    case 1:
        return size >= 3 ? 3 : 0;
    case 2:
        return size > 0 && data[0] > 0 && data[0] <= size ? data[0] : 0;
    case 3:
        return size > 0 ? data[0] : 0;
    default:
        return 0;
    }
}

QString FakeDisasmProvider::InstructionText(const unsigned char* data, int size, Ruint64 address, int mode,
                                            int bigEndian)
{
    const int length = InstructionLength(data, size, mode, bigEndian);
    calls.pop_back(); // only measurements are recorded
    if (length <= 0)
        return QString();
    return QStringLiteral("op%1 @%2").arg(length).arg(address, 0, 16);
}

namespace {

std::unique_ptr<RDisasmProvider> MakeFake()
{
    return std::make_unique<FakeDisasmProvider>();
}

} // namespace

ScopedFakeDisasm::ScopedFakeDisasm() : saved(R_GetDisasmProviderFactory())
{
    FakeDisasmProvider::calls.clear();
    R_SetDisasmProviderFactory(&MakeFake);
}

ScopedFakeDisasm::~ScopedFakeDisasm()
{
    R_SetDisasmProviderFactory(saved);
}

ScopedNoDisasm::ScopedNoDisasm() : saved(R_GetDisasmProviderFactory())
{
    R_SetDisasmProviderFactory(nullptr);
}

ScopedNoDisasm::~ScopedNoDisasm()
{
    R_SetDisasmProviderFactory(saved);
}
