#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace ulvar {

class CallExpr;
class ExecuteContext;
class Task;
class Value;
struct Frame;

// What the compiler driver and the debugger use of a parser.
class ParserBase {
public:
    virtual ~ParserBase();

    // parses every source file of the folder; false as soon as one file fails
    virtual bool parseDirectory(const std::filesystem::path& dir) = 0;
    virtual bool isSourceFile(const std::filesystem::path& file) = 0;
    // parses one source text into the parser's module; false on a file rule
    virtual bool parseFile(const std::string* fileName, std::istream& input) = 0;
    // the special check of a call by routine name; true for all but "Print"
    virtual bool checkCall(std::string_view routineName, CallExpr* call) = 0;
    // a debugger expression in a paused task's frame
    virtual std::optional<Value> evaluateText(ExecuteContext* context, Frame* frame,
                                              std::string_view text) = 0;

    Task* task = nullptr;

protected:
    ParserBase() = default;
    ParserBase(const ParserBase&) = delete;
    ParserBase& operator=(const ParserBase&) = delete;
};

} // namespace ulvar
