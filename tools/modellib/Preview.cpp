/*
 * Rasterises triangle meshes on the CPU and returns the picture as encoded PNG bytes. A first pass
 * projects the vertices onto the camera's two picture axes to find their bounds, which fix the
 * scale and centre. A second pass gives each triangle one flat colour and fills its pixels, with a
 * depth buffer shared by all meshes deciding which surface stays visible. The small vector helpers
 * carry the projection and the shading.
 */
#include "Preview.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

namespace modellib {

namespace {

Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Divides by the length without a check, so the argument must not be the zero vector.
Vec unit(const Vec& a)
{
    const double l = std::sqrt(dot(a, a));
    return {a[0] / l, a[1] / l, a[2] / l};
}

} // namespace

std::string PreviewPng(const std::vector<ColouredMesh>& meshes, int size)
{
    // Orthographic camera looking from +x, -y, +z towards the origin.
    const Vec view = unit({-1.0, 0.8, -0.55});
    const Vec right = unit(cross(view, {0, 0, 1}));
    // Already of length one, because right and view are perpendicular unit vectors.
    const Vec up = cross(right, view);
    const Vec light = unit({-0.6, 0.9, -0.9});

    // Inverted bounds, so the first vertex replaces all four.
    double minU = std::numeric_limits<double>::max(), maxU = -minU, minV = minU, maxV = -minU;
    for (const auto& m : meshes) {
        for (const Vec& p : m.mesh.vertices) {
            minU = std::min(minU, dot(p, right));
            maxU = std::max(maxU, dot(p, right));
            minV = std::min(minV, dot(p, up));
            maxV = std::max(maxV, dot(p, up));
        }
    }
    // The floor keeps the division below finite for a single point; with no vertices nothing is
    // drawn and the plain background is returned.
    const double extent = std::max({maxU - minU, maxV - minV, 1e-9});
    // The longer side fills 86% of the picture: at size 600 that is 516 pixels, with 42 left on
    // either side.
    const double scale = size * 0.86 / extent;
    const double centreU = (minU + maxU) / 2, centreV = (minV + maxV) / 2;

    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(236, 238, 241));
    std::vector<double> depth(static_cast<std::size_t>(size) * size, std::numeric_limits<double>::max());

    for (const auto& m : meshes) {
        for (const auto& t : m.mesh.triangles) {
            const Vec& a = m.mesh.vertices[t[0]];
            const Vec& b = m.mesh.vertices[t[1]];
            const Vec& c = m.mesh.vertices[t[2]];
            const Vec normal = cross(sub(b, a), sub(c, a));
            const double area = std::sqrt(dot(normal, normal));
            if (area <= 0)
                continue;
            // The absolute value lights both faces alike, so winding does not matter. Shade runs
            // from 0.3 to 1: a channel of 200 drops to 60 when the light grazes the face.
            const double shade = 0.3 + 0.7 * std::abs(dot(normal, light)) / area;
            const QRgb colour = qRgb(std::min(255, int(m.rgb[0] * shade)), std::min(255, int(m.rgb[1] * shade)),
                                     std::min(255, int(m.rgb[2] * shade)));
            double x[3], y[3], z[3];
            const Vec* corners[3] = {&a, &b, &c};
            for (int i = 0; i < 3; ++i) {
                x[i] = size / 2.0 + (dot(*corners[i], right) - centreU) * scale;
                // Image rows grow downwards, hence the minus.
                y[i] = size / 2.0 - (dot(*corners[i], up) - centreV) * scale;
                z[i] = dot(*corners[i], view);
            }
            const double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
            // Seen edge-on, the triangle covers no area and the weights below would divide by
            // almost zero.
            if (std::abs(det) < 1e-12)
                continue;
            const int x0 = std::max(0, int(std::floor(std::min({x[0], x[1], x[2]}))));
            const int x1 = std::min(size - 1, int(std::ceil(std::max({x[0], x[1], x[2]}))));
            const int y0 = std::max(0, int(std::floor(std::min({y[0], y[1], y[2]}))));
            const int y1 = std::min(size - 1, int(std::ceil(std::max({y[0], y[1], y[2]}))));
            for (int py = y0; py <= y1; ++py) {
                for (int px = x0; px <= x1; ++px) {
                    const double sx = px + 0.5, sy = py + 0.5;
                    // Barycentric weights at the pixel's centre. Dividing by the signed det makes
                    // them positive inside for either winding.
                    const double w1 = ((sx - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (sy - y[0])) / det;
                    const double w2 = ((x[1] - x[0]) * (sy - y[0]) - (sx - x[0]) * (y[1] - y[0])) / det;
                    const double w0 = 1 - w1 - w2;
                    if (w0 < 0 || w1 < 0 || w2 < 0)
                        continue;
                    const double d = w0 * z[0] + w1 * z[1] + w2 * z[2];
                    double& stored = depth[static_cast<std::size_t>(py) * size + px];
                    // View points away from the camera, so smaller is nearer. At equal depth the
                    // triangle drawn first keeps the pixel.
                    if (d < stored) {
                        stored = d;
                        image.setPixel(px, py, colour);
                    }
                }
            }
        }
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace modellib
