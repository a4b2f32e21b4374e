#pragma once

#include "plugins/home/model/SelectFaceModel.h"

#include "rob/Pose.h"

#include <QObject>
#include <QVariantList>

#include <optional>

class TopoDS_Face;

namespace plugin::home {

// The normal-to-face pane: turns an object about its own origin so that the
// chosen axis points along the normal of a picked face, taken at the point
// of the face's surface nearest to the object's origin.
class SetNormalToFaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint objId MEMBER m_objId NOTIFY dummyChanged)
    Q_PROPERTY(plugin::home::SelectFaceModel* selectFaceModel READ selectFaceModel NOTIFY dummyChanged)
public:
    enum class NormalAxis { X = 0, Y = 1, Z = 2, NX = 3, NY = 4, NZ = 5 };
    Q_ENUM(NormalAxis)

    explicit SetNormalToFaceModel(QObject* parent = nullptr);
    ~SetNormalToFaceModel() override;

    SelectFaceModel* selectFaceModel() { return &m_selectFaceModel; }

    // The pose `world` turned about its origin so that `axis` follows the
    // face's normal nearest to the origin; empty when the face gives none.
    static std::optional<vtl::rob::PoseTemplate<double>> TurnedToNormal(const TopoDS_Face& worldFace,
                                                                        const vtl::rob::PoseTemplate<double>& world,
                                                                        NormalAxis axis);

    Q_INVOKABLE void apply(plugin::home::SetNormalToFaceModel::NormalAxis na);

signals:
    void dummyChanged();

public slots:
    void onOpenPane(const QVariantList& args);

private:
    SelectFaceModel m_selectFaceModel;
    uint m_objId = 0;
};

} // namespace plugin::home
