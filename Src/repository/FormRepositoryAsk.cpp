#include "FormRepositoryAsk.h"

#include "RDialogButtons.h"
#include "RHelp.h"
#include "RListUInt64.h"
#include "RRepository.h"
#include "RRepositoryAskItemDelegate.h"
#include "RUtilPath.h"
#include "RUtilText.h"
#include "RWindowPlacement.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TFormRepositoryAsk* FormRepositoryAsk = nullptr;

namespace {

QLabel* LabelOf(QTreeWidget* tree, QTreeWidgetItem* item)
{
    return item ? qobject_cast<QLabel*>(tree->itemWidget(item, 0)) : nullptr;
}

} // namespace

TFormRepositoryAsk::TFormRepositoryAsk(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    R_SetDialogDisplayPosition(this);
    R_SetupDialog(this);
    Tree->setItemDelegate(new RRepositoryAskItemDelegate(Tree));
    fInstall = R_ReplaceDialogButtons(this, ButtonBox, tr("&Install"), nullptr, &fHelp);
    fIgnore = ButtonBox->addButton(tr("I&gnore"), QDialogButtonBox::AcceptRole);
    fLater = ButtonBox->addButton(tr("&Ask me Later"), QDialogButtonBox::RejectRole);
    connect(ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormRepositoryAsk::on_ButtonBox_clicked);
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, &TFormRepositoryAsk::on_Tree_itemDoubleClicked);
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, &TFormRepositoryAsk::on_Tree_itemSelectionChanged);
    connect(ActionHelp, &QAction::triggered, this, &TFormRepositoryAsk::on_ActionHelp_triggered);
    Tree->setRootIsDecorated(false);
    fInstall->setDefault(true);
}

TFormRepositoryAsk::~TFormRepositoryAsk()
{
    if (FormRepositoryAsk == this)
        FormRepositoryAsk = nullptr;
}

RRepository* TFormRepositoryAsk::Repository() const
{
    return fRepository ? fRepository : gRepository;
}

void TFormRepositoryAsk::Setup(int kind, const RListUInt64& ids, const QString& path)
{
    const QString base = R_GetBaseName(path);
    RRepository* repository = Repository();
    QString question;
    if (kind == 0) {
        bool syntax = false;
        for (int i = 0; i < ids.GetCount() && repository; ++i) {
            const RChangeRecord* record = repository->FindChangeRecord(int(ids.Get(i)), 0);
            if (record && record->category.left(6) == QStringLiteral("Syntax"))
                syntax = true;
        }
        const QString purpose = syntax ? QStringLiteral("provide syntax highlighting for the file '")
                                       : QStringLiteral("understand binary data from the file '");
        if (ids.GetCount() < 2)
            question = QStringLiteral("The following template is available in the Zyq Editor Repository and can be "
                                      "used to ") +
                       purpose + base + QStringLiteral("'. Would you like to install and run this file?");
        else
            question = QStringLiteral("The following templates are available in the Zyq Editor Repository and can be "
                                      "used to ") +
                       purpose + base + QStringLiteral("'. Would you like to install and run one of these files?");
    } else {
        question = QStringLiteral("The following script is available in the Zyq Editor Repository which can be used on "
                                  "the file '") +
                   base + QStringLiteral("'. Would you like to install this file?");
    }
    LabelAsk->setText(question);
    fIgnore->setText(ids.GetCount() < 2 ? tr("I&gnore") : tr("I&gnore All"));

    Tree->clear();
    for (int i = 0; i < ids.GetCount() && repository; ++i) {
        const RChangeRecord* record = repository->FindChangeRecord(int(ids.Get(i)), 0);
        if (!record)
            continue;
        // Every field is the catalogue's text, shown as such (the file name and date too).
        QString text = QStringLiteral("<font size='+2'>") + R_HTMLFromPlainText(record->filename) +
                       QStringLiteral("</font><br><br>") + R_HTMLFromPlainText(record->description) +
                       QStringLiteral("<ul><li>Authors: ") + R_HTMLFromPlainText(record->authors) +
                       QStringLiteral("<li>Version: ") + R_HTMLFromPlainText(record->version) +
                       QStringLiteral("<li>Category: ") + R_HTMLFromPlainText(record->category);
        if (!record->filemask.isEmpty())
            text += QStringLiteral("<li>File Mask: ") + R_HTMLFromPlainText(record->filemask);
        if (!record->idbytes.isEmpty())
            text += QStringLiteral("<li>ID Bytes: ") + R_HTMLFromPlainText(record->idbytes);
        text += QStringLiteral("<li>Updated: ") + R_HTMLFromPlainText(record->date) + QStringLiteral("</ul>");
        auto* item = new QTreeWidgetItem(Tree);
        item->setData(0, Qt::UserRole, record->id);
        auto* label = new QLabel(text, Tree);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setMargin(10);
        Tree->setItemWidget(item, 0, label);
    }
    if (Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
    MarkChecked();
}

QString TFormRepositoryAsk::GetEntryText(int row) const
{
    const QLabel* label = LabelOf(Tree, Tree->topLevelItem(row));
    return label ? label->text() : QString();
}

int TFormRepositoryAsk::GetSelectedRecord() const
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item)
        item = Tree->topLevelItem(0);
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TFormRepositoryAsk::MarkChecked()
{
    if (Tree->topLevelItemCount() < 2)
        return;
    const QString mark = QString::fromLatin1(kCheckMark);
    QTreeWidgetItem* current = Tree->currentItem();
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        QLabel* label = LabelOf(Tree, item);
        if (!label)
            continue;
        const QString text = label->text();
        if (item == current && !text.startsWith(mark))
            label->setText(mark + text);
        else if (item != current && text.startsWith(mark))
            label->setText(text.mid(mark.size()));
    }
}

void TFormRepositoryAsk::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    int wanted = 2;
    for (int i = 0; i < 2 && i < Tree->topLevelItemCount(); ++i) {
        const QLabel* label = LabelOf(Tree, Tree->topLevelItem(i));
        if (label)
            wanted += label->heightForWidth(Tree->viewport()->width()) > 0
                          ? label->heightForWidth(Tree->viewport()->width())
                          : label->sizeHint().height();
    }
    const int difference = wanted - Tree->height();
    if (difference != 0)
        resize(width(), height() + difference);
    Tree->setFocus();
}

void TFormRepositoryAsk::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == fInstall)
        accept();
    else if (button == fIgnore)
        done(kIgnore);
    else if (button == fLater)
        reject();
    else if (button == fHelp)
        on_ActionHelp_triggered();
}

void TFormRepositoryAsk::on_Tree_itemDoubleClicked(QTreeWidgetItem* item, int column)
{
    Q_UNUSED(column);
    if (item)
        Tree->setCurrentItem(item);
    accept();
}

void TFormRepositoryAsk::on_Tree_itemSelectionChanged()
{
    MarkChecked();
}

void TFormRepositoryAsk::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("RepositoryOpen", nullptr);
}
