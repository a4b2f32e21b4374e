#pragma once

#include "process/TargetPose.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <vector>

namespace vtl::task {
class MfgShape;
}

namespace plugin::process {

class AddApproachRetractInstModel;
class AddEntryAndExitPaneModel;
class MfgModel;
class OperationBarModel;
class OperationCommonSettingsModel;
class PathGenerationModel;

// The controller of one open operation pane: it lists the pane's tabs, takes
// the models of the pages the frame loads, opens them on a new or an
// existing operation of one kind, and on "Generate" or "Modify" turns their
// settings into target poses and the operation, in one undo step. It serves
// the first opening after its construction only.
class OperationPaneModel : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("plugins/process/model/AddApproachRetractInstModel.h")
    Q_MOC_INCLUDE("plugins/process/model/AddEntryAndExitPaneModel.h")
    Q_MOC_INCLUDE("plugins/process/model/MfgModel.h")
    Q_MOC_INCLUDE("plugins/process/model/OperationBarModel.h")
    Q_MOC_INCLUDE("plugins/process/model/OperationCommonSettingsModel.h")
    Q_MOC_INCLUDE("plugins/process/model/PathGenerationModel.h")
    Q_PROPERTY(plugin::process::OperationBarModel* barModel READ barModel NOTIFY operationBarModelChanged)
    Q_PROPERTY(plugin::process::OperationCommonSettingsModel* commonSettings READ commonSettings WRITE
                   setCommonSettings NOTIFY commonSettingsChanged)
    Q_PROPERTY(plugin::process::MfgModel* mfgModel READ mfgModel WRITE setMfgModel NOTIFY mfgModelChanged)
    Q_PROPERTY(plugin::process::PathGenerationModel* pathGenModel READ pathGenModel WRITE setPathGenModel NOTIFY
                   pathGenModelChanged)
    Q_PROPERTY(plugin::process::AddApproachRetractInstModel* approachRetractModel READ approachRetractModel WRITE
                   setApproachRetractModel NOTIFY approachRetractModelChanged)
    Q_PROPERTY(plugin::process::AddEntryAndExitPaneModel* entryAndExit READ entryAndExit WRITE setEntryAndExit NOTIFY
                   entryAndExitChanged)
    Q_PROPERTY(uint operationId READ operationId NOTIFY operationIdChanged)
    Q_PROPERTY(bool editMode READ editMode WRITE setEditMode NOTIFY editModeChanged)
    Q_PROPERTY(bool hasTask READ hasTask WRITE setHasTask NOTIFY hasTaskChanged)

public:
    enum PaneType { CommonSettings = 0, MfgGen = 1, PathGen = 2, ApproachRetract = 3, EntryExit = 4 };
    Q_ENUM(PaneType)

    explicit OperationPaneModel(QObject* parent = nullptr);
    ~OperationPaneModel() override;

    OperationBarModel* barModel() const { return m_barModel; }
    OperationCommonSettingsModel* commonSettings() const { return m_commonSettings.data(); }
    MfgModel* mfgModel() const { return m_mfgModel.data(); }
    PathGenerationModel* pathGenModel() const { return m_pathGenModel.data(); }
    AddApproachRetractInstModel* approachRetractModel() const { return m_approachRetractModel.data(); }
    AddEntryAndExitPaneModel* entryAndExit() const { return m_entryAndExit.data(); }
    uint operationId() const { return m_operationId; }
    bool editMode() const { return m_editMode; }
    bool hasTask() const { return m_hasTask; }

    void setCommonSettings(OperationCommonSettingsModel* model);
    void setMfgModel(MfgModel* model);
    void setPathGenModel(PathGenerationModel* model);
    void setApproachRetractModel(AddApproachRetractInstModel* model);
    void setEntryAndExit(AddEntryAndExitPaneModel* model);
    void setEditMode(bool on);
    void setHasTask(bool on);

    // Generates the target poses and pushes the operation (preceded by the
    // deletion of the edited one when modifying) as one undo step. False
    // when nothing was pushed: no shapes, no task, shapes without targets,
    // or a failure, which is reported.
    Q_INVOKABLE bool run(bool isModify);

signals:
    void operationBarModelChanged();
    void mfgModelChanged();
    void pathGenModelChanged();
    void approachRetractModelChanged();
    void entryAndExitChanged();
    void editModeChanged();
    void commonSettingsChanged();
    void operationIdChanged();
    void hasTaskChanged();

protected:
    using Shapes = std::vector<std::shared_ptr<vtl::task::MfgShape>>;
    using PoseLists = std::vector<std::vector<vtl::process::TargetPose>>;
    // The two generators of target poses; one list per shape from the
    // feature generator, none for a shape without targets from the curve one.
    virtual PoseLists featurePoses(const Shapes& shapes, const vtl::process::PathGenParams& pathGen);
    virtual PoseLists curvePoses(const Shapes& shapes, const vtl::process::PathGenParams& pathGen,
                                 const vtl::process::EntryAndExitParams& entryExit,
                                 const vtl::process::ApproachRetractParams& approachRetract, bool zigZag);

private slots:
    void onOpenPane(const QVariantList& args);
    void onTaskIdChanged(uint taskId);

private:
    void openPane(const QVariantList& args);
    bool generate(bool isModify);

    std::uint32_t m_operationId = 0;
    OperationBarModel* m_barModel;
    // The pages' models die with their pages, which a closing pane takes
    // down in any order: guarded, so none is read after it went.
    QPointer<OperationCommonSettingsModel> m_commonSettings;
    QPointer<MfgModel> m_mfgModel;
    QPointer<PathGenerationModel> m_pathGenModel;
    QPointer<AddApproachRetractInstModel> m_approachRetractModel;
    QPointer<AddEntryAndExitPaneModel> m_entryAndExit;
    bool m_editMode = false;
    bool m_hasTask = false;
};

}  // namespace plugin::process
