/*
 * Freezes a camera into plain numbers and answers projection questions from them. A snapshot comes
 * from the live camera or from a given pose, and both ways fill the two matrices through one
 * helper, so rays and projections share one layout. Publishing swaps a shared pointer under a
 * mutex; readers copy that pointer and then use an immutable snapshot without the lock.
 */
#include "selection/CameraSnapshot.h"

#include "visual/OgreConvert.h"

#include <Ogre.h>

#include <cmath>
#include <mutex>

namespace vtl::selection {

namespace {

std::mutex publishedMutex;
std::shared_ptr<const CameraSnapshot> published;

std::array<float, 16> toArray(const Ogre::Matrix4& m)
{
    // Row r, column c goes to c * 4 + r: the x translation m[0][3] lands at index 12, where
    // project() adds it. toMatrix() must mirror this order.
    std::array<float, 16> a{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            a[std::size_t(c * 4 + r)] = m[r][c];
    return a;
}

Ogre::Matrix4 toMatrix(const std::array<float, 16>& a)
{
    Ogre::Matrix4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[r][c] = a[std::size_t(c * 4 + r)];
    return m;
}

void setMatrices(CameraSnapshot& s, const Ogre::Matrix4& projection, const Ogre::Matrix4& view)
{
    s.viewProjection = toArray(projection * view);
    s.inverseProjection = toArray(projection.inverse());
}

} // namespace

std::optional<CameraSnapshot> CameraSnapshot::Take(const visual::Camera& camera)
{
    if (!camera.ogreCamera() || !camera.isRenderTargetValid())
        return std::nullopt;
    CameraSnapshot s;
    s.width = camera.viewportWidth();
    s.height = camera.viewportHeight();
    // viewportRay() and pixelSizeAt() divide by the size, so an empty viewport yields no snapshot.
    if (s.width <= 0 || s.height <= 0)
        return std::nullopt;
    const Ogre::Camera* c = camera.ogreCamera();
    s.vfov = c->getFOVy().valueRadians();
    s.eye = visual::fromOgre(c->getDerivedPosition());
    s.rotation = visual::rotationFromOgre(c->getDerivedOrientation());
    setMatrices(s, c->getProjectionMatrix(), c->getViewMatrix());
    return s;
}

CameraSnapshot CameraSnapshot::Perspective(const rob::PoseTemplate<float>& eye, float vfov, int width, int height,
                                           float n, float f)
{
    CameraSnapshot s;
    s.width = width;
    s.height = height;
    s.vfov = vfov;
    s.eye = eye.pos;
    s.rotation = eye.rotation();
    Ogre::Matrix3 rotation;
    visual::toOgre(eye.orient).ToRotationMatrix(rotation);
    // A rotation's transpose is its inverse; with t = -(r * position) the eye itself maps to the
    // origin of camera space.
    const Ogre::Matrix3 r = rotation.Transpose();
    const Ogre::Vector3 t = -(r * visual::toOgre(eye.pos));
    const Ogre::Matrix4 view(r[0][0], r[0][1], r[0][2], t.x, r[1][0], r[1][1], r[1][2], t.y, r[2][0], r[2][1], r[2][2],
                             t.z, 0, 0, 0, 1);
    const float aspect = float(width) / float(height);
    const float cot = 1 / std::tan(vfov / 2);
    // After division by w, the distance in front of the eye, depth n becomes -1 and depth f
    // becomes +1; n and f must differ.
    const Ogre::Matrix4 projection(cot / aspect, 0, 0, 0, 0, cot, 0, 0, 0, 0, -(f + n) / (f - n), -2 * f * n / (f - n),
                                   0, 0, -1, 0);
    setMatrices(s, projection, view);
    return s;
}

std::shared_ptr<const CameraSnapshot> CameraSnapshot::Current()
{
    std::lock_guard lock(publishedMutex);
    return published;
}

void CameraSnapshot::Publish(std::optional<CameraSnapshot> snapshot)
{
    // Allocated before the lock is taken, so readers do not wait for it; an empty optional
    // publishes null.
    std::shared_ptr<const CameraSnapshot> next;
    if (snapshot)
        next = std::make_shared<const CameraSnapshot>(*snapshot);
    std::lock_guard lock(publishedMutex);
    published = std::move(next);
}

visual::Ray CameraSnapshot::viewportRay(float x, float y) const
{
    const float nx = 2 * x / float(width) - 1, ny = 1 - 2 * y / float(height);
    const Ogre::Matrix4 inverse = toMatrix(inverseProjection);
    // Ogre divides by w when a Matrix4 multiplies a Vector3, so these are camera-space points. In
    // a 200 x 100 viewport, pixel (50, 25) gives nx = -0.5 and ny = 0.5.
    const Ogre::Vector3 nearPoint = inverse * Ogre::Vector3(nx, ny, -1);
    const Ogre::Vector3 midPoint = inverse * Ogre::Vector3(nx, ny, 0);
    const Ogre::Vector3 d = (midPoint - nearPoint).normalisedCopy();
    // From the near plane, as the camera's own viewport rays: the walls of a
    // rectangle volume need distinct corner origins.
    const rob::PosTemplate<float> origin = eye + rotation * rob::Vec3Template<float>(nearPoint.x, nearPoint.y, nearPoint.z);
    return visual::Ray(origin, rotation * rob::DirTemplate<float>(d.x, d.y, d.z));
}

std::array<float, 4> CameraSnapshot::project(const rob::PosTemplate<float>& p) const
{
    const auto& m = viewProjection;
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14], m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
}

float CameraSnapshot::pixelSizeAt(float distance) const
{
    // With a vfov of 90 degrees and a height of 100, a distance of 50 gives 2 * 50 * 1 / 100 = 1
    // unit per pixel.
    return 2 * distance * std::tan(vfov / 2) / float(height);
}

} // namespace vtl::selection
