#!/usr/bin/env bash
# The whole cycle as a new user meets it, on a fresh home: a document with
# an error in an \input file. F6 runs TeX through the launcher; E at the
# error prompt opens the internal editor on the line; the user mends it,
# saves with F2 and runs TeX again, which now ends without an error; F8
# shows the PDF (the text form: there is no display); Alt-X ends. After
# each run the desktop comes back with the same windows.
#
# Usage: cycle_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

for p in pdflatex pdftotext less; do
  command -v "$p" >/dev/null 2>&1 || { echo "cycle_test: $p is not installed; skipping" >&2; exit 77; }
done

e2e_init cycle
qb_init "${1:?usage: cycle_test.sh PATH_TO_QUILLBOX}"
E2E_TIMEOUT=10
INTRO="$WORK/chap/intro.tex"

mkdir -p "$WORK/chap"
cat >"$WORK/main.tex" <<'EOF'
\documentclass{article}
\begin{document}
The main text.
\input{chap/intro}
\end{document}
EOF
cat >"$INTRO" <<'EOF'
Introduction line one.

Introduction with an \undefinedInIntro here.
More text in the introduction.
EOF

# The editor window's title and its cursor's line (the indicator in its
# bottom frame line).
editor_shows() { e2e_line_matches "═ $1 ═" && e2e_line_matches "═ $2:[0-9]+ ═"; }
wait_editor_at() { e2e_wait_until editor_shows "$1" "$2" || e2e_fail "the editor is not at $1 line $2"; }

qb_start_terminal
start_quillbox "$WORK" main.tex
pass_banner

step "F6 runs TeX; E at the error prompt opens the editor on the line"
e2e_send F6
e2e_wait_for "l.3 Introduction with an \\undefinedInIntro"
e2e_send E Enter
e2e_wait_for "pdfLaTeX ended with exit code 2."
close_message
wait_editor_at "$INTRO" 3

step "the line is mended and saved with F2"
e2e_send C-y
e2e_type "Introduction mended here."
e2e_send Enter F2
mended() { grep -q "^Introduction mended here\.$" "$INTRO" && ! grep -q undefinedInIntro "$INTRO"; }
e2e_wait_until mended || e2e_fail "F2 did not save the mended line"

step "F6 again: no error, the same windows come back"
e2e_send F6
e2e_wait_until test -s "$WORK/main.pdf" || e2e_fail "TeX wrote no PDF"
wait_editor_at "$INTRO" 4
e2e_lacks "ended with exit code" || e2e_fail "a run without errors was reported"
e2e_lacks "l.3 Introduction" || e2e_fail "TeX stopped at an error again"

step "F8 shows the PDF's text without a display"
e2e_send F8
# The pager's prompt, then the PDF's text above it.
e2e_wait_for "(text form)" || e2e_fail "the previewer did not show the PDF's text in the pager"
e2e_shows "Introduction mended here." || e2e_fail "the pager does not show the PDF's text"
e2e_send q
wait_editor_at "$INTRO" 4

e2e_send M-x
expect_exit 0
echo "PASS"
