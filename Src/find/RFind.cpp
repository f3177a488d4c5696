#include "RFind.h"

namespace {
RFind::Factory& FindFactory()
{
    static RFind::Factory factory;
    return factory;
}
} // namespace

void RFind::SetFactory(Factory factory)
{
    FindFactory() = std::move(factory);
}

std::unique_ptr<RFind> RFind::Create()
{
    return FindFactory() ? FindFactory()() : nullptr;
}
