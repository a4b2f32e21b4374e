#pragma once

#include <string_view>

namespace ulvar {

// Output sink of a task: program output and run-time diagnostics.
class PrintClient {
public:
    virtual ~PrintClient();

    virtual void print(const char* format, ...) = 0;
    virtual void print(std::string_view text) = 0;
    virtual void printError(const char* format, ...) = 0;
    virtual void printError(std::string_view text) = 0;
    virtual void flush() = 0;

protected:
    PrintClient() = default;
    PrintClient(const PrintClient&) = default;
    PrintClient& operator=(const PrintClient&) = default;
};

// Writes everything to standard output; a formatted message keeps at most
// 255 characters.
class StdoutPrintClient : public PrintClient {
public:
    void print(const char* format, ...) override;
    void print(std::string_view text) override;
    void printError(const char* format, ...) override;
    void printError(std::string_view text) override;
    void flush() override;
};

} // namespace ulvar
