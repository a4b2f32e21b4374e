#pragma once

#include "cadcam/G2dContour.h"
#include "cadcam/G2dPolyLine.h"

namespace cadcam {

// Walks a revolved profile from bottom to top and hands each climbing
// segment on as a cylinder (no change of radius) or a cone section.
template <typename T>
class ProfileToShapeIf
{
public:
    virtual ~ProfileToShapeIf() = default;

    // Segments whose height changes by at most 1e-6 (single precision) are
    // horizontal and skipped.
    virtual void ProcessProfile(const G2dPolyLine<T>& profile);
    virtual void AddCylinder(const T& radius, const T& height, const T& startHeight) = 0;
    virtual void AddCone(const T& startRadius, const T& endRadius, const T& height, const T& startHeight) = 0;
};

extern template class ProfileToShapeIf<double>;

// Refuses profiles that do not climb: a section of (nearly) no or negative
// height ends in OnInvalidHeight.
class ProfileValidation : public ProfileToShapeIf<double>
{
public:
    void AddCylinder(const double& radius, const double& height, const double& startHeight) override;
    void AddCone(const double& startRadius, const double& endRadius, const double& height,
                 const double& startHeight) override;

    // Polygonizes the contour as a revolved solid does and walks it; throws
    // std::logic_error "INVALID_HEIGHT_IN_PROFILE" for a descending segment.
    virtual void ValidateProfile(const G2dContour<double>& contour);
    // Throws std::logic_error "INVALID_RADIUS_IN_PROFILE".
    virtual void OnInvalidRadius();
    // Throws std::logic_error "INVALID_HEIGHT_IN_PROFILE".
    virtual void OnInvalidHeight();

private:
    void CheckHeight(double height);
};

// Holder and arbor profiles are accepted as they come.
class ToolPartProfileValidation : public ProfileValidation
{
public:
    void ValidateProfile(const G2dContour<double>&) override {}
};

} // namespace cadcam
