// The document window in a real X window over a 256-byte file in hex: the harness saves its window as a PNG and
// lists where the editor put each row's address and byte cells; the PNG is probed inside those places. The PNG
// stays in ZYQ_GRAB_DIR to look at.

#include "BuildPaths.h"
#include "GrabProbe.h"
#include "RealWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <vector>

namespace {

using GrabProbe::Background;
using GrabProbe::Ink;

struct Row
{
    int top = 0, height = 0, addressLeft = 0, addressWidth = 0;
    std::vector<std::pair<int, int>> cells; // left, width
    QString address;
};

class DocXvfb : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        sRan = true;
        Run();
    }

    void SetUp() override
    {
        if (!sRan)
            GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
        ASSERT_TRUE(sFailure.isEmpty()) << qPrintable(sFailure);
    }

    static void Run()
    {
        static QTemporaryDir dir;
        if (!dir.isValid()) {
            sFailure = QStringLiteral("no scratch folder");
            return;
        }
        const QString path = dir.filePath(QStringLiteral("bytes256.bin"));
        QByteArray bytes(256, '\0');
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        if (!RealWindow::WriteFile(path, bytes)) {
            sFailure = QStringLiteral("cannot write the file");
            return;
        }
        const QString png = RealWindow::GrabPath(QStringLiteral("document-hex-256.png"));
        const QString cells = dir.filePath(QStringLiteral("cells.txt"));
        sFailure = RealWindow::RunOnX(QString::fromUtf8(buildpaths::DocumentViewer()),
                                      {path, QStringLiteral("--size"), QStringLiteral("900x600"),
                                       QStringLiteral("--grab"), png, QStringLiteral("--cells"), cells},
                                      QString::fromUtf8(buildpaths::ViewerLeakSuppressions()));
        if (!sFailure.isEmpty())
            return;
        sShot = QImage(png).convertToFormat(QImage::Format_RGB32);
        QFile list(cells);
        if (sShot.isNull() || !list.open(QIODevice::ReadOnly | QIODevice::Text)) {
            sFailure = QStringLiteral("no picture or no cell list");
            return;
        }
        QTextStream in(&list);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const QStringList fields = line.section(QStringLiteral(" | "), 0, 0).split(QLatin1Char(' '));
            if (fields.size() < 4)
                continue;
            Row row{fields[0].toInt(),
                    fields[1].toInt(),
                    fields[2].toInt(),
                    fields[3].toInt(),
                    {},
                    line.section(QStringLiteral(" | "), 1)};
            for (int i = 4; i + 1 < fields.size(); i += 2)
                row.cells.emplace_back(fields[i].toInt(), fields[i + 1].toInt());
            sRows.push_back(row);
        }
    }

    static inline bool sRan = false;
    static inline QString sFailure;
    static inline QImage sShot;
    static inline std::vector<Row> sRows;
};

TEST_F(DocXvfb, SixteenBytesPerRowBesideTheAddresses)
{
    // 256 bytes make 16 rows, and the window shows more rows than that.
    ASSERT_GT(sRows.size(), 16u);
    for (size_t r = 0; r <= 16; ++r) {
        SCOPED_TRACE(r);
        const Row& row = sRows[r];
        ASSERT_EQ(16u, row.cells.size());
        ASSERT_LE(row.top + row.height, sShot.height());
        const QRect bytes(row.cells.front().first, row.top,
                          row.cells.back().first + row.cells.back().second - row.cells.front().first, row.height);
        const QRgb background = Background(sShot, bytes);
        const QRect address(row.addressLeft, row.top, row.addressWidth, row.height);
        EXPECT_GT(row.addressWidth, 0);
        EXPECT_LE(row.addressLeft + row.addressWidth, row.cells.front().first);
        if (r < 16) {
            EXPECT_GT(Ink(sShot, address, Background(sShot, address)), 0) << "no address";
            for (size_t c = 0; c < 16; ++c) {
                const QRect cell(row.cells[c].first, row.top, row.cells[c].second, row.height);
                EXPECT_GT(Ink(sShot, cell, background), 0) << "byte " << c << " empty";
            }
            // Cells in order, without overlapping.
            for (size_t c = 1; c < 16; ++c) {
                EXPECT_GE(row.cells[c].first, row.cells[c - 1].first + row.cells[c - 1].second);
            }
        } else {
            // Past the end of the file nothing is drawn.
            EXPECT_EQ(0, Ink(sShot, bytes, background));
        }
    }
}

} // namespace
