// Find and replace in the editor item. Matches are highlighted with the
// search-result indicator; the caret and the selection never move.

#include "editor/ScintillaItem.h"

#include "editor/ItemSupport.h"
#include "editor/ScintillaQtQuick.h"

#include "Scintilla.h"

#include <string>

namespace vtl::editor {

// Where repeated "Find Next" or "Find Previous" clicks stand; shared by all editors.
struct SearchState {
    std::int64_t lastStart = -1;
    std::int64_t lastEnd = -1;
    std::int64_t current = -1;
    int restarts = 0;
};

namespace {

SearchState forwardSearch;
SearchState backwardSearch;

int searchFlags(bool matchCase, bool wholeWord)
{
    return (matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0);
}

} // namespace

// Highlights a found match, unfolds and scrolls to it; false when there was none.
bool ScintillaItem::showMatch(std::pair<std::int64_t, std::int64_t> match, SearchState& state)
{
    const auto [ms, me] = match;
    if (ms < 0)
        return false;
    state.current = ms;
    highlightMatch(ms, me - ms);
    send(Message::EnsureVisible, uptr_t(send(Message::LineFromPosition, uptr_t(ms))));
    send(Message::ScrollRange, uptr_t(me), ms);
    state.restarts = 0;
    return true;
}

std::pair<std::int64_t, std::int64_t> ScintillaItem::findIn(const QByteArray& text, std::int64_t from, std::int64_t to,
                                                            int flags) const
{
    Sci_TextToFind ft{};
    ft.chrg.cpMin = Sci_PositionCR(from);
    ft.chrg.cpMax = Sci_PositionCR(to);
    ft.lpstrText = text.constData();
    const auto at = send(Message::FindText, uptr_t(flags), reinterpret_cast<sptr_t>(&ft));
    if (at < 0)
        return {-1, -1};
    return {ft.chrgText.cpMin, ft.chrgText.cpMax};
}

void ScintillaItem::highlightMatch(std::int64_t start, std::int64_t length)
{
    send(Message::SetIndicatorCurrent, SearchResultIndicator);
    send(Message::IndicatorFillRange, uptr_t(start), sptr_t(length));
    findResult.emplace_back(start, length);
}

void ScintillaItem::resetFindResult()
{
    send(Message::SetIndicatorCurrent, SearchResultIndicator);
    for (const auto& [start, length] : findResult)
        send(Message::IndicatorClearRange, uptr_t(start), sptr_t(length));
    findResult.clear();
}

bool ScintillaItem::findAll(QString str, int scope, bool matchCase, bool wholeWord)
{
    std::int64_t from = 0;
    std::int64_t to = 0;
    if (scope == 0) {
        to = send(Message::GetLength);
    } else if (scope == 1) {
        from = send(Message::GetSelectionStart);
        to = send(Message::GetSelectionEnd);
    }
    resetFindResult();
    send(Message::SetIndicatorCurrent, SearchResultIndicator);
    const QByteArray text = str.toUtf8();
    if (text.isEmpty())
        return false;
    for (auto p = from; p < to;) {
        const auto [start, end] = findIn(text, p, to, searchFlags(matchCase, wholeWord));
        if (start < 0)
            break;
        highlightMatch(start, end - start);
        p = start + 1;
    }
    return !findResult.empty();
}

bool ScintillaItem::findNext(bool newSearch, QString str, int scope, bool matchCase, bool wholeWord,
                             bool searchAgain)
{
    const auto s = send(Message::GetSelectionStart);
    const auto e = send(Message::GetSelectionEnd);
    if (scope == 1 && s == e)
        return false;
    auto& st = forwardSearch;
    const std::int64_t start = s;
    const std::int64_t end = scope == 1 ? e : send(Message::GetLength);
    if (start != st.lastStart || end != st.lastEnd || newSearch) {
        st.current = start;
        st.lastStart = start;
        st.lastEnd = end;
        st.restarts = 0;
    } else {
        st.current += 1;
    }
    resetFindResult();
    if (st.current < end) {
        if (showMatch(findIn(str.toUtf8(), st.current, end, searchFlags(matchCase, wholeWord)), st))
            return true;
    }
    if (searchAgain && ++st.restarts <= 2) {
        st.current = -1;
        return findNext(false, str, scope, matchCase, wholeWord, searchAgain);
    }
    st.current = start - 1;
    return false;
}

bool ScintillaItem::findPrevious(bool newSearch, QString str, int scope, bool matchCase, bool wholeWord,
                                 bool searchAgain)
{
    const auto s = send(Message::GetSelectionStart);
    const auto e = send(Message::GetSelectionEnd);
    if (scope == 1 && s == e)
        return false;
    auto& st = backwardSearch;
    const std::int64_t start = scope == 1 ? s : 0;
    const std::int64_t end = e;
    if (start != st.lastStart || end != st.lastEnd || newSearch) {
        st.current = end;
        st.lastStart = start;
        st.lastEnd = end;
        st.restarts = 0;
    } else {
        st.current -= 1;
    }
    resetFindResult();
    if (start < st.current) {
        if (showMatch(findIn(str.toUtf8(), st.current, start, searchFlags(matchCase, wholeWord)), st))
            return true;
    }
    if (searchAgain && ++st.restarts <= 2) {
        st.current = send(Message::GetLength) + 1;
        return findPrevious(false, str, scope, matchCase, wholeWord, searchAgain);
    }
    st.current = end + 1;
    return false;
}

// Rewrites the kept results from the last to the first, so earlier positions
// stay valid. Overlapping results are thinned to non-overlapping ones, the
// leftmost first: rewriting a match that a previous rewrite already changed
// would corrupt the text.
void ScintillaItem::replaceResults(const QByteArray& rstr)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> kept;
    std::int64_t keptEnd = -1;
    for (const auto& r : findResult) {
        if (r.first >= keptEnd) {
            kept.push_back(r);
            keptEnd = r.first + r.second;
        }
    }
    send(Message::SetIndicatorCurrent, SearchResultIndicator);
    for (const auto& r : findResult)
        send(Message::IndicatorClearRange, uptr_t(r.first), sptr_t(r.second));
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        send(Message::SetTargetRange, uptr_t(it->first), sptr_t(it->first + it->second));
        send(Message::ReplaceTarget, uptr_t(rstr.size()), reinterpret_cast<sptr_t>(rstr.constData()));
    }
    findResult.clear();
}

bool ScintillaItem::replaceAndFind(QString str, QString rstr, int scope, bool matchCase, bool wholeWord,
                                   bool searchAgain)
{
    if (!findResult.empty()) {
        const auto& [start, length] = findResult.back();
        send(Message::SetTargetRange, uptr_t(start), sptr_t(start + length));
        std::string target(size_t(length) + 1, '\0');
        send(Message::GetTargetText, 0, reinterpret_cast<sptr_t>(target.data()));
        target.resize(size_t(length));
        const QByteArray wanted = str.toUtf8();
        if (target == std::string_view(wanted.constData(), size_t(wanted.size()))) {
            send(Message::BeginUndoAction);
            replaceResults(rstr.toUtf8());
            send(Message::EndUndoAction);
        } else {
            resetFindResult();
        }
    }
    findResult.clear();
    return findNext(false, str, scope, matchCase, wholeWord, searchAgain);
}

bool ScintillaItem::replaceAll(QString str, QString rstr, int scope, bool matchCase, bool wholeWord)
{
    if (!findAll(str, scope, matchCase, wholeWord))
        return false;
    send(Message::BeginUndoAction);
    replaceResults(rstr.toUtf8());
    send(Message::EndUndoAction);
    return true;
}

} // namespace vtl::editor
