#pragma once

#include "qmlgui/model/CurveListModel.h"
#include "qmlgui/model/EdgeListModel.h"
#include "qmlgui/model/FaceSelectionModel.h"

#include <QObject>
#include <QString>

#include <TopoDS_Wire.hxx>

#include <vector>

namespace plugin::modeling {

// Curves projected along the normals of picked faces, the pieces of each
// curve joined into one wire in world coordinates; created as a part of
// curve bodies.
class CreateProjectionCurveModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::CurveListModel* curveListModel READ getCurveListModel NOTIFY curveListModelChanged)
    Q_PROPERTY(vtl::gui::FaceSelectionModel* facesModel READ getFacesModel NOTIFY facesModelChanged)
public:
    explicit CreateProjectionCurveModel(QObject* parent = nullptr);
    ~CreateProjectionCurveModel() override;

    vtl::gui::CurveListModel* getCurveListModel() { return &curveList; }
    vtl::gui::FaceSelectionModel* getFacesModel() { return &faces; }
    const std::vector<TopoDS_Wire>& projectedWires() const { return wires; }

    Q_INVOKABLE void preview();
    // The new part's id; 0 when nothing was created.
    Q_INVOKABLE unsigned create(const QString& name);

signals:
    void curveListModelChanged();
    void facesModelChanged();

private:
    // False (with the reason shown) when the projection failed.
    bool compute();

    vtl::gui::CurveListModel curveList;
    vtl::gui::FaceSelectionModel faces;
    std::vector<TopoDS_Wire> wires;
};

// The picked edges (of one body) joined into a planar wire and offset in
// its plane, previewed, and created as a part with the offset wire as its
// one curve body.
class CreatePlanarWireOffsetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::EdgeListModel* edgeList READ getEdgeList NOTIFY dummyChanged)
public:
    explicit CreatePlanarWireOffsetModel(QObject* parent = nullptr);
    ~CreatePlanarWireOffsetModel() override;

    vtl::gui::EdgeListModel* getEdgeList() { return &edges; }
    // The offset wire in the body's coordinates; null when none is possible.
    TopoDS_Wire offsetWire(double offset);

    Q_INVOKABLE void preview(double offset);
    // The new part's id; 0, with the reason shown, when there is no offset
    // wire. The part is placed where the picked body is.
    Q_INVOKABLE unsigned create(double offset, const QString& name);
    Q_INVOKABLE void clearPreview();

signals:
    void dummyChanged();

private:
    vtl::gui::EdgeListModel edges;
};

}  // namespace plugin::modeling
