/*
 * Models a solid turned about an axis and works out its radius, lowest height and bounding box
 * from the profile. Radius and lowest height rest on PolygonizeProfile, which turns the contour
 * into points on each call, so repeated queries repeat that work. The extractor visits a solid of
 * unknown kind and either takes over the revolved definition or throws.
 */
#include "cadcam/RevolvedSolidDefinition.h"

#include "cadcam/G2dGeometryPolygonizer.h"

#include <algorithm>
#include <stdexcept>

namespace cadcam {

template <typename T>
void RevolvedSolidDefinition<T>::AcceptVisitor(SolidDefinitionVisitorGetter<T>& visitor) const
{
    // Here *this has the revolved type, so the matching Visit is chosen at compile time; a caller
    // holding the base class could not make that choice.
    visitor.Visit(*this);
}

template <typename T>
G2dPolyLine<T> PolygonizeProfile(const G2dContour<T>& profile)
{
    G2dPolyLine<T> points;
    // 0.01 in single precision, widened.
    G2dGeometryPolygonizer<T> polygonizer(points, T(0.009999999776482582));
    profile.Accept(polygonizer);
    return points;
}

template G2dPolyLine<double> PolygonizeProfile(const G2dContour<double>& profile);

template <typename T>
G2dPolyLine<T> RevolvedSolidDefinition<T>::GetProfile() const
{
    return PolygonizeProfile(profileContour);
}

template <typename T>
T RevolvedSolidDefinition<T>::GetRadius() const
{
    T radius = 0;
    for (const auto& p : GetProfile())
        radius = std::max(radius, p.GetX());
    return radius;
}

template <typename T>
T RevolvedSolidDefinition<T>::GetLowestPointHeight() const
{
    const G2dPolyLine<T> profile = GetProfile();
    if (profile.IsEmpty())
        return 0;
    // 3e38 in single precision, widened.
    T lowest = T(3.0000000054977558e38);
    for (const auto& p : profile)
        lowest = std::min(lowest, p.GetY());
    return lowest;
}

template <typename T>
G3dBoundingBox<T> RevolvedSolidDefinition<T>::GetBoundingBox3d() const
{
    // The contour's own box tells whether there is a profile and how tall it is; radius and low
    // come from the polygonized points. Radius 5 and heights from 2 to 12 give a box from (-5, -5,
    // 2) to (5, 5, 12).
    const G2dBoundingBox<T>& outline = profileContour.GetBoundingBox();
    if (!outline.IsInitialized())
        return {};
    const T radius = GetRadius();
    const T low = GetLowestPointHeight();
    return G3dBoundingBox<T>::FromPoints(TPoint3d<T>(-radius, -radius, low),
                                         TPoint3d<T>(radius, radius, low + outline.GetSizeY()));
}

// Members are defined here and not in the header, so another T needs an instantiation of its own.
template class RevolvedSolidDefinition<double>;

template <typename T>
void RevolvedSolidExtractor<T>::Visit(const WireSolidDefinition<T>&)
{
    throw std::logic_error("COULD_NOT_HANDLE_WIRE_SOLID_DEFINITION");
}

template <typename T>
void RevolvedSolidExtractor<T>::Visit(const ContourTurningSolidDefinition<T>&)
{
    throw std::logic_error("COULD_NOT_HANDLE_CONTOUR_TURNING_SOLID_DEFINITION");
}

template <typename T>
void RevolvedSolidExtractor<T>::Visit(const TurningSolidDefinition<T>&)
{
    throw std::logic_error("COULD_NOT_HANDLE_TURNING_SOLID_DEFINITION");
}

template <typename T>
void RevolvedSolidExtractor<T>::Visit(const MeshSolidDefinition<T>&)
{
    throw std::logic_error("COULD_NOT_HANDLE_MESH_SOLID_DEFINITION");
}

template <typename T>
void RevolvedSolidExtractor<T>::Visit(const ExtrudedSolidDefinition<T>&)
{
    throw std::logic_error("COULD_NOT_HANDLE_EXTRUDED_SOLID_DEFINITION");
}

template <typename T>
void RevolvedSolidExtractor<T>::Visit(const RevolvedSolidDefinition<T>& solid)
{
    // A later revolved solid replaces the held one; before the first such visit GetDefinition
    // gives a default definition.
    definition = solid;
}

template <typename T>
void RevolvedSolidExtractor<T>::Visit(const SolidDefinition<T>&)
{
    throw std::logic_error("COULD_NOT_HANDLE_SOLID_DEFINITION");
}

template class RevolvedSolidExtractor<double>;

} // namespace cadcam
