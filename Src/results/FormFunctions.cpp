#include "FormFunctions.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RFunctionList.h"
#include "RFunctionsDelegate.h"
#include "RHelp.h"
#include "RWindowPlacement.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidgetItem>
#include <cstring>

TFormFunctions* FormFunctions = nullptr;

namespace {

constexpr int kUndoInsertFunction = 34;
constexpr int kUndoOverwriteFunction = 35;
constexpr int kLabelGrey = 145;
constexpr int kCategoryCount = 5;
const char* const kCategoryNames[] = {"Interface", "I/O", "Math", "String", "Tools", "All"};

void ShowHelpInViewer(const QString& id)
{
    RHelp::ShowID(id.toUtf8().constData());
}

// A function's row has a parent; the category rows have none.
bool IsFunctionRow(const QTreeWidgetItem* row)
{
    return row && row->parent();
}

} // namespace

void (*TFormFunctions::fShowHelpID)(const QString& id) = &ShowHelpInViewer;

TFormFunctions::TFormFunctions(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    FormFunctions = this;
    TreeFunctions->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeFunctions->setItemDelegate(new RFunctionsDelegate(TreeFunctions));
    QPalette palette = LabelFunctions->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, QColor(kLabelGrey, kLabelGrey, kLabelGrey));
    LabelFunctions->setPalette(palette);
    connect(TreeFunctions, &QTreeWidget::itemActivated, this, &TFormFunctions::on_TreeFunctions_itemActivated);
    connect(TreeFunctions, &QTreeWidget::itemClicked, this, &TFormFunctions::on_TreeFunctions_itemClicked);
    connect(TreeFunctions, &QWidget::customContextMenuRequested, this,
            &TFormFunctions::on_TreeFunctions_customContextMenuRequested);
    connect(ActionInsertFunction, &QAction::triggered, this, &TFormFunctions::on_ActionInsertFunction_triggered);
    connect(ActionFunctionHelp, &QAction::triggered, this, &TFormFunctions::on_ActionFunctionHelp_triggered);
    connect(ActionAllowDocking, &QAction::triggered, this, &TFormFunctions::on_ActionAllowDocking_triggered);
    fContextMenu = std::make_unique<QMenu>();
    fContextMenu->addActions({ActionInsertFunction, ActionFunctionHelp});
    fContextMenu->addSeparator();
    fContextMenu->addAction(ActionAllowDocking);
    TreeFunctions->installEventFilter(this);
}

bool TFormFunctions::eventFilter(QObject* watched, QEvent* event)
{
    // The toolkit maps only the Menu key to a context menu on this platform.
    if (watched == TreeFunctions && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            const QRect row = TreeFunctions->visualItemRect(TreeFunctions->currentItem());
            emit TreeFunctions->customContextMenuRequested(row.isValid() ? row.center() : QPoint(0, 0));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

TFormFunctions::~TFormFunctions()
{
    if (FormFunctions == this)
        FormFunctions = nullptr;
}

void TFormFunctions::Initialize()
{
    ApplyFonts();
}

void TFormFunctions::ApplyFonts()
{
    if (gConfig && font() != gConfig->fInspectorFont)
        setFont(gConfig->fInspectorFont);
}

void TFormFunctions::paintEvent(QPaintEvent* event)
{
    if (TreeFunctions->topLevelItemCount() == 0)
        FillFunctionList();
    QWidget::paintEvent(event);
}

void TFormFunctions::FillFunctionList()
{
    TreeFunctions->setHeaderHidden(true);
    QTreeWidgetItem* categories[std::size(kCategoryNames)] = {};
    for (size_t i = 0; i < std::size(kCategoryNames); ++i)
        categories[i] = new QTreeWidgetItem(TreeFunctions, QStringList(QString::fromLatin1(kCategoryNames[i])));
    QTreeWidgetItem* all = categories[kCategoryCount];
    for (int i = 0; i < gFunctionCount; ++i) {
        const QString name = QString::fromLatin1(gFunctionList[i].name);
        const int category = gFunctionList[i].category;
        if (category >= 0 && category < kCategoryCount)
            new QTreeWidgetItem(categories[category], QStringList(name));
        new QTreeWidgetItem(all, QStringList(name));
    }
}

void TFormFunctions::InsertFunction(QTreeWidgetItem* row)
{
    TFormEdit* document = gEdit;
    if (!document || !IsFunctionRow(row))
        return;
    const QByteArray text = (row->text(0) + QLatin1Char('(')).toLocal8Bit();
    const Rint64 start = document->GetSelSize() > 0 ? document->GetSelStart() : document->GetCursorPos();
    const int written = document->EditorInsertData(reinterpret_cast<const uchar*>(text.constData()), int(text.size()),
                                                   kUndoInsertFunction, kUndoOverwriteFunction);
    if (written > 0)
        document->SetSelection(start, written, 0, -1, -1000000.0, -1000000.0);
    document->activateWindow();
    document->Focus();
}

bool TFormFunctions::DisplayFunctionHelp(QTreeWidgetItem* row)
{
    if (!IsFunctionRow(row))
        return false;
    const QByteArray name = row->text(0).toLatin1();
    for (int i = 0; i < gFunctionCount; ++i)
        if (std::strcmp(gFunctionList[i].name, name.constData()) == 0) {
            if (fShowHelpID)
                fShowHelpID(row->text(0));
            return true;
        }
    return false;
}

bool TFormFunctions::ContextSensitiveHelp()
{
    if (!TreeFunctions->hasFocus())
        return false;
    return DisplayFunctionHelp(TreeFunctions->currentItem());
}

void TFormFunctions::on_TreeFunctions_itemActivated(QTreeWidgetItem* row, int)
{
    InsertFunction(row);
}

void TFormFunctions::on_TreeFunctions_itemClicked(QTreeWidgetItem*, int)
{
    if (!TreeFunctions->hasFocus())
        TreeFunctions->setFocus(Qt::MouseFocusReason);
}

void TFormFunctions::PrepareContextMenu()
{
    const bool onFunction = IsFunctionRow(TreeFunctions->currentItem());
    ActionInsertFunction->setVisible(onFunction);
    ActionFunctionHelp->setVisible(onFunction);
    R_DockUpdateActions(this, ActionAllowDocking, nullptr);
}

void TFormFunctions::on_TreeFunctions_customContextMenuRequested(const QPoint& point)
{
    PrepareContextMenu();
    fContextMenu->popup(TreeFunctions->viewport()->mapToGlobal(point));
}

void TFormFunctions::on_ActionInsertFunction_triggered(bool)
{
    InsertFunction(TreeFunctions->currentItem());
}

void TFormFunctions::on_ActionFunctionHelp_triggered(bool)
{
    DisplayFunctionHelp(TreeFunctions->currentItem());
}

void TFormFunctions::on_ActionAllowDocking_triggered(bool checked)
{
    R_DockSetAllowDocking(this, checked);
}
