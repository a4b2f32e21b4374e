// A saved station state as the state-details pane reads it, and a
// controller's card on the station logic's canvas.
#include "EditorTestSupport.h"

#include "plugins/smart/model/EditSmartComponentModel.h"
#include "plugins/smart/model/SmartComponentModel.h"
#include "plugins/smart/model/StateModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "simulation/Manager.h"
#include "simulation/State.h"
#include "smartcomp/StationLogic.h"

#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <tuple>

namespace smartaddontest {
namespace {

using namespace plugin::smart;
using vtl::simulation::State;

// Fixture for both the state pane and the controller card tests. The user component gets a name
// full of markup before the state is built, so that name is already in place when the state
// captures the station, and each test starts from the same saved state.
class StateModels : public EditorStation {
protected:
    void SetUp() override
    {
        EditorStation::SetUp();
        sdf::SdfManager::Get<sdf::SdfObject>(userId)->setName("<b>x</b>");
        state = State::Build(sdf::SdfManager::GenerateNextId(), "Start", "before <i>run</i>",
                             vtl::simulation::StateOption());
        // Whatever setup pushed is dropped, so the card test can demand an undo count of exactly
        // zero.
        commands()->clear();
    }

    State* state = nullptr;
};

TEST_F(StateModels, AStateListsItsPosesAndComponentValuesAndRebuildsOnEveryWrite)
{
    // The objects that Build may have collected go first, which leaves Box as the single pose the
    // size check counts.
    state->objects.clear();
    State::Object box;
    box.name = "Box";
    box.pose = State::Pose({1000, 0, 250.5}, {1, 0, 0, 0});
    state->objects.push_back(box);
    state->timestamp = 0;

    StateModel model;
    // The spy is attached before the first id is set, so the totals below count from there: the
    // id, the same id again and then 0 give 3.
    QSignalSpy changed(&model, &StateModel::stateChanged);
    model.setStateId(state->getId());
    EXPECT_EQ(model.name(), "Start");
    EXPECT_EQ(model.description(), "before <i>run</i>");
    EXPECT_EQ(model.time(), QDateTime::fromSecsSinceEpoch(0)) << "the epoch, in local time";
    EXPECT_EQ(model.time().timeSpec(), Qt::LocalTime);
    ASSERT_EQ(model.poseList().size(), 1);
    // The position comes first and the four rotation numbers second. Whole numbers print without
    // decimals, while 250.5 keeps its fraction.
    EXPECT_EQ(model.poseList()[0]->pose(), "{{1000, 0, 250.5}, {1, 0, 0, 0}}");
    const auto& components = model.componentList();
    // The record is looked up by name because the test fixes neither how many components the
    // station lists nor their order.
    const auto user = std::find_if(components.begin(), components.end(),
                                   [](const ComponentState* c) { return c->name() == "<b>x</b>"; });
    ASSERT_NE(user, components.end()) << "the user component's record is listed";

    // A QPointer turns null when its object is destroyed, so the rebuild can be checked without
    // touching a deleted PoseState. Both pointers are taken before the second setStateId, as the
    // objects do not survive it.
    QPointer<PoseState> before = model.poseList()[0];
    QPointer<ComponentState> componentBefore = *user;
    model.setStateId(state->getId());
    EXPECT_TRUE(before.isNull()) << "the same id twice rebuilds the lists";
    EXPECT_TRUE(componentBefore.isNull());
    EXPECT_EQ(model.poseList().size(), 1);

    // Id 0 empties both lists and still announces the change, which is the third stateChanged.
    model.setStateId(0);
    EXPECT_TRUE(model.poseList().isEmpty());
    EXPECT_TRUE(model.componentList().isEmpty());
    EXPECT_EQ(model.name(), "Start") << "id 0 keeps the texts";
    EXPECT_EQ(changed.count(), 3);

    // The pane writes the id as a property: an id that names no saved state
    // must not throw into the event loop; the lists stay empty, unannounced.
    model.setStateId(state->getId());
    // The lists were filled again just before, raising the count to 4, so empty lists here prove
    // that the unknown id cleared them.
    EXPECT_NO_THROW(model.setProperty("stateId", 999999u));
    EXPECT_TRUE(model.poseList().isEmpty());
    EXPECT_TRUE(model.componentList().isEmpty());
    EXPECT_EQ(changed.count(), 4) << "no stateChanged for a state that is not there";
}

TEST_F(StateModels, NamesDescriptionsAndValuesShowLiterallyInTheDetails)
{
    StateModel model;
    model.setStateId(state->getId());
    // The date text is handed in by the caller, so the result does not hang on the machine's
    // locale.
    const QString html = model.detailsText(QStringLiteral("1/1/70"));
    // Escaped and raw forms are both checked: finding the escaped name once would not rule out a
    // second place that prints it raw.
    EXPECT_TRUE(html.contains("&lt;b&gt;x&lt;/b&gt;:")) << html.toStdString();
    EXPECT_TRUE(html.contains("before &lt;i&gt;run&lt;/i&gt;"));
    EXPECT_FALSE(html.contains("<b>x</b>"));
    EXPECT_FALSE(html.contains("<i>run</i>"));
}

TEST_F(StateModels, AControllerCardIsPlacedWithoutUndoAndAnswersOnlyItsOwnEvents)
{
    FakeController& controller = standInController("Robot_Sys");

    ControllerSystemModel card;
    QSignalSpy id(&card, &ControllerSystemModel::controllerIdChanged);
    QSignalSpy named(&card, &ControllerSystemModel::nameChanged);
    QSignalSpy moved(&card, &ControllerSystemModel::cardMoved);
    QSignalSpy signalsChanged(&card, &ControllerSystemModel::signalsChanged);
    card.setControllerId(controller.getId());
    // The sum stands for one signal of each kind. The later checks build on that: cardMoved
    // reaches 2 after one placement, and signalsChanged is still 1 after a foreign event.
    EXPECT_EQ(id.count() + named.count() + moved.count() + signalsChanged.count(), 4);
    EXPECT_EQ(card.name(), "Robot_Sys");

    auto* first = qobject_cast<CardPosition*>(card.cardPosition());
    ASSERT_NE(first, nullptr);
    // A card without a place still hands out a position object, and exist() tells the two cases
    // apart, so a caller need not test for null.
    EXPECT_FALSE(first->exist());
    QPointer<QObject> firstRead = first;
    card.setCardPosition(60, 300);
    EXPECT_EQ(moved.count(), 2) << "the editor model's position signal comes back as cardMoved";
    // This read destroys the object behind first, so from here on only the QPointer and second may
    // be used.
    auto* second = qobject_cast<CardPosition*>(card.cardPosition());
    EXPECT_TRUE(firstRead.isNull()) << "a second read deletes the first object";
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::make_tuple(second->x(), second->y(), second->exist()), std::make_tuple(60, 300, true));
    // The position is held by the station logic under the controller's id, not just by the card
    // model.
    EXPECT_EQ(vtl::smartcomp::StationLogic::inst()->getChildXY(controller.getId()),
              (std::pair<int, int>{60, 300}));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0) << "placing a card is no undo step";

    // The event carries a neighbouring id, so the count has to stay at 1 until the card's own id
    // arrives.
    emit vtl::broker::SignalBrokerPrivate::inst()->signalCreated(controller.getId() + 1, 3);
    EXPECT_EQ(signalsChanged.count(), 1);
    emit vtl::broker::SignalBrokerPrivate::inst()->signalCreated(controller.getId(), 3);
    EXPECT_EQ(signalsChanged.count(), 2);
}

} // namespace
} // namespace smartaddontest
