#pragma once

#include "esys/IPlugin.h"

#include <QStringList>

#include <TopoDS_Edge.hxx>

#include <string_view>

namespace sdktest {

// Stands in for the graphics plug-in in the SDK's tests: it notes every call
// as a line of the property "calls" ("decorateFace 7 2", "snap MidPoint"),
// and of the application's property "graphicsFakeLog", and refuses an
// empty mode name as the 3D view does.
class GraphicsFakeAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "graphicsfake.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    GraphicsFakeAddon() : vtl::IPlugin(nullptr) {}

    bool initialize() override { return true; }
    void extensionsInitialized() override {}

    Q_INVOKABLE void decorateEdge(uint bodyId, const TopoDS_Edge& edge);
    Q_INVOKABLE void removeDecoratedEdge(uint bodyId, const TopoDS_Edge& edge);
    Q_INVOKABLE void decorateFace(uint bodyId, uint faceIndex);
    Q_INVOKABLE void removeDecoratedFace(uint bodyId, uint faceIndex);
    Q_INVOKABLE void setGeometrySnapMode(std::string_view mode);
    Q_INVOKABLE void setGeometrySelectMode(std::string_view mode);

private:
    void note(const QString& call);
};

} // namespace sdktest
