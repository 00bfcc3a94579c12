#!/bin/bash
# The game as a player gets it from `make install` or from the Debian package: installed into a fresh
# tree made read-only, started from another working folder with a throw-away HOME, it records a few
# seconds, replays them, and quits on SIGTERM each time. Every file it wrote must be under that HOME's
# ~/.local/share/oremba, and the installed tree must be exactly as it was.
#
#   InstalledGameTest.sh install BUILD_DIR [CMAKE]     installs BUILD_DIR under /usr/local in a temporary DESTDIR
#   InstalledGameTest.sh tree ROOT EXECUTABLE DATA     checks an unpacked tree (EXECUTABLE and DATA below ROOT)
set -u

fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/oremba-installed-XXXXXX") || fail "no temporary folder"
cleanup() {
    [ -n "${game:-}" ] && kill -KILL "$game" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

case "${1:-}" in
install)
    build=${2:?build folder}
    cmake=${3:-cmake}
    root=$work/root
    DESTDIR=$root "$cmake" --install "$build" --prefix /usr/local > "$work/install.log" 2>&1 ||
        { cat "$work/install.log"; fail "cmake --install failed"; }
    exe=$root/usr/local/bin/oremba
    data=$root/usr/local/share/oremba/data
    share=$root/usr/local/share
    ;;
tree)
    root=$(cd "${2:?tree root}" && pwd)
    exe=$root/${3:?executable below the root}
    data=$root/${4:?data folder below the root}
    share=$root/usr/share
    ;;
*)
    fail "usage: $0 install BUILD_DIR [CMAKE] | tree ROOT EXECUTABLE DATA"
    ;;
esac

# What a desktop and a software centre read from the installed tree.
for file in "$exe" "$data/Shaders/Basic.program" "$data/Scenes/Intro.xml" \
    "$share/applications/oremba.desktop" "$share/metainfo/io.github.oremba.oremba.metainfo.xml" \
    "$share/icons/hicolor/48x48/apps/oremba.png" "$share/icons/hicolor/128x128/apps/oremba.png" \
    "$share/icons/hicolor/256x256/apps/oremba.png"; do
    [ -e "$file" ] || fail "not installed: ${file#"$root"}"
done
ls "$share"/man/man6/oremba.6* > /dev/null 2>&1 || fail "no manual page in ${share#"$root"}/man/man6"
for file in "$data"/Scenes/game_config.xml* "$data"/Scenes/Scene_backup.xml "$data"/Scenes/checkpoint_save.xml \
    "$data"/Scenes/*_reload_set "$data"/Screenshots; do
    [ -e "$file" ] && fail "a file a run wrote was installed: ${file#"$root"}"
done
desktop-file-validate "$share/applications/oremba.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/io.github.oremba.oremba.metainfo.xml" > "$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate"; }

chmod -R a-w "$root"
# Root may write into read-only folders: comparing the whole tree before and after shows any write.
snapshot() { find "$root" -printf '%P %y %s %m %T@\n' | sort; }
snapshot > "$work/before"
home=$work/home
mkdir -p "$home" "$work/elsewhere" "$work/logs"
player=$home/.local/share/oremba

# True while the process runs (an ended child stays a zombie until it is waited for).
alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) && [ "$state" != Z ]
}

# Starts the installed game from the other folder, waits until `ready` is printed, lets it run for a
# moment, sends SIGTERM and waits (bounded) for it to end; leaves its output in $work/logs/$name.
run() {
    local name=$1 ready=$2
    shift 2
    local log=$work/logs/$name
    (cd "$work/elsewhere" && exec env -u XDG_DATA_HOME HOME="$home" ALSOFT_DRIVERS=null "$exe" "$@") > "$log" 2>&1 &
    game=$!
    local waited=0
    until grep -q "$ready" "$log"; do
        alive "$game" || { cat "$log"; fail "$name: the game ended before \"$ready\""; }
        [ $waited -lt 1200 ] || { cat "$log"; fail "$name: no \"$ready\" within 120 s"; }
        sleep 0.1
        waited=$((waited + 1))
    done
    sleep 2
    kill -TERM "$game"
    waited=0
    while alive "$game"; do
        [ $waited -lt 600 ] || { cat "$log"; fail "$name: still running 60 s after SIGTERM"; }
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$game"
    status=$?
    game=
    grep -q "Reading the game's data from $data; the player's files are in $player " "$log" ||
        { cat "$log"; fail "$name: the start-up line does not name $data and $player"; }
}

run record "Recording to" --record "$home/run.replay"
[ $status -eq 0 ] || { cat "$work/logs/record"; fail "record: exit status $status"; }
[ -s "$home/run.replay" ] || fail "record: no replay written"
run replay "Replaying" --replay "$home/run.replay"
# Cut short by SIGTERM, a replay ends with the pose hash and status 1 (it did not reach the end).
[ $status -le 1 ] || { cat "$work/logs/replay"; fail "replay: exit status $status"; }
grep -q "Pose hash: " "$work/logs/replay" || { cat "$work/logs/replay"; fail "replay: no pose hash line"; }

snapshot > "$work/after"
diff "$work/before" "$work/after" > "$work/changed" ||
    { cat "$work/changed"; fail "the game changed the installed tree"; }
[ -z "$(ls -A "$work/elsewhere")" ] || { ls -lA "$work/elsewhere"; fail "the game wrote into its working folder"; }
for file in Scenes/game_config.xml Scenes/game_config.xml.bak Scenes/Scene_backup.xml; do
    [ -f "$player/$file" ] || { find "$home"; fail "not written under HOME: $file"; }
done
# Nothing outside the player folder but the replay named on the command line.
strays=$(find "$home" -type f ! -path "$player/*" ! -path "$home/run.replay")
[ -z "$strays" ] || fail "files outside $player: $strays"
echo "The installed game wrote only under HOME: $(cd "$player" && find . -type f | sort | tr '\n' ' ')"
