#pragma once

#include "esys/IPlugin.h"
#include "plugins/graphics/model/PreviewPath.h"

#include <QPointer>

#include <memory>
#include <string_view>
#include <vector>

class TopoDS_Edge;

namespace plugin::graphics {

class GraphicsOptionModel;

// The graphics plug-in: the "Graphics" tool group and activity pane, the
// "Collision Viewer" panel, the collision-set and view-point actions, and
// the scene calls the SDK makes by name.
class GraphicsAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "graphics.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    explicit GraphicsAddon(QObject* parent = nullptr);
    ~GraphicsAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

    // The preview's id as int (negative), or -1 for an empty path or one
    // that does not begin with a Line.
    Q_INVOKABLE int previewPath(const std::vector<plugin::graphics::Segment>& segments);
    Q_INVOKABLE void clearPreviewedPath(int pathId);
    Q_INVOKABLE void clearPreviewedPaths();
    Q_INVOKABLE void setGeometrySelectMode(std::string_view mode);
    Q_INVOKABLE void setGeometrySnapMode(std::string_view mode);
    Q_INVOKABLE void decorateEdge(uint bodyId, const TopoDS_Edge& edge);
    Q_INVOKABLE void removeDecoratedEdge(uint bodyId, const TopoDS_Edge& edge);
    Q_INVOKABLE void decorateFace(uint bodyId, uint faceIndex);
    Q_INVOKABLE void removeDecoratedFace(uint bodyId, uint faceIndex);
    Q_INVOKABLE void setBodySelected(uint bodyId);
    Q_INVOKABLE void clearSelection();

private:
    QPointer<QObject> core;
    std::unique_ptr<GraphicsOptionModel> options;
};

} // namespace plugin::graphics

Q_DECLARE_METATYPE(std::vector<plugin::graphics::Segment>)
Q_DECLARE_METATYPE(std::string_view)
