#!/usr/bin/env bash
# The compile-and-correct cycle as a new user meets it, on a fresh home: a
# document whose errors are in \input files in subdirectories, one with a
# blank in its name. F6 runs TeX through the launcher; E at TeX's second
# error prompt opens the internal editor at that error with the log window
# below it; Ctrl-Q W and Ctrl-Q E step through every error and warning of
# the log with the log window following; Enter on a line of the log goes
# to its message. Then a tool that asks for its METAFONT job (Flags 4, exit
# code 8) runs the job and then again.
#
# Usage: log_cycle_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

command -v pdflatex >/dev/null 2>&1 || { echo "log_cycle_test: pdflatex is not installed; skipping" >&2; exit 77; }

e2e_init log_cycle
qb_init "${1:?usage: log_cycle_test.sh PATH_TO_QUILLBOX}"
E2E_TIMEOUT=10
MAIN="$WORK/main.tex"
INTRO="$WORK/chap/intro.tex"
PART="$WORK/my parts/second part.tex"

mkdir -p "$WORK/chap" "$WORK/my parts"
cat >"$MAIN" <<'EOF'
\documentclass{article}
\begin{document}
See \ref{start} for the start.
\input{chap/intro}
\input{my parts/second part}
\end{document}
EOF
cat >"$INTRO" <<'EOF'
Introduction line one.

Introduction with an \undefinedInIntro here.
More text in the introduction.
EOF
cat >"$PART" <<'EOF'
Second part, first line.
Second part, see \ref{second}.
An error in the part: \undefinedInPart.
The end of the second part.
EOF
# The document's own configuration: steps go through the messages in the
# order of the log, whatever their file (editor flags 0x0201 + 0x0010), and
# a tool that asks for its METAFONT job the first time it runs.
cat >"$WORK/fonts.sh" <<'EOF'
#!/bin/sh
echo program >>runs.txt
[ -e fonts.done ] && exit 0
echo 'mode=localfont; input logo10' >main.mfj
exit 8
EOF
cat >"$WORK/mfjob.sh" <<'EOF'
#!/bin/sh
echo "job $(cat "$1")" >>runs.txt
touch fonts.done
EOF
chmod +x "$WORK/fonts.sh" "$WORK/mfjob.sh"
printf '%s\r\n' '[Quillbox V2.7]' '[Editor]' 'EditorFlags=529' '[Programs]' \
  'MFjob Font job=' " Program=$WORK/mfjob.sh" ' CmdLine=%sm' ' WorkDir=%Pp' ' Flags=0' \
  'Tool Make fonts=' " Program=$WORK/fonts.sh" ' WorkDir=%Pp' ' Flags=4' >"$WORK/QUILLBOX.CFG"

# step_to KEY FILE LINE LOGTEXT: a Ctrl-Q step and where it lands.
step_to() {
  e2e_send C-q "$1"
  wait_editor_at "$2" "$3"
  wait_log_top "$4"
}

qb_start_terminal
start_quillbox "$WORK" main.tex
pass_banner

step "F6 runs TeX; Return at the first error, E at the second"
first_shell=$(shell_pid)
e2e_send F6
e2e_wait_for "l.3 Introduction with an \\undefinedInIntro"
e2e_send Enter
e2e_wait_for "l.3 An error in the part: \\undefinedInPart"
e2e_send E Enter
e2e_wait_until shell_restarted_from "$first_shell" || e2e_fail "the shell was not started again after TeX"
e2e_wait_for "pdfLaTeX ended with exit code 2."
close_message

step "the internal editor is at the error in the file with a blank in its name, the log below"
wait_editor_at "$PART" 3
wait_log_top "! Undefined control sequence."
# The editor window gave its last six rows to the log window.
e2e_row_matches 17 "^╚═" || e2e_fail "the editor window does not end above the log window"
e2e_row_matches 18 "─ $WORK/main.log ─" || e2e_fail "the log window is not right below the editor window"

step "Ctrl-Q W and Ctrl-Q E step through every message, the log window following"
step_to w "$PART" 2 "LaTeX Warning: Reference \`second'"
step_to w "$INTRO" 3 "! Undefined control sequence."
step_to w "$MAIN" 3 "LaTeX Warning: Reference \`start'"
e2e_send C-q w
e2e_wait_for "$(text 32 | cut -c1-20)"   # the text wraps in the window
close_message
step_to e "$MAIN" 3 "LaTeX Warning: Reference \`start'"
step_to e "$INTRO" 3 "! Undefined control sequence."
step_to e "$PART" 2 "LaTeX Warning: Reference \`second'"
step_to e "$PART" 3 "! Undefined control sequence."
e2e_send C-q e
e2e_wait_for "$(text 32 | cut -c1-20)"   # the text wraps in the window
close_message

step "Enter on a line of the log goes to its message"
# The log window's cursor is on the last error; the first error is that
# many lines above it. Enter on the line below it (the error's context).
errors=$(grep -n '^! Undefined control sequence' "$WORK/main.log" | cut -d: -f1)
up=$(($(sed -n 2p <<<"$errors") - $(sed -n 1p <<<"$errors")))
e2e_send M-2
e2e_wait_line "═ $WORK/main.log ═"
for ((i = 0; i < up; i++)); do e2e_send Up; done
e2e_send Down Enter
wait_editor_at "$INTRO" 3
wait_log_top "! Undefined control sequence."

step "a tool with Flags 4 that ends with 8 runs the METAFONT job and then again"
e2e_send M-o
e2e_wait_for "Make fonts"
e2e_send Up Enter
runs_done() { [ "$(grep -c . "$WORK/runs.txt" 2>/dev/null)" = 3 ]; }
shell_running() { [ -n "$(shell_pid)" ]; }
e2e_wait_until runs_done || e2e_fail "the tool did not run, then the job, then the tool again"
# The last run ended when the shell is back.
e2e_wait_until shell_running || e2e_fail "the shell was not started again after the runs"
e2e_expect_eq "runs" "program|job mode=localfont; input logo10|program" "$(paste -sd'|' "$WORK/runs.txt")"
[ ! -e "$WORK/main.mfj" ] || e2e_fail "the job file was not deleted"
wait_editor_at "$INTRO" 3
e2e_lacks "ended with exit code" || e2e_fail "a run that succeeded was reported"

e2e_send M-x
expect_exit 0
echo "PASS"
