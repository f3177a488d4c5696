#include "CaseResultWriter.h"

#include <QDir>
#include <QFile>
#include <cstdio>

CaseResultWriter::CaseResultWriter(const QString& dir) : fDir(dir)
{
    QDir(fDir).removeRecursively();
    QDir().mkpath(fDir);
}

QString CaseResultWriter::FileName(const char* suite, const char* name)
{
    QString file = QString::fromUtf8(suite) + QLatin1Char('.') + QString::fromUtf8(name);
    file.replace(QLatin1Char('/'), QLatin1Char('+'));
    return file;
}

void CaseResultWriter::OnTestEnd(const ::testing::TestInfo& info)
{
    const ::testing::TestResult* result = info.result();
    QByteArray text = result->Failed() ? "FAILED\n" : result->Skipped() ? "SKIPPED\n" : "PASSED\n";
    for (int i = 0; i < result->total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result->GetTestPartResult(i);
        if (part.type() == ::testing::TestPartResult::kSuccess)
            continue;
        text += QByteArray(part.file_name() ? part.file_name() : "unknown file") + ':' +
                QByteArray::number(part.line_number()) + ": " + part.message() + '\n';
    }
    QFile file(fDir + QLatin1Char('/') + FileName(info.test_suite_name(), info.name()));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        fAllWritten = false;
    }
}
