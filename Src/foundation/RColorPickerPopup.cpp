#include "RColorPickerPopup.h"

namespace {

RColorPickerPopup::Factory& InstalledFactory()
{
    static RColorPickerPopup::Factory factory;
    return factory;
}

} // namespace

RColorPickerPopup::~RColorPickerPopup() = default;

void RColorPickerPopup::SetFactory(Factory factory)
{
    InstalledFactory() = std::move(factory);
}

std::unique_ptr<RColorPickerPopup> RColorPickerPopup::Create(RColorPicker* picker)
{
    const Factory& factory = InstalledFactory();
    return factory ? factory(picker) : nullptr;
}
