/*
 * Maps which turns about one of its target's own axes each linear or joint move of an operation
 * can take, then turns the moves by a curve. setOperationId collects the moves and their poses,
 * and later turns start from those poses, so angles do not add up. calculateGridBlocks fills the
 * grid that the cell queries and planLine read. generateOptimizedTargets samples the curve editor
 * into one record per target, setCandidateTargetPoses validates a list of angles, and apply pushes
 * a command only while that candidate is valid.
 */
#include "plugins/taskdata/model/OptimizeModel.h"

#include "plugins/taskdata/Lookup.h"
#include "plugins/taskdata/command/TargetCommands.h"
#include "plugins/taskdata/model/OptimizeAutoConfiguration.h"

#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "esys/CommandManager.h"
#include "rob/Rotation.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QVariantMap>

#include <cmath>
#include <cstdint>
#include <exception>
#include <omp.h>
#include <optional>
#include <set>
#include <stdexcept>

namespace plugin::taskdata {

namespace {

using OptimizeVec3 = vtl::rob::Vec3Template<double>;

// Positions in m_legend, in the order in which the constructor fills it. Reordering either side
// makes evaluateTarget read the wrong legend entry.
constexpr int kUnreachable = 0;
constexpr int kCollision = 1;
constexpr int kSingularity = 2;

// Invokables are reached from QML: errors are logged there, never thrown
// into Qt.
template <typename Result, typename Work>
Result guardedOptimizeStep(const char* what, Result fallback, Work work)
{
    try {
        // The result type is deduced from the fallback, not from the work, so steps without a
        // result pass 0 and their lambdas return an int.
        return work();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string(what) + ": " + error.what());
        return fallback;
    }
}

// Codes come in pairs per axis, the even one positive and the odd one negative: 4 gives +Z and 5
// gives -Z. Other codes give no axis, which makes readPathGenAxes keep its defaults.
std::optional<OptimizeVec3> toLocalAxis(unsigned value)
{
    switch (value) {
    case 0: return OptimizeVec3(1, 0, 0);
    case 1: return OptimizeVec3(-1, 0, 0);
    case 2: return OptimizeVec3(0, 1, 0);
    case 3: return OptimizeVec3(0, -1, 0);
    case 4: return OptimizeVec3(0, 0, 1);
    case 5: return OptimizeVec3(0, 0, -1);
    default: return std::nullopt;
    }
}

// A missing child, a value that cannot be read as a number and an unknown code all end as nullopt,
// so the caller has a single case to handle.
std::optional<OptimizeVec3> readAxis(sdf::Element& pathGen, const char* name)
{
    const auto child = pathGen.get(name);
    if (!child)
        return std::nullopt;
    try {
        return toLocalAxis(child->asUInt());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

LegendItem::LegendItem(QString name, QString color, bool checked)
    : m_name(std::move(name)), m_color(std::move(color)), m_checked(checked)
{
}

void LegendItem::setChecked(bool value)
{
    // Signalling only on a real change keeps a two-way QML binding from looping.
    if (m_checked == value)
        return;
    m_checked = value;
    emit checkedChanged();
}

DirectionItem::DirectionItem(OptimizationDirection direction, QString name)
    : m_direction(direction), m_name(std::move(name))
{
}

OptimizeModel::OptimizeModel(QObject* parent) : QObject(parent)
{
    // Parented to this model, so QObject deletes it; the legend and direction items have no parent
    // and are deleted in the destructor.
    m_autoConfiguration = new OptimizeAutoConfiguration(this);
    // The order is a contract: the index constants above and the accessors unreachable() to
    // jointLimited() pick items by position.
    m_legend = {new LegendItem(tr("Unreachable"), QStringLiteral("#c73a3a"), true),
                new LegendItem(tr("Collision"), QStringLiteral("#6EBC25"), true),
                new LegendItem(tr("Singularity"), QStringLiteral("#f018e6"), true),
                new LegendItem(tr("Wrist Flip"), QStringLiteral("#F4B623"), true),
                new LegendItem(tr("Joint Limited"), QStringLiteral("#1E90D8"), true)};
    m_directions = {new DirectionItem(OptimizationDirection::Normal, tr("Normal")),
                    new DirectionItem(OptimizationDirection::Travel, tr("Travel")),
                    new DirectionItem(OptimizationDirection::Lateral, tr("Lateral"))};
}

OptimizeModel::~OptimizeModel()
{
    qDeleteAll(m_legend);
    qDeleteAll(m_directions);
}

QQmlListProperty<LegendItem> OptimizeModel::legendItems()
{
    // The property refers to m_legend itself, not to a copy, so the list must live as long as the
    // model.
    return {this, &m_legend};
}

QQmlListProperty<DirectionItem> OptimizeModel::directionList()
{
    return {this, &m_directions};
}

bool OptimizeModel::legendChecked(int index) const
{
    // The index must be a valid position in m_legend. evaluateTarget calls this from several
    // threads, so it must stay a plain read.
    return m_legend[index]->checked();
}

// Grid sizes divide and size loops: zero, negative and non-finite values are
// refused (logged; the value stays).
template <typename T, typename Signal>
static void storePositive(OptimizeModel* model, T& member, T value, const char* what, Signal changed)
{
    // NaN <= 0 is false, so the finiteness test is what catches NaN. The conversion to double lets
    // one template serve the int and float members.
    if (!std::isfinite(double(value)) || value <= 0) {
        vtl::AppLogger::inst().error(std::string(what) + " must be above 0; " + std::to_string(value) + " is refused");
        return;
    }
    if (member == value)
        return;
    member = value;
    emit(model->*changed)();
}

void OptimizeModel::setYMax(float value)
{
    storePositive(this, m_yMax, value, "The largest turn angle", &OptimizeModel::yMaxChanged);
}

void OptimizeModel::setXBlockStep(int value)
{
    storePositive(this, m_xBlockStep, value, "Instructions per grid column", &OptimizeModel::xBlockStepChanged);
}

void OptimizeModel::setYResolution(int value)
{
    storePositive(this, m_yResolution, value, "The grid's angle steps", &OptimizeModel::yResolutionChanged);
}

void OptimizeModel::setParameter(int yResolution)
{
    if (yResolution <= 0) {
        // Called only for its refusal: the value is logged there and the member stays.
        setYResolution(yResolution);
        return;
    }
    // Unlike setYResolution, this signals even when the value is the same, so listeners run again
    // on each accepted call.
    m_yResolution = yResolution;
    emit yResolutionChanged();
}

OptimizeVec3 OptimizeModel::turnAxis() const
{
    // The result is in the target's own frame. With the default axes, normal Z and movement X,
    // Travel turns about Z x X = Y, which tilts the tool along the movement, and Lateral turns
    // about X, which tilts it sideways.
    switch (m_direction) {
    case OptimizationDirection::Travel:
        return m_normalAxis.cross(m_movementAxis);
    case OptimizationDirection::Lateral:
        return m_movementAxis;
    default:
        return m_normalAxis;
    }
}

vtl::rob::PoseTemplate<double> OptimizeModel::rotatePose(const vtl::rob::PoseTemplate<double>& pose,
                                                         double degrees) const
{
    // The factor is pi / 180, so 90 degrees becomes about 1.5708 radians.
    const vtl::rob::RotationTemplate<double> turn(degrees * 0.017453292519943295, turnAxis());
    // The turn has no translation and stands on the right, so it acts in the pose's own frame and
    // the position is kept. Swapping the factors would swing the target around the origin of the
    // reference frame.
    return pose * vtl::rob::PoseTemplate<double>({0, 0, 0}, vtl::rob::OrientTemplate<double>(turn));
}

vtl::rob::RobTarget OptimizeModel::turnedTarget(std::size_t instruction, double degrees) const
{
    // Only the pose is replaced; the other parts of the move's target, such as the external
    // joints, are kept. An instruction index or target id that was not loaded throws
    // std::out_of_range.
    vtl::task::MoveInst* move = m_instructions.at(instruction);
    vtl::rob::RobTarget target = move->getRobTarget();
    target.setPose(rotatePose(m_storedPoses.at(move->getTargetItemId()), degrees));
    return target;
}

void OptimizeModel::readPathGenAxes()
{
    // The defaults are set first, so an operation without usable axes does not inherit those of
    // the operation loaded before it.
    m_normalAxis = {0, 0, 1};
    m_movementAxis = {1, 0, 0};
    std::shared_ptr<sdf::Element> pathGen;
    sdf::SdfObject* object = Require<vtl::task::Operation>(m_operationId, "operation");
    // The operation's own "path_gen", else the nearest operation above it.
    for (int depth = 0; object && depth < 1024; ++depth) {
        // The search stops at the first element found, even if its axes turn out to be unusable;
        // it does not go on to a parent in that case. The depth limit ends the walk if parent ids
        // form a cycle.
        pathGen = object->getElement() ? object->getElement()->get("path_gen") : nullptr;
        if (pathGen)
            break;
        auto* operation = dynamic_cast<vtl::task::Operation*>(object);
        const unsigned parentId = operation ? operation->parentId() : 0;
        // A parent id of 0, a missing parent or a parent that is not an operation gives null and
        // ends the search.
        object = parentId && sdf::SdfManager::Exists(parentId)
                     ? dynamic_cast<vtl::task::Operation*>(sdf::SdfManager::Get<sdf::SdfObject>(parentId))
                     : nullptr;
    }
    if (!pathGen)
        return;
    const auto normal = readAxis(*pathGen, "normal_axis");
    const auto movement = readAxis(*pathGen, "movement_axis");
    // Both axes are taken or neither. They are signed unit axes, so the dot product is 0 or +-1:
    // codes 4 and 0 pass, while 4 and 5 give -1 and are refused. Parallel axes would make the
    // cross product in turnAxis zero.
    if (normal && movement && std::abs(normal->dot(*movement)) <= 1e-6) {
        m_normalAxis = *normal;
        m_movementAxis = *movement;
    }
}

void OptimizeModel::setOperationId(uint id)
{
    guardedOptimizeStep("Loading the operation to optimise", 0, [&] {
        // Set before readPathGenAxes, which starts its search from this member.
        m_operationId = id;
        auto* operation = Require<vtl::task::Operation>(id, "operation");
        readPathGenAxes();
        std::vector<vtl::task::Path*> paths;
        operation->collectPaths(paths);
        // Everything derived from the previous operation is dropped together, since records, poses
        // and grid cells refer to its moves.
        m_instructions.clear();
        m_optimizedTargets.clear();
        m_storedPoses.clear();
        clearCandidate();
        m_grid.clear();
        for (vtl::task::Path* path : paths) {
            for (vtl::task::Instruction* instruction : path->getInstructions()) {
                // Other instruction kinds are skipped, so instruction numbers count only the
                // linear and joint moves. This test is also what makes the static_cast below
                // valid.
                if (!instruction->isType(sdf::ObjectType::MoveL) && !instruction->isType(sdf::ObjectType::MoveJ))
                    continue;
                auto* move = static_cast<vtl::task::MoveInst*>(instruction);
                vtl::task::DataItem* item = move->getTargetItem();
                if (!item)
                    throw std::runtime_error("instruction " + std::to_string(move->getId()) + " has no target");
                m_instructions.push_back(move);
                // Several moves may share a target; try_emplace then keeps the first entry, and
                // each of those moves is turned from the same pose.
                m_storedPoses.try_emplace(item->getId(), item->getPose());
            }
        }
        m_taskId = operation->taskId();
        emit instructionsChanged();
        return 0;
    });
}

void OptimizeModel::clearCandidate()
{
    m_candidatePoses.clear();
    m_candidateTargets.clear();
    // The flag falls with the lists, which turns apply into a no-op until setCandidateTargetPoses
    // succeeds again.
    m_candidateValid = false;
}

const GridBlock& OptimizeModel::block(int xIndex, int yIndex) const
{
    // The sign is tested before the conversion to size_t, where -1 would become a huge number. An
    // empty grid fails the column test, so m_grid[xIndex] is never read out of range.
    if (xIndex < 0 || std::size_t(xIndex) >= m_grid.size() || yIndex < 0
        || std::size_t(yIndex) >= m_grid[xIndex].size())
        throw std::out_of_range("grid cell (" + std::to_string(xIndex) + ", " + std::to_string(yIndex)
                                + ") is outside the " + std::to_string(m_grid.size()) + "-column grid");
    return m_grid[xIndex][yIndex];
}

bool OptimizeModel::isReachable(int xIndex, int yIndex) const
{
    // A bad index is logged and answers false, the same answer as for an unreachable cell.
    return guardedOptimizeStep("Grid query", false, [&] { return block(xIndex, yIndex).reachable; });
}

bool OptimizeModel::detectCollision(int xIndex, int yIndex) const
{
    // Also false where the collision test did not run: with its legend item unchecked, or for a
    // cell already found unreachable or singular. Filled gaps answer true without a test of their
    // own.
    return guardedOptimizeStep("Grid query", false, [&] { return block(xIndex, yIndex).collision; });
}

bool OptimizeModel::isSingular(int xIndex, int yIndex) const
{
    return guardedOptimizeStep("Grid query", false, [&] { return block(xIndex, yIndex).singular; });
}

const OptimizedTargetRecord& OptimizeModel::record(vtl::task::DataItem* item) const
{
    const auto it = m_optimizedTargets.find(item);
    if (it == m_optimizedTargets.end())
        throw std::out_of_range("target " + std::to_string(item ? item->getId() : 0u)
                                + " has no optimised record");
    return it->second;
}

void OptimizeModel::setTargetConf(vtl::task::DataItem* item, const vtl::rob::RobJointA& joints,
                                  const vtl::rob::ConfData& conf, int status)
{
    // Updates an existing record only and leaves its turned target alone; generateOptimizedTargets
    // must have created the record first.
    const auto it = m_optimizedTargets.find(item);
    if (it == m_optimizedTargets.end())
        throw std::out_of_range("target " + std::to_string(item ? item->getId() : 0u)
                                + " has no optimised record");
    it->second.robJoint = joints;
    it->second.confData = conf;
    it->second.status = status;
}

int OptimizeModel::recordStatus(int x) const
{
    // Instructions are numbered from 1 here, while grid indices start at 0: x = 1 reads
    // m_instructions[0].
    if (x < 1 || std::size_t(x) > m_instructions.size())
        throw std::invalid_argument("instruction number " + std::to_string(x) + " is outside 1.."
                                    + std::to_string(m_instructions.size()));
    return record(m_instructions[x - 1]->getTargetItem()).status;
}

std::vector<int> OptimizeModel::recordStatuses() const
{
    std::vector<int> statuses;
    statuses.reserve(m_instructions.size());
    for (vtl::task::MoveInst* move : m_instructions) {
        const auto found = m_optimizedTargets.find(move->getTargetItem());
        // Unlike recordStatus, a missing record is an expected case here and gives -1 instead of
        // an exception, so the list keeps one entry per instruction.
        statuses.push_back(found == m_optimizedTargets.end() ? -1 : found->second.status);
    }
    return statuses;
}

bool OptimizeModel::isWristFlip(int x) const
{
    // Instruction 1 answers false without a look at its record, so x = 1 logs nothing even when no
    // records exist.
    return guardedOptimizeStep("Instruction query", false, [&] { return x != 1 && recordStatus(x) == NoSameCfx; });
}

bool OptimizeModel::isJointLimited(int x) const
{
    return guardedOptimizeStep("Instruction query", false, [&] { return x != 1 && recordStatus(x) == AxisJump; });
}

bool OptimizeModel::isSingular(int x) const
{
    // Instruction 1 is not exempt here, in contrast to the two queries above.
    return guardedOptimizeStep("Instruction query", false, [&] { return recordStatus(x) == Singular; });
}

void OptimizeModel::setCurrentDirection(OptimizationDirection newDirection)
{
    if (newDirection == m_direction)
        return;
    m_direction = newDirection;
    // Normal covers a full circle, -180 to 180; the other directions cover -90 to 90. This
    // replaces a range set through setYMax.
    const float newYMax = newDirection == OptimizationDirection::Normal ? 180.0f : 90.0f;
    if (newYMax != m_yMax) {
        m_yMax = newYMax;
        emit yMaxChanged();
    }
    // The candidate was turned about the old axis, so it must not be applied any more. The grid
    // keeps its cells until calculateGridBlocks runs again.
    clearCandidate();
    emit directionChanged();
}

GridBlock OptimizeModel::evaluateTarget(vtl::ControllerInterface* controller, const vtl::rob::RobTarget& target,
                                        const vtl::rob::WObjData& wobj, const vtl::rob::ToolData& tool) const
{
    // The tests run in the order reachable, singular, collision, and the first failure ends the
    // evaluation, so a singular cell never carries a tested collision value.
    GridBlock res;
    const auto solutions = controller->getTargetConfigurations(m_taskId, target, wobj, tool, false);
    if (solutions.hasNoSolution()) {
        res.reachable = false;
        return res;
    }
    const int refCfx = m_autoConfiguration->referenceCfx();
    std::optional<std::size_t> chosen;
    // Entry i of confs belongs to entry i of joints; the double bound keeps the index valid in
    // both. The first match wins.
    for (std::size_t i = 0; i < solutions.confs.size() && i < solutions.joints.size(); ++i) {
        if (solutions.confs[i].cfx == refCfx) {
            chosen = i;
            break;
        }
    }
    // Solutions may exist, but without one in the reference configuration the cell counts as
    // unreachable.
    if (!chosen) {
        res.reachable = false;
        return res;
    }
    const auto& joints = solutions.joints[*chosen];
    // The legend decides what is computed, not just what is shown: an unchecked item skips its
    // test, and checking it later has no effect on the grid until the next calculation.
    if (legendChecked(kSingularity) && controller->isConfSingular(m_taskId, joints, target, wobj, tool)) {
        res.singular = true;
        return res;
    }
    if (legendChecked(kCollision))
        res.collision = collidesAt(m_taskId, joints, target.extJoint);
    return res;
}

void OptimizeModel::calculateGridBlocks()
{
    guardedOptimizeStep("Calculating the optimisation grid", 0, [&] {
        // Cleared first, so a failed calculation leaves an empty grid and not the cells of earlier
        // settings.
        m_grid.clear();
        if (m_instructions.empty())
            return 0;
        if (!std::isfinite(m_yMax) || m_yMax <= 0 || m_yResolution <= 0 || m_xBlockStep <= 0)
            throw std::invalid_argument("the grid needs a turn range, angle steps and a column step above 0");
        const int gridXMin = xMin();
        const int width = xMax() - xMin();
        const float gridYMin = yMin();
        // With a range of 180 and 50 steps this is 360 / 50 = 7.2 degrees per row.
        const float yBlockStep = m_yMax * 2 / float(m_yResolution);
        // Rounded up so that the last, partly filled column is kept: 10 moves in steps of 3 give 4
        // columns, which stand for the moves at index 0, 3, 6 and 9.
        const auto columns = std::size_t(std::ceil(float(width) / float(m_xBlockStep)));
        // One more than the steps, because both ends count: with 50 steps row 0 is -180, row 25 is
        // 0 and row 50 is 180 degrees.
        const auto rows = std::size_t(m_yResolution) + 1;
        OptimizeGrid grid(columns, std::vector<GridBlock>(rows));

        // Each cell writes its own slot; the controller and the collision
        // service answer concurrent calls. A failure is rethrown after the loop.
        const auto cells = std::int64_t(columns * rows);
        // One slot per cell, so threads store failures without a lock.
        std::vector<std::exception_ptr> errors{std::size_t(cells)};
        std::vector<vtl::rob::WObjData> wobjs(columns);
        std::vector<vtl::rob::ToolData> tools(columns);
        std::vector<vtl::rob::RobTarget> targets(columns);
        std::vector<vtl::rob::PoseTemplate<double>> poses(columns);
        // The station is read here, on the GUI thread; the loop reads copies.
        for (std::size_t x = 0; x < columns; ++x) {
            auto* move = m_instructions.at(std::size_t(int(x) * m_xBlockStep + gridXMin));
            wobjs[x] = move->getWObjData();
            tools[x] = move->getToolData();
            targets[x] = move->getRobTarget();
            poses[x] = m_storedPoses.at(move->getTargetItemId());
        }
        auto* controller = Require<vtl::task::Task>(m_taskId, "task")->getController();
        if (!controller)
            throw std::logic_error("the task has no controller to evaluate the grid with");
        const int threads = m_threadCount > 0 ? m_threadCount : omp_get_max_threads();
#pragma omp parallel for schedule(dynamic, 4) num_threads(threads)
        for (std::int64_t cell = 0; cell < cells; ++cell) {
            // Cells are numbered column by column. With 51 rows, cell 60 is column 1, row 9, and
            // at 7.2 degrees per row its angle is -180 + 64.8 = -115.2.
            const auto xIndex = std::size_t(cell) / rows;
            const auto yIndex = std::size_t(cell) % rows;
            try {
                const float angle = gridYMin + float(yIndex) * yBlockStep;
                vtl::rob::RobTarget target = targets[xIndex];
                target.setPose(rotatePose(poses[xIndex], angle));
                grid[xIndex][yIndex] = evaluateTarget(controller, target, wobjs[xIndex], tools[xIndex]);
            } catch (...) {
                // An exception must not leave an OpenMP loop body, as that would end the program.
                errors[std::size_t(cell)] = std::current_exception();
            }
        }
        // The first failure in cell order is reported, whichever thread finished first.
        for (const auto& error : errors) {
            if (error)
                std::rethrow_exception(error);
        }
        // The grid is published only once every cell has succeeded; gaps are then closed on the
        // complete result.
        m_grid = std::move(grid);
        fillGridGaps();
        return 0;
    });
}

void OptimizeModel::fillGridGaps()
{
    // With a single column there is nothing between two hits.
    if (m_grid.size() <= 1)
        return;
    struct Rule {
        bool GridBlock::*field;
        bool value;
    };
    // Each rule marks a blocked state, and gaps are closed for each state on its own: an
    // unreachable and a singular cell do not form a pair.
    const Rule rules[] = {{&GridBlock::reachable, false}, {&GridBlock::collision, true}, {&GridBlock::singular, true}};
    const std::size_t rows = m_grid.front().size();
    for (const Rule& rule : rules) {
        for (std::size_t y = 0; y < rows; ++y) {
            std::optional<std::size_t> last;
            for (std::size_t j = 0; j < m_grid.size(); ++j) {
                if (m_grid[j][y].*rule.field != rule.value)
                    continue;
                // Up to 10 free columns between two hits in the same row are blocked too. Hits in
                // columns 2 and 5 fill 3 and 4; hits in 0 and 11 fill the 10 between them, while 0
                // and 12 leave 11 columns free.
                if (last && j - *last - 1 <= 10) {
                    for (std::size_t between = *last + 1; between < j; ++between)
                        m_grid[between][y].*rule.field = rule.value;
                }
                // Filling touches only columns behind j, so filled cells are not scanned again and
                // cannot extend a gap beyond the limit.
                last = j;
            }
        }
    }
}

float OptimizeModel::curveValueAt(int x) const
{
    if (!m_dataLine)
        return 0;
    QVariant value;
    // A direct call is needed because the return value is read right after it; a queued call
    // cannot return one.
    const bool called = QMetaObject::invokeMethod(m_dataLine, "getYOnCurve", Qt::DirectConnection,
                                                  Q_RETURN_ARG(QVariant, value), Q_ARG(QVariant, QVariant(x)));
    return called ? value.toFloat() : 0.0f;
}

void OptimizeModel::generateOptimizedTargets(QObject* dataLine)
{
    guardedOptimizeStep("Generating the turned targets", 0, [&] {
        if (!dataLine)
            throw std::invalid_argument("dataLine != nullptr");
        // Stored before the check for instructions, so curveValueAt can use the editor even when
        // the operation is empty.
        m_dataLine = dataLine;
        if (m_instructions.empty())
            return 0;
        // New records make an earlier validation obsolete; apply does nothing until
        // setCandidateTargetPoses has succeeded again.
        m_candidateTargets.clear();
        m_candidateValid = false;
        m_optimizedTargets.clear();
        for (std::size_t i = 0; i < m_instructions.size(); ++i) {
            QVariant value;
            // The curve is asked by instruction number: index 0 reads the curve at x = 1. A failed
            // call counts as a turn of 0, which keeps the stored pose.
            const bool called = QMetaObject::invokeMethod(dataLine, "getYOnCurve", Q_RETURN_ARG(QVariant, value),
                                                          Q_ARG(QVariant, QVariant(int(i + 1))));
            const float angle = called ? value.toFloat() : 0.0f;
            OptimizedTargetRecord record;
            record.target = turnedTarget(i, angle);
            record.robJoint = TargetConfResult::ZeroJoints();
            // For moves that share a target the first one decides the angle, since try_emplace
            // does not overwrite.
            m_optimizedTargets.try_emplace(m_instructions[i]->getTargetItem(), record);
        }
        // Comes after the loop because setTargetConf throws for a target without a record.
        m_autoConfiguration->prepare(m_taskId);
        m_autoConfiguration->updateConfigList();
        return 0;
    });
}

bool OptimizeModel::setCandidateTargetPoses(QList<float> yValues)
{
    return guardedOptimizeStep("Validating the turned targets", false, [&] {
        clearCandidate();
        // One angle per move is required, in instruction order. A mismatch answers false and
        // leaves the candidate cleared.
        if (m_instructions.empty() || std::size_t(yValues.size()) != m_instructions.size())
            return false;
        for (std::size_t i = 0; i < m_instructions.size(); ++i)
            m_candidatePoses.push_back(
                rotatePose(m_storedPoses.at(m_instructions[i]->getTargetItemId()), yValues[qsizetype(i)]));
        OptimizeValidator validator(m_instructions, m_taskId);
        if (validator.validate(m_candidatePoses)) {
            m_candidateTargets = validator.targets();
            // apply pairs targets with moves by index, so a shorter result from the validator is
            // not accepted.
            m_candidateValid = m_candidateTargets.size() == m_instructions.size();
        }
        return m_candidateValid;
    });
}

void OptimizeModel::apply()
{
    guardedOptimizeStep("Applying the turned targets", 0, [&] {
        // Applying without a valid candidate is silently ignored; no command is pushed.
        if (!m_candidateValid || m_candidateTargets.size() != m_instructions.size())
            return 0;
        std::vector<uint> targetIds;
        std::set<uint> pathIds;
        for (auto* move : m_instructions) {
            // Ids are collected in instruction order to line up with m_candidateTargets, while the
            // set holds each path once however many of its moves are turned.
            targetIds.push_back(move->getTargetItemId());
            pathIds.insert(move->getPathId());
        }
        vtl::CommandManager::inst()->pushInternal(new SetRobTargetsCommand(targetIds, m_candidateTargets, pathIds));
        return 0;
    });
}

QVariantList OptimizeModel::planLine(double smoothness, double safetyLevel)
{
    return guardedOptimizeStep("Planning the turn curve", QVariantList{}, [&] {
        if (!std::isfinite(m_yMax) || m_yMax <= 0 || m_yResolution <= 0 || m_xBlockStep <= 0)
            throw std::invalid_argument("the planner needs a turn range, angle steps and a column step above 0");
        if (!std::isfinite(smoothness))
            throw std::invalid_argument("the curve's smoothness is not a number");
        // Works on the grid of the last calculateGridBlocks call, which should have used the
        // current step and resolution.
        const LinePlanner planner(m_grid, gridShape(), safetyLevel);
        const double yStep = double(yMax() - yMin()) / m_yResolution;
        // Truncated to a whole column: 10 moves in steps of 3 give 3, which lies at x = 9 on the
        // curve.
        const int goal = int(double(xMax() - xMin()) / m_xBlockStep);
        const auto path = planner.findPath(0, goal, m_yResolution);
        // Without a path of two positions there is no curve: the editor
        // keeps its own.
        if (path.size() < 2)
            return QVariantList{};

        struct Point {
            double x;
            double y;
        };
        std::vector<Point> points;
        // Turns grid positions into curve units. At 7.2 degrees per row, row 30 is -180 + 216 = 36
        // degrees.
        for (const GridPos& p : path)
            points.push_back({double(xMin() + p.x * m_xBlockStep), double(yMin()) + p.y * yStep});
        std::vector<double> slopes;
        std::vector<double> lengths;
        for (std::size_t j = 0; j + 1 < points.size(); ++j) {
            const double dx = points[j + 1].x - points[j].x;
            const double dy = points[j + 1].y - points[j].y;
            slopes.push_back(dy / dx);
            lengths.push_back(std::sqrt(dx * dx + dy * dy));
        }
        // Scales handle lengths from 0.05 of a segment at smoothness 0 to 0.30 at 1; 0.25 gives
        // 0.175. Values outside 0 to 1 are clamped. The two handles on one segment therefore use
        // at most 0.6 of its length.
        const double k = 0.05 + 0.25 * std::sqrt(std::clamp(smoothness, 0.0, 1.0));
        QVariantList result;
        for (std::size_t j = 0; j < points.size(); ++j) {
            double slope = 0;
            double length = 0;
            if (j == 0) {
                // An end point has one neighbour, so half of that segment's slope is used. front()
                // and back() are valid because at least two points give at least one segment.
                slope = slopes.front() / 2;
                length = lengths.front() * k;
            } else if (j + 1 == points.size()) {
                slope = slopes.back() / 2;
                length = lengths.back() * k;
            } else {
                // An inner point takes the mean of both slopes, 2 and 0 giving 1, and the shorter
                // of both lengths, so that a long segment cannot push a handle far into a short
                // one.
                slope = (slopes[j - 1] + slopes[j]) / 2;
                length = std::min(lengths[j - 1], lengths[j]) * k;
            }
            const double theta = std::atan(slope);
            const double hx = length * std::cos(theta);
            const double hy = length * std::sin(theta);
            // Handles are offsets from the point. They mirror each other, so the curve passes
            // through the point without a kink.
            result.append(QVariantMap{{QStringLiteral("x"), points[j].x},
                                      {QStringLiteral("y"), points[j].y},
                                      {QStringLiteral("leftHandle"), QVariantMap{{"x", -hx}, {"y", -hy}}},
                                      {QStringLiteral("rightHandle"), QVariantMap{{"x", hx}, {"y", hy}}}});
        }
        return result;
    });
}

}  // namespace plugin::taskdata

#include "moc_OptimizeModel.cpp"
