#pragma once

#include "RColor.h"

#include <QString>
#include <cstdio>

class RConfigStream;

// One named colour of syntax highlighting ("keyword", "tag.name", or a name the user chose). Built-in styles take
// their colours from the theme; added styles (by the user, a script or an imported theme) carry a light and a dark
// pair of their own and survive theme switches.
class RSyntaxStyle
{
public:
    // Name, colour pair, modified, added, light, dark, light default and dark default pairs, bold; an older
    // version leaves out what it did not hold (test fixtures). -1 on a write error.
    int Write(FILE* file, int version = kCurrentVersion) const;
    // The fields the configuration version holds (modified and added are cleared first): modified and added above
    // 8000, the four pairs above 9003, bold above 15010; the others keep their values. -1 when the record is cut
    // off or its name is longer than the rest of the file.
    int Read(FILE* file, int version);

    RSyntaxStyle* Copy() const { return new RSyntaxStyle(*this); }
    void Copy(const RSyntaxStyle& other) { *this = other; }
    // 1 when name, colour pair, modified, added and bold are equal.
    int Compare(const RSyntaxStyle& other) const;
    // Puts the light (dark 0) or the dark pair in use, the other one when that is unset, else changes nothing.
    void SwitchColor(int dark);
    // 1 when a light or dark default exists to reset to.
    int CanResetColor() const;
    // The light and dark pairs back to their defaults (a style with one default gives it to both pairs that hold a
    // colour), then SwitchColor.
    void ResetColor(int dark);

    static constexpr int kCurrentVersion = 17013;
    static constexpr int kFirstVersionWithFlags = 8001;
    static constexpr int kFirstVersionWithPairs = 9004;
    static constexpr int kFirstVersionWithBold = 15011;

    // Bytes a record of the version takes at least.
    static int MinRecordBytes(int version);

    QString fName;
    RTextColor fColor{gColorNone, gColorNone};
    int fModified = 0;
    int fCustom = 0;
    int fBold = 0;
    RTextColor fLightColor{gColorNone, gColorNone};
    RTextColor fDarkColor{gColorNone, gColorNone};
    RTextColor fDefaultLightColor{gColorNone, gColorNone};
    RTextColor fDefaultDarkColor{gColorNone, gColorNone};

private:
    void Layout(RConfigStream& io);
};
