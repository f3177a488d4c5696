#pragma once

#include <QByteArray>
#include <QHash>
#include <vector>

// The literal texts of comment and name attributes of one compile, numbered from 1 in the order they were added;
// equal texts share one number. Number 0 is a placeholder, so a number of 0 always reads as no text.
class RCommentPool
{
public:
    RCommentPool();

    // The number of the text, adding a copy when it is new.
    int Add(const char* text);
    // The number of an equal text, or -1.
    int Find(const char* text) const;
    // Null unless 0 < number < GetCount().
    const char* Get(int number) const;
    // The placeholder included.
    int GetCount() const { return int(texts.size()); }

private:
    std::vector<QByteArray> texts;
    QHash<QByteArray, int> numbers;
};
