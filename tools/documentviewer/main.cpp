// Shows one file in a document window in hex, for looking at it by hand and for screenshots: the window is built,
// attached and shown as the main window does it, with a hex profile of 16 bytes per row.

#include "FormEdit.h"
#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RProgress.h"
#include "RScrollAreaZyq.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// One line per shown row: the row's top in the window, its height, the address column's left and width, the left
// edge and width of each byte's hex cell, then "|" and the address text.
bool WriteCells(const QString& fileName, QWidget* window, REditZyq* editor)
{
    FILE* out = std::fopen(fileName.toLocal8Bit().constData(), "w");
    if (!out)
        return false;
    const QPoint origin = editor->mapTo(window, QPoint(0, 0));
    const double* x = editor->GetXPositions(0);
    const int cellWidth = int(editor->GetCharsPerByteLeft() * editor->GetCharWidthForArea(0));
    for (int row = 0; row < editor->GetNumRows(); ++row) {
        const Rint64 line = editor->GetTopLine() + row;
        char text[64];
        editor->AddressToString(line, -1, text);
        std::fprintf(out, "%d %d %d %d", origin.y() + editor->RowToPixel(row), editor->GetRowHeight(), origin.x(),
                     editor->GetAddressWidth());
        for (int c = 0; c < editor->GetDataWidth(); ++c)
            std::fprintf(out, " %d %d", int(origin.x() + editor->GetAddressWidth() - editor->GetScrollX() + x[c]),
                         cellWidth);
        std::fprintf(out, " | %s\n", text);
    }
    std::fclose(out);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the file to show"));
    parser.addOption(
        {QStringLiteral("grab"), QStringLiteral("save the window as PNG and quit"), QStringLiteral("png")});
    parser.addOption(
        {QStringLiteral("cells"), QStringLiteral("with --grab: where each row's cells lie"), QStringLiteral("txt")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("window size"), QStringLiteral("WxH")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: zyq_document_viewer FILE [--size WxH] [--grab PNG [--cells TXT]]\n");
        return 2;
    }

    R_InitDataEngine();
    R_InitializeCustomCodecs();
    R_InitializeCharSets();
    RProgress::CreateProgress();
    std::unique_ptr<RFile> file(RFileFactory::NewFile(RFile::kDocument, RFile::kDiskFile));
    if (file->Open(parser.positionalArguments().at(0), 0) != 0) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(parser.positionalArguments().at(0)));
        return 1;
    }

    // The "&Hex" profile's settings, as the profile code gives them to both editors.
    RInterface profile;
    profile.fName = QStringLiteral("&Hex");
    profile.fTextMode = 0;
    profile.fBytesPerLine = 16;
    QMainWindow window;
    auto* document = new TFormEdit(&window);
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    for (RScrollAreaZyq* area : {document->ScrollArea, document->ScrollAreaTop}) {
        area->Editor->SetEditorFont(&font);
        area->Editor->SetCharSetID(profile.fCharSetID);
        area->Editor->SetTextMode(profile.fTextMode);
        area->Editor->SetDataWidth(profile.fBytesPerLine);
    }
    document->SetInterfacePointer(&profile);
    document->SetFile(file.get());
    file->AddView(document);
    gEditList.append(document);
    gEdit = document;
    document->Initialize();
    window.setCentralWidget(document);
    QSize size(900, 600);
    if (parser.isSet(QStringLiteral("size"))) {
        const QStringList parts = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    window.resize(size);
    window.show();
    REditZyq* editor = document->GetMainEditor();
    editor->setFocus();
    if (parser.isSet(QStringLiteral("grab"))) {
        const QString png = parser.value(QStringLiteral("grab"));
        const QString cells = parser.value(QStringLiteral("cells"));
        // Once the window has been exposed and painted.
        QTimer::singleShot(500, &window, [&window, editor, png, cells] {
            const bool saved = window.grab().toImage().save(png);
            const bool written = cells.isEmpty() || WriteCells(cells, &window, editor);
            QCoreApplication::exit(saved && written ? 0 : 1);
        });
    }
    const int result = app.exec();
    file->RemoveView(document);
    gEditList.clear();
    gEdit = nullptr;
    delete document;
    return result;
}
