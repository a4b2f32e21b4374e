#pragma once

// Keyword-driven indentation and beautifying of Ulvar source lines. Neither
// service parses the language: both look at keywords, a few punctuation
// characters and the first and last non-blank characters of a line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::editor {

// Two signed 16-bit indentation changes in units: the low half for the line
// itself, the high half for the lines after it.
using IndentDelta = std::uint32_t;

constexpr IndentDelta MakeIndentDelta(int own, int following)
{
    return IndentDelta(std::uint16_t(std::int16_t(own))) | (IndentDelta(std::uint16_t(std::int16_t(following))) << 16);
}
constexpr int OwnIndent(IndentDelta d) { return std::int16_t(std::uint16_t(d & 0xFFFF)); }
constexpr int FollowingIndent(IndentDelta d) { return std::int16_t(std::uint16_t(d >> 16)); }

// A character cursor over one source line with the output line being built.
class UlvarStreamIterator {
public:
    using Sink = std::function<void(std::string)>;

    UlvarStreamIterator(const std::string& line, Sink sink);

    bool next();
    void put(char c) { pending.push_back(c); }
    void flush();
    void unget();
    // The character the next read gives, without reading it; 0 at the end.
    char peek() const;
    char peekNonBlank() const;
    bool pendingEmpty() const { return pending.empty(); }
    static bool isWordChar(char c);
    bool matchKeyword(std::string_view kw) const;

    char current() const { return ch; }

private:
    const std::string& source;
    std::int64_t position = 0;
    std::string pending;
    std::string last;
    Sink sink;
    char prev = 0;
    char ch = 0;
};

class UlvarFormatter {
public:
    UlvarFormatter() = default;

    IndentDelta indentDelta(const std::string& line) const;
    // Appends the output lines made from line, each ending in eol; returns
    // the number of entries in out minus one.
    int formatLine(const std::string& line, std::vector<std::string>* out);

    const std::string eol = "\n";

private:
    void keywordStartsLine(std::string_view kw);
    void keywordEndsLine(std::string_view kw);
    void copyKeyword(std::size_t n);
    void copyName();
    void copyThrough(char c);
    bool handleLetter(char c);

    int mode = 0;
    std::unique_ptr<UlvarStreamIterator> cursor;
    bool keepLine = false;
};

} // namespace vtl::editor
