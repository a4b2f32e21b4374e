// Two neighbouring moves merged into one circular move, undone and redone,
// and the pairs that are refused before any change.
#include "ProcessFixture.h"

#include "plugins/process/command/ConvertToMoveCCommand.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/Element.h"
#include "task/MoveInst.h"
#include "task/WObjDataItem.h"

#include <QFile>

namespace processtest {
namespace {

using plugin::process::ConvertToMoveCCommand;
using vtl::task::MoveInst;

// Moves A..F in one path; D and E stand at 3 and 4.
class ConvertToMoveC : public ProcessTest
{
protected:
    void SetUp() override
    {
        path = givePath(generic());
        // Indexes in `ids` equal positions in the path: ids[3] is D at 3. A move appended by a
        // test lands at 6, right behind F, which is ids[5].
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            ids.push_back(addMove(path, "MoveL", name)->getId());
    }

    // The first move of the pair taught by the user.
    void teachByHand(unsigned id)
    {
        // Position and element are read while the instruction is still in the path. The rebuilt
        // move gets the same element at the same place, and the caller goes on using the old id.
        const unsigned at = unsigned(path->getChildIndex(id));
        const auto element = sdf::Get<MoveInst>(id)->getElement();
        path->removeInstruction(sdf::Get<MoveInst>(id));
        element->Set("source", std::string("user"));
        path->createInstruction(at, element);
    }

    vtl::task::Path* path = nullptr;
    std::vector<unsigned> ids;
};

TEST_F(ConvertToMoveC, NeighboursBecomeOneCircularMoveInEitherSelectionOrder)
{
    const std::vector<unsigned> original = ids;
    struct Case
    {
        unsigned first, second;
        const char* circle;
        const char* to;
    };
    // The argument order, not the path order, decides the roles: the first move gives the circle
    // point, the second the end point. The new move stands at 3 in both cases.
    const Case cases[] = {{ids[3], ids[4], "D", "E"}, {ids[4], ids[3], "E", "D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.circle);
        // Read before the push, since the merged moves no longer exist afterwards.
        const unsigned circleTarget = sdf::Get<MoveInst>(c.first)->getTargetItemId();
        const unsigned toTarget = sdf::Get<MoveInst>(c.second)->getTargetItemId();
        ASSERT_TRUE(ConvertToMoveCCommand::Refusal({c.first, c.second}).isEmpty());
        auto* command = new ConvertToMoveCCommand(c.first, c.second);
        vtl::CommandManager::inst()->pushInternal(command);
        const unsigned circular = command->circularMoveId();
        // Six moves, less the two merged, plus the circular one.
        ASSERT_EQ(path->size(), 5u);
        auto* move = dynamic_cast<vtl::task::MoveC*>(path->getInstruction(3));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getId(), circular);
        EXPECT_EQ(move->getCircleItemId(), circleTarget);
        EXPECT_EQ(move->getTargetItemId(), toTarget);
        EXPECT_EQ(move->getWObjItemId(), wobj0);
        EXPECT_EQ(move->getElement()->asString("source"), "process");
        EXPECT_FALSE(sdf::SdfManager::Exists(c.first));

        undo();
        EXPECT_EQ(path->getObjChildren(), original) << "both moves back, in their order, under their ids";
        EXPECT_EQ(sdf::Get<MoveInst>(ids[3])->getTargetName(), "D");
        EXPECT_FALSE(sdf::SdfManager::Exists(circular));
        redo();
        EXPECT_EQ(path->getInstruction(3)->getId(), circular) << "redo keeps the circular move's id";
        // Brings D and E back, as the next case merges them again.
        undo();
    }
}

TEST_F(ConvertToMoveC, DifferentWorkObjectsAreReportedAndTheFirstOnesKept)
{
    const unsigned other = vtl::task::WObjDataItem::Build(task, next(), vtl::rob::WObjData(), "Workobject_2", 0)->getId();
    // G lands right behind F, so the pair can be merged in spite of its second work object.
    const unsigned g = addMove(path, "MoveL", "G", other)->getId();
    teachByHand(ids[5]);
    std::vector<std::string> events;
    using B = vtl::broker::SignalBrokerPrivate;
    const auto connection = QObject::connect(B::inst(), &B::reportEvent,
                                             [&](std::string id, std::string, std::string, std::string) {
                                                 events.push_back(id);
                                             });
    vtl::CommandManager::inst()->pushInternal(new ConvertToMoveCCommand(ids[5], g));
    // The lambda refers to `events`, so the connection must end before that vector does.
    QObject::disconnect(connection);
    // A report, not a refusal: the merge goes ahead with F's work object, wobj0, and G's is given
    // up.
    EXPECT_EQ(events, (std::vector<std::string>{"50016"}));
    auto* move = dynamic_cast<vtl::task::MoveC*>(path->getInstruction(5));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getWObjItemId(), wobj0);
    EXPECT_EQ(move->getElement()->asString("source"), "user") << "taught by hand like the first";
}

TEST_F(ConvertToMoveC, PairsThatCannotBeMergedAreRefusedWithAReason)
{
    auto* otherPath = givePath(generic());
    const unsigned elsewhere = addMove(otherPath, "MoveL", "X")->getId();
    // J stands right behind F in the same path, so the row with this pair is refused for the kind
    // of move alone.
    const unsigned joint = addMove(path, "MoveAbsJ", "J")->getId();
    const QString two = QStringLiteral("Select exactly two move instructions to convert them to a circular move.");
    const QString kinds = QStringLiteral("Only a linear or joint move followed by a move to a robot target can be "
                                         "converted to a circular move.");
    // The rows cover a wrong count (one and three), a gap (B lies between A and C), a move of
    // another path and an unsuitable kind. The last row names the path itself, an id that is no
    // move.
    const struct {
        std::vector<unsigned> pair;
        QString reason;
    } refused[] = {
        {{ids[0]}, two},
        {{ids[0], ids[1], ids[2]}, two},
        {{ids[0], ids[2]}, QStringLiteral("The two moves must follow each other in their path.")},
        {{ids[5], elsewhere}, QStringLiteral("The two moves must belong to the same path.")},
        {{ids[5], joint}, kinds},
        {{ids[0], path->getId()}, kinds},
    };
    for (const auto& row : refused)
        EXPECT_EQ(ConvertToMoveCCommand::Refusal(row.pair), row.reason) << row.pair.size();

    // The action takes the tree's selection (nothing here) and shows the
    // reason before any step is made.
    QFile log(QString::fromStdString(vtl::AppLogger::inst().file().string()));
    // The log may already hold the same sentence, so reading starts at the size the file had
    // before the action.
    const qint64 logStart = log.exists() ? log.size() : 0;
    invoke(QStringLiteral("vtl.convertSelectedToMoveC"), {});
    // The refusal is logged, not handed back as a failure of the action.
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(logStart);
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(two));
    // No command reached the undo stack, and the path still has its six moves plus J.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
    EXPECT_EQ(path->size(), 7u);
}

} // namespace
} // namespace processtest
