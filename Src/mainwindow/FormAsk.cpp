#include "FormAsk.h"

#include "FormZyqEdWindow.h"
#include "RAnsweredDialog.h"
#include "RAppGlobals.h"
#include "RHelp.h"
#include "RMainGlobals.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RTheme.h"
#include "RUnaskedQuestion.h"
#include "RUtilPath.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

TFormAsk* FormAsk = nullptr;
std::function<void(TFormAsk*)> TFormAsk::fAnswer;

namespace {

constexpr int kFooterForeSlot = 215;
constexpr int kFooterBackSlot = 216;
constexpr int kHighestRole = QDialogButtonBox::ApplyRole;

} // namespace

TFormAsk::TFormAsk(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormAsk::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormAsk::on_ActionHelp_triggered);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Zyq Editor"));
}

TFormAsk::~TFormAsk()
{
    if (FormAsk == this)
        FormAsk = nullptr;
}

int TFormAsk::MessageBox(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                         const QString& label1, int role1, const QString& label2, int role2, const QString& label3,
                         int role3, const QString& label4, int role4)
{
    int unused = 0;
    int* value = check ? check : &unused;
    // Without a window ("-noui") or with boxes suppressed nobody can answer: the question ends as if closed, and
    // the box keeps the state it would have shown.
    if (gNoInterface || gSuppressErrors) {
        if (!gSuppressErrors) {
            QString answer;
            const std::pair<const QString*, int> buttons[] = {
                {&label1, role1}, {&label2, role2}, {&label3, role3}, {&label4, role4}};
            for (const auto& [label, role] : buttons) {
                if (role == QMessageBox::RejectRole) {
                    answer = *label;
                    break;
                }
            }
            R_PrintUnaskedQuestion(text, answer);
        }
        *value = *value > 0 ? 1 : 0;
        return QMessageBox::RejectRole;
    }
    if (!FormAsk)
        FormAsk = new TFormAsk(FormZyqEdWindow);
    TFormAsk* dialog = FormAsk;
    dialog->Setup(icon, text, checkText, value, label1, role1, label2, role2, label3, role3, label4, role4);

    // A running operation has disabled its window and shows the wait cursor; the question must be answerable.
    QPointer<RProgress> progress = gProgressMain;
    if (progress)
        progress->PauseProgress();
    dialog->setEnabled(true);
    dialog->exec();
    if (progress)
        progress->UnpauseProgress();

    *value = dialog->CheckBox->isChecked() ? 1 : 0;
    return dialog->ResultRole;
}

void TFormAsk::Setup(QMessageBox::Icon icon, const QString& text, const QString& checkText, int* check,
                     const QString& label1, int role1, const QString& label2, int role2, const QString& label3,
                     int role3, const QString& label4, int role4)
{
    const QStyle::StandardPixmap kind =
        icon == QMessageBox::Warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxQuestion;
    const QIcon image = style()->standardIcon(kind, nullptr, this);
    LabelImage->setPixmap(image.pixmap(image.actualSize(QSize(32, 32))));

    const QString* const labels[] = {&label1, &label2, &label3, &label4};
    const int roles[] = {role1, role2, role3, role4};
    // Deletes the previous question's buttons, and the form's own at the first question.
    ButtonBox->clear();
    for (int i = 0; i < 4; ++i) {
        ButtonRoles[i] = roles[i];
        Buttons[i] = CreateButton(*labels[i], roles[i]);
    }
    ResultRole = QMessageBox::RejectRole;
    if (Buttons[0])
        Buttons[0]->setDefault(true);

    LabelMessage->setText(text);

    RequiredButton = 0;
    if (*check < 0) {
        RequiredButton = -*check;
        *check = 0;
    }
    CheckBox->setText(checkText);
    CheckBox->setChecked(*check != 0);

    // Never shrinks: a long message leaves the dialog larger for later questions. The nested rows forget their
    // cached sizes only when the layout is activated.
    layout()->activate();
    const QSize wanted = sizeHint();
    if (wanted.width() > width() || wanted.height() > height())
        resize(wanted.expandedTo(size()));
}

QPushButton* TFormAsk::CreateButton(const QString& label, int role)
{
    // A button without a label is no button: it could only be clicked blind.
    if (role == -1 || label.isEmpty())
        return nullptr;
    auto* button = new QPushButton(tr(label.toUtf8().constData()), this);
    // The button box refuses the invalid role and would leave the button lying loose in the dialog: a role of its
    // own is placed among the action buttons and still returned as given.
    const int placed = role < 0 || role > kHighestRole ? int(QDialogButtonBox::ActionRole) : role;
    ButtonBox->addButton(button, QDialogButtonBox::ButtonRole(placed));
    return button;
}

int TFormAsk::exec()
{
    return R_ExecAnswered(this, fAnswer);
}

void TFormAsk::on_ButtonBox_clicked(QAbstractButton* button)
{
    int index = -1;
    for (int i = 0; i < 4; ++i) {
        if (Buttons[i] && Buttons[i] == button)
            index = i;
    }
    if (index < 0)
        return;
    const bool ruled = RequiredButton >= 1 && RequiredButton <= 4 && Buttons[RequiredButton - 1];
    if (ruled && CheckBox->isChecked() && index != RequiredButton - 1) {
        // A refused click changes nothing: a following Escape still means cancel.
        R_ShowError(QStringLiteral("When option '%1' is enabled, the button '%2' must be clicked.")
                        .arg(CheckBox->text(), R_RemoveAmpersand(Buttons[RequiredButton - 1]->text())));
        return;
    }
    ResultRole = ButtonRoles[index];
    accept();
}

void TFormAsk::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("Introduction", nullptr);
}

void TFormAsk::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (Buttons[0])
        Buttons[0]->setFocus();
}

void TFormAsk::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (!gTheme)
        return;
    // The footer lies behind the check box and the buttons.
    const QRect footer(0, ButtonBox->geometry().top() - 10, width(), height() - (ButtonBox->geometry().top() - 10));
    QColor back = gTheme->GetQColor(kFooterBackSlot);
    QColor fore = gTheme->GetQColor(kFooterForeSlot);
    back.setAlpha(255);
    fore.setAlpha(255);
    QPainter painter(this);
    painter.fillRect(footer, back);
    painter.setPen(fore);
    painter.drawLine(footer.left(), footer.top(), footer.right(), footer.top());
}

void TFormAsk::closeEvent(QCloseEvent* event)
{
    if (gProgressMain && gProgressMain->depth > 0) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
