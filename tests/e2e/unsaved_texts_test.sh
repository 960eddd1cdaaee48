#!/usr/bin/env bash
# Never losing what the user has, tried in tmux as a user would: a file
# changed by another program while it is open is not overwritten unasked
# (Cancel keeps the other program's line), and a line typed and not saved
# before a TeX run (F6, answered No) comes back after the run, still
# marked modified, while TeX ran on the file as saved.
#
# Usage: unsaved_texts_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

QUILLBOX=${1:?usage: unsaved_texts_test.sh PATH_TO_QUILLBOX}
command -v pdflatex >/dev/null 2>&1 || { echo "unsaved_texts_test: pdflatex is not installed; skipping" >&2; exit 77; }

e2e_init unsaved
E2E_TIMEOUT=10
qb_init "$QUILLBOX"
qb_start_terminal
cp "$DATA/sample.tex" "$WORK/a.tex"

# The editor's indicator on the window's bottom line.
modified_mark() { e2e_row_matches 23 '☼'; }
unmodified() { e2e_row_matches 23 '^╚═+ [0-9]+:'; }
holds() { grep -qF -- "$2" "$1"; }

step "the file is changed from outside while it is open; F2 asks first"
start_quillbox "$WORK" a.tex
pass_banner
e2e_send F4
e2e_wait_row 1 "$WORK/a.tex"
e2e_type "% mine"
e2e_wait_row 2 '% mine% !TEX format'
e2e_wait_until modified_mark || e2e_fail "no modified mark after typing"
echo '% outside line' >>"$WORK/a.tex"
e2e_send F2
# Text 212 below the file's name: "was changed by another program ..."
question=$(text 212 | sed 's/^%s\\\\//' | cut -c1-25)
e2e_wait_for "$question"

step "Cancel keeps the outside line, and the text stays unsaved"
e2e_send Escape
e2e_wait_gone "$question"
holds "$WORK/a.tex" '% outside line' || e2e_fail "the outside line was overwritten"
holds "$WORK/a.tex" '% mine' && e2e_fail "the text was saved although Cancel was chosen"
e2e_wait_until modified_mark || e2e_fail "the modified mark went although nothing was saved"

step "a line typed, F6, No: TeX runs on the file as saved"
e2e_send Home
e2e_type "% typed line"
e2e_send Enter
e2e_wait_row 2 '^║% typed line'
first_shell=$(shell_pid)
e2e_send F6
e2e_wait_for "has been modified"
e2e_send n
e2e_wait_until shell_restarted_from "$first_shell" || e2e_fail "the shell was not started again after the run"
[ -s "$WORK/a.pdf" ] || e2e_fail "TeX wrote no a.pdf"
holds "$WORK/a.tex" '% typed line' && e2e_fail "the text was saved although No was chosen"

step "after the run the typed line is back, still marked modified"
e2e_wait_row 1 "$WORK/a.tex"
e2e_wait_row 2 '^║% typed line'
e2e_wait_row 3 '^║% mine% !TEX format'
e2e_wait_until modified_mark || e2e_fail "the restored text is not marked modified"

step "Alt-X with No throws the text away; the file is as the other program left it"
e2e_send M-x
e2e_wait_for "has been modified"
e2e_send n
expect_exit 0
holds "$WORK/a.tex" '% outside line' || e2e_fail "the outside line is gone"
holds "$WORK/a.tex" '% typed line' && e2e_fail "the typed line was saved"
start_quillbox "$WORK" -E a.tex
e2e_wait_row 1 "$WORK/a.tex"
e2e_wait_row 2 '^║% !TEX format'
e2e_wait_until unmodified || e2e_fail "a text thrown away came back"
e2e_send M-x
expect_exit 0
e2e_check_terminal_clean

echo "PASS"
