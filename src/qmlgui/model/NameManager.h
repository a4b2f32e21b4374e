#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <mutex>
#include <string>

namespace vtl::gui {

class NameManager;

// The process-wide name manager; null until the GUI is initialised.
extern NameManager* gNameManager;

// Implemented by QML models that hold names of their own, so that the name
// manager can test a new name against them. The ids narrow the namespace
// where the model needs them and may be ignored.
class NameDuplicateChecker
{
public:
    virtual ~NameDuplicateChecker() = default;
    virtual bool isNameDuplicate(const QString& name, uint32_t ctlId, uint32_t taskId) = 0;
};

// Tests the names users type for station objects and proposes unique default
// names (base, "_", counter) and robot-target numbers. Names are checked
// against the robot language's identifier rules and the names of their
// namespace: a QML model, the station layout, one task or one controller.
class NameManager : public QObject
{
    Q_OBJECT
public:
    enum class ErrorType {
        None = 0,
        Empty = 1,
        Keyword = 2,
        NameExists = 3,
        IllegalIdentifier = 4,
    };
    Q_ENUM(ErrorType)

    explicit NameManager(QObject* parent = nullptr);
    ~NameManager() override;

    static NameManager* Get() { return gNameManager; }

    // `model` must implement NameDuplicateChecker; any other object holds no
    // names, so every candidate is free.
    Q_INVOKABLE QString nextName(QObject* model, const QString& base, unsigned n = 1, unsigned ctlId = 0,
                                 unsigned taskId = 0);
    Q_INVOKABLE vtl::gui::NameManager::ErrorType isNameValidAndInUse(QObject* model, const QString& name,
                                                                     unsigned ctlId = 0, unsigned taskId = 0);
    Q_INVOKABLE vtl::gui::NameManager::ErrorType isNameInUse(QObject* model, const QString& name, unsigned ctlId = 0,
                                                             unsigned taskId = 0);
    Q_INVOKABLE vtl::gui::NameManager::ErrorType isNameValid(const QString& name);
    Q_INVOKABLE QString nextLayoutObjName(const QString& base);
    Q_INVOKABLE vtl::gui::NameManager::ErrorType isLayoutObjNameInUse(const QString& name);
    Q_INVOKABLE QString nextTaskDataName(const QString& base, unsigned taskId);
    Q_INVOKABLE vtl::gui::NameManager::ErrorType isTaskDataNameValidAndInUse(const QString& name, unsigned taskId);
    Q_INVOKABLE vtl::gui::NameManager::ErrorType isControllerObjNameValidAndInUse(const QString& name,
                                                                                  unsigned controllerId);

    unsigned getNextLayoutObjIndex(const QString& base);
    // 1 for a task id that names no task.
    unsigned getNextTaskDataIndex(const QString& base, unsigned taskId);
    // Raises maxIndex to N when name is base + "_" + N (decimal digits only,
    // N fitting 32 bits).
    static void updateMaxIndex(const QString& base, const std::string& name, unsigned& maxIndex);
    // Safe from any thread.
    unsigned getNextTargetId(unsigned taskId);
    // Continues the task's target numbers after the highest "<text>_<N>" of
    // its robot targets; never lowers them.
    void updateMaxTargetId(unsigned taskId);

private:
    bool isTaskDataNameInUse(const QString& name, unsigned taskId);
    bool isControllerObjNameInUse(const QString& name, unsigned controllerId);

    QHash<uint32_t, uint32_t> maxTargetIds;
    std::mutex targetMutex;
};

} // namespace vtl::gui
