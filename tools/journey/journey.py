#!/usr/bin/env python3
"""A first-time player's journey through the real game, driven from outside the process.

Starts the built game under an X display (Xvfb) on a fresh copy of the data folder and plays it
with real X events sent by xdotool (key down / key up, mouse moves and clicks into the window),
taking a screenshot of the whole screen at every step into the output folder:

    splash -> title menu -> Play -> the Prologue's drop -> a run into the deadly pit (a death, the
    respawn at the checkpoint before it) -> quit; then Level 1 (started with --scene, as the Prologue
    is not finished by this script): a fall into the chasm (a death at its spikes, the respawn at the
    checkpoint before it), Ctrl+R (a respawn), quit.

The game's console output tells the script when a scene changes ("Preparing Demo scene."), so a
death is seen the way the game reports it. Usage:

    DISPLAY=:11 python3 tools/journey/journey.py [--game build/oremba] [--out /tmp/journey]

Needs xdotool and ImageMagick's import (Debian packages xdotool and imagemagick).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Game:
    """One run of the game in a scratch folder holding a fresh copy of data/."""

    def __init__(self, binary, folder, args):
        self.log = []
        env = dict(os.environ)
        env.setdefault("ALSOFT_DRIVERS", "null")
        self.process = subprocess.Popen([binary, "--windowed", "--size", "960x540"] + args, cwd=folder,
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.window = None
        for _ in range(100):
            found = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid)], capture_output=True,
                                   text=True).stdout.split()
            if found:
                self.window = found[-1]
                break
            time.sleep(0.1)
        if not self.window:
            raise RuntimeError("the game's window did not open")
        subprocess.run(["xdotool", "windowactivate", "--sync", self.window], capture_output=True)
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], capture_output=True)

    def _read(self):
        for line in self.process.stdout:
            self.log.append(line.rstrip("\n"))

    def scenes(self):
        return sum(1 for line in self.log if "Preparing Demo scene." in line)

    def wait_scenes(self, count, timeout):
        end = time.time() + timeout
        while time.time() < end:
            if self.scenes() >= count:
                return True
            time.sleep(0.05)
        return False

    def key_down(self, key):
        subprocess.run(["xdotool", "keydown", "--window", self.window, key])

    def key_up(self, key):
        subprocess.run(["xdotool", "keyup", "--window", self.window, key])

    def hold(self, key, seconds):
        self.key_down(key)
        time.sleep(seconds)
        self.key_up(key)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y)])
        time.sleep(0.3)
        subprocess.run(["xdotool", "mousedown", "1"])
        time.sleep(0.08)
        subprocess.run(["xdotool", "mouseup", "1"])

    def quit(self):
        subprocess.run(["xdotool", "key", "--window", self.window, "alt+F4"])
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.terminate()
            self.process.wait(5)


def shot(out, name):
    path = os.path.join(out, name + ".png")
    subprocess.run(["import", "-window", "root", path], capture_output=True)
    print("  picture", path)


def fresh_folder():
    folder = tempfile.mkdtemp(prefix="oremba_journey_")
    shutil.copytree(os.path.join(REPO, "data"), os.path.join(folder, "data"),
                    ignore=shutil.ignore_patterns("game_config.xml*", "checkpoint_save.xml", "Scene_backup.xml",
                                                  "Screenshots"))
    return folder


def prologue(binary, out):
    folder = fresh_folder()
    game = Game(binary, folder, [])
    print("splash")
    time.sleep(1.5)
    shot(out, "01_splash")
    game.wait_scenes(2, 15)
    time.sleep(2.0)
    print("title menu")
    shot(out, "02_menu")
    game.click(480, 245)  # Play
    time.sleep(0.5)
    shot(out, "03_leap")
    game.wait_scenes(3, 10)
    print("the Prologue: the drop")
    time.sleep(4.0)
    shot(out, "04_drop")
    time.sleep(11.0)
    shot(out, "05_handed_over")
    # Running right, hopping over the low steps and the shallow trench for the first seconds, then
    # straight on into the deadly pit past the checkpoint before it.
    print("a run to the pit")
    game.key_down("d")
    start = time.time()
    turns = game.scenes()
    while time.time() < start + 4.0:
        game.hold("space", 0.35)
        time.sleep(0.45)
    # Then spells of running without a jump (into the pit, when it comes) between a few hops (out of
    # the trench, when the character stands in it).
    while time.time() < start + 40.0 and not game.wait_scenes(turns + 1, 1.6):
        for _ in range(2):
            game.hold("space", 0.35)
            time.sleep(0.3)
    game.key_up("d")
    died = game.scenes() > turns
    print("  died and respawned" if died else "  no death seen")
    time.sleep(1.5)
    shot(out, "06_prologue_respawn")
    game.quit()
    return died, game.log


def level_one(binary, out):
    folder = fresh_folder()
    game = Game(binary, folder, ["--scene", "./data/Scenes/Level1.xml"])
    game.wait_scenes(1, 10)
    print("Level 1")
    time.sleep(4.0)
    shot(out, "07_level1_start")
    turns = game.scenes()
    # To the chasm's edge past the chain and the practice ditch, and in.
    game.key_down("d")
    deadline = time.time() + 30
    while time.time() < deadline and game.scenes() == turns:
        game.hold("space", 0.3)
        time.sleep(0.5)
    game.key_up("d")
    died = game.scenes() > turns
    print("  died and respawned" if died else "  no death seen")
    time.sleep(2.0)
    shot(out, "08_level1_after_death")
    turns = game.scenes()
    game.key_down("ctrl")
    subprocess.run(["xdotool", "key", "--window", game.window, "r"])
    game.key_up("ctrl")
    respawned = game.wait_scenes(turns + 1, 5)
    print("  Ctrl+R respawned" if respawned else "  Ctrl+R did nothing")
    time.sleep(2.0)
    shot(out, "09_level1_after_ctrl_r")
    game.quit()
    return died and respawned, game.log


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(REPO, "build", "oremba"))
    parser.add_argument("--out", default="/tmp/oremba_journey")
    options = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("no DISPLAY: start Xvfb (Xvfb :11 -screen 0 1280x1024x24 &) and set DISPLAY")
    os.makedirs(options.out, exist_ok=True)
    binary = os.path.abspath(options.game)
    ok_prologue, log_prologue = prologue(binary, options.out)
    ok_level, log_level = level_one(binary, options.out)
    with open(os.path.join(options.out, "console.txt"), "w") as f:
        f.write("\n".join(log_prologue + ["", "----- Level 1 -----", ""] + log_level))
    print("journey:", "complete" if ok_prologue and ok_level else "incomplete", "- pictures in", options.out)
    return 0 if ok_prologue and ok_level else 1


if __name__ == "__main__":
    sys.exit(main())
