#pragma once

#include "plugins/modeling/model/CurveSettingsModel.h"

#include "qmlgui/model/DriveSettingsModel.h"
#include "qmlgui/model/FaceSelectionModel.h"
#include "qmlgui/model/MachiningRangeModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class TopoDS_Wire;

namespace plugin::modeling {

// Section wires of a chain of picked faces cut by parallel planes normal to
// one axis of their body, spaced by the drive settings, the plane range
// trimmed by the machining range's steps and each wire by its cuts; created
// as a part of curve bodies at the body's place.
class CreateSectionCurveModel : public CurveSettingsModel {
    Q_OBJECT
    Q_PROPERTY(vtl::gui::FaceSelectionModel* facesModel READ getFacesModel NOTIFY facesModelChanged)
    Q_PROPERTY(SectionDirection sectionDirection READ getSectionDirection WRITE setSectionDirection NOTIFY
                   sectionDirectionChanged)
public:
    enum SectionDirection { X = 0, Y = 1, Z = 2 };
    Q_ENUM(SectionDirection)

    explicit CreateSectionCurveModel(QObject* parent = nullptr);
    ~CreateSectionCurveModel() override;

    vtl::gui::FaceSelectionModel* getFacesModel() { return &facesModel; }
    SectionDirection getSectionDirection() const { return sectionDirection; }
    void setSectionDirection(SectionDirection direction);

    Q_INVOKABLE void preview();
    // The new part's id; 0 when nothing was created.
    Q_INVOKABLE unsigned create(const QString& name);

    // Runs the computation; false when it failed (reported to the user).
    bool compute();
    const std::vector<TopoDS_Wire>& getSectionWires() const;

    // The plane positions along the section axis between min and max; a
    // constant stepover that is not positive gives none.
    static std::vector<double> PlanePositions(double min, double max, const vtl::gui::MachiningRangeModel& range,
                                              const vtl::gui::DriveSettingsModel& drive);
    // The wire without its first `start` and last `end` millimetres; nothing
    // when they leave no length. std::runtime_error when the kept edges do
    // not form a wire.
    static std::optional<TopoDS_Wire> TrimWire(const TopoDS_Wire& wire, double start, double end);
    // Reverses the wire when its first edge on the previous wire's surface
    // turns more than a right angle from the previous wire's first edge.
    static void AlignToPrevious(const TopoDS_Wire& previous, TopoDS_Wire& wire);

signals:
    void facesModelChanged();
    void sectionDirectionChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    bool computeOrThrow();

    vtl::gui::FaceSelectionModel facesModel;
    SectionDirection sectionDirection = X;
    struct Wires;
    std::unique_ptr<Wires> wires;
    unsigned poseBody = 0;
};

}  // namespace plugin::modeling
