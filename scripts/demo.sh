#!/usr/bin/env bash
# The demonstration: a virtual X desktop (Xvfb and openbox) with a scene of
# messenger windows (the main window, standalone chat windows, one of them
# covered, one minimized, two with the same name), then pane-roster and
# pane-reader run against it: plain, with --activate and through the title
# strip of the main window. Prints every JSON document, then lets
# pane-inspect show step by step how the reader found a group through the
# main window's title strip, and writes its picture: the window as the
# reader captured it, with the title strip, the chat area and every line it
# recognized drawn on it.
#
#   scripts/demo.sh BUILD_DIR [PICTURE.png]
#
# BUILD_DIR is a build tree with bin/pane-reader, bin/pane-roster,
# bin/pane-inspect and bin/pane-fixture-window. The picture goes to
# BUILD_DIR/demo/reader-view.png unless named.
set -euo pipefail

build=${1:?usage: scripts/demo.sh BUILD_DIR [PICTURE.png]}
bin=$(cd "$build" && pwd)/bin
picture=${2:-$build/demo/reader-view.png}

for program in pane-reader pane-roster pane-inspect pane-fixture-window; do
  if [[ ! -x $bin/$program ]]; then
    echo "demo: $bin/$program is missing; build the project first" >&2
    exit 1
  fi
done
for program in Xvfb openbox; do
  if ! command -v "$program" >/dev/null; then
    echo "demo: $program is not installed (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
started=()
# Ends what the demonstration started, newest first, each by its pid.
cleanup() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null || true
    wait "${started[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
  3>"$work/display" >/dev/null 2>&1 &
started+=($!)
if ! read -r -t 30 display_number <"$work/display"; then
  echo "demo: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display_number"
openbox --sm-disable >/dev/null 2>&1 &
started+=($!)

cat >"$work/scene.json" <<'EOF'
{"windows": [
  {"title": "微信", "layout": "main", "group": "读书分享会",
   "x": 10, "y": 10, "width": 1100, "height": 760,
   "conversations": ["周末爬山小队", "读书分享会", "产品 设计 评审", "家庭群", "项目周会"],
   "messages": [
     {"kind": "time", "text": "昨天 21:40"},
     {"kind": "incoming", "sender": "陈静", "text": "这个月读《三体》第二部，周五前读完前十章"},
     {"kind": "incoming", "sender": "刘洋", "text": "I will bring the notes from last time"},
     {"kind": "outgoing", "text": "好的，周六下午两点线上讨论"}
   ]},
  {"title": "周末爬山小队", "x": 420, "y": 110, "width": 1000, "height": 700,
   "messages": [
     {"kind": "time", "text": "上午 10:15"},
     {"kind": "incoming", "sender": "王芳", "text": "周六早上八点在北门集合"},
     {"kind": "outgoing", "text": "收到，我带午饭和水"},
     {"kind": "incoming", "sender": "李雷", "text": "Weather looks good, 22°C and sunny"},
     {"kind": "incoming", "sender": "王芳", "text": "路线图发群里了：https://example.com/trail"}
   ]},
  {"title": "产品 设计 评审", "x": 620, "y": 300, "width": 1000, "height": 700,
   "seed": 7},
  {"title": "项目周会", "layout": "blank", "x": 1500, "y": 40, "width": 400, "height": 300},
  {"title": "项目周会", "layout": "blank", "x": 1520, "y": 60, "width": 400, "height": 300},
  {"title": "家庭群", "minimized": true}
]}
EOF

# The fixture prints one window id a line, in scene order, each once it and
# those before it are ready.
mkfifo "$work/windows"
"$bin/pane-fixture-window" "$work/scene.json" >"$work/windows" &
started+=($!)
exec 4<"$work/windows"
for _ in 1 2 3 4 5 6; do
  if ! read -r -t 60 -u 4 _; then
    echo "demo: the fixture windows did not come up" >&2
    exit 1
  fi
done

# Runs one tool and shows its command, exit status and output.
show() {
  local status=0 output
  echo
  echo "\$ $*"
  output=$("$bin/$1" "${@:2}" 2>&1) || status=$?
  printf '%s\n' "$output"
  echo "(exit status $status)"
}

echo "Virtual desktop $DISPLAY: the main window \"微信\" showing 读书分享会,"
echo "standalone windows 周末爬山小队 (partly covered), 产品 设计 评审,"
echo "two windows 项目周会, and 家庭群 minimized."

show pane-roster
show pane-reader "设计 评审"
show pane-reader "爬山 小队" --activate
show pane-reader "读书 分享会"
show pane-reader "家庭群"

# What the reader saw when it found 读书分享会 through the main window's
# title strip, step by step, and the picture of that window.
mkdir -p "$(dirname "$picture")"
show pane-inspect "读书 分享会" --picture "$picture"
echo
echo "Picture of what pane-reader read in the main window: $picture"
