#!/usr/bin/env bash
# Runs the internal editor's undo history in tmux as a user would: three
# words typed on three lines with cursor moves between them come off with
# three undos (from the Edit menu), each putting the cursor back where the
# word was begun, and come back with three redos (Ctrl-N); undoing back to
# the saved text clears the changed mark; the file saved after the redos
# holds exactly the three words.
#
# Usage: undo_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

QUILLBOX=${1:?usage: undo_test.sh PATH_TO_QUILLBOX}

e2e_init undo
E2E_TIMEOUT=10
qb_init "$QUILLBOX"
qb_start_terminal

# The editor's indicator on the window's bottom line: " line:col ", and
# the changed mark in front of it.
cursor_at() { e2e_wait_row 23 " $1 " ; }
changed() { e2e_row_matches 23 '☼'; }
unchanged() { ! changed; }
# Text row N of the window (1-based) starts with TEXT.
line_is() { e2e_wait_row "$(($1 + 1))" "^.$2 +.\$"; }
menu() {
  e2e_send "M-$(hot "$1")"
  e2e_wait_for "$(plain "$2")"
  e2e_send "$(hot "$2")"
}
undo() { menu 291 292; }                # Edit, Undo
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }

printf 'alpha\nbeta\ngamma\n' >"$WORK/words.tex"

step "three words typed with cursor moves between them"
start_quillbox "$WORK" -E words.tex
e2e_wait_row 1 "$WORK/words.tex"
cursor_at 1:1
e2e_type 'one '
e2e_send Down End
e2e_type ' two'
e2e_send Down Home
e2e_type 'three '
line_is 1 'one alpha'
line_is 2 'beta two'
line_is 3 'three gamma'
cursor_at 3:7
e2e_wait_until changed || e2e_fail "the text is not marked changed"

step "three undos take the words off, newest first, the cursor back at each"
undo
line_is 3 'gamma'
cursor_at 3:1
line_is 2 'beta two'
undo
line_is 2 'beta'
cursor_at 2:5
line_is 1 'one alpha'
undo
line_is 1 'alpha'
cursor_at 1:1
e2e_wait_until unchanged || e2e_fail "back at the loaded text, the changed mark stays"
e2e_send C-n C-n C-n C-n
line_is 1 'one alpha'                   # not a fourth redo: there were three
undo
undo
undo
line_is 1 'alpha'
line_is 2 'beta'
line_is 3 'gamma'

step "three redos (Ctrl-N) bring them back in order"
e2e_send C-n
line_is 1 'one alpha'
cursor_at 1:5
e2e_send C-n
line_is 2 'beta two'
e2e_send C-n
line_is 3 'three gamma'
cursor_at 3:7
e2e_wait_until changed || e2e_fail "the redone text is not marked changed"
e2e_send C-n                            # nothing more to redo
line_is 3 'three gamma'

step "F2 saves the three words; undo and redo around the save"
e2e_send F2
e2e_wait_until unchanged || e2e_fail "the saved text is still marked changed"
want=$(printf 'one alpha\nbeta two\nthree gamma')
e2e_wait_until file_is "$WORK/words.tex" "$want" ||
  e2e_expect_eq "the saved text" "$want" "$(cat "$WORK/words.tex")"
undo
line_is 3 'gamma'
e2e_wait_until changed || e2e_fail "undone past the save, the text is not marked changed"
e2e_send C-n
line_is 3 'three gamma'
e2e_wait_until unchanged || e2e_fail "redone to the saved text, the changed mark stays"
e2e_send M-x
expect_exit 0
e2e_expect_eq "words.tex after the run" "$want" "$(cat "$WORK/words.tex")"
e2e_check_terminal_clean
echo "undo_test: all passed"
