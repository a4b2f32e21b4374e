// View points through their undo commands and the tree of the graphics
// pane, with a camera the test moves by hand; and the frame-time mean.
#include "GraphicsTestSupport.h"

#include "plugins/graphics/command/ViewPointCommands.h"
#include "plugins/graphics/model/FrameTimeModel.h"
#include "plugins/graphics/model/GraphicsModel.h"

#include "broker/SignalBroker.h"
#include "layout/ViewPoint.h"
#include "qmlgui/model/TreeItemType.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"

#include <QSignalSpy>

#include <optional>

namespace {

using namespace graphicstest;
using namespace plugin::graphics;

CameraPose at(float x)
{
    CameraPose pose;
    pose.pos.x = x;
    pose.pos.y = 2;
    pose.pos.z = 3;
    return pose;
}

// Stands in for the real camera: commands read their pose from `camera`, and the animations they
// request are recorded in `animations` without moving it. A test therefore sets `camera` itself
// before the command that should see the new pose.
class ViewPoints : public GraphicsStation {
protected:
    CameraPose camera = at(10);
    std::vector<CameraPose> animations;
    GraphicsModel* tree = GraphicsModel::inst();
    vtl::CommandManager* commands = vtl::CommandManager::inst();

    void SetUp() override
    {
        GraphicsStation::SetUp();
        // The tree is a shared instance that outlives a single test, so rows left by an earlier
        // one must go before rows are compared.
        tree->clearModel();
        // The lambda reads the member when called, so a later assignment to `camera` takes effect
        // without installing the hook again.
        ViewPointCamera::pose() = [this] { return camera; };
        ViewPointCamera::animateTo() = [this](const CameraPose& pose) { animations.push_back(pose); };
    }
    void TearDown() override
    {
        // The command manager is shared too. Its commands are undone before the base class tears
        // down, while the station they act on is still in place.
        while (commands->canUndo())
            commands->undo();
        tree->clearModel();
        GraphicsStation::TearDown();
    }
    // Checks existence before fetching, so a deleted id comes back as null and a test can assert
    // on it.
    vtl::layout::ViewPoint* viewPoint(uint id) const
    {
        return sdf::SdfManager::ExistsAs<vtl::layout::ViewPoint>(id) ? sdf::SdfManager::Get<vtl::layout::ViewPoint>(id)
                                                                    : nullptr;
    }
    // Names of the top-level rows in the order the tree shows them.
    QStringList rows() const
    {
        QStringList names;
        for (int r = 0; r < tree->rowCount(); ++r)
            names << tree->data(tree->index(r, 0)).toString();
        return names;
    }
    uint create()
    {
        auto* command = new CreateViewPointCommand;
        // The id is already settled when the command is constructed, before it runs. It is read
        // first because the pointer is handed to the manager on the next line and not used
        // afterwards.
        const uint id = command->viewPointId();
        commands->pushInternal(command);
        return id;
    }
};

TEST_F(ViewPoints, CreateUndoRedoKeepsTheIdAtTheLaterCameraPose)
{
    const uint id = create();
    const QString name = QString("Viewpoint_%1").arg(id);
    ASSERT_NE(viewPoint(id), nullptr);
    EXPECT_EQ(viewPoint(id)->getName(), name.toStdString());
    EXPECT_FLOAT_EQ(viewPoint(id)->getPose().pos.x, 10);
    EXPECT_EQ(rows(), QStringList{name});
    EXPECT_EQ(tree->data(tree->index(0, 0), vtl::gui::TreeModel::TypeRole).toInt(),
              static_cast<int>(vtl::gui::TreeItemType::ViewPoint));

    commands->undo();
    EXPECT_EQ(viewPoint(id), nullptr);
    EXPECT_TRUE(rows().isEmpty());
    // Moving the camera between undo and redo shows that redo reads the pose afresh: the view
    // point returns with the same id but at x = 40, not 10.
    camera = at(40);
    commands->redo();
    ASSERT_NE(viewPoint(id), nullptr);
    EXPECT_FLOAT_EQ(viewPoint(id)->getPose().pos.x, 40);
    EXPECT_EQ(rows(), QStringList{name});
}

TEST_F(ViewPoints, MoveUpdateAndDeleteUndoAsTheUserExpects)
{
    const uint id = create();
    camera = at(25);
    // The command has to remember the pose it started from, 25, because its undo animates back
    // there after the move to 10.
    commands->pushInternal(new MoveToViewPointCommand({id}));
    commands->undo();
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_FLOAT_EQ(animations[0].pos.x, 10) << "to the view point";
    EXPECT_FLOAT_EQ(animations[1].pos.x, 25) << "back to where the camera was";

    // The recorded animations left `camera` at 25, so the update changes the stored pose from 10
    // to 25.
    commands->pushInternal(new UpdateViewPointCommand({id}));
    EXPECT_FLOAT_EQ(viewPoint(id)->getPose().pos.x, 25);
    commands->undo();
    EXPECT_FLOAT_EQ(viewPoint(id)->getPose().pos.x, 10);
    // Leaves the pose at 25, so undoing the deletion below must bring back the updated pose and
    // not the 10 from creation.
    commands->redo();

    commands->pushInternal(new DeleteViewPointCommand(id));
    EXPECT_EQ(viewPoint(id), nullptr);
    EXPECT_TRUE(rows().isEmpty());
    commands->undo();
    ASSERT_NE(viewPoint(id), nullptr);
    EXPECT_EQ(viewPoint(id)->getName(), "Viewpoint_" + std::to_string(id));
    EXPECT_FLOAT_EQ(viewPoint(id)->getPose().pos.x, 25);
    EXPECT_EQ(rows().size(), 1);

    // The constructor itself throws for an unknown id, so no command reaches the undo stack.
    EXPECT_THROW(UpdateViewPointCommand({99999999u}), std::out_of_range);
}

TEST_F(ViewPoints, EveryLoadShowsTheStationsViewPointsOnce)
{
    // View points as a loaded document holds them, before the layout is built.
    for (const char* name : {"Front", "Top"})
        vtl::GetStationElem()->appendObject("view_point", sdf::SdfManager::GenerateNextId(), name);
    // The view points above were added without a command, so this signal is what the tree has to
    // respond to.
    vtl::broker::SignalBroker::stationLoaded();
    EXPECT_EQ(rows(), (QStringList{"Front", "Top"}));
    vtl::broker::SignalBroker::stationLoaded();
    EXPECT_EQ(rows(), (QStringList{"Front", "Top"})) << "a second load adds no duplicates";

    QSignalSpy selected(tree, &GraphicsModel::viewpointSelectedChanged);
    tree->setViewpointSelected(true);
    // Setting the same value again still emits the signal, hence a count of 2.
    tree->setViewpointSelected(true);
    EXPECT_EQ(selected.count(), 2);
}

TEST(FrameTime, TheMeanOfTheLastTenFrames)
{
    FrameTimeModel model;
    QSignalSpy changed(&model, &FrameTimeModel::averageFrameTimeChanged);
    // The model listens to the broker, so ticks reach it without a direct call.
    vtl::broker::SignalBroker::frameTicked(10);
    EXPECT_DOUBLE_EQ(model.averageFrameTime(), 10);
    vtl::broker::SignalBroker::frameTicked(20);
    // Until ten frames have arrived the mean covers just those seen: (10 + 20) / 2 = 15.
    EXPECT_DOUBLE_EQ(model.averageFrameTime(), 15);

    // A new model starts without the earlier ticks. After 1 to 11 the oldest value drops out,
    // leaving (2 + ... + 11) / 10 = 65 / 10 = 6.5; a mean of all eleven would be 6.
    FrameTimeModel longer;
    for (int t = 1; t <= 11; ++t)
        vtl::broker::SignalBroker::frameTicked(t);
    EXPECT_DOUBLE_EQ(longer.averageFrameTime(), 6.5);
    // The first model is still connected while the second is fed, so it signals once per tick: 2 +
    // 11 = 13.
    EXPECT_EQ(changed.count(), 13);
}

} // namespace
