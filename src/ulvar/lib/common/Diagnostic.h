#pragma once

#include "ulvar/lib/common/Location.h"

#include <array>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

namespace ulvar {

enum class DiagnosticLevel : int { Info = 0, Warning = 1, Error = 2, Fatal = 3 };

// Number of messages in the fixed message table (numbers 0 to 126).
inline constexpr unsigned DiagnosticMessageCount = 128;

// Text and level of a message number; BaseError "unexpected" for a number
// outside the table.
std::string_view DiagnosticText(unsigned id);
DiagnosticLevel DiagnosticLevelOf(unsigned id);

// Receives every emitted diagnostic. Clients that override handle() call the
// base handle() first, which counts errors (levels Error and Fatal).
class DiagnosticClient {
public:
    virtual ~DiagnosticClient();
    virtual void print(std::string_view text);
    virtual void handle(DiagnosticLevel level, const Location& location, std::string_view message);

    unsigned errorCount() const { return m_errorCount; }
    void resetErrorCount() { m_errorCount = 0; }

protected:
    unsigned m_errorCount = 0;
};

// Prints diagnostics with a source excerpt; stops printing at the tenth error.
class StdoutDiagnosticClient : public DiagnosticClient {
public:
    StdoutDiagnosticClient();
    explicit StdoutDiagnosticClient(std::ostream& out);

    void print(std::string_view text) override;
    void handle(DiagnosticLevel level, const Location& location, std::string_view message) override;

private:
    void printExcerpt(const Location& location);

    std::ostream& m_out;
};

// The process-wide hub between the reporters and one client. Errors are also
// counted here, per compilation, whether or not a client is attached.
class DiagnosticEngine {
public:
    DiagnosticEngine();
    virtual ~DiagnosticEngine();
    DiagnosticEngine(const DiagnosticEngine&) = delete;
    DiagnosticEngine& operator=(const DiagnosticEngine&) = delete;

    DiagnosticClient* client() const;
    // deletes an owned current client, then uses the given one
    void setClient(DiagnosticClient* client, bool owned);

    // errors (levels Error and Fatal) reported since the current compilation began
    unsigned errorCount() const;

    // hands one formatted diagnostic to the client and counts it
    void emit(DiagnosticLevel level, const Location& location, std::string_view message);

private:
    friend class DiagnosticSession;
    void resetCounts();

    mutable std::recursive_mutex m_mutex;
    std::mutex m_compilationMutex;
    DiagnosticClient* m_client = nullptr;
    bool m_ownsClient = false;
    unsigned m_errorCount = 0;
};

// Held for the whole of one compilation: waits until no other compilation
// holds the engine, then starts the error counts (engine and client) at 0.
class DiagnosticSession {
public:
    DiagnosticSession();
    explicit DiagnosticSession(DiagnosticEngine& engine);
    ~DiagnosticSession();
    DiagnosticSession(const DiagnosticSession&) = delete;
    DiagnosticSession& operator=(const DiagnosticSession&) = delete;

private:
    std::unique_lock<std::mutex> m_lock;
};

class StreamingDiagnostic {
public:
    virtual ~StreamingDiagnostic();
    virtual void append(std::string_view argument);
};

// Fills a message text with its arguments: each "%" and digit takes the next
// argument in order, "%%" stands for "%". The text is cut at Capacity - 1
// characters; with fewer arguments than placeholders it stops at the first
// unfilled one, extra arguments are appended at the end.
class DiagnosticFormatter {
public:
    static constexpr std::size_t Capacity = 256;

    explicit DiagnosticFormatter(std::string_view message);
    void append(std::string_view argument);
    const std::string& text() const { return m_text; }

private:
    void put(char c);
    void copyToPlaceholder();

    std::string_view m_message;
    std::string m_text;
    std::size_t m_position = 0;
    std::size_t m_appended = 0;
};

// Formats one diagnostic while its arguments are appended; emits it when destroyed.
class DiagnosticBuilder : public StreamingDiagnostic {
public:
    DiagnosticBuilder(DiagnosticEngine& engine, const Location& location, unsigned id);
    ~DiagnosticBuilder() override;
    DiagnosticBuilder(const DiagnosticBuilder&) = delete;
    DiagnosticBuilder& operator=(const DiagnosticBuilder&) = delete;

    void append(std::string_view argument) override;
    DiagnosticBuilder& operator<<(std::string_view argument)
    {
        append(argument);
        return *this;
    }

    const std::string& text() const { return m_format.text(); }

private:
    DiagnosticEngine& m_engine;
    Location m_location;
    unsigned m_id;
    DiagnosticFormatter m_format;
};

DiagnosticEngine& GetDiagnosticEngine();
void SetDiagnosticClient(DiagnosticClient* client);
bool HasErrors();
unsigned ErrorCount();

void ReportDiagnosticArgs(const Location& location, unsigned id, const std::string_view* args,
                          std::size_t count);

template <typename... Args>
    requires(sizeof...(Args) <= 3 && (std::is_convertible_v<const Args&, std::string_view> && ...))
void ReportDiagnostic(const Location& location, unsigned id, const Args&... args)
{
    const std::array<std::string_view, sizeof...(Args)> list{std::string_view(args)...};
    ReportDiagnosticArgs(location, id, list.data(), list.size());
}

} // namespace ulvar
