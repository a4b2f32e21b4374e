#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QVariantList>

namespace plugin::smart {

// The design canvas's geometry rules: where a new card goes, how far a card
// may be dragged, when a drop is a move, and how a wire is routed between two
// card rows. Kept out of QML so that they are checked without pixels.
class DesignCanvasRules : public QObject
{
    Q_OBJECT
public:
    static constexpr int FirstCardX = 100;
    static constexpr int FirstCardY = 100;
    static constexpr int CardGap = 20;
    static constexpr int MinCardEdge = 50;
    static constexpr int CanvasMargin = 1500;
    static constexpr int MinCardWidth = 250;
    static constexpr double WireClearance = 20;
    static constexpr double WireGrip = 4;

    explicit DesignCanvasRules(QObject* parent = nullptr);

    // Right of the rightmost card by the gap, never left of the first place.
    static QPoint placeNewCard(const QList<int>& rightEdges);
    // Neither above nor left of the canvas's edge margin.
    static QPoint limitDrag(int x, int y);
    // A drop counts as a move only beyond one pixel in some direction.
    static bool isMove(int fromX, int fromY, int toX, int toY);
    // The points of a wire from a source row's right edge to a target row's
    // left edge: three segments when the target lies well to the right,
    // otherwise five passing below the lower card's bottom.
    static QList<QPointF> route(QPointF source, QPointF target, double lowerBottom);
    // Whether a point lies within the grip distance of a drawn wire, so a
    // click or a hover there belongs to the wire.
    static bool touchesRoute(const QList<QPointF>& points, QPointF point);

    Q_INVOKABLE QPoint newCardPosition(const QVariantList& rightEdges) const;
    Q_INVOKABLE QPoint draggedPosition(int x, int y) const { return limitDrag(x, y); }
    Q_INVOKABLE bool droppedAsMove(int fromX, int fromY, int toX, int toY) const
    {
        return isMove(fromX, fromY, toX, toY);
    }
    Q_INVOKABLE QVariantList wirePoints(qreal sourceX, qreal sourceY, qreal targetX, qreal targetY,
                                        qreal lowerBottom) const;
    Q_INVOKABLE bool touchesWire(const QVariantList& points, qreal x, qreal y) const;
    Q_INVOKABLE int canvasExtent(int farEdge) const { return farEdge + CanvasMargin; }
    Q_INVOKABLE int cardWidth(int contentWidth) const { return contentWidth > MinCardWidth ? contentWidth : MinCardWidth; }
};

} // namespace plugin::smart
