#pragma once

#include <QString>
#include <gtest/gtest.h>

// Writes one small file per finished test case into a folder: its first line PASSED, SKIPPED or FAILED, then the
// failures' locations and messages. ctest runs a whole suite in one process with this writer on and then reports
// each case from its file, so a case keeps its own name and result without a process of its own (and a suite its
// own, when short suites share a process).
class CaseResultWriter : public ::testing::EmptyTestEventListener
{
public:
    // Empties the folder first: a case that never finishes must not find an old result there.
    explicit CaseResultWriter(const QString& dir);

    // The file of one case: its full name with '/' made '+', which gtest names never hold.
    static QString FileName(const char* suite, const char* name);

    void OnTestEnd(const ::testing::TestInfo& info) override;
    // A suite's own file, named after it alone: what failed in its set-up and tear-down, outside its cases.
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override;
    bool AllWritten() const { return fAllWritten; }

private:
    void Write(const QString& name, const QByteArray& text);

    QString fDir;
    bool fAllWritten = true;
};
