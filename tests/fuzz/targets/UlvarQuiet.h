#pragma once

#include "ulvar/lib/common/Diagnostic.h"

namespace fuzz {

// Counts diagnostics and prints nothing: the fuzzer's output stays readable
// and fast.
class QuietClient : public ulvar::DiagnosticClient {
public:
    QuietClient() { ulvar::SetDiagnosticClient(this); }
    ~QuietClient() override { ulvar::SetDiagnosticClient(nullptr); }
    QuietClient(const QuietClient&) = delete;
    QuietClient& operator=(const QuietClient&) = delete;

    void print(std::string_view) override {}
};

} // namespace fuzz
