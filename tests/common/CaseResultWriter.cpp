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

namespace {

QByteArray ResultText(const ::testing::TestResult& result)
{
    QByteArray text = result.Failed() ? "FAILED\n" : result.Skipped() ? "SKIPPED\n" : "PASSED\n";
    for (int i = 0; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.type() == ::testing::TestPartResult::kSuccess)
            continue;
        text += QByteArray(part.file_name() ? part.file_name() : "unknown file") + ':' +
                QByteArray::number(part.line_number()) + ": " + part.message() + '\n';
    }
    return text;
}

} // namespace

void CaseResultWriter::Write(const QString& name, const QByteArray& text)
{
    QFile file(fDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        fAllWritten = false;
    }
}

void CaseResultWriter::OnTestEnd(const ::testing::TestInfo& info)
{
    Write(FileName(info.test_suite_name(), info.name()), ResultText(*info.result()));
}

void CaseResultWriter::OnTestSuiteEnd(const ::testing::TestSuite& suite)
{
    // Case names always hold a dot after the suite's name, so this name is never a case's.
    Write(QString::fromUtf8(suite.name()).replace(QLatin1Char('/'), QLatin1Char('+')),
          ResultText(suite.ad_hoc_test_result()));
}
