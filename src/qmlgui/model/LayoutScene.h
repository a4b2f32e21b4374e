#pragma once

namespace vtl::gui {

// The scene work that the layout model asks for, each queued on the scene and
// run later on the render thread; the model never waits for it. Tests put a
// recorder in place of the scene.
class LayoutScene
{
public:
    virtual ~LayoutScene();
    virtual void addPart(unsigned partId);
    virtual void addAssembly(unsigned assemblyId);
    virtual void removeWorkEnvelopeVisual(unsigned robotId);
    virtual void setPointCloudUnselectedVisible(unsigned cloudId, bool visible);
};

} // namespace vtl::gui
