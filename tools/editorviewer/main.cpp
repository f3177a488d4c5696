// Shows one file in an editor widget inside a main window, for looking at the widget by hand and for screenshots.

#include "RCharSetList.h"
#include "RCodecs.h"
#include "RDataEngine.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RLinefeeds.h"
#include "RProgress.h"
#include "TestDocumentAdapter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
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
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: zyq_editor_viewer FILE [--text] [--wrap] [--width N] [--group N] [--charset ID]\n");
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
    auto* editor = new REditZyq(&window);
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    editor->SetEditorFont(&font);
    editor->SetCharSetID(charSet);
    TestDocumentAdapter document(editor, file.get());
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
    window.setCentralWidget(editor);
    window.resize(900, 600);
    window.show();
    const int result = app.exec();
    editor->SetLinefeeds(nullptr);
    return result;
}
