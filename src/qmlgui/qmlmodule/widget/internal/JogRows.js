.pragma library

// What the jog panels' rows ask of their joint model. Row i is slider
// i + 1, which the model maps to the mechanism's (i + 1)-th active joint,
// whatever index that joint carries; a refused value puts the row back at
// the last accepted one.

// A bound the model does not give reads as 0.
function entry(list, i) { return (list && i < list.length) ? list[i] : 0.0 }

// A drag step: held inside the sub-range, jogged at once, never recorded.
function move(model, row, i, v) {
    const lo = entry(model.variableLimits, 2 * i)
    const hi = entry(model.variableLimits, 2 * i + 1)
    if (v < lo)
        v = lo
    else if (v > hi)
        v = hi
    if (!model.setJointValue(i + 1, v)) {
        row.value = row.lastPos
        return
    }
    row.lastPos = v
    row.value = v
}

// A box entry: a whole jog from the joint's current value, unclamped (the
// box already holds it within the joint's travel).
function commit(model, row, i, v, useCommand) {
    model.initJogging(entry(model.values, i))
    if (!model.setJointValue(i + 1, v)) {
        row.value = row.lastPos
        return
    }
    row.lastPos = v
    if (useCommand)
        model.setJointValueWithCmd(i + 1, v)
}
