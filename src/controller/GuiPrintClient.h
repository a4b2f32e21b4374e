#pragma once

#include "ulvar/lib/vmcore/PrintClient.h"

#include <string_view>

namespace vtl::controller {

// Sends what a running program prints, and the executor's error texts, to
// the output pane ("appendOutputContent"). Formatted output keeps at most
// 2047 characters; a text view arrives whole.
class GuiPrintClient : public ulvar::PrintClient {
public:
    void print(const char* format, ...) override;
    void print(std::string_view text) override;
    void printError(const char* format, ...) override;
    void printError(std::string_view text) override;
    void flush() override {}
};

} // namespace vtl::controller
