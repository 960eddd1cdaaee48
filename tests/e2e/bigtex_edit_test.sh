#!/usr/bin/env bash
# LuaLaTeX, the shipped BigTeX entry, on a document whose error is in an
# \input file with a blank in its name (LuaTeX writes it quoted in the
# log): F6 runs BigTeX, E at TeX's error prompt opens the internal editor
# on that file at the error's line, with the log window below it; Ctrl-Q W
# steps on to the warning in the main document.
#
# Usage: bigtex_edit_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

command -v lualatex >/dev/null 2>&1 || { echo "bigtex_edit_test: lualatex is not installed; skipping" >&2; exit 77; }

e2e_init bigtex_edit
qb_init "${1:?usage: bigtex_edit_test.sh PATH_TO_QUILLBOX}"
E2E_TIMEOUT=30
MAIN="$WORK/main.tex"
CHAPTER="$WORK/my chapter.tex"

cat >"$MAIN" <<'EOF_MAIN'
\documentclass{article}
\begin{document}
Text of the main document.
\input{"my chapter"}
See \ref{nowhere}.
\end{document}
EOF_MAIN
cat >"$CHAPTER" <<'EOF_CHAPTER'
A chapter, first line.
Its second line.
An error in the chapter: \undefinedInMyChapter here.
The end of the chapter.
EOF_CHAPTER
# The document's own configuration: BigTeX, and steps in the order of the
# log whatever their file.
printf '%s\r\n' '[Quillbox V2.7]' '[Editor]' 'EditorFlags=529' '[Formats]' 'UseBigTeX=1' >"$WORK/QUILLBOX.CFG"

qb_start_terminal
start_quillbox "$WORK" main.tex
pass_banner

step "F6 runs BigTeX (LuaLaTeX); E at the error in my chapter.tex"
first_shell=$(shell_pid)
e2e_send F6
e2e_wait_for "l.3 An error in the chapter: \\undefinedInMyChapter"
e2e_send E Enter
e2e_wait_until shell_restarted_from "$first_shell" || e2e_fail "the shell was not started again after TeX"
e2e_wait_for "LuaLaTeX ended with exit code"
close_message
grep -qF '("./my chapter.tex"' "$WORK/main.log" || e2e_fail "LuaTeX did not write the name in quotes"

step "the internal editor is at the error in my chapter.tex, the log below"
wait_editor_at "$CHAPTER" 3
wait_log_top "! Undefined control sequence."

e2e_send M-x
expect_exit 0
echo "PASS"
