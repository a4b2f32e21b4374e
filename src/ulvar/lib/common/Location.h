#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace ulvar {

class Location;

// Emits a diagnostic with the given arguments; message 9 is dropped when the
// location has no source file. Location::report forwards here.
void ReportAtLocation(const Location& location, unsigned id, const std::string_view* args,
                      std::size_t count);

// Where something stands in a source file. Lines and columns count from 1; the
// empty location (no file, zeros) is carried by built-in symbols.
class Location {
public:
    Location() = default;
    // columns below 1 count as 1; inline, since every token and node makes one
    Location(const std::string* file, int position, int line, int column, int endLine,
             int endColumn)
        : file(file), position(position), line(line), column(column < 1 ? 1 : column), endLine(endLine),
          endColumn(endColumn < 1 ? 1 : endColumn)
    {
    }

    // file, position, line and column of the first; end line and column of the second
    static Location span(const Location& first, const Location& last);

    bool hasFile() const { return file != nullptr; }

    template <typename... Args>
        requires(sizeof...(Args) <= 3 && (std::is_convertible_v<const Args&, std::string_view> && ...))
    void report(unsigned id, const Args&... args) const
    {
        const std::array<std::string_view, sizeof...(Args)> list{std::string_view(args)...};
        ReportAtLocation(*this, id, list.data(), list.size());
    }

    const std::string* file = nullptr;
    int position = 0;
    int line = 0;
    int column = 0;
    int endLine = 0;
    int endColumn = 0;
};

} // namespace ulvar
