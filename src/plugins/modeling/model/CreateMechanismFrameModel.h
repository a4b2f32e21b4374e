/*
 * Declares the editing copies behind the frame pane and the tool-data pane. The base class owns
 * the record, the link list and the pose editor, and carries the calls that load the record and
 * hand it back. The derived class adds properties for the load inside the same record and extends
 * initData, so creating and modifying work unchanged for both. Property setters alter the copy
 * alone.
 */
#pragma once

#include "plugins/modeling/model/MechanismRecords.h"

#include "qmlgui/model/PoseEditorModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuaternion>
#include <QString>
#include <QVector3D>

namespace plugin::modeling {

class CreateMechanismModel;

// The class is only forward declared here; this lets the generated moc code include its full
// definition for the pointer argument of initData.
Q_MOC_INCLUDE("plugins/modeling/model/CreateMechanismModel.h")

// The frame pane's copy of one frame of a mechanism definition: a robot's
// wrist frame or a device frame, its link and its pose relative to the base
// frame, previewed while it is edited.
class CreateMechanismFrameModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ getName WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool mounting READ getMounting WRITE setMounting NOTIFY mountingChanged)
    Q_PROPERTY(uint parentLinkId READ getParentLinkId WRITE setParentLinkId NOTIFY linkIdChanged)
    Q_PROPERTY(vtl::gui::PoseEditorModel* framePoseEditor READ getFramePoseEditor NOTIFY framePoseEditorChanged)
    Q_PROPERTY(QList<QObject*> links READ getLinks NOTIFY linksChanged)
    Q_PROPERTY(uint frameId READ getFrameId NOTIFY nameChanged)
public:
    explicit CreateMechanismFrameModel(QObject* parent = nullptr);
    ~CreateMechanismFrameModel() override;

    QString getName() const { return frame.name; }
    void setName(const QString& text);
    bool getMounting() const { return frame.mounting; }
    void setMounting(bool on);
    uint getParentLinkId() const { return frame.parentLinkId; }
    void setParentLinkId(uint id);
    // Points to a member, so it is valid as long as this model lives and must not be deleted by
    // the receiver.
    vtl::gui::PoseEditorModel* getFramePoseEditor() { return &framePoseEditor; }
    // The list is a copy, but its entries belong to this model and are deleted with it.
    QList<QObject*> getLinks() const { return links; }
    uint getFrameId() const { return frameId; }
    const FrameData& record() const { return frame; }

    // Virtual so that a call through the base type also announces the load when the object is a
    // tool-data model.
    Q_INVOKABLE virtual void initData(uint frameId, plugin::modeling::CreateMechanismModel* parentModel);
    Q_INVOKABLE void setFramePose(const QVector3D& position, const QQuaternion& quaternion);
    Q_INVOKABLE void createFrame();
    Q_INVOKABLE void modifyFrame();

signals:
    void nameChanged();
    void framePoseEditorChanged();
    void linkIdChanged();
    void linksChanged();
    void mountingChanged();

protected:
    // 0 until an existing frame is loaded, and again when initData starts a new one.
    unsigned frameId = 0;
    // Protected because the tool-data class reads and writes the load part directly.
    FrameData frame;
    // Null once the definition is gone, should the pane outlive it.
    QPointer<CreateMechanismModel> parentModel;

private:
    vtl::gui::PoseEditorModel framePoseEditor;
    // Owned entries, freed in the destructor.
    QList<QObject*> links;
};

// The tool-data pane's copy: a tool frame with its load.
class CreateMechanismTooldataModel : public CreateMechanismFrameModel {
    Q_OBJECT
    Q_PROPERTY(double mass READ getMass WRITE setMass NOTIFY massChanged)
    Q_PROPERTY(QVector3D cog READ getCog WRITE setCog NOTIFY cogChanged)
    Q_PROPERTY(QVector3D inertia READ getInertia WRITE setInertia NOTIFY inertiaChanged)
public:
    explicit CreateMechanismTooldataModel(QObject* parent = nullptr);

    double getMass() const { return frame.load.mass; }
    void setMass(double mass);
    QVector3D getCog() const;
    void setCog(const QVector3D& cog);
    QVector3D getInertia() const;
    void setInertia(const QVector3D& inertia);

    void initData(uint frameId, plugin::modeling::CreateMechanismModel* parentModel) override;

signals:
    void massChanged();
    void cogChanged();
    void inertiaChanged();
};

}  // namespace plugin::modeling
