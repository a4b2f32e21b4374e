#!/usr/bin/env python3
"""Drives the real program over its assistant server along a robot
programmer's road, one request per user step and none repeated: a new
station, a robot, a torch attached to the robot's tool0, a path of two moves
taught in a generic operation, the program exported to RAPID, the station
saved and closed, and the program quit."""

import argparse
import json
import os
import re
import secrets
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import assist_smoke
from assist_smoke import Client, check, end_program, free_port, quit_program


def station_document(archive):
    try:
        with zipfile.ZipFile(archive) as station:
            return station.read("station.sdf").decode("utf-8", errors="replace")
    except (OSError, KeyError, zipfile.BadZipFile):
        return ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshot", required=True, help="where to copy the grabbed pictures")
    args = parser.parse_args()
    os.makedirs(os.path.dirname(args.screenshot), exist_ok=True)

    root = tempfile.mkdtemp(prefix="assist-road-")
    home = os.path.join(root, "home")
    install = os.path.join(root, "install")
    for folder in (home, install, os.path.join(root, "runtime")):
        os.makedirs(folder, mode=0o700)
    token = secrets.token_hex(16)
    port = free_port()
    environment = dict(os.environ,
                       HOME=home,
                       KORVELLE_LIBRARY=os.path.join(root, "library"),
                       KORVELLE_LOG_DIR=os.path.join(root, "logs"),
                       VANTREL_INSTALL_PATH=install,
                       KORVELLE_ASSIST_TOKEN=token,
                       XDG_RUNTIME_DIR=os.path.join(root, "runtime"),
                       XDG_CONFIG_HOME=os.path.join(home, ".config"))
    environment.pop("QT_QPA_PLATFORM", None)
    # The option as one word, as clients often write it.
    command = [args.program, f"--assist={port}"]
    if os.environ.get("KORVELLE_TEST_OWN_DISPLAY") or not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24"] + command
    program = subprocess.Popen(command, env=environment)
    client = Client(port, token)
    workspace = os.path.normpath(os.path.join(install, "..", "test_output", "temp"))
    archive = os.path.join(workspace, "road.msln")
    # The export settings take only a folder that exists.
    programs = os.path.join(root, "programs")
    os.makedirs(programs, mode=0o700)

    def grab(name):
        status, body = client.request("/grab")
        picture = json.loads(body or b"{}").get("img", "")
        if status == 200 and os.path.isfile(picture):
            shutil.copyfile(picture, args.screenshot.replace(".png", f"_{name}.png"))

    road = (
        ("/create_station", {"name": "road"}),
        ("/import_robot", {"family": "Arm6", "robot": "Arm6-1400"}),
        ("/import_tool", {"tool": "Torch-W22"}),
        # The torch on the robot's tool0: the Layout tree's menu, the robot
        # picked in the tree, the candidate in the attach pane.
        ("/click", {"id": "activityButton", "name": "activityButton_core.layout"}),
        ("/click", {"id": "layoutTreeItem", "text": "Torch-W22_1", "is_left": False}),
        ("/click", {"id": "layoutMenu_attach"}),
        ("/click", {"id": "layoutTreeItem", "text": "Arm6-1400_1"}),
        ("/click", {"id": "attachCandidate", "name": "attachCandidate_tool0"}),
        ("/click", {"id": "attachOkButton"}),
        ("/select_window", {"id": "root"}),
        # A generic operation from the Process tools, and two moves taught into it.
        ("/click", {"id": "menuTabButton", "text": "Process"}),
        ("/click", {"id": "toolBarBtn", "text": "createManualOperation"}),
        ("/click", {"id": "toolActionMenuItem", "text": "Generic Operation"}),
        ("/select_window", {"id": "actionDialog"}),
        ("/click", {"id": "genericOperationCreateButton"}),
        ("/select_window", {"id": "root"}),
        ("/click", {"id": "activityButton", "name": "activityButton_TaskData"}),
        ("/click", {"id": "taskDataTreeItem", "text": "GenericOperation_1", "is_left": False}),
        ("/click_menu", {"id": "operationMenu", "path": ["Teach Instruction"]}),
        ("/select_window", {"id": "actionDialog"}),
        ("/click", {"id": "teachAtLast"}),
        ("/click", {"id": "teachAtLast"}),
        ("grab", "teach"),
        # The task's program in RAPID, into a folder of its own.
        ("/select_window", {"id": "root"}),
        ("/click", {"id": "menuTabButton", "text": "Exporter"}),
        ("/click", {"id": "toolBarBtn", "text": "exportToRAPID"}),
        ("/input", {"id": "exportSavePath", "text": programs}),
        ("grab", "export"),
        ("/click", {"id": "exportOk"}),
        ("/select_window", {"id": "root"}),
        ("/save_station", {}),
        ("/click", {"id": "fileMenuButton"}),
        ("/click", {"id": "fileMenuPane_MenuItem", "text": "Close station"}),
        ("grab", "closed"),
    )

    try:
        deadline = time.monotonic() + 120
        alive = False
        while time.monotonic() < deadline and program.poll() is None:
            try:
                alive = client.request("/alive")[0] == 200
                if alive:
                    break
            except OSError:
                pass
            time.sleep(0.2)
        check(alive, f"the server started with --assist={port} answers /alive")
        if not alive:
            return 1

        for path, request in road:
            if path == "grab":
                grab(request)
                continue
            status, _ = client.request(path, request)
            check(status == 200, f"{path} {request}: 200 (got {status})")
            if status != 200:
                grab("failed")
                return 1

        mod = os.path.join(programs, "rapid.mod")
        text = open(mod, encoding="utf-8").read() if os.path.isfile(mod) else ""
        moves = re.findall(r"^\s*movel (\w+),", text, re.M)
        check(len(moves) == 2, f"{mod} holds the path's two moves (found {moves})")
        check(len(re.findall(r"PERS robtarget (\w+) :=", text)) == 2, "and declares their two targets")

        document = station_document(archive)
        attachment = re.search(r"<attachment id='\d+'>\s*<source_id>(\d+)</source_id>\s*<target_id>(\d+)</target_id>",
                               document)
        check(attachment is not None and re.search(rf"<wrist id='{attachment.group(2)}'>", document) is not None,
              "the saved station holds the torch attached to the robot's tool0")
        check(len(re.findall(r"<instruction id=", document)) == 2, "the saved station holds the two moves")
        check(not os.path.isdir(os.path.join(workspace, "road")), "closing the station put its working folder away")

        quit_program(client, program, root)
    finally:
        end_program(program, root)

    if assist_smoke.failures:
        print(f"{len(assist_smoke.failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
