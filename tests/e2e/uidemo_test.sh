#!/usr/bin/env bash
# Runs the framework's demonstration program in tmux and uses it as a user
# would: menus by key and mouse, windows moved, resized, zoomed and closed,
# the dialog filled in and read back, the terminal resized, and the terminal
# left clean after the program ends, is terminated, hung up on, interrupted
# by another process or crashes.
#
# Usage: uidemo_test.sh PATH_TO_UIDEMO
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

UIDEMO=${1:?usage: uidemo_test.sh PATH_TO_UIDEMO}
e2e_init uidemo
OUT="$E2E_TMP/values.txt"
PIDFILE="$E2E_TMP/uidemo.pid"

step() { echo "== $*"; }

# Starts the demo from the shell; its pid lands in PIDFILE. A wrapper
# reports the exit status (an interactive shell would drop the report when
# the demo dies of SIGINT) and allows no core files.
cat >"$E2E_TMP/run_demo.sh" <<'EOF'
ulimit -c 0
sh -c 'echo $$ >"$1"; exec "$2"' sh "$1" "$2"
echo "EXIT=$?"
EOF
start_demo() {
  rm -f "$PIDFILE"
  e2e_run "clear; UIDEMO_OUT='$OUT' sh '$E2E_TMP/run_demo.sh' '$PIDFILE' '$UIDEMO'"
  e2e_wait_for "F10 Menu"
  e2e_wait_for "Ipsum"
}

# Waits for the shell to report the demo's exit status and checks it.
expect_exit() {
  e2e_wait_line '^EXIT=[0-9]+$'
  e2e_shows "EXIT=$1" || e2e_fail "the demo should have ended with status $1"
  e2e_lacks "F10 Menu" || e2e_fail "the demo's screen is still shown"
}

# The value lines of the last record the demo wrote, as one line.
last_record() { awk '/^result=/{r=""} {r = r $0 ";"} END{print r}' "$OUT"; }

# Column and row of the active window's top left corner.
active_corner() { e2e_find "╔"; }
corner_is() { [ "$(active_corner)" = "$1" ]; }
# Whether the active window's resize corner is at "COLUMN ROW"; the screen
# is read anew at each call, so a wait polls it.
size_corner_is() { [ "$(e2e_find "►─┘")" = "$1" ]; }

e2e_start 80 25
start_demo

step "menus by F10 and by Alt + hot letter"
e2e_send F10 Down
e2e_wait_for "Open text"
e2e_shows "Print" || e2e_fail "the disabled entry is not listed"
e2e_send Escape
e2e_wait_gone "Open text"
e2e_send M-o
e2e_wait_for "Palette ►"
e2e_send Right
e2e_wait_for "Black and white"   # the nested submenu
e2e_send Escape Escape Escape
e2e_wait_gone "Palette"
e2e_send M-f p                    # Print is disabled: the box stays open
e2e_send Down                     # and still takes keys
e2e_wait_for "Open text"
e2e_send o                        # hot letter of "Open text"
e2e_wait_for " Text "
e2e_send M-F3                     # its key name: closes the new window
e2e_wait_gone " Text "

step "moving with Ctrl-F5 and zooming with F5"
before=$(active_corner) || e2e_fail "no active window"
e2e_send C-F5 Right Right Right Down Down Enter
read -r x0 y0 <<<"$before"
moved="$((x0 + 3)) $((y0 + 2))"
e2e_wait_until corner_is "$moved" || e2e_fail "the window is not at $moved after moving"
e2e_send F5
e2e_wait_row 1 '^╔.*Ipsum.*╗$'
e2e_send F5
e2e_wait_row 1 '^░'
e2e_wait_until corner_is "$moved" || e2e_fail "unzooming does not bring the window back to $moved"
corner=$(e2e_find "►─┘") || e2e_fail "no resize corner"
read -r cx cy <<<"$corner"
e2e_send C-F5 S-Right S-Right S-Down Enter
e2e_wait_until size_corner_is "$((cx + 2)) $((cy + 1))" ||
  e2e_fail "Shift-arrows in the Ctrl-F5 mode do not make the window larger"
e2e_send C-F5 S-Left S-Left S-Up Enter
e2e_wait_until size_corner_is "$cx $cy" ||
  e2e_fail "Shift-arrows in the Ctrl-F5 mode do not make the window smaller"
e2e_send M-1
e2e_wait_for "═ Lorem ═"

step "mouse: a click on a window, on a menu title and on an entry"
e2e_click_on "2─┐"
e2e_wait_for "═ Ipsum ═"
e2e_click_on "File" 1
e2e_wait_for "Dialog..."
e2e_click_on "Dialog..." 2
e2e_wait_for "Demo dialog"
e2e_wait_for "Tab Next field"     # the status line follows the help context

step "the dialog filled by keyboard and mouse, read back after OK"
e2e_type "Alice"
e2e_send Tab
e2e_type "Paris"
e2e_send M-s b                    # focuses the check boxes, then Bold
e2e_wait_for "[X] Bold"
e2e_click_on "Underline" 1
e2e_wait_for "[X] Underline"
e2e_send M-z Down                 # Medium -> Large
e2e_wait_for "(•) Large"
e2e_send M-f Down Down Down       # Apple -> Cherry
e2e_click_on " OK " 2
e2e_wait_for "Dialog values"
e2e_wait_for "style=Bold,Underline"
e2e_expect_eq "dialog values" \
  "result=OK;name=Alice;city=Paris;style=Bold,Underline;size=Large;fruit=Cherry;end;" "$(last_record)"

step "history list of an input line, and Cancel"
e2e_send F2
e2e_wait_for "Demo dialog"
e2e_wait_for "Alice"              # the record comes back into the dialog
e2e_type "Bob"
e2e_send Down                     # opens the history list of the name
e2e_wait_line '║ Bob +▲'
e2e_send Enter                    # the entry before Bob: Alice
e2e_send Tab M-s i Enter
e2e_wait_for "Dialog values"
e2e_wait_gone "Demo dialog"
e2e_expect_eq "values after picking from the history" \
  "result=OK;name=Alice;city=Paris;style=Bold,Italic,Underline;size=Large;fruit=Cherry;end;" "$(last_record)"

step "the dialog by mouse: history icon, label, check box, radio button, list box"
e2e_send F2
e2e_wait_for "Demo dialog"
e2e_type "Carol"
e2e_click_on "▐↓▌" 1              # the name's history icon
e2e_wait_line '║ Carol +▲'
e2e_click_on "║ Bob" 2 2          # a double click picks Bob
e2e_wait_gone "║ Carol"
e2e_click_on "City" 1             # the label focuses its input line
e2e_type "Rome"
e2e_click_on "Italic" 1
e2e_wait_for "[ ] Italic"
e2e_click_on "Medium" 1
e2e_wait_for "(•) Medium"
e2e_click_on "Fig" 1
e2e_send Enter
e2e_wait_gone "Demo dialog"
e2e_expect_eq "values set by mouse" \
  "result=OK;name=Bob;city=Rome;style=Bold,Underline;size=Medium;fruit=Fig;end;" "$(last_record)"
e2e_send F2
e2e_wait_for "Demo dialog"
e2e_send Escape
e2e_wait_gone "Demo dialog"
e2e_expect_eq "values after Cancel" "result=Cancel;end;" "$(last_record)"
# The result windows, closed by their close icons: the front one is active.
while e2e_shows "Dialog values"; do
  before=$(e2e_screen)
  e2e_click_on "[■]" 1
  e2e_wait_until e2e_differs_from "$before" || e2e_fail "the close icon does not close the window"
done

step "terminal resizes: the desktop and the lines follow"
e2e_resize 100 30
e2e_wait_row 29 'F10 Menu'
e2e_wait_row 28 '^.{100}$'
e2e_row_matches 0 'File  Window  Options  Help' || e2e_fail "the menu bar is gone"
e2e_resize 50 12                  # smaller than 80x25: clipped, still working
e2e_wait_row 11 'Alt-X Exit'
e2e_send F10 Down
e2e_wait_for "Open text"
e2e_send Escape
e2e_wait_gone "Open text"
e2e_resize 80 25
e2e_wait_row 24 'F10 Menu'

step "Alt-X quits and leaves the terminal clean"
e2e_send M-x
expect_exit 0
e2e_check_terminal_clean

step "SIGTERM with a dialog open"
start_demo
e2e_send F2
e2e_wait_for "Demo dialog"
kill -TERM "$(cat "$PIDFILE")"
expect_exit 0
e2e_check_terminal_clean

step "SIGHUP with a menu open"
start_demo
e2e_send F10 Down
e2e_wait_for "Open text"
kill -HUP "$(cat "$PIDFILE")"
expect_exit 0
e2e_check_terminal_clean

# SIGINT from another process and a crash end the program at once; the
# terminal is given back all the same.
for signal in INT:130 SEGV:139; do
  step "SIG${signal%%:*} from another process"
  start_demo
  e2e_send F2
  e2e_wait_for "Demo dialog"
  kill -"${signal%%:*}" "$(cat "$PIDFILE")"
  expect_exit "${signal##*:}"
  e2e_check_terminal_clean
done

echo "PASS"
