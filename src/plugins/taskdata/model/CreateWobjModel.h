#pragma once

#include "qmlgui/FrameUtil.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "rob/Pose.h"

#include <QMetaObject>
#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector3D>
#include <QVector4D>

namespace vtl::motion {
class MechanicalUnitGroup;
}
namespace vtl::task {
class Task;
}

namespace plugin::taskdata {

// Behind the work-object pane: collects a new work object of a task, or
// loads one to modify, and keeps the two pose editors and the preview frames
// in step while the user edits. The station changes only on Create (the
// action "vtl.createWobjdata") or Apply (a ModifyWObjCommand).
class CreateWobjModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(uint wobjId READ wobjId WRITE setWobjId NOTIFY wobjIdChanged)
    Q_PROPERTY(QString wobjName READ wobjName WRITE setWobjName NOTIFY wobjNameChanged)
    Q_PROPERTY(bool robhold READ robhold WRITE setRobhold NOTIFY robholdChanged)
    Q_PROPERTY(bool ufprog READ ufprog WRITE setUfprog NOTIFY ufprogChanged)
    Q_PROPERTY(QString parentName READ parentName NOTIFY parentNameChanged)
    Q_PROPERTY(QString ufmec READ ufmec WRITE setUfmec NOTIFY ufmecChanged)
    Q_PROPERTY(QVector3D uframePos READ uframePos NOTIFY uframePosChanged)
    Q_PROPERTY(QVector4D uframeOrient READ uframeOrient NOTIFY uframeOrientChanged)
    Q_PROPERTY(QVector3D oframePos READ oframePos NOTIFY oframePosChanged)
    Q_PROPERTY(QVector4D oframeOrient READ oframeOrient NOTIFY oframeOrientChanged)
    Q_PROPERTY(QStringList muList READ muList NOTIFY muListChanged)
    Q_PROPERTY(int ufmecIndex READ ufmecIndex WRITE setUfmecIndex NOTIFY ufmecIndexChanged)
    Q_PROPERTY(bool isCreateMode READ isCreateMode WRITE setIsCreateMode NOTIFY isCreateModeChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* ufPoseEditor READ ufPoseEditor CONSTANT)
    Q_PROPERTY(vtl::gui::PoseEditorModel* ofPoseEditor READ ofPoseEditor CONSTANT)

public:
    using Pose = vtl::rob::PoseTemplate<double>;

    explicit CreateWobjModel(QObject* parent = nullptr);
    ~CreateWobjModel() override;

    uint taskId() const { return m_taskId; }
    void setTaskId(uint taskId);
    uint wobjId() const { return m_wobjId; }
    void setWobjId(uint id);
    QString wobjName() const { return m_name; }
    void setWobjName(const QString& name);
    bool robhold() const { return m_robhold; }
    void setRobhold(bool value);
    bool ufprog() const { return m_ufprog; }
    void setUfprog(bool value);
    QString parentName() const;
    QString ufmec() const { return m_ufmec; }
    void setUfmec(const QString& name);
    QVector3D uframePos() const;
    QVector4D uframeOrient() const;
    QVector3D oframePos() const;
    QVector4D oframeOrient() const;
    QStringList muList() const { return m_muList; }
    int ufmecIndex() const { return m_ufmecIndex; }
    void setUfmecIndex(int index);
    bool isCreateMode() const { return m_createMode; }
    void setIsCreateMode(bool value);
    vtl::gui::PoseEditorModel* ufPoseEditor() const { return m_ufEditor; }
    vtl::gui::PoseEditorModel* ofPoseEditor() const { return m_ofEditor; }
    uint parentPartId() const { return m_parentId; }

    // The frames as the model keeps them, in double precision.
    Pose uframe() const { return m_uframe; }
    Pose oframe() const { return m_oframe; }

    // The stored unit of the value: "None" stands for no unit.
    std::string ufmecValue() const;

    Q_INVOKABLE void createUserFrame(vtl::gui::FrameUtil::Mode mode, QVector3D p1, QVector3D p2, QVector3D p3);
    Q_INVOKABLE void createObjectFrame(vtl::gui::FrameUtil::Mode mode, QVector3D p1, QVector3D p2, QVector3D p3);
    Q_INVOKABLE void setUframePos(QVector3D p);
    Q_INVOKABLE void setUframeRot(QQuaternion q);
    Q_INVOKABLE void setOframePos(QVector3D p);
    Q_INVOKABLE void setOframeRot(QQuaternion q);
    Q_INVOKABLE void initModelData();
    // Both report a refusal to the user and return false.
    Q_INVOKABLE bool createWorkObject(QString wobjName);
    Q_INVOKABLE bool modifyWorkObject(QString wobjName);
    Q_INVOKABLE void getWObjData(uint wobjId);
    Q_INVOKABLE void setFramePreviewVisual();
    Q_INVOKABLE QString getNextName();
    Q_INVOKABLE void setParentInputChecked(bool checked);
    Q_INVOKABLE void clearParent();
    Q_INVOKABLE void updateUframeEditor();
    Q_INVOKABLE void updateOframeEditor();
    // Whether three points give a frame: pairwise distinct and not on one line.
    Q_INVOKABLE static bool pointsMakeFrame(QVector3D p1, QVector3D p2, QVector3D p3);

    // "None", then the group's device units that have a mounting frame and
    // do not carry the robot.
    static QStringList UnitChoices(vtl::motion::MechanicalUnitGroup* group);

    // The base B of the user frame, the unit frame U and the reference R of
    // the object frame (see the pane); identity without a task.
    Pose userFrameBase() const;
    Pose unitFrame() const;
    Pose objectFrameReference() const;

signals:
    void taskIdChanged();
    void wobjIdChanged();
    void wobjNameChanged();
    void robholdChanged();
    void ufprogChanged();
    void parentNameChanged();
    void ufmecChanged();
    void uframePosChanged();
    void uframeOrientChanged();
    void oframePosChanged();
    void oframeOrientChanged();
    void muListChanged();
    void ufmecIndexChanged();
    void isCreateModeChanged();

public slots:
    void onOpenPane(QVariantList args);

private:
    void rebuildMuList();
    void emitFramesChanged();
    void updateReferencePoses();
    void onTreeSelectionChanged();
    Pose taskFrame() const;
    // The station's first task (the lowest id); 0 without one.
    static unsigned firstTaskId();
    vtl::task::Task* task() const;

    uint m_taskId = 0;
    uint m_wobjId = 0;
    QString m_name;
    bool m_robhold = false;
    bool m_ufprog = true;
    QString m_ufmec;
    uint m_parentId = 0;
    QStringList m_muList;
    int m_ufmecIndex = 0;
    Pose m_uframe;
    Pose m_oframe;
    bool m_createMode = true;
    vtl::gui::PoseEditorModel* m_ufEditor;
    vtl::gui::PoseEditorModel* m_ofEditor;
    QMetaObject::Connection m_parentInput;
};

}  // namespace plugin::taskdata
