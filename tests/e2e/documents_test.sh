#!/usr/bin/env bash
# Runs quillbox in tmux as a new user would, on a fresh home, to open and
# choose documents: F3 shows the current directory's tree and its TeX
# files, a typed relative path with a mask moves there, the mask groups
# filter, typing in the file list finds a file, the information pane shows
# its size and date, and Enter opens it in the editor; Shift-F3 makes a
# document the main one, and its hint lines choose a format and read a
# configuration file; saving the main document under a new name asks for
# the main document again with that name preset.
#
# Usage: documents_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

e2e_init documents
qb_init "${1:?usage: documents_test.sh PATH_TO_QUILLBOX}"
E2E_TIMEOUT=10

# A project: a main document whose hint lines name the plain TeX format and
# the configuration file proj (beside it), two chapters, files of other
# kinds, and a directory below.
mkdir -p "$WORK/sub"
{
  printf '%s plain TeX\n' "$(text 275)"
  printf '%s proj\n' "$(text 277)"
  printf 'Hello.\n\\bye\n'
} >"$WORK/main.tex"
printf 'chapter one\n' >"$WORK/chap1.tex"
printf 'chapter two, a little longer\n' >"$WORK/chap2.tex"
printf 'notes\n' >"$WORK/notes.txt"
printf 'log\n' >"$WORK/main.log"
printf 'inner\n' >"$WORK/sub/inner.tex"
printf '[Quillbox V2.7]\r\n[Programs]\r\nTool Project tool=\r\n Program=true\r\n' >"$WORK/proj.CFG"

qb_start_terminal
start_quillbox "$WORK"
pass_banner

# A name in the dialog's file list, between the tree's scroll bar and its own.
lists() { local name=${1//./\\.}; e2e_line_matches "[░▲▼■]  $name +[░▲▼■]"; }
lacks_file() { ! lists "$1"; }
wait_listed() { e2e_wait_until lists "$1" || e2e_fail "the file list does not show $1"; }
wait_unlisted() { e2e_wait_until lacks_file "$1" || e2e_fail "the file list still shows $1"; }

step "F3: the current directory's tree and its TeX files"
e2e_send F3
e2e_wait_for "$(text 202)"
e2e_wait_for "$WORK/*.tex"
e2e_shows "└┬work" || e2e_fail "the tree does not show the current directory as a level"
e2e_shows "└─sub" || e2e_fail "the tree does not show the directory below"
for f in chap1.tex chap2.tex main.tex; do wait_listed "$f"; done
for f in notes.txt main.log inner.tex; do lacks_file "$f" || e2e_fail "$f is listed under *.tex"; done

step "a typed relative path with a mask moves there; the dialog stays open"
e2e_type "sub/*.tex"
e2e_send Enter
wait_listed inner.tex
e2e_wait_for "$WORK/sub/{"
lacks_file chap1.tex || e2e_fail "the list still shows the directory above"
e2e_send "M-$(hot 203)"
e2e_type "../*.tex"
e2e_send Enter
wait_listed chap1.tex
e2e_wait_for "$WORK/{"

step "the mask groups filter"
e2e_send "M-$(hot 360)"
e2e_send End Space                     # *.log, the last group of the LaTeX format
wait_listed main.log
e2e_shows "[X] *.log" || e2e_fail "the group is not shown checked"
e2e_send Space
wait_unlisted main.log

step "typing in the file list finds a file; the information pane shows size and date"
e2e_send "M-$(hot 246)"
e2e_type "chap2"
e2e_wait_for "work/chap2.tex ▐"             # the name line, scrolled to its end
size=$(stat -c %s "$WORK/chap2.tex")
month=$(text $((250 + 10#$(date -r "$WORK/chap2.tex" +%m))))
stamp="$month $((10#$(date -r "$WORK/chap2.tex" +%d))), $(date -r "$WORK/chap2.tex" +%Y)"
e2e_wait_line "chap2\.tex +$size bytes +$stamp +$(date -r "$WORK/chap2.tex" +%H:%M)"

step "Enter opens the file in the editor"
e2e_send Enter
e2e_wait_for "chapter two, a little longer"
e2e_shows "═ $WORK/chap2.tex ═" || e2e_fail "the editor window is not titled with the file"

step "Shift-F3 chooses the main document; its hint lines choose the format and read the configuration"
e2e_send S-F3
e2e_wait_for "$(text 200)"
e2e_type "main.tex"
e2e_send Enter
e2e_wait_gone "$(text 200)"
e2e_lacks "$(plain 276)" || e2e_fail "the format hint named no format"
e2e_send "M-$(hot 333)"
e2e_wait_for "Project tool"
e2e_send Escape
e2e_wait_gone "Project tool"
e2e_send F3
e2e_wait_for "$(text 202)"
e2e_wait_for "[ ] *.mf"                      # the file groups of the plain TeX format
e2e_lacks "*.ltx" || e2e_fail "the LaTeX format's groups are still offered"
e2e_send Escape
e2e_wait_gone "$(text 202)"

step "saving the main document under a new name asks for the main document again, the new name preset"
e2e_send S-F4
e2e_wait_for "═ $WORK/main.tex ═"
e2e_send S-F2
e2e_wait_for "$(text 204)"
e2e_type "book.tex"
e2e_send Enter
e2e_wait_for "$(text 200)"
e2e_wait_for "work/book.tex ▐"             # the name line, scrolled to its end
e2e_send Enter
e2e_wait_gone "$(text 200)"
e2e_wait_for "═ $WORK/book.tex ═"
cmp -s "$WORK/main.tex" "$WORK/book.tex" || e2e_fail "the main document was not saved as book.tex"

e2e_send M-x
expect_exit 0
e2e_check_terminal_clean
echo "PASS"
