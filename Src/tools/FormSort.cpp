#include "FormSort.h"

#include "FormEdit.h"
#include "RConfig.h"
#include "RDialogButtons.h"
#include "RGroupBox.h"
#include "RHelp.h"
#include "RInterface.h"
#include "RMessages.h"
#include "RSort.h"
#include "RTypeNames.h"
#include "RUtilNumber.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimerEvent>

TFormSort* FormSort = nullptr;
TSortOptions TFormSort::fOptions;

namespace {

constexpr int kKeyEntries = 30;
constexpr int kKeyPreviewChars = 20;
constexpr Rint64 kFirstLineBytes = 16192;
constexpr int kRecordSizeHistory = 0;
constexpr int kKeyOffsetHistory = 1;
constexpr int kColumnHistory = 2;
const char* const kStringKeyNames[4] = {"Fixed Size String", "Fixed Size WString", "Null-Terminated String",
                                        "Null-Terminated WString"};
const char* const kDelimiterNames[6] = {"Comma ,", "Semicolon ;", "Tab", "Pipe |", "Space", "Custom"};

bool PositiveNumber(const QString& text)
{
    int status = 0;
    const Rint64 value = R_StringToInt(text.trimmed(), 1, &status, 0);
    return status == 0 && value > 0;
}

} // namespace

TFormSort::TFormSort(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    addAction(ActionHelp);
    ButtonSort = R_ReplaceDialogButtons(this, ButtonBox, QStringLiteral("&Sort"), &ButtonCancel, &ButtonHelp);
    ButtonSort->setAutoDefault(true);
    connect(ButtonBox, &QDialogButtonBox::clicked, this, &TFormSort::on_ButtonBox_clicked);
    connect(ActionHelp, &QAction::triggered, this, &TFormSort::on_ActionHelp_triggered);
    for (int t = 0; t < 10; ++t)
        ComboDataType->addItem(QString::fromLatin1(gTypeNames[t]));
    for (const char* name : kStringKeyNames)
        ComboDataType->addItem(QString::fromLatin1(name));
    for (const char* name : kDelimiterNames)
        ComboDelimiter->addItem(QString::fromLatin1(name));
    GroupOptions->SetExpandable(1);
    GroupOptions->SetExpanded(fOptions.fAdvancedExpanded, 1);
    if (fOptions.fDialogWidth > 0 && fOptions.fDialogHeight > 0)
        resize(fOptions.fDialogWidth, fOptions.fDialogHeight);

    connect(RadioText, &QRadioButton::clicked, this, &TFormSort::UpdateStates);
    connect(RadioBinary, &QRadioButton::clicked, this, &TFormSort::UpdateStates);
    connect(ComboDataType, &QComboBox::currentIndexChanged, this, &TFormSort::UpdateStates);
    for (QCheckBox* box : {CheckColumn, CheckDelimiter})
        connect(box, &QCheckBox::clicked, this, [this] {
            UpdateStates();
            FillKeys();
        });
    connect(ComboDelimiter, &QComboBox::currentIndexChanged, this, [this] {
        UpdateStates();
        FillKeys();
    });
    connect(EditDelimiter, &QLineEdit::textEdited, this, &TFormSort::FillKeys);
    connect(ComboColumn, &QComboBox::editTextChanged, this, &TFormSort::FillKeys);
}

TFormSort::~TFormSort()
{
    if (FormSort == this)
        FormSort = nullptr;
}

bool TFormSort::HasSelection() const
{
    return fDocument && fDocument->GetSelSize() > 0;
}

void TFormSort::Setup(TFormEdit* document)
{
    fDocument = document;
    if (gConfig) {
        gConfig->fSortHistories[kRecordSizeHistory].AddToCombo(ComboRecordSize, 0);
        gConfig->fSortHistories[kKeyOffsetHistory].AddToCombo(ComboKeyOffset, 0);
        gConfig->fSortHistories[kColumnHistory].AddToCombo(ComboColumn, 0);
    }
    const bool text = document && document->IsTextMode();
    RadioText->setChecked(text);
    RadioBinary->setChecked(!text);
    RadioUp->setChecked(fOptions.fDescending == 0);
    RadioDown->setChecked(fOptions.fDescending != 0);
    const bool selection = HasSelection();
    RadioFile->setEnabled(selection);
    RadioSelection->setEnabled(selection);
    RadioSelection->setChecked(selection && fOptions.fSortRange == 1);
    RadioFile->setChecked(!(selection && fOptions.fSortRange == 1));

    CheckMatchCase->setChecked(fOptions.fCaseSensitive != 0);
    CheckRemoveDuplicate->setChecked(fOptions.fRemoveDuplicates != 0);
    CheckRemoveEmpty->setChecked(fOptions.fRemoveEmptyLines != 0);
    CheckIgnoreWhitespace->setChecked(fOptions.fIgnoreLeadingSpace != 0);
    CheckNumericSort->setChecked(fOptions.fNumericSort != 0);
    CheckColumn->setChecked(fOptions.fUseColumn != 0);
    ComboColumn->setEditText(QString::number(fOptions.fStartColumn));
    CheckDelimiter->setChecked(fOptions.fUseDelimiter != 0);
    {
        const QSignalBlocker blocker(ComboDelimiter);
        ComboDelimiter->setCurrentIndex(std::clamp(fOptions.fDelimiterType, 0, 5));
    }
    EditDelimiter->setText(fOptions.fCustomDelimiter);
    CheckQuotes->setChecked(fOptions.fHandleQuotes != 0);
    ComboRecordSize->setEditText(fOptions.fRecordSize);
    {
        const QSignalBlocker blocker(ComboDataType);
        ComboDataType->setCurrentIndex(std::clamp(fOptions.fKeyType, 0, TSortOptions::kKeyTypeCount - 1));
    }
    EditDataTypeSize->setText(fOptions.fKeySize);
    ComboKeyOffset->setEditText(fOptions.fKeyOffset);
    FillKeys();
    ComboKey->setCurrentIndex(std::clamp(fOptions.fKeyField, 0, kKeyEntries - 1));
    UpdateStates();
    if (fTimer)
        killTimer(fTimer);
    fTimer = startTimer(10);
}

TSortOptions TFormSort::GetOptions() const
{
    TSortOptions options = fOptions;
    if (!HasSelection())
        options.fSortRange = 0;
    return options;
}

bool TFormSort::IsFixedString() const
{
    const int type = ComboDataType->currentIndex();
    return type == TSortOptions::kKeyFixedString || type == TSortOptions::kKeyFixedWString;
}

void TFormSort::UpdateStates()
{
    const bool binary = RadioBinary->isChecked();
    StackOptions->setCurrentIndex(binary ? 1 : 0);
    ComboColumn->setEnabled(CheckColumn->isChecked());
    const bool delimiter = CheckDelimiter->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(ComboDelimiter), static_cast<QWidget*>(EditDelimiter),
                            static_cast<QWidget*>(LabelKey), static_cast<QWidget*>(ComboKey)})
        widget->setEnabled(delimiter);
    EditDelimiter->setVisible(ComboDelimiter->currentIndex() == 5);
    EditDataTypeSize->setVisible(IsFixedString());
    LabelDataTypeSize->setVisible(IsFixedString());
    GroupOptions->setVisible(!binary);
}

void TFormSort::FillKeys()
{
    QStringList fields;
    if (fDocument && CheckDelimiter->isChecked()) {
        QString line;
        fDocument->ReadLine(0, &line, kFirstLineBytes);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        bool columnOk = false;
        const int column = ComboColumn->currentText().toInt(&columnOk);
        if (CheckColumn->isChecked() && columnOk && column >= 2) {
            const int tab = fDocument->GetInterface() ? fDocument->GetInterface()->fTabSize : 4;
            line = RSort::CutStringAtColumn(line, column, tab);
        }
        RSort::ParseDelimiter(line, ComboDelimiter->currentIndex(), EditDelimiter->text(), 0,
                              CheckQuotes->isChecked() ? 1 : 0, &fields);
    }
    const int current = ComboKey->currentIndex();
    const QSignalBlocker blocker(ComboKey);
    ComboKey->clear();
    int widest = 0;
    const QFontMetrics metrics(ComboKey->font());
    for (int n = 1; n <= kKeyEntries; ++n) {
        QString entry = QString::number(n);
        if (n - 1 < fields.size()) {
            QString field = fields[n - 1];
            if (field.size() > kKeyPreviewChars)
                field = field.left(kKeyPreviewChars) + QStringLiteral("...");
            entry += QStringLiteral(" (") + field + QStringLiteral(")");
        }
        ComboKey->addItem(entry);
        widest = std::max(widest, metrics.horizontalAdvance(entry));
    }
    ComboKey->setMinimumWidth(widest > 300 ? 340 : widest + 40);
    if (current >= 0)
        ComboKey->setCurrentIndex(current);
}

int TFormSort::ValidateInput()
{
    if (RadioText->isChecked()) {
        if (!fDocument || !fDocument->HasLineIndex()) {
            R_ShowError(QStringLiteral("Could not sort text lines. File must be displaying data in text mode."));
            RadioText->setFocus();
            return -1;
        }
        if (CheckColumn->isChecked() && !PositiveNumber(ComboColumn->currentText())) {
            R_ShowError(QStringLiteral("Enter a Column number greater than zero."));
            ComboColumn->setFocus();
            return -1;
        }
        if (CheckDelimiter->isChecked() && ComboDelimiter->currentIndex() == 5 && EditDelimiter->text().isEmpty()) {
            R_ShowError(QStringLiteral("Enter a custom delimiter."));
            EditDelimiter->setFocus();
            return -1;
        }
        return 0;
    }
    if (!PositiveNumber(ComboRecordSize->currentText())) {
        R_ShowError(QStringLiteral("Invalid Record Size."));
        ComboRecordSize->setFocus();
        return -1;
    }
    if (IsFixedString() && !PositiveNumber(EditDataTypeSize->text())) {
        R_ShowError(QStringLiteral("Invalid String length value."));
        EditDataTypeSize->setFocus();
        return -1;
    }
    int status = 0;
    R_StringToInt(ComboKeyOffset->currentText().trimmed(), 1, &status, 1);
    if (status != 0) {
        R_ShowError(QStringLiteral("Invalid Key Offset value."));
        ComboKeyOffset->setFocus();
        return -1;
    }
    return 0;
}

void TFormSort::StoreInput(TSortOptions* options)
{
    options->fBinaryRecords = RadioBinary->isChecked() ? 1 : 0;
    options->fDescending = RadioDown->isChecked() ? 1 : 0;
    if (HasSelection())
        options->fSortRange = RadioSelection->isChecked() ? 1 : 0;
    options->fCaseSensitive = CheckMatchCase->isChecked() ? 1 : 0;
    options->fRemoveDuplicates = CheckRemoveDuplicate->isChecked() ? 1 : 0;
    options->fRemoveEmptyLines = CheckRemoveEmpty->isChecked() ? 1 : 0;
    options->fIgnoreLeadingSpace = CheckIgnoreWhitespace->isChecked() ? 1 : 0;
    options->fNumericSort = CheckNumericSort->isChecked() ? 1 : 0;
    options->fUseColumn = CheckColumn->isChecked() ? 1 : 0;
    bool ok = false;
    const int column = ComboColumn->currentText().trimmed().toInt(&ok, 10);
    options->fStartColumn = ok ? column : 0;
    options->fUseDelimiter = CheckDelimiter->isChecked() ? 1 : 0;
    options->fDelimiterType = ComboDelimiter->currentIndex();
    options->fCustomDelimiter = EditDelimiter->text();
    if (CheckDelimiter->isChecked())
        options->fKeyField = ComboKey->currentIndex();
    options->fHandleQuotes = CheckQuotes->isChecked() ? 1 : 0;
    options->fRecordSize = ComboRecordSize->currentText().trimmed();
    options->fKeyType = ComboDataType->currentIndex();
    options->fKeySize = EditDataTypeSize->text().trimmed();
    options->fKeyOffset = ComboKeyOffset->currentText().trimmed();
    if (!gConfig)
        return;
    if (options->fBinaryRecords) {
        gConfig->fSortHistories[kRecordSizeHistory].Add(options->fRecordSize);
        gConfig->fSortHistories[kKeyOffsetHistory].Add(options->fKeyOffset);
    } else if (options->fUseColumn) {
        gConfig->fSortHistories[kColumnHistory].Add(ComboColumn->currentText().trimmed());
    }
}

void TFormSort::on_ButtonBox_clicked(QAbstractButton* button)
{
    if (button == ButtonSort) {
        if (ValidateInput() < 0)
            return;
        StoreInput(&fOptions);
        accept();
    } else if (button == ButtonCancel) {
        reject();
    } else if (button == ButtonHelp) {
        on_ActionHelp_triggered();
    }
}

void TFormSort::on_ActionHelp_triggered()
{
    RHelp::ShowTopic("Sort", nullptr);
}

void TFormSort::StoreOptions()
{
    if (fFirstShow)
        return;
    fOptions.fDialogWidth = width();
    fOptions.fDialogHeight = height();
    fOptions.fAdvancedExpanded = GroupOptions->expanded;
}

void TFormSort::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (fFirstShow) {
        GroupOptions->SetExpanded(fOptions.fAdvancedExpanded, 1);
        fFirstShow = false;
    }
    ButtonSort->setFocus(Qt::OtherFocusReason);
}

void TFormSort::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != fTimer)
        return QDialog::timerEvent(event);
    killTimer(fTimer);
    fTimer = 0;
    if (layout()) {
        layout()->activate();
        resize(width(), std::max(layout()->heightForWidth(width()), layout()->sizeHint().height()));
    }
}

int TFormSort::ReadOptions(FILE* file, int version)
{
    return fOptions.ReadOptions(file, version);
}

int TFormSort::WriteOptions(FILE* file, int version)
{
    if (FormSort)
        FormSort->StoreOptions();
    return fOptions.WriteOptions(file, version);
}
