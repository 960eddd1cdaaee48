#!/usr/bin/env bash
# A thesis of two chapters as a new user builds it, on a fresh home: each
# chapter names the main document in a root line, cites an entry of a .bib
# file and refers to the other chapter. F3 opens chapter two; Typeset
# completely (Alt-F6) runs pdfLaTeX, BibTeX, pdfLaTeX and pdfLaTeX on the
# thesis, each step named on the screen, and the PDF has the bibliography
# and every reference resolved. A warning in chapter two is listed and
# opens there; Show in preview from chapter one's second page shows page 2.
#
# Usage: build_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

for p in pdflatex bibtex pdftotext; do
  command -v "$p" >/dev/null 2>&1 || { echo "build_test: $p is not installed; skipping" >&2; exit 77; }
done

e2e_init build
qb_init "${1:?usage: build_test.sh PATH_TO_QUILLBOX}"
E2E_TIMEOUT=20

mkdir -p "$WORK/chapters"
cat >"$WORK/thesis.tex" <<'TEX'
\documentclass{book}
\begin{document}
\include{chapters/one}
\include{chapters/two}
\bibliographystyle{plain}
\bibliography{refs}
\end{document}
TEX
cat >"$WORK/chapters/one.tex" <<'TEX'
% !TEX root = ../thesis.tex
\chapter{One}\label{ch:one}
See chapter~\ref{ch:two} and \cite{knuth84}.
\newpage
The second page of chapter one.
TEX
cat >"$WORK/chapters/two.tex" <<'TEX'
%!TEX root=../thesis
\chapter{Two}\label{ch:two}
Back to chapter~\ref{ch:one}.
TEX
cat >"$WORK/refs.bib" <<'BIB'
@book{knuth84, author = {Donald E. Knuth}, title = {The {\TeX}book},
  publisher = {Addison-Wesley}, year = 1984}
BIB

qb_start_terminal
start_quillbox "$WORK"
pass_banner

step "F3 opens chapter two; its root line makes the thesis the main document"
e2e_send F3
e2e_wait_for "$(text 202)"
e2e_type "chapters/two.tex"
e2e_send Enter
e2e_wait_for "Back to chapter"

step "Typeset completely: pdfLaTeX, BibTeX, pdfLaTeX, pdfLaTeX"
# Tall enough for the programs' output of the whole build.
e2e_resize 100 150
e2e_send M-F6
# BibTeX's output stays until a key; the line above it named the step.
bibtex_line=$(printf "$(text 413)" BibTeX "$(text 416)")
e2e_wait_for "${bibtex_line:0:60}"  # the line is wider than the terminal
e2e_screen | grep -qF "$(printf "$(text 413)" pdfLaTeX "$(text 414)")" ||
  e2e_fail "the first TeX run was not named"
e2e_send Enter
e2e_wait_for "$(printf "$(text 421)" 3)"
e2e_normal_screen | grep -qF "$(printf "$(text 413)" pdfLaTeX "$(text 420)")" ||
  e2e_fail "the TeX run after BibTeX was not named"
e2e_normal_screen | grep -qF "$(printf "$(text 413)" pdfLaTeX "$(text 419)")" ||
  e2e_fail "the last TeX run was not named"
pdftotext "$WORK/thesis.pdf" "$E2E_TMP/thesis.txt" || e2e_fail "no PDF"
grep -q "Knuth" "$E2E_TMP/thesis.txt" || e2e_fail "the bibliography is not in the PDF"
grep -q "See chapter 2 and \[1\]" "$E2E_TMP/thesis.txt" || e2e_fail "a reference or citation is not resolved"
grep -q "??" "$E2E_TMP/thesis.txt" && e2e_fail "an undefined reference is left"
[ -e "$E2E_TMP/.cache/quillbox/QUILLBOX.BLD" ] && e2e_fail "the finished build left its record"

step "a run with a warning: its note, and the message list opens the chapter at the line"
e2e_resize 80 25
e2e_send Escape                       # the note of the build goes
e2e_send C-q c                        # to the end of chapter two
e2e_send Enter
e2e_type "See also \\ref{nowhere}."
e2e_send F2
e2e_wait_until grep -q nowhere "$WORK/chapters/two.tex" || e2e_fail "F2 did not save chapter two"
e2e_send F6
e2e_wait_for "$(text 409)"              # 1 undefined reference
e2e_send Escape
e2e_send M-F7
e2e_wait_for "$(text 425)"              # the list's title
e2e_wait_for "W chapters/two.tex:5"
e2e_send C-q r                        # the cursor away from the line
row=$(e2e_screen | grep -n "W chapters/two.tex:5" | head -1 | cut -d: -f1)
e2e_click 5 $((row - 1)) 0 2          # a double click on the entry
e2e_wait_line "═ 5:[0-9]+ ═" || e2e_fail "the editor is not at line 5 of chapter two"

step "Show in preview from a line on page 2 shows page 2 in the text form"
e2e_send Escape
e2e_send F3
e2e_wait_for "$(text 202)"
e2e_type "chapters/one.tex"
e2e_send Enter
e2e_wait_for "The second page of chapter one."
e2e_send C-q r Down Down Down Down    # line 5
e2e_wait_line "═ 5:[0-9]+ ═"
e2e_send M-F8
e2e_wait_row 0 "^-+ page 2 -+$"
e2e_shows "The second page of chapter one." || e2e_fail "the pager is not at page 2"
e2e_send q
e2e_wait_for "$(plain 281)"

e2e_send M-x
expect_exit 0
echo "PASS"
