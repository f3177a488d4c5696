#pragma once

#include "RColor.h"
#include "RSyntaxStyle.h"
#include "RThemeSlot.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;

using RSyntaxStyleList = std::vector<std::unique_ptr<RSyntaxStyle>>;

// The colours the program paints with outside document text, in 325 numbered slots (RThemeSlot.h); an unset slot
// (-1) falls back along a fixed chain of slots. Also the user's modified colours, the native-look and rounded-look
// bits, the syntax styles and a custom theme laid over a built-in one.
//
// Threads: the theme is changed on the main thread only. Worker threads (find, interpreter) may call GetColor,
// GetQColor of slots that hold no palette reference, GetTextColor and the fixed pairs, the style colours and
// IsDark at any time: every slot and the IsDark cache are atomics, and a theme switch stores each slot's final
// value once, so a reader sees either the old or the new colour of a slot. Everything else is main thread only.
class RTheme
{
public:
    static constexpr int kSlotCount = RThemeSlot::kCount;
    static constexpr int kFirstStyleSlot = 248;
    static constexpr int kStyleCount = 20;
    static constexpr int kMaskWords = 6;
    // Native-look bits: set, the part keeps the platform's look.
    static constexpr int kNativeDialogs = 512;
    static constexpr int kNativeMenus = 1024;

    RTheme();
    ~RTheme();
    RTheme(const RTheme&) = delete;
    RTheme& operator=(const RTheme&) = delete;

    // Any thread.
    // The slot's value, or that of the first set slot along the fall-back chain; -1 when none is set.
    RColor GetColor(int slot) const;
    QColor GetQColor(int slot) const;
    // The slot's own value, without the chain.
    QColor GetBaseQColor(int slot) const;
    // Raw pairs, never following the chain.
    RTextColor GetTextColor(int slot) const;
    RTextColor GetTextColor(int foreSlot, int backSlot) const;
    RTextColor GetFindColor() const;
    RTextColor GetModifiedColor() const;
    RTextColor GetWarningColor() const;
    RTextColor GetBookmarkColor() const;
    // Colours of template styles 1..20 through the chain; style 0 gives -1 with status 0, any other number -1
    // with status -1.
    RColor GetStyleForeColor(int style, int* status) const;
    RColor GetStyleBackColor(int style, int* status) const;
    int IsDark() const;
    // The style colours of gTheme, as the foundation's look-ups.
    static RColor CurrentStyleFore(int style, int* status);
    static RColor CurrentStyleBack(int style, int* status);
    static RColor CurrentSlotColor(int slot);
    static RColor CurrentPaintedColor(int slot);

    // Main thread.
    // The colour as drawn over the back slot's colour at the opacity in the alpha slot.
    QColor MakeDisabledColor(const QColor& color, int backSlot, int alphaSlot) const;
    // Separator and grid lines of dialogs, from the current theme.
    static QColor GetLineColor();

    void SetColor(int slot, RColor value);
    int GetModified(int slot) const;
    void SetModified(int slot, int on);
    // Any modified slot, or a modified style (with skipAdded, added styles do not count).
    int IsModified(int skipAdded) const;
    void SetNative(int bits, int on);
    void SetRounded(int bits, int on);
    int SetFlag(int bits, int on);
    int IsCustomTheme() const;
    QString GetCustomDescriptiveName() const;
    // Frees the custom entries and styles; fCustomCount stays, every caller sets it next.
    void ClearCustomArrays();
    void Copy(const RTheme& other);

    // The theme record of the configuration file. Read leaves the theme unchanged and returns -1 when the record
    // is cut off or claims more than the file holds; Write returns -1 on a write error; else both 0.
    int Read(FILE* file, int version);
    int Write(FILE* file) const;
    // The record as a release of that version wrote it (test fixtures of older files).
    int WriteVersion(FILE* file, int version) const;

    static const int* AllocateColorChain();

    // Built-in themes.
    // Applies a built-in theme, a custom theme ("Custom..." over fCustomBase) or, for an empty name, "Sunset Sky".
    // reset 1 drops the modified colours, 0 keeps them; rebuildStyles 1 builds the style list anew.
    void ChangeTheme(const QString& name, int reset, int rebuildStyles);
    QStringList GetThemeList(int withKind, int withSeparators, int olderOnly, int withCustom) const;
    static RColor CreateStyleColor(RColor base, int dark, int accent, double darkFactor, double lightFactor);
    // Whether a theme of that name is dark, and its native and rounded bits.
    static int IsThemeDark(const QString& name);

    // Palettes (main thread).
    QPalette BuildPaletteForApplication() const;
    QPalette BuildPaletteForMenus() const;
    QPalette BuildPaletteForDialog() const;
    QPalette BuildPaletteForTable() const;
    QPalette BuildPaletteForTableHeader() const;
    QPalette BuildPaletteForTitleBar() const;
    void SetPaletteForCombo(QComboBox* combo) const;

    // Syntax styles (main thread). An index into fStyles holds until the list changes.
    int AddSyntaxStyle(const QString& name, const RTextColor& color, int bold, int modified, int added,
                       const RTextColor* light, const RTextColor* dark);
    void CreateStyle(const QString& name, const RTextColor& color, int bold, int reset, int added,
                     const RTextColor* light, const RTextColor* dark);
    void CreateStyles(int dark, int classic, int reset, int variantA);
    RSyntaxStyle* FindSyntaxStyle(const QString& name) const;
    int FindSyntaxStyleIndex(const QString& name) const;
    static RSyntaxStyle* FindSyntaxStyle(const RSyntaxStyleList& list, const QString& name);
    RSyntaxStyle* FindAlternateSyntaxStyle(const QString& oldName) const;
    // A built-in, unmodified style read from a record of the configuration version takes from the style of its
    // name in list what that version did not store; what the record held stays as read.
    static void ResolveSyntaxStyle(RSyntaxStyle& style, const RSyntaxStyleList& list, int version);
    int DeleteSyntaxStyle(const QString& name);
    void DeleteOldSyntaxStyles();
    static void CopySyntaxStyles(RSyntaxStyleList& target, const RSyntaxStyleList& source);
    static int CompareSyntaxStyles(const RSyntaxStyleList& first, const RSyntaxStyleList& second);
    int IsStylesModified(int skipAdded) const;

    // Theme files (".ztm"). Both show a message and return -1 on failure, else 0. A refused import changes
    // nothing; an accepted one fills only the custom fields, the caller then switches to "Custom".
    int Export(const QString& fileName) const;
    int Import(const QString& fileName);

    static const char* const kOldStyleNames[13];

    std::atomic<int32_t> fColors[kSlotCount];
    // What GetColor answers for each slot: painting asks for every element, so the chain is followed once per
    // change, not once per look-up. Same rule as fColors.
    std::atomic<int32_t> fResolved[kSlotCount];
    uint64_t fModifiedMask[kMaskWords] = {};
    int32_t fNative = 0xFFFF;
    int32_t fRounded = 0xFFFF;
    int32_t fFlags = 0;
    QString fName;
    int32_t fResetOnSwitch = 1;
    int32_t fResetOnSwitchNoAsk = 0;
    RSyntaxStyleList fStyles;
    mutable std::atomic<int32_t> fDark{-1};
    int32_t fCustomCount = 0;
    std::vector<int32_t> fCustomIndex;
    std::vector<uint32_t> fCustomColor;
    QString fCustomBase;
    QString fCustomName;
    int32_t fCustomNative = 0;
    int32_t fCustomFlags = 0;
    int32_t fCustomRounded = 0;
    std::unique_ptr<RSyntaxStyleList> fCustomStyles;

    // Filled once, by the first theme, from the slot table; never freed.
    static int fChain[kSlotCount];

private:
    RColor StyleColor(int style, int slotOffset, int* status) const;
    // Stores each slot's value as GetColor answers it; called after every change of fColors.
    void ResolveChains();
    void ApplyStyles(int dark, const QString& name, int reset, int rebuildStyles);
};

// The current theme; created by whoever starts the program, changed in place, never replaced.
extern RTheme* gTheme;
