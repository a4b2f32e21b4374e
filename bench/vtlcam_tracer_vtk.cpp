/*
 * Keeps a triangle mesh with one scalar per vertex as VTK poly data and cuts it into iso lines on
 * request. The constructor converts the flat arrays once. Each Contours call sets up its own
 * filter and stripper over that stored mesh, so its cost includes the pipeline but not the
 * conversion.
 */
#include "vtlcam_tracer_vtk.h"

#include <vtkCellArray.h>
#include <vtkContourFilter.h>
#include <vtkDoubleArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStripper.h>

struct VtkContourPeer::Impl
{
    vtkNew<vtkPolyData> mesh;
};

VtkContourPeer::VtkContourPeer(const std::vector<double>& xyz, const std::vector<int>& triangles,
                               const std::vector<double>& levels)
    : impl(std::make_unique<Impl>())
{
    vtkNew<vtkPoints> points;
    // vtkPoints stores floats by default, which would round the coordinates.
    points->SetDataTypeToDouble();
    // An incomplete last triple is dropped: 7 values give the points at 0 and 3.
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
        points->InsertNextPoint(xyz[i], xyz[i + 1], xyz[i + 2]);
    vtkNew<vtkCellArray> cells;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const vtkIdType ids[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
        cells->InsertNextCell(3, ids);
    }
    vtkNew<vtkDoubleArray> scalars;
    scalars->SetName("level");
    for (double level : levels)
        scalars->InsertNextValue(level);
    impl->mesh->SetPoints(points);
    impl->mesh->SetPolys(cells);
    // The contour filter cuts the active point scalars, so value k must belong to vertex k.
    impl->mesh->GetPointData()->SetScalars(scalars);
}

VtkContourPeer::~VtkContourPeer() = default;

std::vector<VtkContourPeer::Polyline> VtkContourPeer::Contours(const std::vector<double>& values)
{
    vtkNew<vtkContourFilter> contour;
    contour->SetInputData(impl->mesh);
    contour->SetNumberOfContours(int(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        contour->SetValue(int(i), values[i]);
    contour->ComputeScalarsOff();
    contour->ComputeNormalsOff();
    vtkNew<vtkStripper> stripper;
    stripper->SetInputConnection(contour->GetOutputPort());
    // The contour filter emits separate segments; the stripper chains them, and this joins pieces
    // that still touch end to end.
    stripper->JoinContiguousSegmentsOn();
    stripper->Update();

    // The stripper owns this output, so the points are copied out before it goes out of scope.
    vtkPolyData* out = stripper->GetOutput();
    std::vector<Polyline> lines;
    vtkCellArray* cells = out->GetLines();
    vtkNew<vtkIdList> ids;
    cells->InitTraversal();
    while (cells->GetNextCell(ids)) {
        Polyline& line = lines.emplace_back();
        line.reserve(std::size_t(ids->GetNumberOfIds()));
        for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k) {
            double p[3];
            out->GetPoint(ids->GetId(k), p);
            line.push_back({p[0], p[1], p[2]});
        }
    }
    return lines;
}
