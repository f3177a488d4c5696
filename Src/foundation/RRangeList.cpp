#include "RRangeList.h"

#include "RAssert.h"

#include <algorithm>
#include <limits>
#include <new>
#include <type_traits>

namespace {

constexpr int kKindText = 1;
constexpr int kKindUser = 2;
constexpr Rint64 kNoEnd = std::numeric_limits<Rint64>::max();

// Asks for every cache line of a node at once, so that the search inside waits for memory once, not at each step.
void Fetch(const void* from, size_t bytes)
{
    const char* p = static_cast<const char*>(from);
    for (size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(p + at);
}

// How many of the n sorted keys lie below t (at most t, when after). The steps depend on n alone and each picks
// its half without a branch: paint asks about cells all over a leaf, where a branch on the keys was mispredicted
// every other step.
template <typename Key> int CountBefore(int n, Rint64 t, bool after, Key key)
{
    if (n <= 0)
        return 0;
    const auto below = [&](int i) { return after ? key(i) <= t : key(i) < t; };
    // The count lies in base .. base + n.
    int base = 0;
    while (n > 1) {
        const int half = n / 2;
        base = below(base + half) ? base + half : base;
        n -= half;
    }
    return base + int(below(base));
}

} // namespace

void RRangeList::NodeDeleter::operator()(Node* node) const
{
    NodeStore* store = node->store;
    if (!store) {
        if (node->leaf)
            delete static_cast<Leaf*>(node);
        else
            delete static_cast<Inner*>(node);
        return;
    }
    if (node->leaf)
        static_cast<Leaf*>(node)->~Leaf();
    else
        static_cast<Inner*>(node)->~Inner();
    store->Give(node);
}

void* RRangeList::NodeStore::Take()
{
    if (free) {
        void* block = free;
        free = *static_cast<void**>(block);
        return block;
    }
    if (next == end) {
        slabs.emplace_back(slabs.empty() && first ? first : RHugePageBuffer::kHugePage);
        next = static_cast<char*>(slabs.back().Data());
        end = next + slabs.back().Size() / stride * stride;
    }
    void* taken = next;
    next += stride;
    return taken;
}

void RRangeList::NodeStore::Give(void* block)
{
    *static_cast<void**>(block) = free;
    free = block;
}

void RRangeList::NodeStore::Release()
{
    slabs.clear();
    next = end = nullptr;
    free = nullptr;
}

template <typename T> T* RRangeList::NewNode()
{
    if (fHeapNodes < kHeapNodes) {
        ++fHeapNodes;
        return new T;
    }
    NodeStore& store = std::is_same_v<T, Leaf> ? fLeaves : fInners;
    T* node = new (store.Take()) T;
    node->store = &store;
    return node;
}

RRangeList::RRangeList(int kind) : fRoot(NewNode<Leaf>()), fKind(kind) {}

RRangeList::~RRangeList()
{
    Clear();
}

int RRangeList::GetCount() const
{
    Locker lock(*this);
    return fTotal;
}

RRangeRecord* RRangeList::Get(int index)
{
    Locker lock(*this);
    R_ASSERT(index >= 0 && index < fTotal);
    // No sync of the leaves handed out before: finding by index reads only the counts, and a loop over every
    // record would otherwise walk to each leaf it has passed, again at every step.
    Place place = Locate(index);
    if (Offset(place) != 0) {
        Settle(index);
        place = Locate(index);
    }
    if (!place.leaf->handedOut) {
        place.leaf->handedOut = true;
        fHandedOut.push_back({place.leaf, place.first});
    }
    return &Stored(place);
}

const RRangeRecord* RRangeList::Get(int index) const
{
    Locker lock(*this);
    R_ASSERT(index >= 0 && index < fTotal);
    Place place = Locate(index);
    if (Offset(place) != 0) {
        Settle(index);
        place = Locate(index);
    }
    return &Stored(place);
}

const QString* RRangeList::GetText(int index) const
{
    R_ASSERT(index >= 0 && index < fTotal);
    return fKind == kKindText ? static_cast<const QString*>(Stored(Locate(index)).data) : nullptr;
}

void RRangeList::FreeData(RRangeRecord& record)
{
    if (fKind == kKindText)
        delete static_cast<QString*>(record.data);
    record.data = nullptr;
}

// Only data of the matching kind is carried over: a user pointer must never be taken for an owned text, nor an
// owned text be shared as a user pointer that outlives its owner.
void* RRangeList::CopyData(const RRangeRecord& record, int fromKind) const
{
    if (!record.data || fromKind != fKind)
        return nullptr;
    if (fKind == kKindText)
        return new QString(*static_cast<const QString*>(record.data));
    if (fKind == kKindUser)
        return record.data;
    return nullptr;
}

Rint64 RRangeList::FirstOf(const Node* node)
{
    return node->leaf ? static_cast<const Leaf*>(node)->records[0].start : static_cast<const Inner*>(node)->first[0];
}

int RRangeList::CountOf(const Node* node)
{
    if (node->leaf)
        return node->n;
    const Inner* in = static_cast<const Inner*>(node);
    int sum = 0;
    for (int c = 0; c < in->n; ++c)
        sum += in->count[c];
    return sum;
}

int RRangeList::ChildHolding(const Inner* in, int* at)
{
    int c = 0;
    while (*at >= in->count[c])
        *at -= in->count[c++];
    return c;
}

RRangeList::Leaf* RRangeList::PathTo(int index, Step* path, int* depth, int* local) const
{
    *depth = 0;
    Node* node = fRoot.get();
    int at = index;
    while (!node->leaf) {
        Inner* in = static_cast<Inner*>(node);
        const int c = ChildHolding(in, &at);
        path[(*depth)++] = {in, c};
        node = in->child[c].get();
    }
    *local = at;
    return static_cast<Leaf*>(node);
}

void RRangeList::TakeFirsts(const Step* path, int depth)
{
    for (int k = depth - 1; k >= 0; --k) {
        Inner* in = path[k].node;
        in->first[path[k].c] = in->off[path[k].c] + FirstOf(in->child[path[k].c].get());
    }
}

int RRangeList::MoveItems(Node* from, int at, Node* to, int toAt, int k, Rint64 d)
{
    if (k <= 0)
        return 0;
    int moved = 0;
    if (from->leaf) {
        Leaf* f = static_cast<Leaf*>(from);
        Leaf* t = static_cast<Leaf*>(to);
        std::copy_backward(t->records + toAt, t->records + t->n, t->records + t->n + k);
        for (int i = 0; i < k; ++i) {
            t->records[toAt + i] = f->records[at + i];
            t->records[toAt + i].start += d;
        }
        std::copy(f->records + at + k, f->records + f->n, f->records + at);
        moved = k;
    } else {
        Inner* f = static_cast<Inner*>(from);
        Inner* t = static_cast<Inner*>(to);
        for (int i = t->n - 1; i >= toAt; --i) {
            t->child[i + k] = std::move(t->child[i]);
            t->off[i + k] = t->off[i];
            t->first[i + k] = t->first[i];
            t->count[i + k] = t->count[i];
        }
        for (int i = 0; i < k; ++i) {
            t->child[toAt + i] = std::move(f->child[at + i]);
            t->off[toAt + i] = f->off[at + i] + d;
            t->first[toAt + i] = f->first[at + i] + d;
            t->count[toAt + i] = f->count[at + i];
            moved += f->count[at + i];
        }
        for (int i = at + k; i < f->n; ++i) {
            f->child[i - k] = std::move(f->child[i]);
            f->off[i - k] = f->off[i];
            f->first[i - k] = f->first[i];
            f->count[i - k] = f->count[i];
        }
    }
    to->n += k;
    from->n -= k;
    return moved;
}

void RRangeList::SplitChild(Inner* parent, int c, bool appending)
{
    Node* full = parent->child[c].get();
    NodePtr tail(full->leaf ? static_cast<Node*>(NewNode<Leaf>()) : static_cast<Node*>(NewNode<Inner>()));
    tail->leaf = full->leaf;
    tail->bottom = full->bottom;
    // Appending fills nodes to the brim instead of leaving halves behind.
    const int keep = appending ? full->n - 1 : full->n / 2;
    const int moved = MoveItems(full, keep, tail.get(), 0, full->n - keep, 0);
    for (int i = parent->n - 1; i > c; --i) {
        parent->child[i + 1] = std::move(parent->child[i]);
        parent->off[i + 1] = parent->off[i];
        parent->first[i + 1] = parent->first[i];
        parent->count[i + 1] = parent->count[i];
    }
    parent->off[c + 1] = parent->off[c];
    parent->first[c + 1] = parent->off[c] + FirstOf(tail.get());
    parent->count[c + 1] = moved;
    parent->count[c] -= moved;
    parent->child[c + 1] = std::move(tail);
    ++parent->n;
}

RRangeList::Place RRangeList::Locate(int index) const
{
    R_ASSERT(index >= 0 && index < fTotal);
    const CountHint& h = fCountHint;
    if (h.leaf && index >= h.first && index - h.first < h.leaf->n)
        return {h.leaf, index - h.first, h.frame, h.first};
    const Node* node = fRoot.get();
    Rint64 frame = 0;
    int at = index;
    while (!node->leaf) {
        const Inner* in = static_cast<const Inner*>(node);
        const int c = ChildHolding(in, &at);
        frame += in->off[c];
        node = in->child[c].get();
    }
    Leaf* leaf = const_cast<Leaf*>(static_cast<const Leaf*>(node));
    fCountHint = {leaf, index - at, frame};
    return {leaf, at, frame, index - at};
}

RRangeRecord RRangeList::At(int index) const
{
    const Place place = Locate(index);
    RRangeRecord record = Stored(place);
    record.start += Offset(place);
    return record;
}

RRangeList::Place RRangeList::Search(Rint64 position, bool after) const
{
    const Rint64 p = position - fRootOff;
    const auto inside = [after, p](Rint64 low, Rint64 high) {
        return after ? low <= p && p < high : low < p && p <= high;
    };
    // The last child whose first start is at most (below, unless after) the position.
    const auto pick = [after](const Inner* in, Rint64 t) {
        return std::max(0, CountBefore(in->n, t, after, [in](int i) { return in->first[i]; }) - 1);
    };
    Rint64 frame = 0;
    int first = 0;
    Leaf* leaf = nullptr;
    for (const LeafHint& h : fLeafHints)
        if (h.leaf && inside(h.low, h.high)) {
            leaf = h.leaf;
            frame = h.frame;
            first = h.first;
            break;
        }
    if (!leaf) {
        const Node* node = nullptr;
        // One level down: the child the position falls in, with its span, and the index and frame it adds.
        Rint64 low = 0;
        Rint64 high = kNoEnd;
        const auto down = [&](const Inner* in) {
            const int c = pick(in, p - frame);
            low = frame + in->first[c];
            if (c + 1 < in->n)
                high = frame + in->first[c + 1];
            for (int j = 0; j < c; ++j)
                first += in->count[j];
            frame += in->off[c];
            const Node* child = in->child[c].get();
            // The whole child is asked for before its header is read, which would otherwise cost a wait of its
            // own: a leaf's size is in this node's counts.
            if (in->bottom) {
                const Leaf* leaf = static_cast<const Leaf*>(child);
                const char* end = reinterpret_cast<const char*>(leaf->records + in->count[c]);
                Fetch(leaf, size_t(end - reinterpret_cast<const char*>(leaf)));
            } else
                Fetch(child, sizeof(Inner));
            return child;
        };
        if (fHint.node && inside(fHint.low, fHint.high)) {
            node = fHint.node;
            frame = fHint.frame;
            first = fHint.first;
        } else {
            node = fRoot.get();
            while (!node->leaf) {
                const Inner* in = static_cast<const Inner*>(node);
                if (in->bottom)
                    break;
                node = down(in);
            }
            fHint = {node, frame, first, frame + FirstOf(node), high};
        }
        low = fHint.low;
        high = fHint.high;
        if (!node->leaf)
            node = down(static_cast<const Inner*>(node));
        leaf = const_cast<Leaf*>(static_cast<const Leaf*>(node));
        fLeafHints[fNextLeafHint++ % kLeafHints] = {leaf, frame, first, low, high};
    }
    const Rint64 target = p - frame;
    const int local = CountBefore(leaf->n, target, after, [leaf](int i) { return leaf->records[i].start; });
    fCountHint = {leaf, first, frame};
    return {leaf, local, frame, first};
}

int RRangeList::LowerBound(Rint64 position, bool after) const
{
    if (fTotal == 0)
        return 0;
    const Rint64 first = fRootOff + FirstOf(fRoot.get());
    if (after ? position < first : position <= first)
        return 0;
    return IndexOf(Search(position, after));
}

int RRangeList::FindRangeLocked(Rint64 position) const
{
    if (fTotal == 0)
        return -1;
    const int after = UpperBound(position);
    return after == 0 ? 0 : after - 1;
}

void RRangeList::FixFirsts(int index) const
{
    Step path[kMaxDepth];
    int depth = 0;
    int local = 0;
    PathTo(index, path, &depth, &local);
    TakeFirsts(path, depth);
    ForgetSpans();
}

void RRangeList::Settle(int index) const
{
    // The offsets above the leaf are pushed down into the children on its path; every other leaf keeps its frame.
    const auto push = [](Node* node, Rint64 d) {
        if (d == 0)
            return;
        if (node->leaf) {
            Leaf* leaf = static_cast<Leaf*>(node);
            for (int i = 0; i < leaf->n; ++i)
                leaf->records[i].start += d;
        } else {
            Inner* in = static_cast<Inner*>(node);
            for (int i = 0; i < in->n; ++i) {
                in->off[i] += d;
                in->first[i] += d;
            }
        }
    };
    push(fRoot.get(), fRootOff);
    fRootOff = 0;
    Step path[kMaxDepth];
    int depth = 0;
    int local = 0;
    PathTo(index, path, &depth, &local);
    for (int k = 0; k < depth; ++k) {
        Inner* in = path[k].node;
        push(in->child[path[k].c].get(), in->off[path[k].c]);
        in->off[path[k].c] = 0;
    }
    Forget();
}

void RRangeList::SyncHandedOutLeaves(bool edit) const
{
    for (const auto& [leaf, first] : fHandedOut) {
        FixFirsts(first);
        if (edit)
            leaf->handedOut = false;
    }
    if (edit)
        fHandedOut.clear();
}

void RRangeList::Insert(int index, const RRangeRecord& record)
{
    R_ASSERT(index >= 0 && index <= fTotal);
    const bool appending = index == fTotal;
    if (fTotal == 0)
        fRootOff = 0;
    const auto full = [](const Node* node) { return node->n == (node->leaf ? kLeafMax : kInnerMax); };
    if (full(fRoot.get())) {
        auto* root = NewNode<Inner>();
        root->leaf = false;
        root->bottom = fRoot->leaf;
        root->n = 1;
        root->off[0] = 0;
        root->first[0] = FirstOf(fRoot.get());
        root->count[0] = fTotal;
        root->child[0] = std::move(fRoot);
        fRoot.reset(root);
        SplitChild(root, 0, appending);
    }
    Step path[kMaxDepth];
    int depth = 0;
    Node* node = fRoot.get();
    Rint64 frame = fRootOff;
    int at = index;
    while (!node->leaf) {
        Inner* in = static_cast<Inner*>(node);
        // Between two children the earlier one takes it, so that no first start changes.
        int c = 0;
        while (c + 1 < in->n && at > in->count[c])
            at -= in->count[c++];
        if (full(in->child[c].get())) {
            SplitChild(in, c, appending && c + 1 == in->n);
            if (at > in->count[c])
                at -= in->count[c++];
        }
        ++in->count[c];
        frame += in->off[c];
        path[depth++] = {in, c};
        node = in->child[c].get();
    }
    Leaf* leaf = static_cast<Leaf*>(node);
    std::copy_backward(leaf->records + at, leaf->records + leaf->n, leaf->records + leaf->n + 1);
    leaf->records[at] = record;
    leaf->records[at].start -= frame;
    ++leaf->n;
    ++fTotal;
    if (at == 0)
        TakeFirsts(path, depth);
    Forget();
}

void RRangeList::Rebalance(const Step* path, int depth)
{
    for (int k = depth - 1; k >= 0; --k) {
        Inner* p = path[k].node;
        const int c = path[k].c;
        Node* x = p->child[c].get();
        const int max = x->leaf ? kLeafMax : kInnerMax;
        if (x->n < max / 4 && p->n > 1) {
            const int l = c + 1 < p->n ? c : c - 1;
            const int r = l + 1;
            Node* left = p->child[l].get();
            Node* right = p->child[r].get();
            const Rint64 d = p->off[r] - p->off[l];
            if (left->n + right->n <= max) {
                p->count[l] += MoveItems(right, 0, left, left->n, right->n, d);
                for (int i = r + 1; i < p->n; ++i) {
                    p->child[i - 1] = std::move(p->child[i]);
                    p->off[i - 1] = p->off[i];
                    p->first[i - 1] = p->first[i];
                    p->count[i - 1] = p->count[i];
                }
                p->child[--p->n].reset();
            } else {
                const int half = (left->n + right->n) / 2;
                if (left->n < half) {
                    const int moved = MoveItems(right, 0, left, left->n, half - left->n, d);
                    p->count[l] += moved;
                    p->count[r] -= moved;
                } else {
                    const int moved = MoveItems(left, half, right, 0, left->n - half, -d);
                    p->count[l] -= moved;
                    p->count[r] += moved;
                }
                p->first[r] = p->off[r] + FirstOf(right);
            }
            if (left->n > 0)
                p->first[l] = p->off[l] + FirstOf(left);
        } else if (x->n > 0) {
            p->first[c] = p->off[c] + FirstOf(x);
        }
    }
    while (!fRoot->leaf && fRoot->n == 1) {
        Inner* root = static_cast<Inner*>(fRoot.get());
        fRootOff += root->off[0];
        NodePtr child = std::move(root->child[0]);
        fRoot = std::move(child);
    }
}

void RRangeList::Erase(int index, int count)
{
    R_ASSERT(index >= 0 && count >= 0 && index + count <= fTotal);
    Step path[kMaxDepth];
    while (count > 0) {
        int depth = 0;
        int at = 0;
        Leaf* leaf = PathTo(index, path, &depth, &at);
        const int n = std::min(count, leaf->n - at);
        std::copy(leaf->records + at + n, leaf->records + leaf->n, leaf->records + at);
        leaf->n -= n;
        for (int k = 0; k < depth; ++k)
            path[k].node->count[path[k].c] -= n;
        fTotal -= n;
        count -= n;
        Rebalance(path, depth);
    }
    if (fTotal == 0)
        fRootOff = 0;
    Forget();
}

void RRangeList::SetStart(int index, Rint64 start)
{
    const Place place = Locate(index);
    Stored(place).start = start - Offset(place);
    if (place.local == 0)
        FixFirsts(index);
}

void RRangeList::Shift(int index, Rint64 delta)
{
    if (delta == 0 || index >= fTotal)
        return;
    if (index == 0) {
        fRootOff += delta;
        return;
    }
    Node* node = fRoot.get();
    int at = index;
    while (!node->leaf) {
        Inner* in = static_cast<Inner*>(node);
        const int c = ChildHolding(in, &at);
        for (int j = c + 1; j < in->n; ++j) {
            in->off[j] += delta;
            in->first[j] += delta;
        }
        if (at == 0) {
            in->off[c] += delta;
            in->first[c] += delta;
            Forget();
            return;
        }
        node = in->child[c].get();
    }
    Leaf* leaf = static_cast<Leaf*>(node);
    for (int i = at; i < leaf->n; ++i)
        leaf->records[i].start += delta;
    Forget();
}

template <typename Fn> bool RRangeList::Walk(const Node* node, Rint64 frame, int skip, Fn& fn)
{
    if (node->leaf) {
        const Leaf* leaf = static_cast<const Leaf*>(node);
        for (int i = skip; i < leaf->n; ++i) {
            RRangeRecord r = leaf->records[i];
            r.start += frame;
            if (!fn(r))
                return false;
        }
        return true;
    }
    const Inner* in = static_cast<const Inner*>(node);
    for (int c = 0; c < in->n; ++c) {
        if (skip >= in->count[c]) {
            skip -= in->count[c];
            continue;
        }
        if (!Walk(in->child[c].get(), frame + in->off[c], skip, fn))
            return false;
        skip = 0;
    }
    return true;
}

template <typename Fn> void RRangeList::ForEach(int index, Fn fn) const
{
    if (index < fTotal)
        Walk(fRoot.get(), fRootOff, index, fn);
}

template <typename Fn> void RRangeList::ForEachRecord(Node* node, Fn fn)
{
    if (node->leaf) {
        Leaf* leaf = static_cast<Leaf*>(node);
        for (int i = 0; i < leaf->n; ++i)
            fn(leaf->records[i]);
        return;
    }
    Inner* in = static_cast<Inner*>(node);
    for (int c = 0; c < in->n; ++c)
        ForEachRecord(in->child[c].get(), fn);
}

void RRangeList::Clear()
{
    Locker lock(*this);
    ForEachRecord(fRoot.get(), [this](RRangeRecord& record) { FreeData(record); });
    fRoot.reset();
    // Every node is gone: the stores start afresh, and a list cleared after it was large gives its memory back.
    fLeaves.Release();
    fInners.Release();
    fHeapNodes = 0;
    fRoot.reset(NewNode<Leaf>());
    fHandedOut.clear();
    Forget();
    fRootOff = 0;
    fTotal = 0;
}

int RRangeList::FindRange(Rint64 position) const
{
    Locker lock(*this);
    SyncHandedOut(false);
    return FindRangeLocked(position);
}

int RRangeList::AddRange(Rint64 start, Rint64 size, const RTextColor& color, int index, const QString* text, void* user)
{
    Locker lock(*this);
    SyncHandedOut(true);
    R_ASSERT(index >= -1 && index <= fTotal);
    RRangeRecord record{start, size, color, nullptr};
    if (fKind == kKindText && text)
        record.data = new QString(*text);
    else if (fKind == kKindUser)
        record.data = user;
    Insert(index == -1 ? fTotal : index, record);
    return 0;
}

int RRangeList::DeleteRange(int index)
{
    Locker lock(*this);
    SyncHandedOut(true);
    R_ASSERT(index >= 0 && index < fTotal);
    FreeData(Stored(Locate(index)));
    Erase(index, 1);
    return 0;
}

bool RRangeList::IsInRange(Rint64 position, int index) const
{
    if (index < 0 || index >= fTotal)
        return false;
    const RRangeRecord r = At(index);
    return r.start <= position && position < r.End();
}

bool RRangeList::IsInRange(Rint64 position) const
{
    Locker lock(*this);
    SyncHandedOut(false);
    // The look-up of FindRange and the test in one: the record is the last one starting at or before position.
    const auto covers = [position](const Leaf* leaf, int after, Rint64 offset) {
        const RRangeRecord& r = leaf->records[after - 1];
        return r.start + offset <= position && position < r.start + offset + r.size;
    };
    // Paint asks here for every cell: a leaf it found before answers without the rest of the look-up.
    const Rint64 p = position - fRootOff;
    for (const LeafHint& h : fLeafHints)
        if (h.leaf && h.low <= p && p < h.high) {
            const Leaf* leaf = h.leaf;
            const int after = CountBefore(leaf->n, p - h.frame, true, [leaf](int i) { return leaf->records[i].start; });
            return covers(leaf, after, fRootOff + h.frame);
        }
    if (fTotal == 0 || position < fRootOff + FirstOf(fRoot.get()))
        return false;
    const Place place = Search(position, true);
    return covers(place.leaf, place.local, Offset(place));
}

// Calls fn(record, from, to) with the array offsets [from, to) that each record covers inside the area.
// Records of size 0 or less cover no cell and are skipped, so no offset can fall outside the area.
template <typename Fn> void RRangeList::WalkArea(Rint64 start, Rint64 count, Fn fn) const
{
    if (count <= 0)
        return;
    SyncHandedOut(false);
    const Rint64 end = start + count;
    const int i = LowerBound(start);
    if (i > 0) {
        const RRangeRecord r = At(i - 1);
        if (r.End() > start)
            fn(r, Rint64(0), std::min(r.End(), end) - start);
    }
    ForEach(i, [&](const RRangeRecord& r) {
        if (r.start >= end)
            return false;
        if (r.size > 0)
            fn(r, r.start - start, std::min(r.End(), end) - start);
        return true;
    });
}

int RRangeList::ColorArea(Rint64 start, Rint64 count, RTextColor* colors) const
{
    Locker lock(*this);
    WalkArea(start, count, [colors](const RRangeRecord& r, Rint64 from, Rint64 to) {
        for (Rint64 i = from; i < to; ++i)
            colors[i].ApplyColor(r.color);
    });
    return 0;
}

namespace {

void PaintRaw(const RTextColor& color, RColor* fore, RColor* back, Rint64 from, Rint64 to)
{
    if (color.fore != gColorNone)
        std::fill(fore + from, fore + to, color.fore);
    if (color.back != gColorNone)
        std::fill(back + from, back + to, color.back);
}

} // namespace

int RRangeList::ColorArea(Rint64 start, Rint64 count, RColor* fore, RColor* back) const
{
    Locker lock(*this);
    WalkArea(start, count,
             [fore, back](const RRangeRecord& r, Rint64 from, Rint64 to) { PaintRaw(r.color, fore, back, from, to); });
    return 0;
}

int RRangeList::ColorArea(Rint64 start, Rint64 count, RColor* fore, RColor* back, const RTextColor& color) const
{
    Locker lock(*this);
    WalkArea(start, count, [fore, back, &color](const RRangeRecord&, Rint64 from, Rint64 to) {
        PaintRaw(color, fore, back, from, to);
    });
    return 0;
}

int RRangeList::ApplyMask(Rint64 start, Rint64 count, int* flags, int insideBits, int firstBits, int lastBits,
                          int width) const
{
    Locker lock(*this);
    const Rint64 end = start + count;
    WalkArea(start, count, [&](const RRangeRecord& r, Rint64 from, Rint64 to) {
        for (Rint64 i = from; i < to; ++i)
            flags[i] |= insideBits;
        if (r.start >= start)
            flags[r.start - start] |= firstBits;
        if (r.End() <= end) {
            const Rint64 last = r.End() - 1 - start;
            flags[last] |= lastBits;
            if (width > 1 && last > 0)
                flags[last - 1] |= lastBits;
        }
    });
    return 0;
}

int RRangeList::InsertBytes(Rint64 position, Rint64 size, int)
{
    if (size <= 0)
        return 0;
    Locker lock(*this);
    SyncHandedOut(true);
    if (fTotal == 0)
        return 0;
    const int index = LowerBound(position);
    if (index > 0) {
        const Place before = Locate(index - 1);
        RRangeRecord& r = Stored(before);
        if (StartAt(before) + r.size > position)
            r.size += size;
    }
    Shift(index, size);
    return 0;
}

bool RRangeList::ClearBytes(Rint64 start, Rint64 size, bool wholeRanges, bool keepEmpty)
{
    if (size <= 0)
        return false;
    Locker lock(*this);
    SyncHandedOut(true);
    const Rint64 end = start + size;
    bool deleted = false;
    int walk = LowerBound(start);

    if (walk > 0) {
        const Place place = Locate(walk - 1);
        RRangeRecord& r = Stored(place);
        const Rint64 rStart = r.start + Offset(place);
        const Rint64 rEnd = rStart + r.size;
        if (rEnd > start) {
            if (wholeRanges) {
                FreeData(r);
                Erase(walk - 1, 1);
                --walk;
                deleted = true;
            } else if (end < rEnd) {
                r.size = start - rStart;
                Insert(walk, {end, rEnd - end, r.color, nullptr});
                ++walk;
            } else {
                r.size = start - rStart;
            }
        }
    }

    // The records to delete lie in runs between the kept empty ones; they go once the walk is over, last first.
    std::vector<std::pair<int, int>> runs;
    auto drop = [&runs](int index) {
        if (!runs.empty() && runs.back().first + runs.back().second == index)
            ++runs.back().second;
        else
            runs.push_back({index, 1});
    };
    for (int i = walk; i < fTotal; ++i) {
        const Place place = Locate(i);
        RRangeRecord& r = Stored(place);
        const Rint64 rStart = r.start + Offset(place);
        if (rStart >= end)
            break;
        if (keepEmpty && r.size == 0 && rStart == start)
            continue;
        if (!wholeRanges && rStart + r.size > end) {
            r.size = rStart + r.size - end;
            SetStart(i, end);
            break;
        }
        FreeData(r);
        drop(i);
        deleted = true;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        Erase(run->first, run->second);
    return deleted;
}

bool RRangeList::DeleteBytes(Rint64 start, Rint64 size, bool wholeRanges, bool keepEmpty)
{
    if (size <= 0)
        return false;
    Locker lock(*this);
    SyncHandedOut(true);
    if (fTotal == 0)
        return false;
    const bool deleted = ClearBytes(start, size, wholeRanges, keepEmpty);
    if (fTotal > 0)
        Shift(UpperBound(start), -size);
    return deleted;
}

int RRangeList::ChangeBytes(Rint64 start, Rint64 size, const RTextColor& color, bool join, bool sameColorOnly,
                            bool noneToZero)
{
    if (size <= 0)
        return 0;
    Locker lock(*this);
    SyncHandedOut(true);
    RTextColor pair = color;
    if (noneToZero && pair.fore == gColorNone)
        pair.fore = 0;
    ClearBytes(start, size, false, false);

    const RRangeRecord fresh{start, size, pair, nullptr};
    const int index = FindRangeLocked(start);
    if (index < 0) {
        Append(fresh);
        return 0;
    }
    const Place place = Locate(index);
    RRangeRecord& r = Stored(place);
    const Rint64 rStart = r.start + Offset(place);
    const Rint64 end = start + size;
    if (join) {
        if (rStart + r.size == start && (!sameColorOnly || r.color == pair)) {
            r.size += size;
            const int next = index + 1;
            if (next < fTotal) {
                const Place nextPlace = Locate(next);
                RRangeRecord& following = Stored(nextPlace);
                if (following.start + Offset(nextPlace) == rStart + r.size &&
                    (!sameColorOnly || following.color == r.color)) {
                    r.size += following.size;
                    FreeData(following);
                    Erase(next, 1);
                }
            }
            return 0;
        }
        if (rStart == end && (!sameColorOnly || r.color == pair)) {
            r.size += size;
            SetStart(index, start);
            return 0;
        }
    }
    Insert(index + (rStart < start ? 1 : 0), fresh);
    return 0;
}

int RRangeList::CopyToList(Rint64 start, Rint64 size, RRangeList& target) const
{
    R_ASSERT(&target != this);
    if (size <= 0)
        return 0;
    Locker lock(*this);
    SyncHandedOut(false);
    target.SyncHandedOut(true);
    const Rint64 end = start + size;
    const int i = LowerBound(start);
    if (i > 0) {
        const RRangeRecord r = At(i - 1);
        if (r.End() > start)
            target.Append({0, std::min(size, r.End() - start), r.color, nullptr});
    }
    ForEach(i, [&](const RRangeRecord& r) {
        if (r.start >= end)
            return false;
        if (r.End() >= end) {
            target.Append({r.start - start, end - r.start, r.color, nullptr});
            return false;
        }
        target.Append({r.start - start, r.size, r.color, nullptr});
        return true;
    });
    return 0;
}

int RRangeList::PasteFromList(Rint64 start, Rint64 size, const RRangeList& source)
{
    R_ASSERT(&source != this);
    Locker lock(*this);
    SyncHandedOut(true);
    ClearBytes(start, size, false, false);
    if (source.fTotal == 0)
        return 0;
    source.SyncHandedOut(false);

    int e = UpperBound(start) - 1;
    bool first = true;
    source.ForEach(0, [&](const RRangeRecord& s) {
        const Rint64 at = start + s.start;
        if (first && e >= 0) {
            const Place place = Locate(e);
            RRangeRecord& r = Stored(place);
            if (r.start + Offset(place) + r.size == at) {
                r.size += s.size;
                first = false;
                return true;
            }
        }
        first = false;
        Insert(++e, {at, s.size, s.color, nullptr});
        return true;
    });
    return 0;
}

int RRangeList::Copy(const RRangeList& other)
{
    if (&other == this)
        return 0;
    Locker lock(*this);
    Clear();
    other.SyncHandedOut(false);
    other.ForEach(0, [&](const RRangeRecord& r) {
        Append({r.start, r.size, r.color, CopyData(r, other.fKind)});
        return true;
    });
    return 0;
}

void RRangeList::SetAllColors(const RTextColor& color)
{
    ForEachRecord(fRoot.get(), [&color](RRangeRecord& r) { r.color = color; });
}

void RRangeList::SetAllColors(const RTextColor& oldColor, const RTextColor& newColor)
{
    ForEachRecord(fRoot.get(), [&](RRangeRecord& r) {
        if (r.color == oldColor)
            r.color = newColor;
    });
}

bool RRangeList::Compare(int index, Rint64 start, Rint64 size) const
{
    if (index < 0 || index >= fTotal)
        return false;
    const RRangeRecord r = At(index);
    return r.start == start && r.size == size;
}

bool RRangeList::Compare(Rint64 start1, Rint64 size1, Rint64 start2, Rint64 size2) const
{
    if (fTotal != 2)
        return false;
    return (Compare(0, start1, size1) && Compare(1, start2, size2)) ||
           (Compare(0, start2, size2) && Compare(1, start1, size1));
}

bool RRangeList::ComputeExtents(Rint64* start, Rint64* size) const
{
    if (fTotal == 0)
        return false;
    *start = At(0).start;
    *size = At(fTotal - 1).End() - *start;
    return true;
}

void RRangeList::AddRangeToExtent(const RRangeRecord& record, Rint64* start, Rint64* size)
{
    if (*size == -1) {
        *start = record.start;
        *size = record.size;
        return;
    }
    const Rint64 from = std::min(*start, record.start);
    const Rint64 to = std::max(*start + *size, record.End());
    *start = from;
    *size = to - from;
}

bool RRangeList::ComputeChangedExtents(const RRangeList& other, Rint64* start, Rint64* size) const
{
    if (fTotal == 0)
        return other.ComputeExtents(start, size);
    if (other.fTotal == 0)
        return ComputeExtents(start, size);

    bool changed = false;
    auto add = [&](const RRangeRecord& r) {
        AddRangeToExtent(r, start, size);
        changed = true;
    };
    int i = 0;
    int j = 0;
    while (i < fTotal && j < other.fTotal) {
        const RRangeRecord a = At(i);
        const RRangeRecord b = other.At(j);
        if (a.start == b.start) {
            if (a.size != b.size) {
                add(a);
                add(b);
            }
            ++i;
            ++j;
        } else if (a.start < b.start) {
            add(a);
            ++i;
        } else {
            add(b);
            ++j;
        }
    }
    ForEach(i, [&](const RRangeRecord& r) {
        add(r);
        return true;
    });
    other.ForEach(j, [&](const RRangeRecord& r) {
        add(r);
        return true;
    });
    return changed;
}

bool RRangeList::EnlargeExtents(Rint64* start, Rint64* size) const
{
    Rint64 mineStart = 0;
    Rint64 mineSize = 0;
    if (!ComputeExtents(&mineStart, &mineSize))
        return false;
    AddRangeToExtent({mineStart, mineSize, RTextColor(), nullptr}, start, size);
    return true;
}
