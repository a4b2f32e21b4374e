/*
 * Computes card positions and wire routes purely from its arguments, with no stored state. The
 * static functions hold the rules on typed values; the const methods at the end convert QML's
 * variant lists and call them, so both give the same answers. The points that route returns are
 * what touchesRoute tests.
 */
#include "plugins/smart/model/DesignCanvasRules.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plugin::smart {

DesignCanvasRules::DesignCanvasRules(QObject* parent) : QObject(parent) {}

QPoint DesignCanvasRules::placeNewCard(const QList<int>& rightEdges)
{
    // Starting at FirstCardX covers the empty canvas: no edges give 100, edges 350 and 600 give
    // 620, and a lone edge at 40 still gives 100.
    int x = FirstCardX;
    for (int edge : rightEdges)
        x = std::max(x, edge + CardGap);
    return {x, FirstCardY};
}

QPoint DesignCanvasRules::limitDrag(int x, int y)
{
    return {std::max(x, MinCardEdge), std::max(y, MinCardEdge)};
}

bool DesignCanvasRules::isMove(int fromX, int fromY, int toX, int toY)
{
    return std::abs(toX - fromX) > 1 || std::abs(toY - fromY) > 1;
}

QList<QPointF> DesignCanvasRules::route(QPointF source, QPointF target, double lowerBottom)
{
    // With the source at x 100, a target at 120 is still too near; one at 200 gets its vertical
    // segment at 150.
    if (target.x() > source.x() + WireClearance) {
        const double middle = (source.x() + target.x()) / 2;
        return {source, {middle, source.y()}, {middle, target.y()}, target};
    }
    // With the source at x 100 and the target at 110, the wire leaves to 120, drops 20 below
    // lowerBottom, runs back to 90 and enters the target from the left.
    const double below = lowerBottom + WireClearance;
    const double out = source.x() + WireClearance;
    const double in = target.x() - WireClearance;
    return {source, {out, source.y()}, {out, below}, {in, below}, {in, target.y()}, target};
}

bool DesignCanvasRules::touchesRoute(const QList<QPointF>& points, QPointF point)
{
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1], b = points[i];
        const QPointF ab = b - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        // The clamp keeps the nearest point on the segment, and a segment of no length uses its
        // start instead of dividing by zero. From (0,0) to (10,0), the point (14,0) gives 1.4,
        // clamped to 1: distance 4, just a hit.
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(point - a, ab) / length2, 0.0, 1.0) : 0.0;
        if (QLineF(a + t * ab, point).length() <= WireGrip)
            return true;
    }
    return false;
}

bool DesignCanvasRules::touchesWire(const QVariantList& points, qreal x, qreal y) const
{
    QList<QPointF> route;
    for (const QVariant& point : points)
        route.append(point.toPointF());
    return touchesRoute(route, {x, y});
}

QPoint DesignCanvasRules::newCardPosition(const QVariantList& rightEdges) const
{
    QList<int> edges;
    for (const QVariant& edge : rightEdges)
        edges.append(edge.toInt());
    return placeNewCard(edges);
}

QVariantList DesignCanvasRules::wirePoints(qreal sourceX, qreal sourceY, qreal targetX, qreal targetY,
                                           qreal lowerBottom) const
{
    QVariantList points;
    for (const QPointF& point : route({sourceX, sourceY}, {targetX, targetY}, lowerBottom))
        points.append(point);
    return points;
}

} // namespace plugin::smart

#include "moc_DesignCanvasRules.cpp"
