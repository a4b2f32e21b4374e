#include "selection/VisualSelection.h"

#include "visual/Visual.h"

#include <deque>

namespace vtl::selection {

VisualSelection* VisualSelection::Get()
{
    static VisualSelection* instance = new VisualSelection();
    return instance;
}

void Init() { VisualSelection::Get(); }

void VisualSelection::MarkRenderThread()
{
    std::call_once(renderThreadOnce, [this] { renderThread = std::this_thread::get_id(); });
}

bool VisualSelection::isRenderThread() const { return renderThread == std::this_thread::get_id(); }

template <typename F>
void VisualSelection::forSubtree(visual::Visual* visual, F&& f)
{
    std::deque<visual::Visual*> pending{visual};
    while (!pending.empty()) {
        visual::Visual* current = pending.front();
        pending.pop_front();
        if (auto it = entries.find(current); it != entries.end())
            f(it);
        for (visual::Visual* child : current->getChildren())
            pending.push_back(child);
    }
}

void VisualSelection::addObject(visual::Visual* visual)
{
    std::lock_guard lock(mutex);
    entries[visual];
    rebuild = true;
}

void VisualSelection::addLineVisual(visual::Visual* visual)
{
    std::lock_guard lock(mutex);
    entries[visual].line = true;
    rebuild = true;
}

void VisualSelection::addFrameVisual(visual::Visual* visual)
{
    std::lock_guard lock(mutex);
    entries[visual];
    rebuild = true;
}

void VisualSelection::markDirty(visual::Visual* visual)
{
    std::lock_guard lock(mutex);
    if (entries.empty())
        return;
    forSubtree(visual, [this](auto it) {
        it->second.changed = true;
        rebuild = true;
    });
}

void VisualSelection::removeCompoundObject(visual::Visual* visual)
{
    std::lock_guard lock(mutex);
    rebuild = true;
    std::vector<visual::Visual*> gone;
    forSubtree(visual, [&gone](auto it) { gone.push_back(it->first); });
    for (auto* v : gone)
        entries.erase(v);
}

void VisualSelection::setCompoundObjectEnabled(visual::Visual* visual, bool enabled)
{
    std::lock_guard lock(mutex);
    forSubtree(visual, [enabled](auto it) { it->second.enabled = enabled; });
    rebuild = true;
}

void VisualSelection::setObjectEnabled(visual::Visual* visual, bool enabled)
{
    std::lock_guard lock(mutex);
    if (auto it = entries.find(visual); it != entries.end()) {
        it->second.enabled = enabled;
        rebuild = true;
    }
}

bool VisualSelection::isEnabled(visual::Visual* visual) const
{
    std::lock_guard lock(mutex);
    auto it = entries.find(visual);
    return it != entries.end() && it->second.enabled;
}

bool VisualSelection::contains(visual::Visual* visual) const
{
    std::lock_guard lock(mutex);
    return entries.contains(visual);
}

std::optional<rob::PosTemplate<float>> VisualSelection::select(float, float) const { return std::nullopt; }

std::optional<rob::PosTemplate<float>> VisualSelection::selectPointInCloud(float, float) const
{
    return std::nullopt;
}

} // namespace vtl::selection
