# Helpers for end-to-end tests of quillbox itself, on top of lib.sh: the
# message texts as the shipped message file words them, quillbox started
# from the pane's shell with its launcher's pid recorded, the process in
# the shell role, and the banner of a first start.
#
# Source lib.sh and this file, call e2e_init NAME, then qb_init
# PATH_TO_QUILLBOX (its data/ directory beside it) and qb_start_terminal.

step() { echo "== $*"; }

# qb_init QUILLBOX [FILE...]: checks the shipped files, and each FILE a
# test needs besides (a bare name in data/, else a path), and sets the
# places of a fresh user: CONFIG_HOME, DESKTOP (the desktop file, in the
# TempDir of the shipped configuration) and WORK, a directory for documents.
qb_init() {
  QUILLBOX=$1
  shift
  DATA=$(dirname "$QUILLBOX")/data
  local f
  for f in QUILLBOX.TXT QUILLBOX.CFG qbtex sample.tex "$@"; do
    [[ $f == */* ]] || f="$DATA/$f"
    [ -f "$f" ] || { echo "$E2E_NAME: $f is missing" >&2; exit 1; }
  done
  PIDFILE="$E2E_TMP/quillbox.pid"
  CONFIG_HOME="$E2E_TMP/.config"
  DESKTOP="$E2E_TMP/.cache/quillbox/QUILLBOX.DSK"
  WORK="$E2E_TMP/work"
  mkdir -p "$E2E_TMP/run" "$WORK"
  chmod 700 "$E2E_TMP/run"
  # Starts quillbox from the pane's shell; the launcher's pid lands in
  # PIDFILE, and the shell reports the exit status.
  cat >"$E2E_TMP/run_quillbox.sh" <<'SCRIPT'
ulimit -c 0
echo $$ >"$1"
shift
exec "$@"
SCRIPT
}

# The pane's shell as a new user's: 80 x 25, a home of its own.
qb_start_terminal() {
  e2e_start 80 25
  e2e_run "export XDG_CONFIG_HOME='$CONFIG_HOME' XDG_CACHE_HOME='$E2E_TMP/.cache' XDG_RUNTIME_DIR='$E2E_TMP/run'"
}

# text N: message text N as the message file holds it (line N + 1).
text() { sed -n "$(($1 + 1))p" "$DATA/QUILLBOX.TXT" | tr -d '\r'; }
# plain N: text N as the screen shows it on one line: without its
# hot-letter and centring marks, up to its first line break.
plain() { local t; t=$(text "$1"); t=${t//\~/}; t=${t//^/}; echo "${t%%\\\\*}"; }
# hot N: the highlighted letter of text N, as Alt and that key would send it.
hot() { text "$1" | sed 's/^[^~]*~\(.\).*/\1/' | tr '[:upper:]' '[:lower:]'; }

# start_quillbox DIRECTORY ARGUMENTS...: quillbox started there.
start_quillbox() {
  local dir=$1
  shift
  rm -f "$PIDFILE"
  e2e_run "clear; cd '$dir' && sh '$E2E_TMP/run_quillbox.sh' '$PIDFILE' '$QUILLBOX' $*; echo EXIT=\$?"
  e2e_wait_until test -s "$PIDFILE" || e2e_fail "quillbox did not start"
}
launcher_pid() { cat "$PIDFILE"; }
# The process in the shell role (the launcher's child), if it runs.
shell_pid() {
  local pid
  for pid in $(e2e_children "$(launcher_pid)"); do
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -qE -- '--(shell|restart)' && echo "$pid"
  done
}
shell_restarted_from() { local now; now=$(shell_pid); [ -n "$now" ] && [ "$now" != "$1" ]; }

# Waits for the banner of a first start and closes it.
pass_banner() {
  e2e_wait_for "$(text 14)"
  e2e_send Enter
  e2e_wait_gone "$(text 14)"
}

# Closes a message window (any key does).
close_message() {
  e2e_wait_for "$(text 21)"
  e2e_send Space
  e2e_wait_gone "$(text 21)"
}

# expect_exit STATUS: quillbox has ended, with STATUS.
expect_exit() {
  e2e_wait_line '^EXIT=[0-9]+$'
  e2e_shows "EXIT=$1" || e2e_fail "quillbox should have ended with status $1"
}

# For documents in WORK whose log is main.log:
# the editor window's title and its cursor's place (the indicator in its
# bottom frame line), the log window's top row.
editor_shows() { e2e_line_matches "═ $1 ═" && e2e_line_matches "═ $2:1 ═"; }
wait_editor_at() { e2e_wait_until editor_shows "$1" "$2" || e2e_fail "the editor is not at $1 line $2"; }
log_top_is() { e2e_screen | grep -A1 -F "─ $WORK/main.log ─" | tail -1 | grep -qF -- "$1"; }
wait_log_top() { e2e_wait_until log_top_is "$1" || e2e_fail "the log window does not show \"$1\" on top"; }
