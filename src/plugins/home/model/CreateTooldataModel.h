#pragma once

#include "qmlgui/model/PoseEditorModel.h"
#include "rob/ToolData.h"

#include <QObject>
#include <QQuaternion>
#include <QString>
#include <QVariantList>
#include <QVector3D>

#include <string>

namespace plugin::home {

// The model of the tool data pane: creates a tool data item in a task or
// modifies one, with a preview frame of the tool frame in the 3D view.
class CreateTooldataModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(uint tooldataId READ tooldataId WRITE setTooldataId NOTIFY tooldataIdChanged)
    Q_PROPERTY(PaneType paneType READ paneType WRITE setPaneType NOTIFY paneTypeChanged)
    Q_PROPERTY(QString tooldataName READ tooldataName WRITE setTooldataName NOTIFY tooldataNameChanged)
    Q_PROPERTY(bool robhold READ robhold WRITE setRobhold NOTIFY robholdChanged)
    Q_PROPERTY(QVector3D tfpos READ tfpos WRITE setTfpos NOTIFY tfposChanged)
    Q_PROPERTY(QQuaternion tfrot READ tfrot WRITE setTfrot NOTIFY tfrotChanged)
    Q_PROPERTY(double mass READ mass WRITE setMass NOTIFY massChanged)
    Q_PROPERTY(QVector3D cog READ cog WRITE setCog NOTIFY cogChanged)
    Q_PROPERTY(QVector3D inertia READ inertia WRITE setInertia NOTIFY inertiaChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* poseEditorModel READ poseEditorModel NOTIFY poseEditorModelChanged)
public:
    enum PaneType { Create = 0, Modify = 1 };
    Q_ENUM(PaneType)

    explicit CreateTooldataModel(QObject* parent = nullptr);
    ~CreateTooldataModel() override;

    uint taskId() const { return m_taskId; }
    // A new task proposes a new name and moves the reference frame.
    void setTaskId(uint id);
    uint tooldataId() const { return m_tooldataId; }
    void setTooldataId(uint id);
    PaneType paneType() const { return m_paneType; }
    void setPaneType(PaneType type);
    QString tooldataName() const { return m_name; }
    void setTooldataName(const QString& name);
    bool robhold() const { return m_robhold; }
    void setRobhold(bool value);
    QVector3D tfpos() const { return m_tfpos; }
    void setTfpos(const QVector3D& value);
    QQuaternion tfrot() const { return m_tfrot; }
    void setTfrot(const QQuaternion& value);
    double mass() const { return m_mass; }
    void setMass(double value);
    QVector3D cog() const { return m_cog; }
    void setCog(const QVector3D& value);
    QVector3D inertia() const { return m_inertia; }
    void setInertia(const QVector3D& value);
    vtl::gui::PoseEditorModel* poseEditorModel() const { return m_poseEditor; }
    unsigned previewId() const { return m_previewId; }

    // Reads an item's values into the model, or starts a new item.
    Q_INVOKABLE void initTooldata(uint taskId, uint tooldataId = 0);
    Q_INVOKABLE QString getNextName(uint taskId);
    // The tool frame is relative to the wrist for a held tool and to the task
    // frame for a stationary one.
    Q_INVOKABLE void setRefPose();
    // Each pushes one undo step; false (reported) when it could not.
    Q_INVOKABLE bool create(const QString& name);
    Q_INVOKABLE bool modify(const QString& name);
    Q_INVOKABLE void preview();

    // The value the pane's fields give; the load's axes of moment come from
    // the item being modified, the identity for a new one.
    vtl::rob::ToolData value() const;

public slots:
    void onOpenPane(const QVariantList& args);

signals:
    void taskIdChanged();
    void tooldataIdChanged();
    void paneTypeChanged();
    void tooldataNameChanged();
    void robholdChanged();
    void tfposChanged();
    void tfrotChanged();
    void massChanged();
    void cogChanged();
    void inertiaChanged();
    void poseEditorModelChanged();

private:
    uint m_taskId = 0;
    uint m_tooldataId = 0;
    PaneType m_paneType = Create;
    QString m_name;
    bool m_robhold = true;
    QVector3D m_tfpos;
    QQuaternion m_tfrot;
    double m_mass = 1.0;
    QVector3D m_cog;
    QVector3D m_inertia;
    vtl::gui::PoseEditorModel* m_poseEditor;
    std::string m_initialName;
    vtl::rob::ToolData m_initialData;
    unsigned m_previewId;
};

} // namespace plugin::home
