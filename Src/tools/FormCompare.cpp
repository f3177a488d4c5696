#include "FormCompare.h"

#include "FormEdit.h"
#include "RCompare.h"
#include "RCompareHost.h"
#include "RCompareVersions.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileDialog.h"
#include "RMessages.h"
#include "RSettingsStream.h"
#include "RUtilFile.h"
#include "RUtilNumber.h"
#include "RWindowPlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <algorithm>
#include <limits>
#include <map>

TFormCompare* FormCompare = nullptr;

QString TFormCompare::fFileA;
QString TFormCompare::fFileB;
int TFormCompare::fMatchCase = 1;
int TFormCompare::fIgnoreWhitespace = 1;
int TFormCompare::fCompareType = kBinary;
QString TFormCompare::fMatchLength = QStringLiteral("8");
QString TFormCompare::fLookahead = QStringLiteral("10000");
QString TFormCompare::fQuickMatch = QStringLiteral("512");
QString TFormCompare::fMaxOutputRows;
int TFormCompare::fTile = kTileHorizontally;
int TFormCompare::fSynchronize = 0;
int TFormCompare::fSynchronizeTemplate = 0;
int TFormCompare::fSynchronizeNotices = 0;
int TFormCompare::fLimitA = 0;
int TFormCompare::fLimitB = 0;
QString TFormCompare::fStartA;
QString TFormCompare::fSizeA;
QString TFormCompare::fStartB;
QString TFormCompare::fSizeB;
int TFormCompare::fFormWidth = 0;
int TFormCompare::fFormHeight = 0;
int TFormCompare::fExpanded = 0;

namespace {

const QLatin1String kSeparator("--------");
const QLatin1String kRepositoryPrefix("Repository:");
// Blocks up to this version keep the older order of the scrolling options and no row limit.
constexpr int kLastVersionWithoutMaxRows = 13018;
constexpr int kLastVersionWithoutTemplateScrolling = 85;
constexpr int kNoticeLimit = 2;

Rint64 ReadNumber(const QString& text, int* status = nullptr)
{
    int local = 0;
    const Rint64 value = R_StringToInt(text.trimmed(), 1, &local);
    if (status)
        *status = local;
    return local == 0 ? value : 0;
}

// A value cut to 32 bits would tune the comparison to something nobody entered.
int ReadNumber32(const QString& text)
{
    const Rint64 value = ReadNumber(text);
    return value < 0 || value > std::numeric_limits<int>::max() ? 0 : int(value);
}

// The document windows of open document files, by file, in the order the file lists them.
std::map<QString, std::vector<TFormEdit*>> OpenDocuments()
{
    std::map<QString, std::vector<TFormEdit*>> files;
    std::vector<RFile*> seen;
    for (TFormEdit* edit : gEditList) {
        RFile* file = edit->GetFile();
        if (!file || file->GetType() != RFile::kDocument || std::find(seen.begin(), seen.end(), file) != seen.end())
            continue;
        seen.push_back(file);
        std::vector<TFormEdit*>& windows = files[file->GetName()];
        for (RFileViewBase* view : file->GetViews())
            if (auto* window = dynamic_cast<TFormEdit*>(view))
                windows.push_back(window);
    }
    return files;
}

// The combo entry of a document: its file name, with ":n" when the file shows in more than one window.
QString EntryName(TFormEdit* document)
{
    RFile* file = document->GetFile();
    const std::vector<RFileViewBase*> views = file->GetViews();
    int windows = 0;
    int number = 0;
    for (RFileViewBase* view : views)
        if (auto* window = dynamic_cast<TFormEdit*>(view)) {
            ++windows;
            if (window == document)
                number = windows;
        }
    return windows > 1 ? file->GetName() + QLatin1Char(':') + QString::number(number) : file->GetName();
}

bool IsNumberAtLeast(const QString& text, Rint64 least)
{
    int status = 0;
    const Rint64 value = ReadNumber(text, &status);
    return status == 0 && value >= least;
}

} // namespace

TFormCompare::TFormCompare(QWidget* parent, Qt::WindowFlags flags) : RToolDialog(parent, flags)
{
    setupUi(this);
    if (fMaxOutputRows.isEmpty())
        fMaxOutputRows = QString::number(RCompare::kDefaultMaxRecords);
    SetupToolFrame(ButtonBox, QStringLiteral("Compa&re"), ActionHelp, GroupOptions, fExpanded, fFormWidth, fFormHeight,
                   "Compare");
    connect(ButtonBrowseA, &QToolButton::clicked, this, [this] { BrowseForFile(0); });
    connect(ButtonBrowseB, &QToolButton::clicked, this, [this] { BrowseForFile(1); });
    connect(ButtonSelectionA, &QPushButton::clicked, this,
            [this] { GrabSelection(ComboFileA->currentText(), QStringLiteral("A"), EditStartA, EditSizeA); });
    connect(ButtonSelectionB, &QPushButton::clicked, this,
            [this] { GrabSelection(ComboFileB->currentText(), QStringLiteral("B"), EditStartB, EditSizeB); });
    connect(CheckLimitA, &QCheckBox::toggled, this, &TFormCompare::SetEnabledStates);
    connect(CheckLimitB, &QCheckBox::toggled, this, &TFormCompare::SetEnabledStates);
}

TFormCompare::~TFormCompare()
{
    if (FormCompare == this)
        FormCompare = nullptr;
}

int TFormCompare::GetDefaultLookahead()
{
    return ReadNumber32(fLookahead);
}

int TFormCompare::GetDefaultMatchLength()
{
    return ReadNumber32(fMatchLength);
}

int TFormCompare::GetDefaultQuickMatch()
{
    return ReadNumber32(fQuickMatch);
}

Rint64 TFormCompare::GetDefaultMaxOutputRows()
{
    return ReadNumber(fMaxOutputRows);
}

QString TFormCompare::GetRepositoryFilename(int index)
{
    RCompareVersions* versions = R_GetCompareVersions();
    return index < 0 || !versions ? QString() : versions->GetRepositoryFilename(index);
}

void TFormCompare::Setup(const QString& fileA, const QString& fileB, int repositoryA, int repositoryB)
{
    FillCombo(ComboFileA, repositoryA != -1 ? repositoryA : repositoryB);
    FillCombo(ComboFileB, repositoryB != -1 ? repositoryB : repositoryA);

    QString nameA = fileA;
    QString nameB = fileB;
    if (repositoryA != -1 && !GetRepositoryFilename(repositoryA).isEmpty())
        nameA = GetRepositoryFilename(repositoryA);
    if (repositoryB != -1 && !GetRepositoryFilename(repositoryB).isEmpty())
        nameB = GetRepositoryFilename(repositoryB);

    const auto* last = gEdit ? dynamic_cast<const RCompare*>(gEdit->GetCompare()) : nullptr;
    const QString active = gEdit ? gEdit->GetFilename() : QString();
    if (nameA.isEmpty() && nameB.isEmpty() && last && last->GetNumRecords() > 0 &&
        (last->GetFileName(0) == active || last->GetFileName(1) == active)) {
        TFormEdit* a = last->GetDocument(0);
        TFormEdit* b = last->GetDocument(1);
        nameA = a ? EntryName(a) : last->GetFileName(0);
        nameB = b ? EntryName(b) : last->GetFileName(1);
    } else {
        int documents = 0;
        TFormEdit* other = nullptr;
        for (const auto& [name, windows] : OpenDocuments())
            for (TFormEdit* window : windows) {
                ++documents;
                if (window != gEdit)
                    other = window;
            }
        if (documents == 2 && nameB.isEmpty() && gEdit && other) {
            if (nameA.isEmpty())
                nameA = EntryName(gEdit);
            nameB = EntryName(other);
        } else {
            if (nameA.isEmpty())
                nameA = gEdit ? EntryName(gEdit) : fFileA;
            if (nameB.isEmpty())
                nameB = fFileB;
        }
    }
    ComboFileA->setEditText(nameA);
    ComboFileB->setEditText(nameB);

    RadioText->setChecked(fCompareType == kText);
    RadioBinary->setChecked(fCompareType == kBinary);
    RadioByteByByte->setChecked(fCompareType != kText && fCompareType != kBinary);
    CheckMatchCase->setChecked(fMatchCase != 0);
    CheckIgnoreWhitespace->setChecked(fIgnoreWhitespace != 0);
    CheckSynchronize->setChecked(fSynchronize != 0);
    CheckSynchronizeTemplate->setChecked(fSynchronizeTemplate != 0);
    RadioTileHorizontally->setChecked(fTile == kTileHorizontally);
    RadioTileVertically->setChecked(fTile == kTileVertically);
    RadioNoTile->setChecked(fTile != kTileHorizontally && fTile != kTileVertically);
    EditLookahead->setText(fLookahead);
    EditMatchLength->setText(fMatchLength);
    EditQuickMatch->setText(fQuickMatch);
    EditMaxOutputRows->setText(fMaxOutputRows);
    CheckLimitA->setChecked(fLimitA != 0);
    CheckLimitB->setChecked(fLimitB != 0);
    EditStartA->setText(fStartA);
    EditSizeA->setText(fSizeA);
    EditStartB->setText(fStartB);
    EditSizeB->setText(fSizeB);
    SetEnabledStates();
    // Text comparison and whitespace are not offered.
    RadioText->hide();
    CheckIgnoreWhitespace->hide();
}

void TFormCompare::SetEnabledStates()
{
    for (QWidget* widget : {static_cast<QWidget*>(EditStartA), static_cast<QWidget*>(EditSizeA),
                            static_cast<QWidget*>(LabelStartA), static_cast<QWidget*>(LabelSizeA)})
        widget->setEnabled(CheckLimitA->isChecked());
    for (QWidget* widget : {static_cast<QWidget*>(EditStartB), static_cast<QWidget*>(EditSizeB),
                            static_cast<QWidget*>(LabelStartB), static_cast<QWidget*>(LabelSizeB)})
        widget->setEnabled(CheckLimitB->isChecked());
}

void TFormCompare::FillCombo(QComboBox* combo, int repositoryIndex)
{
    const QString text = combo->currentText();
    combo->clear();
    if (RCompareVersions* versions = R_GetCompareVersions(); versions && repositoryIndex >= 0) {
        const QStringList names = versions->GetVersionNames(repositoryIndex);
        combo->addItems(names);
        if (!names.isEmpty())
            combo->addItem(kSeparator);
    }
    // std::map orders the names case-sensitively.
    const auto documents = OpenDocuments();
    for (const auto& [name, windows] : documents) {
        if (windows.size() <= 1) {
            combo->addItem(name);
            continue;
        }
        for (size_t i = 0; i < windows.size(); ++i)
            combo->addItem(name + QLatin1Char(':') + QString::number(i + 1));
    }
    combo->addItem(kSeparator);
    if (RCompareHost* host = R_GetCompareHost())
        for (const QString& recent : host->GetRecentFiles())
            if (documents.find(recent) == documents.end())
                combo->addItem(recent);
    combo->setEditText(text);
}

TFormEdit* TFormCompare::LocateFile(QString& name, bool open, bool)
{
    bool readOnly = false;
    if (name.startsWith(kRepositoryPrefix)) {
        RCompareVersions* versions = R_GetCompareVersions();
        const QString path = versions ? versions->FetchVersion(name) : QString();
        if (path.isEmpty())
            return nullptr;
        name = path;
        readOnly = true;
    }
    // "name:n": the file's n-th window.
    int window = -1;
    const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && colon >= name.size() - 2 && colon + 1 < name.size()) {
        bool ok = false;
        const int number = name.mid(colon + 1).toInt(&ok);
        if (ok && number > 0) {
            window = number - 1;
            name = name.left(colon);
        }
    }
    const auto documents = OpenDocuments();
    const auto found = documents.find(name);
    if (gEdit && gEdit->GetFile() && gEdit->GetFile()->GetName() == name && found != documents.end()) {
        const std::vector<TFormEdit*>& windows = found->second;
        const auto at = std::find(windows.begin(), windows.end(), gEdit);
        if (window < 0 || (at != windows.end() && at - windows.begin() == window))
            return gEdit;
    }
    if (found != documents.end() && !found->second.empty()) {
        const std::vector<TFormEdit*>& windows = found->second;
        return window >= 0 && window < int(windows.size()) ? windows[size_t(window)] : windows.front();
    }
    if (!open)
        return nullptr;
    RCompareHost* host = R_GetCompareHost();
    return host ? host->OpenCompareFile(name, readOnly) : nullptr;
}

void TFormCompare::BrowseForFile(int which)
{
    RCompareHost* host = R_GetCompareHost();
    const QString title = which == 0 ? QStringLiteral("Select File A") : QStringLiteral("Select File B");
    const QString name = RFileDialog::getOpenFileName(this, title, host ? host->GetOpenDirectory() : QString(),
                                                      host ? host->GetOpenFilter() : QString());
    if (name.isEmpty())
        return;
    (which == 0 ? ComboFileA : ComboFileB)->setEditText(QDir::toNativeSeparators(name));
    const QString directory = QFileInfo(name).absolutePath();
    if (host && QFileInfo(directory).isDir())
        host->SetOpenDirectory(directory);
}

void TFormCompare::GrabSelection(const QString& fileName, const QString& letter, QLineEdit* startEdit,
                                 QLineEdit* sizeEdit)
{
    startEdit->clear();
    sizeEdit->clear();
    const QString head = QStringLiteral("Could not get selection from file ") + letter;
    if (fileName.trimmed().isEmpty()) {
        R_ShowError(head + QStringLiteral(" since no file name was given."));
        return;
    }
    QString name = fileName.trimmed();
    TFormEdit* document = name.startsWith(kRepositoryPrefix) ? nullptr : LocateFile(name, false, false);
    if (!document) {
        R_ShowError(head + QStringLiteral(" since the file was not currently open."));
        return;
    }
    if (document->GetSelSize() <= 0) {
        R_ShowError(head + QStringLiteral(" since no bytes were selected."));
        return;
    }
    // Decimal, octal and line addresses are read as decimal; the others show hexadecimal.
    const int type = document->GetMainEditor()->GetAddressType();
    const int format = type == 1 || type == 3 || type == 4 || type == 6 ? 1 : 2;
    startEdit->setText(R_IntToString(document->GetVirtualSelStart(), format, 1));
    sizeEdit->setText(R_IntToString(document->GetSelSize(), format, 1));
}

int TFormCompare::ValidateInput()
{
    auto fail = [](const char* message, QWidget* field) {
        R_ShowError(QString::fromLatin1(message));
        field->setFocus();
        return -1;
    };
    auto exists = [this](const QString& text) {
        QString name = text;
        return LocateFile(name, false, false) != nullptr || R_ExtendedFileExists(text);
    };
    const QString fileA = ComboFileA->currentText().trimmed();
    const QString fileB = ComboFileB->currentText().trimmed();
    if (fileA.isEmpty())
        return fail("Please enter file A.", ComboFileA);
    if (!exists(fileA))
        return fail("File A does not exist.", ComboFileA);
    if (fileB.isEmpty())
        return fail("Please enter file B.", ComboFileB);
    if (!exists(fileB))
        return fail("File B does not exist.", ComboFileB);
    if (!IsNumberAtLeast(EditMatchLength->text(), 1))
        return fail("Invalid Min Match Length value.", EditMatchLength);
    if (!IsNumberAtLeast(EditLookahead->text(), 0))
        return fail("Invalid Max Look-a-head value.", EditLookahead);
    if (!IsNumberAtLeast(EditQuickMatch->text(), 1))
        return fail("Invalid Quick Match value.", EditQuickMatch);
    if (!IsNumberAtLeast(EditMaxOutputRows->text(), 1))
        return fail("Invalid Max Output Rows value.", EditMaxOutputRows);
    if (CheckLimitA->isChecked()) {
        if (!IsNumberAtLeast(EditStartA->text(), 0))
            return fail("Invalid limit start for file A.", EditStartA);
        if (!EditSizeA->text().trimmed().isEmpty() && !IsNumberAtLeast(EditSizeA->text(), 1))
            return fail("Invalid limit size for file A.", EditSizeA);
    }
    if (CheckLimitB->isChecked()) {
        if (!IsNumberAtLeast(EditStartB->text(), 0))
            return fail("Invalid limit start for file B.", EditStartB);
        if (!EditSizeB->text().trimmed().isEmpty() && !IsNumberAtLeast(EditSizeB->text(), 1))
            return fail("Invalid limit size for file B.", EditSizeB);
    }

    fFileA = fileA;
    fFileB = fileB;
    fMatchCase = CheckMatchCase->isChecked() ? 1 : 0;
    fSynchronize = CheckSynchronize->isChecked() ? 1 : 0;
    fSynchronizeTemplate = CheckSynchronizeTemplate->isChecked() ? 1 : 0;
    fCompareType = RadioText->isChecked() ? kText : RadioBinary->isChecked() ? kBinary : kByteByByte;
    fLookahead = EditLookahead->text();
    fMatchLength = EditMatchLength->text();
    fQuickMatch = EditQuickMatch->text();
    fMaxOutputRows = EditMaxOutputRows->text();
    fTile = RadioTileHorizontally->isChecked() ? kTileHorizontally
            : RadioTileVertically->isChecked() ? kTileVertically
                                               : kNoTile;
    fLimitA = CheckLimitA->isChecked() ? 1 : 0;
    fLimitB = CheckLimitB->isChecked() ? 1 : 0;
    fStartA = EditStartA->text();
    fSizeA = EditSizeA->text();
    fStartB = EditStartB->text();
    fSizeB = EditSizeB->text();
    return 0;
}

void TFormCompare::PerformAccept()
{
    if (ValidateInput() == 0)
        accept();
}

void TFormCompare::showEvent(QShowEvent* event)
{
    RToolDialog::showEvent(event);
    R_SetDialogDisplayPosition(this);
    ButtonOK->setFocus();
}

void TFormCompare::PerformComparison()
{
    const Rint64 startA = fLimitA ? ReadNumber(fStartA) : 0;
    const Rint64 sizeA = fLimitA && !fSizeA.trimmed().isEmpty() ? ReadNumber(fSizeA) : -1;
    const Rint64 startB = fLimitB ? ReadNumber(fStartB) : 0;
    const Rint64 sizeB = fLimitB && !fSizeB.trimmed().isEmpty() ? ReadNumber(fSizeB) : -1;
    PerformComparison(fCompareType, fFileA, fFileB, startA, sizeA, startB, sizeB, ReadNumber(fLookahead),
                      ReadNumber(fMatchLength), ReadNumber(fQuickMatch), fMatchCase, fSynchronize, fSynchronizeTemplate,
                      ReadNumber(fMaxOutputRows));
}

int TFormCompare::ConvertLimits(TFormEdit* document, const char* letter, Rint64* start, Rint64* size)
{
    const Rint64 dataSize = document->GetDataSize();
    if (*start != 0 || *size != -1)
        *start = document->VirtualToLocalAddress(*start);
    if (*size == -1)
        *size = dataSize - *start;
    // A start past the end leaves nothing to compare, whatever the size says.
    if (*start < 0 || *start > dataSize || *size < 0 || *start + *size > dataSize) {
        R_ShowError(QStringLiteral("Comparison limits for file ") + QLatin1String(letter) +
                    QStringLiteral(" were beyond the end of the file."));
        return -1;
    }
    return 0;
}

void TFormCompare::PerformComparison(int type, const QString& fileA, const QString& fileB, Rint64 startA, Rint64 sizeA,
                                     Rint64 startB, Rint64 sizeB, Rint64 lookahead, Rint64 matchLength,
                                     Rint64 quickMatch, int matchCase, int synchronizeScrolling,
                                     int synchronizeTemplateScrolling, Rint64 maxOutputRows)
{
    RCompareHost* host = R_GetCompareHost();
    const bool tile = fTile != kNoTile;
    QString nameA = fileA;
    QString nameB = fileB;
    TFormEdit* a = LocateFile(nameA, true, tile);
    if (!a)
        return;
    TFormEdit* b = LocateFile(nameB, true, tile);
    if (!b)
        return;
    if (ConvertLimits(a, "A", &startA, &sizeA) != 0 || ConvertLimits(b, "B", &startB, &sizeB) != 0)
        return;

    // Two ranges of one document compare against a second window of it.
    if (a == b && (startA != startB || sizeA != sizeB)) {
        TFormEdit* second = nullptr;
        for (RFileViewBase* view : a->GetFile()->GetViews())
            if (auto* window = dynamic_cast<TFormEdit*>(view); window && window != a && !second)
                second = window;
        if (!second && host)
            second = host->CreateSecondWindow(a);
        if (!second)
            return;
        b = second;
    }

    a->ClearCompareRanges();
    auto* compare = dynamic_cast<RCompare*>(a->CreateCompareRanges());
    if (!compare)
        return;
    if (b != a && b->GetCompare() && b->GetCompare() != compare) {
        // B's own comparison had no other holder left once cleared.
        RCompareRanges* old = b->GetCompare();
        b->ClearCompareRanges();
        b->SetCompare(nullptr);
        for (int slot = 0; slot < 2; ++slot)
            if (old->GetDocument(slot) == b)
                old->SetDocument(slot, nullptr);
        if (!old->GetDocument(0) && !old->GetDocument(1))
            delete old;
    }
    b->SetCompare(compare);

    R_ShowStatusMessage(QStringLiteral("Comparing files... (press Esc to cancel)"));
    int result = 0;
    try {
        result =
            compare->CompareFiles(type == kBinary ? RCompare::kSynchronize : RCompare::kSimple, a, b, startA, sizeA,
                                  startB, sizeB, lookahead, matchLength, quickMatch, matchCase ? 0 : 1, maxOutputRows);
    } catch (...) {
        R_ShowError(QStringLiteral("An internal error occurred performing the comparison."));
        result = RCompare::kErrorMemory;
        compare->Clear();
    }

    if (result < 0) {
        R_ClearStatusMessage();
        const char* message = nullptr;
        switch (result) {
        case RCompare::kErrorRead:
            message = "Error reading from files.";
            break;
        case RCompare::kErrorRecordLimit:
            message = "Too many differences found. Increase maximum output rows or use simple comparison.";
            break;
        case RCompare::kErrorLimits:
            message = "Improper limits on file comparison.";
            break;
        case RCompare::kErrorNesting:
            message = "Too many differences found. Increase the minimum match length.";
            break;
        default:
            break;
        }
        if (message)
            R_ShowError(QString::fromLatin1(message));
        if (result != RCompare::kErrorRecordLimit)
            a->ClearCompareRanges();
        emit RefreshOutput(kOutputCompare, 1);
        emit a->onInvalidateAll(1);
        if (b != a)
            emit b->onInvalidateAll(1);
        if (host)
            host->UpdateClearActions();
        return;
    }

    emit RefreshOutput(kOutputCompare, 1);
    R_ClearStatusMessage();
    if (compare->GetLookaheadReached())
        R_ShowStatusWarning(QStringLiteral("Max look-a-head reached. Too many differences between files."));
    emit ShowOutput(kOutputCompare);

    if (host) {
        if (fTile == kNoTile) {
            if (gEdit != a && gEdit != b)
                host->SelectDocument(a);
        } else {
            host->TileDocuments(a, b != a ? b : nullptr, fTile == kTileHorizontally);
        }
        if (synchronizeScrolling) {
            if (!host->GetSynchronize())
                host->SetSynchronize(1);
            if (fSynchronizeNotices < kNoticeLimit) {
                ++fSynchronizeNotices;
                R_ShowInfo(QStringLiteral("To disable synchronized scrolling, click the 'Window > Synchronize "
                                          "Scrolling' menu option."));
            }
        }
        if (synchronizeTemplateScrolling && !host->GetSynchronizeTemplate())
            host->SetSynchronizeTemplate(1);
    }
    emit a->onInvalidateAll(1);
    if (b != a)
        emit b->onInvalidateAll(1);
    if (host)
        host->UpdateClearActions();
}

int TFormCompare::ReadOptions(FILE* file, int version)
{
    int ok = R_ReadString(&fFileA, file) && R_ReadString(&fFileB, file) && R_ReadInt(&fMatchCase, file) &&
             R_ReadInt(&fIgnoreWhitespace, file) && R_ReadInt(&fCompareType, file) &&
             R_ReadString(&fMatchLength, file) && R_ReadString(&fLookahead, file) && R_ReadString(&fQuickMatch, file);
    if (version > kLastVersionWithoutMaxRows) {
        ok = ok && R_ReadString(&fMaxOutputRows, file) && R_ReadInt(&fTile, file) && R_ReadInt(&fSynchronize, file) &&
             R_ReadInt(&fSynchronizeTemplate, file);
    } else {
        ok = ok && R_ReadInt(&fTile, file) && R_ReadInt(&fSynchronize, file);
        if (version > kLastVersionWithoutTemplateScrolling)
            ok = ok && R_ReadInt(&fSynchronizeTemplate, file);
    }
    ok = ok && R_ReadInt(&fSynchronizeNotices, file) && R_ReadInt(&fLimitA, file) && R_ReadInt(&fLimitB, file) &&
         R_ReadString(&fStartA, file) && R_ReadString(&fSizeA, file) && R_ReadString(&fStartB, file) &&
         R_ReadString(&fSizeB, file) && R_ReadInt(&fFormWidth, file) && R_ReadInt(&fFormHeight, file) &&
         R_ReadInt(&fExpanded, file);
    return ok ? 0 : -1;
}

int TFormCompare::WriteOptions(FILE* file, int)
{
    if (FormCompare) {
        const QRect frame = FormCompare->frameGeometry();
        fFormWidth = frame.right() - frame.left() + 1;
        fFormHeight = frame.bottom() - frame.top() + 1;
        fExpanded = FormCompare->IsOptionsExpanded();
    }
    const int ok = R_WriteString(fFileA, file) && R_WriteString(fFileB, file) && R_WriteInt(fMatchCase, file) &&
                   R_WriteInt(fIgnoreWhitespace, file) && R_WriteInt(fCompareType, file) &&
                   R_WriteString(fMatchLength, file) && R_WriteString(fLookahead, file) &&
                   R_WriteString(fQuickMatch, file) && R_WriteString(fMaxOutputRows, file) && R_WriteInt(fTile, file) &&
                   R_WriteInt(fSynchronize, file) && R_WriteInt(fSynchronizeTemplate, file) &&
                   R_WriteInt(fSynchronizeNotices, file) && R_WriteInt(fLimitA, file) && R_WriteInt(fLimitB, file) &&
                   R_WriteString(fStartA, file) && R_WriteString(fSizeA, file) && R_WriteString(fStartB, file) &&
                   R_WriteString(fSizeB, file) && R_WriteInt(fFormWidth, file) && R_WriteInt(fFormHeight, file) &&
                   R_WriteInt(fExpanded, file);
    return ok ? 0 : -1;
}
