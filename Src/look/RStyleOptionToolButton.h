#pragma once

#include <QStyleOptionToolButton>

// The tool-button option of RToolButton: version 15 and three values after the standard fields. A style reads the
// extra fields only after checking the option's type and that its version is 15 or more (IsExtended).
class RStyleOptionToolButton : public QStyleOptionToolButton
{
public:
    enum
    {
        kVersion = 15
    };

    RStyleOptionToolButton() { version = kVersion; }

    // The extended option behind opt, or null for the toolkit's own tool-button options.
    static const RStyleOptionToolButton* FromOption(const QStyleOption* opt)
    {
        if (!opt || opt->type != QStyleOption::SO_ToolButton || opt->version < kVersion)
            return nullptr;
        return static_cast<const RStyleOptionToolButton*>(opt);
    }

    int fNoAutoRaise = 0;
    int fArrowBar = 0;
    int fMenuArrowUp = 0;
};
