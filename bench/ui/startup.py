#!/usr/bin/env python3
"""Start-up, quit and memory of the gallery, the start screen or the Bedroom in a window.

    bench/ui/startup.py BUILD/src/weekwise [--runs N] [--screen gallery|start|bedroom|all]
                        [--no-peer] [-- extra options]

`--screen start` runs the program with no screen option, which opens the start screen, as a
player starts the game; `bedroom` starts a new week there (`--place Bedroom`); `all` measures
the three one after another.

Optional comparison: when LOVE (`love`, Debian's package `love`) is on PATH, every run of the
game is paired with a run of the still screen in bench/ui/love-still, one right after the
other under the same load, and the figures end with the game's time as a multiple of the
peer's (the median of the per-pair ratios). `--no-peer` leaves it out. Without `love` the
figures are the game's alone.

Without a DISPLAY it starts a private virtual display (Xvfb, 1920x1080) for the runs and
stops it afterwards. Extra options go to the program (`-- --gl` or `-- --software`; without
either, the program picks its renderer as a player's would). The program logs
"First frame shown" right after presenting its first frame; start-up is taken here, from just
before the process starts to the moment that line arrives, so loading the program counts too.
Quit is the time from asking the window to close (SIGTERM, which SDL turns into a quit event)
to the process's exit; peak memory is the process's VmHWM just before it is asked to quit.
"""
import os
import re
import shutil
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


SCREENS = {"gallery": ["--gallery"], "start": [], "bedroom": ["--place", "Bedroom"]}
PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "love-still")


def game_command(program, extra, screen, data):
    return [program] + SCREENS[screen] + ["--data-dir", data] + extra


def peer_command(program, extra, screen, data):
    return ["love", PEER]


def one_run(command, program, extra, screen):
    with tempfile.TemporaryDirectory() as data:
        # No sound card for either: SDL's dummy driver for the game, OpenAL's null one for LOVE.
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"),
                   ALSOFT_DRIVERS="null", XDG_DATA_HOME=data)
        start = time.monotonic()
        p = subprocess.Popen(command(program, extra, screen, data),
                             stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        try:
            for line in p.stderr:
                if "First frame shown" in line:
                    shown = (time.monotonic() - start) * 1000
                    own = re.search(r"First frame shown (\d+) ms", line)
                    own = float(own.group(1)) if own else float("nan")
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
            return shown, quit_ms, peak, own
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


def report(label, results, runs):
    for name, i, unit in (("start-up to first frame", 0, "ms"), ("quit to exit", 1, "ms"),
                          ("peak memory", 2, "MiB"), ("its own \"First frame shown\"", 3, "ms")):
        values = [r[i] for r in results]
        print(f"{label}{name}: median {statistics.median(values):.1f} {unit} "
              f"(min {min(values):.1f}, max {max(values):.1f}, {runs} runs)")


def measure(program, extra, screen, runs, paired):
    # A run of each first warms the file cache: the figures are of a run before.
    one_run(game_command, program, extra, screen)
    if paired:
        one_run(peer_command, program, extra, screen)
    game, peer = [], []
    for _ in range(runs):
        game.append(one_run(game_command, program, extra, screen))
        if paired:
            peer.append(one_run(peer_command, program, extra, screen))
    print(f"{screen}:")
    report("  ", game, runs)
    if not paired:
        return
    report("  LOVE still screen, ", peer, runs)
    # Start, first frame and quit as one process's whole life, pair by pair.
    ratios = [(g[0] + g[1]) / (p[0] + p[1]) for g, p in zip(game, peer)]
    print(f"  start, first frame, quit against LOVE: median {statistics.median(ratios):.2f}x "
          f"(min {min(ratios):.2f}x, max {max(ratios):.2f}x, {runs} pairs)")


def main():
    args = sys.argv[1:]
    extra = args[args.index("--") + 1:] if "--" in args else []
    args = args[:args.index("--")] if "--" in args else args
    runs = int(args[args.index("--runs") + 1]) if "--runs" in args else 11
    screen = args[args.index("--screen") + 1] if "--screen" in args else "gallery"
    if screen not in list(SCREENS) + ["all"]:
        raise SystemExit("--screen takes gallery, start, bedroom or all")
    paired = "--no-peer" not in args and shutil.which("love") is not None
    xvfb = None
    if not os.environ.get("DISPLAY"):
        xvfb, os.environ["DISPLAY"] = private_display()
    try:
        for one in list(SCREENS) if screen == "all" else [screen]:
            measure(args[0], extra, one, runs, paired)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
