#pragma once
// Models for the table cells and the target range and trim boundary panels:
// a signal table through the real table model, a trim model that writes down
// what the panel tells it, and a task whose move instructions a real range
// model picks through the global tree selection.
#include "RecordingModels.h"
#include "task/OperationTestSupport.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/TTableModel.h"
#include "qmlgui/model/TargetRangeSelectionModel.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"
#include "qmlgui/model/TrimBoundaryModel.h"

#include <QItemSelectionModel>
#include <QQmlEngine>
#include <QStandardItem>

#include <map>
#include <memory>

namespace moduletest {

// Rows as the signal analyzer fills its table: a name, a "Visible" check
// box, a "Color" picker naming its colour, a list box and a text field.
class SignalTableFake : public vtl::gui::TTableModel {
    Q_OBJECT
public:
    using TTableModel::TTableModel;

    Q_INVOKABLE void addSignal(uint id, const QString& name, bool visible, const QString& color)
    {
        using Type = vtl::gui::TTableModel::ItemType;
        QList<QStandardItem*> row;
        createItem(row, name, Type::Display)->setData(id, IDRole);
        QStandardItem* check = createItem(row, QString(), Type::CheckBox);
        check->setData(id, IDRole);
        check->setData(visible, CheckedRole);
        createItem(row, color, Type::ColorPicker)->setData(id, IDRole);
        createItem(row, QString(), Type::ListBox);
        createItem(row, QString(), Type::TextInput);
        addRow(row);
    }
    Q_INVOKABLE void removeAll() { clearData(); }
    Q_INVOKABLE void setChecked(int row, bool visible) { item(row, 1)->setData(visible, CheckedRole); }
};

// Shadows the members the trim panel uses and writes down every write and call.
class RecordingTrimModel : public RecordingRows<vtl::gui::TrimBoundaryModel> {
    Q_OBJECT
    Q_PROPERTY(QStringList rows READ rowTexts WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QStringList calls MEMBER calls NOTIFY rowsChanged)
    Q_PROPERTY(bool pointSelectionChecked READ isOn WRITE setOn NOTIFY checkedChanged)
public:
    void setRows(const QStringList& texts)
    {
        setRowTexts(texts);
        emit rowsChanged();
    }
    void setOn(bool v)
    {
        record(QStringLiteral("pointSelectionChecked=%1").arg(flag(v)));
        on = v;
        emit checkedChanged();
    }
    Q_INVOKABLE void clearPoints() { record(QStringLiteral("clearPoints")), setRows({}); }

signals:
    void rowsChanged();
    void checkedChanged();
};

// One path of MoveL instructions to the targets p0 ... p{n-1}, shown in a tree
// whose selection the global hub follows, and the real models the panels
// drive. Reached in QML as `ranges`.
class RangeFixture : public QObject {
    Q_OBJECT
public:
    // A new task with `count` moves and a range model over it, owned by the fixture.
    Q_INVOKABLE QObject* build(int count)
    {
        release();
        state = std::make_unique<State>();
        auto& s = *state;
        previousHub = vtl::gui::gTreeSelectionModel;
        vtl::gui::gTreeSelectionModel = &s.hub;
        s.hub.setSceneSelection([](const std::vector<unsigned>&) {});
        s.hub.addSelectionModelMap(&s.tree, &s.selection);
        vtl::task::Path* path = s.task.newOperationPath();
        for (int i = 0; i < count; ++i) {
            const std::string name = "p" + std::to_string(i);
            vtl::task::MoveInst* move = s.task.addMove(path, "MoveL", name);
            s.ids[name] = move->getId();
            s.tree.appendItem(s.tree.storage().root(), QString::fromStdString(name),
                              vtl::gui::instructionTypeToItemType(move->getType()), move->getId());
        }
        s.range = std::make_unique<vtl::gui::TargetRangeSelectionModel>();
        QQmlEngine::setObjectOwnership(s.range.get(), QQmlEngine::CppOwnership);
        return s.range.get();
    }

    // Makes the move to `target` the tree's single selection, as a pick does.
    Q_INVOKABLE void select(const QString& target)
    {
        state->hub.clearSelection();
        state->hub.setSelected(&state->tree, {state->ids.at(target.toStdString())}, QItemSelectionModel::ClearAndSelect);
    }

    // A left click on a face in the 3D view, as the mouse handler announces it.
    Q_INVOKABLE void clickFace(float x, float y, float z) { emit vtl::gui::MouseHandler::Get()->facePointClicked(1, 0, x, y, z); }

    Q_INVOKABLE void release()
    {
        if (!state)
            return;
        state->hub.removeSelectionModelMap(&state->tree);
        vtl::gui::gTreeSelectionModel = previousHub;
        state.reset();
    }

private:
    struct State {
        tasktest::OperationFixture task;
        vtl::gui::TreeModel tree;
        QItemSelectionModel selection{&tree};
        vtl::gui::TreeSelectionModel hub;
        std::map<std::string, unsigned> ids;
        std::unique_ptr<vtl::gui::TargetRangeSelectionModel> range;
    };
    std::unique_ptr<State> state;
    vtl::gui::TreeSelectionModel* previousHub = nullptr;
};

} // namespace moduletest
