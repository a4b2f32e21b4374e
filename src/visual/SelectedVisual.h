#pragma once

#include <cstdint>

namespace vtl::visual {

class Visual;

// Records that hold one visual in its selected or highlighted look: making
// one posts a render task that turns the visual's layer on, destroying one
// posts a task that turns it off. They touch no scene selection bookkeeping.
// Copies share the visual and each posts its own clearing task; the tasks
// find the visual by id and skip one that is gone.
class SelectedVisual
{
public:
    explicit SelectedVisual(Visual* visual);
    SelectedVisual(const SelectedVisual&) = default;
    SelectedVisual& operator=(const SelectedVisual&) = default;
    ~SelectedVisual();
    Visual* getVisual() const { return visual; }

private:
    Visual* visual;
    std::uint32_t id;
};

class HighlightedVisual
{
public:
    explicit HighlightedVisual(Visual* visual);
    HighlightedVisual(const HighlightedVisual&) = default;
    HighlightedVisual& operator=(const HighlightedVisual&) = default;
    ~HighlightedVisual();
    Visual* getVisual() const { return visual; }

private:
    Visual* visual;
    std::uint32_t id;
};

} // namespace vtl::visual
