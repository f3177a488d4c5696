#pragma once

#include <QStyleOptionTab>

// The option of one tab of RTabBar: version 15 and the marks after the standard fields. Options of the toolkit's
// own tab bars have a lower version and none of these fields, so readers go through FromOption.
class RStyleOptionTab : public QStyleOptionTab
{
public:
    enum
    {
        kVersion = 15
    };

    RStyleOptionTab() { version = kVersion; }

    static const RStyleOptionTab* FromOption(const QStyleOption* opt)
    {
        if (!opt || opt->type != QStyleOption::SO_Tab || opt->version < kVersion)
            return nullptr;
        return static_cast<const RStyleOptionTab*>(opt);
    }

    int fActiveSelected = 0;
    bool fReadOnly = false;
    bool fKeepTime = false;
    bool fShowClose = false;
};
