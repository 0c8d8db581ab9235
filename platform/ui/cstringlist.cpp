/*
 * Implements CStringList as a doubly linked list of heap nodes that the list owns and deletes in
 * RemoveAt and RemoveAll. A POSITION is the node's address cast to an opaque pointer, with null
 * meaning past either end, so walking with GetNext or GetPrev just follows the node links. Each
 * insert and removal updates head_, tail_ and count_ together. Copying builds fresh nodes through
 * AddTail, so two lists never share nodes.
 */
#include "platform/ui/cstringlist.h"

struct CStringList::Node {
    CString text;
    Node* prev = nullptr;
    Node* next = nullptr;
};

// The position handed out is the node's address; the tag type only keeps it opaque.
CStringList::Node* CStringList::node(POSITION pos) {
    return reinterpret_cast<Node*>(pos);
}
POSITION CStringList::position(Node* n) {
    return reinterpret_cast<POSITION>(n);
}

CStringList::CStringList(const CStringList& other) {
    AddTail(other);
}

CStringList& CStringList::operator=(const CStringList& other) {
    // Self-assignment is skipped, since RemoveAll would delete the very nodes about to be copied.
    if (this != &other) {
        RemoveAll();
        AddTail(other);
    }
    return *this;
}

CStringList::~CStringList() {
    RemoveAll();
}

POSITION CStringList::AddHead(const CString& text) {
    // On an empty list AddTail sets both ends. Otherwise InsertBefore the head is used, and it
    // does not call back here because that position is non-null.
    return head_ ? InsertBefore(position(head_), text) : AddTail(text);
}

POSITION CStringList::AddTail(const CString& text) {
    Node* n = new Node{text, tail_, nullptr};
    (tail_ ? tail_->next : head_) = n;
    tail_ = n;
    ++count_;
    return position(n);
}

void CStringList::AddTail(const CStringList& other) {
    // Appending a list to itself goes through a copy. Walking the live list would keep reaching
    // the nodes just added, and the loop would never end.
    if (&other == this) {
        const CStringList copy(other);
        AddTail(copy);
        return;
    }
    for (Node* n = other.head_; n; n = n->next)
        AddTail(n->text);
}

CString CStringList::RemoveHead() {
    // The text is taken before removal. On an empty list it is empty and nothing is removed.
    CString text = GetHead();
    if (head_)
        RemoveAt(position(head_));
    return text;
}

CString CStringList::RemoveTail() {
    CString text = GetTail();
    if (tail_)
        RemoveAt(position(tail_));
    return text;
}

void CStringList::RemoveAll() {
    while (head_) {
        Node* next = head_->next;
        delete head_;
        head_ = next;
    }
    tail_ = nullptr;
    count_ = 0;
}

CString CStringList::GetHead() const {
    return head_ ? head_->text : CString();
}
CString CStringList::GetTail() const {
    return tail_ ? tail_->text : CString();
}
POSITION CStringList::GetHeadPosition() const {
    return position(head_);
}
POSITION CStringList::GetTailPosition() const {
    return position(tail_);
}

CString& CStringList::GetNext(POSITION& pos) {
    // pos must be a non-null position of this list. After the last entry pos becomes null, which
    // ends a walk.
    Node* n = node(pos);
    pos = position(n->next);
    return n->text;
}

const CString& CStringList::GetNext(POSITION& pos) const {
    const Node* n = node(pos);
    pos = position(n->next);
    return n->text;
}

CString& CStringList::GetPrev(POSITION& pos) {
    Node* n = node(pos);
    pos = position(n->prev);
    return n->text;
}

CString& CStringList::GetAt(POSITION pos) {
    return node(pos)->text;
}
const CString& CStringList::GetAt(POSITION pos) const {
    return node(pos)->text;
}
void CStringList::SetAt(POSITION pos, const CString& text) {
    node(pos)->text = text;
}

void CStringList::RemoveAt(POSITION pos) {
    Node* n = node(pos);
    if (!n)
        return;
    (n->prev ? n->prev->next : head_) = n->next;
    (n->next ? n->next->prev : tail_) = n->prev;
    delete n;
    --count_;
}

POSITION CStringList::InsertBefore(POSITION pos, const CString& text) {
    Node* at = node(pos);
    // A null position inserts at the head.
    if (!at)
        return AddHead(text);
    Node* n = new Node{text, at->prev, at};
    (at->prev ? at->prev->next : head_) = n;
    at->prev = n;
    ++count_;
    return position(n);
}

POSITION CStringList::InsertAfter(POSITION pos, const CString& text) {
    Node* at = node(pos);
    // Inserting after the tail goes through AddTail so that tail_ moves. A null position appends
    // as well.
    if (!at || at == tail_)
        return AddTail(text);
    Node* n = new Node{text, at, at->next};
    at->next->prev = n;
    at->next = n;
    ++count_;
    return position(n);
}

POSITION CStringList::Find(const CString& text, POSITION startAfter) const {
    // Comparison uses CString ==, so it is exact and case-sensitive.
    for (Node* n = startAfter ? node(startAfter)->next : head_; n; n = n->next) {
        if (n->text == text)
            return position(n);
    }
    return nullptr;
}

POSITION CStringList::FindIndex(int index) const {
    if (index < 0)
        return nullptr;
    Node* n = head_;
    // An index at or past the count runs off the end and gives null: FindIndex(2) on a two-entry
    // list returns null.
    for (; n && index > 0; --index)
        n = n->next;
    return position(n);
}
