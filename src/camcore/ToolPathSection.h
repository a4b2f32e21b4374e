#pragma once

namespace camcore {

// A section of a tool path.
class ToolPathSection
{
public:
    ToolPathSection() = default;
    ToolPathSection(const ToolPathSection&) = default;
    ToolPathSection(ToolPathSection&&) = default;
    ToolPathSection& operator=(const ToolPathSection&) = default;
    ToolPathSection& operator=(ToolPathSection&&) = default;
    virtual ~ToolPathSection() = default;

    // Completes the section once its content is in place.
    virtual void Finish() = 0;
};

} // namespace camcore
