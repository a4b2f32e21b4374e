#include "sdk/PathOperation.h"

#include "sdk/Conversions.h"
#include "sdk/Roads.h"
#include "sdk/SdkMetaTypes.h"

#include "task/Instruction.h"
#include "task/Operation.h"
#include "task/Path.h"

#include <QStringList>

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(PathOperation);

namespace {

task::PathOperation* pathOperation(std::uintptr_t ref) { return sdk::Resolve<task::PathOperation>(ref,
                                                                                                  "PathOperation"); }

} // namespace

unsigned PathOperation::getId() const { return pathOperation(ref)->getId(); }
const std::string& PathOperation::getName() const { return pathOperation(ref)->getName(); }

bool PathOperation::isEmpty() const
{
    const task::Path* path = pathOperation(ref)->getPath();
    return !path || !path->hasMoveInstruction();
}

std::vector<Instruction> PathOperation::getInstructions()
{
    std::vector<Instruction> result;
    if (task::Path* path = pathOperation(ref)->getPath())
        for (const unsigned id : path->getObjChildren())
            result.push_back(sdk::Access::Make<Instruction>(id));
    return result;
}

std::vector<MoveInstruction> PathOperation::getMoveInstructions()
{
    std::vector<MoveInstruction> result;
    if (task::Path* path = pathOperation(ref)->getPath())
        for (task::Instruction* instruction : path->getInstructions())
            if (instruction->isMoveInst())
                result.push_back(sdk::Access::Make<MoveInstruction>(instruction->getId()));
    return result;
}

std::string PathOperation::getComment() { return pathOperation(ref)->getComment(); }

void PathOperation::setComment(const std::string& text)
{
    const unsigned id = pathOperation(ref)->getId();
    sdk::CallPlugin("TaskData", "setOperationComment", Q_ARG(uint, id), Q_ARG(std::string, text));
}

void PathOperation::replace(const std::vector<AnnotatedPose>& poses)
{
    const task::PathOperation* model = pathOperation(ref);
    if (!model->hasPath())
        throw std::logic_error("PathOperation::replace: operation has no path");
    std::vector<rob::Pose> converted;
    converted.reserve(poses.size());
    QStringList comments;
    comments.reserve(static_cast<qsizetype>(poses.size()));
    for (const AnnotatedPose& pose : poses) {
        converted.push_back(sdk::ToRob(pose.pose));
        comments.push_back(QString::fromStdString(pose.comment));
    }
    const unsigned pathId = model->getPathId();
    sdk::CallPlugin("Process", "replacePath", Q_ARG(std::vector<vtl::rob::Pose>, converted),
                    Q_ARG(QStringList, comments), Q_ARG(uint, pathId));
}

} // namespace vtl
