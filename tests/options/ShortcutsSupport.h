#pragma once

// The options dialog over a small command window of its own: a few commands of several menus, one hidden from
// every tree, one with a context, one editor command, and list entries to place among them.

#include "MessagesTestSupport.h"
#include "OptionsFixture.h"
#include "RExternal.h"
#include "RHighlight.h"
#include "RHotkey.h"
#include "RHotkeyLineEdit.h"
#include "RInterface.h"
#include "RNewFileOptions.h"
#include "ROptionsHost.h"
#include "ui_FormOptionsKeyboard.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>

class ShortcutsHost : public ROptionsHost
{
public:
    void ClearCustomScaleFactors() override {}
    void CheckValidInterface(TFormEdit*) override {}
    void RenameListAction(int, const QString&, const QString&) override {}
    void DeleteListAction(int, const QString&) override {}
    void ShowManageRecoveryDialog(int) override {}
    QString GetListFileFilter(int) override { return QString(); }
    QWidget* CommandWindow() override { return window; }
    void ApplyHotkeys() override { ++applied; }
    void ApplyToolbars(int) override {}
    void ApplyCustomMenus(int) override {}
    int AskWithCheckBox(QMessageBox::Icon, const QString& text, const QString&, int* check, const QString&, int,
                        const QString&, int) override
    {
        questions << text;
        *check = tick;
        return answer;
    }

    QWidget* window = nullptr;
    int applied = 0;
    QStringList questions;
    int answer = QMessageBox::AcceptRole;
    int tick = 0;
};

class ShortcutsFixture : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        fWindow = std::make_unique<QWidget>();
        Add("ActionFileSave", "&Save", {"Ctrl+S"});
        Add("ActionFileExit", "E&xit", {});
        Add("ActionEditCopy", "&Copy", {"Ctrl+C", "Ctrl+Ins"});
        Add("ActionEditHidden", "Hidden", {"Ctrl+H"}, "1");
        Add("ActionViewEditAs", "&Edit As", {});
        Add("ActionViewHighlightEdit", "Edit &Highlights", {});
        Add("ActionToolsOptions", "&Options...", {});
        Add("ActionSearchNextDifference", "&Next Difference", {"F8"}, "(Compare Results Table)");
        Add("ActionSearchFindNext", "Find &Next", {"F3"});
        Add("ActionEditorDeleteCurrent", "Delete Current", {"Ctrl+D"});
        fHost.window = fWindow.get();
        TFormOptions::SetHost(&fHost);

        Clear<RExternal>(fConfig->fExternals);
        fConfig->fExternals.Add(Named<RExternal>("&Make"));
        Clear<RHighlight>(fConfig->fHighlights);
        fConfig->fHighlights.Add(Named<RHighlight>("Red"));
        Clear<RNewFileOptions>(fConfig->fNewFileOptions);
        fConfig->fNewFileOptions.Add(new RNewFileOptions(QStringLiteral("Text File"), 0, 0));
        RConfig::CopyHotkeys(fConfig->fHotkeys, RList());
    }

    void TearDown() override
    {
        fDialog.reset();
        TFormOptions::SetHost(nullptr);
        fWindow.reset();
        OptionsFixture::TearDown();
    }

    QAction* Add(const char* name, const char* text, std::initializer_list<const char*> keys, const char* tip = "")
    {
        auto* action = new QAction(QLatin1String(text), fWindow.get());
        action->setObjectName(QLatin1String(name));
        action->setStatusTip(QLatin1String(tip));
        QList<QKeySequence> sequences;
        for (const char* key : keys)
            sequences << QKeySequence(QLatin1String(key));
        action->setShortcuts(sequences);
        return action;
    }

    template <typename T> static void Clear(RList& list)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            delete static_cast<T*>(list.Get(i));
        list.Clear();
    }
    template <typename T> static T* Named(const char* name)
    {
        auto* entry = new T;
        entry->fName = QLatin1String(name);
        return entry;
    }

    static RHotkey* Record(const char* name, int kind, const char* defaultKeys, const char* keys, int reset = 0)
    {
        auto* hotkey = new RHotkey;
        hotkey->name = QLatin1String(name);
        hotkey->type = kind;
        hotkey->defaultKeys = QLatin1String(defaultKeys);
        hotkey->keys = QLatin1String(keys);
        hotkey->deleted = reset;
        return hotkey;
    }

    // The dialog set up and shown on the Keyboard page.
    void OpenKeyboard()
    {
        fDialog->Setup();
        fDialog->ShowGroup(TFormOptions::kPageKeyboard);
    }

    QTreeWidgetItem* Category(QTreeWidget* tree, const QString& name)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == name)
                return tree->topLevelItem(i);
        return nullptr;
    }

    // The item of an action name (Qt::WhatsThisRole) anywhere in the tree.
    QTreeWidgetItem* Item(QTreeWidget* tree, const QString& actionName)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* category = tree->topLevelItem(i);
            for (int j = 0; j < category->childCount(); ++j)
                if (category->child(j)->data(0, Qt::WhatsThisRole).toString() == actionName)
                    return category->child(j);
        }
        return nullptr;
    }

    static QStringList Children(const QTreeWidgetItem* category)
    {
        QStringList names;
        for (int j = 0; category && j < category->childCount(); ++j)
            names << category->child(j)->data(0, Qt::WhatsThisRole).toString();
        return names;
    }

    static bool Bold(const QTreeWidgetItem* item)
    {
        const QVariant font = item->data(0, Qt::FontRole);
        return font.isValid() && font.value<QFont>().weight() > QFont::Medium;
    }

    // Selects the item and types a shortcut into the field as a key press would.
    void Type(const QString& actionName, const QString& text)
    {
        fDialog->fKeyboardPage->TreeHotkeyActions->setCurrentItem(
            Item(fDialog->fKeyboardPage->TreeHotkeyActions, actionName));
        fDialog->fKeyboardPage->EditShortcut->setText(text);
        emit fDialog->fKeyboardPage->EditShortcut->textEdited(text);
    }

    QString Warning() const
    {
        return fDialog->fKeyboardPage->LabelShortWarningDetails->isVisibleTo(fDialog.get())
                   ? fDialog->fKeyboardPage->LabelShortWarningDetails->text()
                   : QString();
    }

    std::unique_ptr<QWidget> fWindow;
    ShortcutsHost fHost;
};
