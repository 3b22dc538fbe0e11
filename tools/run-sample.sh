#!/usr/bin/env bash
# Runs the client on the sample folder against the test server, on this
# machine only:
#   tools/run-sample.sh [--offscreen] [--fresh] [testserver options...]
# (--offscreen and --fresh may stand anywhere among the test server's
# options; --console lets the developer console open with the key left of
# "1" once in the world.)
# It installs the Debian packages that are missing, builds what the run
# needs (EK_JOBS parallel jobs, default: every processor), writes the
# sample client folder (build/sample, or TARNWICK_SAMPLE_DIR), starts the
# test server on 127.0.0.1 with the role script and starts Tarnwick in the
# folder as the updater would. Log in with any account and password.
# Entering the world loads map 1, where a click walks the role; a battle
# (testserver --battle K) starts, the role's first attack ("ALT+A") wins it
# and the victory window shows before the map comes back.
#
# The server has two roles, the second waiting for a new name; options add
# to that (--roles 0 empties the list; build/bin/testserver --help lists
# them all). Its log goes to build/sample-testserver.log. An existing
# folder keeps its config.ini (the saved account and settings); --fresh
# writes it anew.
#
# Without a display, or with --offscreen, the same run goes under SDL's
# offscreen driver with a scripted player: account TARNWICK_ACCOUNT
# (default "hero"), password TARNWICK_PASSWORD (default "pw12"), role
# TARNWICK_ROLE (default "Hero1", made when missing), who plays one
# evening against the test server's --evening world: the chat, the bag and
# a sword worn, the NPC's shop, a trade, a team, the property, skill, pet,
# family, task, map and help windows, a stall, the wolf fought with the
# command bar, and the system menu's way out; the frame of each step is
# written as a PNG under TARNWICK_DUMP_DIR (default build/sample-frames).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

offscreen=0
fresh=0
# The script's own options may stand anywhere among the test server's;
# every other word goes to the test server in its order.
passed=()
for word in "$@"; do
  case "$word" in
    --offscreen) offscreen=1 ;;
    --fresh) fresh=1 ;;
    *) passed+=("$word") ;;
  esac
done
set -- ${passed[@]+"${passed[@]}"}
# Later options win in the test server, so the caller's come last.
server_options=(--roles 2 --new-name 2 ${1+"$@"})

if [ $offscreen -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game window cannot open."
  echo "The same run can go under SDL's offscreen driver, with a scripted log-in that writes each scene's"
  again=(--offscreen)
  [ $fresh -eq 1 ] && again+=(--fresh)
  echo "frame as a PNG:  tools/run-sample.sh ${again[*]} $*"
  if [ -t 0 ]; then
    read -r -p "Run it that way now? [y/N] " answer
    case "$answer" in
      y | Y | yes) offscreen=1 ;;
      *) exit 0 ;;
    esac
  else
    exit 0
  fi
fi

# The scripted player's evening: its world, and the battle his walk meets.
[ $offscreen -eq 1 ] && server_options=(--roles 2 --new-name 2 --evening ${1+"$@"})

bash tools/setup-debian.sh
jobs=${EK_JOBS:-$(nproc)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target Tarnwick screenix cinevox keystrel pixelane glyphora sonarix \
  samplefolder testserver runclient scriptedrun

folder=${TARNWICK_SAMPLE_DIR:-$top/build/sample}
saved=""
if [ $fresh -eq 0 ] && [ -f "$folder/config.ini" ]; then
  if grep -q '^serverport *=' "$folder/config.ini"; then
    saved=$(mktemp)
    cp "$folder/config.ini" "$saved"
  else
    echo "$folder/config.ini names no server port; writing it anew"
  fi
fi
build/bin/samplefolder "$folder"
if [ -n "$saved" ]; then
  cp "$saved" "$folder/config.ini"
  rm -f "$saved"
  echo "kept $folder/config.ini (--fresh writes it anew)"
fi
cp build/bin/scriptedrun "$folder/"

log=$top/build/sample-testserver.log
build/bin/testserver --port 0 --idle 600 "${server_options[@]}" >"$log" 2>&1 &
server=$!
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap cleanup EXIT
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9][0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "the test server did not start" >&2
  exit 1
fi
sed -i "s/^serverport *=.*\$/serverport = $port\r/" "$folder/config.ini"
echo "test server on 127.0.0.1:$port, options: ${server_options[*]}"
echo "its log (every record it receives, every connection that ends): $log"

status=0
if [ $offscreen -eq 1 ]; then
  frames=${TARNWICK_DUMP_DIR:-$top/build/sample-frames}
  mkdir -p "$frames"
  # The frames of an earlier run would read as this one's.
  rm -f "$frames"/[0-9][0-9]-*.png
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software TARNWICK_DUMP_DIR="$frames" \
    TARNWICK_PASSWORD="${TARNWICK_PASSWORD:-pw12}" \
    build/bin/runclient "$folder" --program scriptedrun --account "${TARNWICK_ACCOUNT:-hero}" \
    --role "${TARNWICK_ROLE:-Hero1}" --evening || status=$?
  echo "frames in $frames:"
  ls "$frames"
else
  echo "starting Tarnwick in $folder"
  build/bin/runclient "$folder" || status=$?
fi
echo "--- test server ($log) ---"
cat "$log"
exit $status
