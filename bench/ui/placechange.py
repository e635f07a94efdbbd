#!/usr/bin/env python3
"""The longest gaps between frames shown while the game changes place in a window.

    bench/ui/placechange.py BUILD/src/weekwise [--runs N] [-- extra options]

Plays bench/ui/placechange.drive (Bedroom to Kitchen and back, twice) in a window: a driven
run draws every frame, so any gap between two frames shown over one frame's time is a hitch.
The frame times come from present_times.c, built here with cc and preloaded. Without a
DISPLAY a private Xvfb is started, as bench/ui/startup.py does. Prints, per run, the longest
gap and how many gaps passed 20 ms, then the median of the longest gaps.
"""
import os
import statistics
import subprocess
import sys
import tempfile

from startup import private_display

HERE = os.path.dirname(os.path.abspath(__file__))


def build_shim(folder):
    out = os.path.join(folder, "present_times.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", out,
                    os.path.join(HERE, "present_times.c"), "-ldl"], check=True)
    return out


def one_run(program, extra, shim):
    with tempfile.TemporaryDirectory() as data:
        read, write = os.pipe()
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"),
                   LD_PRELOAD=shim, PRESENT_TIMES_FD=str(write), XDG_DATA_HOME=data)
        p = subprocess.Popen([program, "--place", "Bedroom", "--drive",
                              os.path.join(HERE, "placechange.drive"), "--data-dir", data] + extra,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                             pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as f:
            times = [int(line) for line in f if line.strip()]
        status = p.wait()
    if status != 0:
        raise RuntimeError(f"the drive failed (exit status {status})")
    gaps = [(b - a) / 1e6 for a, b in zip(times, times[1:])]
    return max(gaps), sum(1 for g in gaps if g > 20), len(times)


def main():
    args = sys.argv[1:]
    extra = args[args.index("--") + 1:] if "--" in args else []
    args = args[:args.index("--")] if "--" in args else args
    runs = int(args[args.index("--runs") + 1]) if "--runs" in args else 5
    xvfb = None
    if not os.environ.get("DISPLAY"):
        xvfb, os.environ["DISPLAY"] = private_display()
    try:
        with tempfile.TemporaryDirectory() as folder:
            shim = build_shim(folder)
            longest = []
            for _ in range(runs):
                gap, over, frames = one_run(args[0], extra, shim)
                longest.append(gap)
                print(f"longest gap {gap:.1f} ms, {over} gaps over 20 ms, {frames} frames")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    print(f"longest gap between frames: median {statistics.median(longest):.1f} ms "
          f"(min {min(longest):.1f}, max {max(longest):.1f}, {runs} runs)")


if __name__ == "__main__":
    main()
