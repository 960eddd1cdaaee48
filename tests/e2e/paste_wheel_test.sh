#!/usr/bin/env bash
# Pasting into quillbox's editor and the mouse wheel, in tmux as a user
# would: Ctrl-Backspace undoing once tmux reports modified keys (quillbox
# asks for them); an indented block pasted (tmux sends it bracketed, since
# quillbox asks for that) is saved exactly as pasted and one Alt-Backspace takes it
# out again; a paste into the go-to-line dialog takes its first line; the
# wheel scrolls the editor by three lines and leaves the cursor; the
# terminal is given back without paste mode.
#
# Usage: paste_wheel_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

QUILLBOX=${1:?usage: paste_wheel_test.sh PATH_TO_QUILLBOX}

e2e_init paste_wheel
E2E_TIMEOUT=10
qb_init "$QUILLBOX"
qb_start_terminal
for ((i = 1; i <= 60; i++)); do echo "line $i"; done >"$WORK/notes.tex"
original=$(cat "$WORK/notes.tex")
block=$'\\begin{itemize}\n  \\item one\n    \\item two\n  \\item three\n\\end{itemize}\n'

cursor_at() { e2e_wait_row 23 " $1 "; }
# FILE holds TEXT exactly (the shell's $(...) drops trailing newlines on both).
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
save() {
  e2e_send F2
  e2e_wait_until file_is "$WORK/notes.tex" "$1" ||
    e2e_fail "notes.tex does not hold what was expected: $(head -c 300 "$WORK/notes.tex")"
}
paste() {
  e2e_tmux set-buffer -- "$1"
  e2e_tmux paste-buffer -p -t "$E2E_PANE"
}
# wheel DIRECTION COLUMN ROW: one notch (64 up, 65 down) at a cell, 0-based.
wheel() { e2e_type $'\e'"[<$1;$(($2 + 1));$(($3 + 1))M"; }

step "F4 opens the text"
start_quillbox "$WORK" notes.tex
pass_banner
e2e_send F4
e2e_wait_row 1 "notes.tex"
cursor_at 1:1
e2e_wait_row 2 '^║line 1 '

step "Ctrl-Backspace undoes where the terminal tells it from Backspace (tmux with extended keys)"
e2e_tmux set -s extended-keys on
e2e_type "abc"
e2e_wait_row 2 '^║abcline 1 '
e2e_send C-BSpace
e2e_wait_row 2 '^║line 1 '
cursor_at 1:1

step "an indented block pasted goes in as it stands, with automatic indentation on"
e2e_send C-o
paste "$block"
e2e_wait_row 3 '^║  \\item one '
e2e_wait_row 4 '^║    \\item two '
cursor_at 6:1
save "${block}${original}"

step "one Alt-Backspace takes the whole paste out"
e2e_send M-BSpace
e2e_wait_row 2 '^║line 1 '
cursor_at 1:1
save "$original"

step "a paste into the go-to-line dialog takes its first line"
e2e_send C-j
e2e_wait_for "$(text 70)"
paste $'12\n40\n'
e2e_send Enter
e2e_wait_gone "$(text 70)"
cursor_at 12:1

step "the wheel scrolls the text by three lines and leaves the cursor"
top=$(e2e_screen | sed -n 3p | sed -E 's/^║line ([0-9]+) .*/\1/')
[[ $top =~ ^[0-9]+$ ]] || e2e_fail "no line number on the first row of the text"
wheel 65 10 8
e2e_wait_row 2 "^║line $((top + 3)) "
wheel 65 10 8
e2e_wait_row 2 "^║line $((top + 6)) "
wheel 64 10 8
e2e_wait_row 2 "^║line $((top + 3)) "
cursor_at 12:1

step "Alt-X ends quillbox; the terminal is given back"
e2e_send M-x
expect_exit 0
e2e_check_terminal_clean

echo "PASS"
