// Paging of the signal chart's time axis: the view shows pages of
// `range` seconds; `count` whole ranges have been paged past.

// The page count once `time` is reached while following live data. A
// tick that lands at or past the boundary pages: ticks rarely hit it
// exactly.
function livePage(time, range, count) {
    if (!(range > 0))
        return count
    while (time >= (2 + count) * range)
        ++count
    return count
}

// The page count for `time` when the whole run is shown at once.
function staticPage(time, range, count) {
    if (!(range > 0) || time < 2 * range)
        return count
    return Math.floor((time - range) / range)
}

// The shift in seconds within the page that keeps `time` at the right edge.
function shift(time, range, count, offset) {
    return time > range ? time - (1 + count) * range : offset
}

// The Y ticks drawn, top first, for `steps` steps of `stepPx` pixels: a tick
// closer than `gap` pixels to the last one drawn is skipped.
function yTicks(steps, stepPx, gap) {
    const drawn = []
    let lastY = -1e9
    for (let j = 0; j <= steps; ++j) {
        const y = j * stepPx
        if (y - lastY < gap)
            continue
        lastY = y
        drawn.push(j)
    }
    return drawn
}
