#pragma once

class Ui_FormOptions;
struct ROptionsCopies;

// The Edit As profiles chosen for created files (Editor page) and for opened files (Opening Files page): two
// combos listing the working profiles, their choices kept as profile IDs in the working copies.
class ROptionsProfileChoice
{
public:
    // Lists the working profiles in both combos and selects the chosen ones; a choice that names no profile any
    // more takes the first.
    static void Fill(Ui_FormOptions& form, ROptionsCopies& copies);
    // The combo's row became the choice (-1 changes nothing).
    static void FollowCreating(const Ui_FormOptions& form, ROptionsCopies& copies, int index);
    static void FollowOpening(const Ui_FormOptions& form, ROptionsCopies& copies, int index);
    // The opened files' combo is for the user's choice only, not while the profile is picked by file.
    static void UpdateOpeningEnabled(Ui_FormOptions& form);
};
