#pragma once

#include "qmlgui/model/TreeModel.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <utility>
#include <vector>

namespace vtl::layout {
class Assembly;
class Device;
class Frame;
class Manipulator;
class Part;
class PointCloud;
class Tool;
} // namespace vtl::layout

namespace vtl::smartcomp {
class SmartComponent;
}

namespace vtl::gui {

class LayoutScene;
class LayoutModel;

// The process-wide layout model; null until the GUI is initialised.
extern LayoutModel* gLayoutModel;

// The tree of what the station is made of, filled when a station is loaded
// and kept in step by the broker's layout, attachment and visibility events,
// plus the questions panes ask about single station objects. Lives on the GUI
// thread; events announced on other threads are handled there. No exception
// leaves a slot or an invokable: failures are logged and give a neutral answer.
class LayoutModel : public TreeModel
{
    Q_OBJECT
public:
    static LayoutModel* Get() { return gLayoutModel; }

    // Publishes itself as "layoutModel" in the GUI's QML engine (when there is
    // one) and follows the broker.
    LayoutModel();
    ~LayoutModel() override;

    // Replaces the scene calls (tests record them); null restores the scene.
    void setScene(std::unique_ptr<LayoutScene> scene);

    void loadStation();
    void updateItemVisibility(uint id, bool visible);
    void addManipulator(const layout::Manipulator* manipulator);
    void addTool(const layout::Tool* tool);
    void addDevice(const layout::Device* device);
    void addAssembly(const layout::Assembly* assembly);
    void addPart(const layout::Part* part);
    void addFrame(const layout::Frame* frame);
    void addPointCloud(const layout::PointCloud* cloud);
    void addSmartComponent(const smartcomp::SmartComponent* component);
    void moveItemToParent(uint itemId, uint parentId);
    // An attachment to a wrist hangs under the wrist's robot.
    void addAttachment(uint source, uint target);
    // Removes the first reference to the source under the target only.
    void deleteAttachment(uint source, uint target, uint srcParent);
    void updateItemDocumentType(uint id);
    void importGeometries(std::vector<uint> ids);

    Q_INVOKABLE bool isStandaloneMechanism(uint id);
    Q_INVOKABLE bool isSmartComponentTopLevel(uint scId);
    Q_INVOKABLE bool hasChildSmartComponent(uint parentScId, uint childScId);
    Q_INVOKABLE bool scHasChild(uint scId, uint childId);
    Q_INVOKABLE bool isUserComponent(uint scId);
    Q_INVOKABLE bool isConnectedToLibrary(uint id);
    Q_INVOKABLE bool isAnyParentConnectedToLibrary(uint id);
    Q_INVOKABLE bool isAnyChildConnectedToLibrary(uint id);
    // False, reporting event "20002" with the path (or the URI that names
    // none), when the object's library file is not on disk.
    Q_INVOKABLE bool libModelExists(uint id);
    Q_INVOKABLE bool containsJoint(uint id);
    Q_INVOKABLE static bool isDetectable(uint id);
    // "Station" for id 1.
    Q_INVOKABLE QString getObjectName(uint id) const;
    // The names from the top ancestor down, joined by " - ".
    Q_INVOKABLE QString getObjectFullName(uint id) const;
    Q_INVOKABLE bool isPoseIdentity(uint id, vtl::gui::TreeItemType type);
    Q_INVOKABLE bool hasAnchoredWobj(uint objId, vtl::gui::TreeItemType type);
    Q_INVOKABLE bool hasAnchoredFrame(uint objId, vtl::gui::TreeItemType type);
    Q_INVOKABLE void setPointCloudUnselectedVisible(uint id, bool visible);
    Q_INVOKABLE bool isPcdPartiallySelected(uint id);
    Q_INVOKABLE void addRobotShowingWorkEnvelope(uint robotId);
    Q_INVOKABLE void removeRobotShowingWorkEnvelope(uint robotId);
    Q_INVOKABLE bool isRobotShowingWorkEnvelope(uint robotId) const;

signals:
    void notifyMoveItemToParent(uint itemId, uint parentId);

private:
    void onLayoutObjectAdded(uint objectId, uint parentId);
    void shouldMoveItem(uint objectId, uint oldParentId, uint newParentId);
    void removeLayoutObject(uint objectId);

    TreeItem* itemOfParent(unsigned parentId, unsigned objectId, const char* what);
    TreeItem* appendObject(TreeItem* parent, unsigned id, const std::string& name, TreeItemType type);
    template <typename Mechanism>
    void addMechanismLinks(TreeItem* item, const Mechanism* mechanism);
    TreeItem* attachmentTarget(uint& target);

    QSet<uint> robotsShowingWorkEnvelope;
    std::unique_ptr<LayoutScene> scene;
};

} // namespace vtl::gui
