#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A picture tour: runs the real program on the demo course in a virtual display
# with a window manager, drives it with real clicks and keys through every
# window and saves a PNG of each into OUTDIR (build/tour by default). Fails
# when a window it expects does not appear.
#   scripts/tour.sh [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-build/tour}")
course=$root/build/demo

if [ -z "${TOUR_INSIDE:-}" ]; then
  [ -x build/Velmora ] && [ -d "$course/data" ] || { echo "Build first (./test.sh or ./run.sh)." >&2; exit 1; }
  for tool in xvfb-run openbox xdotool import; do
    command -v "$tool" >/dev/null || { echo "The tour needs $tool (packages xvfb openbox xdotool imagemagick)." >&2; exit 1; }
  done
  mkdir -p "$out"
  rm -f "$out"/*.png
  export TOUR_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out"
fi

openbox >/dev/null 2>&1 &
sleep 0.5
cd "$course"
"$root/build/Velmora" 2>/dev/null &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT

# The visible window with exactly this title; fails after 10 s.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "The window \"$1\" did not appear." >&2
  exit 1
}

# Waits until no visible window has this title.
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "The window \"$1\" did not close." >&2
  exit 1
}

shot() { sleep 0.6; import -window root "$out/$1.png"; echo "  $1.png"; }

# Clicks at a place in a window's client area.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }

# Types an answer into the answer box at x, y of a window.
answer() { click "$1" "$2" "$3"; xdotool key --window "$1" ctrl+a; xdotool type --window "$1" "$4"; sleep 0.2; }

# A window's height in pixels.
height() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p'; }

# The first line of a trainer answer file (topic 7, question q, variant v).
right_answer() { head -c 1 "data/tests/7/$1$2.txt"; }

echo "Tour pictures in $out:"
window Logo >/dev/null
shot 01-splash
main=$(window "Тригонометрия")
gone Logo
shot 02-main-menu

click "$main" 120 400          # Контрольные тесты
shot 03-test-variants
click "$main" 170 600          # Назад в меню

click "$main" 100 332          # Справочник
spr=$(window "Справочник")
shot 04-reference
click "$spr" 520 208           # Выход
gone "Справочник"

click "$main" 140 258          # Учебное пособие
mat=$(window "Учебные материалы")
shot 05-study-guide
click "$mat" 756 140           # В главное меню
gone "Учебные материалы"

click "$main" 130 476          # Тренажёр
tr=$(window "Тренажёр")
shot 06-trainer-topics
click "$tr" 240 428            # Универсальная тригонометрическая подстановка
pros=$(window Pros)
shot 07-question

click "$pros" 188 492          # Далее with "?" in the box: a wrong answer
ok=$(window "Неверный ответ")
plain_height=$(height "$ok")
shot 08-wrong-answer
click "$ok" 216 284            # OK
gone "Неверный ответ"

# The rest of the series of topic 7 answered right: question 1 is at variant 2 now.
variant=2
for question in 1 2 3 4 5 6; do
  answer "$pros" 536 498 "$(right_answer $question $variant)"
  click "$pros" 188 492
  variant=1
done
window Velmora >/dev/null
shot 09-series-complete
xdotool key Return
gone Pros

# A series of topic 1, whose first two questions explain their wrong choices:
# one explained wrong answer on each, the rest right, to the summary at its end.
topic1_answer() { head -c 1 "data/tests/$1$2.txt"; }
# The wrong choice its answer file explains first: the choice before the "|"
# of the first explanation line (choice 0's line is the question in words).
topic1_explained() { tail -n +2 "data/tests/$1$2.txt" | cut -d'|' -f1 | grep -m1 '^[1-4]$'; }
tr=$(window "Тренажёр")
click "$tr" 496 164            # Простейшие тригонометрические уравнение
pros=$(window Pros)
explained=$(topic1_explained 1 1)
answer "$pros" 536 498 "$explained"   # question 1, variant 1: an explained wrong choice
click "$pros" 188 492
ok=$(window "Неверный ответ")
# The explanation grows the dialog below its picture.
[ "$(height "$ok")" -gt "$plain_height" ] || { echo "The wrong-answer dialog shows no explanation." >&2; exit 1; }
shot 12-explained-wrong-answer
click "$ok" 216 284            # OK
gone "Неверный ответ"
answer "$pros" 536 498 "$(topic1_answer 1 2)"
click "$pros" 188 492
explained=$(topic1_explained 2 1)
answer "$pros" 536 498 "$explained"   # question 2, variant 1: an explained wrong choice
click "$pros" 188 492
window "Неверный ответ" >/dev/null
click "$(window "Неверный ответ")" 216 284
gone "Неверный ответ"
variant=2
for question in 2 3 4 5 6 7 8 9 10 11 12; do
  answer "$pros" 536 498 "$(topic1_answer $question $variant)"
  click "$pros" 188 492
  variant=1
done
window Velmora >/dev/null
shot 13-series-summary
xdotool key Return
gone Pros

xdotool windowactivate --sync "$main" 2>/dev/null || true
click "$main" 40 40            # the main window, in front again
click "$main" 120 400          # Контрольные тесты
click "$main" 130 248          # Вариант 1
kontr=$(window "Вариант 1")
shot 10-control-test
for task in 1 2 3 4 5; do
  answer "$kontr" 558 466 "$(head -c 1 data/kontr/1/$task.txt)"
  click "$kontr" 196 508
done
window Velmora >/dev/null
shot 11-test-result
xdotool key Return
gone "Вариант 1"
echo "The tour is complete."
