// Shows one file in an editor frame (file bar, ruler, editor, mini map, scroll bars) inside a main window, for
// looking at the widgets by hand and for screenshots.

#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RInterface.h"
#include "RLinefeeds.h"
#include "RProgress.h"
#include "RScrollAreaZyq.h"
#include "TestDocumentAdapter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// Where each part of the frame lies in the window, with what a probe needs to find its contents.
bool WritePlaces(const QString& fileName, QWidget* window, RScrollAreaZyq* frame)
{
    FILE* out = std::fopen(fileName.toLocal8Bit().constData(), "w");
    if (!out)
        return false;
    auto place = [&](QWidget* widget, const char* extra) {
        const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
        std::fprintf(out, "%s %d %d %d %d %d %s\n", qPrintable(widget->objectName()), r.x(), r.y(), r.width(),
                     r.height(), widget->isVisible() ? 1 : 0, extra);
    };
    for (RToolButton* button : frame->FileBar->findChildren<RToolButton*>()) {
        if (button->objectName().isEmpty())
            continue;
        // The caption's width in the button's font, to compare with the ink found.
        const QByteArray width = QByteArray::number(QFontMetrics(button->font()).horizontalAdvance(button->text()));
        place(button, width.constData());
    }
    REditZyq* editor = frame->Editor;
    const QByteArray background = QByteArray::number(frame->palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    for (QWidget* widget : std::initializer_list<QWidget*>{frame->FileBar, frame->Ruler, frame->MiniMap,
                                                           frame->ScrollBarRight, frame->ScrollBarBottom})
        place(widget, "");
    place(frame->ImageCorner, background.constData());
    // The editor: the left area's cell centres on screen, for the ruler's labels above them.
    QByteArray cells;
    const double* x = editor->GetXPositions(0);
    const double half = editor->GetCharsPerByteLeft() * editor->GetCharWidthForArea(0) / 2;
    for (int c = 0; c < editor->GetDataWidth(); ++c)
        cells += QByteArray::number(int(editor->GetAddressWidth() - editor->GetScrollX() + half + x[c])) + ' ';
    place(editor, cells.constData());
    std::fclose(out);
    return true;
}

} // namespace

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
    parser.addOption({QStringLiteral("places"),
                      QStringLiteral("with --grab: write the frame's widgets and where they are to this file"),
                      QStringLiteral("txt")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("window size"), QStringLiteral("WxH")});
    parser.addOption(
        {QStringLiteral("append"), QStringLiteral("append n zero bytes once shown (an edit)"), QStringLiteral("n")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr,
                     "usage: zyq_editor_viewer FILE [--text] [--wrap] [--width N] [--group N] [--charset ID] [--end] "
                     "[--size WxH] [--append N] [--grab PNG [--rows TXT] [--places TXT]]\n");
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
    auto* frame = new RScrollAreaZyq(&window);
    REditZyq* editor = frame->Editor;
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    editor->SetEditorFont(&font);
    editor->SetCharSetID(charSet);
    TestDocumentAdapter document(editor, file.get(), TestDocumentAdapter::kFrameConnects);
    std::unique_ptr<RLinefeeds> index;
    RInterface profile;
    profile.fTextMode = 0;
    if (parser.isSet(QStringLiteral("text"))) {
        index = std::make_unique<RLinefeeds>(file.get(), charSet, 0, 0);
        index->ScanForLinefeeds(0, file->GetSize(), -1);
        index->SetMeasuringEditor(editor);
        editor->SetLinefeeds(index.get());
        editor->SetTextMode(1);
        profile.fTextMode = 1;
        if (parser.isSet(QStringLiteral("wrap"))) {
            index->SetWrapWidth(editor->GetContentWidth());
            index->SetWordWrap(1);
        }
    }
    if (parser.isSet(QStringLiteral("group")))
        editor->SetGroupBy(parser.value(QStringLiteral("group")).toInt());
    if (parser.isSet(QStringLiteral("width")))
        editor->SetDataWidth(parser.value(QStringLiteral("width")).toInt());
    // As the document window sets up each frame: the mini map follows the editor with the profile's options.
    frame->MiniMap->SetEditor(editor);
    frame->MiniMap->ApplyInterface(&profile, index.get());
    frame->MiniMap->ApplyTheme();
    frame->MiniMap->SetDataSize(file->GetSize());
    frame->Initialize(file.get(), &document);
    window.setCentralWidget(frame);
    QSize size(900, 600);
    if (parser.isSet(QStringLiteral("size"))) {
        const QStringList parts = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    window.resize(size);
    window.show();
    frame->ResizeMiniMap(profile.fMiniMapWidth);
    editor->setFocus();
    editor->SetActive(1);
    frame->EditorScroll();
    if (parser.isSet(QStringLiteral("append"))) {
        // As typing at the end does: the file grows, then the views hear of the new size.
        const Rint64 count = parser.value(QStringLiteral("append")).toLongLong();
        if (count > 0 && file->InsertBytes(file->GetSize(), count, nullptr, 0, 1) == count) {
            editor->SetDataSize(file->GetSize(), 0);
            frame->MiniMap->SetDataSize(file->GetSize());
        }
    }
    if (parser.isSet(QStringLiteral("end"))) {
        // Ctrl+End: the cursor to the end, the view scrolled to show it.
        QTimer::singleShot(0, editor, [editor] { editor->SetCursor(editor->GetDataSize(), 0, 0, 0, 4, 1); });
    }
    if (parser.isSet(QStringLiteral("grab"))) {
        const QString png = parser.value(QStringLiteral("grab"));
        const QString rows = parser.value(QStringLiteral("rows"));
        const QString places = parser.value(QStringLiteral("places"));
        // Once the window has been exposed and painted.
        QTimer::singleShot(500, &window, [&window, frame, editor, png, rows, places] {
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
            const bool placed = places.isEmpty() || WritePlaces(places, &window, frame);
            QCoreApplication::exit(saved && placed ? 0 : 1);
        });
    }
    const int result = app.exec();
    editor->SetLinefeeds(nullptr);
    return result;
}
