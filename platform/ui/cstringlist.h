#pragma once

#include <memory>

#include "platform/ui/cstring.h"

// A position in a CStringList: null past the end. It stays valid until its entry is removed.
struct PositionTag;
using POSITION = PositionTag*;

// CStringList: a doubly linked list of texts walked with POSITION values.
class CStringList {
  public:
    CStringList() = default;
    CStringList(const CStringList& other);
    CStringList& operator=(const CStringList& other);
    ~CStringList();

    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    POSITION AddHead(const CString& text);
    POSITION AddTail(const CString& text);
    void AddTail(const CStringList& other);
    CString RemoveHead();
    CString RemoveTail();
    void RemoveAll();

    // The first and last entries; an empty list gives an empty text.
    CString GetHead() const;
    CString GetTail() const;
    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The entry at `pos`, then `pos` moves on (null after the last entry).
    CString& GetNext(POSITION& pos);
    const CString& GetNext(POSITION& pos) const;
    CString& GetPrev(POSITION& pos);
    CString& GetAt(POSITION pos);
    const CString& GetAt(POSITION pos) const;
    void SetAt(POSITION pos, const CString& text);
    void RemoveAt(POSITION pos);
    POSITION InsertBefore(POSITION pos, const CString& text);
    POSITION InsertAfter(POSITION pos, const CString& text);

    // The first entry equal to `text` after `startAfter` (from the head when null), or null.
    POSITION Find(const CString& text, POSITION startAfter = nullptr) const;
    // The position of the index-th entry, or null.
    POSITION FindIndex(int index) const;

  private:
    struct Node;
    static Node* node(POSITION pos);
    static POSITION position(Node* n);
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
};
