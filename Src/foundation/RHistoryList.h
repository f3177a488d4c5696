#pragma once

#include "RStringList.h"

#include <QString>
#include <QStringList>
#include <cstdio>

class QComboBox;

// The most-recent-first texts behind a combo box that remembers what the user typed (file names, folders,
// filters, addresses, expressions), bounded by a size limit. Main thread only, like the combo boxes it fills.
class RHistoryList
{
public:
    explicit RHistoryList(int maxSize);
    RHistoryList(const RHistoryList&) = delete;
    RHistoryList& operator=(const RHistoryList&) = delete;

    // Index of the first entry equal to the text (without regard to case when ignoreCase is set), or -1.
    int Find(const QString& text) const;
    // Moves the text to the front (adding it when new) and drops entries past the limit.
    void Add(const QString& text);
    // -1 does nothing.
    void Delete(int index);
    // 1 when an entry equal to the text was removed, else 0.
    int Delete(const QString& text);
    void Clear();
    void SetMaxSize(int maxSize);
    int GetMaxSize() const { return sizeLimit; }
    int GetCount() const { return entries.GetCount(); }
    QString Get(int index) const;
    // Replaces the combo box's items by the entries; with keepText the line edit keeps what it showed. 0.
    int AddToCombo(QComboBox* combo, int keepText) const;
    QStringList ToStringList() const;

    // The entries, then the size limit. Read gives -1 when the stream ends inside the record (what was read is
    // kept), else 0. A stored limit of zero or below is damage: the list keeps the limit it had.
    int Read(FILE* f);
    // As Read, but a record whose entry count could not fit in the bytes left is damage: nothing of it is read.
    int ReadBounded(FILE* f);
    int Write(FILE* f) const;

    int ignoreCase = 0;

private:
    void Trim();

    RStringList entries;
    int sizeLimit;
};
