#pragma once

#include "geometry/BodyFace.h"

#include <QObject>
#include <QString>

#include <vector>

class TopoDS_Edge;

namespace plugin::modeling {

// Picks one base face for a border curve; a second click on the same face
// unpicks it. Creating changes nothing yet.
class CreateBorderCurveFromFaceModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString baseFaceName READ getBaseFaceName NOTIFY baseFaceNameChanged)
public:
    explicit CreateBorderCurveFromFaceModel(QObject* parent = nullptr);
    ~CreateBorderCurveFromFaceModel() override;

    QString getBaseFaceName() const { return baseFaceName; }
    vtl::geometry::BodyFace getBaseFace() const { return baseFace; }

    Q_INVOKABLE void baseFaceClicked(uint bodyId, uint faceIndex);
    Q_INVOKABLE void clearBaseFace();
    Q_INVOKABLE void create(const QString& name);

signals:
    void baseFaceNameChanged();

private:
    vtl::geometry::BodyFace baseFace;
    QString baseFaceName;
    std::vector<TopoDS_Edge> edges;
};

}  // namespace plugin::modeling
