#pragma once

#include "cadcam/TPoint3d.h"

#include <cstdint>
#include <stdexcept>

namespace cadcam {

// One triangle of a mesh: three point indices, three per-corner normal
// indices (-1: the face normal applies) and the face normal, which is not
// necessarily of unit length.
template <typename T>
class TTriangle
{
public:
    using Point = TPoint3d<T>;

    TTriangle() = default;
    TTriangle(std::uint32_t p0, std::uint32_t p1, std::uint32_t p2, const Point& normal_)
        : pointIndices{p0, p1, p2}, normal(normal_)
    {
    }

    std::uint32_t GetPointIndex(int k) const
    {
        if (k < 0 || k > 2)
            throw std::logic_error("");
        return pointIndices[k];
    }

    std::int32_t GetNormalIndex(int k) const
    {
        if (k < 0 || k > 2)
            throw std::logic_error("Normal index out of bounds");
        return normalIndices[k];
    }

    void SetPointIndex(int k, std::uint32_t v)
    {
        if (k < 0 || k > 2)
            throw std::logic_error("index out of range");
        pointIndices[k] = v;
    }

    void SetNormalIndex(int k, std::int32_t v)
    {
        if (k < 0 || k > 2)
            throw std::logic_error("index out of range");
        normalIndices[k] = v;
    }

    const Point& GetNormal() const { return normal; }
    void SetNormal(const Point& n) { normal = n; }

private:
    std::uint32_t pointIndices[3] = {0, 0, 0};
    std::int32_t normalIndices[3] = {-1, -1, -1};
    Point normal;
};

} // namespace cadcam
