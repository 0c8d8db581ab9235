/*
 * Keeps the entry list of a combo or list box consistent with its selection and item data. It also
 * finds entries by case-insensitive prefix or exact text with wrap-around search. It formats date
 * and time picker values from a picture string and removes access-key markers from captions. The
 * entry functions keep items and itemData the same length and keep cursel on the entry it pointed
 * at.
 */
#include "platform/ui/control_state.h"

#include <algorithm>

namespace ui {

int addItem(ControlState& c, const CString& text) {
    int index = static_cast<int>(c.items.size());
    if (c.def.sorted) {
        // upper_bound places a new entry after any equal ones, so duplicates stay in the order
        // they were added.
        const auto it = std::upper_bound(
            c.items.begin(), c.items.end(), text,
            [](const CString& a, const CString& b) { return compareEntries(a, b) < 0; });
        index = static_cast<int>(it - c.items.begin());
    }
    return insertItem(c, index, text);
}

int insertItem(ControlState& c, int index, const CString& text) {
    const int count = static_cast<int>(c.items.size());
    // An index that is out of range appends the entry.
    if (index < 0 || index > count)
        index = count;
    c.items.insert(c.items.begin() + index, text);
    c.itemData.insert(c.itemData.begin() + index, 0);
    // The selection moves with its entry; for example, cursel 2 becomes 3 after an insert at 1,
    // and -1 stays -1.
    if (c.cursel >= index)
        ++c.cursel;
    return index;
}

int deleteItem(ControlState& c, int index) {
    if (index < 0 || index >= static_cast<int>(c.items.size()))
        return -1;
    c.items.erase(c.items.begin() + index);
    c.itemData.erase(c.itemData.begin() + index);
    if (c.cursel == index)
        c.cursel = -1;
    else if (c.cursel > index)
        --c.cursel;
    // The result is the number of remaining entries, or -1 when the index is invalid.
    return static_cast<int>(c.items.size());
}

void resetItems(ControlState& c) {
    c.items.clear();
    c.itemData.clear();
    c.cursel = -1;
}

namespace {

template <class Match>
int findFrom(const ControlState& c, int startAfter, Match match) {
    const int n = static_cast<int>(c.items.size());
    if (n == 0)
        return -1;
    // The search starts just after startAfter and wraps round. With 4 entries and startAfter 2 it
    // checks 3, 0, 1, 2. A negative or too large startAfter starts at 0.
    const int first = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (match(c.items[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}

}  // namespace

int findItemPrefix(const ControlState& c, int startAfter, const CString& prefix) {
    return findFrom(c, startAfter, [&](const CString& s) { return startsWithNoCase(s, prefix); });
}

int findItemExact(const ControlState& c, int startAfter, const CString& text) {
    return findFrom(c, startAfter, [&](const CString& s) { return s.CompareNoCase(text) == 0; });
}

CString formatPickerTime(const CTime& time, const CString& format, bool timePicker) {
    const std::string f =
        !format.IsEmpty() ? format.GetUtf8() : (timePicker ? "HH:mm:ss" : "dd.MM.yyyy");
    std::string out;
    auto pad = [](int v, std::size_t width) {
        std::string s = std::to_string(v);
        return std::string(s.size() < width ? width - s.size() : 0, '0') + s;
    };
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        // Text between single quotes is copied literally. An unclosed quote copies the rest of the
        // format.
        if (c == '\'') {
            const std::size_t end = f.find('\'', i + 1);
            out += f.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? f.size() : end + 1;
            continue;
        }
        // A run of the same letter chooses the field width or form; for example, "dd" pads day 5
        // to "05".
        std::size_t run = 1;
        while (i + run < f.size() && f[i + run] == c)
            ++run;
        switch (c) {
            case 'd':
                if (run <= 2)
                    out += pad(time.GetDay(), run);
                else
                    out += std::string(germanWeekdayName(time.GetDayOfWeek()))
                               .substr(0, run == 3 ? 2 : std::string::npos);
                break;
            case 'M':
                if (run <= 2)
                    out += pad(time.GetMonth(), run);
                else
                    out += run == 3 ? germanMonthAbbreviation(time.GetMonth())
                                    : germanMonthName(time.GetMonth());
                break;
            case 'y':
                // One or two y's give the last two digits of the year; three or more give the year
                // padded to four.
                out += run <= 2 ? pad(time.GetYear() % 100, 2) : pad(time.GetYear(), 4);
                break;
            case 'H':
                out += pad(time.GetHour(), run);
                break;
            case 'h':
                // Gives the 12-hour form: hour 0 becomes 12 and hour 13 becomes 1.
                out += pad((time.GetHour() + 11) % 12 + 1, run);
                break;
            case 'm':
                out += pad(time.GetMinute(), run);
                break;
            case 's':
                out += pad(time.GetSecond(), run);
                break;
            default:
                // Other characters, such as '.' and ':', are copied with their run length.
                out += std::string(run, c);
        }
        i += run;
    }
    return CString(out);
}

CString withoutAccessKey(const CString& caption) {
    CString out;
    const std::string& s = caption.GetAnsi();
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An '&' drops itself and keeps the next character, so "&Datei" becomes "Datei" and "A&&B"
        // becomes "A&B". A trailing lone '&' is dropped.
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
        } else if (s[i] == '&') {
            continue;
        }
        out += s[i];
    }
    return out;
}

}  // namespace ui
