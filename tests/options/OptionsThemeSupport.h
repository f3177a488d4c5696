#pragma once

// The colours page over the fixture's live theme, with a main window stand-in that records the theme calls.

#include "MessagesTestSupport.h"
#include "OptionsFixture.h"
#include "RColorPicker.h"
#include "RFileDialog.h"
#include "ROptionsColorsPage.h"
#include "ROptionsThemeHost.h"
#include "RTheme.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

// Answers the theme calls as the main window does, without a window; ChangeTheme can refuse as a cancelled
// reset-or-keep question does.
class RecordingThemeHost : public ROptionsThemeHost
{
public:
    void ApplyTheme(int) override { ++applied; }
    void ApplySyntaxStyles() override { ++styles; }
    int ChangeTheme(const QString& name) override
    {
        changes << name;
        if (refuse)
            return 0;
        gTheme->ChangeTheme(name, 1, 0);
        return 1;
    }
    void SaveAppWorkspace() override { ++saved; }

    int applied = 0;
    int styles = 0;
    int saved = 0;
    int refuse = 0;
    QStringList changes;
};

// Everything of a theme that the configuration writes: two themes that compare equal write the same record.
inline testing::AssertionResult ThemesEqual(const RTheme& a, const RTheme& b)
{
    for (int i = 0; i < RTheme::kSlotCount; ++i) {
        if (a.fColors[i].load() != b.fColors[i].load())
            return testing::AssertionFailure() << "slot " << i;
        if (a.GetModified(i) != b.GetModified(i))
            return testing::AssertionFailure() << "modified mark of slot " << i;
    }
    if (a.fNative != b.fNative || a.fRounded != b.fRounded || a.fFlags != b.fFlags)
        return testing::AssertionFailure() << "look flags";
    if (a.fName != b.fName)
        return testing::AssertionFailure() << "name " << a.fName.toStdString() << " / " << b.fName.toStdString();
    if (a.fResetOnSwitch != b.fResetOnSwitch || a.fResetOnSwitchNoAsk != b.fResetOnSwitchNoAsk)
        return testing::AssertionFailure() << "reset policy";
    if (!RTheme::CompareSyntaxStyles(a.fStyles, b.fStyles))
        return testing::AssertionFailure() << "styles";
    if (a.fCustomCount != b.fCustomCount || a.fCustomIndex != b.fCustomIndex || a.fCustomColor != b.fCustomColor ||
        a.fCustomBase != b.fCustomBase || a.fCustomName != b.fCustomName || a.fCustomNative != b.fCustomNative ||
        a.fCustomFlags != b.fCustomFlags || a.fCustomRounded != b.fCustomRounded)
        return testing::AssertionFailure() << "custom theme";
    return testing::AssertionSuccess();
}

class OptionsColorsFixture : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        TFormOptions::SetThemeHost(&fHost);
    }
    void TearDown() override
    {
        TFormOptions::SetThemeHost(nullptr);
        OptionsFixture::TearDown();
    }

public:
    TFormOptions& D() { return *fDialog; }
    void OpenColors()
    {
        D().Setup();
        D().ShowGroup(TFormOptions::kPageColors);
    }

    // The first row of that text under the group (a top-level row for an empty group).
    QTreeWidgetItem* Row(const QString& group, const QString& name = QString())
    {
        for (int i = 0; i < D().TreeColors->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = D().TreeColors->topLevelItem(i);
            if (top->text(0) != group)
                continue;
            if (name.isEmpty())
                return top;
            for (int c = 0; c < top->childCount(); ++c) {
                if (top->child(c)->text(0) == name)
                    return top->child(c);
            }
        }
        return nullptr;
    }
    RColorPicker* Picker(QTreeWidgetItem* row, int column) { return D().ColorsPage().ColorPickerAt(row, column); }
    QTreeWidgetItem* StyleRow(int index) { return D().ColorsPage().SyntaxStylesItem()->child(index); }
    QCheckBox* BoldBox(QTreeWidgetItem* row)
    {
        QWidget* holder = D().TreeColors->itemWidget(row, 3);
        return holder ? holder->findChild<QCheckBox*>() : nullptr;
    }
    bool HasReset(QTreeWidgetItem* row) { return D().TreeColors->itemWidget(row, 4) != nullptr; }
    bool IsBold(QTreeWidgetItem* row) { return row->font(0).weight() > 500; }
    // Chooses a colour in a picker as the colour popup does.
    void Choose(RColorPicker* picker, RColor color) { picker->SetColor(color, 1, 1); }

    RecordingThemeHost fHost;
};
