#!/usr/bin/env bash
# Runs quillbox in tmux as a new user would: a fresh home, the first start
# without a file, then the sample document typeset with F6 through the
# launcher, twice; the menus, the status line and the clock as the message
# file words them; configuration errors at start-up and in the running
# shell; and the terminal and the desktop file after Alt-X, SIGTERM and
# SIGHUP.
#
# Usage: shell_test.sh PATH_TO_QUILLBOX   (its data/ directory beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/quillbox_lib.sh"

QUILLBOX=${1:?usage: shell_test.sh PATH_TO_QUILLBOX}
command -v pdflatex >/dev/null 2>&1 || { echo "shell_test: pdflatex is not installed; skipping" >&2; exit 77; }
command -v perl >/dev/null 2>&1 || { echo "shell_test: perl is not installed; skipping" >&2; exit 77; }

e2e_init shell
E2E_TIMEOUT=10
qb_init "$QUILLBOX"

# The menu bar's titles, hot letters marked, in order, and the clock in
# the last nine columns.
MENU_TITLES=(281 291 300 309 321 333)
menu_bar_complete() {
  local row marked
  row=$(e2e_screen | head -1)
  marked=$(e2e_screen_marked | head -1)
  local pattern="*" n
  for n in "${MENU_TITLES[@]}"; do pattern+="$(text "$n")*"; done
  # shellcheck disable=SC2053
  [[ $marked == $pattern ]] && [[ ${row:71} =~ ^\ ?[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]]
}
wait_for_menu_bar() { e2e_wait_until menu_bar_complete || e2e_fail "the menu bar or the clock is not shown"; }

# A menu box is open when a row holds its top corner under the bar.
menu_box_shows() { e2e_screen | sed -n 2p | grep -qF "┌" && e2e_shows "$1"; }
wait_for_menu_entry() { e2e_wait_until menu_box_shows "$1" || e2e_fail "no open menu shows \"$1\""; }
# An entry shown disabled: its text without a hot letter, in the grey of
# disabled entries.
entry_disabled() { e2e_screen_marked | grep -qE -- "\`  $(plain "$1") +[^\`]*\`"; }

qb_start_terminal
mkdir -p "$E2E_TMP/nofile"
cp "$DATA/sample.tex" "$WORK/"

step "first start without a file: configuration seeded, desktop, menus, status line, clock"
start_quillbox "$E2E_TMP/nofile"
pass_banner
cmp -s "$DATA/QUILLBOX.CFG" "$CONFIG_HOME/quillbox/QUILLBOX.CFG" ||
  e2e_fail "the first start did not copy the shipped configuration to $CONFIG_HOME/quillbox"
wait_for_menu_bar
e2e_row_matches 1 '^(░){80}$' || e2e_fail "no desktop below the menu bar"
e2e_row_matches 23 '^(░){80}$' || e2e_fail "no desktop above the status line"
# Status line: every hint in order; with no current file F2, F4, F8 and F9
# are disabled, F1, F3 and F7 are not, nor F6, which says why it has
# nothing to typeset.
status_pattern="*"
for n in 335 336 337 338 340 341 342; do status_pattern+="$(plain "$n")*"; done
# shellcheck disable=SC2053
[[ $(e2e_screen | tail -1) == $status_pattern ]] || e2e_fail "the status line lacks a hint"
for n in 335 337 339 340; do
  e2e_marked_row_matches 24 "$(text "$n")" || e2e_fail "status hint \"$(text "$n")\" is not shown enabled"
done
for n in 336 338 341 342; do
  e2e_marked_row_matches 24 "\`$(plain "$n")\`" || e2e_fail "status hint \"$(plain "$n")\" is not shown disabled"
done
first_clock=$(e2e_screen | head -1 | cut -c72-)
clock_moved() { [ "$(e2e_screen | head -1 | cut -c72-)" != "$first_clock" ] && menu_bar_complete; }
e2e_wait_until clock_moved || e2e_fail "the clock does not tick"

step "F10 opens the first menu, Alt + hot letter the others"
e2e_send F10 Down
for n in 282 283 284 285 286 287 288 289 290; do wait_for_menu_entry "$(plain "$n")"; done
for key in F3 F2 Shift-F2 Shift-F3 Alt-X; do
  e2e_line_matches "│  .* $key  │" || e2e_fail "the File menu lacks the key name $key"
done
e2e_marked_shows "$(text 282)" || e2e_fail "\"$(text 282)\" is not enabled"
entry_disabled 284 || e2e_fail "\"$(plain 284)\" is enabled without an editor"
e2e_send Escape
e2e_wait_gone "$(plain 290)"
e2e_send "M-$(hot 300)"
for n in 301 302 303 304 305 306 307 308; do wait_for_menu_entry "$(plain "$n")"; done
for n in 301 304 305 307 308; do
  entry_disabled "$n" || e2e_fail "\"$(plain "$n")\" should be disabled with no current file"
done
for n in 303 306; do
  e2e_marked_shows "$(text "$n")" || e2e_fail "\"$(text "$n")\" should be enabled"
done
e2e_send Escape
e2e_wait_gone "$(plain 306)"
for title in 291:292 309:310 321:322; do
  e2e_send "M-$(hot "${title%%:*}")"
  wait_for_menu_entry "$(plain "${title##*:}")"
  e2e_send Escape
  e2e_wait_gone "$(plain "${title##*:}")"
done

step "the Tools menu lists the configured tools"
e2e_send "M-$(hot 333)"
while IFS= read -r tool; do
  wait_for_menu_entry "$tool"
done < <(tr -d '\r~' <"$CONFIG_HOME/quillbox/QUILLBOX.CFG" | sed -n 's/^Tool \(.*\)=$/\1/p')
e2e_send Escape

step "F6 runs nothing without a current file and says why"
before=$(shell_pid)
[ -n "$before" ] || e2e_fail "no process in the shell role"
e2e_send F6
e2e_wait_for "$(plain 401 | cut -c1-30)" || e2e_fail "F6 without a file does not say why"
e2e_send Enter
e2e_wait_gone "$(plain 401 | cut -c1-30)"
e2e_send F10 Down
wait_for_menu_entry "$(plain 282)"
e2e_send Escape
e2e_expect_eq "shell process after F6" "$before" "$(shell_pid)"
[ ! -e "$DESKTOP" ] || e2e_fail "F6 ended the shell for a run"

step "F7 with no run yet: the name line has the focus, a typed path is taken whole"
e2e_send F7
e2e_wait_for "(•) $(plain 216)"         # "Other file", chosen
e2e_type "/tmp/doc/d.log"
e2e_send Enter
e2e_wait_for "/tmp/doc/d.log"           # "Cannot open the file" names it whole
e2e_send Escape
e2e_wait_gone "/tmp/doc/d.log"

# A configuration file with an error: its name, its text, the line number
# and the error text. Loaded in the running shell it shows an error box.
BAD="$E2E_TMP/bad"
mkdir -p "$BAD"
#        name           error text  line  lines
BAD_CASES=(
  "unknown-key:42:3:[Video]|Frobnicate=1"
  "bad-number:46:3:[Video]|Shadow=x"
  "outside-section:43:3:[Video]|TempDir=/tmp"
  "bad-header:41:1:[Quillbox V9.9]|[Video]"
)
bad_lines() {
  local lines
  IFS='|' read -ra lines <<<"${1#*:*:*:}"
  [ "${1%%:*}" = bad-header ] || printf '[Quillbox V2.7]\r\n'
  printf '%s\r\n' "${lines[@]}"
}
error_line() { local format; format=$(text 47); format=${format#*\\\\}; printf -- "$format" "$1" "$2"; }
for c in "${BAD_CASES[@]}"; do bad_lines "$c" >"$BAD/${c%%:*}.cfg"; done

step "a configuration with an error loaded in the running shell shows the error box"
for c in "${BAD_CASES[@]}"; do
  IFS=: read -r name number line _ <<<"$c"
  offending=$(sed -n "${line}p" "$BAD/$name.cfg" | tr -d '\r')
  e2e_send "M-$(hot 309)"
  wait_for_menu_entry "$(plain 320)"
  e2e_send "$(hot 320)"
  e2e_wait_for "$(text 240)"
  e2e_type "$BAD/$name.cfg"
  e2e_send Enter
  e2e_wait_for "$(text 11)"
  e2e_wait_for "$(text "$number")"
  e2e_shows "$(error_line "$line" "$offending")" || e2e_fail "$name: the error box lacks \"$(error_line "$line" "$offending")\""
  e2e_send Enter
  e2e_wait_gone "$(text "$number")"
done

step "Alt-X ends with 0, the terminal clean, the desktop saved"
e2e_send M-x
expect_exit 0
[ -s "$DESKTOP" ] || e2e_fail "no desktop file at $DESKTOP"
e2e_check_terminal_clean

step "a configuration with an error at start-up: the error on standard output, exit code 2"
for c in "${BAD_CASES[@]}"; do
  IFS=: read -r name number line _ <<<"$c"
  offending=$(sed -n "${line}p" "$BAD/$name.cfg" | tr -d '\r')
  mkdir -p "$BAD/$name"
  cp "$BAD/$name.cfg" "$BAD/$name/QUILLBOX.CFG"
  start_quillbox "$BAD/$name"
  expect_exit 2
  e2e_shows "$(text "$number")" || e2e_fail "$name: \"$(text "$number")\" is not printed"
  e2e_shows "$(error_line "$line" "$offending")" || e2e_fail "$name: \"$(error_line "$line" "$offending")\" is not printed"
  e2e_check_terminal_clean
done

step "the sample document: F6 runs TeX through the launcher, the shell comes back"
rm -f "$DESKTOP"
start_quillbox "$WORK" sample.tex
wait_for_menu_bar
e2e_wait_marked "$(text 339)"          # F6 is enabled now
e2e_lacks "$(text 14)" || e2e_fail "the banner greets a later start too"
first_shell=$(shell_pid)
e2e_send F6
e2e_wait_until shell_restarted_from "$first_shell" || e2e_fail "the shell was not started again after the run"
wait_for_menu_bar
[ -s "$WORK/sample.pdf" ] || e2e_fail "TeX wrote no sample.pdf"
normal=$(e2e_normal_screen)
grep -qF "Output written on sample.pdf" <<<"$normal" || e2e_fail "TeX's output is not on the terminal"
e2e_wait_for "$(text 402)"
e2e_send F10 Down
wait_for_menu_entry "$(plain 282)"
e2e_send Escape
e2e_wait_gone "$(plain 290)"

step "Alt-F5 shows TeX's output until a key is pressed"
e2e_send M-F5
e2e_wait_for "Output written on sample.pdf"
e2e_expect_eq "alternate screen while the user screen is shown" 0 "$(e2e_flag alternate_on)"
e2e_send Space
wait_for_menu_bar
e2e_expect_eq "alternate screen after a key" 1 "$(e2e_flag alternate_on)"

step "a second F6 typesets the same file with the same settings"
settings_of() { sed -n '1,/^\[Desktop\]/p' "$DESKTOP" | tr -d '\r' | grep -avE '^$'; }
first_settings=$(settings_of)
grep -aqF "$WORK/sample.tex" "$DESKTOP" || e2e_fail "the desktop file does not name the current file"
rm -f "$WORK/sample.pdf"
second_shell=$(shell_pid)
e2e_send F6
e2e_wait_until shell_restarted_from "$second_shell" || e2e_fail "the shell was not started again after the second run"
wait_for_menu_bar
[ -s "$WORK/sample.pdf" ] || e2e_fail "the second run wrote no sample.pdf"
# The note of the run stands in the status line until a key.
e2e_wait_for "$(text 402)"
e2e_send Escape
e2e_wait_marked "$(text 339)"
e2e_expect_eq "settings carried by the desktop file" "$first_settings" "$(settings_of)"
e2e_send M-x
expect_exit 0
e2e_check_terminal_clean

step "SIGTERM to the shell with a menu open: terminal clean, desktop saved"
start_quillbox "$WORK"                 # no file named: the desktop comes back
wait_for_menu_bar
e2e_wait_marked "$(text 339)"          # with its current file
rm -f "$DESKTOP"
e2e_send F10 Down
wait_for_menu_entry "$(plain 282)"
kill -TERM "$(shell_pid)"
expect_exit 0
[ -s "$DESKTOP" ] || e2e_fail "SIGTERM did not save the desktop"
e2e_check_terminal_clean

step "SIGHUP to quillbox with the banner open: terminal clean, desktop saved without the banner"
rm -f "$DESKTOP" "$CONFIG_HOME/quillbox/QUILLBOX.CFG"   # a first start again: the banner
start_quillbox "$WORK" sample.tex
e2e_wait_for "$(text 14)"
e2e_wait_until test -n "$(shell_pid)" || e2e_fail "no shell process"
kill -HUP "$(launcher_pid)"
expect_exit 0
[ -s "$DESKTOP" ] || e2e_fail "SIGHUP did not save the desktop"
grep -aqF "$WORK/sample.tex" "$DESKTOP" || e2e_fail "the desktop saved at SIGHUP lacks the current file"
! grep -aqF "$(text 14)" "$DESKTOP" || e2e_fail "the banner's dialog was saved with the desktop"
e2e_check_terminal_clean

echo "PASS"
