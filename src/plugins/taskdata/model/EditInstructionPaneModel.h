#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace vtl::task {
class MoveInst;
}

namespace plugin::taskdata {

// The model of the pane that edits motion type, zone, speed, tool and work
// object of one move, of a selection of moves or of all moves of an
// operation. A value the moves share reads as that value; values that differ
// read as 0 (an invalid type). "OK" turns the choices into one undo step.
class EditInstructionPaneModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint taskId READ taskId NOTIFY instructionIdChanged)
    Q_PROPERTY(QList<uint> instructions READ instructions NOTIFY instructionIdChanged)
    Q_PROPERTY(QVariant type READ type NOTIFY instructionChanged)
    Q_PROPERTY(uint zone READ zone NOTIFY instructionChanged)
    Q_PROPERTY(uint speed READ speed NOTIFY instructionChanged)
    Q_PROPERTY(uint tool READ tool NOTIFY instructionChanged)
    Q_PROPERTY(uint wobj READ wobj NOTIFY instructionChanged)

public:
    explicit EditInstructionPaneModel(QObject* parent = nullptr);
    ~EditInstructionPaneModel() override;

    uint taskId() const { return m_taskId; }
    QList<uint> instructions() const { return m_instructions; }
    uint operationId() const { return m_operationId; }
    QVariant type() const;
    uint zone() const;
    uint speed() const;
    uint tool() const;
    uint wobj() const;

    Q_INVOKABLE void setMultiInstructions();
    Q_INVOKABLE void setObjectId(uint id);
    Q_INVOKABLE void edit(const QVariant& type, const QString& zoneId, const QString& speedId, const QString& toolId,
                          const QString& wobjId);

signals:
    void instructionIdChanged();
    void instructionChanged();

public slots:
    void onOpenPane(const QVariantList& args);

private:
    std::vector<vtl::task::MoveInst*> moves() const;
    // The value all moves share; 0 when they differ or there are none.
    uint shared(const std::function<uint(const vtl::task::MoveInst&)>& value) const;
    void editNow(const QVariant& type, const QString& zoneId, const QString& speedId, const QString& toolId,
                 const QString& wobjId);

    QList<uint> m_instructions;
    uint m_taskId = 0;
    uint m_operationId = 0;
};

}  // namespace plugin::taskdata
