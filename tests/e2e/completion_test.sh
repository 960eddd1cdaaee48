#!/usr/bin/env bash
# Runs quillbox in tmux as a new user would, on a fresh home, on a book of
# two chapters that TeX has run over once: in the first chapter, a pause
# after "\ref{" offers the label the second chapter defines and Enter puts
# it in; the outline lists the sections of both chapters in order, and
# Enter on the second chapter's section opens that file at its line.
#
# Usage: completion_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

e2e_init completion
qb_init "${1:?usage: completion_test.sh PATH_TO_QUILLBOX}"
E2E_TIMEOUT=10
command -v pdflatex >/dev/null || { echo "completion: no pdflatex, skipped"; exit 77; }

printf '\\documentclass{book}\n\\begin{document}\n\\include{ch1}\n\\include{ch2}\n\\end{document}\n' >"$WORK/book.tex"
printf '\\chapter{First}\n\\section{Alpha}\nText.\n' >"$WORK/ch1.tex"
printf '\\chapter{Second}\n\\section{Beta}\\label{sec:beta}\nMore.\n' >"$WORK/ch2.tex"
(cd "$WORK" && pdflatex -interaction=batchmode book.tex >/dev/null 2>&1)
grep -q 'newlabel{sec:beta}' "$WORK/ch2.aux" || e2e_fail "TeX wrote no label into ch2.aux"

# The bottom frame line of the front editor shows line:column.
editor_shows() { e2e_line_matches "═ $1 ═" && e2e_line_matches "═ $2:[0-9]+ ═"; }

qb_start_terminal
start_quillbox "$WORK"
pass_banner

step "Shift-F3 makes the book the main document; F3 opens the first chapter"
e2e_send S-F3
e2e_wait_for "$(text 200)"
e2e_type "book.tex"
e2e_send Enter
e2e_wait_gone "$(text 200)"
e2e_send F3
e2e_wait_for "$(text 202)"
e2e_type "ch1.tex"
e2e_send Enter
e2e_wait_for "═ $WORK/ch1.tex ═"

step "a pause after \\ref{ offers the second chapter's label; Enter puts it in"
e2e_send C-PgDn
e2e_type 'See \ref{'
e2e_wait_line "║ sec:beta +[▲▼■░]"
e2e_type 'sec:b'
e2e_send Enter
e2e_wait_for 'See \ref{sec:beta}'
e2e_send F2
saved() { grep -qxF 'See \ref{sec:beta}' "$WORK/ch1.tex"; }
e2e_wait_until saved || e2e_fail "F2 did not save the completed reference"

step "Window/Outline lists both chapters' sections in order"
e2e_send "M-$(hot 321)"
e2e_wait_for "$(plain 444)"
e2e_send "$(hot 444)"
e2e_wait_for "Beta  ch2.tex:2"
row_of() { e2e_screen | grep -nF -- "$1" | head -1 | cut -d: -f1; }
alpha=$(row_of "Alpha  ch1.tex:2")
beta=$(row_of "Beta  ch2.tex:2")
[ -n "$alpha" ] && [ "$alpha" -lt "$beta" ] || e2e_fail "the first chapter's section is not listed above the second's"
e2e_shows "[sec:beta]  ch2.tex:2" || e2e_fail "the outline does not list the label"

step "Enter on the second chapter's section opens its file at the line"
e2e_send Down Down Down
e2e_send Enter
e2e_wait_until editor_shows "$WORK/ch2.tex" 2 || e2e_fail "the second chapter did not open at its section"

e2e_send M-x
expect_exit 0
echo "completion: all steps passed"
