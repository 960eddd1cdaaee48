#!/usr/bin/env bash
# On-line help in quillbox, tried in tmux as a new user would: F1 inside the
# banner's dialog (the help window runs above it), on the desktop, in a
# menu, in the Delete aux files dialog and in the help window itself
# (Shift-F1 in that dialog too); a cross reference followed, Alt-F1 back
# along the way, Shift-F1 the index; the help window back after a TeX
# run; F1 in the editor, Ctrl-F1 and the right mouse button on control
# words there.
#
# Usage: help_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

SOURCES="$here/../../data/help"

e2e_init help
qb_init "${1:?usage: help_test.sh PATH_TO_QUILLBOX}" QUILLBOX.HLP "$SOURCES/index.txt"
command -v perl >/dev/null 2>&1 || { echo "help_test: perl is not installed; skipping" >&2; exit 77; }
E2E_TIMEOUT=10

# The lines of a topic of the help sources, named by number or by name,
# without its .topic lines and comments.
topic_lines() {
  # Through the environment: -v would take the backslashes as escapes.
  WANT="$1" awk '
    BEGIN { want = ENVIRON["WANT"] }
    /^\.topic / {
      name = substr($0, 8); number = ""
      if (match(name, /=[0-9]+$/)) { number = substr(name, RSTART + 1); name = substr(name, 1, RSTART - 1) }
      if (!intopic) found = 0
      if (name == want || number == want) found = 1
      intopic = 1
      next
    }
    /^;/ { next }
    { intopic = 0; if (found) print }
  ' "$SOURCES"/*.txt
}
# The first line a topic shows: its first line of text, its references
# shown as their text, or the text for a topic the file does not have.
heading() {
  local line
  line=$(topic_lines "$1" | grep -m1 -v '^[[:space:]]*$' |
    sed -E 's/\{\{/\x01/g; s/\}\}/\x02/g; s/\{([^|}]*)(\|[^}]*)?\}/\1/g; s/\x01/{/g; s/\x02/}/g')
  [ -n "$line" ] || line=$(text 28)
  printf '%s\n' "$line"
}
# The topic the first cross reference of a topic leads to.
first_target() {
  local ref
  ref=$(topic_lines "$1" | sed 's/{{//g' | grep -o -m1 '{[^{}]*}' | head -1)
  ref=${ref#\{}
  ref=${ref%\}}
  printf '%s\n' "${ref##*|}"
}

# The help window of (10,2)-(70,22) on the desktop: its frame on row 3,
# its first line of text on row 4.
# A line longer than the window wraps: its beginning is what must show.
help_row_shows() {
  local want=$1
  if [ ${#want} -gt 40 ]; then want=${want:0:40}; else want="$want "; fi
  e2e_screen | sed -n 5p | grep -qF -- "║$want"
}
wait_for_help() { e2e_wait_until help_row_shows "$1" || e2e_fail "the help window does not show \"$1\""; }
# The frame: numbered (a window of the desktop) or not (running above a
# dialog).
help_frame() { e2e_screen | sed -n 4p; }
expect_numbered() { help_frame | grep -qE -- " $(text 271) ═+$1═\[" || e2e_fail "the help window is not number $1"; }
expect_unnumbered() { help_frame | grep -qE -- " $(text 271) ═+\[" || e2e_fail "the help window above a dialog has a number"; }

quit() {
  e2e_send M-x
  expect_exit 0
}

qb_start_terminal
# doc.tex for the editor, run.tex for TeX.
printf '%s\n' '\includegraphics{figure}' '' '\section{Help}' >"$WORK/doc.tex"
printf '%s\n' '\documentclass{article}' '\begin{document}' 'Text.' '\end{document}' >"$WORK/run.tex"

step "F1 inside the banner's dialog: the help window runs above it, Esc returns to the dialog"
start_quillbox "$WORK"
e2e_wait_for "$(text 14)"
e2e_send F1
wait_for_help "$(heading 3)"
expect_unnumbered
e2e_send S-F1
wait_for_help "$(heading 1000)"
e2e_send Escape
e2e_wait_gone "$(heading 1000)"
pass_banner

step "F1 on the desktop, in a menu and in the help window"
e2e_send F1
wait_for_help "$(heading 2)"
expect_numbered 1
e2e_send "M-$(hot 281)"
e2e_wait_for "$(plain 283)"
e2e_send F1                                  # on the menu's first entry
wait_for_help "$(heading 7)"
e2e_wait_gone "$(plain 283)"
e2e_send F1
wait_for_help "$(heading 5)"

step "a cross reference followed, Alt-F1 back, Shift-F1 the index"
e2e_send Enter                               # the first reference is selected
wait_for_help "$(heading "$(first_target 5)")"
e2e_send M-F1
wait_for_help "$(heading 5)"
e2e_send M-F1
wait_for_help "$(heading 7)"
e2e_send S-F1
wait_for_help "$(heading 1000)"
e2e_send Escape
e2e_wait_gone "$(heading 1000)"
quit

step "a help window is back after a TeX run"
if command -v pdflatex >/dev/null 2>&1; then
  start_quillbox "$WORK" run.tex
  e2e_send S-F1
  wait_for_help "$(heading 1000)"
  before=$(shell_pid)
  e2e_send F6
  e2e_wait_until shell_restarted_from "$before" || e2e_fail "the shell was not started again after the run"
  wait_for_help "$(heading 1000)"
  expect_numbered 1
  e2e_send F1
  wait_for_help "$(heading 5)"
  e2e_send M-F1                              # the history came back too
  wait_for_help "$(heading 1000)"
  quit
else
  echo "skipped: pdflatex is not installed"
fi

step "F1 and Shift-F1 in the Delete aux files dialog"
start_quillbox "$WORK" doc.tex           # no banner: not the first start
e2e_wait_for "$(plain 281)"
e2e_send "M-$(hot 281)"
e2e_wait_for "$(plain 287)"
e2e_send "$(hot 287)"
e2e_wait_for "$(plain 206)"
e2e_send F1
wait_for_help "$(heading 12)"
expect_unnumbered
e2e_send Escape
e2e_wait_gone "$(heading 12)"
e2e_send S-F1
wait_for_help "$(heading 1000)"
expect_unnumbered
e2e_send Escape
e2e_wait_gone "$(heading 1000)"
e2e_send Escape
e2e_wait_gone "$(plain 206)"
quit

step "F1 in the editor, Ctrl-F1 and the right mouse button on control words"
start_quillbox "$WORK" -E doc.tex
e2e_wait_for "$WORK/doc.tex"
e2e_send F1                                  # the editor's own topic
wait_for_help "$(heading 194)"
expect_numbered 2
e2e_send Escape
e2e_wait_gone "$(heading 194)"
e2e_send C-F1                                # at 1:1, on \includegraphics
wait_for_help "$(heading '\includegraphics')"
expect_numbered 2
e2e_send M-F1
wait_for_help "$(heading 1000)"
e2e_send Escape
e2e_wait_gone "$(heading 1000)"
pos=$(e2e_find '\section{Help}') || e2e_fail "the editor does not show \\section"
read -r x y <<<"$pos"
e2e_click $((x + 3)) "$y" 2
wait_for_help "$(heading '\section')"
quit

e2e_check_terminal_clean
echo "help_test: all steps passed"
