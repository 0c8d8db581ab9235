#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/ui/win_types.h"

// CString: the text type of the dialogs. It holds single-byte Windows-1252 text, so every
// character (an umlaut, "²", "°") is one position for GetLength, Mid, Left, Find and friends.
//
// Boundaries:
//  - from `const char*` / std::string_view: UTF-8 (the source code's literals). Bytes that are not
//    well-formed UTF-8 are taken as Windows-1252, so text read from a file also arrives intact.
//  - FromAnsi / GetAnsi: Windows-1252 bytes as they are (file contents).
//  - GetUtf8 / FromUtf8: explicit UTF-8.
//  - `operator LPCTSTR` gives the Windows-1252 bytes, as a Windows program's ANSI strings are.
class CString {
  public:
    CString() = default;
    CString(const char* utf8);  // NOLINT: implicit like its model
    CString(std::string_view utf8);
    CString(const std::string& utf8) : CString(std::string_view(utf8)) {}
    CString(char ch, int repeat = 1);

    static CString FromUtf8(std::string_view utf8);
    static CString FromAnsi(std::string_view cp1252);

    std::string GetUtf8() const;
    const std::string& GetAnsi() const { return s_; }
    operator LPCTSTR() const { return s_.c_str(); }  // NOLINT

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    // Characters as Windows-1252 bytes; a position outside the text gives 0.
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCTSTR charSet) const;
    CString SpanExcluding(LPCTSTR charSet) const;

    // Positions, or -1. The searched text is given in UTF-8 like every literal.
    int Find(char ch, int start = 0) const;
    int Find(const CString& sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const CString& charSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    void TrimLeft();
    void TrimRight();
    void Trim() {
        TrimRight();
        TrimLeft();
    }
    int Replace(const CString& oldText, const CString& newText);
    int Replace(char oldCh, char newCh);
    int Insert(int index, const CString& text);
    int Delete(int index, int count = 1);
    int Remove(char ch);

    int Compare(const CString& other) const;
    int CompareNoCase(const CString& other) const;

    CString& operator+=(const CString& other);
    CString& operator+=(char ch);

    // printf formatting. The format is UTF-8 (a literal); CString arguments and LPCTSTR arguments
    // obtained from a CString are Windows-1252, plain char strings are read as the constructor
    // reads them.
    template <class... Args>
    void Format(const CString& format, const Args&... args) {
        formatRaw(format.s_.c_str(), formatArg(args).get()...);
    }

    // A writable buffer of at least `minLength` characters; ReleaseBuffer cuts the text at its
    // terminating zero (or at `newLength`).
    char* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);

  private:
    struct TextArg {
        std::string bytes;
        const char* get() const { return bytes.c_str(); }
    };
    template <class T>
    struct ValueArg {
        T value;
        T get() const { return value; }
    };
    template <class T>
    static auto formatArg(const T& value) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, CString>)
            return TextArg{value.s_};
        else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
            return TextArg{CString(value).s_};
        else if constexpr (std::is_array_v<T>)
            return TextArg{CString(value).s_};
        else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
            return TextArg{value ? CString(value).s_ : std::string("(null)")};
        else
            return ValueArg<D>{value};
    }
    void formatRaw(const char* format, ...);
    std::string s_;
};

bool operator==(const CString& a, const CString& b);
inline bool operator==(const CString& a, const char* b) {
    return a == CString(b);
}
inline bool operator==(const char* a, const CString& b) {
    return CString(a) == b;
}
inline bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
inline bool operator!=(const CString& a, const char* b) {
    return !(a == b);
}
inline bool operator!=(const char* a, const CString& b) {
    return !(a == b);
}
bool operator<(const CString& a, const CString& b);
inline bool operator>(const CString& a, const CString& b) {
    return b < a;
}
inline bool operator<=(const CString& a, const CString& b) {
    return !(b < a);
}
inline bool operator>=(const CString& a, const CString& b) {
    return !(a < b);
}

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);

namespace ui {
// Windows-1252 upper and lower case of one character (ä <-> Ä, ß stays).
char cp1252Upper(char ch);
char cp1252Lower(char ch);
// A sort key that orders like a German list box: case and accents only break ties.
std::string collationKey(const CString& text);
// Case-insensitive comparison of list entries: <0, 0 or >0.
int compareEntries(const CString& a, const CString& b);
// True when `text` begins with `prefix`, ignoring case.
bool startsWithNoCase(const CString& text, const CString& prefix);
}  // namespace ui
