// Shows one file in an editor widget inside a main window, for looking at the widget by hand and for screenshots.

#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RLinefeeds.h"
#include "RProgress.h"
#include "RScrollBarEdit.h"
#include "TestDocumentAdapter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the file to show"));
    parser.addOption({QStringLiteral("text"), QStringLiteral("text mode")});
    parser.addOption({QStringLiteral("wrap"), QStringLiteral("word wrap (text mode)")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("bytes per line"), QStringLiteral("n")});
    parser.addOption({QStringLiteral("group"), QStringLiteral("bytes per group"), QStringLiteral("n")});
    parser.addOption({QStringLiteral("charset"), QStringLiteral("character set id"), QStringLiteral("id")});
    parser.addOption({QStringLiteral("end"), QStringLiteral("scroll to the end of the file")});
    parser.addOption(
        {QStringLiteral("grab"), QStringLiteral("save the window as PNG and quit"), QStringLiteral("png")});
    parser.addOption({QStringLiteral("rows"),
                      QStringLiteral("with --grab: write each row's address and place to this file"),
                      QStringLiteral("txt")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr,
                     "usage: zyq_editor_viewer FILE [--text] [--wrap] [--width N] [--group N] [--charset ID] [--end] "
                     "[--grab PNG [--rows TXT]]\n");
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
    const int charSet = parser.isSet(QStringLiteral("charset")) ? parser.value(QStringLiteral("charset")).toInt() : 1;

    QMainWindow window;
    auto* frame = new QWidget(&window);
    auto* layout = new QGridLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* editor = new REditZyq(frame);
    auto* vertical = new RScrollBarEdit(Qt::Vertical, frame);
    auto* horizontal = new RScrollBarEdit(Qt::Horizontal, frame);
    auto* corner = new QWidget(frame);
    layout->addWidget(editor, 0, 0);
    layout->addWidget(vertical, 0, 1);
    layout->addWidget(horizontal, 1, 0);
    layout->addWidget(corner, 1, 1);
    horizontal->SetCompanion(corner);
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    editor->SetEditorFont(&font);
    editor->SetCharSetID(charSet);
    TestDocumentAdapter document(editor, file.get());
    QObject::connect(editor, &REditZyq::OnScroll, vertical, &RScrollBarEdit::UpdateScroll);
    QObject::connect(editor, &REditZyq::OnScroll, horizontal, &RScrollBarEdit::UpdateScroll);
    vertical->SetEditor(editor);
    horizontal->SetEditor(editor);
    std::unique_ptr<RLinefeeds> index;
    if (parser.isSet(QStringLiteral("text"))) {
        index = std::make_unique<RLinefeeds>(file.get(), charSet, 0, 0);
        index->ScanForLinefeeds(0, file->GetSize(), -1);
        index->SetMeasuringEditor(editor);
        editor->SetLinefeeds(index.get());
        editor->SetTextMode(1);
        if (parser.isSet(QStringLiteral("wrap"))) {
            index->SetWrapWidth(editor->GetContentWidth());
            index->SetWordWrap(1);
        }
    }
    if (parser.isSet(QStringLiteral("group")))
        editor->SetGroupBy(parser.value(QStringLiteral("group")).toInt());
    if (parser.isSet(QStringLiteral("width")))
        editor->SetDataWidth(parser.value(QStringLiteral("width")).toInt());
    window.setCentralWidget(frame);
    window.resize(900, 600);
    window.show();
    editor->setFocus();
    editor->SetActive(1);
    vertical->UpdateScroll();
    horizontal->UpdateScroll();
    if (parser.isSet(QStringLiteral("end"))) {
        // Ctrl+End: the cursor to the end, the view scrolled to show it.
        QTimer::singleShot(0, editor, [editor] { editor->SetCursor(editor->GetDataSize(), 0, 0, 0, 4, 1); });
    }
    if (parser.isSet(QStringLiteral("grab"))) {
        const QString png = parser.value(QStringLiteral("grab"));
        const QString rows = parser.value(QStringLiteral("rows"));
        // Once the window has been exposed and painted.
        QTimer::singleShot(500, &window, [&window, editor, png, rows] {
            const QImage image = window.grab().toImage();
            const bool saved = image.save(png);
            if (!rows.isEmpty()) {
                // One line per row: row top in the window, address column width, row height, address text.
                FILE* out = std::fopen(rows.toLocal8Bit().constData(), "w");
                if (out) {
                    const QPoint origin = editor->mapTo(&window, QPoint(0, 0));
                    for (int row = 0; row <= editor->GetNumRows(); ++row) {
                        const Rint64 line = editor->GetTopLine() + row;
                        if (line * editor->GetDataWidth() > editor->GetDataSize())
                            break;
                        char text[64];
                        editor->AddressToString(line, -1, text);
                        std::fprintf(out, "%d %d %d %d %s\n", origin.x(), origin.y() + editor->RowToPixel(row),
                                     editor->GetAddressWidth(), editor->GetRowHeight(), text);
                    }
                    std::fclose(out);
                }
            }
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    const int result = app.exec();
    editor->SetLinefeeds(nullptr);
    return result;
}
