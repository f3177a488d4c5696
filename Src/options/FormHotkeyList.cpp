#include "FormHotkeyList.h"

#include "FormOptions.h"
#include "RConfig.h"
#include "RDialogButtons.h"
#include "RHelp.h"
#include "RHotkey.h"
#include "RList.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>

TFormHotkeyList* FormHotkeyList = nullptr;

TFormHotkeyList::TFormHotkeyList(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    ListCommands->header()->resizeSection(0, 150);
    ListCommands->header()->resizeSection(1, 250);
    // The buttons act only through on_ButtonBox_clicked.
    ButtonClose = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Close"), nullptr, &ButtonHelp);
    ButtonEdit = ButtonBox->addButton(QStringLiteral("&Edit..."), QDialogButtonBox::ApplyRole);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormHotkeyList::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormHotkeyList::on_ActionHelp_triggered);
}

TFormHotkeyList::~TFormHotkeyList()
{
    if (FormHotkeyList == this)
        FormHotkeyList = nullptr;
}

TFormHotkeyList* TFormHotkeyList::Instance(QWidget* parent)
{
    if (!FormHotkeyList)
        FormHotkeyList =
            new TFormHotkeyList(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    return FormHotkeyList;
}

RHotkey* TFormHotkeyList::FindHotkey(const RList& hotkeys, int kind, const QString& name)
{
    return RConfig::FindHotkey(hotkeys, name, kind);
}

void TFormHotkeyList::MarkTreeItemCustomized(QTreeWidgetItem* item, int customized)
{
    R_MarkTreeItemCustomized(item, customized);
}

void TFormHotkeyList::Setup(const RList& hotkeys, int showEdit)
{
    ButtonEdit->setVisible(showEdit != 0);
    ListCommands->clear();
    const QIcon empty(QStringLiteral(":/Icons/resources/empty_16.png"));
    auto addRow = [this](const QString& key, const QString& label, const QIcon& icon, const QString& context,
                         int customized) {
        auto* row = new QTreeWidgetItem(ListCommands);
        row->setText(0, key);
        row->setText(1, label);
        row->setIcon(1, icon);
        row->setText(2, context);
        MarkTreeItemCustomized(row, customized);
    };
    if (const QWidget* window = TFormOptions::CommandWindow()) {
        for (QObject* child : window->children()) {
            const auto* action = qobject_cast<QAction*>(child);
            if (!action || action->statusTip() == u"1")
                continue;
            const RHotkey* hotkey = FindHotkey(hotkeys, -1, action->objectName());
            const QString label =
                RHotkey::ExtractActionGroup(action) + QStringLiteral(" > ") + R_RemoveAmpersand(action->text());
            const QString tip = action->statusTip();
            const QString context = action->objectName().startsWith(u"ActionEditor") ? QStringLiteral("Editor")
                                    : tip.startsWith(u'(')                           ? tip.mid(1, tip.size() - 2)
                                                                                     : QString();
            const QIcon icon = action->icon().isNull() ? empty : action->icon();
            for (const QString& key : RHotkey::ExtractActionShortcuts(action, hotkey))
                if (!key.isEmpty())
                    addRow(key, label, icon, context, hotkey && !hotkey->deleted);
        }
    }
    for (int i = 0; i < hotkeys.GetCount(); ++i) {
        const auto* hotkey = static_cast<const RHotkey*>(hotkeys.Get(i));
        if (!hotkey || hotkey->deleted || hotkey->type == -1)
            continue;
        const QString label =
            RHotkey::ExtractHotkeyGroup(hotkey) + QStringLiteral(" > ") + R_RemoveAmpersand(hotkey->name);
        for (const QString& key : RHotkey::SeparateKeyList(hotkey->keys))
            if (!key.isEmpty())
                addRow(key, label, empty, QString(), hotkey->keys != hotkey->defaultKeys);
    }
    // Both sorts are stable: by context, then by key, then in the order added.
    ListCommands->sortItems(0, Qt::AscendingOrder);
    ListCommands->sortItems(2, Qt::AscendingOrder);
}

void TFormHotkeyList::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == ButtonClose)
        accept();
    else if (button == ButtonEdit)
        done(kResultEdit);
    else if (button == ButtonHelp)
        RHelp::ShowTopic("OptionsKeyboard", nullptr);
}

void TFormHotkeyList::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("OptionsKeyboard", nullptr);
}
