#pragma once
// A robot task for the program writers: the data items and moves of the
// worked example, operations of every kind on demand, and a joint solver
// that answers what the test tells it.
#include "task/OperationTestSupport.h"

#include "plugins/exporter/ExporterAddon.h"
#include "plugins/exporter/model/ExporterModel.h"
#include "plugins/exporter/model/UlvarExporterModel.h"

#include "rob/LoadData.h"
#include "rob/ZoneData.h"
#include "task/DataItem.h"
#include "task/WObjDataItem.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace exportertest {

namespace rob = vtl::rob;

inline rob::RobJointA joints(double j1, double j2, double j3, double j4, double j5, double j6)
{
    rob::RobJointA values;
    values.j1 = j1;
    values.j2 = j2;
    values.j3 = j3;
    values.j4 = j4;
    values.j5 = j5;
    values.j6 = j6;
    return values;
}

class FakeSolver : public plugin::exporter::JointSolver {
public:
    std::optional<rob::RobJointA> nominalJoints(vtl::task::Task&, const rob::RobTarget& target, const rob::WObjData&,
                                                const rob::ToolData&) override
    {
        ++calls;
        const auto found = answers.find(target.pos.x);
        if (found != answers.end())
            return found->second;
        if (reachAll)
            return joints(10, -20, 30, -40, 50, -60);
        return std::nullopt;
    }
    rob::RobJointA toNominal(vtl::task::Task&, const rob::RobJointA& joints) override
    {
        rob::RobJointA nominal = joints;
        nominal.j2 += 90; // a robot whose joint 2 has its zero elsewhere
        return nominal;
    }

    // Answers by the target's x; others get the default joints, or nothing
    // when reachAll is false.
    std::map<double, std::optional<rob::RobJointA>> answers;
    bool reachAll = true;
    int calls = 0;
};

// The orientation of the tables' targets: ZYX angles 90, 0, 90, away from
// the +-180 degrees where the angles of one orientation have two texts.
inline const rob::OrientTemplate<double> kTableOrient(0.5, 0.5, 0.5, 0.5);

// Configuration 0, -1, 0, 1 as in the worked example, no external axes.
inline rob::RobTarget at(double x, double y, double z, const rob::OrientTemplate<double>& orient = kTableOrient)
{
    rob::RobTarget target;
    target.pos = {x, y, z};
    target.orient = orient;
    target.confData = rob::ConfData(0, -1, 0, 1);
    return target;
}

class ExportTask : public tasktest::OperationFixture {
public:
    ExportTask()
    {
        rob::LoadData load;
        load.mass = 1.5;
        load.cog = {0, 0, 60};
        tool1 = vtl::task::ToolDataItem::Build(task, next(), rob::ToolData(true, rob::PoseTemplate<double>({0, 0, 150}), load),
                                               "tool1")->getId();
        speed1 = vtl::task::SpeedDataItem::Build(task, next(), rob::SpeedData(300, 500, 5000, 1000), "speed1")->getId();
        rob::WObjData wobj;
        wobj.uframe.pos = {800, -200, 0};
        wobj1 = vtl::task::WObjDataItem::Build(task, next(), wobj, "wobj1", 0)->getId();
        fine = tasktest::itemNamed<vtl::task::DataItem>(*task, "fine")->getId();
    }

    struct Move {
        std::string kind;   // "movel", "movej", "movec", "moveabsj", "actioninst"
        std::string target; // the target's name (a joint target's for moveabsj)
        rob::RobTarget value = at(0, 0, 0);
        bool user = false;
        unsigned zone = 0;  // z10 when 0
        unsigned tool = 0;  // tool1 when 0
        std::string circle = {};
        rob::RobTarget circleValue = at(0, 0, 0);
        rob::JointTargetA joints = {};
    };

    // A target item, reused when one of that name exists.
    unsigned targetItem(const std::string& name, const rob::RobTarget& value)
    {
        if (auto* item = tasktest::itemNamed<vtl::task::DataItem>(*task, name))
            return item->getId();
        return vtl::task::RobTargetDataItem::Build(task, next(), value, name)->getId();
    }

    void addMoves(vtl::task::Path* path, const std::vector<Move>& moves)
    {
        for (const Move& m : moves) {
            tasktest::ElementPtr element;
            if (m.kind == "actioninst") {
                // Named as the commands name it.
                element = path->getElement()->appendObject("instruction", next(), "actioninst");
                element->appendObject("argument", next(), "display")->set("value", std::string("Wait"));
                element->appendObject("argument", next(), "content")->set("value", std::string("! wait"));
            } else {
                unsigned targetId = 0;
                if (m.kind == "moveabsj") {
                    auto* existing = tasktest::itemNamed<vtl::task::DataItem>(*task, m.target);
                    targetId = existing ? existing->getId()
                                        : vtl::task::JointTargetDataItem::Build(task, next(), m.joints, m.target, {})->getId();
                } else {
                    targetId = targetItem(m.target, m.value);
                }
                tasktest::ArgList args;
                if (m.kind == "movec")
                    args.emplace_back("cirpoint", targetItem(m.circle, m.circleValue));
                args.emplace_back("topoint", targetId);
                args.emplace_back("speed", speed1);
                args.emplace_back("zone", m.zone ? m.zone : zone);
                args.emplace_back("tool", m.tool ? m.tool : tool1);
                args.emplace_back("wobj", wobj1);
                element = tasktest::appendInstruction(path->getElement(), next(), m.kind, args);
                if (m.user)
                    element->set("source", std::string("user"));
            }
            path->createInstruction(static_cast<unsigned>(path->size()), tasktest::detached(element));
        }
    }

    vtl::task::Operation* generic(const std::string& name, const std::vector<Move>& moves, unsigned parent = 0)
    {
        auto* operation = create(task->getElement(), "Generic", parent);
        operation->setName(name);
        addMoves(givePath(static_cast<vtl::task::PathOperation*>(operation)), moves);
        if (parent)
            dynamic_cast<vtl::task::CompoundOperation*>(sdf::SdfManager::Get<vtl::task::Operation>(parent))
                ->addChildOperation(operation);
        return operation;
    }

    vtl::task::Operation* compound(const std::string& name)
    {
        auto* operation = create(task->getElement(), "Compound");
        operation->setName(name);
        return operation;
    }

    // A process operation without a path of its own and a sub-operation per
    // list of moves.
    vtl::task::Operation* process(const std::string& name, const std::vector<std::vector<Move>>& subs)
    {
        auto* operation = buildProcess(task->getId(), 0, 0, name);
        int n = 0;
        for (const auto& moves : subs) {
            auto* sub = vtl::task::ProcessSubOperation::Build(0, task->getId(), operation->getId());
            sub->setName(name + "_" + std::to_string(++n));
            addMoves(givePath(sub), moves);
        }
        return operation;
    }

    // The worked example's path: a process-made MoveJ, a user-taught MoveL to
    // p2, a MoveC and a MoveAbsJ.
    std::vector<Move> example(const rob::OrientTemplate<double>& orient = kTableOrient)
    {
        Move j{"movej", "p1", at(300, 0, 400, orient)};
        Move l{"movel", "p2", at(300, 100, 400, orient), true, fine};
        Move c{"movec", "p3", at(400, 100, 400, orient)};
        c.circle = "c1";
        c.circleValue = at(350, 150, 400, orient);
        Move a{"moveabsj", "j1", {}, false, fine};
        a.joints.robJointA = joints(0, 0, 0, 0, 90, 0);
        return {j, l, c, a};
    }

    unsigned tool1 = 0;
    unsigned speed1 = 0;
    unsigned wobj1 = 0;
    unsigned fine = 0;
};

// A writer of one language owned by the plug-in object, as the plug-in makes it.
struct Writer {
    explicit Writer(const QString& language, std::shared_ptr<FakeSolver> solver = std::make_shared<FakeSolver>())
        : fake(std::move(solver))
    {
        addon.setLanguage(language);
        model = addon.writer();
        model->setJointSolver(fake);
        model->setEditorOverride(QString());
    }

    plugin::exporter::ExporterAddon addon;
    plugin::exporter::ExporterModel* model = nullptr;
    std::shared_ptr<FakeSolver> fake;
};

} // namespace exportertest
