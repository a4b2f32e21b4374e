#!/usr/bin/env python3
"""Writes the tool-bar icons of the built-in tool table
(src/qmlgui/tools/<prefix>/*.svg, served as "qrc:/<prefix>/<name>"): one
simple 24 x 24 glyph per icon. Run it again after changing a glyph; the SVG
files are committed."""

import importlib.util
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "src" / "qmlgui" / "tools"

# The colours and drawing helpers of the object-tree icons.
_spec = importlib.util.spec_from_file_location("tree_icons", pathlib.Path(__file__).with_name("tree-icons.py"))
_tree = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_tree)
INK, BLUE, GREEN, ORANGE, RED, VIOLET, TEAL, GREY = (_tree.INK, _tree.BLUE, _tree.GREEN, _tree.ORANGE, _tree.RED,
                                                     _tree.VIOLET, _tree.TEAL, _tree.GREY)
line, rect, circle, path, text = _tree.line, _tree.rect, _tree.circle, _tree.path, _tree.text


def arm(c=ORANGE):
    return [rect(3, 18, 9, 3.5, INK), line(7.5, 18, 7.5, 10, c, 3), line(7.5, 10, 16, 5, c, 3),
            circle(7.5, 10, 1.8, INK, INK), line(16, 5, 19, 8, INK)]


def gripper(c=TEAL):
    return [line(12, 3, 12, 9, c, 2.5), rect(6, 9, 12, 4, c), line(7, 13, 7, 20, c, 2), line(17, 13, 17, 20, c, 2)]


def box(c=BLUE):
    return [path("M4 8l8-4 8 4v9l-8 4-8-4z", c), path("M4 8l8 4 8-4M12 12v9", c)]


def badge_down(c=GREEN):
    # An arrow into the lower right corner: brought in from a library.
    return [path("M18 12v8M15 17l3 3 3-3", c)]


def badge_plus(c=GREEN):
    return [circle(18, 18, 4.2, c, "#1f2329"), line(18, 15.8, 18, 20.2, c), line(15.8, 18, 20.2, 18, c)]


def axes():
    return [line(5, 19, 19, 19, RED), line(5, 19, 5, 5, GREEN), line(5, 19, 12, 12, BLUE)]


def document(c=INK):
    return [path("M6 3h9l4 4v14H6z", c), path("M15 3v4h4", c)]


def cube_face(face):
    # A view cube with the viewed face filled.
    faces = {
        "front": "M5 10h10v10H5z", "back": "M9 6h10v10H9z", "left": "M5 10l4-4v10l-4 4z",
        "right": "M15 10l4-4v10l-4 4z", "top": "M5 10l4-4h10l-4 4z", "bottom": "M5 20l4-4h10l-4 4z",
    }
    parts = [path("M5 10h10v10H5z M5 10l4-4h10v10l-4 4 M15 10l4-4", GREY)]
    if face in faces:
        parts.insert(0, path(faces[face], BLUE, BLUE, 0.6))
    return parts


def camera(c=INK):
    return [rect(3, 8, 13, 10, c), path("M16 11l5-3v10l-5-3z", c)]


def play(c=GREEN):
    return [path("M7 4l12 8-12 8z", c, c, 0.35)]


def chart(c=TEAL):
    return [line(4, 20, 20, 20, INK), line(4, 20, 4, 4, INK), path("M5 16l4-5 4 3 6-8", c)]


def wave(c=ORANGE):
    return [path("M3 14h3v-6h4v6h4v-6h4v6h3", c)]


def exporter(letter, c):
    return document() + [text(12.5, 18, letter, c, 9)]


ICONS = {
    "images/robots_library.svg": arm() + badge_down(),
    "images/tools_library.svg": gripper() + badge_down(),
    "images/devices_library.svg": box(VIOLET) + badge_down(),
    "images/import.svg": [path("M4 14v6h16v-6", INK), path("M12 3v12M8 11l4 4 4-4", GREEN)],
    "images/geometry.svg": box() + [circle(18, 6, 3, ORANGE)],
    "images/import_pointcloud.svg": [circle(x, y, 0.9, TEAL, TEAL) for x, y in
                                     [(5, 8), (8, 5), (11, 9), (14, 6), (7, 12), (10, 14), (13, 12), (16, 10),
                                      (6, 16), (12, 17)]] + badge_down(),
    "images/homemenu_frame.svg": axes(),
    "images/create_workobject.svg": [path("M3 16l9-4 9 4-9 4z", GREY)] + axes()[1:2] + [line(5, 19, 12, 15, BLUE)],
    "images/create_tooldata.svg": gripper() + badge_plus(),
    "images/create_speeddata.svg": [path("M4 17a8 8 0 0 1 16 0", INK), line(12, 17, 17, 10, ORANGE, 2)] + badge_plus(),
    "images/synchronization.svg": [path("M5 10a7 7 0 0 1 13-3M19 14a7 7 0 0 1-13 3", BLUE),
                                   path("M18 3v4h-4M6 21v-4h4", BLUE)],
    "images/generic_operation.svg": [rect(4, 4, 16, 16, INK), line(8, 9, 16, 9), line(8, 13, 16, 13),
                                     line(8, 17, 13, 17)],
    "images/create_surface_coverage.svg": [path("M4 18l5-12h11l-5 12z", GREY, BLUE, 0.3),
                                           path("M8 15h8M9.5 11.5h8M11 8h8", ORANGE)],
    "images/create_curve_mfg.svg": [path("M3 18c5-14 13 4 18-12", ORANGE), circle(3, 18, 1.5, INK, INK)],
    "images/face_boundary.svg": [path("M4 18l5-12h11l-5 12z", ORANGE), path("M8 15l3-7h5l-3 7z", GREY, BLUE, 0.3)],
    "images/contour_offsets.svg": [rect(3, 3, 18, 18, ORANGE, r=4), rect(7, 7, 10, 10, ORANGE, r=2.5),
                                   circle(12, 12, 1.4, INK, INK)],
    "process/create_curve_offset_operation.svg": [path("M3 16c5-10 13 2 18-8", INK), path("M3 21c5-10 13 2 18-8", ORANGE)],
    "process/layered_additive.svg": [rect(5, 16, 14, 3, ORANGE, r=0.6), rect(6, 12, 12, 3, ORANGE, r=0.6),
                                     rect(7, 8, 10, 3, ORANGE, r=0.6), line(12, 2, 12, 6, INK, 2)],
    "images/interpolate.svg": [path("M3 18l4-8 4 6 4-10 6 8", GREY), path("M3 16c4-8 8 2 18-6", GREEN)],
    "exporter/rapidexport.svg": exporter("R", ORANGE),
    "exporter/kukaexport.svg": exporter("K", BLUE),
    "exporter/gskexport.svg": exporter("G", GREEN),
    "exporter/fanucexport.svg": exporter("F", RED),
    "exporter/ulvarexport.svg": exporter("U", VIOLET),
    "images/display_style.svg": [circle(12, 12, 8, INK), path("M12 4a8 8 0 0 1 0 16z", BLUE, BLUE, 0.6)],
    "graphics/edit_object_style.svg": [circle(10, 12, 7, INK), path("M14 20l7-7-2-2-7 7-1 3z", ORANGE)],
    "images/visibilities.svg": [path("M2 12c5-8 15-8 20 0c-5 8-15 8-20 0z", INK), circle(12, 12, 3, BLUE, BLUE)],
    "images/graphics_statistics.svg": [rect(4, 13, 4, 7, BLUE, r=0.5), rect(10, 8, 4, 12, GREEN, r=0.5),
                                       rect(16, 4, 4, 16, ORANGE, r=0.5)],
    "images/graphics_view_all.svg": [path("M3 8V3h5M16 3h5v5M21 16v5h-5M8 21H3v-5", INK)] + [rect(8, 8, 8, 8, BLUE)],
    "images/graphics_view_center.svg": [circle(12, 12, 7, INK), line(12, 2, 12, 7, BLUE), line(12, 17, 12, 22, BLUE),
                                        line(2, 12, 7, 12, BLUE), line(17, 12, 22, 12, BLUE)],
    "images/graphics_isometric_view.svg": [path("M12 3l8 4.5v9L12 21l-8-4.5v-9z", INK),
                                           path("M12 3l8 4.5-8 4.5-8-4.5z", BLUE, BLUE, 0.5), line(12, 12, 12, 21)],
    "images/graphics_front_view.svg": cube_face("front"),
    "images/graphics_back_view.svg": cube_face("back"),
    "images/graphics_left_view.svg": cube_face("left"),
    "images/graphics_right_view.svg": cube_face("right"),
    "images/graphics_top_view.svg": cube_face("top"),
    "images/graphics_bottom_view.svg": cube_face("bottom"),
    "images/create_viewpoint.svg": camera() + badge_plus(),
    "images/moveto_viewpoint.svg": camera() + [path("M18 19h-6M15 16l3 3-3 3", GREEN)],
    "images/update_viewpoint.svg": camera() + [path("M14 20a4 4 0 1 0 4-4", GREEN), path("M18 14v2.5h-2.5", GREEN)],
    "images/graphics_setup.svg": [circle(12, 12, 3.5, INK), path(
        "M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1L7 17M17 7l2.1-2.1", INK)],
    "images/light_setup.svg": [path("M8 14a6 6 0 1 1 8 0c-1 1-1.5 2-1.5 3h-5c0-1-.5-2-1.5-3z", ORANGE),
                               line(10, 20, 14, 20)],
    "images/ulvar_save.svg": [path("M4 4h13l3 3v13H4z", INK), rect(8, 4, 7, 5, BLUE, r=0.5), rect(7, 13, 10, 7, INK, r=0.5)],
    "images/menu_assembly.svg": box(BLUE) + [rect(14, 2, 7, 7, ORANGE, r=0.8)],
    "images/create_part.svg": box(BLUE) + badge_plus(),
    "images/solid.svg": box(ORANGE),
    "images/surface.svg": [path("M3 17c4-3 6 2 10-1s5-8 8-9v7c-3 1-4 6-8 9s-6-2-10 1z", BLUE, BLUE, 0.3)],
    "images/curve.svg": [path("M3 19c3-12 8-12 9-6s6 6 9-8", ORANGE)],
    "images/advcurve.svg": [path("M3 19c3-12 8-12 9-6s6 6 9-8", ORANGE), circle(3, 19, 1.5, INK, INK),
                            circle(12, 13, 1.5, INK, INK), circle(21, 5, 1.5, INK, INK)],
    "images/boolean_operation.svg": [circle(9, 12, 6, BLUE), circle(15, 12, 6, ORANGE)],
    "images/createpoint.svg": [line(12, 4, 12, 20, GREY), line(4, 12, 20, 12, GREY), circle(12, 12, 2.5, ORANGE, ORANGE)],
    "images/create_chamfer.svg": [path("M4 20V9l5-5h11", INK), line(4, 9, 9, 4, ORANGE, 2.5)],
    "images/create_fillet.svg": [path("M4 20V11a7 7 0 0 1 7-7h9", INK), path("M4 11a7 7 0 0 1 7-7", ORANGE, "none")],
    "images/extract_faces.svg": box(GREY) + [path("M14 14l6-3v7l-6 3z", ORANGE, ORANGE, 0.4)],
    "images/smart.svg": [rect(4, 4, 16, 16, VIOLET, r=3), path("M9 9h6v6H9z", INK), line(12, 4, 12, 9, INK),
                         line(12, 15, 12, 20, INK), line(4, 12, 9, 12, INK), line(15, 12, 20, 12, INK)],
    "images/create_mechanism.svg": [circle(7, 17, 3, INK), circle(17, 7, 3, INK), line(9, 15, 15, 9, ORANGE, 2.5)],
    "images/create_tool.svg": gripper() + [rect(15, 15, 6, 6, ORANGE, r=0.5)],
    "images/measure.svg": [path("M3 15l12-12 6 6-12 12z", ORANGE), path("M7 11l2 2M10 8l2 2M13 5l2 2", ORANGE)],
    "images/start_simulation.svg": play(),
    "images/resume_simulation.svg": [line(5, 4, 5, 20, GREEN, 2.5)] + [path("M9 4l11 8-11 8z", GREEN, GREEN, 0.35)],
    "images/pause_simulation.svg": [rect(6, 4, 4, 16, ORANGE, ORANGE, 0.5), rect(14, 4, 4, 16, ORANGE, ORANGE, 0.5)],
    "images/step_simulation.svg": [path("M5 4l10 8-10 8z", BLUE, BLUE, 0.35), line(18, 4, 18, 20, BLUE, 2.5)],
    "images/stop_simulation.svg": [rect(5, 5, 14, 14, RED, RED, 1)],
    "images/restore_simulation.svg": [path("M5 12a7 7 0 1 0 2-5", BLUE), path("M4 4v4h4", BLUE)],
    "images/save_current_state.svg": [path("M4 4h13l3 3v13H4z", INK), circle(12, 14, 3, GREEN)],
    "images/load_state.svg": [path("M4 4h13l3 3v13H4z", INK), path("M12 9v8M9 14l3 3 3-3", GREEN)],
    "images/simulation_setting.svg": play(GREY) + [circle(17, 17, 3, ORANGE), path("M17 12v2M17 20v2M12 17h2M20 17h2", ORANGE)],
    "images/station_logic.svg": [rect(3, 4, 7, 5, VIOLET, r=1), rect(14, 15, 7, 5, VIOLET, r=1),
                                 path("M10 6.5h4v11h0", INK), line(14, 17.5, 12, 17.5, INK)],
    "images/io_simulator.svg": [rect(4, 6, 16, 12, INK, r=2), circle(9, 12, 2, GREEN, GREEN), circle(15, 12, 2, RED)],
    "images/signal_analyzer.svg": chart(),
    "images/signal_setup.svg": wave() + [circle(17, 18, 3, INK), line(17, 15, 17, 16.2), line(17, 19.8, 17, 21)],
    "images/tcp_trace.svg": [path("M3 20c4-2 5-10 9-10s5 6 9 2", ORANGE), circle(21, 12, 1.8, INK, INK)],
}


def main():
    for name, parts in ICONS.items():
        target = OUT / name
        target.parent.mkdir(parents=True, exist_ok=True)
        body = "\n  ".join(parts)
        target.write_text('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n  '
                          + body + "\n</svg>\n")


if __name__ == "__main__":
    main()
