#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>

// The fuzz target's own entry, linked in from its libFuzzer main.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Replays every file of the given folders (or single files) through a fuzz target's entry: the corpus of the libFuzzer
// target, run in the ordinary build. A contract break aborts.
int main(int argc, char** argv)
{
    // Some inputs hold fonts, which need the GUI application (offscreen under ctest).
    QGuiApplication app(argc, argv);
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            files.sort();
        } else {
            files << path;
        }
        for (const QString& name : files) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", name.toLocal8Bit().constData());
                return 1;
            }
            const QByteArray bytes = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
