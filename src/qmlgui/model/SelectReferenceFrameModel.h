#pragma once

#include "rob/Pose.h"

#include <QObject>
#include <QString>

namespace vtl::gui {

// The frame a pane's pick input takes from the object tree: while active,
// each tree selection of a frame, work object or tool data (or of a move
// instruction, meaning its target) becomes the frame.
class SelectFrameModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString frameName MEMBER frameName NOTIFY frameChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
public:
    SelectFrameModel();

    Q_INVOKABLE void selectFrame();
    bool hasFrame() const { return frameId != 0; }
    unsigned getFrameId() const { return frameId; }
    QString getFrameName() const { return frameName; }
    bool isActive() const { return active; }
    void setActive(bool on);
    // The identity without a frame.
    rob::PoseTemplate<double> getFrameWorldPose() const;

signals:
    void frameChanged();
    void activeChanged();

private slots:
    void onTreeSelectionChanged();

private:
    unsigned frameId = 0;
    QString frameName;
    bool active = false;
};

// The frame a pane expresses poses in: the world, the object's parent, the
// object itself, or a frame the user picked.
class SelectReferenceFrameModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::SelectFrameModel* selectFrameModel READ getSelectFrameModel NOTIFY selectFrameModelChanged)
    Q_PROPERTY(ReferenceFrame referenceFrame MEMBER referenceFrame NOTIFY referenceFrameChanged)
public:
    enum ReferenceFrame { World = 0, Parent = 1, Local = 2, User = 3 };
    Q_ENUM(ReferenceFrame)

    SelectReferenceFrameModel();

    ReferenceFrame getReferenceFrame() const { return referenceFrame; }
    SelectFrameModel* getSelectFrameModel() { return &frameModel; }
    // The world pose of the reference frame for that object; the identity
    // for id 0. An id the registry does not hold raises std::out_of_range.
    rob::PoseTemplate<double> getReferenceFramePose(unsigned objectId);

signals:
    void selectFrameModelChanged();
    void referenceFrameChanged();

private slots:
    void onSelectedFrameChanged() { emit referenceFrameChanged(); }

private:
    rob::PoseTemplate<double> getParentWorldPose(unsigned objectId);

    ReferenceFrame referenceFrame = World;
    SelectFrameModel frameModel;
};

} // namespace vtl::gui
