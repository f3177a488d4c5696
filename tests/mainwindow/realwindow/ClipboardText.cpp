// Prints the X clipboard's text of the display it runs on, for the real-window tests (no clipboard tool is needed);
// with the argument "selection", the text last selected by the mouse instead.

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QClipboard::Mode mode =
        argc > 1 && qstrcmp(argv[1], "selection") == 0 ? QClipboard::Selection : QClipboard::Clipboard;
    // The owner answers through the event loop; one turn is enough for it to come.
    QTimer::singleShot(200, [mode] {
        const QByteArray text = QGuiApplication::clipboard()->text(mode).toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}
