#pragma once

#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/PoseEditorModel.h"
#include "rob/Pose.h"

#include <QAbstractListModel>
#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QVariantList>
#include <QVector3D>

#include <memory>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::modeling {

// The tool frames of the tool pane, relative to the tool's base frame.
class ToolFramesModel : public QAbstractListModel, public vtl::gui::NameDuplicateChecker {
    Q_OBJECT
public:
    enum DataRole { NameRole = Qt::UserRole, PosRole, RotRole };

    struct ToolFrameEntry
    {
        QString name;
        QVector3D pos;
        QQuaternion rot;
    };

    explicit ToolFramesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool isNameDuplicate(const QString& name, uint32_t ctlId, uint32_t taskId) override;

    Q_INVOKABLE void addToolFrame(const QString& name, const QVector3D& pos, const QQuaternion& rot);
    // std::out_of_range outside the list.
    Q_INVOKABLE void updateToolFrame(int selectedIndex, const QString& name, const QVector3D& pos,
                                     const QQuaternion& rot);
    Q_INVOKABLE void removeToolFrame(int selectedIndex);

    // The frames keep their place in the world while the base frame moves
    // from `oldBase` to `newBase`.
    void rebaseFrames(const vtl::rob::PoseTemplate<double>& oldBase, const vtl::rob::PoseTemplate<double>& newBase);
    std::vector<ToolFrameEntry> getToolFrames() const { return toolFrames; }
    void clear();

private:
    std::vector<ToolFrameEntry> toolFrames;
};

// Creates or modifies a tool: its base frame, its geometry (an existing
// standalone part or assembly, or a generated placeholder) and its tool
// frames, which become its tool data. The station changes only through undo
// commands, one undo step per create or modify.
class CreateToolModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString toolName READ getToolName WRITE setToolName NOTIFY toolNameChanged)
    Q_PROPERTY(double mass READ getMass WRITE setMass NOTIFY massChanged)
    Q_PROPERTY(QVector3D cog READ getCog WRITE setCog NOTIFY cogChanged)
    Q_PROPERTY(QVector3D inertia READ getInertia WRITE setInertia NOTIFY inertiaChanged)
    Q_PROPERTY(PaneType paneType READ getPaneType WRITE setPaneType NOTIFY paneTypeChanged)
    Q_PROPERTY(plugin::modeling::ToolFramesModel* toolFramesModel READ getToolFramesModel CONSTANT)
    Q_PROPERTY(vtl::gui::PoseEditorModel* baseFrameEditor READ getBaseFrameEditor NOTIFY baseFrameEditorChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* toolFrameEditor READ getToolFrameEditor NOTIFY toolFrameEditorChanged)
    Q_PROPERTY(unsigned componentId READ getComponentId NOTIFY componentChanged)
    Q_PROPERTY(QString componentName READ getComponentName NOTIFY componentChanged)
public:
    enum PaneType { Create = 0, Modify = 1 };
    Q_ENUM(PaneType)
    using Pose = vtl::rob::PoseTemplate<double>;

    explicit CreateToolModel(QObject* parent = nullptr);
    ~CreateToolModel() override;

    QString getToolName() const { return toolName; }
    void setToolName(const QString& name);
    double getMass() const { return mass; }
    void setMass(double value);
    QVector3D getCog() const { return cog; }
    void setCog(const QVector3D& value);
    QVector3D getInertia() const { return inertia; }
    void setInertia(const QVector3D& value);
    PaneType getPaneType() const { return paneType; }
    void setPaneType(PaneType type);
    ToolFramesModel* getToolFramesModel() { return &toolFramesModel; }
    vtl::gui::PoseEditorModel* getBaseFrameEditor() { return &baseFrameEditor; }
    vtl::gui::PoseEditorModel* getToolFrameEditor() { return &toolFrameEditor; }
    unsigned getComponentId() const { return componentId; }
    QString getComponentName() const;
    unsigned getToolId() const { return toolId; }
    Pose getBasePose() const { return basePose; }

    Q_INVOKABLE void onOpenPane(QVariantList args);
    Q_INVOKABLE void initData(unsigned toolId = 0);
    Q_INVOKABLE void setBaseFrame(const QVector3D& bfPos, const QQuaternion& bfRot);
    Q_INVOKABLE void setToolFrameVisible(const QVector3D& tfPos, const QQuaternion& tfRot);
    Q_INVOKABLE void setToolFrameInvisible();
    // False when the station refused it; the reason is shown to the user.
    Q_INVOKABLE bool createTool(const QString& name, bool isDummy, double radius);
    Q_INVOKABLE bool modifyTool(const QString& name);
    Q_INVOKABLE QVector3D getRelPosToBf(double x, double y, double z);
    Q_INVOKABLE QString getError();
    Q_INVOKABLE int geometrySelect();
    // The same test for a given object; used by geometrySelect.
    Q_INVOKABLE int selectComponent(unsigned id, int treeItemType);

signals:
    void toolNameChanged();
    void massChanged();
    void cogChanged();
    void inertiaChanged();
    void paneTypeChanged();
    void toolFramesModelChanged();
    void baseFrameEditorChanged();
    void toolFrameEditorChanged();
    void componentChanged();

private slots:
    void onWorldPoseChanged(uint id);

private:
    void followComponent();
    // One "tooldata" per frame, in list order, each with a new id; the
    // frames 0.01 mm or farther from the base origin go to `dummyPoses`.
    void appendToolData(const std::shared_ptr<sdf::Element>& tool, std::vector<Pose>* dummyPoses);

    unsigned toolId = 0;
    unsigned componentId = 0;
    unsigned baseFramePreviewId = 0;
    unsigned toolFramePreviewId = 0;
    QString toolName;
    double mass = 1.0;
    QVector3D cog;
    QVector3D inertia;
    Pose basePose;
    ToolFramesModel toolFramesModel;
    vtl::gui::PoseEditorModel baseFrameEditor;
    vtl::gui::PoseEditorModel toolFrameEditor;
    PaneType paneType = Create;
    QMetaObject::Connection poseConnection;
};

}  // namespace plugin::modeling
