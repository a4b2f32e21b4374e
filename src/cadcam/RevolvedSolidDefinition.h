#pragma once

#include "cadcam/G2dContour.h"
#include "cadcam/G2dPolyLine.h"
#include "cadcam/SolidDefinition.h"

namespace cadcam {

// A solid turned about the tool axis. The profile lies in the half plane of
// the axis: x is the distance from the axis, y the height along it.
template <typename T>
class RevolvedSolidDefinition : public SolidDefinition<T>
{
public:
    RevolvedSolidDefinition() = default;
    explicit RevolvedSolidDefinition(const G2dContour<T>& profile) : profileContour(profile) {}

    // Calls the visitor's revolved visit.
    void AcceptVisitor(SolidDefinitionVisitorGetter<T>& visitor) const override;
    // From the lowest point up by the profile's height, as wide as its
    // largest radius; empty for an empty profile.
    G3dBoundingBox<T> GetBoundingBox3d() const override;

    virtual const G2dContour<T>& GetProfileAsContour() const { return profileContour; }
    // The largest distance from the axis; 0 for an empty profile or one
    // entirely at negative x.
    virtual T GetRadius() const;
    // The smallest height; 0 for an empty profile.
    virtual T GetLowestPointHeight() const;
    // The profile polygonized anew on every call.
    virtual G2dPolyLine<T> GetProfile() const;

private:
    G2dContour<T> profileContour;
};

extern template class RevolvedSolidDefinition<double>;

// Pulls the revolved definition out of a solid; every other kind is refused
// with a std::logic_error naming it, and the held definition stays as it was.
template <typename T>
class RevolvedSolidExtractor : public SolidDefinitionVisitorGetter<T>
{
public:
    void Visit(const WireSolidDefinition<T>& solid) override;
    void Visit(const ContourTurningSolidDefinition<T>& solid) override;
    void Visit(const TurningSolidDefinition<T>& solid) override;
    void Visit(const MeshSolidDefinition<T>& solid) override;
    void Visit(const ExtrudedSolidDefinition<T>& solid) override;
    void Visit(const RevolvedSolidDefinition<T>& solid) override;
    void Visit(const SolidDefinition<T>& solid) override;

    RevolvedSolidDefinition<T>& GetDefinition() { return definition; }

private:
    RevolvedSolidDefinition<T> definition;
};

extern template class RevolvedSolidExtractor<double>;

// The points of a revolved profile, as solids and profile checks see them.
template <typename T>
G2dPolyLine<T> PolygonizeProfile(const G2dContour<T>& profile);

extern template G2dPolyLine<double> PolygonizeProfile(const G2dContour<double>& profile);

} // namespace cadcam
