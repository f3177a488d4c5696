#include "RFindStrings.h"

namespace {
RFindStrings::Factory& StringsFactory()
{
    static RFindStrings::Factory factory;
    return factory;
}
} // namespace

void RFindStrings::SetFactory(Factory factory)
{
    StringsFactory() = std::move(factory);
}

std::unique_ptr<RFindStrings> RFindStrings::Create()
{
    return StringsFactory() ? StringsFactory()() : nullptr;
}
