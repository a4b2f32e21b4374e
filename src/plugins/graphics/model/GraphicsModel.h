#pragma once

#include "qmlgui/model/TreeModel.h"

namespace vtl::layout {
class ViewPoint;
}

namespace plugin::graphics {

// The station's view points as one level of tree items, and the graphics
// pane's view-point selection.
class GraphicsModel : public vtl::gui::TreeModel {
    Q_OBJECT
    Q_PROPERTY(bool viewpointSelected READ viewpointSelected WRITE setViewpointSelected NOTIFY viewpointSelectedChanged)
    Q_PROPERTY(uint activeViewpointId READ activeViewpointId WRITE setActiveViewpointId NOTIFY activeViewpointIdChanged)

public:
    static GraphicsModel* inst();

    void appendViewPoint(const vtl::layout::ViewPoint& viewPoint);
    // The tree becomes the loaded station's view points: a station loaded
    // after another never shows the other's.
    void loadViewPoints();

    bool viewpointSelected() const { return m_viewpointSelected; }
    Q_INVOKABLE void setViewpointSelected(bool select);
    uint activeViewpointId() const { return m_activeViewpointId; }
    void setActiveViewpointId(uint id);

signals:
    void viewpointSelectedChanged(bool select);
    void activeViewpointIdChanged(uint id);

private:
    GraphicsModel();

    bool m_viewpointSelected = false;
    uint m_activeViewpointId = 0;
};

} // namespace plugin::graphics
