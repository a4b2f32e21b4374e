#pragma once

#include "plugins/modeling/model/MechanismRecords.h"

#include "qmlgui/model/TreeModel.h"

namespace plugin::modeling {

// The tree of a mechanism being defined: the mechanism row with its links
// (and their parts and assemblies), joints (and the links they join), frames
// (and their links) and dependencies (and their lead joints). The four group
// rows carry a status, "OK" or "notOK". It never touches the station: the
// definition model hands it each record as it changes.
class MechanismTreeModel : public vtl::gui::TreeModel {
    Q_OBJECT
public:
    explicit MechanismTreeModel(QObject* parent = nullptr);
    ~MechanismTreeModel() override;

    // kind: 2 manipulator, 3 device, 9 tool; std::logic_error otherwise.
    void initTree(const QString& name, int kind, unsigned mechanismId);
    void setMechanismRowName(const QString& name);
    void setMechanismRowType(int kind);

    void addLinkRow(const Link& link, unsigned linkId);
    void updateLinkRow(const Link& link, unsigned linkId);
    void markBaseLinkRow(unsigned linkId);
    void renameRow(unsigned id, const QString& text);
    void setLinksStatus(const QString& status);

    void addJointRow(const Joint& joint, unsigned jointId, bool oldJ3);
    void updateJointRow(const Joint& joint, unsigned jointId, bool oldJ3);
    void setJointsStatus(const QString& status);
    void removeJointRow(unsigned jointId);

    void addFrameRow(const FrameData& frame, unsigned frameId);
    void updateFrameRow(const FrameData& frame, unsigned frameId);
    void removeFrameRow(unsigned frameId);
    void setFramesStatus(const QString& status);
    void clearFrameRows();

    void addDependencyRow(const Dependency& dependency, unsigned dependencyId);
    void updateDependencyRow(const Dependency& dependency, unsigned dependencyId);
    void removeDependencyRow(unsigned dependencyId);

    void setAutoExpand(bool on) { autoExpand = on; }
    // Empties the tree, as before initTree.
    void clearTree();

    // The text of a row up to its last "(", trimmed: the name without the
    // suffixes the tree adds.
    static QString PlainName(const QString& text);

    // The group rows (null before initTree), for the definition model and tests.
    vtl::gui::TreeItem* mechanismRow() const { return mechanism; }
    vtl::gui::TreeItem* linksRow() const { return links; }
    vtl::gui::TreeItem* jointsRow() const { return joints; }
    vtl::gui::TreeItem* framesRow() const { return frames; }
    vtl::gui::TreeItem* dependenciesRow() const { return dependencies; }

private:
    vtl::gui::TreeItem* append(vtl::gui::TreeItem* parent, const QString& text, int type,
                               std::optional<unsigned> id);
    vtl::gui::TreeItem* row(unsigned id) const;
    void setStatus(vtl::gui::TreeItem* item, const QString& status);
    void expand(vtl::gui::TreeItem* item);
    void fillLink(vtl::gui::TreeItem* item, const Link& link);
    void fillJoint(vtl::gui::TreeItem* item, const Joint& joint, bool oldJ3);
    void fillDependency(vtl::gui::TreeItem* item, const Dependency& dependency);
    void appendLinkReference(vtl::gui::TreeItem* parent, unsigned linkId, const QString& suffix);
    void removeChildRows(vtl::gui::TreeItem* item);
    void removeRow(unsigned id);

    vtl::gui::TreeItem* mechanism = nullptr;
    vtl::gui::TreeItem* links = nullptr;
    vtl::gui::TreeItem* joints = nullptr;
    vtl::gui::TreeItem* frames = nullptr;
    vtl::gui::TreeItem* dependencies = nullptr;
    bool autoExpand = true;
};

}  // namespace plugin::modeling
