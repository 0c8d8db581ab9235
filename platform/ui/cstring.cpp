/*
 * Implements CString over a std::string of Windows-1252 bytes, so each position is one byte and
 * one character. Text enters through the constructors, which turn well-formed non-ASCII UTF-8 into
 * Windows-1252 and keep other bytes unchanged, or through FromAnsi untouched; GetUtf8 converts
 * back. Indexes and counts from callers are clamped to the text rather than rejected, so
 * out-of-range arguments to Mid, Left, Right, Insert and Delete shrink to what exists. The ui
 * helpers at the end build a case- and accent-folded key on top of cp1252Upper, and list-box
 * sorting and searching compare entries with it.
 */
#include "platform/ui/cstring.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "platform/text/cp1252.h"
#include "platform/text/utf8.h"

namespace {

// Text from a char string: UTF-8 when it is well-formed UTF-8, else Windows-1252 bytes as they are.
std::string toAnsi(std::string_view bytes) {
    // Pure ASCII is the same in both encodings, and bytes that fail UTF-8 validation are taken as
    // Windows-1252 already, so only valid UTF-8 with non-ASCII bytes is converted.
    if (text::isAscii(bytes) || !text::isValidUtf8(bytes))
        return std::string(bytes);
    return text::utf8ToCp1252(bytes);
}

// Limits a caller's index or count to [0, limit], so negative values become 0.
int clampCount(int value, int limit) {
    return std::clamp(value, 0, limit);
}

}  // namespace

CString::CString(const char* utf8) : s_(utf8 ? toAnsi(utf8) : std::string()) {}
CString::CString(std::string_view utf8) : s_(toAnsi(utf8)) {}
// A negative repeat count gives an empty text instead of a huge size_t.
CString::CString(char ch, int repeat) : s_(static_cast<std::size_t>(std::max(repeat, 0)), ch) {}

// Converts in every case, unlike the constructor, which keeps invalid UTF-8 as Windows-1252 bytes.
CString CString::FromUtf8(std::string_view utf8) {
    CString s;
    s.s_ = text::utf8ToCp1252(utf8);
    return s;
}

CString CString::FromAnsi(std::string_view cp1252) {
    CString s;
    s.s_.assign(cp1252);
    return s;
}

std::string CString::GetUtf8() const {
    return text::cp1252ToUtf8(s_);
}

char CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength())
        return '\0';
    return s_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
    if (index >= 0 && index < GetLength())
        s_[static_cast<std::size_t>(index)] = ch;
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // First is clamped before count, so the count is limited by what remains. "Hallo".Mid(3, 10)
    // gives first 3 and count min(10, 2) = 2, which is "lo". A first past the end gives an empty
    // text.
    first = clampCount(first, GetLength());
    count = clampCount(count, GetLength() - first);
    return FromAnsi(std::string_view(s_).substr(static_cast<std::size_t>(first),
                                                static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    // Clamping the count first keeps GetLength() - count inside the text: Right(10) on "abc"
    // becomes Mid(0, 3).
    count = clampCount(count, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCTSTR charSet) const {
    // The set is read through the constructor, so a UTF-8 set is compared in Windows-1252. A null
    // set makes find_first_not_of return 0, so the result is empty.
    const std::size_t n = s_.find_first_not_of(charSet ? CString(charSet).s_ : std::string());
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(LPCTSTR charSet) const {
    // A null set matches no character, so find_first_of gives npos and the whole text is returned.
    const std::size_t n = s_.find_first_of(charSet ? CString(charSet).s_ : std::string());
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

int CString::Find(char ch, int start) const {
    // A start at the end already gives -1 here. The substring search below accepts start ==
    // length, so an empty substring is found at the end.
    if (start < 0 || start >= GetLength())
        return -1;
    const std::size_t n = s_.find(ch, static_cast<std::size_t>(start));
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::Find(const CString& sub, int start) const {
    if (start < 0 || start > GetLength())
        return -1;
    const std::size_t n = s_.find(sub.s_, static_cast<std::size_t>(start));
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::ReverseFind(char ch) const {
    const std::size_t n = s_.rfind(ch);
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::FindOneOf(const CString& charSet) const {
    const std::size_t n = s_.find_first_of(charSet.s_);
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

void CString::MakeUpper() {
    for (char& c : s_)
        c = ui::cp1252Upper(c);
}

void CString::MakeLower() {
    for (char& c : s_)
        c = ui::cp1252Lower(c);
}

void CString::MakeReverse() {
    std::reverse(s_.begin(), s_.end());
}

void CString::TrimLeft() {
    // If the text is all whitespace, npos erases the whole text.
    const std::size_t n = s_.find_first_not_of(" \t\r\n\v\f");
    s_.erase(0, n == std::string::npos ? s_.size() : n);
}

void CString::TrimRight() {
    const std::size_t n = s_.find_last_not_of(" \t\r\n\v\f");
    // npos means the text is nothing but whitespace, so erasing from 0 empties it. Otherwise
    // everything after the last non-space character goes.
    s_.erase(n == std::string::npos ? 0 : n + 1);
}

int CString::Replace(const CString& oldText, const CString& newText) {
    // An empty pattern would match at every position without advancing, so it is refused with a
    // count of 0.
    if (oldText.s_.empty())
        return 0;
    int count = 0;
    std::size_t pos = 0;
    while ((pos = s_.find(oldText.s_, pos)) != std::string::npos) {
        s_.replace(pos, oldText.s_.size(), newText.s_);
        // Searching resumes after the inserted text, so a replacement that contains the pattern
        // ("a" to "aa") is not matched again and the loop ends.
        pos += newText.s_.size();
        ++count;
    }
    return count;
}

int CString::Replace(char oldCh, char newCh) {
    int count = 0;
    for (char& c : s_) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Insert(int index, const CString& text) {
    // An index outside the text is clamped, so a negative index prepends and a large one appends.
    // The return value is the new length.
    index = clampCount(index, GetLength());
    s_.insert(static_cast<std::size_t>(index), text.s_);
    return GetLength();
}

int CString::Delete(int index, int count) {
    // An index outside the text or a count of zero or less changes nothing. A count that runs past
    // the end stops there.
    if (index >= 0 && index < GetLength() && count > 0)
        s_.erase(static_cast<std::size_t>(index),
                 static_cast<std::size_t>(clampCount(count, GetLength() - index)));
    return GetLength();
}

int CString::Remove(char ch) {
    const auto old = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(old - s_.size());
}

int CString::Compare(const CString& other) const {
    const int c = s_.compare(other.s_);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const CString& other) const {
    // Both copies are upper-cased byte by byte with the Windows-1252 mapping, so "abc" and "ABC"
    // compare 0.
    CString a = *this;
    CString b = other;
    a.MakeUpper();
    b.MakeUpper();
    return a.Compare(b);
}

CString& CString::operator+=(const CString& other) {
    s_ += other.s_;
    return *this;
}

CString& CString::operator+=(char ch) {
    s_ += ch;
    return *this;
}

char* CString::GetBuffer(int minLength) {
    // The buffer only ever grows, filled with zero bytes; a smaller minLength never shortens the
    // text.
    if (minLength > GetLength())
        s_.resize(static_cast<std::size_t>(minLength));
    return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
    // With -1 the text ends at the first zero byte written into the buffer. An explicit length can
    // only shorten the text, never grow it.
    if (newLength < 0)
        s_.resize(std::strlen(s_.c_str()));
    else
        s_.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

void CString::formatRaw(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf consumes its va_list, so a copy is used for measuring and the original
    // for the real write.
    va_copy(copy, args);
    // With a null buffer and size 0, vsnprintf returns the length the output would have. It
    // returns a negative value on an encoding error, and that empties the text.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        s_.clear();
    } else {
        // One extra byte holds the terminator vsnprintf always writes; the resize drops it again.
        std::string out(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<std::size_t>(n));
        s_ = std::move(out);
    }
    va_end(args);
}

bool operator==(const CString& a, const CString& b) {
    // Equality and ordering compare raw Windows-1252 bytes, case-sensitively.
    return a.GetAnsi() == b.GetAnsi();
}
bool operator<(const CString& a, const CString& b) {
    return a.GetAnsi() < b.GetAnsi();
}

CString operator+(const CString& a, const CString& b) {
    CString r = a;
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b) {
    return a + CString(b);
}
CString operator+(const char* a, const CString& b) {
    return CString(a) + b;
}
CString operator+(const CString& a, char b) {
    CString r = a;
    r += b;
    return r;
}

namespace ui {

char cp1252Upper(char ch) {
    return text::cp1252Upper(ch);
}

char cp1252Lower(char ch) {
    return text::cp1252Lower(ch);
}

namespace {

// The base letter(s) of an upper-case Windows-1252 character for the primary sort order.
std::string_view baseLetters(unsigned char b) {
    // Bytes C0 to DF except D7 are looked up by their offset into this table, and a few others
    // come from the switch. Any other byte gives an empty result and keeps its own upper-case byte
    // in the key.
    static const char* const latin[] = {
        "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",  // C0-CF
        "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "SS"  // D0-DF
    };
    if (b >= 0xC0 && b <= 0xDF && b != 0xD7)
        return latin[b - 0xC0];
    switch (b) {
        case 0x8A:
            return "S";
        case 0x8C:
            return "OE";
        case 0x8E:
            return "Z";
        case 0x9F:
            return "Y";
        default:
            return {};
    }
}

}  // namespace

// Each byte is upper-cased and then replaced by its base letters when baseLetters has any, so one
// byte can add two letters to the key. For example, "abc" gives "ABC".
std::string collationKey(const CString& text) {
    std::string primary;
    for (char c : text.GetAnsi()) {
        const auto up = static_cast<unsigned char>(cp1252Upper(c));
        const std::string_view base = baseLetters(up);
        if (!base.empty())
            primary += base;
        else
            primary += static_cast<char>(up);
    }
    return primary;
}

int compareEntries(const CString& a, const CString& b) {
    // The keys decide first, and only equal keys fall back to a case-insensitive byte comparison.
    // For "a" against "B" the keys are "A" and "B", so the result is -1.
    const int primary = collationKey(a).compare(collationKey(b));
    if (primary != 0)
        return primary < 0 ? -1 : 1;
    return a.CompareNoCase(b);
}

bool startsWithNoCase(const CString& text, const CString& prefix) {
    // An empty prefix matches any text, and a prefix longer than the text never matches.
    return prefix.GetLength() <= text.GetLength() &&
           text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

}  // namespace ui
