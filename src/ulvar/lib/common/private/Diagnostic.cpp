/*
 * Turns a message number, a location and text arguments into one diagnostic and delivers it to the
 * current client. A report creates a builder, which looks up the text, fills it in as arguments
 * arrive and emits it through the engine when it goes out of scope. The engine counts errors and
 * calls the client under one lock, while the client keeps a count of its own. A session resets
 * both counts and keeps other sessions on that engine waiting until it ends.
 */
#include "ulvar/lib/common/Diagnostic.h"

#include "ulvar/lib/BaseError.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace ulvar {

namespace {

constexpr std::string_view kDiagnosticSource = "src/ulvar/lib/common/private/Diagnostic";

// The row index is the message number, so rows must keep their positions: inserting one in the
// middle would give every later number another text and level.
struct Message {
    DiagnosticLevel level;
    // Points at a string literal, so the view returned by DiagnosticText stays valid for the whole
    // run.
    const char* text;
};

// The texts are the system's own and stay as they are, misspellings included.
constexpr Message Messages[] = {
    {DiagnosticLevel::Info, "%0"}, // 0
    {DiagnosticLevel::Fatal, "path %0 does not exist"}, // 1
    {DiagnosticLevel::Fatal, "repeatly add path %0"}, // 2
    {DiagnosticLevel::Fatal, "path %0 is not supported"}, // 3
    {DiagnosticLevel::Error, "unexpected %0"}, // 4
    {DiagnosticLevel::Error, "unexpected %0, expected %1"}, // 5
    {DiagnosticLevel::Fatal, "module '%0' exists"}, // 6
    {DiagnosticLevel::Error, "cannot import library '%0'"}, // 7
    {DiagnosticLevel::Error, "field's type '%0' is circularly included"}, // 8
    {DiagnosticLevel::Info, "previous symbol is here"}, // 9
    {DiagnosticLevel::Error, "%0 '%1' is undefined"}, // 10
    {DiagnosticLevel::Error, "enum type '%0' does not have member '%1'"}, // 11
    {DiagnosticLevel::Error, "global var '%0' cannot be declared with local type '%1'"}, // 12
    {DiagnosticLevel::Error, "func decl and other decl can not be in the same file"}, // 13
    {DiagnosticLevel::Error, "unxepected func decl, only one function is allowed in subprogram"}, // 14
    {DiagnosticLevel::Error, "variable length args can only be used in opaque functions"}, // 15
    {DiagnosticLevel::Error, "opaque decl '%0' should be a function"}, // 16
    {DiagnosticLevel::Error, "%0 cannot be used as expr"}, // 17
    {DiagnosticLevel::Error, "unexpected stop of string literal"}, // 18
    {DiagnosticLevel::Error, "octal escape sequence out of range"}, // 19
    {DiagnosticLevel::Error, "unknown escape character"}, // 20
    {DiagnosticLevel::Error, "number is out of range"}, // 21
    {DiagnosticLevel::Error, "number format is incorrect"}, // 22
    {DiagnosticLevel::Warning, "integer number that is bigger than %0 will be truncated and lose precision"}, // 23
    {DiagnosticLevel::Error, "type '%0' is not defined as enum"}, // 24
    {DiagnosticLevel::Error, "expect a function"}, // 25
    {DiagnosticLevel::Error, "expect a trap function"}, // 26
    {DiagnosticLevel::Error, "return value is ignored"}, // 27
    {DiagnosticLevel::Error, "required param '%0' must be front of optional param"}, // 28
    {DiagnosticLevel::Error, "wrong return type in function '%0'"}, // 29
    {DiagnosticLevel::Error, "expect a return statement in function '%0'"}, // 30
    {DiagnosticLevel::Error, "ANYTYPE param can only be used in opaque functions"}, // 31
    {DiagnosticLevel::Error, "opaque functions can have at most 127 params"}, // 32
    {DiagnosticLevel::Error, "default value of ref param must be VOID"}, // 33
    {DiagnosticLevel::Error, "argument is incompatible with parameter, expecting an array"}, // 34
    {DiagnosticLevel::Error, "argument is incompatible with parameter, expecting an %0D array"}, // 35
    {DiagnosticLevel::Error, "optional arg unexpected name in callback param"}, // 36
    {DiagnosticLevel::Error, "motion call expr is not expected for param"}, // 37
    {DiagnosticLevel::Error, "alias type call expr is not expected for param"}, // 38
    {DiagnosticLevel::Error, "the function '%0' has not been declared"}, // 39
    {DiagnosticLevel::Error, "expect an aggregate expr"}, // 40
    {DiagnosticLevel::Error, "aggregate expression is not allowed"}, // 41
    {DiagnosticLevel::Error, "expect a constant expr"}, // 42
    {DiagnosticLevel::Error, "expect a constant integer expr"}, // 43
    {DiagnosticLevel::Error, "invalid array index"}, // 44
    {DiagnosticLevel::Error, "expect a integer literal"}, // 45
    {DiagnosticLevel::Error, "illegal operator '%0' for '%1' and '%2'"}, // 46
    {DiagnosticLevel::Error, "illegal operator '%0' for '%1'"}, // 47
    {DiagnosticLevel::Error, "num of required arguments mismatch"}, // 48
    {DiagnosticLevel::Error, "function cannot have optional args and variable length args at the same time"}, // 49
    {DiagnosticLevel::Error, "variadic arguments cannot contain aggregate expressions"}, // 50
    {DiagnosticLevel::Error, "type mismatch, expected %0"}, // 51
    {DiagnosticLevel::Error, "number of print placeholders does not match the number of arguments"}, // 52
    {DiagnosticLevel::Error, "A print call expression should contain a formatted string and a corresponding parameter list"}, // 53
    {DiagnosticLevel::Error, "unknown optional_args"}, // 54
    {DiagnosticLevel::Error, "can not declare optional_params with alias"}, // 55
    {DiagnosticLevel::Error, "expect data"}, // 56
    {DiagnosticLevel::Error, "expect an array"}, // 57
    {DiagnosticLevel::Error, "expecting an %0D array"}, // 58
    {DiagnosticLevel::Error, "unexpected array expression"}, // 59
    {DiagnosticLevel::Error, "array size mismatch"}, // 60
    {DiagnosticLevel::Error, "dims of array should be 1, 2 or 3"}, // 61
    {DiagnosticLevel::Error, "too many (more than 32768) global vars"}, // 62
    {DiagnosticLevel::Error, "too many (more than 32768) local vars"}, // 63
    {DiagnosticLevel::Error, "expect a record"}, // 64
    {DiagnosticLevel::Error, "record var decl '%0' must not have initializer"}, // 65
    {DiagnosticLevel::Error, "record '%0' must have at least one var decl"}, // 66
    {DiagnosticLevel::Error, "var '%0' not expected to be VOID type"}, // 67
    {DiagnosticLevel::Error, "var '%0' not expected to be ANYTYPE"}, // 68
    {DiagnosticLevel::Error, "var '%0' not expected to be ANYTYPE in overload"}, // 69
    {DiagnosticLevel::Error, "unexpected callable '%0'"}, // 70
    {DiagnosticLevel::Error, "var '%0' expected protoType"}, // 71
    {DiagnosticLevel::Error, "unexpected protoType '%0'"}, // 72
    {DiagnosticLevel::Error, "var '%0' expected to be a global var"}, // 73
    {DiagnosticLevel::Error, "unexpected callexpr '%0', expected a callable"}, // 74
    {DiagnosticLevel::Error, "declaring function '%0' inside another function is not allowed"}, // 75
    {DiagnosticLevel::Error, "INTNUM/SIGNALXX variable should be declared as module variable"}, // 76
    {DiagnosticLevel::Error, "INTNUM/SIGNALXX variable should not be declared as const"}, // 77
    {DiagnosticLevel::Error, "INTNUM/SIGNALXX variable should not be declared as pers"}, // 78
    {DiagnosticLevel::Error, "expect a module level variable"}, // 79
    {DiagnosticLevel::Error, "const decl '%0' must have initial value"}, // 80
    {DiagnosticLevel::Error, "shared decl '%0' must be var"}, // 81
    {DiagnosticLevel::Error, "shared decl '%0' must not be const"}, // 82
    {DiagnosticLevel::Error, "shared decl '%0' must not be array"}, // 83
    {DiagnosticLevel::Info, "local should not be used with shared"}, // 84
    {DiagnosticLevel::Error, "cycle reference"}, // 85
    {DiagnosticLevel::Error, "expr size conflicts with array"}, // 86
    {DiagnosticLevel::Error, "expr size conflicts with record"}, // 87
    {DiagnosticLevel::Error, "assign data with different type"}, // 88
    {DiagnosticLevel::Error, "const data can not be written"}, // 89
    {DiagnosticLevel::Error, "raise statement not in error handler must have an error number"}, // 90
    {DiagnosticLevel::Error, "raise statement in error handler must not have an error number"}, // 91
    {DiagnosticLevel::Error, "alias type '%0' cannot be defined upon another alias type"}, // 92
    {DiagnosticLevel::Error, "cannot create alias upon unknown symbol '%0'"}, // 93
    {DiagnosticLevel::Error, "data is undeclared"}, // 94
    {DiagnosticLevel::Error, "expect a NUM type"}, // 95
    {DiagnosticLevel::Error, "expect a BOOL type"}, // 96
    {DiagnosticLevel::Error, "record '%0' does not have data field '%1'"}, // 97
    {DiagnosticLevel::Error, "record field '%0' should be declared before function"}, // 98
    {DiagnosticLevel::Error, "can not declare opaque data field '%0' in record"}, // 99
    {DiagnosticLevel::Error, "can not declare ANYTYPE data field '%0' in record"}, // 100
    {DiagnosticLevel::Error, "aggregate expression is incompatible with %0 type"}, // 101
    {DiagnosticLevel::Error, "expression of enum is error"}, // 102
    {DiagnosticLevel::Error, "expect a member of enum '%0'"}, // 103
    {DiagnosticLevel::Error, "using enum type before definition"}, // 104
    {DiagnosticLevel::Error, "cannot use NUM in enum condition"}, // 105
    {DiagnosticLevel::Error, "cannot use enum in NUM condition"}, // 106
    {DiagnosticLevel::Error, "mismatched expression type '%0' in case statement"}, // 107
    {DiagnosticLevel::Info, "expression in switch statement has type '%0'"}, // 108
    {DiagnosticLevel::Error, "expression in switch statement should be of the bool, num, string, or enum type"}, // 109
    {DiagnosticLevel::Error, "expected %0 '%1' conflicts with %2"}, // 110
    {DiagnosticLevel::Error, "'%0' is redefined"}, // 111
    {DiagnosticLevel::Error, "expect a var expression"}, // 112
    {DiagnosticLevel::Error, "expect an expression"}, // 113
    {DiagnosticLevel::Error, "divide by zero"}, // 114
    {DiagnosticLevel::Error, "expecte an integer"}, // 115
    {DiagnosticLevel::Error, "wrong data type, %0"}, // 116
    {DiagnosticLevel::Error, "invalid expression, expect %0 type"}, // 117
    {DiagnosticLevel::Error, "invalid expression, %0"}, // 118
    {DiagnosticLevel::Error, "invalid index list, wrong number of elements in list"}, // 119
    {DiagnosticLevel::Error, "invalid index, index value violate the declared dimension"}, // 120
    {DiagnosticLevel::Error, "extension function %0  expects %1 args, but received %2"}, // 121
    {DiagnosticLevel::Error, "label '%0' does not exist"}, // 122
    {DiagnosticLevel::Error, "lazy binding expressions must be used in param declaration"}, // 123
    {DiagnosticLevel::Error, "callback should be after its declaration"}, // 124
    {DiagnosticLevel::Error, "duplicate property %0"}, // 125
    {DiagnosticLevel::Error, "'%0' must be opaque, the premise of the interruptible is opaque"}, // 126
    {DiagnosticLevel::Error, "statements or expressions are nested deeper than %0 levels"}, // 127
};

// Catches a row added or removed without changing the constant that messageAt checks against. It
// can't notice two rows that were swapped.
static_assert(std::size(Messages) == DiagnosticMessageCount);

const Message& messageAt(unsigned id)
{
    // The last valid number is 127. The check comes before the array access, so 128 raises the
    // error instead of reading past the table.
    if (id >= DiagnosticMessageCount)
        ThrowUnexpected(kDiagnosticSource, __LINE__);
    return Messages[id];
}

// Indexed by the numeric value of DiagnosticLevel, so the order must follow the enum: Warning is 1
// and selects "warning: ".
constexpr std::string_view LevelWords[] = {"info: ", "warning: ", "error: ", "fatal: "};

// Shared by the engine and the base client, so both apply the same rule for what counts as an
// error. Info and Warning never raise a count.
bool isErrorLevel(DiagnosticLevel level)
{
    return level == DiagnosticLevel::Error || level == DiagnosticLevel::Fatal;
}

} // namespace

std::string_view DiagnosticText(unsigned id)
{
    return messageAt(id).text;
}

DiagnosticLevel DiagnosticLevelOf(unsigned id)
{
    return messageAt(id).level;
}

// --- clients ---------------------------------------------------------------

DiagnosticClient::~DiagnosticClient() = default;

void DiagnosticClient::print(std::string_view)
{
}

// Only counts. An override that skips this call leaves the client's own count unchanged, although
// the engine still counts the error.
void DiagnosticClient::handle(DiagnosticLevel level, const Location&, std::string_view)
{
    if (isErrorLevel(level))
        ++m_errorCount;
}

StdoutDiagnosticClient::StdoutDiagnosticClient() : m_out(std::cout)
{
}

// Keeps a reference to the stream, so the stream must outlive the client.
StdoutDiagnosticClient::StdoutDiagnosticClient(std::ostream& out) : m_out(out)
{
}

void StdoutDiagnosticClient::print(std::string_view text)
{
    m_out << text << '\n';
}

// Builds the output in pieces: position, level word, excerpt, then message. The excerpt ends just
// after its marker without a newline, so the message lands beside the marker. When no excerpt is
// printed, the message follows the level word on the same line.
void StdoutDiagnosticClient::handle(DiagnosticLevel level, const Location& location,
                                    std::string_view message)
{
    // Must run first, because the limit below is tested on a count that already includes this
    // diagnostic.
    DiagnosticClient::handle(level, location, message);
    // The tenth error brings the count to 10, prints the notice and moves the count to 11. Later
    // errors make it 12, 13 and so on, so it doesn't equal 10 again before a reset and the notice
    // appears once.
    if (m_errorCount == 10) {
        m_errorCount = 11;
        m_out << "fatal error: too many errors emitted, stopping now\n";
    }
    // Also true for the tenth error itself, whose own text is therefore not printed. From then on
    // infos and warnings are dropped too, since the count stays above the limit until it is reset.
    if (m_errorCount >= 10) {
        m_out.flush();
        return;
    }
    if (location.file)
        m_out << *location.file << ':' << location.line << ':' << location.column << ": ";
    const auto word = static_cast<std::size_t>(level);
    // A level value outside the four known ones prints no word instead of reading past the array.
    if (word < std::size(LevelWords))
        m_out << LevelWords[word];
    if (location.file)
        printExcerpt(location);
    m_out << message << '\n';
    m_out.flush();
}

// Reads the source line again from disk, so it shows the file as it is at the time of the report.
// The caller must have checked that the location has a file. A file that can't be opened just
// means no excerpt.
void StdoutDiagnosticClient::printExcerpt(const Location& location)
{
    // Binary mode keeps the bytes as they are stored, with no newline translation.
    std::ifstream in(*location.file, std::ios::binary);
    if (!in)
        return;
    int lineEnds = 0;
    const int wanted = std::max(location.line - 1, 0);
    char c = 0;
    while (lineEnds < wanted && in.get(c)) {
        if (c == '\n')
            ++lineEnds;
    }
    // The file ended before the wanted line, so there is nothing to show.
    if (lineEnds < wanted)
        return;
    std::string source;
    while (in.get(c) && c != '\n')
        source += c;
    // Turns the 1-based column into the number of spaces before the marker: column 5 gives 4. A
    // column of 0 is clamped so the conversion to an unsigned type can't wrap to a huge value.
    const std::size_t column = static_cast<std::size_t>(std::max(location.column - 1, 0));
    // A line too long to print whole (a generated module may hold its whole
    // text on one line) is shown as a window around the column.
    constexpr std::size_t LongestWholeLine = 1000;
    constexpr std::size_t Before = 60;
    constexpr std::size_t After = 100;
    if (source.size() > LongestWholeLine) {
        // The outer min matters when the column lies past the end of the line: substr throws for a
        // start beyond the size but accepts one equal to it. The inner test avoids an unsigned
        // underflow for columns up to 60.
        const std::size_t skip = std::min(column > Before ? column - Before : 0, source.size());
        // With 500 characters before the column, skip is 440 and length 160, which covers 60
        // characters before the column and 100 from it on. The marker is then indented by 60 plus
        // the 3 dots of the lead. With 30 before it, skip is 0, length is 130 and there is no
        // lead.
        const std::size_t length = column - skip + After;
        const bool cut = skip + length < source.size();
        const std::string lead = skip > 0 ? "..." : "";
        m_out << "\n  " << lead << source.substr(skip, length) << (cut ? "..." : "") << "\n  "
              << std::string(column - skip + lead.size(), ' ') << "^~~~ ";
        return;
    }
    m_out << "\n  " << source << "\n  " << std::string(column, ' ') << "^~~~ ";
}

// --- engine ----------------------------------------------------------------

DiagnosticEngine::DiagnosticEngine() : m_client(new StdoutDiagnosticClient), m_ownsClient(true)
{
}

// A client set as not owned is left alone here; its owner deletes it.
DiagnosticEngine::~DiagnosticEngine()
{
    if (m_ownsClient)
        delete m_client;
}

DiagnosticClient* DiagnosticEngine::client() const
{
    std::lock_guard lock(m_mutex);
    return m_client;
}

// Passing null detaches the client. Errors are still counted by the engine, but nothing is
// printed.
void DiagnosticEngine::setClient(DiagnosticClient* client, bool owned)
{
    std::lock_guard lock(m_mutex);
    // Setting the same pointer again must not delete it, since it stays in use. Such a call can
    // still change who owns it.
    if (m_ownsClient && m_client != client)
        delete m_client;
    m_client = client;
    m_ownsClient = owned && client;
}

unsigned DiagnosticEngine::errorCount() const
{
    std::lock_guard lock(m_mutex);
    return m_errorCount;
}

// Holds the lock during the client call, so diagnostics from several threads reach the client one
// at a time and setClient can't delete it meanwhile. The mutex is recursive, so a client may call
// back into the engine from handle() on the same thread.
void DiagnosticEngine::emit(DiagnosticLevel level, const Location& location,
                            std::string_view message)
{
    std::lock_guard lock(m_mutex);
    // Counted before the client runs, so the error is kept even if handle() throws, and a client
    // asking for errorCount() sees it included.
    if (isErrorLevel(level))
        ++m_errorCount;
    if (m_client)
        m_client->handle(level, location, message);
}

void DiagnosticEngine::resetCounts()
{
    std::lock_guard lock(m_mutex);
    m_errorCount = 0;
    // Resetting the client as well gives each compilation its own limit of ten errors in the
    // console client.
    if (m_client)
        m_client->resetErrorCount();
}

DiagnosticSession::DiagnosticSession() : DiagnosticSession(GetDiagnosticEngine())
{
}

// The lock is taken in the initializer, so the counts are reset only after an earlier session has
// ended. The mutex isn't recursive: a thread that holds a session must not open a second one on
// the same engine. Emitting uses the other mutex and isn't blocked by a session.
DiagnosticSession::DiagnosticSession(DiagnosticEngine& engine)
    : m_lock(engine.m_compilationMutex)
{
    engine.resetCounts();
}

// Releasing m_lock lets the next session start. The counts aren't touched, so they can still be
// read until then.
DiagnosticSession::~DiagnosticSession() = default;

// --- builder ---------------------------------------------------------------

StreamingDiagnostic::~StreamingDiagnostic() = default;

void StreamingDiagnostic::append(std::string_view)
{
}

// Copies the text up to the first placeholder at once, so a message without placeholders is
// already complete before an argument arrives. The view must stay valid while arguments are added;
// table texts do.
DiagnosticFormatter::DiagnosticFormatter(std::string_view message) : m_message(message)
{
    m_text.reserve(Capacity);
    copyToPlaceholder();
}

// Every character of the result passes through here, so m_appended equals the length of the text,
// which stops at 255.
void DiagnosticFormatter::put(char c)
{
    // What does not fit is dropped without notice.
    if (m_appended + 1 < Capacity) {
        m_text.push_back(c);
        ++m_appended;
    }
}

// Copies from m_position up to the next placeholder and leaves m_position just behind it, ready
// for the argument. The digit's value is ignored, so placeholders are filled in the order they
// stand in the text. A "%" that ends the text or precedes another character is copied as it is.
void DiagnosticFormatter::copyToPlaceholder()
{
    while (m_position < m_message.size()) {
        const char c = m_message[m_position];
        if (c == '%' && m_position + 1 < m_message.size()) {
            const char next = m_message[m_position + 1];
            if (next == '%') {
                put('%');
                m_position += 2;
                continue;
            }
            // Just one digit belongs to the placeholder. In "expecting an %0D array" the "D" stays
            // in the text, so the argument "2" gives "expecting an 2D array".
            if (next >= '0' && next <= '9') {
                m_position += 2;
                return;
            }
        }
        put(c);
        ++m_position;
    }
}

// For "enum type '%0' does not have member '%1'", the first argument is put after "enum type '"
// and the text then runs on to the next opening quote, where the second one goes. Once the message
// is used up, the copy step adds nothing and further arguments simply follow each other.
void DiagnosticFormatter::append(std::string_view argument)
{
    // Argument characters aren't scanned for placeholders, so a "%1" inside an argument appears
    // literally.
    for (char c : argument)
        put(c);
    copyToPlaceholder();
}

// A number outside the table throws from DiagnosticText here. The object is then never completed
// and its destructor doesn't run, so nothing is emitted and the destructor can rely on a valid
// number. The location is copied, but the file name it points to must live until the diagnostic is
// emitted.
DiagnosticBuilder::DiagnosticBuilder(DiagnosticEngine& engine, const Location& location,
                                     unsigned id)
    : m_engine(engine), m_location(location), m_id(id), m_format(DiagnosticText(id))
{
}

DiagnosticBuilder::~DiagnosticBuilder()
{
    // Destructors are noexcept by default, so an exception from the client that left this one
    // would end the program. It is written to the error stream instead, and the caller carries on.
    try {
        m_engine.emit(DiagnosticLevelOf(m_id), m_location, m_format.text());
    } catch (const std::exception& error) {
        std::cerr << "diagnostic client failed: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "diagnostic client failed\n";
    }
}

void DiagnosticBuilder::append(std::string_view argument)
{
    m_format.append(argument);
}

// --- free functions --------------------------------------------------------

DiagnosticEngine& GetDiagnosticEngine()
{
    // Created on first use, which also makes reports from other static initializers work. The
    // language guarantees a single initialization even when threads race here.
    static DiagnosticEngine engine;
    return engine;
}

// The caller keeps ownership and must keep the client alive while it is set. The first call
// deletes the console client that the engine created for itself, unless that same client is
// passed.
void SetDiagnosticClient(DiagnosticClient* client)
{
    GetDiagnosticEngine().setClient(client, false);
}

bool HasErrors()
{
    // Asks the engine rather than the client, so the answer doesn't depend on a client being
    // attached or counting.
    return GetDiagnosticEngine().errorCount() != 0;
}

unsigned ErrorCount()
{
    // The client's count (the console client adds one at its tenth error),
    // never below the errors the engine saw, also for a client that does not
    // count or when there is none.
    DiagnosticEngine& engine = GetDiagnosticEngine();
    const DiagnosticClient* client = engine.client();
    // A client attached after three errors starts with its own count, perhaps 0; the engine's 3 is
    // then returned.
    return std::max(engine.errorCount(), client ? client->errorCount() : 0u);
}

void ReportDiagnosticArgs(const Location& location, unsigned id, const std::string_view* args,
                          std::size_t count)
{
    // Emission happens when the builder leaves scope at the end of the function, after the loop
    // has added the arguments in order.
    DiagnosticBuilder builder(GetDiagnosticEngine(), location, id);
    for (std::size_t i = 0; i < count; ++i)
        builder.append(args[i]);
}

void ReportAtLocation(const Location& location, unsigned id, const std::string_view* args,
                      std::size_t count)
{
    // the earlier symbol has no source text to point at
    if (id == 9 && !location.file)
        return;
    ReportDiagnosticArgs(location, id, args, count);
}

} // namespace ulvar
