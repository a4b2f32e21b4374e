#!/usr/bin/env python3
"""Runs the real program with a replay script (--gamma) or an SDK test
library (--sdktest), each run in a display, home and install folder of its
own, and checks its exit code and its messages."""

import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def show_output_if_failed(output, failures_before):
    """Prints the run's output when one of its checks failed: the run's
    folder, which holds it, is removed afterwards."""
    if len(failures) > failures_before:
        print("---- the program's output ----", flush=True)
        print(output, flush=True)
        print("---- end of the program's output ----", flush=True)


def run(program, options, seconds=120, interrupt_once=None):
    """The exit code, the output and the run's folder (removed by the caller).
    A program that does not end by itself is interrupted as soon as its
    output holds `interrupt_once`."""
    root = tempfile.mkdtemp(prefix="program-run-")
    home = os.path.join(root, "home")
    install = os.path.join(root, "install")
    for folder in (home, install, os.path.join(root, "runtime")):
        os.makedirs(folder, mode=0o700)
    environment = dict(os.environ,
                       HOME=home,
                       KORVELLE_LIBRARY=os.path.join(root, "library"),
                       KORVELLE_LOG_DIR=os.path.join(root, "logs"),
                       VANTREL_INSTALL_PATH=install,
                       GAMMARAY_WAIT_TIME="",
                       XDG_RUNTIME_DIR=os.path.join(root, "runtime"),
                       XDG_CONFIG_HOME=os.path.join(home, ".config"))
    environment.pop("QT_QPA_PLATFORM", None)
    environment.pop("KORVELLE_ASSIST_TOKEN", None)
    command = [program] + options
    output = os.path.join(root, "output.txt")
    server, display = start_display()
    environment["DISPLAY"] = display
    environment.pop("XAUTHORITY", None)
    with open(output, "wb") as sink:
        process = subprocess.Popen(command, env=environment, stdout=sink, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            if interrupt_once is not None:
                deadline = time.monotonic() + seconds
                while process.poll() is None and time.monotonic() < deadline and interrupt_once not in read(output):
                    time.sleep(0.05)
                if process.poll() is None:
                    # The program ends its loop on SIGINT.
                    process.send_signal(signal.SIGINT)
            code = process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            code = None
        finally:
            server.terminate()
            server.wait()
    return code, read(output), root


def start_display():
    """An X server of the run's own, and its display name. Started here
    rather than by xvfb-run, whose clean-up of its folder could fail under
    load and then replace the program's exit code with its own (5)."""
    reader, writer = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                              pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writer)
    number = b""
    with os.fdopen(reader, "rb") as pipe:
        while not number.endswith(b"\n"):
            byte = pipe.read(1)
            if not byte:
                break
            number += byte
    if not number.strip().isdigit():
        server.kill()
        server.wait()
        raise RuntimeError("the X server for the run did not start")
    return server, ":" + number.strip().decode()


def read(output):
    with open(output, encoding="utf-8", errors="replace") as text:
        return text.read()


def gamma(args):
    scripts = tempfile.mkdtemp(prefix="gamma-scripts-")
    ok = os.path.join(scripts, "ok.json")
    with open(ok, "w") as script:
        script.write('[{"action": "items"}, {"action": "create_station", "name": "r"},'
                     ' {"action": "save_station"}, {"action": "grab"}, {"action": "quit"}]')
    before = len(failures)
    code, output, root = run(args.program, ["--gamma", ok])
    check(code == 0, f"ok.json: exit 0 (got {code})")
    for index in range(1, 6):
        check(f'[DEBUG] "Action {index} passed"' in output, f"ok.json: action {index} passed")
    check(os.path.isfile(os.path.join(root, "test_output", "temp", "r.msln")), "ok.json: the station r was saved")
    pictures = glob.glob(os.path.join(root, "home", "Pictures", "Screenshots", "*.png"))
    check(len(pictures) == 1, f"ok.json: one screenshot (got {pictures})")
    if pictures:
        os.makedirs(os.path.dirname(args.screenshot), exist_ok=True)
        shutil.copyfile(pictures[0], args.screenshot)
        print(f"picture: {args.screenshot}", flush=True)
    show_output_if_failed(output, before)
    shutil.rmtree(root, ignore_errors=True)

    nope = os.path.join(scripts, "nope.json")
    with open(nope, "w") as script:
        script.write('[{"action": "items"}, {"action": "select_window", "id": "nope"}, {"action": "quit"}]')
    before = len(failures)
    code, output, root = run(args.program, ["--gamma", nope])
    check(code == 1, f"nope.json: exit 1 (got {code})")
    check('[ERROR] "Action 2 faield"' in output, "nope.json: action 2 failed")
    check('"Action 3' not in output, "nope.json: nothing after it played")
    show_output_if_failed(output, before)
    shutil.rmtree(root, ignore_errors=True)

    missing = os.path.join(scripts, "missing.json")
    before = len(failures)
    code, output, root = run(args.program, ["--gamma", missing])
    check(code == 1, f"a missing script: exit 1 (got {code})")
    check(f'[FAIL] "Failed to open replay script: {missing}"' in output, "a missing script: its message")
    show_output_if_failed(output, before)
    shutil.rmtree(root, ignore_errors=True)
    shutil.rmtree(scripts, ignore_errors=True)


def sdktest(args):
    folder = tempfile.mkdtemp(prefix="sdk-libraries-")
    text = os.path.join(folder, "notes.so")
    with open(text, "w") as notes:
        notes.write("not a library\n")
    missing = os.path.join(folder, "missing.so")
    sample = lambda name: os.path.join(args.samples, f"libsdksample_{name}.so")
    runs = (
        ("passing", sample("passing"), 0, "Totals: 4 passed, 0 failed", None),
        ("two failures", sample("failing"), 2, "Totals: 3 passed, 2 failed", None),
        ("a missing file", missing, 1, f"Dll ' \"{missing}\" ' does not exist.", None),
        ("a text file", text, 2, f"Failed to load ' \"{text}\" '", None),
        ("no symbol", sample("no_symbol"), 3, f"Failed to resolve ' \"{sample('no_symbol')}\" ' as a sdktest dll",
         None),
        # No test runs, so nothing ends the program: the user closes it once it said why.
        ("not default-constructible", sample("not_constructible"), 5,
         "Invalid meta type of ' SampleNeedsArgumentTest '", True),
    )
    for what, library, expected, message, interrupt in runs:
        before = len(failures)
        code, output, root = run(args.program, ["--sdktest", library], interrupt_once=message if interrupt else None)
        check(code == expected, f"{what}: exit {expected} (got {code})")
        check(message in output, f"{what}: {message}")
        check("Failed to switch to the Home page" not in output, f"{what}: the Home page was shown")
        show_output_if_failed(output, before)
        shutil.rmtree(root, ignore_errors=True)
    shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=("gamma", "sdktest"))
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshot", help="where to copy the replay's picture")
    parser.add_argument("--samples", help="the folder of the sample test libraries")
    args = parser.parse_args()
    (gamma if args.mode == "gamma" else sdktest)(args)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
