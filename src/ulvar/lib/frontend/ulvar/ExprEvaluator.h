#pragma once

#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/common/Location.h"
#include "ulvar/lib/frontend/ulvar/Token.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string_view>

namespace ulvar {

class ExecuteContext;
struct Frame;

// Tokens of a debugger expression: the source scanner's kinds, without line
// tracking, comments, qualified names or diagnostics.
class ExprScanner {
public:
    // work buffer capacities, the terminating NUL included
    static constexpr std::size_t StringCapacity = 1024;
    static constexpr std::size_t IdentifierCapacity = 128;

    // Identifier and string texts go to scratch, which must outlive the
    // tokens; without one they go to the context's arena.
    ExprScanner(ExecuteContext* context, std::istream* input,
                std::pmr::memory_resource* scratch = nullptr);
    ExprScanner(const ExprScanner&) = delete;
    ExprScanner& operator=(const ExprScanner&) = delete;

    // an end-of-file token at the end of the input, and again after it
    std::unique_ptr<Token> next();

private:
    void readByte();
    std::unique_ptr<Token> make(TokenKind kind) const;
    std::string_view copyText(std::string_view text) const;
    std::unique_ptr<Token> scanIdentifier();
    std::unique_ptr<Token> scanNumber();
    std::unique_ptr<Token> scanString();
    std::unique_ptr<Token> scanOperator();

    ExecuteContext* context = nullptr;
    std::istream* input = nullptr;
    std::pmr::memory_resource* scratch = nullptr;
    Location location{nullptr, 1, 1, 1, 1, 1};
    int ch = ' ';
    int peek = ' ';
};

// Computes a debugger expression in a paused task's frame while it parses it:
// no syntax nodes, no code, no reports. Any failure gives an empty result.
class ExprEvaluator {
public:
    // frame may be null: then no variable is visible
    ExprEvaluator(ExprScanner& scanner, ExecuteContext* context, Frame* frame);
    ExprEvaluator(const ExprEvaluator&) = delete;
    ExprEvaluator& operator=(const ExprEvaluator&) = delete;

    // One expression from the current token; what follows it is not looked
    // at. A value that names a variable (or a field or element of one)
    // refers to that variable's data.
    std::optional<Value> evaluate();

private:
    void advance();
    bool is(TokenKind kind) const { return current && current->kind == kind; }

    std::optional<Value> orOperand();
    std::optional<Value> andOperand();
    std::optional<Value> equality();
    std::optional<Value> relational();
    std::optional<Value> additive();
    std::optional<Value> multiplicative();
    std::optional<Value> unary();
    std::optional<Value> postfix();
    std::optional<Value> primary();
    std::optional<Value> variable(std::string_view name) const;

    ExprScanner& scanner;
    ExecuteContext* context = nullptr;
    Frame* frame = nullptr;
    std::unique_ptr<Token> current;
    std::unique_ptr<Token> next;
    // nesting of parentheses and unary operators, bounded so that a hostile
    // expression cannot exhaust the stack of the task's thread
    int depth = 0;
};

} // namespace ulvar
