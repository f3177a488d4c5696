#pragma once

#include <QByteArray>
#include <vector>

class RSymbolNode;

// One distinct name of a symbol table: its bytes and a terminating zero character (two zero bytes in a document
// of 16-bit characters), and the nodes that carry it.
class RSymbolName
{
public:
    QByteArray fText;
    std::vector<RSymbolNode*> fNodes;
};
