#!/usr/bin/env python3
"""Start-up time of the gallery: from starting the process to its first presented frame.

    bench/ui/startup.py BUILD/src/weekwise [--runs N] [-- extra options]

Needs a display (run under xvfb-run or idle-cpu's kind of virtual display). The program logs
"First frame shown" right after presenting its first frame; the time is taken here, from just
before the process starts to the moment that line arrives, so loading the program counts too.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def one_run(program, extra):
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        start = time.monotonic()
        p = subprocess.Popen([program, "--gallery", "--data-dir", data] + extra,
                             stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        try:
            for line in p.stderr:
                if "First frame shown" in line:
                    return (time.monotonic() - start) * 1000
            raise RuntimeError("the program ended without showing a frame")
        finally:
            p.kill()
            p.wait()


def main():
    args = sys.argv[1:]
    extra = args[args.index("--") + 1:] if "--" in args else []
    args = args[:args.index("--")] if "--" in args else args
    runs = int(args[args.index("--runs") + 1]) if "--runs" in args else 11
    times = [one_run(args[0], extra) for _ in range(runs)]
    print(f"start-up to first frame: median {statistics.median(times):.0f} ms "
          f"(min {min(times):.0f}, max {max(times):.0f}, {runs} runs)")


if __name__ == "__main__":
    main()
