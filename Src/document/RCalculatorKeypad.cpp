#include "RCalculatorKeypad.h"

namespace {

RCalculatorKeypad::Factory& InstalledFactory()
{
    static RCalculatorKeypad::Factory factory;
    return factory;
}

} // namespace

void RCalculatorKeypad::SetFactory(Factory factory)
{
    InstalledFactory() = std::move(factory);
}

QWidget* RCalculatorKeypad::Create(TFormEdit* document, const QKeySequence& runShortcut)
{
    const Factory& factory = InstalledFactory();
    return factory ? factory(document, runShortcut) : nullptr;
}
