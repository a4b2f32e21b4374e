#pragma once

#include "qmlgui/model/FaceSelectionModel.h"

#include <QObject>
#include <QVariantList>

#include <cstdint>
#include <vector>

class TopoDS_Edge;

namespace plugin::process {

// The model of the "Create Arc Seam Mfgs and Operations" page: a base and a
// side set of faces, and the seams where they meet.
class CreateArcSeamMfgModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::FaceSelectionModel* baseFaceSelectionModel READ getBaseFaceSelectionModel NOTIFY
                   baseFaceSelectionModelChanged)
    Q_PROPERTY(vtl::gui::FaceSelectionModel* sideFaceSelectionModel READ getSideFaceSelectionModel NOTIFY
                   sideFaceSelectionModelChanged)

public:
    CreateArcSeamMfgModel();
    ~CreateArcSeamMfgModel() override;

    vtl::gui::FaceSelectionModel* getBaseFaceSelectionModel() { return &baseFaces; }
    vtl::gui::FaceSelectionModel* getSideFaceSelectionModel() { return &sideFaces; }

    // Computes the intersection edges of every side face with every base
    // face and creates nothing from them yet. A section the geometry cannot
    // compute is logged and leaves no seams.
    Q_INVOKABLE void create(uint taskId);
    // The edges of the last create, side face by side face.
    const std::vector<TopoDS_Edge>& getSeams() const;

public slots:
    void onOpenPane(QVariantList args);

signals:
    void baseFaceSelectionModelChanged();
    void sideFaceSelectionModelChanged();

private:
    vtl::gui::FaceSelectionModel baseFaces;
    vtl::gui::FaceSelectionModel sideFaces;
    std::vector<TopoDS_Edge> seams;
};

} // namespace plugin::process
