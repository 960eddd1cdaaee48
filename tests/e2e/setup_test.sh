#!/usr/bin/env bash
# Runs the Setup menu and the shell's own dialogs in tmux as a new user
# would, on a fresh home: a tool added and run from the Tools menu, a colour
# changed, the configuration saved under another name with chosen groups,
# a printer edited and run by F9 with its options, the saved configuration
# loaded back, the auxiliary files of the main document deleted, and a
# program marked for the daemon run without vantord (through the launcher)
# and with vantord serving in another terminal (the shell stays).
#
# Usage: setup_test.sh PATH_TO_QUILLBOX PATH_TO_VANTORD   (data/ beside quillbox)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

VANTORD=${2:?usage: setup_test.sh PATH_TO_QUILLBOX PATH_TO_VANTORD}

e2e_init setup
qb_init "${1:?usage: setup_test.sh PATH_TO_QUILLBOX PATH_TO_VANTORD}"
command -v perl >/dev/null 2>&1 || { echo "setup_test: perl is not installed; skipping" >&2; exit 77; }
E2E_TIMEOUT=10
RUN="$E2E_TMP/run"

# A dialog's title as its frame shows it.
title() { echo "═ $(plain "$1") ═"; }
desktop_shown() { e2e_row_matches 1 '^(░){80}$'; }
wait_for_desktop() { e2e_wait_until desktop_shown || e2e_fail "the desktop is not shown"; }
# The colours of the desktop's first row, as the terminal got them.
desktop_colours() { e2e_tmux capture-pane -e -p -t "$E2E_PANE" | sed -n 2p | grep -oE $'\e\\[[0-9;]*m' | tr -d '\n'; }

# setup_entry TEXT: opens the Setup menu and chooses the entry of text TEXT.
setup_entry() {
  e2e_send "M-$(hot 309)"
  e2e_wait_for "$(plain 310)"
  e2e_send "$(hot "$1")"
}
# add_tool NAME PROGRAM CMDLINE [daemon]: a new tool in Setup > Tools.
add_tool() {
  setup_entry 313
  e2e_wait_for "$(title 242)"
  e2e_send "M-$(hot 6)"
  e2e_wait_for "$(text 19)$(text 105)"
  e2e_type "$1"; e2e_send Tab
  e2e_type "$2"; e2e_send Tab
  e2e_type "$3"
  if [ "${4:-}" = daemon ]; then
    e2e_send Tab Tab Tab Tab Down Down Down Space   # the flags: the daemon's box
  fi
  e2e_send Enter
  e2e_wait_gone "$(text 19)$(text 105)"
  e2e_send Enter
  e2e_wait_gone "$(title 242)"
}
# run_first_tool NAME: the first entry of the Tools menu, which shows NAME.
run_first_tool() {
  e2e_send "M-$(hot 333)"
  e2e_wait_for "│  $1"
  e2e_send Enter
}

qb_start_terminal
mkdir -p "$E2E_TMP/bin"
# The shipped printers run lpr: this one writes down its arguments.
printf '%s\n' '#!/bin/sh' 'printf "%s\\n" "$@" >printed.txt' >"$E2E_TMP/bin/lpr"
chmod +x "$E2E_TMP/bin/lpr"
e2e_run "export PATH='$E2E_TMP/bin':\"\$PATH\""
cp "$DATA/sample.tex" "$WORK/"

step "first start on the sample document"
start_quillbox "$WORK" sample.tex
pass_banner
wait_for_desktop

step "a tool added in Setup > Tools is in the Tools menu and runs"
add_tool "~Stamp" sh "-c 'echo TOOLRAN > stamp.txt'"
before=$(shell_pid)
run_first_tool Stamp
e2e_wait_until shell_restarted_from "$before" || e2e_fail "the tool's run did not go through the launcher"
wait_for_desktop
e2e_wait_until test -s "$WORK/stamp.txt" || e2e_fail "the tool did not run"
e2e_expect_eq "what the tool wrote" TOOLRAN "$(cat "$WORK/stamp.txt")"

step "a colour changed in Setup > Colors shows at once"
colours=$(desktop_colours)
setup_entry 317
e2e_wait_for "$(title 130)"
e2e_send Tab Tab Tab Left Enter        # the desktop's background grid, one colour left
e2e_wait_gone "$(title 130)"
colours_changed() { [ "$(desktop_colours)" != "$colours" ]; }
e2e_wait_until colours_changed || e2e_fail "the desktop keeps its colours"

step "the configuration saved under another name with the groups chosen"
setup_entry 319
e2e_wait_for "$(title 227)"
e2e_type "$WORK/mine.cfg"
e2e_send Enter
e2e_wait_for "$(plain 230)"            # the groups, the tools and the video checked
e2e_send Enter
e2e_wait_gone "$(plain 230)"
e2e_wait_until test -s "$WORK/mine.cfg" || e2e_fail "no mine.cfg written"
for part in "[Video]" "Tool ~Stamp=" "Colors="; do
  grep -qF -- "$part" "$WORK/mine.cfg" || e2e_fail "mine.cfg lacks $part"
done
for part in "[Directories]" "TeXprg"; do
  ! grep -qF -- "$part" "$WORK/mine.cfg" || e2e_fail "mine.cfg holds $part, a group not chosen"
done

step "a printer edited in Setup > Printers prints with the options of F9"
setup_entry 312
e2e_wait_for "$(title 97)"
e2e_send "M-$(hot 5)"                  # the current printer, Draft
e2e_wait_for "$(text 20)$(text 105)"
e2e_send Tab Tab
e2e_type "-o number-up=4 -o page-ranges=%ss-%se %so %PBp.pdf"
e2e_send Enter
e2e_wait_gone "$(text 20)$(text 105)"
e2e_send Enter
e2e_wait_gone "$(title 97)"
e2e_send F9
e2e_wait_for "$(title 218)"
e2e_type "2,5cm"
e2e_send Enter                         # no dimension: the dialog stays
e2e_wait_for "$(title 218)"
e2e_send End BSpace BSpace BSpace BSpace BSpace
e2e_type "1in"; e2e_send Tab Tab
e2e_type "2"; e2e_send Tab
e2e_type "3"; e2e_send Tab
e2e_type "-o x"
before=$(shell_pid)
e2e_send Enter
e2e_wait_until shell_restarted_from "$before" || e2e_fail "the printer's run did not go through the launcher"
wait_for_desktop
e2e_wait_until test -s "$WORK/printed.txt" || e2e_fail "the printer did not run"
e2e_expect_eq "what the printer got" "-o number-up=4 -o page-ranges=2-3 -o x $WORK/sample.pdf" \
  "$(tr '\n' ' ' <"$WORK/printed.txt" | sed 's/ $//')"

step "the saved configuration loaded back brings its colours back"
saved_colours=$(desktop_colours)
setup_entry 317
e2e_wait_for "$(title 130)"
e2e_send Tab Tab Tab Left Enter
e2e_wait_gone "$(title 130)"
colours_left() { [ "$(desktop_colours)" != "$saved_colours" ]; }
e2e_wait_until colours_left || e2e_fail "the second colour change does not show"
setup_entry 320
e2e_wait_for "$(title 240)"
e2e_type "$WORK/mine.cfg"
e2e_send Enter
e2e_wait_gone "$(title 240)"
colours_back() { [ "$(desktop_colours)" = "$saved_colours" ]; }
e2e_wait_until colours_back || e2e_fail "loading mine.cfg does not bring its colours back"

step "File > Delete aux files deletes the checked files of the main document only"
touch "$WORK/sample.aux" "$WORK/sample.log" "$WORK/sample.bbl" "$WORK/other.aux"
e2e_send "M-$(hot 281)"
e2e_wait_for "$(plain 287)"
e2e_send "$(hot 287)"
e2e_wait_for "$(title 206)"
e2e_send Enter
e2e_wait_gone "$(title 206)"
e2e_wait_for "$(text 226 | sed 's/%d/2/')"   # how many went
e2e_send Enter
e2e_wait_gone "$(text 226 | sed 's/%d/2/')"
e2e_wait_until test ! -e "$WORK/sample.aux" || e2e_fail "sample.aux is still there"
[ ! -e "$WORK/sample.log" ] || e2e_fail "sample.log is still there"
for kept in sample.bbl other.aux sample.tex mine.cfg; do
  [ -e "$WORK/$kept" ] || e2e_fail "$kept was deleted"
done

step "a program for the daemon without vantord: the message, then the launcher runs it"
add_tool "~Daemon" sh "-c 'sleep 1; echo DAEMONRAN > daemon.txt'" daemon
before=$(shell_pid)
run_first_tool Daemon
e2e_wait_for "$(plain 58 | cut -c1-31)"   # the box breaks the text into lines
e2e_send Enter
e2e_wait_until shell_restarted_from "$before" || e2e_fail "the launcher did not run the program"
wait_for_desktop
e2e_wait_until test -s "$WORK/daemon.txt" || e2e_fail "the program did not run"

step "with vantord serving in another terminal the program runs there and the shell stays"
e2e_tmux new-window -d -t "$E2E_PANE" -n daemon \
  "env -i HOME='$E2E_TMP' PATH='$PATH' XDG_RUNTIME_DIR='$RUN' '$VANTORD' -v"
e2e_wait_until test -S "$RUN/quillbox/pipe/vantor.qb" || e2e_fail "vantord does not serve its pipe"
rm -f "$WORK/daemon.txt"
before=$(shell_pid)
run_first_tool Daemon
e2e_wait_for "$(plain 59)"
e2e_wait_gone "$(plain 59)"
e2e_wait_until test -s "$WORK/daemon.txt" || e2e_fail "vantord did not run the program"
e2e_expect_eq "what the daemon's program wrote" DAEMONRAN "$(cat "$WORK/daemon.txt")"
e2e_expect_eq "the shell process" "$before" "$(shell_pid)"
e2e_tmux capture-pane -p -t "$E2E_PANE:daemon" | grep -qF -- "--- Program: sh" ||
  e2e_fail "vantord's terminal does not show the run"
wait_for_desktop

step "Alt-X ends with 0 and the terminal clean"
e2e_send M-x
expect_exit 0
e2e_check_terminal_clean

echo "PASS"
