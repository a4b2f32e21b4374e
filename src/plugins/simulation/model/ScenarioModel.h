#pragma once

#include "qmlgui/model/TreeModel.h"

#include <QModelIndex>

#include <unordered_map>

namespace vtl::simulation {
class Controller;
class SmartComponent;
}

namespace plugin::simulation {

// The check tree of what the active scenario simulates: its controllers with
// their tasks, and its smart components under their parent components. A
// click on a check box is one undo step. One per setup pane; GUI thread.
class ScenarioModel : public vtl::gui::TreeModel {
    Q_OBJECT
public:
    explicit ScenarioModel(QObject* parent = nullptr);
    ~ScenarioModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    using vtl::gui::TreeModel::getType;
    Q_INVOKABLE uint getParentComponentId(uint id);
    Q_INVOKABLE uint getTaskId(QModelIndex index);
    Q_INVOKABLE uint getControllerId(QModelIndex index);
    Q_INVOKABLE vtl::gui::TreeItemType getType(QModelIndex index);
    // The scenario the tree shows; 0 while none is active.
    uint scenarioId() const { return shown; }

    // Every open tree of that scenario shows the state on the row of the id.
    static void ShowCheckState(uint scenarioId, uint itemId, Qt::CheckState state);

protected:
    void beginSetCheckStateRecursively(vtl::gui::TreeItem* item) override;
    void setItemCheckState(vtl::gui::TreeItem* item, Qt::CheckState state) override;
    void endSetCheckStateRecursively(vtl::gui::TreeItem* item) override;

private:
    void rebuild();
    void addController(const vtl::simulation::Controller* controller);
    void addSmartComponent(const vtl::simulation::SmartComponent* component);
    void removeSmartComponent(uint id);
    void moveSmartComponent(uint id, uint newParent);
    void write(vtl::gui::TreeItem* item, Qt::CheckState state);

    bool recursing = false;
    uint shown = 0;
    std::unordered_map<uint, vtl::gui::TreeItem*> components;
};

} // namespace plugin::simulation
