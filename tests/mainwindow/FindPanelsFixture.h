#pragma once

// The main window with its two find result panels, documents opened from small files and results put into their
// lists by hand, as a find would leave them.

#include "FormEdit.h"
#include "FormOutputFind.h"
#include "FormOutputFindInFiles.h"
#include "RFindRanges.h"
#include "RTableView.h"
#include "StatusWindowFixture.h"

#include <QDockWidget>
#include <QHeaderView>
#include <utility>
#include <vector>

class FindPanelsFixture : public StatusWindowFixture
{
protected:
    using Hits = std::vector<std::pair<Rint64, Rint64>>;

    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        ASSERT_TRUE(FormOutputFind) << "the main window builds the Find Results panel";
        ASSERT_TRUE(FormOutputFindInFiles) << "the main window builds the Find in Files panel";
    }

    // Twenty lines "line NN\n" of eight bytes each: line n (1-based) starts at (n - 1) * 8.
    TFormEdit* OpenLines(const QString& name = QStringLiteral("lines.txt"), int count = 20)
    {
        QByteArray bytes;
        for (int i = 1; i <= count; ++i)
            bytes += QStringLiteral("line %1\n").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
        return Open(name, bytes, QStringLiteral("&Text"));
    }

    // Appends a record of the hits (no stored values: the panel reads them) and rebuilds the rows.
    static int AddRecord(RFindRanges* ranges, const QString& findText, const Hits& hits,
                         const QString& fileName = QString(), Rint64 fileSize = 0)
    {
        const int index = ranges->GetNumRecords();
        ranges->AddFindRecord(index, fileName, findText, fileSize, 0, QString(), 1, 0, 0, 1);
        ranges->SetCurrentRecord(index);
        for (const auto& [start, size] : hits)
            ranges->AddRange(start, size, RTextColor(-1, -1));
        ranges->BuildFindViews();
        return index;
    }

    // A record whose hits carry encoded values, as Find in Files stores them.
    static int AddEncodedRecord(RFindRanges* ranges, const QString& fileName, Rint64 fileSize, const Hits& hits,
                                const QStringList& values)
    {
        const int index = ranges->GetNumRecords();
        ranges->AddFindRecord(index, fileName, QStringLiteral("find"), fileSize, 1, QString(), 0, 0, 0, 1);
        ranges->SetCurrentRecord(index);
        for (size_t i = 0; i < hits.size(); ++i) {
            const QString value = i < size_t(values.size()) ? values[int(i)] : QString();
            ranges->AddRange(hits[i].first, hits[i].second, RTextColor(-1, -1), &value);
        }
        ranges->BuildFindViews();
        return index;
    }

    static QString Line(const QString& number) { return RFindRanges::EncodeFindString(number, 0x2000); }
    static QString Plain(const QString& text) { return RFindRanges::EncodeFindString(text, 0x4000); }
    static QString Found(const QString& text) { return RFindRanges::EncodeFindString(text, 0x8000); }

    static QVariant Data(RTableView* grid, int row, int column, int role)
    {
        return grid->model()->data(grid->model()->index(row, column), role);
    }

    static RTableView* FindGrid() { return FormOutputFind->GridFind; }
    static RTableView* FilesGrid() { return FormOutputFindInFiles->GridFindInFiles; }
    static RFindRanges* FilesList() { return FormOutputFindInFiles->GetFindRanges(); }
};
