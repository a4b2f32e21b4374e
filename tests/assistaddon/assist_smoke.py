#!/usr/bin/env python3
"""Drives the real program over its assistant server as an automation client
does: refusals first, then a station created, saved and grabbed through the
main window, and the program closed by request."""

import argparse
import http.client
import json
import os
import secrets
import shutil
import socket
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def other_address():
    """An address of this computer that is not loopback, if it has one."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("10.255.255.255", 1))
            address = probe.getsockname()[0]
            return None if address.startswith("127.") else address
    except OSError:
        return None


class Client:
    def __init__(self, port, token):
        self.port = port
        self.token = token

    def request(self, path, body=b"{}", method="POST", headers=None, token=True, host=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        all_headers = {"Content-Type": "application/json"}
        if token:
            all_headers["X-Korvelle-Token"] = self.token
        all_headers.update(headers or {})
        if isinstance(body, dict):
            body = json.dumps(body).encode()
        connection.putrequest(method, path, skip_host=host is not None)
        if host is not None:
            connection.putheader("Host", host)
        for key, value in all_headers.items():
            connection.putheader(key, value)
        connection.putheader("Content-Length", str(len(body)))
        connection.endheaders()
        connection.send(body)
        response = connection.getresponse()
        data = response.read()
        connection.close()
        return response.status, data


failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def processes_with(marker):
    """Processes whose environment names our private folder."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == os.getpid():
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if marker.encode() in environ.read():
                    found.append(int(pid))
        except OSError:
            pass
    return found


def quit_program(client, program, root):
    """Asks the program to quit: it answers, ends with 0 and leaves no process."""
    status, _ = client.request("/quit")
    check(status == 200, f"quit: 200 (got {status})")
    try:
        code = program.wait(timeout=10)
        check(code == 0, f"the program exits with 0 (got {code})")
    except subprocess.TimeoutExpired:
        check(False, "the program exits within 10 s")
    time.sleep(0.3)
    left = processes_with(root)
    check(not left, f"no process left (found {left})")


def end_program(program, root):
    """Ends whatever the run left running under its folder and removes the folder."""
    if program.poll() is None:
        program.kill()
        program.wait()
    for pid in processes_with(root):
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    shutil.rmtree(root, ignore_errors=True)


def eventually(condition, timeout=30):
    """Polls, as a loaded machine may take a while to show the result."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.25)
    return True


def log_text(folder):
    text = ""
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else ():
        try:
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as log:
                text += log.read()
        except OSError:
            pass
    return text


def station_holds(sdf, text):
    try:
        with open(sdf, encoding="utf-8", errors="replace") as document:
            return text in document.read()
    except OSError:
        return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshot", required=True, help="where to copy the grabbed picture")
    args = parser.parse_args()
    # A fresh build folder has no pictures folder until some test makes one.
    os.makedirs(os.path.dirname(args.screenshot), exist_ok=True)

    root = tempfile.mkdtemp(prefix="assist-smoke-")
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
                       KORVELLE_LOG_LEVEL="trace",
                       VANTREL_INSTALL_PATH=install,
                       KORVELLE_ASSIST_TOKEN=token,
                       XDG_RUNTIME_DIR=os.path.join(root, "runtime"),
                       XDG_CONFIG_HOME=os.path.join(home, ".config"))
    environment.pop("QT_QPA_PLATFORM", None)
    command = [args.program, "-a", str(port)]
    # A display of its own: windows sharing one take the focus from each other.
    if os.environ.get("KORVELLE_TEST_OWN_DISPLAY") or not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24"] + command
    program = subprocess.Popen(command, env=environment)
    client = Client(port, token)
    workspace = os.path.normpath(os.path.join(install, "..", "test_output", "temp"))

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
        check(alive, "the server answers /alive")
        if not alive:
            return 1

        megabyte_and_one = b"{" + b" " * (1024 * 1024 - 1) + b"}"
        for what, status in (
                ("quit from a web page", client.request("/quit", headers={"Origin": "http://example.com"})[0]),
                ("quit for a foreign host", client.request("/quit", host="example.com")[0]),
                ("quit without the token", client.request("/quit", token=False)[0]),
                ("quit with 1 MiB + 1 of body", client.request("/quit", body=megabyte_and_one)[0]),
                ("GET /alive", client.request("/alive", method="GET", body=b"")[0]),
                ("an unknown route", client.request("/no_such_pattern")[0]),
                ("a body that is not JSON", client.request("/items", body=b"items please")[0])):
            check(status == 405, f"{what}: 405 (got {status})")
        time.sleep(0.5)
        check(program.poll() is None and client.request("/alive")[0] == 200, "the refused quits had no effect")

        address = other_address()
        if address:
            try:
                socket.create_connection((address, port), timeout=3).close()
                check(False, f"nothing is served at {address}")
            except OSError:
                check(True, f"nothing is served at {address}")
        else:
            print("skip no address besides loopback", flush=True)

        status, body = client.request("/items")
        items = json.loads(body or b"{}").get("items")
        check(status == 200 and isinstance(items, list), f"items: 200 with \"items\" (got {status})")
        check({"PushButton": "closeWindowButton", "name": "closeWindowButton"} in (items or []),
              "items lists closeWindowButton")

        status, _ = client.request("/create_station", {"name": "smoke"})
        sdf = os.path.join(workspace, "smoke", "station.sdf")
        archive = os.path.join(workspace, "smoke.msln")
        check(status == 200, f"create_station smoke: 200 (got {status})")
        check(os.path.isfile(sdf), f"{sdf} exists")
        check(os.path.isfile(archive), f"{archive} exists")
        items = json.loads(client.request("/items")[1] or b"{}").get("items") or []
        check({"PushButton": "saveStationButton", "name": "saveStationButton"} in items,
              "items lists saveStationButton once a station is open")

        before = os.stat(archive) if os.path.exists(archive) else None
        # A rewrite is seen by its time once the file system's clock has
        # passed the archive's: a file written now shows when it has.
        probe = os.path.join(root, "clock-probe")
        deadline = time.monotonic() + 3
        while before is not None and time.monotonic() < deadline:
            with open(probe, "w"):
                pass
            if os.stat(probe).st_mtime_ns > before.st_mtime_ns:
                break
            time.sleep(0.01)
        status, _ = client.request("/click", {"id": "saveStationButton"})
        after = os.stat(archive) if os.path.exists(archive) else None
        check(status == 200, f"click saveStationButton: 200 (got {status})")
        check(before is not None and after is not None
              and (after.st_ino != before.st_ino or after.st_mtime_ns != before.st_mtime_ns),
              "saving rewrote the archive")

        # A robot and a tool from the shipped library, through the gallery, the
        # action dialog and the model list; the robot renamed in the Layout tree.
        for path, request in (("/import_robot", {"family": "Arm6", "robot": "Arm6-1400"}),
                              ("/import_tool", {"tool": "Gripper-2F"}),
                              ("/click", {"id": "activityButton", "name": "activityButton_core.layout"}),
                              ("/rename_item", {"id": "layoutTreeItem", "name": "Arm6-1400_1", "new_name": "Welder"}),
                              ("/click", {"id": "saveStationButton"})):
            # The opened pane's rows reach the automation hook in the frames
            # that follow: the rename waits for its row itself.
            status, _ = client.request(path, request)
            check(status == 200, f"{path} {request}: 200 (got {status})")
        items = json.loads(client.request("/items")[1] or b"{}").get("items") or []
        check(any(item.get("name") == "Welder" or item.get("text") == "Welder" for item in items)
              or station_holds(sdf, "Welder"), "the robot is called Welder")
        check(station_holds(sdf, "Gripper-2F"), "the station holds the tool")

        # An empty assembly through the Modeling tab, its tool and its pane.
        status, _ = client.request("/create_assembly", {"name": "Fixtures"})
        check(status == 200, f"create_assembly Fixtures: 200 (got {status})")
        check(eventually(lambda: client.request("/click", {"id": "saveStationButton"})[0] == 200
                         and station_holds(sdf, "Fixtures")), "the station holds the assembly Fixtures")
        # Without a name the pane's own default names the assembly.
        status, _ = client.request("/create_assembly", {})
        check(status == 200, f"create_assembly without a name: 200 (got {status})")
        check(eventually(lambda: client.request("/click", {"id": "saveStationButton"})[0] == 200
                         and station_holds(sdf, "Assembly_1")), "the station holds the assembly Assembly_1")
        status, body = client.request("/grab")
        picture = json.loads(body or b"{}").get("img", "")
        if status == 200 and os.path.isfile(picture):
            shutil.copyfile(picture, args.screenshot.replace(".png", "_import.png"))
        check(status == 200 and os.path.isfile(picture), f"grab after the imports: 200 (got {status})")

        status, _ = client.request("/create_station", {"name": ".."})
        check(status == 405, f"create_station ..: 405 (got {status})")
        check(os.path.isdir(workspace) and os.path.isfile(sdf), "create_station .. touched nothing")

        for tab in ("Modeling", "Home"):
            status, _ = client.request("/click", {"id": "menuTabButton", "text": tab})
            check(status == 200, f"click the {tab} tab: 200 (got {status})")
        status, _ = client.request("/click", {"id": "menuTabButton", "text": "No such group"})
        check(status == 405, f"click a tab that is not there: 405 (got {status})")

        # The same dialog step by step, as a client that drives single controls does.
        steps = (("/click", {"id": "fileMenuPane_MenuItem", "text": "Create new station"}),
                 ("/input", {"id": "stationNameInput", "text": "second"}),
                 ("/input", {"id": "workspacePathInput", "text": workspace}))
        for path, request in steps:
            status, _ = client.request(path, request)
            check(status == 200, f"{path} {request}: 200 (got {status})")
        status, body = client.request("/grab")
        dialog_picture = json.loads(body or b"{}").get("img", "")
        if os.path.isfile(dialog_picture):
            shutil.copyfile(dialog_picture, args.screenshot.replace(".png", "_dialog.png"))
        status, _ = client.request("/click", {"id": "createButton"})
        check(status == 200 and os.path.isfile(os.path.join(workspace, "second", "station.sdf")),
              f"the dialog filled by clicks and input made the station second (got {status})")

        status, body = client.request("/grab")
        picture = json.loads(body or b"{}").get("img", "")
        check(status == 200 and os.path.isfile(picture), f"grab: 200 with a picture (got {status}, {picture})")
        if os.path.isfile(picture):
            with open(picture, "rb") as image:
                check(image.read(8) == b"\x89PNG\r\n\x1a\n", "the picture is a PNG")
            shutil.copyfile(picture, args.screenshot)
            print(f"picture: {args.screenshot}", flush=True)

        # Refused requests leave the station as it was: a name whose files no
        # folder holds, and a body sent in chunks (refused before it is read).
        second = os.path.join(workspace, "second", "station.sdf")
        status, _ = client.request("/create_station", {"name": "n" * 300})
        check(status == 405, f"create_station with a 300-character name: 405 (got {status})")
        items = json.loads(client.request("/items")[1] or b"{}").get("items") or []
        check(os.path.isfile(second)
              and {"PushButton": "saveStationButton", "name": "saveStationButton"} in items,
              "the refused create_station left the station second open")
        check(not any(item.get("name") == "newStationDialog" for item in items),
              "and opened no new-station dialog")
        with socket.create_connection(("127.0.0.1", port), timeout=20) as raw:
            piece = json.dumps({"name": "chunked"}).encode()
            raw.sendall((f"POST /create_station HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                         f"X-Korvelle-Token: {token}\r\nTransfer-Encoding: chunked\r\n\r\n"
                         f"{len(piece):x}\r\n").encode() + piece + b"\r\n0\r\n\r\n")
            answer = raw.recv(64)
        check(answer.startswith(b"HTTP/1.1 405"), f"a chunked create_station: 405 (got {answer[:20]!r})")
        check(not os.path.exists(os.path.join(workspace, "chunked")), "and made no station")

        # A family that the gallery does not show ends the import at its cell,
        # before any later step runs.
        status, _ = client.request("/import_robot", {"family": "No such family", "robot": "none"})
        check(status == 405, f"import_robot of a family not shown: 405 (got {status})")
        check(eventually(lambda: 'failed: StatusCode::OK == ClickGridItem("robotModelGrid", family)'
                         in log_text(os.path.join(root, "logs")), timeout=5),
              "the import stopped at the family's cell")

        # Quit while the new-station dialog is open: one request ends the program.
        status, _ = client.request("/click", {"id": "fileMenuPane_MenuItem", "text": "Create new station"})
        check(status == 200, f"open the new-station dialog: 200 (got {status})")
        status, body = client.request("/grab")
        picture = json.loads(body or b"{}").get("img", "")
        if os.path.isfile(picture):
            shutil.copyfile(picture, args.screenshot.replace(".png", "_before_quit.png"))
        quit_program(client, program, root)
    finally:
        end_program(program, root)

    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
