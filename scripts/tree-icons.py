#!/usr/bin/env python3
"""Writes the object-tree icons (src/qmlgui/images/*.svg): one simple 16 x 16
glyph per kind key, and the status variants (a badge in the lower right
corner). Run it again after changing a glyph; the SVG files are committed."""

import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "src" / "qmlgui" / "images"

INK = "#d7dce2"      # outlines, readable on the dark panels
BLUE = "#5aa5e6"
GREEN = "#5cc37a"
ORANGE = "#e8a03c"
RED = "#e05a5a"
VIOLET = "#b58be0"
TEAL = "#4cc2c2"
GREY = "#8b95a3"


def line(x1, y1, x2, y2, color=INK, width=1.2):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{color}" stroke-width="{width}" stroke-linecap="round"/>'


def rect(x, y, w, h, color=INK, fill="none", r=0.8):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" stroke="{color}" stroke-width="1.2"/>'


def circle(cx, cy, r, color=INK, fill="none"):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{color}" stroke-width="1.2"/>'


def path(d, color=INK, fill="none", opacity=1):
    return (f'<path d="{d}" fill="{fill}" fill-opacity="{opacity}" stroke="{color}" stroke-width="1.2" '
            'stroke-linejoin="round" stroke-linecap="round"/>')


def text(x, y, s, color=INK, size=7):
    return (f'<text x="{x}" y="{y}" font-family="sans-serif" font-size="{size}" font-weight="bold" '
            f'fill="{color}" text-anchor="middle">{s}</text>')


def axes():
    return [line(3, 13, 13, 13, RED), line(3, 13, 3, 3, GREEN), line(3, 13, 8, 8, BLUE)]


def arm(color=ORANGE):
    return [rect(2, 12, 6, 2.5, INK), line(5, 12, 5, 7, color, 2), line(5, 7, 11, 4, color, 2),
            circle(5, 7, 1.2, INK, INK), line(11, 4, 13, 6, INK)]


def folder(color=GREY):
    return [path("M2 4.5h4l1.2 1.5H14v7H2z", color)]


def document(color=INK):
    return [path("M4 2h6l3 3v9H4z", color), path("M10 2v3h3", color)]


def move(letter, color):
    return [circle(3.5, 12, 1.5, GREY), path("M5 11 Q8 3 12 5", color), path("M10 3.5l2 1.5-2 1.5", color),
            text(3.5, 6.5, letter, INK, 6)]


def badge(kind):
    """A small status mark in the lower right corner."""
    back = '<circle cx="12" cy="12" r="3.6" fill="#252930"/>'
    if kind == "library":
        return [back, rect(9.6, 9.6, 4.8, 4.8, BLUE, BLUE, 0.6), line(11, 10.8, 11, 13.2, "#252930", 1),
                line(11, 13.2, 13.2, 13.2, "#252930", 1)]
    if kind == "user":
        return [back, circle(12, 10.8, 1.3, GREEN, GREEN), path("M9.6 14.6a2.4 2 0 0 1 4.8 0z", GREEN, GREEN)]
    if kind == "process":
        return [back, circle(12, 12, 2.2, ORANGE), circle(12, 12, 0.7, ORANGE, ORANGE)]
    if kind == "OK":
        return [back, path("M9.8 12l1.6 1.7 2.8-3.2", GREEN)]
    if kind == "notOK":
        return [back, line(10, 10, 14, 14, RED), line(14, 10, 10, 14, RED)]
    raise ValueError(kind)


GLYPHS = {
    "station": [path("M2 13h12", INK), rect(3, 7, 4, 6, BLUE), rect(9, 4, 4, 9, INK), line(2, 13, 14, 13)],
    "manipulator": arm(),
    "device": [rect(2, 10, 12, 3, INK), rect(5, 5, 6, 5, ORANGE), line(8, 5, 8, 2.5, INK)],
    "smart_component": [rect(3, 3, 10, 10, VIOLET), circle(8, 8, 2, VIOLET), line(1.5, 6, 3, 6, VIOLET),
                        line(1.5, 10, 3, 10, VIOLET), line(13, 8, 14.5, 8, VIOLET)],
    "assembly": [rect(2, 7, 6, 6, INK), rect(8, 3, 6, 6, BLUE), rect(7, 9, 5, 4, GREY)],
    "part": [path("M8 2l5.5 3v6L8 14l-5.5-3V5z", INK), path("M2.5 5L8 8l5.5-3M8 8v6", INK)],
    "body": [path("M8 2l5.5 3v6L8 14l-5.5-3V5z", BLUE, BLUE, 0.3)],
    "pointcloud": [circle(x, y, 0.6, TEAL, TEAL) for x, y in
                   ((3, 5), (6, 3), (9, 4), (12, 6), (4, 9), (7, 7), (10, 9), (13, 11), (5, 13), (8, 11), (11, 13))],
    "tool": [rect(6, 2, 4, 4, INK), line(8, 6, 8, 11, ORANGE, 2), path("M5.5 11h5l-2.5 3z", ORANGE)],
    "link": [rect(2, 6, 12, 4, INK, "none", 2), circle(5, 8, 1, ORANGE, ORANGE), circle(11, 8, 1, ORANGE, ORANGE)],
    "frame": axes(),
    "attachment_reference": [path("M6.5 9.5l3-3", INK), path("M7 5l1.5-1.5a2.5 2.5 0 0 1 3.5 3.5L10.5 8.5", BLUE),
                             path("M9 11l-1.5 1.5a2.5 2.5 0 0 1-3.5-3.5L5.5 7.5", BLUE)],
    "task": document() + [line(6, 7, 11, 7), line(6, 9.5, 11, 9.5), line(6, 12, 9, 12)],
    "tooldataGroup": folder() + [line(8, 8, 8, 12, ORANGE, 1.6)],
    "tooldata": [line(8, 2.5, 8, 9, ORANGE, 2), path("M5.5 9h5l-2.5 4z", ORANGE), circle(8, 13.5, 0.9, INK, INK)],
    "speeddataGroup": folder() + [path("M6 12a3 3 0 0 1 6 0", GREEN)],
    "speeddata": [path("M2.5 12a5.5 5.5 0 0 1 11 0", GREEN), line(8, 12, 11, 7.5, INK), circle(8, 12, 1, INK, INK)],
    "wobjGroup": folder() + [line(6, 12, 11, 12, RED), line(6, 12, 6, 8, GREEN)],
    "wobjdata": [rect(2, 9, 12, 4, GREY)] + [line(4, 9, 12, 9, RED), line(4, 9, 4, 2.5, GREEN), line(4, 9, 8, 5, BLUE)],
    "wobjdata_oframe": [line(4, 12, 13, 12, RED), line(4, 12, 4, 3, GREEN), line(4, 12, 9, 7, BLUE),
                        circle(4, 12, 1.6, INK)],
    "path": [path("M2.5 12C5 3 9 14 13.5 4", BLUE), circle(2.5, 12, 1, INK, INK), circle(13.5, 4, 1, INK, INK)],
    "action_inst": [path("M9 2L4 9h4l-1 5 5-7H8z", ORANGE)],
    "controller_system": [rect(3, 2, 10, 12, INK), line(5, 5, 11, 5, GREEN), line(5, 8, 11, 8, GREY),
                          circle(8, 11.5, 1, GREEN, GREEN)],
    "ulvar_home": [path("M2.5 8L8 3l5.5 5M4 7v6h8V7", INK), rect(7, 10, 2, 3, ORANGE, ORANGE, 0.3)],
    "mechanicalunitgroup": [circle(5, 6, 2.5, ORANGE), circle(11, 6, 2.5, ORANGE), rect(3, 10, 10, 3, INK)],
    "mechanicalunitgroupparent": folder() + [circle(6, 10, 1.5, ORANGE), circle(10, 10, 1.5, ORANGE)],
    "mechanicalunitparent": folder() + [circle(8, 10, 2, ORANGE)],
    "mechanicalunit_manipulator": arm(GREEN),
    "mechanicalunit_externalaxis": [rect(2, 10, 12, 3, INK), line(3, 7, 13, 7, GREEN), path("M11 5l2 2-2 2", GREEN),
                                    path("M5 5L3 7l2 2", GREEN)],
    "controller_taskgroup": folder() + [line(6, 9, 11, 9), line(6, 11.5, 10, 11.5)],
    "controller_task": [rect(3, 3, 10, 10, INK), path("M6 6.5l2 1.5-2 1.5", GREEN), line(9, 10, 11, 10, GREEN)],
    "controller_config": [circle(8, 8, 4.5, INK), circle(8, 8, 1.6, ORANGE)] +
                         [line(8 + 4.5 * dx, 8 + 4.5 * dy, 8 + 6 * dx, 8 + 6 * dy, INK, 1.6)
                          for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))],
    "controller_eventlog": document() + [circle(7, 8, 0.8, RED, RED), line(9, 8, 11, 8), circle(7, 11, 0.8, GREEN, GREEN),
                                         line(9, 11, 11, 11)],
    "controller_io": [path("M2 6h6M6 4l2 2-2 2", GREEN), path("M14 10H8M10 8l-2 2 2 2", ORANGE)],
    "ulvar_source": folder(BLUE) + [text(8, 12.5, "U", BLUE, 6)],
    "ulvar_task": document(BLUE) + [text(8.5, 12, "T", BLUE, 6)],
    "ulvar_module": document(BLUE) + [text(8.5, 12, "M", BLUE, 6)],
    "controller_signal": [path("M2 11h3V5h3v6h3V5h3", GREEN)],
    "mechanism": [circle(5, 5, 2, ORANGE), circle(11, 11, 2, ORANGE), line(6.5, 6.5, 9.5, 9.5, INK, 1.6)],
    "joint": [circle(8, 8, 3, ORANGE), circle(8, 8, 1, INK, INK), line(2, 8, 5, 8), line(11, 8, 14, 8)],
    "dependency": [circle(4, 8, 2, ORANGE), circle(12, 8, 2, ORANGE), path("M6 8h4M8.5 6.5L10 8l-1.5 1.5", INK)],
    "view_point": [path("M1.5 8s2.5-4.5 6.5-4.5S14.5 8 14.5 8 12 12.5 8 12.5 1.5 8 1.5 8z", INK), circle(8, 8, 2, BLUE, BLUE)],
    "analogsignal": [path("M2 8c2-6 4-6 6 0s4 6 6 0", TEAL)],
    "digitalsignal": [path("M2 11h3V5h4v6h5", GREEN)],
    "tcp": [circle(8, 8, 4, ORANGE), line(8, 2, 8, 14), line(2, 8, 14, 8)],
    "tcporientation": [path("M3 11a6 6 0 0 1 9-7", ORANGE), path("M10 2.5l2.3 1.5-1.3 2.4", ORANGE), circle(8, 10, 1.2, INK, INK)],
    "tcpposition": [line(3, 8, 13, 8, RED), line(8, 3, 8, 13, GREEN), circle(8, 8, 1.5, ORANGE, ORANGE)],
    "robotconfiguration": arm(GREY) + [text(12, 14.5, "C", BLUE, 6)],
    "operationgroup": folder() + [path("M6 12l2-3 2 3", ORANGE)],
    "process_operation": [path("M3 13V6l5-3 5 3v7", ORANGE), line(3, 13, 13, 13), path("M6 10h4", INK)],
    "processsub_operation": [path("M4 12V7l4-2.5L12 7v5", ORANGE), line(4, 12, 12, 12)],
    "genericoperation": [path("M3 12C6 4 10 4 13 12", ORANGE), circle(3, 12, 1, INK, INK), circle(13, 12, 1, INK, INK)],
    "compound_operation": [rect(2, 3, 7, 6, ORANGE), rect(7, 7, 7, 6, INK)],
    "baseface": [path("M2 11l4-4h8l-4 4z", BLUE, BLUE, 0.3)],
    "sideface": [path("M5 3v8l6 3V6z", BLUE, BLUE, 0.3)],
}

for kind, letter, color in (("movel", "L", BLUE), ("movec", "C", VIOLET), ("movej", "J", GREEN), ("moveabsj", "A", ORANGE)):
    GLYPHS[kind] = move(letter, color)

# key -> the statuses it is drawn with; None is the plain icon.
VARIANTS = {key: [None] for key in GLYPHS}
for key in ("manipulator", "device", "tool", "smart_component"):
    VARIANTS[key].append("library")
for key in ("movel", "movec", "movej", "moveabsj"):
    VARIANTS[key] = ["user", "process"]
VARIANTS["mechanism"] = ["OK", "notOK"]


def svg(elements):
    body = "\n  ".join(elements)
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">\n  {body}\n</svg>\n'


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for key, statuses in VARIANTS.items():
        for status in statuses:
            elements = list(GLYPHS[key]) + (badge(status) if status else [])
            name = key if status is None else f"{key}_{status}"
            (OUT / f"{name}.svg").write_text(svg(elements))


if __name__ == "__main__":
    main()
