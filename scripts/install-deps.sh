#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: when
# everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build ccache g++ pkg-config lld
  # tests, benchmarks and the display for tests that draw
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri
  # Qt 6
  qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-declarative-private-dev qt6-tools-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qtqml-models qml6-module-qttest
  # the file and folder dialogs of the Qt Quick dialogs (station open, save as, new)
  qml6-module-qt-labs-folderlistmodel
  # the documents folder for the folder dialogs (QtCore's StandardPaths)
  qml6-module-qtcore
  # whether the X display composites (the dialogs' clear shadow margin)
  libxcb1-dev
  # common library
  libminizip-dev zlib1g-dev libsqlite3-dev
  # crash handler with source lines
  libbackward-cpp-dev libdw-dev
  # maths and documents
  libeigen3-dev libpugixml-dev
  # OpenCASCADE: body shapes of the layout and the geometry toolkit (its CMake targets link TBB;
  # the visualization package carries NCollection_AliasedArray.hxx, which BRep_Builder.hxx needs)
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev libocct-visualization-dev libtbb-dev
  # the names of body verdicts kept between openings (SHA-256 of the shape file)
  libssl-dev
  # point clouds: PCD/PLY readers and writer, normal estimation (OpenMP via libgomp from g++)
  libpcl-dev
  # CAD import: STEP and IGES readers and the XCAF documents with names and colours
  libocct-data-exchange-dev libocct-ocaf-dev
  # kinematic world: joint-coupling formulas
  libmuparser-dev
  # the robot language benchmark's peer (bench/ulvar-vs-lua.sh)
  lua5.4
  # CAM kernel: halfedge meshes; the graph of order constraints between cuts
  libopenmesh-dev libboost-graph-dev
  # kinematics and motion benchmarks: the solvers they measure beside (linked into them only)
  liborocos-kdl-dev
  # the 3D view: OGRE with its OpenGL 3+ render system; DejaVu Sans for the text
  # meshes and as the one font every window and its tests draw with
  libogre-1.12-dev fonts-dejavu-core
  # the Chinese catalogues' glyphs, which DejaVu lacks (else they draw as boxes)
  fonts-wqy-microhei
  # the code editor's margin marker images
  qt6-svg-dev
  # the widget module: its tests, shadows, shapes, models, SVG images and translation catalogue
  qml6-module-qt5compat-graphicaleffects qml6-module-qtquick-shapes qml6-module-qt-labs-qmlmodels
  libqt6svg6 qt6-l10n-tools
  # the reference of the point-to-mesh distance benchmark (AABB tree)
  libcgal-dev
  # CAM kernel: polygon offsetting and unions of mesh outlines
  libpolyclipping-dev
  # unpacks the text-editing engine's source package (see fetch_editor_engine)
  dpkg-dev
  # the boundary benchmark's STEP input (its Idf library models)
  freecad-common
  # the reference of the sphere-triangle contact benchmark; exact triangle tests behind MuJoCo's hulls
  libfcl-dev
  # the collision model of the station's bodies
  libmujoco-dev
  # the offset benchmark's peer (distance field and iso-surface) and one of
  # its test meshes (bad-stl-tardis.stl, 7 MB)
  libopenvdb-dev openscad-testing-data
  # the line chart benchmark's peer (the charts' line series fed by append)
  qml6-module-qtcharts qt6-charts-dev
  # the exporter's tests read KRL programs with vim's syntax file (syntax/krl.vim)
  vim
  # the home plug-in's tests stand in for the web model library with a local HTTP server
  libcpp-httplib-dev
  # the assistant's server; its smoke test is an HTTP client in Python
  python3
  # the cone benchmark's instruction and branch-miss counts (callgrind)
  valgrind
  # the sanitizer run's own session bus (dbus-run-session, scripts/sanitize.sh)
  dbus-daemon
  # a comma-decimal locale (de_DE.UTF-8, generated below) for the tests that
  # check readers and writers do not follow the user's locale
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The comma-decimal locale of the locale tests: generated once, when missing.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  if ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi

# The code editor's text engine (Scintilla 5.3.3 with Lexilla 5.2.2) has no
# development package: Debian ships it inside the scite source package. Its
# source is unpacked into a cache outside the repository, where CMake's
# KORVELLE_SCITE_DIR (same default) finds it and builds the engine's core.
fetch_editor_engine() {
  local cache=${KORVELLE_SCITE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/korvelle/scite}
  [ -f "$cache/src/scintilla/src/Editor.cxx" ] && [ -f "$cache/src/lexilla/lexlib/DefaultLexer.cxx" ] && return 0
  if ! apt-get source --download-only --print-uris scite >/dev/null 2>&1; then
    local list=/etc/apt/sources.list.d/korvelle-src.sources
    echo "Adding Debian source packages ($list)"
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      "${sudo_cmd[@]}" tee "$list" >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  local work
  work=$(mktemp -d)
  chmod 755 "$work" # apt downloads as its own user
  (cd "$work" && apt-get source --download-only -qq scite=5.3.3-1 &&
    dpkg-source -x scite_5.3.3-1.dsc src >/dev/null)
  mkdir -p "$cache"
  rm -rf "$cache/src"
  mv "$work/src" "$cache/src"
  rm -rf "$work"
}
fetch_editor_engine
