#pragma once

#include <QObject>
#include <QString>

namespace vtl::task {
class Instruction;
class MoveInst;
class Operation;
class Path;
}  // namespace vtl::task

namespace plugin::taskdata {

// The current instruction of an instruction pane, stepped to the first,
// previous, next or last move of the operation tree it belongs to, across
// the paths of its path operations. Every step selects the move in the
// station tree and announces it. It holds ids, looked up on every use: an
// undo may delete the instruction while the pane stays open. An instruction
// that goes is announced as none; the first and last steps still walk the
// operation tree of its path.
class InstructionNavigatorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString instName READ instName NOTIFY instChanged)

public:
    enum class InstType { MoveInst = 0, MoveToRobTarget = 1 };
    Q_ENUM(InstType)

    explicit InstructionNavigatorModel(QObject* parent = nullptr);
    ~InstructionNavigatorModel() override;

    // The owner's instruction; the station tree's selection stays.
    void setInstruction(vtl::task::Instruction* instruction, InstType type);
    void clearInstruction();
    vtl::task::Instruction* instruction() const;

    QString instName() const;

    Q_INVOKABLE void navigateToPreviousInst();
    Q_INVOKABLE void navigateToNextInst();
    Q_INVOKABLE void navigateToFirstInst();
    Q_INVOKABLE void navigateToLastInst();

signals:
    void instChanged(uint instId);

private:
    void makeCurrent(vtl::task::MoveInst* move);
    bool selectFirstOf(vtl::task::Operation* operation);
    bool selectLastOf(vtl::task::Operation* operation);
    bool selectFirstIn(vtl::task::Operation* operation);
    bool selectLastIn(vtl::task::Operation* operation);
    vtl::task::Operation* owner() const;
    vtl::task::Operation* rootOperation() const;
    void step(bool forward);
    // Announces none when the instruction is gone.
    void recheck();
    template <typename Walk>
    void guarded(const char* what, Walk walk);

    unsigned m_instructionId = 0;
    // The path the instruction stood in, kept when the instruction goes.
    unsigned m_pathId = 0;
    InstType m_navigationType = InstType::MoveInst;
};

}  // namespace plugin::taskdata
