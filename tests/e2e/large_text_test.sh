#!/usr/bin/env bash
# Runs quillbox's internal editor in tmux on a BibTeX file of more than a
# megabyte, as a user with a large bibliography would: the file opens with
# -E, a line typed in its middle, F2 saves, and the file on disk differs
# from the original by exactly that line; paging to its end and back and
# going to a line far down show the right lines.
#
# Usage: large_text_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

QUILLBOX=${1:?usage: large_text_test.sh PATH_TO_QUILLBOX}

e2e_init large_text
E2E_TIMEOUT=10
qb_init "$QUILLBOX"
qb_start_terminal

# The editor's indicator on the window's bottom line: " line:col ".
cursor_at() { e2e_wait_row 23 " $1 "; }
go_to_line() {
  e2e_send C-j
  e2e_wait_for "$(text 70)"
  e2e_type "$1"
  e2e_send Enter
  e2e_wait_gone "$(text 70)"
  cursor_at "$1:1"
}

# Entries of nine lines each (the blank line after each included), numbered
# from 0, until the file holds more than a megabyte.
awk 'BEGIN {
  for (n = 0; size <= 1048576; n++) {
    entry = sprintf("@article{key%d,\n  author  = {Ann Example and Bo Sample},\n  title   = {On bounded sequences, part %d},\n  journal = {J. Examples},\n  year    = %d,\n  volume  = %d,\n  pages   = {%d--%d},\n}\n\n", n, n, 1950 + n % 70, n % 40 + 1, n % 300 + 1, n % 300 + 20)
    printf "%s", entry
    size += length(entry)
  }
}' >"$WORK/big.bib"
cp "$WORK/big.bib" "$E2E_TMP/big.bib.original"
size=$(stat -c %s "$WORK/big.bib")
[ "$size" -gt 1048576 ] || e2e_fail "the generated file has only $size bytes"
lines=$(wc -l <"$WORK/big.bib")
typed='@comment{typed into a large file}'

step "-E opens a BibTeX file of $size bytes ($lines lines)"
start_quillbox "$WORK" -E big.bib
e2e_wait_row 1 "$WORK/big.bib"
cursor_at 1:1
e2e_wait_row 2 '@article\{key0,'
e2e_lacks "$(text 48 | sed 's/ (.*//')" || e2e_fail "the file was refused as too large"

step "paging to the end and back, and going to a line far down"
e2e_send C-PageDown
cursor_at "$((lines + 1)):1"
e2e_send C-PageUp
cursor_at 1:1
# Line 9 * 3000 + 1 begins entry 3000.
go_to_line 27001
e2e_wait_line '@article\{key3000,'

step "a line typed in the middle, and F2"
e2e_send Home
e2e_type "$typed"
e2e_send Enter
cursor_at 27002:1
e2e_wait_row 23 '☼'                    # the modified mark
e2e_send F2
e2e_wait_until e2e_row_matches 23 '^╚═+ 27002:' || e2e_fail "the modified mark stays after saving"

step "the saved file differs from the original by exactly the typed line"
expected=$(printf '27000a27001\n> %s' "$typed")
e2e_expect_eq "diff against the original" "$expected" "$(diff "$E2E_TMP/big.bib.original" "$WORK/big.bib")"
e2e_send M-x
expect_exit 0
e2e_check_terminal_clean

echo "PASS"
