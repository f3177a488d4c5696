#include "FormEdit.h"

#include "FormAddBookmark.h"
#include "FormMiniMapOptions.h"
#include "RBreakpoints.h"
#include "RCharCodec.h"
#include "RChecksumPass.h"
#include "RCompareRanges.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDockHeader.h"
#include "RDocumentFindThread.h"
#include "RDocumentFrameLink.h"
#include "RDocumentSymbols.h"
#include "RDocumentSyntax.h"
#include "RDocumentWorker.h"
#include "REditZyq.h"
#include "RExportPass.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RHighlight.h"
#include "RHighlightWorker.h"
#include "RHistogramResults.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RMainThreadCall.h"
#include "RMessages.h"
#include "RMiniMap.h"
#include "RProgress.h"
#include "RRangeList.h"
#include "RScrollAreaZyq.h"
#include "RSettings.h"
#include "RSplitterButton.h"
#include "RSplitterHandle.h"
#include "RTemplateGrid.h"
#include "RTemplateGridTable.h"
#include "RToolButton.h"
#include "RUndoStack.h"
#include "RUtilCharBuffer.h"
#include "RUtilFile.h"
#include "RUtilText.h"
#include "RVariant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QReadWriteLock>
#include <QScrollBar>
#include <QThread>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

TFormEdit* gEdit = nullptr;
QList<TFormEdit*> gEditList;

int TFormEdit::fColWidths[7] = {210, 120, 80, 80, 95, 62, 210};
int TFormEdit::fDisplayFormats[7] = {10001, 0, 2, 2, 0, -1, -1};
int TFormEdit::fStartAddressesType = 0;
int TFormEdit::fSelectByCells = 0;
int TFormEdit::fMouseWheelSelects = 0;

namespace {

// The character set id of UTF-8.
constexpr int kCharSetUtf8 = 20;

std::mutex sEditListLock;

std::vector<RDocumentLink*> OpenDocuments()
{
    const std::lock_guard<std::mutex> lock(sEditListLock);
    std::vector<RDocumentLink*> documents;
    documents.reserve(size_t(gEditList.size()));
    for (TFormEdit* edit : gEditList)
        documents.push_back(edit);
    return documents;
}

RDocumentLink* ActiveDocument()
{
    return gEdit;
}

// The open-document providers of the interpreter answer from the document list once a document exists.
void InstallDocumentProviders()
{
    static const bool installed = [] {
        R_SetDocumentListProvider(&OpenDocuments);
        R_SetActiveDocumentProvider(&ActiveDocument);
        return true;
    }();
    (void)installed;
}

void ConnectHandle(QSplitter* splitter, TFormEdit* receiver, void (TFormEdit::*slot)())
{
    if (splitter->count() < 2)
        return;
    if (auto* handle = qobject_cast<RSplitterHandle*>(splitter->handle(1)))
        QObject::connect(handle, &RSplitterHandle::doubleClicked, receiver, slot);
}

// A result object the document owns takes the place of the one it held, which is freed unless it is the same.
template <typename T> void ReplaceOwned(T*& slot, T* value)
{
    if (value != slot)
        delete slot;
    slot = value;
}

} // namespace

void R_EditListAppend(TFormEdit* edit)
{
    const std::lock_guard<std::mutex> lock(sEditListLock);
    gEditList.append(edit);
}

void R_EditListRemove(TFormEdit* edit)
{
    const std::lock_guard<std::mutex> lock(sEditListLock);
    gEditList.removeAll(edit);
}

TFormEdit::TFormEdit(QWidget* parent) : REditPage(parent)
{
    InstallDocumentProviders();

    // Form and locks.
    setupUi(this);
    fSyntaxLock = new QReadWriteLock();
    fSyntaxTreeLock = new QReadWriteLock();
    fSymbolLock = new QReadWriteLock();

    // Split view and template panel start collapsed.
    SplitterTop->setSizes({0, 100});
    SplitterBottom->setSizes({100, 0});
    for (QSplitter* splitter : {static_cast<QSplitter*>(SplitterTop), static_cast<QSplitter*>(SplitterBottom)}) {
        splitter->setOpaqueResize(true);
        splitter->setHandleWidth(3);
    }

    // Mini maps.
    for (RScrollAreaZyq* area : {ScrollArea, ScrollAreaTop}) {
        area->MiniMap->SetEditor(area->Editor);
        area->SplitterMiniMap->setHandleWidth(1);
        area->SplitterMiniMap->setAutoFillBackground(true);
    }

    // Template panel: the results layer's grid when it is installed, else the form's plain table.
    DockHeader->setText(tr("Template Results"));
    if (RTemplateGridFactory factory = R_GetTemplateGridFactory()) {
        fGrid.reset(factory(ScrollAreaBottom));
        RTableView* view = fGrid->GetView();
        view->setObjectName(QStringLiteral("GridAuto"));
        delete vboxLayout->replaceWidget(GridAuto, view);
        delete GridAuto;
        GridAuto = view;
    } else {
        fGrid = std::make_unique<RTemplateGridTable>(GridAuto);
    }
    fGrid->AttachOptions(7, fColWidths, fDisplayFormats, &fStartAddressesType, &fSelectByCells, &fMouseWheelSelects);

    // Hidden panes and the main view's splitter buttons.
    ScrollAreaTop->hide();
    ScrollAreaBottom->hide();
    ScrollArea->SetTopSplitter(SplitterTop, ScrollAreaTop);
    ScrollArea->SetBottomSplitter(SplitterBottom, ScrollAreaBottom);
    ScrollArea->ConnectSplitterButtons();
    ScrollArea->UpdateSplitterButtons();
    ScrollAreaTop->ButtonShow->hide();

    // Connections. The own signals use automatic connections: emitted on a worker thread they arrive queued.
    ConnectHandle(SplitterTop, this, &TFormEdit::On_SplitterTop_doubleClicked);
    ConnectHandle(SplitterBottom, this, &TFormEdit::On_SplitterBottom_doubleClicked);
    connect(SplitterTop, &QSplitter::splitterMoved, this, &TFormEdit::on_SplitterTop_splitterMoved);
    connect(SplitterBottom, &QSplitter::splitterMoved, this, &TFormEdit::on_SplitterBottom_splitterMoved);
    connect(ActionPositionBottom, &QAction::triggered, this, &TFormEdit::on_ActionPositionBottom_triggered);
    connect(ActionPositionRight, &QAction::triggered, this, &TFormEdit::on_ActionPositionRight_triggered);
    connect(GetMainEditor(), &REditZyq::OnResize, this, &TFormEdit::EditorResize);
    connect(GridAuto->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TFormEdit::On_GridAuto_horizontalScroll);
    connect(GridAuto->verticalScrollBar(), &QScrollBar::valueChanged, this, &TFormEdit::On_GridAuto_verticalScroll);
    connect(this, &TFormEdit::onParseFinished, this, &TFormEdit::On_ParseFinished);
    connect(this, &TFormEdit::onFirstBytesParsed, this, &TFormEdit::On_FirstBytesParsed);
    connect(this, &TFormEdit::onInvalidateRange, this, &TFormEdit::On_InvalidateRange);
    connect(this, &TFormEdit::onInvalidateByte, this, &TFormEdit::On_InvalidateByte);
    connect(this, &TFormEdit::onInvalidateAll, this, &TFormEdit::On_InvalidateAll);
    connect(this, &TFormEdit::onSetDataSize, this, &TFormEdit::On_SetDataSize);
    connect(this, &TFormEdit::onSetTitle, this, &TFormEdit::On_SetTitle);
    connect(this, &TFormEdit::onUpdateInspector, this, &TFormEdit::On_UpdateInspector);
    connect(GridAuto, &RTableView::OnFocusIn, this, &TFormEdit::On_GridAuto_Focused);
    connect(this, &TFormEdit::onCheckResize, this, &TFormEdit::On_CheckResize);
    connect(this, &TFormEdit::onSetSelection, this, &TFormEdit::On_SetSelection);
    connect(this, &TFormEdit::onSetCursor, this, &TFormEdit::On_SetCursor);
    ConnectScrollArea(ScrollArea);
    ConnectScrollArea(ScrollAreaTop);
    GridAuto->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridAuto, &QWidget::customContextMenuRequested, this, &TFormEdit::on_GridAuto_customContextMenuRequested);
    // The mini map's options open from the corner below the main view's scroll bar.
    fMiniMapOptionsButton = new RToolButton(ScrollArea->ImageCorner);
    fMiniMapOptionsButton->setObjectName(QStringLiteral("ButtonMiniMap"));
    fMiniMapOptionsButton->setText(QStringLiteral("..."));
    fMiniMapOptionsButton->setToolTip(QStringLiteral("Mini Map Options"));
    fMiniMapOptionsButton->setGeometry(ScrollArea->ImageCorner->rect());
    connect(fMiniMapOptionsButton, &QToolButton::clicked, this, &TFormEdit::On_ButtonMiniMap_clicked);

    // The byte window.
    fCurrentEditor = ScrollArea->Editor;
    fData = std::make_unique<uchar[]>(size_t(fDataCapacity));
    fColors = std::make_unique<RTextColor[]>(size_t(fDataCapacity));
    fColumnTimer.setSingleShot(true);
    connect(&fColumnTimer, &QTimer::timeout, this, &TFormEdit::On_ColumnTimer);
    connect(DockHeader, &RDockHeader::closeButtonClicked, this, &TFormEdit::On_CloseButton_clicked);
    connect(DockHeader, &RDockHeader::refreshButtonClicked, this, &TFormEdit::On_RefreshButton_clicked);
    connect(DockHeader, &RDockHeader::changeOffsetClicked, this, &TFormEdit::On_ChangeOffset_clicked);
    connect(DockHeader, &RDockHeader::clearOffsetClicked, this, &TFormEdit::On_ClearOffset_clicked);

    // The frames cover the whole page.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TFormEdit::~TFormEdit()
{
    // Automatic highlights.
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->ClearAutoHighlight(0);

    // Threads that work on this document stop before anything they read goes.
    if (fThreadFind) {
        // Closing is no reason to report: no message, no end signal.
        fThreadFind->CancelFind(1, 0, 0);
        delete fThreadFind;
        fThreadFind = nullptr;
    }
    WorkerThreadCancelAll();
    // The scanners read the syntax tree and the tables.
    DeleteFolds();
    DeleteSymbols();
    if (fBreakpoints)
        fBreakpoints->SetLinefeeds(nullptr);

    // The mini-map options of this document's profile are a window of the main window; they go with the document,
    // which the main window releases before its own children.
    delete fMiniMapOptions;
    fMiniMapOptions = nullptr;

    // The frame forgets the document's navigation entries.
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->RemoveNavigationHistory(this);

    // Results; the compare object goes with the last document that holds it.
    delete fHistogram;
    fHistogram = nullptr;
    delete fChecksum;
    fChecksum = nullptr;
    ReleaseCompare();

    // A cached template belongs to the cache.
    if (fTemplate && !fTemplate->cached)
        delete fTemplate;
    fTemplate = nullptr;
    delete fScript;
    fScript = nullptr;
    delete fTemplateRanges;
    fTemplateRanges = nullptr;
    delete fFindRanges;
    fFindRanges = nullptr;
    delete fFindCountRanges;
    fFindCountRanges = nullptr;

    // Bookmarks; the definition belongs to the configuration.
    ReleaseBookmarks();
    delete fBookmarkRanges;
    fBookmarkRanges = nullptr;

    // Highlight rules.
    qDeleteAll(fHighlights);
    fHighlights.clear();
    fFileHighlightIDs.reset();

    // The line index; the editors still point at it until they go with the form.
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetLinefeeds(nullptr);
    delete fLinefeeds;
    fLinefeeds = nullptr;

    // The rest.
    fInterface = nullptr;
    delete fDisasm;
    fDisasm = nullptr;
    for (RVariant** value : {&fHighlightText, &fHighlightFore, &fHighlightBack}) {
        delete *value;
        *value = nullptr;
    }
    delete fSyntaxTree;
    fSyntaxTree = nullptr;
    delete fSyntaxLock;
    delete fSyntaxTreeLock;
    delete fSymbolLock;
    fColumnTimer.stop();

    R_EditListRemove(this);
    if (gEdit == this)
        gEdit = nullptr;
}

void TFormEdit::ReleaseCompare()
{
    if (!fCompare)
        return;
    RCompareRanges* compare = fCompare;
    fCompare = nullptr;
    for (int slot = 0; slot < 2; ++slot)
        if (compare->GetDocument(slot) == this)
            compare->SetDocument(slot, nullptr);
    if (!compare->GetDocument(0) && !compare->GetDocument(1))
        delete compare;
}

REditZyq* TFormEdit::GetMainEditor() const
{
    return ScrollArea->Editor;
}

REditZyq* TFormEdit::GetSplitEditor() const
{
    return ScrollAreaTop->Editor;
}

bool TFormEdit::IsSplitVisible() const
{
    if (ScrollAreaTop->isHidden())
        return false;
    const QList<int> sizes = SplitterTop->sizes();
    return !sizes.isEmpty() && sizes[0] > 0;
}

bool TFormEdit::IsTemplateVisible(int checkSize) const
{
    if (ScrollAreaBottom->isHidden())
        return false;
    if (!checkSize)
        return true;
    const QList<int> sizes = SplitterBottom->sizes();
    return sizes.size() > 1 && sizes[1] > 0;
}

bool TFormEdit::IsTextMode() const
{
    return fCurrentEditor && fCurrentEditor->GetTextMode();
}

int TFormEdit::IsTemplate() const
{
    return fInterface && fInterface->fID == kTemplateInterfaceID;
}

int TFormEdit::IsScript() const
{
    return fInterface && fInterface->fID == kScriptInterfaceID;
}

void TFormEdit::Initialize()
{
    if (!fFile)
        return;
    SetTitle();
    for (RScrollAreaZyq* area : {ScrollArea, ScrollAreaTop})
        area->Initialize(fFile, this);
    ApplyEditorConfig();
    ApplyFileBar();
    LoadStoredBookmarks();
    ReadBOMSize();
    CheckCursorOnBOM();
}

TFormEdit* TFormEdit::MoveToTopOfList(TFormEdit* head)
{
    if (head == this)
        return this;
    RemoveFromList(head);
    fPrevEdit = nullptr;
    fNextEdit = head;
    if (head)
        head->fPrevEdit = this;
    return this;
}

TFormEdit* TFormEdit::RemoveFromList(TFormEdit* head)
{
    TFormEdit* newHead = head == this ? fNextEdit : head;
    if (fPrevEdit)
        fPrevEdit->fNextEdit = fNextEdit;
    if (fNextEdit)
        fNextEdit->fPrevEdit = fPrevEdit;
    fPrevEdit = nullptr;
    fNextEdit = nullptr;
    return newHead;
}

void TFormEdit::ConnectScrollArea(RScrollAreaZyq* area)
{
    const std::pair<RToolButton*, void (TFormEdit::*)()> buttons[] = {
        {area->ButtonEditAs, &TFormEdit::On_ButtonEditAs_Clicked},
        {area->ButtonChooseScript, &TFormEdit::On_ButtonChooseScript_Clicked},
        {area->ButtonChooseTemplate, &TFormEdit::On_ButtonChooseTemplate_Clicked},
        {area->ButtonChooseFile, &TFormEdit::On_ButtonChooseFile_Clicked},
        {area->ButtonRunScript, &TFormEdit::On_ButtonRunScript_Clicked},
        {area->ButtonRunTemplate, &TFormEdit::On_ButtonRunTemplate_Clicked},
        {area->ButtonRunFile, &TFormEdit::On_ButtonRunFile_Clicked},
        {area->ButtonHide, &TFormEdit::On_ButtonHide_Clicked},
        {area->ButtonShow, &TFormEdit::On_ButtonShow_Clicked},
    };
    for (const auto& [button, slot] : buttons)
        connect(button, &QToolButton::clicked, this, slot);
    connect(area->ButtonRepositoryIcon, &QToolButton::clicked, this, &TFormEdit::On_ButtonRepositoryIcon_Clicked);
    connect(area, &RScrollAreaZyq::splitterResized, this, &TFormEdit::On_SplitterMiniMap_splitterResized);
}

void TFormEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
}

// ---- Result objects ----

void TFormEdit::SetHistogram(RHistogramResults* histogram)
{
    ReplaceOwned(fHistogram, histogram);
}

void TFormEdit::SetChecksum(RChecksumPass* checksum)
{
    ReplaceOwned(fChecksum, checksum);
}

void TFormEdit::SetFindRanges(RFindRanges* ranges)
{
    ReplaceOwned(fFindRanges, ranges);
    fColorsDirty = true;
}

void TFormEdit::SetFindCountRanges(RFindRanges* ranges)
{
    ReplaceOwned(fFindCountRanges, ranges);
}

void TFormEdit::SetTemplate(RCompile* compile)
{
    if (fTemplate && fTemplate != compile) {
        fTemplate->StopViewSearch();
        ClearStoredFoundNode();
        if (!fTemplate->cached)
            delete fTemplate;
    }
    fTemplate = compile;
    fColorsDirty = true;
}

RRangeList* TFormEdit::GetTemplateRanges(int create)
{
    if (!fTemplateRanges && create)
        fTemplateRanges = new RRangeList();
    return fTemplateRanges;
}

void TFormEdit::SetBookmarkRanges(RRangeList* ranges)
{
    ReplaceOwned(fBookmarkRanges, ranges);
    fColorsDirty = true;
}

void TFormEdit::SetSyntaxTree(RDocumentSyntax* tree)
{
    // The old tree waits for a parse of its pieces in progress; the parse thread takes no document lock.
    QWriteLocker lock(fSyntaxTreeLock);
    ReplaceOwned(fSyntaxTree, tree);
    fColorsDirty = true;
}

namespace {
RDocumentSyntaxFactory& SyntaxFactory()
{
    static RDocumentSyntaxFactory factory;
    return factory;
}
} // namespace

void R_InstallDocumentSyntaxFactory(RDocumentSyntaxFactory factory)
{
    SyntaxFactory() = std::move(factory);
}

RDocumentSyntax* R_CreateDocumentSyntax(TFormEdit* document, int syntaxID)
{
    return SyntaxFactory() ? SyntaxFactory()(document, syntaxID) : nullptr;
}

void TFormEdit::SetSyntaxID(int id, int chosen)
{
    fSyntaxChosen = chosen;
    if (id == fSyntaxID)
        return;
    fSyntaxID = id;
    // The tables were filled from the old syntax's maps; the scanners must be done with the old tree.
    DeleteSymbols();
    if (IsFolding()) {
        ClearFolds();
        SetSyntaxTree(R_CreateDocumentSyntax(this, id));
        CreateFolds();
    } else {
        DeleteFolds();
        SetSyntaxTree(R_CreateDocumentSyntax(this, id));
    }
    SetParsingActive(0);
    On_InvalidateAll(0);
}

void TFormEdit::ReleaseSyntax()
{
    DeleteSymbols();
    if (IsFolding())
        ClearFolds();
    else
        DeleteFolds();
    SetSyntaxTree(nullptr);
}

void TFormEdit::RefreshSyntaxID()
{
    const int id = fSyntaxID;
    // Not the id any document has, so that the tree is built even for the same id.
    fSyntaxID = -2;
    SetSyntaxID(id, fSyntaxChosen);
}

void TFormEdit::SetParsingActive(int on)
{
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        if (editor)
            editor->SetParsingActive(on);
}

bool TFormEdit::ExpandSelectionBySyntax(Rint64 start, Rint64 size, Rint64* newStart, Rint64* newSize)
{
    QReadLocker lock(fSyntaxTreeLock);
    return fSyntaxTree && fSyntaxTree->CalculateExpandSelection(start, size, newStart, newSize) == 1;
}

void TFormEdit::SetThreadFind(RDocumentFindThread* thread)
{
    ReplaceOwned(fThreadFind, thread);
}

void TFormEdit::SetLinefeeds(RLinefeeds* linefeeds)
{
    if (linefeeds == fLinefeeds)
        return;
    // The highlight worker reads the index; the editors queue themselves again when they next paint.
    if (RHighlightWorker* worker = R_GetHighlightWorker())
        for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
            if (editor)
                worker->StopHighlighting(editor);
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetLinefeeds(linefeeds);
    // The mini maps lay out their rows from the same index: none may keep the one deleted here.
    for (RScrollAreaZyq* area : {ScrollArea, ScrollAreaTop})
        if (area && area->MiniMap)
            area->MiniMap->SetLinefeeds(linefeeds);
    // The breakpoints take the new index once it has been scanned (CreateLinefeeds).
    if (fBreakpoints)
        fBreakpoints->SetLinefeeds(nullptr);
    delete fLinefeeds;
    fLinefeeds = linefeeds;
    fLineEditsIndex = false;
}

void TFormEdit::SetBreakpoints(RBreakpoints* breakpoints)
{
    if (fBreakpoints && fBreakpoints != breakpoints)
        fBreakpoints->SetLinefeeds(nullptr);
    fBreakpoints = breakpoints;
    if (fBreakpoints)
        fBreakpoints->SetLinefeeds(fLinefeeds);
    for (REditZyq* editor : {GetMainEditor(), GetSplitEditor()})
        editor->SetBreakpoints(breakpoints);
}

// ---- RFileViewBase: the file's requests ----

void TFormEdit::UpdateTitle()
{
    emit onSetTitle();
}

void TFormEdit::UpdateInspector()
{
    emit onUpdateInspector();
}

int TFormEdit::ExportToFile(RFile* file, Rint64 start, Rint64 size, int exportFormat, RFile* target)
{
    if (!file || !target || size <= 0)
        return -1;
    const RConfigSettings defaults;
    const RConfigSettings& settings = gConfig ? static_cast<const RConfigSettings&>(*gConfig) : defaults;
    // The export dialog's bytes per row of the format's family: text and Python, C and Java, Intel, Motorola,
    // areas, HTML, RTF, Base64, Uuencode.
    static constexpr int kFamily[17] = {0, 0, 0, 1, 1, 0, 2, 2, 2, 3, 3, 3, 4, 5, 6, 7, 8};
    if (exportFormat < 0 || exportFormat >= 17)
        return -1;
    const int bytesPerRow = settings.fExportLines[kFamily[exportFormat]];
    const int words = exportFormat >= 6 && exportFormat <= 8    ? settings.fIntelHexAddressing
                      : exportFormat >= 9 && exportFormat <= 11 ? settings.fMotorolaAddressing
                                                                : 0;

    // The text goes through a private scratch file, made exclusively so that nothing planted under the name is
    // written to or read back.
    QString name;
    for (int attempt = 0; attempt < 10 && name.isEmpty(); ++attempt) {
        const QString candidate = gSettings ? gSettings->GetTempFile(size * 4) : QString();
        if (candidate.isEmpty())
            return -1;
        if (FILE* made = R_FOpen(candidate, "wbx")) {
            std::fclose(made);
            name = candidate;
        }
    }
    if (name.isEmpty())
        return -1;
    struct Remover
    {
        QString name;
        ~Remover() { QFile::remove(name); }
    } remover{name};

    const int result = RExportPass::ExportData(exportFormat, name, file, this, start, start, size, bytesPerRow, words,
                                               settings.fHexTextSpaces, settings.fHexTextLinefeeds,
                                               gSettings ? gSettings->lowercaseHex : 0, 0);
    if (result < 0)
        return result;
    QFile text(name);
    if (!text.open(QIODevice::ReadOnly))
        return -1;
    Rint64 length = text.size();
    // A single row of a text dump is copied without its line end.
    if (exportFormat <= 2 && size <= bytesPerRow && length > 0) {
        char tail[2] = {};
        text.seek(std::max<Rint64>(length - 2, 0));
        const qint64 got = text.read(tail, 2);
        if (got > 0 && tail[got - 1] == '\n')
            length -= (got == 2 && tail[0] == '\r') ? 2 : 1;
        text.seek(0);
    }
    target->ClearFile();
    std::vector<unsigned char> buffer(size_t(1) << 20);
    Rint64 done = 0;
    while (done < length) {
        const qint64 got =
            text.read(reinterpret_cast<char*>(buffer.data()), std::min<qint64>(qint64(buffer.size()), length - done));
        if (got <= 0 || target->InsertBytes(done, got, buffer.data(), -1, -1, 1) != got)
            return -1;
        done += got;
    }
    return 0;
}

int TFormEdit::InsertTempFile(RFile* scratch, Rint64 start, Rint64 size, int undoType, int)
{
    if (!fFile) {
        delete scratch;
        return -89;
    }
    return fFile->InsertTempFile(scratch, start, size, undoType);
}

// ---- RDocumentLink ----

QString TFormEdit::GetFilename() const
{
    return fFile ? fFile->GetName() : QString();
}

int TFormEdit::SaveToTempFile(int showErrors, QString* fileName)
{
    if (!fFile)
        return -3;
    // The name is taken by creating it exclusively (owner only, never through a link); another taker means
    // drawing again.
    QString name;
    for (int attempt = 0; attempt < 100 && name.isEmpty(); ++attempt) {
        name = gSettings->GetTempFile(fFile->GetSize());
        if (name.isEmpty())
            break;
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            name.clear();
            continue;
        }
        ::close(fd);
    }
    if (name.isEmpty()) {
        if (showErrors) {
            QString folder = gSettings->GetTempDirectory(1);
            if (folder.isEmpty())
                folder = QDir::tempPath();
            R_ShowError(tr("Could not create a temporary file. The directory '%1' might not exist, or the disk may "
                           "be full.")
                            .arg(folder));
        }
        return -3;
    }
    if (fFile->SaveFile(name, gProgressMain) < 0) {
        R_DeleteFile(name);
        if (showErrors)
            R_ShowError(tr("Could not write to a temporary file in the directory '%1'. Please choose a different "
                           "Temp Directory in the 'Directories' page of the '%2' dialog.")
                            .arg(QFileInfo(name).absolutePath(), R_GetOptionsLink()));
        return -4;
    }
    if (fileName)
        *fileName = name;
    return 0;
}

// ---- REditDocument ----

int TFormEdit::GetSynchronizing()
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    return link ? link->GetSynchronizing(0) : 0;
}

int TFormEdit::GetBytesPerChar()
{
    return fCurrentEditor ? fCurrentEditor->GetBytesPerChar() : 1;
}

Rint64 TFormEdit::PosToLine(Rint64 pos)
{
    return GetMainEditor()->PosToLine(pos);
}

Rint64 TFormEdit::GetDataSize()
{
    return GetMainEditor()->GetDataSize();
}

int TFormEdit::ReadLine(Rint64 line, QString* text, Rint64 byteLimit)
{
    if (!fFile || !fLinefeeds || !text || line < 0 || line >= fLinefeeds->GetNumLines())
        return -1;
    text->clear();
    const Rint64 lineStart = fLinefeeds->GetLineAddress(line);
    if (lineStart < 0)
        return -1;
    // The text view starts the first line after a byte-order mark.
    const Rint64 skip = lineStart == 0 ? std::max(fBOMSize, 0) : 0;
    int linefeed = 0;
    const Rint64 width = std::max<Rint64>(0, fLinefeeds->GetLineWidth(line, &linefeed) - linefeed - skip);
    Rint64 count = std::min(width, std::max<Rint64>(byteLimit, 0));
    const int charSet = fCharSetID.load();
    const RCharCodec* codec = R_LocateCharCodec(charSet);
    // Whole code units only: a wide set decodes nothing from an odd count.
    const int unit = codec ? std::max(codec->GetUnitSize(), 1) : 1;
    count -= count % unit;
    if (count <= 0)
        return 0;
    // The bytes after the limit tell whether it cut a UTF-8 character, which is then left out whole.
    const Rint64 look = count < width && charSet == kCharSetUtf8 ? std::min<Rint64>(width - count, 3) : 0;
    std::vector<uchar> bytes(size_t(count + look));
    if (fFile->ReadBytes(lineStart + skip, Rint64(bytes.size()), bytes.data(), 1) != Rint64(bytes.size()))
        return -1;
    if (look > 0)
        while (count > 0 && (bytes[size_t(count)] & 0xC0) == 0x80)
            --count;
    *text = R_CStringToQString(reinterpret_cast<const char*>(bytes.data()), charSet, int(count), fEndian.load());
    return 0;
}

RLinefeeds* TFormEdit::GetLinefeeds()
{
    return IsTextMode() ? fLinefeeds : nullptr;
}

// ---- Own slots that other Parts fill in further ----

void TFormEdit::On_UpdateInspector()
{
    if (!IsActiveDocument())
        return;
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink())
        link->UpdateInspector(this, GetOperatorEndian());
}

void TFormEdit::On_FirstBytesParsed(qint64 start, qint64 end)
{
    // Their colours; the parse goes on.
    fColorsDirty = true;
    On_InvalidateRange(start, end, 0);
}

void TFormEdit::On_ParseFinished(qint64 start, qint64 end)
{
    // The parsed range repaints in its new colours.
    SetParsingActive(0);
    fColorsDirty = true;
    On_InvalidateRange(start, end, 0);
    if (start >= end)
        return;
    RDocumentSymbolsEngine* engine = R_GetDocumentSymbolsEngine();
    if (!engine)
        return;
    // Folds first: they are on screen.
    for (int index : {1, 0})
        if (RDocumentSymbols* table = CreateSymbolTable(index)) {
            table->InvalidateRange(start, end);
            engine->StartScan(this, index);
        }
}

void TFormEdit::EditorCursorMove()
{
    if (!IsActiveDocument())
        return;
    if (RDocumentFrameLink* link = R_GetDocumentFrameLink()) {
        link->UpdateStatusBarPosition();
        link->UpdateStatusBarValue();
        link->UpdateInspector(this, GetOperatorEndian());
    }
    if (fBookmarks)
        TFormAddBookmark::UpdateFloatingBookmarks();
}

void TFormEdit::On_GridAuto_horizontalScroll(int value)
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (link && link->GetSynchronizing(1) && !fSyncingGrid)
        link->SynchronizedTemplateScroll(GridAuto, value - fGridScrollX, 0);
    fGridScrollX = value;
}

void TFormEdit::On_GridAuto_verticalScroll(int value)
{
    RDocumentFrameLink* link = R_GetDocumentFrameLink();
    if (link && link->GetSynchronizing(1) && !fSyncingGrid)
        link->SynchronizedTemplateScroll(GridAuto, 0, value - fGridScrollY);
    fGridScrollY = value;
}
