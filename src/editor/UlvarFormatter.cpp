/*
 * Splits source lines into tidier output lines and works out indentation changes, going by
 * keywords and punctuation. formatLine walks a cursor over the line: comments and strings are
 * copied whole, some punctuation ends an output line, and other characters go to handleLetter,
 * whose rules flush the pending text before or after a keyword. Flushed pieces reach a sink that
 * trims them and appends those with content. The fields mode and keepLine survive from one call to
 * the next, so the lines of a text must go through the same formatter in order. indentDelta uses
 * none of this state and judges a line by itself.
 */
#include "editor/UlvarFormatter.h"

#include <cassert>

namespace vtl::editor {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) { return isBlank(c) || c == '\r' || c == '\n'; }

// Checks only the right-hand boundary, so "records" does not match "record"; the caller makes sure
// that a word can start at the given index. That index must not exceed the line's length, or
// compare throws.
bool startsWithWord(const std::string& line, std::size_t at, std::string_view word)
{
    if (line.compare(at, word.size(), word) != 0)
        return false;
    const std::size_t e = at + word.size();
    return e >= line.size() || !UlvarStreamIterator::isWordChar(line[e]);
}

// The word ends at index last (inclusive) and stands alone on its left.
bool endsWithWord(const std::string& line, std::size_t last, std::string_view word)
{
    // Keeps the unsigned subtraction below from wrapping when the word is longer than the text up
    // to last.
    if (last + 1 < word.size())
        return false;
    const std::size_t s = last + 1 - word.size();
    if (line.compare(s, word.size(), word) != 0)
        return false;
    // For "send" and the word "end", s is 1 and the letter before it is a word character, so there
    // is no match.
    return s == 0 || !UlvarStreamIterator::isWordChar(line[s - 1]);
}

} // namespace

// Keeps a reference to the line, which must therefore outlive the cursor.
UlvarStreamIterator::UlvarStreamIterator(const std::string& line, Sink s) : source(line), sink(std::move(s))
{
    pending.reserve(200);
}

bool UlvarStreamIterator::next()
{
    prev = ch;
    // The position advances even when the read fails, so it can lie beyond the end; the peek
    // methods allow for that.
    const auto index = position++;
    if (index >= 0 && std::size_t(index) < source.size()) {
        ch = source[std::size_t(index)];
        return true;
    }
    // Running off the end delivers the remaining text, so loops over next need no flush of their
    // own.
    if (!pending.empty())
        flush();
    return false;
}

void UlvarStreamIterator::flush()
{
    last = pending;
    sink(last);
    pending.clear();
    last.clear();
}

// Moves only the position. The next read then sets prev to the very character it reads again, so
// matchKeyword has to be asked before stepping back.
void UlvarStreamIterator::unget()
{
    if (position > 0)
        --position;
}

char UlvarStreamIterator::peek() const
{
    return position >= 0 && std::size_t(position) < source.size() ? source[std::size_t(position)] : 0;
}

// Gives 0 when only blanks remain.
char UlvarStreamIterator::peekNonBlank() const
{
    for (auto i = std::size_t(position); i < source.size(); ++i)
        if (!isBlank(source[i]))
            return source[i];
    return 0;
}

bool UlvarStreamIterator::isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Tests for a whole word that starts at the character just read, which is why the start is
// position - 1. In "x end", after reading the "e", position is 3, the word spans 2 to 5, and the
// blank in prev lets it match. At the start of a line prev is 0, which is no word character.
bool UlvarStreamIterator::matchKeyword(std::string_view kw) const
{
    assert(!kw.empty());
    if (position < 1)
        return false;
    const auto s = std::size_t(position - 1);
    const auto e = s + kw.size();
    if (e > source.size() || source.compare(s, kw.size(), kw) != 0 || isWordChar(prev))
        return false;
    return e == source.size() || !isWordChar(source[e]);
}

void UlvarFormatter::copyKeyword(std::size_t n)
{
    assert(n > 0);
    for (std::size_t i = 0; i < n; ++i) {
        // The read stands outside the assert because it must also happen in builds that compile
        // asserts away.
        [[maybe_unused]] const bool read = cursor->next();
        assert(read);
        cursor->put(cursor->current());
    }
}

// Puts the keyword at the start of a new output line, unless keepLine asks for it to stay behind
// the word before it. The request holds for one keyword and is used up here.
void UlvarFormatter::keywordStartsLine(std::string_view kw)
{
    // The first letter has already been read; going back lets copyKeyword copy the whole word.
    cursor->unget();
    if (!keepLine && !cursor->pendingEmpty())
        cursor->flush();
    keepLine = false;
    copyKeyword(kw.size());
}

// Leaves the keyword on the pending line and ends that line after it: "if a then b" gives "if a
// then" and "b".
void UlvarFormatter::keywordEndsLine(std::string_view kw)
{
    cursor->unget();
    copyKeyword(kw.size());
    cursor->flush();
}

// Copies the blanks after a keyword and the name behind them, and leaves the character after the
// name unread. At the end of the line, next has already flushed the text.
void UlvarFormatter::copyName()
{
    bool blankSeen = false;
    while (cursor->next()) {
        const char c = cursor->current();
        if (blankSeen && !isBlank(c)) {
            cursor->unget();
            break;
        }
        cursor->put(c);
        blankSeen = blankSeen || isBlank(c);
    }
    while (cursor->next()) {
        if (!UlvarStreamIterator::isWordChar(cursor->current())) {
            cursor->unget();
            break;
        }
        cursor->put(cursor->current());
    }
}

// Copies up to and including c, then ends the output line. Keywords, separators and strings on the
// way are not looked at, so a parameter list stays in one piece.
void UlvarFormatter::copyThrough(char c)
{
    while (cursor->next()) {
        cursor->put(cursor->current());
        if (cursor->current() == c) {
            cursor->flush();
            return;
        }
    }
    mode = 1;
}

// Runs the keyword rules of the current character's letter; false when none matched.
bool UlvarFormatter::handleLetter(char c)
{
    auto& in = *cursor;
    auto start = [&](std::string_view kw) {
        if (!in.matchKeyword(kw))
            return false;
        keywordStartsLine(kw);
        return true;
    };
    // Gives the keyword an output line of its own.
    auto alone = [&](std::string_view kw) {
        if (!start(kw))
            return false;
        in.flush();
        return true;
    };
    auto ends = [&](std::string_view kw) {
        if (!in.matchKeyword(kw))
            return false;
        keywordEndsLine(kw);
        return true;
    };
    // Ends the output line after the declared name: "record point x" gives "record point" and "x".
    auto declaration = [&](std::string_view kw) {
        if (!start(kw))
            return false;
        copyName();
        in.flush();
        return true;
    };
    auto throughParenOrFlush = [&] {
        if (in.peekNonBlank() == '(')
            copyThrough(')');
        else
            in.flush();
    };
    switch (c) {
    case 'a': return start("alias");
    case 'b': return alone("backward") || start("break");
    case 'c': return start("const") || start("case") || start("connect");
    case 'd': return ends("do") || start("default");
    case 'e':
        // The order of "else" and "elseif" does not matter, because matchKeyword requires the word
        // to end where the keyword does.
        if (alone("else") || start("elseif") || start("exit") || start("extern"))
            return true;
        if (start("error")) {
            throughParenOrFlush();
            return true;
        }
        if (declaration("enum")) {
            // Mode 2 makes formatLine end an output line at each comma, also on later lines until
            // "end" resets it: "enum Color red, green end" gives "enum Color", "red,", "green" and
            // "end".
            mode = 2;
            return true;
        }
        if (alone("end")) {
            mode = 0;
            return true;
        }
        return false;
    case 'f':
        if (start("for"))
            return true;
        if (start("function")) {
            copyThrough(')');
            return true;
        }
        return false;
    case 'g': return start("goto");
    case 'i': return start("import") || start("if");
    case 'l':
        if (!start("local"))
            return false;
        // Has to follow start, which clears the flag. It keeps the next keyword on this line, as
        // in "local function f(x)".
        keepLine = true;
        return true;
    case 'm':
        if (!start("module"))
            return false;
        copyName();
        throughParenOrFlush();
        return true;
    case 'o': {
        // Saved first because start clears the flag. Without a "local" in front, the flag is then
        // set and "opaque record r" stays on one line.
        const bool before = keepLine;
        if (!start("opaque"))
            return false;
        keepLine = !before;
        return true;
    }
    case 'p': return start("package") || start("public") || start("private") || start("pers");
    case 'r': return start("return") || start("raise") || start("retry") || declaration("record");
    case 's': return start("switch") || start("shared");
    case 't': return ends("then") || declaration("trap") || start("trynext");
    case 'u': return alone("undo");
    case 'v': return start("var");
    case 'w': return start("while") || start("waituntil");
    default: return false;
    }
}

int UlvarFormatter::formatLine(const std::string& line, std::vector<std::string>* out)
{
    // An empty line is passed on as it is, without eol; the sink below would drop it.
    if (line.empty()) {
        out->push_back(line);
        return 0;
    }
    cursor = std::make_unique<UlvarStreamIterator>(line, [this, out](std::string text) {
        std::size_t b = 0;
        while (b < text.size() && isBlank(text[b]))
            ++b;
        std::size_t e = text.size();
        // Also strips the source's own line ending, so that eol is not doubled.
        while (e > b && isSpace(text[e - 1]))
            --e;
        if (e == b)
            return;
        out->push_back(text.substr(b, e - b) + eol);
    });
    auto& in = *cursor;
    while (in.next()) {
        const char c = in.current();
        switch (c) {
        case '!':
            // A comment runs to the end of the line, so keywords and separators in it are plain
            // text.
            in.put(c);
            while (in.next())
                in.put(in.current());
            break;
        case '"':
            in.put(c);
            while (in.next()) {
                in.put(in.current());
                // The character after a backslash is copied unseen, so an escaped quote does not
                // end the string. An unclosed string ends with the line.
                if (in.current() == '\\') {
                    if (in.next())
                        in.put(in.current());
                } else if (in.current() == '"') {
                    break;
                }
            }
            break;
        case ',':
            in.put(c);
            if (mode == 2)
                in.flush();
            break;
        case ':':
            in.put(c);
            // ":=" and "::" are single operators and stay together. The look
            // ahead reads nothing, so a keyword right after the colon still
            // sees the colon before it.
            if (const char after = in.peek(); after == '=' || after == ':') {
                in.next();
                in.put(after);
                break;
            }
            in.flush();
            keepLine = false;
            break;
        case ';':
            in.put(c);
            in.flush();
            keepLine = false;
            break;
        default:
            // On a match the rule has already copied the keyword, including c, so c must not be
            // put again.
            if (!handleLetter(c))
                in.put(c);
            break;
        }
    }
    cursor.reset();
    // The result is -1 if out is still empty, as after a line of blanks only.
    return int(out->size()) - 1;
}

// The first word decides if it is in the table, after skipping "local" and "opaque"; otherwise the
// end of the line decides. Blank lines and comment lines change nothing.
IndentDelta UlvarFormatter::indentDelta(const std::string& line) const
{
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    if (i >= line.size())
        return 0;
    for (;;) {
        if (line[i] == '!')
            return 0;
        struct Word {
            std::string_view word;
            IndentDelta delta;
        };
        // closeOpen moves the line itself out by one unit and the lines after it in by one, as
        // "else" needs; open leaves the line where it is. Packed, they are 0x0001FFFF and
        // 0x00010000.
        static constexpr IndentDelta closeOpen = MakeIndentDelta(-1, 1), open = MakeIndentDelta(0, 1);
        static const Word words[] = {
            {"backward", closeOpen}, {"case", closeOpen},  {"enum", open},     {"error", closeOpen},
            {"elseif", closeOpen},   {"else", closeOpen},  {"function", open}, {"module", open},
            {"record", open},        {"switch", open},     {"trap", open},     {"undo", closeOpen},
        };
        bool matched = false;
        for (const auto& w : words)
            if (w.word.front() == line[i] && startsWithWord(line, i, w.word))
                return w.delta;
        if (startsWithWord(line, i, "local")) {
            // Five letters and one separator; "opaque" below takes seven in the same way. In
            // "local record r" the next pass starts at index 6 and finds "record".
            i += 6;
            matched = true;
        } else if (startsWithWord(line, i, "opaque")) {
            i += 7;
            matched = true;
        }
        if (!matched)
            break;
        // The skip can pass the end: a bare "local" has length 5 and leaves i at 6, which must not
        // be used as an index.
        if (i >= line.size())
            return 0;
    }
    std::size_t last = line.size();
    while (last > 0 && isSpace(line[last - 1]))
        --last;
    if (last == 0)
        return 0;
    // From here on last is the index of the final non-blank character, as endsWithWord expects.
    --last;
    switch (line[last]) {
    case ':': return MakeIndentDelta(-1, 1);
    case 'd': return endsWithWord(line, last, "end") ? MakeIndentDelta(-1, 0) : 0;
    // Covers blocks whose first word is not in the table: "if x then" opens through its last word,
    // and "while x do" does so in the next case.
    case 'n': return endsWithWord(line, last, "then") ? MakeIndentDelta(0, 1) : 0;
    case 'o': return endsWithWord(line, last, "do") ? MakeIndentDelta(0, 1) : 0;
    default: return 0;
    }
}

} // namespace vtl::editor
