#pragma once

#include "rob/Pos.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace vtl::visual {
class Visual;
}

namespace vtl::selection {

// The process-wide picking service. This is its least form: it keeps the
// registry of pickable visuals and their flags, and answers every pick with
// "nothing hit", so the view falls back to the ground plane.
class VisualSelection
{
public:
    static VisualSelection* Get();

    // Records the calling thread as the render thread on the first call.
    void MarkRenderThread();
    bool isRenderThread() const;

    void addObject(visual::Visual* visual);
    void markDirty(visual::Visual* visual);
    void removeCompoundObject(visual::Visual* visual);
    void setCompoundObjectEnabled(visual::Visual* visual, bool enabled);
    void setObjectEnabled(visual::Visual* visual, bool enabled);
    void addLineVisual(visual::Visual* visual);
    // A target marker, picked by the frame its size gives.
    void addFrameVisual(visual::Visual* visual);
    bool isEnabled(visual::Visual* visual) const;
    bool contains(visual::Visual* visual) const;
    bool needsRebuild() const { return rebuild; }

    // The surface point under the view position, if any.
    std::optional<rob::PosTemplate<float>> select(float x, float y) const;
    std::optional<rob::PosTemplate<float>> selectPointInCloud(float x, float y) const;

private:
    VisualSelection() = default;
    template <typename F>
    void forSubtree(visual::Visual* visual, F&& f);

    struct Entry
    {
        bool enabled = true;
        bool changed = true;
        bool line = false;
    };
    mutable std::mutex mutex;
    std::unordered_map<visual::Visual*, Entry> entries;
    std::atomic<bool> rebuild{false};
    std::once_flag renderThreadOnce;
    std::thread::id renderThread;
};

// Creates the service; calling it again does nothing.
void Init();

} // namespace vtl::selection
