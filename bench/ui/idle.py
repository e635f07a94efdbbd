#!/usr/bin/env python3
"""Frames shown and CPU used while nobody touches a still screen, for each screen and renderer.

    bench/ui/idle.py BUILD/src/weekwise [--window S] [--settle S] [--screens a,b] [--renderers software,gl]

Each screen is reached by a drive script in a window on a private virtual display (Xvfb,
1920x1080); its last step is `idle`, which leaves the screen to the player's own loop. After
the step before it has passed and a settling time (long enough for the platform's greeting
banner to go, 6 s after start), the measuring window starts: the frames
the program shows on screen (every SDL_RenderPresent, counted by a small preloaded library
built here with cc) and the CPU the process used, as a percentage of one core. A still screen
should show no frame at all and use next to no CPU.

Sound goes to SDL's dummy driver unless SDL_AUDIODRIVER says otherwise. The machine's load
inflates the CPU figures: say under what load they were taken.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# name: (program options, drive steps that reach the screen)
SCREENS = {
    "start": ([], ['until "text:NEW GAME" 10']),
    "start-options": ([], ['until "text:NEW GAME" 10', "tap OptionsButton",
                           'until "text:HOW TO PLAY" 3']),
    "gallery": (["--gallery"], ["wait 1"]),
    "bedroom": (["--place", "Bedroom"], ["until Place/Choice_Bed/ChoiceButton_Bed 10"]),
    "kitchen": (["--place", "Kitchen"], ["until UI/BottomButtons/Travel 10"]),
    # choices that come and go with content's conditions, looked at once a second
    "living-room": (["--place", "LivingRoom"], ["until UI/BottomButtons/Travel 10"]),
    "dialog": (["--place", "Bedroom"], ["until Place/Choice_Bed/ChoiceButton_Bed 10",
                                        "tap Place/Choice_Bed/ChoiceButton_Bed",
                                        'until "text:Take a nap" 5']),
    "options": (["--place", "Bedroom"], ["until UI/TopBar/OptionsButton/Face 10",
                                         "tap UI/TopBar/OptionsButton/Face",
                                         'until "text:SAVE GAME" 3']),
    "phone": (["--place", "Bedroom"], ["until UI/BottomButtons/CellPhoneCall/LaunchPhone 10",
                                       "tap UI/BottomButtons/CellPhoneCall/LaunchPhone",
                                       "wait 2"]),
    "call-reply": (["--place", "Bedroom"], [
        "until Place/Choice_Bed/ChoiceButton_Bed 10", "tap Place/Choice_Bed/ChoiceButton_Bed",
        'until "text:Take a nap" 5', 'tap "text:Take a nap"', "until text:Done 10",
        "tap text:Done", 'until "text:Incoming call" 10',
        "tap UI/BottomButtons/CellPhoneCall/CallButton", "until \"text:Can't wait!\" 5"]),
    "shift-ready": (["--scene", "WorkShift"], ['until "text:START" 10']),
    "shift-pause": (["--scene", "WorkShift"], [
        'until "text:START" 10', 'tap "text:START"', "wait 0.5",
        "tap WorkShiftScene/WorkShift/Minigame/Canvas/Hud/Pause", 'until "text:RESUME" 3']),
    "shift-end": (["--scene", "WorkShift"], [
        'until "text:START" 10', 'tap "text:START"', 'until "text:COLLECT" 100']),
    "feedback": (["--scene", "Feedback"], ["wait 3"]),
}


def build_counter(folder):
    lib = os.path.join(folder, "present_log.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", lib,
                    os.path.join(HERE, "present_log.c"), "-ldl"], check=True)
    return lib


def start_display():
    for n in range(91, 141):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            x = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    return x, f":{n}"
                time.sleep(0.1)
            x.kill()
    raise RuntimeError("no free display for Xvfb")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def measure(program, lib, display, screen, renderer, settle, window):
    options, steps = SCREENS[screen]
    with tempfile.TemporaryDirectory() as data:
        drive = os.path.join(data, "idle.drive")
        with open(drive, "w") as f:
            f.write("\n".join(steps + [f"idle {settle + window + 5}"]) + "\n")
        frames = os.path.join(data, "presents.txt")
        env = dict(os.environ, DISPLAY=display, LD_PRELOAD=lib, WEEKWISE_PRESENT_LOG=frames,
                   SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        p = subprocess.Popen([program, "--data-dir", os.path.join(data, "d"), "--drive", drive,
                              f"--{renderer}"] + options,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
        try:
            reached = 0
            for line in p.stdout:
                if "FAILED" in line:
                    raise RuntimeError(f"{screen}: {line.strip()}")
                reached += 1
                if reached == len(steps):
                    break
            else:
                raise RuntimeError(f"{screen}: the program ended before the screen was reached")
            time.sleep(settle)
            t0, c0 = time.monotonic(), cpu_ticks(p.pid)
            time.sleep(window)
            t1, c1 = time.monotonic(), cpu_ticks(p.pid)
        finally:
            p.kill()
            p.wait()
        with open(frames) as f:
            shown = [float(x) for x in f.read().split()]
        count = sum(1 for t in shown if t0 <= t < t1)
        cpu = 100 * (c1 - c0) / os.sysconf("SC_CLK_TCK") / (t1 - t0)
        return count, cpu


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("program")
    ap.add_argument("--window", type=float, default=10)
    ap.add_argument("--settle", type=float, default=8)
    ap.add_argument("--screens", default=",".join(SCREENS))
    ap.add_argument("--renderers", default="software,gl")
    args = ap.parse_args()
    screens = args.screens.split(",")
    for s in screens:
        if s not in SCREENS:
            sys.exit(f"unknown screen {s} ({', '.join(SCREENS)})")
    with tempfile.TemporaryDirectory() as tools:
        lib = build_counter(tools)
        xvfb, display = (None, os.environ["DISPLAY"]) if os.environ.get("DISPLAY") else start_display()
        try:
            print(f"{'screen':14} {'renderer':9} {'frames':>7} {'cpu %':>7}   over {args.window:g} s")
            for screen in screens:
                for renderer in args.renderers.split(","):
                    count, cpu = measure(args.program, lib, display, screen, renderer,
                                         args.settle, args.window)
                    print(f"{screen:14} {renderer:9} {count:7d} {cpu:7.2f}", flush=True)
        finally:
            if xvfb:
                xvfb.kill()
                xvfb.wait()


if __name__ == "__main__":
    main()
