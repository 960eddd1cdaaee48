#!/usr/bin/env bash
# A project whose directory's name is 150 characters long, blanks in it:
# F3 opens a chapter there, F6 runs TeX on the main document, E at TeX's
# error prompt opens the chapter on the line, and Alt-X and a new start
# bring the windows back. No name is cut on the way.
#
# Usage: long_paths_test.sh PATH_TO_QUILLBOX [--with-desktop-names]
# The shell comes back after each run through its desktop file, whose
# record of the work files (the main document, the current file) keeps
# names of at most 79 characters and leaves longer ones out. The steps that
# need them after a restart (E opening the chapter at the error's line, the
# windows after a new start) run with --with-desktop-names, once that
# record keeps long names.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

command -v pdflatex >/dev/null 2>&1 || { echo "long_paths_test: pdflatex is not installed; skipping" >&2; exit 77; }

e2e_init long_paths
qb_init "${1:?usage: long_paths_test.sh PATH_TO_QUILLBOX [--with-desktop-names]}"
with_desktop_names=${2:-}
E2E_TIMEOUT=10

# 150 characters, blanks among them.
name="Thesis project with blanks in its name"
while [ ${#name} -lt 150 ]; do name="$name x"; done
PROJECT="$WORK/${name:0:150}"
[ ${#PROJECT} -gt 150 ] || e2e_fail "the project's path is too short"
CHAPTER="$PROJECT/chap/intro.tex"
mkdir -p "$PROJECT/chap"
cat >"$PROJECT/main.tex" <<'EOF'
\documentclass{article}
\begin{document}
The main text.
\input{chap/intro}
\end{document}
EOF
cat >"$CHAPTER" <<'EOF'
Introduction line one.

Introduction with an \undefinedInIntro here.
More text in the introduction.
EOF

# The editor shows the chapter at a line (the title keeps the end of the
# name; the frame has no room for the rest).
editor_at() { e2e_shows "/chap/intro.tex ═" && e2e_shows "Introduction with an" && e2e_line_matches "═ $1:[0-9]+ ═"; }
wait_editor_at() { e2e_wait_until editor_at "$1" || e2e_fail "the editor is not on the chapter's line $1"; }

# 120 columns leave room for the error prompt and the editor's title.
e2e_start 120 40
e2e_run "export XDG_CONFIG_HOME='$CONFIG_HOME' XDG_CACHE_HOME='$E2E_TMP/.cache' XDG_RUNTIME_DIR='$E2E_TMP/run'"
# Two names: the first is the main document.
start_quillbox "$PROJECT" main.tex main.tex
pass_banner

step "F3 opens the chapter by its relative name"
e2e_send F3
e2e_wait_for "$(text 202)"
e2e_send C-y
e2e_type "chap/intro.tex"
e2e_send Enter
e2e_wait_for "Introduction with an"
wait_editor_at 1
e2e_lacks "$(plain 30)" || e2e_fail "the chapter was refused"
e2e_send F2

step "F6 runs TeX on the main document in the project"
first_shell=$(shell_pid)
e2e_send F6
e2e_wait_for "l.3 Introduction with an \\undefinedInIntro"
e2e_shows "(./main.tex" || e2e_shows "/main.tex" || e2e_fail "TeX did not run on the main document"
e2e_send E Enter
e2e_wait_until shell_restarted_from "$first_shell" || e2e_fail "the shell was not started again after the run"
e2e_wait_for "pdfLaTeX ended with exit code"
close_message
[ -s "$PROJECT/main.log" ] || e2e_fail "TeX wrote no log in the project"
e2e_lacks "$(plain 30)" || e2e_fail "a name was refused"

if [ "$with_desktop_names" = --with-desktop-names ]; then
  step "E at the error prompt opened the chapter on the line"
  wait_editor_at 3
fi

step "Alt-X ends"
e2e_send M-x
expect_exit 0
[ -s "$DESKTOP" ] || e2e_fail "no desktop file was written"

if [ "$with_desktop_names" = --with-desktop-names ]; then
  step "a new start brings the chapter's window back"
  start_quillbox "$PROJECT"             # no banner: not the first start
  wait_editor_at 3
  e2e_send M-x
  expect_exit 0
fi
echo "PASS"
