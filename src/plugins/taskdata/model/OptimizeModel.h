/*
 * Declares the model that QML binds to, together with its legend and direction items and the
 * record kept per turned target. The order of calls is setOperationId, then calculateGridBlocks
 * for the map and planLine, then generateOptimizedTargets or setCandidateTargetPoses, and last
 * apply. Two index systems meet here: grid cells count columns and rows from 0, instruction
 * queries count moves from 1. The model owns its items but only borrows the moves, targets and
 * curve editor it points to.
 */
#pragma once

#include "plugins/taskdata/model/LinePlanner.h"

#include "rob/ConfData.h"
#include "rob/Pose.h"
#include "rob/RobJointA.h"
#include "rob/RobTarget.h"
#include "rob/Vec3.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QVariantList>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vtl {
class ControllerInterface;
}
namespace vtl::rob {
struct ToolData;
struct WObjData;
}  // namespace vtl::rob
namespace vtl::task {
class DataItem;
class MoveInst;
}  // namespace vtl::task

namespace plugin::taskdata {

class OptimizeAutoConfiguration;

namespace OptimizationDirectionNs {
// Gives the namespace its own meta-object, which Q_ENUM_NS needs to make the enum known to QML.
Q_NAMESPACE
enum OptimizationDirection : int { Normal = 0, Travel = 1, Lateral = 2 };
Q_ENUM_NS(OptimizationDirection)
}  // namespace OptimizationDirectionNs
using OptimizationDirectionNs::OptimizationDirection;

// One target of the path, turned by the curve, with the configuration the
// automatic selection chose for it.
struct OptimizedTargetRecord {
    vtl::rob::RobTarget target;
    vtl::rob::RobJointA robJoint;
    vtl::rob::ConfData confData;
    // Value of a fresh record until setTargetConf stores the selection's result.
    int status = 1;
};

class LegendItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString color READ color CONSTANT)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)

public:
    LegendItem(QString name, QString color, bool checked);
    QString name() const { return m_name; }
    QString color() const { return m_color; }
    bool checked() const { return m_checked; }
    void setChecked(bool value);

signals:
    void checkedChanged();

private:
    QString m_name;
    QString m_color;
    bool m_checked;
};

class DirectionItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(plugin::taskdata::OptimizationDirectionNs::OptimizationDirection direction READ direction CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    DirectionItem(OptimizationDirection direction, QString name);
    OptimizationDirection direction() const { return m_direction; }
    QString name() const { return m_name; }

private:
    OptimizationDirection m_direction;
    QString m_name;
};

// The path optimisation view's model: a reachability map of an operation's
// linear and joint moves over a range of turns about one of the targets'
// own axes, a planned turn curve through its free cells, and the turned
// targets, validated and applied as one undo step.
class OptimizeModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("plugins/taskdata/model/OptimizeAutoConfiguration.h")
    Q_PROPERTY(plugin::taskdata::OptimizationDirectionNs::OptimizationDirection direction READ direction NOTIFY directionChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY instructionsChanged)
    Q_PROPERTY(plugin::taskdata::OptimizeAutoConfiguration* autoConfiguration READ autoConfiguration CONSTANT)
    Q_PROPERTY(int xMin READ xMin CONSTANT)
    Q_PROPERTY(int xMax READ xMax NOTIFY instructionsChanged)
    Q_PROPERTY(float yMin READ yMin NOTIFY yMaxChanged)
    Q_PROPERTY(float yMax READ yMax WRITE setYMax NOTIFY yMaxChanged)
    Q_PROPERTY(int xBlockStep READ xBlockStep WRITE setXBlockStep NOTIFY xBlockStepChanged)
    Q_PROPERTY(int yResolution READ yResolution WRITE setYResolution NOTIFY yResolutionChanged)
    Q_PROPERTY(float yBlockStepOnCurve READ yBlockStepOnCurve NOTIFY yBlockStepOnCurveChanged)
    Q_PROPERTY(QQmlListProperty<plugin::taskdata::LegendItem> legendItems READ legendItems CONSTANT)
    Q_PROPERTY(QQmlListProperty<plugin::taskdata::DirectionItem> directionList READ directionList CONSTANT)
    Q_PROPERTY(QObject* unreachable READ unreachable CONSTANT)
    Q_PROPERTY(QObject* collision READ collision CONSTANT)
    Q_PROPERTY(QObject* singularity READ singularity CONSTANT)
    Q_PROPERTY(QObject* wristFlip READ wristFlip CONSTANT)
    Q_PROPERTY(QObject* jointLimited READ jointLimited CONSTANT)

public:
    explicit OptimizeModel(QObject* parent = nullptr);
    ~OptimizeModel() override;

    OptimizationDirection direction() const { return m_direction; }
    bool empty() const { return m_instructions.empty(); }
    OptimizeAutoConfiguration* autoConfiguration() const { return m_autoConfiguration; }
    // Also the offset from a grid column to its move, so calculateGridBlocks and planLine both add
    // it.
    int xMin() const { return 0; }
    // Reports 1 for an empty operation so that the horizontal range never collapses to zero width.
    // Use empty(), not this, to find out whether there are moves.
    int xMax() const { return m_instructions.empty() ? 1 : int(m_instructions.size()); }
    // The range is symmetric about 0, so yMaxChanged announces both limits.
    float yMin() const { return -m_yMax; }
    float yMax() const { return m_yMax; }
    // Refuses 0, negative and non-finite values (logged; the value stays).
    void setYMax(float value);
    int xBlockStep() const { return m_xBlockStep; }
    void setXBlockStep(int value);
    int yResolution() const { return m_yResolution; }
    void setYResolution(int value);
    float yBlockStepOnCurve() const { return m_yBlockStepOnCurve; }
    QQmlListProperty<LegendItem> legendItems();
    QQmlListProperty<DirectionItem> directionList();
    // This and the next four accessors depend on the order in which the constructor fills
    // m_legend.
    QObject* unreachable() const { return m_legend[0]; }
    QObject* collision() const { return m_legend[1]; }
    QObject* singularity() const { return m_legend[2]; }
    QObject* wristFlip() const { return m_legend[3]; }
    QObject* jointLimited() const { return m_legend[4]; }

    // Must run before the other steps; it replaces the moves and discards the grid, the records
    // and the candidate.
    Q_INVOKABLE void setOperationId(uint id);
    Q_INVOKABLE bool isReachable(int xIndex, int yIndex) const;
    Q_INVOKABLE bool detectCollision(int xIndex, int yIndex) const;
    // Reads a grid cell, so it answers for a move at one angle. The overload with one argument
    // reads the record of an instruction at its curve angle instead.
    Q_INVOKABLE bool isSingular(int xIndex, int yIndex) const;
    Q_INVOKABLE bool isWristFlip(int x) const;
    Q_INVOKABLE bool isJointLimited(int x) const;
    Q_INVOKABLE bool isSingular(int x) const;
    Q_INVOKABLE void setParameter(int yResolution);
    Q_INVOKABLE void setCurrentDirection(plugin::taskdata::OptimizationDirectionNs::OptimizationDirection newDirection);
    Q_INVOKABLE void calculateGridBlocks();
    // Samples the curve through the editor's getYOnCurve and keeps the pointer for curveValueAt.
    Q_INVOKABLE void generateOptimizedTargets(QObject* dataLine);
    Q_INVOKABLE void apply();
    // Takes one angle in degrees per move, in instruction order. True means that apply will push a
    // command for them.
    Q_INVOKABLE bool setCandidateTargetPoses(QList<float> yValues);
    // Returns points with x, y, leftHandle and rightHandle, or an empty list when no path was
    // found or the step failed.
    Q_INVOKABLE QVariantList planLine(double smoothness, double safetyLevel);

    // The curve editor's value at instruction number x; 0 when it fails.
    float curveValueAt(int x) const;

    // For the automatic configuration selection and tests, not for QML.
    unsigned taskId() const { return m_taskId; }
    const std::vector<vtl::task::MoveInst*>& instructions() const { return m_instructions; }
    std::size_t recordCount() const { return m_optimizedTargets.size(); }
    // std::out_of_range for an item without a record.
    const OptimizedTargetRecord& record(vtl::task::DataItem* item) const;
    void setTargetConf(vtl::task::DataItem* item, const vtl::rob::RobJointA& joints, const vtl::rob::ConfData& conf,
                       int status);
    // Indexed by column first, then by angle row. Empty before the first calculation and after a
    // failed one.
    const OptimizeGrid& grid() const { return m_grid; }
    // Built from the current settings, not from the stored cells, so it fits grid() only if
    // neither the moves, the column step nor the resolution changed since the calculation.
    GridShape gridShape() const { return {xMax(), m_xBlockStep, m_yResolution}; }
    vtl::rob::Vec3Template<double> normalAxis() const { return m_normalAxis; }
    vtl::rob::Vec3Template<double> movementAxis() const { return m_movementAxis; }
    vtl::rob::Vec3Template<double> turnAxis() const;
    // The pose turned by `degrees` about the current direction's axis, in
    // the pose's own frame: the position stays.
    vtl::rob::PoseTemplate<double> rotatePose(const vtl::rob::PoseTemplate<double>& pose, double degrees) const;
    const std::vector<vtl::rob::RobTarget>& candidateTargets() const { return m_candidateTargets; }
    bool candidateValid() const { return m_candidateValid; }
    // The number of threads of the grid evaluation; 0 uses all.
    void setThreadCount(int count) { m_threadCount = count; }

    // std::out_of_range (grid queries) or std::invalid_argument
    // (instruction numbers) with the bad index; the invokables log it.
    const GridBlock& block(int xIndex, int yIndex) const;
    int recordStatus(int x) const;
    // The record status of every instruction in order, -1 where the
    // instruction's target has no record yet.
    std::vector<int> recordStatuses() const;

signals:
    void directionChanged();
    void instructionsChanged();
    void yMaxChanged();
    void xBlockStepChanged();
    void yResolutionChanged();
    void yBlockStepOnCurveChanged();

private:
    void readPathGenAxes();
    // Takes a 0-based index, unlike the public instruction queries.
    vtl::rob::RobTarget turnedTarget(std::size_t instruction, double degrees) const;
    // Runs on several threads at once during the grid calculation, so it must not change members;
    // it gets copies of the station data for the same reason.
    GridBlock evaluateTarget(vtl::ControllerInterface* controller, const vtl::rob::RobTarget& target,
                             const vtl::rob::WObjData& wobj, const vtl::rob::ToolData& tool) const;
    // Needs rows of equal length in all columns, as calculateGridBlocks builds them.
    void fillGridGaps();
    void clearCandidate();
    bool legendChecked(int index) const;

    unsigned m_taskId = 0;
    unsigned m_operationId = 0;
    OptimizeAutoConfiguration* m_autoConfiguration = nullptr;
    // Borrowed pointers in path order; the position in this list is the instruction number minus
    // 1.
    std::vector<vtl::task::MoveInst*> m_instructions;
    // Keyed by the target and not by the move, so moves that share a target share one record, and
    // recordCount() can be smaller than the number of moves.
    std::unordered_map<vtl::task::DataItem*, OptimizedTargetRecord> m_optimizedTargets;
    // Poses as they were when the operation was loaded, keyed by target id. They are not refreshed
    // after apply, so angles keep referring to them until the next setOperationId.
    std::unordered_map<std::uint32_t, vtl::rob::PoseTemplate<double>> m_storedPoses;
    std::vector<vtl::rob::PoseTemplate<double>> m_candidatePoses;
    // Parallel to m_instructions while m_candidateValid is true.
    std::vector<vtl::rob::RobTarget> m_candidateTargets;
    bool m_candidateValid = false;
    OptimizeGrid m_grid;
    // Set by generateOptimizedTargets and not owned; while it is null, curveValueAt returns 0.
    QObject* m_dataLine = nullptr;
    float m_yMax = 180;
    int m_xBlockStep = 1;
    // Number of angle steps, not of rows: a grid has one row more.
    int m_yResolution = 50;
    float m_yBlockStepOnCurve = 30;
    OptimizationDirection m_direction = OptimizationDirection::Normal;
    // Both axes are in the target's own frame and must be perpendicular, because turnAxis takes
    // their cross product.
    vtl::rob::Vec3Template<double> m_normalAxis{0, 0, 1};
    vtl::rob::Vec3Template<double> m_movementAxis{1, 0, 0};
    // Raw pointers owned by this model and deleted in its destructor.
    QList<LegendItem*> m_legend;
    QList<DirectionItem*> m_directions;
    int m_threadCount = 0;
};

}  // namespace plugin::taskdata
