.pragma library

// The turn curve: control points {x, y, leftHandle: {x, y}, rightHandle:
// {x, y}}, handles as offsets from their point; segment i runs from point i
// over point i + its right handle and point i + 1 + its left handle to
// point i + 1.

function copyPoints(points) {
    var result = []
    for (var i = 0; i < points.length; ++i) {
        var p = points[i]
        result.push({ x: Number(p.x), y: Number(p.y),
                      leftHandle: { x: Number(p.leftHandle.x), y: Number(p.leftHandle.y) },
                      rightHandle: { x: Number(p.rightHandle.x), y: Number(p.rightHandle.y) } })
    }
    return result
}

function flatCurve(xMin, xMax) {
    return [{ x: xMin, y: 0, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 1, y: 0 } },
            { x: xMax, y: 0, leftHandle: { x: -1, y: 0 }, rightHandle: { x: 1, y: 0 } }]
}

// The four x (or y) values of segment i.
function segmentValues(points, i, axis) {
    var p0 = points[i], p1 = points[i + 1]
    return [p0[axis], p0[axis] + p0.rightHandle[axis], p1[axis] + p1.leftHandle[axis], p1[axis]]
}

function bezier(v, t) {
    var s = 1 - t
    return s * s * s * v[0] + 3 * s * s * t * v[1] + 3 * s * t * t * v[2] + t * t * t * v[3]
}

function bezierDerivative(v, t) {
    var s = 1 - t
    return 3 * s * s * (v[1] - v[0]) + 6 * s * t * (v[2] - v[1]) + 3 * t * t * (v[3] - v[2])
}

// The parameter at which the segment's x equals x: Newton steps kept in a
// shrinking bracket, bisection where Newton leaves it.
function solveT(xs, x) {
    var span = xs[3] - xs[0]
    var t = Math.abs(span) > 1e-12 ? (x - xs[0]) / span : 0.5
    t = Math.min(1, Math.max(0, t))
    var lo = 0, hi = 1
    for (var round = 0; round < 10; ++round) {
        var xt = bezier(xs, t)
        if (Math.abs(xt - x) < 1e-6)
            return t
        if (xt > x)
            hi = t
        else
            lo = t
        var d = bezierDerivative(xs, t)
        var newton = Math.abs(d) > 1e-6 ? t - (xt - x) / d : NaN
        t = newton >= lo && newton <= hi ? newton : (lo + hi) / 2
        t = Math.min(1, Math.max(0, t))
    }
    return t
}

function coefficients(v) {
    return { a: 3 * (-v[0] + 3 * v[1] - 3 * v[2] + v[3]),
             b: 6 * (v[0] - 2 * v[1] + v[2]),
             c: 3 * (v[1] - v[0]) }
}

// Whether the segment's x never runs backwards.
function isMonotonic(xs) {
    var k = coefficients(xs)
    if (!(k.a > 0))
        return true
    var t = -k.b / (2 * k.a)
    if (t < 0 || t > 1)
        return true
    return k.a * t * t + k.b * t + k.c >= 0
}

// Whether the segment's y stays within [yMin, yMax] between its ends.
function inRange(ys, yMin, yMax) {
    var k = coefficients(ys)
    var within = function(t) { var y = bezier(ys, t); return y >= yMin && y <= yMax }
    if (Math.abs(k.a) < 0.05) {
        if (Math.abs(k.b) < 0.05)
            return true
        var t0 = -k.c / k.b
        if (t0 > 0 && t0 < 1)
            return within(t0)
    }
    var discriminant = k.b * k.b - 4 * k.a * k.c
    if (discriminant <= 0)
        return true
    var root = Math.sqrt(discriminant)
    var roots = [(-k.b + root) / (2 * k.a), (-k.b - root) / (2 * k.a)]
    for (var i = 0; i < roots.length; ++i) {
        if (roots[i] > 0 && roots[i] < 1 && !within(roots[i]))
            return false
    }
    return true
}

function segmentOk(points, i, yMin, yMax, checkX, checkY) {
    if (i < 0 || i + 1 >= points.length)
        return true
    if (checkX && !isMonotonic(segmentValues(points, i, "x")))
        return false
    if (checkY && !inRange(segmentValues(points, i, "y"), yMin, yMax))
        return false
    return true
}

function yOnCurve(points, x) {
    if (points.length === 0)
        return 0
    var first = points[0], last = points[points.length - 1]
    if (x <= first.x)
        return first.y
    if (x >= last.x)
        return last.y
    for (var i = 0; i + 1 < points.length; ++i) {
        if (points[i + 1].x >= x) {
            var t = solveT(segmentValues(points, i, "x"), x)
            return bezier(segmentValues(points, i, "y"), t)
        }
    }
    return last.y
}

function tooClose(points, x, xRange) {
    for (var i = 0; i < points.length; ++i) {
        if (Math.abs(points[i].x - x) < 0.02 * xRange)
            return true
    }
    return false
}

function lerp(a, b, t) {
    return { x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }
}

// The curve with a point added at data x, split with de Casteljau's
// construction so that the curve keeps its shape; null outside the curve.
function withPointAt(points, x) {
    var k = -1
    for (var i = 0; i < points.length; ++i) {
        if (points[i].x > x) {
            k = i
            break
        }
    }
    if (k <= 0)
        return null
    var result = copyPoints(points)
    var p0 = result[k - 1], p1 = result[k]
    var t = solveT(segmentValues(result, k - 1, "x"), x)
    var c0 = { x: p0.x, y: p0.y }
    var c1 = { x: p0.x + p0.rightHandle.x, y: p0.y + p0.rightHandle.y }
    var c2 = { x: p1.x + p1.leftHandle.x, y: p1.y + p1.leftHandle.y }
    var c3 = { x: p1.x, y: p1.y }
    var q0 = lerp(c0, c1, t), q1 = lerp(c1, c2, t), q2 = lerp(c2, c3, t)
    var r0 = lerp(q0, q1, t), r1 = lerp(q1, q2, t)
    var s = lerp(r0, r1, t)
    var left = { x: r0.x - s.x, y: r0.y - s.y }
    var right = { x: r1.x - s.x, y: r1.y - s.y }
    // The shorter handle on both sides keeps the curve within its former range.
    if (Math.abs(left.x) <= Math.abs(right.x))
        right = { x: -left.x, y: -left.y }
    else
        left = { x: -right.x, y: -right.y }
    p0.rightHandle = { x: q0.x - p0.x, y: q0.y - p0.y }
    p0.leftHandle = { x: -p0.rightHandle.x, y: -p0.rightHandle.y }
    p1.leftHandle = { x: q2.x - p1.x, y: q2.y - p1.y }
    p1.rightHandle = { x: -p1.leftHandle.x, y: -p1.leftHandle.y }
    result.splice(k, 0, { x: s.x, y: s.y, leftHandle: left, rightHandle: right })
    return result
}

// The curve with point i moved towards (x, y), as far as the rules allow:
// y within the range, the ends at xMin and xMax, the neighbouring segments
// monotonic in x and within the range in y.
function withPointMoved(points, i, x, y, xMin, xMax, yMin, yMax) {
    var result = copyPoints(points)
    var p = result[i]
    var oldX = p.x, oldY = p.y
    y = Math.min(yMax, Math.max(yMin, y))
    if (i === 0)
        x = xMin
    else if (i === result.length - 1)
        x = xMax
    p.x = x
    if (x < oldX && !segmentOk(result, i - 1, yMin, yMax, true, false))
        p.x = oldX
    else if (x > oldX && !segmentOk(result, i, yMin, yMax, true, false))
        p.x = oldX
    p.y = y
    if (!segmentOk(result, i - 1, yMin, yMax, false, true) || !segmentOk(result, i, yMin, yMax, false, true))
        p.y = oldY
    return result
}

// The curve shifted so that every point's y is its start y + delta; null
// when that would leave the range.
function withCurveShifted(startPoints, delta, yMin, yMax) {
    var result = copyPoints(startPoints)
    for (var i = 0; i < result.length; ++i) {
        result[i].y += delta
        if (result[i].y < yMin || result[i].y > yMax)
            return null
    }
    for (var j = 0; j + 1 < result.length; ++j) {
        if (!segmentOk(result, j, yMin, yMax, false, true))
            return null
    }
    return result
}

// The curve with the handles of point i set from the pointer's offset d
// from the point: side 1 drags the left handle, -1 the right one; the two
// stay opposite.
function withHandleDragged(points, i, side, d, yMin, yMax) {
    var result = copyPoints(points)
    var p = result[i]
    var old = { left: { x: p.leftHandle.x, y: p.leftHandle.y }, right: { x: p.rightHandle.x, y: p.rightHandle.y } }
    var adjacentOk = function(checkX, checkY) {
        return segmentOk(result, i - 1, yMin, yMax, checkX, checkY) && segmentOk(result, i, yMin, yMax, checkX, checkY)
    }
    if (side * d.x <= -0.05) {
        p.leftHandle.x = side * d.x
        p.rightHandle.x = -side * d.x
        if (!adjacentOk(true, false)) {
            p.leftHandle.x = old.left.x
            p.rightHandle.x = old.right.x
        }
    }
    p.leftHandle.y = side * d.y
    p.rightHandle.y = -side * d.y
    if (!adjacentOk(false, true)) {
        p.leftHandle.y = old.left.y
        p.rightHandle.y = old.right.y
    }
    return result
}
