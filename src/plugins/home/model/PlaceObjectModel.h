#pragma once

#include "rob/Pose.h"

#include <QObject>
#include <QVariantList>
#include <QVector3D>

namespace plugin::home {

// The model of the place pane: places one object by one, two or three point
// pairs picked or typed in the 3D view; each placement is one undo step.
class PlaceObjectModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(PlaceMode placeMode READ placeMode WRITE setPlaceMode NOTIFY placeModeChanged)
    Q_PROPERTY(PlaceObjectSelectMode placeSelectMode READ placeSelectMode WRITE setPlaceSelectMode NOTIFY
                   placeSelectModeChanged)
    Q_PROPERTY(int objectType READ objectType NOTIFY objectTypeChanged)

public:
    using Pose = vtl::rob::PoseTemplate<double>;

    enum class PlaceMode { OnePoint = 0, TwoPoint = 1, ThreePoint = 2 };
    Q_ENUM(PlaceMode)
    enum class PlaceObjectSelectMode {
        None = 0,
        SelectPrimaryFrom = 1,
        SelectPrimaryTo = 2,
        SelectAxisXPointFrom = 3,
        SelectAxisXPointTo = 4,
        SelectAxisYPointFrom = 5,
        SelectAxisYPointTo = 6
    };
    Q_ENUM(PlaceObjectSelectMode)

    explicit PlaceObjectModel(QObject* parent = nullptr);
    ~PlaceObjectModel() override;

    PlaceMode placeMode() const { return m_placeMode; }
    void setPlaceMode(PlaceMode mode);
    PlaceObjectSelectMode placeSelectMode() const { return m_selectMode; }
    void setPlaceSelectMode(PlaceObjectSelectMode mode);
    int objectType() const { return m_objectType; }
    unsigned objectId() const { return m_objectId; }
    bool moveDataFollowing() const { return m_moveDataFollowing; }

    // The new world pose of an object at W. std::invalid_argument for a
    // direction of no length (two points) or a triple that makes no frame.
    static Pose TwoPointPose(const Pose& W, QVector3D qTrans, QVector3D qpFrom, QVector3D qxFrom, QVector3D qpTo,
                             QVector3D qxTo);
    static Pose ThreePointPose(const Pose& W, QVector3D qTrans, QVector3D qpFrom, QVector3D qxFrom,
                               QVector3D qyFrom, QVector3D qpTo, QVector3D qxTo, QVector3D qyTo);

    Q_INVOKABLE void setMoveUlvarObjectEnabled(bool enabled);
    Q_INVOKABLE void placeObject1(QVector3D qTrans);
    Q_INVOKABLE void placeObject2(QVector3D qTrans, QVector3D qpFrom, QVector3D qxFrom, QVector3D qpTo,
                                  QVector3D qxTo);
    Q_INVOKABLE void placeObject3(QVector3D qTrans, QVector3D qpFrom, QVector3D qxFrom, QVector3D qyFrom,
                                  QVector3D qpTo, QVector3D qxTo, QVector3D qyTo);
    Q_INVOKABLE void setPointVisual(float x, float y, float z);
    Q_INVOKABLE void selectPrimaryLineVisual(bool select);
    Q_INVOKABLE void selectAxisXLineVisual(bool select);
    Q_INVOKABLE void selectAxisYLineVisual(bool select);
    Q_INVOKABLE QVector3D getTranslate(QVector3D primaryFromPos, QVector3D primaryToPos, bool alongX, bool alongY,
                                       bool alongZ) const;
    Q_INVOKABLE bool isDataValid(int mode, QVector3D primaryFromPos, QVector3D primaryToPos,
                                 QVector3D axisXFromPos, QVector3D axisXToPos, QVector3D axisYFromPos,
                                 QVector3D axisYToPos) const;

public slots:
    void onOpenPane(QVariantList args);

signals:
    void placeModeChanged(PlaceMode mode);
    void objectTypeChanged(int type);
    void primaryFromChanged(QVector3D pos);
    void primaryToChanged(QVector3D pos);
    void axisXFromChanged(QVector3D pos);
    void axisXToChanged(QVector3D pos);
    void axisYFromChanged(QVector3D pos);
    void axisYToChanged(QVector3D pos);
    void placeSelectModeChanged(PlaceObjectSelectMode mode);

private:
    // Moves the object from its pose now to what `place` makes of it, unless
    // a simulation runs.
    template <typename F>
    void place(F&& place);

    unsigned m_objectId = 0;
    PlaceMode m_placeMode = PlaceMode::OnePoint;
    PlaceObjectSelectMode m_selectMode = PlaceObjectSelectMode::None;
    int m_objectType = 0;
    bool m_moveDataFollowing = true;
};

} // namespace plugin::home
