#!/usr/bin/env python3
"""Start-up, quit and memory of the gallery (or the start screen) in a window.

    bench/ui/startup.py BUILD/src/weekwise [--runs N] [--screen gallery|start] [-- extra options]

`--screen start` runs the program with no screen option, which opens the start screen, as a
player starts the game.

Without a DISPLAY it starts a private virtual display (Xvfb, 1920x1080) for the runs and
stops it afterwards. Extra options go to the program (`-- --gl` or `-- --software`; without
either, the program picks its renderer as a player's would). The program logs
"First frame shown" right after presenting its first frame; start-up is taken here, from just
before the process starts to the moment that line arrives, so loading the program counts too.
Quit is the time from asking the window to close (SIGTERM, which SDL turns into a quit event)
to the process's exit; peak memory is the process's VmHWM just before it is asked to quit.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def one_run(program, extra, screen):
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        start = time.monotonic()
        which = ["--gallery"] if screen == "gallery" else []
        p = subprocess.Popen([program] + which + ["--data-dir", data] + extra,
                             stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        try:
            for line in p.stderr:
                if "First frame shown" in line:
                    shown = (time.monotonic() - start) * 1000
                    break
            else:
                raise RuntimeError("the program ended without showing a frame")
            time.sleep(0.3)  # let it settle on the still screen
            peak = peak_mib(p.pid)
            asked = time.monotonic()
            p.send_signal(signal.SIGTERM)
            p.stderr.read()
            p.wait(timeout=10)
            quit_ms = (time.monotonic() - asked) * 1000
            return shown, quit_ms, peak
        finally:
            if p.poll() is None:
                p.kill()
                p.wait()


def private_display():
    """Starts Xvfb on a free display number; returns (process, ":N")."""
    for n in range(91, 141):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            x = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1920x1080x24", "-nolisten",
                                  "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    return x, f":{n}"
                time.sleep(0.1)
            x.kill()
            break
    raise RuntimeError("no virtual display could be started")


def main():
    args = sys.argv[1:]
    extra = args[args.index("--") + 1:] if "--" in args else []
    args = args[:args.index("--")] if "--" in args else args
    runs = int(args[args.index("--runs") + 1]) if "--runs" in args else 11
    screen = args[args.index("--screen") + 1] if "--screen" in args else "gallery"
    if screen not in ("gallery", "start"):
        raise SystemExit("--screen takes gallery or start")
    xvfb = None
    if not os.environ.get("DISPLAY"):
        xvfb, os.environ["DISPLAY"] = private_display()
    try:
        one_run(args[0], extra, screen)  # warm the file cache: the figures are of a run before
        results = [one_run(args[0], extra, screen) for _ in range(runs)]
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    for name, i, unit in (("start-up to first frame", 0, "ms"), ("quit to exit", 1, "ms"),
                          ("peak memory", 2, "MiB")):
        values = [r[i] for r in results]
        print(f"{name}: median {statistics.median(values):.1f} {unit} "
              f"(min {min(values):.1f}, max {max(values):.1f}, {runs} runs)")


if __name__ == "__main__":
    main()
