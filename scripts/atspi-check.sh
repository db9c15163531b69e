#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds: runs the real program on the demo course in a
# virtual display with its own D-Bus session and the accessibility bus, reads
# the program's accessibility tree over AT-SPI (as Orca does), presses buttons
# through it and checks that the controls carry their roles and names: the
# main menu's buttons, the hint text, the banner, the trainer's topic buttons,
# the question window's check button, answer box and question picture.
# Exit status 0 when all are found, 1 when one is missing, 77 when the
# machine lacks what the check needs (so a test runner counts it skipped).
#   scripts/atspi-check.sh [BUILDDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build}")

if [ -z "${ATSPI_INSIDE:-}" ]; then
  [ -x "$build/Velmora" ] && [ -d "$build/demo/data" ] || { echo "Build first (./test.sh or ./run.sh)." >&2; exit 1; }
  for tool in xvfb-run dbus-run-session gdbus python3; do
    command -v "$tool" >/dev/null || { echo "skipped: the check needs $tool" >&2; exit 77; }
  done
  [ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || { echo "skipped: no at-spi2-core" >&2; exit 77; }
  export ATSPI_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" "$build"
fi

cd "$build/demo"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$build/Velmora" 2>/dev/null &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT

exec python3 - <<'EOF'
import ast, re, subprocess, sys, time

def call(bus, dest, path, interface, method, *args):
    out = subprocess.run(["gdbus", "call", "--address", bus, "--dest", dest, "--object-path", path,
                          "--method", interface + "." + method, *args],
                         capture_output=True, text=True, timeout=10)
    if out.returncode != 0:
        raise RuntimeError(out.stderr.strip())
    return out.stdout.strip()

def value(text):
    # gdbus prints GVariant text; the parts used here read as Python literals.
    text = re.sub(r"<(.*)>", r"\1", text)
    text = re.sub(r"@[^ ]+ ", "", text)
    text = re.sub(r"\b(uint32|objectpath) ", "", text)
    return ast.literal_eval(text)

session = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                          "--method", "org.a11y.Bus.GetAddress"], capture_output=True, text=True, timeout=20)
if session.returncode != 0:
    print("skipped: no accessibility bus:", session.stderr.strip(), file=sys.stderr)
    sys.exit(77)
bus = value(session.stdout)[0]

ACCESSIBLE = "org.a11y.atspi.Accessible"

def name(node):
    return value(call(bus, node[0], node[1], "org.freedesktop.DBus.Properties", "Get", ACCESSIBLE, "Name"))[0]

def role(node):
    return value(call(bus, node[0], node[1], ACCESSIBLE, "GetRoleName"))[0]

def children(node):
    return [tuple(child) for child in value(call(bus, node[0], node[1], ACCESSIBLE, "GetChildren"))[0]]

def showing(node):
    states = value(call(bus, node[0], node[1], ACCESSIBLE, "GetState"))[0]
    return bool(states[0] & (1 << 25))  # ATSPI_STATE_SHOWING

def tree(node, depth=0):
    """(role, name, node) of every showing node under node."""
    found = []
    for child in children(node):
        try:
            if not showing(child):
                continue
            found.append((role(child), name(child), child))
            if depth < 12:
                found += tree(child, depth + 1)
        except RuntimeError:
            pass  # gone while walked
    return found

def program():
    registry = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    for app in children(registry):
        try:
            if name(app) == "Velmora":
                return app
        except RuntimeError:
            pass
    return None

def wait_for(expected, seconds=40):
    """The tree once it holds every (role, name) of expected; the last tree seen otherwise."""
    found = []
    deadline = time.time() + seconds
    while time.time() < deadline:
        app = program()
        if app:
            found = tree(app)
            pairs = {(r, n) for r, n, _ in found}
            if all(e in pairs for e in expected):
                return found
        time.sleep(0.5)
    missing = [e for e in expected if e not in {(r, n) for r, n, _ in found}]
    print("missing in the accessibility tree:", missing, file=sys.stderr)
    for r, n, _ in found:
        print(f"  {r}: {n!r}", file=sys.stderr)
    sys.exit(1)

def press(found, wanted):
    node = next(node for r, n, node in found if (r, n) == wanted)
    call(bus, node[0], node[1], "org.a11y.atspi.Action", "DoAction", "0")

main = wait_for([("push button", "Учебное пособие"), ("push button", "Справочник"),
                 ("push button", "Контрольные тесты"), ("push button", "Тренажёр"), ("push button", "Выход"),
                 ("graphic", "Тригонометрия")])
hint = [n for r, n, _ in main if r == "label" and n]
if not hint:
    print("the hint text is not in the accessibility tree", file=sys.stderr)
    sys.exit(1)
print("main window: buttons, banner and hint text (%r) found" % hint[0].split("\n")[0])

press(main, ("push button", "Тренажёр"))
topics = wait_for([("push button", "Универсальная тригонометрическая подстановка"),
                   ("push button", "Назад в главное меню")])
print("trainer: the topic buttons found")

press(topics, ("push button", "Универсальная тригонометрическая подстановка"))
question = wait_for([("push button", "Далее"), ("push button", "Другой тест"), ("push button", "В главное меню"),
                     ("label", "Введите номер варианта ответа"), ("panel", "Номер варианта ответа")])
said = [n for r, n, _ in question if r == "graphic" and n.startswith("Уравнение, вопрос 1, вариант 1. Решите уравнение ")]
if not said or "Варианты ответа: 1) " not in said[0]:
    print("the question picture does not give its question in words:",
          [n for r, n, _ in question if r == "graphic"], file=sys.stderr)
    sys.exit(1)
print("question window: check button, answer box and the question in words (%r) found" % said[0][:60])
print("The accessibility check passed.")
EOF
