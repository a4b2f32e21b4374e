#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QVector3D>

#include <filesystem>

namespace plugin::smart {

// The change feed of the smart-component editor: the plug-in's commands emit
// its signals after they change a component, and it relays the broker's
// smart-component events under the same names. It also keeps the recently
// created component types for the editor's add-component menu.
class EditSmartComponentModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList recentList READ recentList NOTIFY recentListChanged)

public:
    static EditSmartComponentModel* inst();

    QStringList recentList() const { return m_recentList; }
    // Puts the type first, dropping an earlier entry of it and the oldest
    // beyond the cap, and saves the list.
    void addRecent(const QString& type);
    // Reads the list file; repeats and lines past the cap are dropped and the
    // file rewritten without them.
    void loadRecent();
    void saveRecent();

    // A signal value set from the editor: through the simulation thread
    // while a run goes on, directly otherwise. Never an undo step.
    Q_INVOKABLE void setDSignalValue(uint componentId, uint signalId, int value);
    // Property values (keys: property ids in decimal) applied from the
    // editor: one undo step at design time; during a run they go to the
    // component on the simulation thread, which steps it, and are no step.
    Q_INVOKABLE void setPropertyValue(uint scId, const QVariantMap& properties);

    // Name and value queries of the editor panes. Ids of the stated kind are
    // expected; anything else gives the empty answer.
    Q_INVOKABLE QString getSignalName(uint componentId, uint signalId) const;
    Q_INVOKABLE QString getPropertyName(uint componentId, uint propertyId) const;
    Q_INVOKABLE QString getComponentName(uint componentId) const;
    Q_INVOKABLE int getComponentSignalValue(uint signalId, uint scId) const;
    Q_INVOKABLE bool isUserComponent(uint scId) const;
    // The component's reading of a picked world point for a vector property,
    // given the pane's current values (keys: property ids in decimal).
    Q_INVOKABLE QVector3D getDisplayVec3(float x, float y, float z, uint scId, uint propertyId,
                                         const QVariantMap& properties) const;
    // The translated home pose, then the mechanism's stored poses by name.
    Q_INVOKABLE QStringList getMechanismPose(uint mechanismId) const;
    Q_INVOKABLE QStringList getEnumPropertyList(uint scId, uint propId, const QString& dependentPropPaneVal) const;
    // The mechanism a pose mover moves (its property 1); 0 when it names none.
    Q_INVOKABLE uint getMechanismId(uint poseMoverId) const;
    // The object selected in the object tree, if the property may refer to
    // it: 0 for the station, -1 for no single acceptable selection.
    Q_INVOKABLE int selectObject(uint componentId, uint propertyId = 0) const;

    // Whether a signal connection from the source signal to the destination
    // signal may be made in the aggregation: digital signals only, not twice,
    // and only along the component's structure (siblings output to input,
    // an aggregation's inputs to its children's inputs and their outputs to
    // its outputs; controllers with top-level components).
    static bool canCreateConnection(uint srcComponentId, uint srcSignalId, uint dstComponentId, uint dstSignalId,
                                    uint aggregationId);
    // Whether a property binding may be made: not a property to itself, not
    // twice, and between properties of the same type.
    static bool canCreateBinding(uint srcComponentId, uint srcPropertyId, uint dstComponentId, uint dstPropertyId,
                                 uint aggregationId);

    // "[Null object]" for 0, the name of a registered object, else
    // "Non-existent: id=<id>".
    Q_INVOKABLE QString getObjectPropertyDisplayName(uint objId) const;
    // The names of the objects enclosing the object, outermost first, each
    // followed by "/"; neither the station nor the object itself.
    Q_INVOKABLE QString getObjectPath(uint objId) const;
    Q_INVOKABLE QString getTypeString(uint scId) const;
    Q_INVOKABLE bool isSmartComponent(uint objId) const;
    Q_INVOKABLE uint getDependentPropId(uint scId, uint propId) const;
    // The description the type registered; empty for an unknown type.
    Q_INVOKABLE QString getInternalCompDesc(const QString& type) const;
    // The tree icon of a component's type; empty for anything else.
    Q_INVOKABLE QString getTreeViewDelegateImage(uint scId, const QString& status) const;
    // User components and sprays have a pose of their own to set.
    Q_INVOKABLE bool canSetPose(uint scId) const;
    // The component's editor in the core's editor area, titled by its name;
    // an unknown id opens nothing. The compose pane and the layout tree's
    // menu open a user component's editor through it.
    Q_INVOKABLE void openEditor(uint componentId) const;

    // Whether a property of the component may refer to the object: its own
    // contents, those of the aggregations enclosing it, and top-level objects.
    bool canReferenceObject(uint objId, uint scId) const;
    // Closes the component's editor; an unknown id closes nothing.
    void closeEditor(uint componentId) const;

    // The file and the cap the list uses; for tests that point it elsewhere.
    void resetRecent(const std::filesystem::path& file, int maxRecords);

signals:
    void scFirstCreated(uint scId, uint parentId);
    void cardPositionChanged(uint cardId, int x, int y);
    void signalConnectionCreated(uint sgConnId, uint parentId);
    void signalConnectionDeleted(uint sgConnId, uint parentId);
    void signalConnectionModified(uint connId, uint scId);
    void propertyConnectionCreated(uint propConnId, uint parentId);
    void propertyConnectionDeleted(uint propConnId, uint parentId);
    void propertyConnectionModified(uint connId, uint scId);
    void signalConnectionMoved(uint connId, uint scId);
    void smartComponentUpdated(uint scId);
    void componentSignalCreated(uint signalId, uint scId);
    void componentSignalDeleted(uint signalId, uint scId);
    void componentSignalModified(uint signalId, uint scId);
    void componentPropertyCreated(uint propertyId, uint scId);
    void componentPropertyDeleted(uint propertyId, uint scId);
    void componentPropertyModified(uint propertyId, uint scId);
    void notifyScPropertyValueChanged(uint propertyId, uint scId);
    void scPropertyValueChanged(uint propertyId, uint scId);
    void scSignalValueChanged(uint signalId, uint scId);
    void componentRoleChanged(uint scId, uint roleId);
    void recentListChanged();

private:
    EditSmartComponentModel();

    std::filesystem::path m_recentFilePath;
    QStringList m_recentList;
    int m_maxRecentRecords = 3;
};

} // namespace plugin::smart
