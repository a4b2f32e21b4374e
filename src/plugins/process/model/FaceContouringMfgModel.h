#pragma once

#include "plugins/process/model/MfgModel.h"
#include "plugins/process/model/PathListModel.h"

#include "qmlgui/model/FaceSelectionModel.h"

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <limits>
#include <vector>

namespace plugin::process {

// One boundary wire of the picked faces and what is derived from it.
struct FaceContour
{
    TopoDS_Wire wire;
    unsigned bodyId = 0;
    // The largest double for an open wire.
    double area = 0.0;
    gp_Pnt startPoint{0, 0, 0};
    gp_Dir startDirection{1, 0, 0};
    std::shared_ptr<vtl::task::EdgeMfgShape> shape;
};

// The model of the "Face Contouring" page: the boundary wires of the picked
// faces (sewn into shells when there are several), a band of their enclosed
// areas, and on "Add Face Contours" one edge path per wire in the band, in a
// travel order that keeps similar start directions together. Stored as
// "process_facecontouring".
class FaceContouringMfgModel : public MfgModel
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::FaceSelectionModel* faceSelModel READ getFaceSelModel NOTIFY faceSelModelChanged)
    Q_PROPERTY(plugin::process::PathListModel* pathListModel READ getPathListModel NOTIFY pathListModelChanged)
    Q_PROPERTY(unsigned int validWireCount READ getValidWireCount NOTIFY validWireCountChanged)
    Q_PROPERTY(unsigned int areaLevelCount READ getAreaLevelCount NOTIFY areaLowerChanged)
    Q_PROPERTY(bool isMultipleOperationEdit READ getIsMultipleOperationEdit NOTIFY isMultipleOperationEditChanged)
    Q_PROPERTY(double areaLower READ getAreaLower WRITE setAreaLower NOTIFY areaLowerChanged)
    Q_PROPERTY(unsigned int areaLevel READ getAreaLevel WRITE setAreaLevel NOTIFY areaLevelChanged)
    Q_PROPERTY(unsigned int areaUpperLevel READ getAreaUpperLevel WRITE setAreaUpperLevel NOTIFY areaUpperLevelChanged)

public:
    FaceContouringMfgModel();
    ~FaceContouringMfgModel() override;

    vtl::gui::FaceSelectionModel* getFaceSelModel() { return &faceSelection; }
    PathListModel* getPathListModel() { return &pathList; }
    unsigned getValidWireCount() const { return unsigned(validWires.size()); }
    unsigned getAreaLevelCount() const { return unsigned(areaLevels.size()); }
    bool getIsMultipleOperationEdit() const { return multipleOperationEdit; }
    double getAreaLower() const { return areaLower; }
    unsigned getAreaLevel() const { return areaLevel; }
    unsigned getAreaUpperLevel() const { return areaUpperLevel; }
    // Every write recomputes and emits, also with the value held.
    void setAreaLower(double value);
    void setAreaLevel(unsigned value);
    void setAreaUpperLevel(unsigned value);

    const std::vector<FaceContour>& getWires() const { return wires; }
    const std::vector<TopoDS_Wire>& getValidWires() const { return validWires; }
    const std::vector<FaceContour>& getContours() const { return contours; }
    const std::vector<TopoDS_Shape>& getFaceShapes() const { return faceShapes; }
    double getLowerBound() const { return lowerBound; }
    double getUpperBound() const { return upperBound; }

    Q_INVOKABLE void addFaceContours();
    Q_INVOKABLE void reversePathDirection();
    Q_INVOKABLE void updatePathList();

    // The order in which the contours are travelled: groups of similar start
    // directions, nearest group next, nearest start next within a group.
    static std::vector<std::size_t> TravelOrder(const std::vector<FaceContour>& contours);
    // The area a closed wire encloses (holes inside it not subtracted).
    static double WireArea(const TopoDS_Wire& wire);

    void loadOperation() override;
    bool isGenerateEnabled() const override;
    std::vector<std::shared_ptr<vtl::task::MfgShape>> createMfgShapes() override;
    std::unique_ptr<vtl::task::ProcessParams> createProcessParams() override;
    void setGenerateFeatureOperation(bool on) override;

signals:
    void faceSelModelChanged();
    void pathListModelChanged();
    void validWireCountChanged();
    void areaLowerChanged();
    void areaLevelChanged();
    void areaUpperLevelChanged();
    void dataLoaded();
    void isMultipleOperationEditChanged();

private:
    void facesChanged();
    void collectBoundaries(const TopoDS_Shape& shape);
    void computeBand();
    bool inBand(double area) const { return lowerBound <= area && area <= upperBound; }
    void refreshValidWires();
    void buildContours();
    std::shared_ptr<vtl::task::EdgeMfgShape> shapeOfWire(const TopoDS_Wire& wire) const;

    vtl::gui::FaceSelectionModel faceSelection;
    std::vector<FaceContour> wires;
    std::vector<TopoDS_Wire> validWires;
    std::vector<FaceContour> contours;
    // The distinct wire areas, ascending; areas within round-off of a
    // level's smallest are that level.
    std::vector<double> areaLevels;
    PathListModel pathList;
    bool reversed = false;
    double areaLower = 0.0;
    unsigned areaLevel = 0;
    unsigned areaUpperLevel = 0;
    double lowerBound = 0.0;
    double upperBound = std::numeric_limits<double>::max();
    std::vector<TopoDS_Shape> faceShapes;
    bool multipleOperationEdit = false;
};

} // namespace plugin::process
