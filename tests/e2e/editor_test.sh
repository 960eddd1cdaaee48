#!/usr/bin/env bash
# Runs quillbox's internal editor in tmux as a new user would: the sample
# document opened with F4, typing, selecting with Shift and the arrows and
# with the mouse, cut, copy, paste and undo, a bookmark, brace matching, a
# macro, F2 with its backup, and TeX run with F6 coming back to the same
# window, cursor and selection; a file of German umlauts, Japanese text and
# CR LF line ends saved unchanged where it was not edited; a regular
# expression found heading after heading with Ctrl-L; a word replaced with
# the question answered yes, no and all; a pattern that does not compile;
# whole words; going to a line; and wide characters typed into Find.
#
# Usage: editor_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

QUILLBOX=${1:?usage: editor_test.sh PATH_TO_QUILLBOX}
command -v pdflatex >/dev/null 2>&1 || { echo "editor_test: pdflatex is not installed; skipping" >&2; exit 77; }

e2e_init editor
E2E_TIMEOUT=10
qb_init "$QUILLBOX"
qb_start_terminal
cp "$DATA/sample.tex" "$WORK/"
# A macro for Ctrl-Z 1, from the configuration file of the document's
# directory.
printf '[Quillbox V2.7]\r\n[Editor]\r\nKey1=\\emph{macro}\r\n' >"$WORK/QUILLBOX.CFG"

# The editor's indicator on the window's bottom line: " line:col ".
cursor_at() { e2e_wait_row 23 " $1 " ; }
# A line of the window ends with TEXT: on ROW (0-based), or on any row.
line_end() { printf '%s +[║░▲▼■]$' "$(printf '%s' "$1" | sed 's/[][\\.*^$(){}|+?]/\\&/g')"; }
row_ends() { e2e_wait_row "$1" "$(line_end "$2")"; }
shown_line_ends() { e2e_wait_line "$(line_end "$1")"; }
# FILE holds TEXT (trailing newlines aside).
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
go_to_line() {
  e2e_send C-j
  e2e_wait_for "$(text 70)"
  e2e_type "$1"
  e2e_send Enter
  e2e_wait_gone "$(text 70)"
  cursor_at "$1:1"
}
menu() {
  e2e_send "M-$(hot "$1")"
  e2e_wait_for "$(plain "$2")"
  e2e_send "$(hot "$2")"
}
# The search dialog's check box N (1 case, 2 whole words, 3 regular
# expression, then prompt and replace all): the dialog's focus must be on
# its first text line.
toggle_option() {
  local tabs=$1 n=$2 i
  for ((i = 0; i < tabs; i++)); do e2e_send Tab; done
  for ((i = 1; i < n; i++)); do e2e_send Down; done
  e2e_send Space
}

step "F4 opens the sample document in an editor window"
start_quillbox "$WORK" sample.tex
pass_banner
e2e_send F4
e2e_wait_row 1 "$WORK/sample.tex"
cursor_at 1:1
e2e_wait_row 2 '% !TEX format = LaTeX'

step "go to a line and type"
go_to_line 8
e2e_type "% typed"
row_ends 9 "% typed"
cursor_at 8:8
e2e_wait_row 23 '☼'                    # the modified mark

step "Shift+Left selects, Ctrl-Ins copies, Shift-Ins pastes, Shift-Del cuts, Undo undoes"
e2e_send S-Left S-Left S-Left S-Left S-Left
e2e_send C-IC End S-IC
row_ends 9 "% typedtyped"
e2e_send S-Left S-Left S-Left S-Left S-Left S-DC
row_ends 9 "% typed"
menu 291 292                            # Edit, Undo
row_ends 9 "% typedtyped"

step "a mouse drag selects; the selection is copied and pasted"
# Over "documentclass" on line 4 (screen row 5, text from column 1).
e2e_type $'\e[<0;3;6M\e[<32;10;6M\e[<32;16;6M\e[<0;16;6m'
cursor_at 4:15
e2e_send C-IC
go_to_line 8
e2e_send End S-IC
row_ends 9 "% typedtypeddocumentclass"

step "a bookmark: Ctrl-K 1 sets it, Ctrl-Q 1 goes back to it"
cursor_at 8:26
e2e_send C-k 1 C-PageUp
cursor_at 1:1
e2e_send C-q 1
cursor_at 8:26

step "Ctrl-Q [ and Ctrl-Q ] match the braces"
go_to_line 4
e2e_send End Left
cursor_at 4:37
e2e_send C-q '['
cursor_at 4:29
e2e_send C-q ']'
cursor_at 4:37

step "Ctrl-Z 1 inserts the macro"
go_to_line 8
e2e_send End C-z 1
row_ends 9 'documentclass\emph{macro}'

step "F2 saves, the old version becomes the backup"
e2e_send F2
e2e_wait_until test -s "$WORK/sample.BAK" || e2e_fail "F2 made no sample.BAK"
cmp -s "$DATA/sample.tex" "$WORK/sample.BAK" || e2e_fail "sample.BAK is not the file as it was"
expected=$(sed '8s/^$/% typedtypeddocumentclass\\emph{macro}/' "$DATA/sample.tex")
e2e_wait_until file_is "$WORK/sample.tex" "$expected" ||
  e2e_expect_eq "the saved sample" "$expected" "$(cat "$WORK/sample.tex")"
e2e_wait_until e2e_row_matches 23 '^╚═+ 8:' || e2e_fail "the modified mark stays after saving"

step "F6 runs TeX; the shell comes back to the same window, cursor and selection"
go_to_line 16
e2e_send S-Right S-Right S-Right S-Right S-Right S-Right S-Right S-Right
cursor_at 16:9
first_shell=$(shell_pid)
e2e_send F6
e2e_wait_until shell_restarted_from "$first_shell" || e2e_fail "the shell was not started again after the run"
e2e_wait_row 1 "$WORK/sample.tex"
cursor_at 16:9
[ -s "$WORK/sample.pdf" ] || e2e_fail "TeX wrote no sample.pdf"
e2e_send C-IC
go_to_line 8
e2e_send End S-IC
# The restored window shows the cursor's line in its middle.
shown_line_ends '\emph{macro}\section'
e2e_send M-x
e2e_wait_for "has been modified"
e2e_send n
expect_exit 0

step "umlauts, Japanese text and CR LF: saved unchanged where not edited"
printf 'Gr\xc3\xbc\xc3\x9fe aus M\xc3\xbcnchen\r\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x96\x87\xe7\xab\xa0\r\nZeile drei\r\n\xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac\r\n' >"$WORK/umlaut.tex"
printf 'Gr\xc3\xbc\xc3\x9fe aus M\xc3\xbcnchen\r\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x96\x87\xe7\xab\xa0\r\nZeile drei (ge\xc3\xa4ndert)\r\n\xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac\r\n' >"$E2E_TMP/umlaut.expected"
start_quillbox "$WORK" -E umlaut.tex
e2e_wait_row 1 "$WORK/umlaut.tex"
e2e_wait_row 2 'Grüße aus München'
e2e_wait_row 3 '日本語の文章'
e2e_send Down End
cursor_at 2:7                           # six characters of two cells each
e2e_send Left Left
cursor_at 2:5
e2e_send Down End
cursor_at 3:11
e2e_type " (geändert)"
row_ends 4 "Zeile drei (geändert)"
e2e_send Down End
cursor_at 4:6
e2e_send F2
e2e_wait_until cmp -s "$E2E_TMP/umlaut.expected" "$WORK/umlaut.tex" ||
  e2e_fail "umlaut.tex is not as expected: $(od -c "$WORK/umlaut.tex" | head -5)"
e2e_send M-x
expect_exit 0

step "find a regular expression, then each heading with Ctrl-L"
start_quillbox "$WORK" -E sample.tex
e2e_wait_row 1 "$WORK/sample.tex"
menu 291 297                            # Edit, Find
e2e_wait_for "$(plain 67)"
e2e_type '\\section\{[^}]*\}'
toggle_option 1 3
e2e_send Enter
cursor_at 16:36
e2e_send C-l
cursor_at 28:27
e2e_send C-l
e2e_wait_for "$(text 23)"
e2e_send Space
e2e_wait_gone "$(text 23)"
cursor_at 28:27

step "a pattern with an unbalanced bracket is refused and changes nothing"
menu 291 298                            # Edit, Replace
e2e_wait_for "$(plain 69)"
e2e_type 'sec[tion'
e2e_send Tab
e2e_type 'X'
toggle_option 1 5                       # replace all
e2e_send Enter
e2e_wait_for "a valid regular expression"
e2e_send Space
e2e_wait_gone "a valid regular expression"
e2e_row_matches 23 '☼' && e2e_fail "the refused pattern changed the text"
e2e_send M-x
expect_exit 0
e2e_expect_eq "sample.tex after the refused pattern" "$expected" "$(cat "$WORK/sample.tex")"

step "replace a word in the whole text, answering yes, no and all"
printf 'The colour of the sky.\nA colour and another colour.\nNo match here.\nLast colour, colourful.\n' >"$WORK/colours.tex"
start_quillbox "$WORK" -E colours.tex
e2e_wait_row 1 "$WORK/colours.tex"
menu 291 298
e2e_wait_for "$(plain 69)"
e2e_type colour
e2e_send Tab
e2e_type color
toggle_option 1 5
e2e_send Enter
question=$(text 54 | tr -d '^')
e2e_wait_for "$question"
e2e_send y
e2e_wait_row 2 '^│The color of'   # the window behind the question
# The question comes again at once: "no" and "all" go to it in turn.
e2e_send n a
e2e_wait_gone "$question"
e2e_wait_row 5 '^║Last color, colorful\.'
replaced=$(printf 'The color of the sky.\nA colour and another color.\nNo match here.\nLast color, colorful.')
e2e_send F2
e2e_wait_until file_is "$WORK/colours.tex" "$replaced" ||
  e2e_expect_eq "the replaced text" "$replaced" "$(cat "$WORK/colours.tex")"
e2e_send M-x
expect_exit 0

step "whole words: 'in' is found alone, never inside begin, inner or within; go to line 42"
{
  printf '%s\n' '\begin{x} in the inner' 'within in\par begin'
  for ((i = 3; i <= 50; i++)); do echo "line $i"; done
} >"$WORK/words.tex"
start_quillbox "$WORK" -E words.tex
e2e_wait_row 1 "$WORK/words.tex"
menu 291 297                            # Edit, Find
e2e_wait_for "$(plain 67)"
e2e_type in
toggle_option 1 2
e2e_send Enter
cursor_at 1:13
e2e_send C-l
cursor_at 2:10
e2e_send C-l
e2e_wait_for "$(text 23)"
e2e_send Space
e2e_wait_gone "$(text 23)"
cursor_at 2:10
go_to_line 42
shown_line_ends "line 42"
e2e_send M-x
expect_exit 0

step "漢字 typed into the Find dialog is shown as typed and found"
printf 'first line\nsecond line\nhere are \xe6\xbc\xa2\xe5\xad\x97 at last\n' >"$WORK/kanji.tex"
start_quillbox "$WORK" -E kanji.tex
e2e_wait_row 1 "$WORK/kanji.tex"
menu 291 297                            # Edit, Find
e2e_wait_for "$(plain 67)"
e2e_type '漢字'
# Two cells each, in the dialog's text line, with its history arrow after.
e2e_wait_line '║   漢字 +▐↓▌  ║'
e2e_send Enter
e2e_wait_gone "$(plain 67)"
cursor_at 3:12                          # just after the two characters found
e2e_send M-x
expect_exit 0
e2e_check_terminal_clean

echo "PASS"
