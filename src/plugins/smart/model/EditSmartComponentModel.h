#pragma once

#include <QObject>
#include <QStringList>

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

    // Whether a signal connection from the source signal to the destination
    // signal may be made in the aggregation: digital signals only, not twice,
    // and only along the component's structure (siblings output to input,
    // an aggregation's inputs to its children's inputs and their outputs to
    // its outputs; controllers with top-level components).
    Q_INVOKABLE static bool canCreateConnection(uint srcComponentId, uint srcSignalId, uint dstComponentId,
                                                uint dstSignalId, uint aggregationId);
    // Whether a property binding may be made: not a property to itself, not
    // twice, and between properties of the same type.
    Q_INVOKABLE static bool canCreateBinding(uint srcComponentId, uint srcPropertyId, uint dstComponentId,
                                             uint dstPropertyId, uint aggregationId);

    // "[Null object]" for 0, the name of a registered object, else
    // "Non-existent: id=<id>".
    Q_INVOKABLE QString getObjectPropertyDisplayName(uint objId) const;
    // The names of the objects enclosing the object, outermost first, each
    // followed by "/"; neither the station nor the object itself.
    Q_INVOKABLE QString getObjectPath(uint objId) const;
    // The tree icon of a component's type; empty for anything else.
    Q_INVOKABLE QString getTreeViewDelegateImage(uint scId, const QString& status) const;
    // Whether a property of the component may refer to the object: its own
    // contents, those of the aggregations enclosing it, and top-level objects.
    Q_INVOKABLE bool canReferenceObject(uint objId, uint scId) const;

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
    void smartComponentUpdated(uint scId);
    void scPropertyValueChanged(uint propertyId, uint scId);
    void notifyScPropertyValueChanged(uint propertyId, uint scId);
    void componentPropertyCreated(uint propertyId, uint scId);
    void componentPropertyDeleted(uint propertyId, uint scId);
    void componentPropertyModified(uint propertyId, uint scId);
    void componentSignalCreated(uint signalId, uint scId);
    void componentSignalDeleted(uint signalId, uint scId);
    void componentSignalModified(uint signalId, uint scId);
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
