#!/usr/bin/env python3
"""A first-time player's journey through the real game, driven from outside the process.

Starts the built game under an X display (Xvfb) on a fresh copy of the data folder and plays it
with real X events sent by xdotool (key down / key up, mouse moves, clicks and drags into the window),
taking a screenshot of the whole screen at every step into the output folder. The legs (--legs):

    prologue  splash -> title menu -> Play -> the Prologue's drop -> a run into the deadly pit (a death,
              the respawn at the checkpoint before it) -> quit
    level1    Level 1 (started with --scene): a death at a hazard, the respawn, Ctrl+R, quit
    finishes  the Prologue's and Level 1's last stretches from the menu's buttons, each to its finish
              and back to the title (Level 1, then Level 2 open)
    level2    Level 2 from the menu's button: the hanging spike twice, the chasm once, up through the
              ceiling gap twice, then its last stretch, the ending, the title show and the credits
    feather   Level 1 from before its last feather: the feather, deaths at the last spikes with the
              respawn at the checkpoint, the finish that keeps the feather
    settings  the effects volume lowered in the options, a restart (both levels open, the volume kept),
              the sandbox, its pause menu's "Main menu", and the Level 1 and Level 2 buttons after it

Where a leg needs only a level's last stretch, it moves the character's start in the scratch copy of
that level (start_at) and restores the shipped file afterwards: drawing a level's strokes blind, without
the character's position, is not something a script from outside can do reliably. The game's console
output tells the script when a scene changes ("Preparing Demo scene.") and when a level is finished
("Finished ..."). All legs share one data folder (--folder goes on with an existing one). Usage:

    DISPLAY=:11 python3 tools/journey/journey.py [--game build/oremba] [--out /tmp/journey] [--legs ...]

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

    record_folder = None  # --record: every run is recorded there, numbered in order
    runs = 0

    def __init__(self, binary, folder, args):
        self.log = []
        Game.runs += 1
        if Game.record_folder:
            args = args + ["--record", os.path.join(Game.record_folder, "journey%02d.replay" % Game.runs)]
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

    def saw(self, text):
        return any(text in line for line in self.log)

    def wait_line(self, text, timeout):
        end = time.time() + timeout
        while time.time() < end:
            if self.saw(text):
                return True
            time.sleep(0.1)
        return False

    def press(self, key):
        subprocess.run(["xdotool", "key", "--window", self.window, key])

    def move(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y)])

    def drag(self, x0, y0, x1, y1, steps=12):
        self.move(x0, y0)
        time.sleep(0.3)
        subprocess.run(["xdotool", "mousedown", "1"])
        for i in range(1, steps + 1):
            time.sleep(0.05)
            self.move(int(x0 + (x1 - x0) * i / steps), int(y0 + (y1 - y0) * i / steps))
        time.sleep(0.2)
        subprocess.run(["xdotool", "mouseup", "1"])

    def walk(self, seconds, hop_every=None):
        """Holds D for `seconds`, with a hop (Space for 0.3 s) every `hop_every` seconds."""
        self.key_down("d")
        end = time.time() + seconds
        while time.time() < end:
            if hop_every:
                time.sleep(hop_every)
                self.hold("space", 0.3)
            else:
                time.sleep(0.1)
        self.key_up("d")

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


def prologue(binary, folder, out):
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


def level_one(binary, folder, out):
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


# Menu buttons in the 960 x 540 window.
PLAY, LEVEL_1, LEVEL_2 = (480, 245), (367, 320), (650, 320)
OPTIONS, CREDITS, SANDBOX = (368, 394), (650, 394), (368, 469)


def start_at(folder, scene, x, y):
    """Moves the character's start in the scratch copy of `scene` (and the Prologue's drop with it)."""
    path = os.path.join(folder, "data", "Scenes", scene)
    text = open(path).read()
    for name, dy in (("Player", 0.0), ("Drop", 1.55)):
        at = text.find('<Name value="%s"/>' % name)
        if at < 0:
            continue
        a = text.index("<Translate ", at)
        b = text.index("/>", a)
        text = text[:a] + '<Translate x="%f" y="%f"' % (x, y + dy) + text[b:]
    open(path, "w").write(text)


def restore(folder, scene):
    shutil.copy(os.path.join(REPO, "data", "Scenes", scene), os.path.join(folder, "data", "Scenes", scene))


def to_menu(game):
    """From the start of the game to the title menu (the splash first)."""
    game.wait_scenes(2, 20)
    time.sleep(2.5)


def from_menu(game, button, out=None, name=None):
    turns = game.scenes()
    game.click(*button)
    entered = game.wait_scenes(turns + 1, 10)
    time.sleep(3.0)
    if out:
        shot(out, name)
    return entered


def walk_to_end(game, out, prefix, seconds=40, hop_every=None):
    """Holds D until the level's finish is reported, then watches the ending back to the menu."""
    game.key_down("d")
    start = time.time()
    pictures = 0
    while time.time() < start + seconds and not game.saw("Finished "):
        if hop_every:
            time.sleep(hop_every)
            game.hold("space", 0.3)
        else:
            time.sleep(0.2)
        if time.time() > start + 2.5 * (pictures + 1):
            pictures += 1
            shot(out, "%s_walk_%02d" % (prefix, pictures))
    game.key_up("d")
    finished = game.saw("Finished ")
    print("  finished" if finished else "  no finish seen")
    return finished


def die(game, seconds, hop_until=0.0):
    """Holds D (hopping for the first `hop_until` seconds) until a scene change: a death and its respawn."""
    turns = game.scenes()
    game.key_down("d")
    start = time.time()
    while time.time() < start + seconds and game.scenes() == turns:
        if time.time() < start + hop_until:
            game.hold("space", 0.3)
            time.sleep(0.5)
        else:
            time.sleep(0.1)
    game.key_up("d")
    died = game.scenes() > turns
    print("  died and respawned" if died else "  no death seen")
    return died


def finishes(binary, folder, out):
    """The Prologue's and Level 1's last stretches from the menu, each to its finish and the menu."""
    ok = True
    start_at(folder, "Prologue.xml", 43.0, 5.7)
    game = Game(binary, folder, [])
    to_menu(game)
    print("the Prologue's last stretch")
    from_menu(game, PLAY)
    time.sleep(12.0)
    shot(out, "10_prologue_last_stretch")
    ok = walk_to_end(game, out, "11_prologue") and ok
    time.sleep(3.0)
    shot(out, "12_menu_after_prologue")
    restore(folder, "Prologue.xml")
    print("Level 1 from the menu's button")
    ok = from_menu(game, LEVEL_1, out, "13_level1_from_menu") and ok
    game.quit()

    start_at(folder, "Level1.xml", 50.0, 0.7)
    game = Game(binary, folder, [])
    to_menu(game)
    print("Level 1's last stretch")
    from_menu(game, LEVEL_1, out, "14_level1_last_stretch")
    ok = walk_to_end(game, out, "15_level1") and ok
    time.sleep(3.0)
    shot(out, "16_menu_after_level1")
    restore(folder, "Level1.xml")
    game.quit()
    return ok


def level_two(binary, folder, out):
    """Level 2 from the menu's button: the hanging spike twice, the chasm, the ceiling gap twice, the end."""
    deaths = 0
    game = Game(binary, folder, [])
    to_menu(game)
    print("Level 2: the hanging spike, twice")
    from_menu(game, LEVEL_2, out, "20_level2_start")
    time.sleep(2.0)
    for i in range(2):
        if die(game, 30, hop_until=3.0 if i == 0 else 0.0):
            deaths += 1
        time.sleep(2.5)
        shot(out, "21_level2_spike_death_%d" % i)
    game.quit()

    print("Level 2: the chasm (the start moved before its checkpoint)")
    start_at(folder, "Level2.xml", -44.0, 0.6)
    game = Game(binary, folder, [])
    to_menu(game)
    from_menu(game, LEVEL_2, out, "22_level2_before_chasm")
    if die(game, 20):
        deaths += 1
    time.sleep(2.5)
    shot(out, "23_level2_chasm_death")
    game.quit()

    print("Level 2: the ceiling gap, twice (the start moved before the teleporter's exit)")
    start_at(folder, "Level2.xml", -4.5, 0.6)
    game = Game(binary, folder, [])
    to_menu(game)
    from_menu(game, LEVEL_2, out, "24_level2_before_well")
    for i in range(2):
        if die(game, 20):
            deaths += 1
        time.sleep(2.5)
        shot(out, "25_level2_gap_death_%d" % i)
    game.quit()

    print("Level 2: the last stretch, the ending and the credits")
    start_at(folder, "Level2.xml", 30.0, 4.6)
    game = Game(binary, folder, [])
    to_menu(game)
    from_menu(game, LEVEL_2, out, "26_level2_last_stretch")
    finished = walk_to_end(game, out, "27_level2", seconds=120)
    turns = game.scenes()
    for i in range(12):
        time.sleep(2.5)
        shot(out, "27_level2_after_finish_%02d" % i)
    time.sleep(3.0)
    shot(out, "28_after_level2")
    restore(folder, "Level2.xml")
    game.quit()
    return deaths, finished


def feather(binary, folder, out):
    """Level 1 from just before its last feather: the feather, the checkpoint after it, the last spikes
    (tried with a later hop after each death there, each respawn at that checkpoint with the feather)
    and the finish, which keeps the feather."""
    start_at(folder, "Level1.xml", 27.0, 5.4)
    game = Game(binary, folder, [])
    to_menu(game)
    print("Level 1 from before its last feather")
    from_menu(game, LEVEL_1, out, "40_level1_before_feather")
    finished = False
    for attempt, delay in enumerate([None, 0.9, 1.1, 1.3, 0.7, 1.5, 1.0, 1.2]):
        turns = game.scenes()
        game.key_down("d")
        if delay is not None:
            time.sleep(delay)
            game.hold("space", 0.33)
        end = time.time() + 12
        while time.time() < end and game.scenes() == turns and not game.saw("Finished "):
            time.sleep(0.1)
        game.key_up("d")
        if game.saw("Finished "):
            finished = True
            break
        print("  attempt %d (hop after %s s): %s" % (attempt, delay, "a death" if game.scenes() > turns else "stopped"))
        time.sleep(2.5)
        shot(out, "41_level1_respawn_%d" % attempt)
    print("  finished" if finished else "  not finished")
    time.sleep(3.0)
    shot(out, "42_menu_after_feather")
    restore(folder, "Level1.xml")
    game.quit()
    for line in game.log:
        if "Finished " in line:
            print("  " + line)
    return finished


EFFECTS_KNOB, EFFECTS_QUARTER, BACK = (664, 370), (441, 370), (480, 464)
PAUSE_MAIN_MENU = (480, 450)


def config(folder):
    path = os.path.join(folder, "data", "Scenes", "game_config.xml")
    return open(path).read() if os.path.exists(path) else ""


def settings_and_sandbox(binary, folder, out):
    """The effects volume lowered in the options; a restart: both levels open, the feathers and the
    effects volume kept; the sandbox, its pause menu's "Main menu", and both level buttons after it."""
    ok = True
    game = Game(binary, folder, [])
    to_menu(game)
    print("options: the effects volume lowered to a quarter")
    game.click(*OPTIONS)
    time.sleep(2.0)
    shot(out, "30_options")
    game.drag(*EFFECTS_KNOB, *EFFECTS_QUARTER)
    time.sleep(1.0)
    shot(out, "31_options_effects_lowered")
    game.click(*BACK)
    time.sleep(1.0)
    game.quit()
    kept = config(folder)
    print("  settings file after the quit:\n" + kept)

    print("the game started again")
    game = Game(binary, folder, [])
    to_menu(game)
    shot(out, "32_menu_after_restart")
    game.click(*OPTIONS)
    time.sleep(2.0)
    shot(out, "33_options_after_restart")
    game.click(*BACK)
    time.sleep(1.5)
    for number, button in ((1, LEVEL_1), (2, LEVEL_2)):
        print("the sandbox, Escape, Main menu, then Level %d" % number)
        from_menu(game, SANDBOX, out, "34_sandbox_%d" % number)
        game.press("Escape")
        time.sleep(1.5)
        game.move(480, 300)
        time.sleep(0.5)
        shot(out, "35_sandbox_pause_%d" % number)
        ok = from_menu(game, PAUSE_MAIN_MENU) and ok
        shot(out, "36_menu_after_sandbox_%d" % number)
        entered = from_menu(game, button, out, "37_level%d_after_sandbox" % number)
        print("  Level %d started" % number if entered else "  Level %d did not start" % number)
        ok = entered and ok
        if number == 1:
            game.press("Escape")
            time.sleep(1.5)
            ok = from_menu(game, PAUSE_MAIN_MENU) and ok
    game.quit()
    print("  settings file at the end:\n" + config(folder))
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(REPO, "build", "oremba"))
    parser.add_argument("--out", default="/tmp/oremba_journey")
    parser.add_argument("--legs", default="prologue,level1,finishes,level2,feather,settings")
    parser.add_argument("--folder", default=None, help="a data folder to go on with instead of a fresh one")
    parser.add_argument("--record", default=None,
                        help="a folder: every run of the game is recorded there (journeyNN.replay, in order)")
    options = parser.parse_args()
    if options.record:
        Game.record_folder = os.path.abspath(options.record)
        os.makedirs(Game.record_folder, exist_ok=True)
    if "DISPLAY" not in os.environ:
        sys.exit("no DISPLAY: start Xvfb (Xvfb :11 -screen 0 1280x1024x24 &) and set DISPLAY")
    os.makedirs(options.out, exist_ok=True)
    binary = os.path.abspath(options.game)
    parser_legs = options.legs.split(",")
    folder = options.folder or fresh_folder()
    print("data folder", folder)
    ok_prologue = ok_level = True
    log_prologue = log_level = []
    if "prologue" in parser_legs:
        ok_prologue, log_prologue = prologue(binary, folder, options.out)
    if "level1" in parser_legs:
        ok_level, log_level = level_one(binary, folder, options.out)
    if "finishes" in parser_legs:
        ok_level = finishes(binary, folder, options.out) and ok_level
    if "level2" in parser_legs:
        deaths, finished = level_two(binary, folder, options.out)
        print("Level 2:", deaths, "deaths,", "finished" if finished else "not finished")
    if "feather" in parser_legs:
        ok_level = feather(binary, folder, options.out) and ok_level
    if "settings" in parser_legs:
        ok_level = settings_and_sandbox(binary, folder, options.out) and ok_level
    with open(os.path.join(options.out, "console.txt"), "w") as f:
        f.write("\n".join(log_prologue + ["", "----- Level 1 -----", ""] + log_level))
    print("journey:", "complete" if ok_prologue and ok_level else "incomplete", "- pictures in", options.out)
    return 0 if ok_prologue and ok_level else 1


if __name__ == "__main__":
    sys.exit(main())
