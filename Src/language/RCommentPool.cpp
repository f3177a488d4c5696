#include "RCommentPool.h"

RCommentPool::RCommentPool()
{
    texts.emplace_back();
}

int RCommentPool::Add(const char* text)
{
    const QByteArray key(text ? text : "");
    const auto found = numbers.constFind(key);
    if (found != numbers.constEnd())
        return found.value();
    const int number = int(texts.size());
    texts.push_back(key);
    numbers.insert(key, number);
    return number;
}

int RCommentPool::Find(const char* text) const
{
    return numbers.value(QByteArray(text ? text : ""), -1);
}

const char* RCommentPool::Get(int number) const
{
    if (number <= 0 || number >= GetCount())
        return nullptr;
    return texts[size_t(number)].constData();
}
