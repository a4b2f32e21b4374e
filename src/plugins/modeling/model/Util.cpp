/*
 * Carries colours across a shape change by numbering the faces of both shapes and following each
 * coloured face from its old number to its new one, first by identity and then through the
 * builder's history. The result starts with the old body colour and gains entries for faces that
 * were found, so a new face without an entry has no colour of its own.
 */
#include "plugins/modeling/model/Util.h"

#include "common/AppLogger.h"

#include <BRepBuilderAPI_MakeShape.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <string>

namespace plugin::modeling {

vtl::ColorInfo TransferFaceColors(BRepBuilderAPI_MakeShape& algo, const TopoDS_Shape& oldShape,
                                  const TopoDS_Shape& newShape, const vtl::ColorInfo& oldColors)
{
    vtl::ColorInfo colors;
    colors.bodyColor = oldColors.bodyColor;
    TopTools_IndexedMapOfShape oldFaces;
    TopTools_IndexedMapOfShape newFaces;
    // The maps number faces from 1, the numbering the colour keys are read in, and FindIndex gives
    // 0 for a face that is absent.
    TopExp::MapShapes(oldShape, TopAbs_FACE, oldFaces);
    TopExp::MapShapes(newShape, TopAbs_FACE, newFaces);
    auto skip = [](std::uint32_t index, const char* why) {
        vtl::AppLogger::inst().warn("face colour " + std::to_string(index) + " not carried over: " + why);
    };
    for (const auto& [index, color] : oldColors.faceColors) {
        if (index < 1 || int(index) > oldFaces.Extent()) {
            skip(index, "no such face before the change");
            continue;
        }
        const TopoDS_Shape& face = oldFaces.FindKey(int(index));
        if (const int kept = newFaces.FindIndex(face); kept != 0) {
            colors.faceColors[std::uint32_t(kept)] = color;
            continue;
        }
        const TopTools_ListOfShape& successors = algo.Modified(face);
        if (successors.IsEmpty()) {
            if (!algo.IsDeleted(face))
                skip(index, "the builder neither kept, changed nor deleted it");
            continue;
        }
        for (const TopoDS_Shape& successor : successors) {
            const int at = newFaces.FindIndex(successor);
            if (at == 0) {
                skip(index, "a successor is not in the result");
                continue;
            }
            // A face split in two colours both parts; when two old faces end in the same new one,
            // the colour handled last stays.
            colors.faceColors[std::uint32_t(at)] = color;
        }
    }
    return colors;
}

}  // namespace plugin::modeling
