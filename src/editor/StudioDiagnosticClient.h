#pragma once

// Carries compiler diagnostics into the open editors: each diagnostic whose
// file an editor shows becomes a program-error mark there.

#include "ulvar/lib/common/Diagnostic.h"

namespace vtl::editor {

class StudioDiagnosticClient : public ulvar::DiagnosticClient {
public:
    // Clears the program-error marks of every open editor.
    StudioDiagnosticClient();
    StudioDiagnosticClient(const StudioDiagnosticClient&) = default;
    StudioDiagnosticClient& operator=(const StudioDiagnosticClient&) = default;
    ~StudioDiagnosticClient() override;

    void print(std::string_view text) override;
    void handle(ulvar::DiagnosticLevel level, const ulvar::Location& location, std::string_view message) override;

private:
    void resetDiagnostic();
};

} // namespace vtl::editor
