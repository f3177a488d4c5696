#pragma once

#include "RColor.h"
#include "ROptionsFormPage.h"

#include <QMenu>
#include <QObject>

class QCheckBox;
class QTreeWidgetItem;
class QWidget;
class RColorPicker;
class RTheme;

// The Theme/Colors page. It edits the live theme rather than the configuration, so OK stores nothing here: the
// configuration holds the theme and is written by the main window. Every edit goes into gTheme at once and is
// shown everywhere at once; each one marks the theme touched (ROptionsCopies::fThemeTouched), so that Cancel puts
// back the copy Setup kept. Loading shows gTheme; a reset puts the default theme in place. Main thread only.
class ROptionsColorsPage : public QObject, public ROptionsFormPage
{
    Q_OBJECT

public:
    // Builds the theme menu and the colour tree and joins the page's widgets.
    ROptionsColorsPage(Ui_FormOptions& form, ROptionsCopies& copies);

    void Load(const RConfig& config) override;
    void AddChecks(std::vector<ROptionsCheck>&) override {}
    void Store(RConfig&) override {}
    void Reset() override;

    // The dialog's own palette from gTheme; the main window has it done whenever it applies a theme.
    void ApplyTheme();
    // Switches to the theme (through the main window when there is one) and shows what it gave.
    void SwitchTheme(const QString& name);
    // The children of "Syntax Styles" follow the theme's style list.
    void FillColorTreeStyles();
    // The theme menu's marks and the theme combo from gTheme.
    void SetupThemeOptions();
    // The documents, the window and every picker after a change of gTheme.
    void On_ColorRefresh();

    RColorPicker* ColorPickerAt(QTreeWidgetItem* item, int column) const;
    QTreeWidgetItem* SyntaxStylesItem() const { return fSyntaxStylesItem; }
    // The Highlights page jumps to this row; null when it is not shown here.
    QTreeWidgetItem* HighlightTextItem() const { return fHighlightTextItem; }

    // Colour pickers of the other pages: the pair of a fore and a back picker, or one picker's colour; SetColor
    // signals ColorChanged(1) when a colour actually changes.
    static RTextColor GetColor(const RColorPicker* fore, const RColorPicker* back);
    static RColor GetColor(const RColorPicker* picker);
    static void SetColor(RColorPicker* fore, RColorPicker* back, const RTextColor& color);
    static void SetColor(RColorPicker* picker, unsigned int color);

    void FillColorTree();
    // Null when the row is not shown on this platform. Slots, opacity slots and masks are -1 for none; a back
    // mask of -1 takes the fore mask.
    QTreeWidgetItem* AddColorTreeItem(const QString& name, QTreeWidgetItem* parent, int fore, int back, int foreNone,
                                      int backNone, int mask, int backMask, int foreAlpha, int backAlpha);
    // Every picker, bold mark and Reset button from gTheme.
    void ApplyColors();
    void UpdateStyleButtons();
    // What a picker's change does; commit is 0 for a preview of the colour dialog.
    void ColorPickerChanged(RColorPicker* picker, int commit);
    // A style's bold mark, named by the box's status tip.
    void BoldClicked(const QCheckBox* check, bool checked);
    // What the Reset button of a row does.
    void ResetColorRow(QWidget* button);
    void StyleRenamed(QTreeWidgetItem* item);
    void MoveSyntaxStyle(int delta);
    void ThemeChosen(int index);
    void SetThemeNative(int bit, int on);
    void SetRounded(int bit, int on);
    // The "Reset Colors when Switching Themes" choice.
    void SetThemeResetPolicy(int decided, int reset);

    void on_ButtonStyleNew_clicked();
    void on_ButtonStyleDelete_clicked();
    void on_ButtonStyleMoveUp_clicked() { MoveSyntaxStyle(-1); }
    void on_ButtonStyleMoveDown_clicked() { MoveSyntaxStyle(1); }

private:
    QWidget* Dialog() const;
    // The theme everywhere: through the main window when there is one.
    void ApplyThemeEverywhere();
    // A look flag of the live theme, shown everywhere and in the native marks of the pickers.
    void ChangeLook(void (RTheme::*set)(int, int), int bit, int on);

    QTreeWidgetItem* fSyntaxStylesItem = nullptr;
    QTreeWidgetItem* fHighlightTextItem = nullptr;
    QMenu fThemeMenu;
};
