// The Import File dialog's filters, given to the file dialog as the command gives them: each lists the files of a
// folder whose extensions it names, and no other.

#include "FormZyqEd.h"
#include "RImportExportCommands.h"
#include "RImportNames.h"
#include "TestFiles.h"

#include <QFileDialog>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The names the dialog lists in its folder under the filter.
QStringList Listed(const QString& folder, const QString& filter)
{
    QFileDialog dialog(nullptr, QStringLiteral("Import File"), folder, RImportExportCommands::GetImportFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectNameFilter(filter);
    dialog.show();
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view)
        return {QStringLiteral("(no list)")};
    QStringList names;
    // The folder is read on a thread of the model's; the listing is complete once every file has a row or a
    // short wait brought no more.
    auto read = [&] {
        names.clear();
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            names << model->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    (void)QTest::qWaitFor([&] { return !read().isEmpty(); }, 5000);
    QStringList previous;
    while (previous != read()) {
        previous = names;
        QTest::qWait(100);
    }
    return names;
}

TEST(ImportFilter, EachFilterListsTheFilesItNames)
{
    TestDir dir;
    const QStringList importable = {"a.hex", "b.txt", "c.cpp", "d.c",   "e.java", "f.s19",
                                    "g.s28", "h.s37", "i.b64", "j.uue", "k.uu"};
    for (const QString& name : importable + QStringList{"x.bin", "y.png"})
        dir.Write(name, "1\n");
    const QString folder = dir.Path(QString());

    struct Case
    {
        QString filter;
        QStringList listed;
    };
    const Case cases[] = {
        {QLatin1String(gAllImportNames), importable},
        {QLatin1String(gImportNames[3]), {"c.cpp", "d.c", "e.java"}},
        {QLatin1String(gImportNames[4]), {"a.hex"}},
        {QLatin1String(gImportNames[5]), {"f.s19", "g.s28", "h.s37"}},
        {QLatin1String(gImportNames[7]), {"j.uue", "k.uu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        // Qt's form: "Name (*.a *.b)", masks apart by single blanks.
        EXPECT_FALSE(c.filter.contains(QLatin1Char(';')));
        QStringList expected = c.listed;
        expected.sort();
        EXPECT_EQ(expected, Listed(folder, c.filter));
    }
}

} // namespace
