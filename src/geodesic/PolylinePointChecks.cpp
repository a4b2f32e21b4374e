/*
 * Walks the tip points of cuts in search of neighbours that nearly coincide, and counts points.
 * The check of a list runs the single-curve check on its entries in turn, so the first bad pair
 * ends it by exception and the later curves stay unchecked.
 */
#include "geodesic/PolylinePointChecks.h"

#include <cstdint>
#include <iostream>
#include <stdexcept>

namespace geodesic {

namespace {

void WritePoint(const char* label, const ExtendedPoint::Point& p)
{
    std::cout << label << p.GetX() << ' ' << p.GetY() << ' ' << p.GetZ() << '\n';
}

} // namespace

void CheckPolylinePoints(const ExtendedPolyLine& polyline)
{
    // Written as i + 1 < count because the count is unsigned: count - 1 would wrap for an empty
    // curve.
    for (std::size_t i = 0; i + 1 < polyline.GetPointCount(); ++i) {
        const auto& a = polyline[i].GetTipPoint();
        const auto& b = polyline[i + 1].GetTipPoint();
        if ((b - a).GetLength() < 1e-4) {
            WritePoint("p1: ", a);
            WritePoint("p2: ", b);
            std::cout.flush();
            throw std::logic_error("identical points");
        }
    }
}

void CheckAllPolylines(const std::vector<std::shared_ptr<ExtendedPolyLine>>& polylines)
{
    std::cout << "Check all polylines:\n";
    for (const auto& p : polylines)
        if (p)
            CheckPolylinePoints(*p);
    std::cout.flush();
}

void PrintPolylinePointTotal(const std::vector<std::shared_ptr<ExtendedPolyLine>>& polylines, const std::string& title)
{
    std::uint32_t total = 0;
    for (const auto& p : polylines)
        if (p)
            total += static_cast<std::uint32_t>(p->GetPointCount());
    std::cout << title << " : \n" << "total points: " << total << '\n';
    std::cout.flush();
}

} // namespace geodesic
