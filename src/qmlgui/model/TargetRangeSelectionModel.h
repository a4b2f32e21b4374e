#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace vtl::task {
class DataItem;
class Instruction;
class MoveInst;
class Path;
} // namespace vtl::task

namespace vtl::gui {

// A contiguous run of robot targets picked in the object tree: a From and a
// To move instruction and optional middle ones between them. The run holds
// the target data items of every move from From to To in program order,
// across the paths of a process or compound operation; the key indices are
// the positions of the From, middle and To targets in it.
//
// Picked instructions and collected targets are kept as ids and resolved
// through the registry: an instruction deleted elsewhere counts as unset.
class TargetRangeSelectionModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fromTargetName READ getFromTargetName NOTIFY fromTargetNameChanged)
    Q_PROPERTY(QString toTargetName READ getToTargetName NOTIFY toTargetNameChanged)
    Q_PROPERTY(int targetCount READ getTargetCount NOTIFY targetCountChanged)
    Q_PROPERTY(QStringList middleTargetNames READ getMiddleTargetNames NOTIFY middleTargetNamesChanged)
    Q_PROPERTY(bool fromActive READ isFromActive WRITE setFromActive NOTIFY fromActiveChanged)
    Q_PROPERTY(bool toActive READ isToActive WRITE setToActive NOTIFY toActiveChanged)
    Q_PROPERTY(int activeMiddleIndex READ getActiveMiddleIndex WRITE setActiveMiddleIndex NOTIFY
                   activeMiddleIndexChanged)
public:
    explicit TargetRangeSelectionModel(QObject* parent = nullptr);
    TargetRangeSelectionModel(QObject* parent, bool excludeMoveAbsJ, bool includeCirclePoints);
    ~TargetRangeSelectionModel() override = default;

    QString getFromTargetName() const;
    QString getToTargetName() const;
    int getTargetCount() const { return int(targets.size()); }
    QStringList getMiddleTargetNames() const { return middleTargetNames; }
    bool isFromActive() const { return fromActive; }
    bool isToActive() const { return toActive; }
    int getActiveMiddleIndex() const { return activeMiddleIndex; }
    void setFromActive(bool active);
    void setToActive(bool active);
    void setActiveMiddleIndex(int index);

    Q_INVOKABLE void setTarget(bool isFrom);
    Q_INVOKABLE void insertMiddleTarget(int index);
    Q_INVOKABLE void removeMiddleTarget(int index);
    Q_INVOKABLE void setMiddleTarget(int index);

    // The collected targets, null where an item has gone since.
    std::vector<task::DataItem*> getTargets() const;

    // Ids of the collected target data items, in program order.
    std::vector<unsigned> targets;
    // Positions in targets: From, one per middle target, To.
    std::vector<std::uint64_t> keyTargetIndices;

signals:
    void fromTargetNameChanged();
    void toTargetNameChanged();
    void targetCountChanged();
    void firstInstChanged(uint instId);
    void middleTargetNamesChanged();
    void fromActiveChanged();
    void toActiveChanged();
    void activeMiddleIndexChanged();

private slots:
    void onTreeSelectionChanged();

private:
    // The accepted tree pick, or null.
    task::MoveInst* pickedMove() const;
    void pickEnd(bool isFrom, task::MoveInst* picked);
    void collectInst();
    void collectInPathOperation(unsigned operationId);
    void collectInPath(task::Path* path);
    void collectInDifferentPathOp();
    void collectInProcessOp(std::uint64_t startIndex, unsigned operationId);
    void collectInCompoundOp(std::uint64_t startIndex, unsigned operationId);
    void addTarget(task::Instruction* instruction);
    QString placeholder() const;

    bool excludeMoveAbsJ = false;
    bool includeCirclePoints = true;
    unsigned fromInstId = 0;
    unsigned toInstId = 0;
    QStringList middleTargetNames;
    unsigned fromOperationId = 0;
    unsigned toOperationId = 0;
    bool collecting = false;
    bool fromActive = false;
    bool toActive = false;
    int activeMiddleIndex = -1;
};

} // namespace vtl::gui
