# Helpers for end-to-end tests that run a real program in a real terminal:
# a tmux server of its own, a shell in a pane of a fixed size, keys and mouse
# clicks sent to it, and waits on what the pane shows.
#
# Source this file, call e2e_init NAME once, then e2e_start and the rest.
# Every wait polls the pane until the text appears or the time runs out; a
# failure prints the screen and ends the test with exit code 1. A test that
# cannot run here (no tmux) ends with exit code 77, which CTest reports as
# skipped.

export LC_ALL=C.UTF-8

E2E_TIMEOUT=${E2E_TIMEOUT:-5}   # seconds a wait may take
E2E_SOCKET=""
E2E_TMP=""
E2E_NAME=""
E2E_PANE="e2e"

# Sets up the test's socket and temporary directory, and removes both when
# the script ends, however it ends.
e2e_init() {
  E2E_NAME=$1
  if ! command -v tmux >/dev/null 2>&1; then
    echo "$E2E_NAME: tmux is not installed; skipping" >&2
    exit 77
  fi
  E2E_SOCKET="qb-e2e-$E2E_NAME-$$-$RANDOM"
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/qb-e2e-$E2E_NAME.XXXXXX")
  trap e2e_cleanup EXIT
  # No status bar: the pane gets every row of the window.
  printf '%s\n' 'set -g status off' 'set -g default-terminal screen' >"$E2E_TMP/tmux.conf"
}

e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server >/dev/null 2>&1 || true
  [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
}

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_TMP/tmux.conf" "$@"; }

# e2e_start COLUMNS ROWS: a plain shell in a detached session of that size,
# in the test's temporary directory. Its prompt is "e2e$ ".
e2e_start() {
  local cols=${1:-80} rows=${2:-25}
  e2e_tmux new-session -d -s "$E2E_PANE" -x "$cols" -y "$rows" -c "$E2E_TMP" \
    "env -i HOME=\"$E2E_TMP\" HISTFILE= PATH=\"$PATH\" TERM=screen LC_ALL=C.UTF-8 PS1='e2e\$ ' bash --norc --noprofile"
  e2e_wait_for 'e2e$'
}

# e2e_run COMMAND: types a command line into the shell and presses Enter.
e2e_run() {
  e2e_tmux send-keys -t "$E2E_PANE" -l -- "$1"
  e2e_tmux send-keys -t "$E2E_PANE" Enter
}

# e2e_send KEY...: keys by tmux's names (F10, C-F5, M-x, Down, Enter, ...).
e2e_send() { e2e_tmux send-keys -t "$E2E_PANE" "$@"; }

# e2e_type TEXT: the characters of TEXT as typed (a leading "-" too).
e2e_type() { e2e_tmux send-keys -t "$E2E_PANE" -l -- "$1"; }

# e2e_click COLUMN ROW [BUTTON] [COUNT]: COUNT presses and releases at a
# cell (0-based) in one write, sent as the SGR mouse reports an xterm sends;
# button 0 is the left one. A COUNT of 2 is a double click.
e2e_click() {
  local x=$(($1 + 1)) y=$(($2 + 1)) b=${3:-0} n=${4:-1} reports=""
  for ((; n > 0; n--)); do reports+=$'\e'"[<$b;$x;${y}M"$'\e'"[<$b;$x;${y}m"; done
  e2e_tmux send-keys -t "$E2E_PANE" -l "$reports"
}

# e2e_resize COLUMNS ROWS: the terminal changes its size.
e2e_resize() { e2e_tmux resize-window -t "$E2E_PANE" -x "$1" -y "$2"; }

# What the pane shows, one line per row (trailing blanks dropped).
e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_PANE"; }

# e2e_flag NAME: a tmux format value of the pane (alternate_on,
# mouse_any_flag, cursor_flag, pane_width, ...).
e2e_flag() { e2e_tmux display-message -p -t "$E2E_PANE" "#{$1}"; }

e2e_dump() {
  echo "---- screen ($(e2e_flag pane_width)x$(e2e_flag pane_height)) ----" >&2
  e2e_screen | nl -ba -v0 -w2 -s'|' >&2
  echo "-----------------------------" >&2
}

# e2e_fail MESSAGE: shows the screen and ends the test.
e2e_fail() {
  echo "FAIL: $*" >&2
  e2e_dump
  exit 1
}

e2e_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# e2e_wait_until COMMAND...: polls until COMMAND succeeds; false on timeout.
e2e_wait_until() {
  local deadline=$(($(e2e_now_ms) + E2E_TIMEOUT * 1000))
  while ! "$@"; do
    [ "$(e2e_now_ms)" -ge "$deadline" ] && return 1
    sleep 0.03
  done
}

e2e_shows() { e2e_screen | grep -qF -- "$1"; }
e2e_lacks() { ! e2e_shows "$1"; }
e2e_row_matches() { e2e_screen | sed -n "$(($1 + 1))p" | grep -qE -- "$2"; }
e2e_line_matches() { e2e_screen | grep -qE -- "$1"; }

# e2e_wait_for TEXT: until the pane shows TEXT somewhere.
e2e_wait_for() { e2e_wait_until e2e_shows "$1" || e2e_fail "timed out waiting for \"$1\""; }
# e2e_wait_gone TEXT: until TEXT is no longer shown.
e2e_wait_gone() { e2e_wait_until e2e_lacks "$1" || e2e_fail "\"$1\" is still shown"; }
# e2e_wait_line REGEX: until some row matches the extended regex.
e2e_wait_line() { e2e_wait_until e2e_line_matches "$1" || e2e_fail "no row matches /$1/"; }
# e2e_wait_row ROW REGEX: until row ROW (0-based) matches the extended regex.
e2e_wait_row() { e2e_wait_until e2e_row_matches "$1" "$2" || e2e_fail "row $1 does not match /$2/"; }

# e2e_find TEXT: prints "COLUMN ROW" (0-based, in cells) of the first place
# TEXT is shown; false when it is not shown.
e2e_find() {
  local row=0 line prefix
  while IFS= read -r line; do
    if [[ $line == *"$1"* ]]; then
      prefix=${line%%"$1"*}
      echo "${#prefix} $row"
      return 0
    fi
    row=$((row + 1))
  done < <(e2e_screen)
  return 1
}

# e2e_click_on TEXT [DX] [COUNT]: clicks (COUNT times) the cell DX cells
# right of where TEXT starts.
e2e_click_on() {
  local pos
  pos=$(e2e_find "$1") || e2e_fail "nothing shows \"$1\" to click on"
  read -r x y <<<"$pos"
  e2e_click $((x + ${2:-0})) "$y" 0 "${3:-1}"
}

# e2e_differs_from SCREEN: the pane shows something else than SCREEN (an
# earlier e2e_screen).
e2e_differs_from() { [ "$(e2e_screen)" != "$1" ]; }

# e2e_expect_eq WHAT EXPECTED ACTUAL
e2e_expect_eq() { [ "$2" = "$3" ] || e2e_fail "$1: expected \"$2\", got \"$3\""; }

# Checks that the terminal was given back as it was: the normal screen, no
# mouse reporting, a visible cursor, and the tty in cooked mode with echo.
# Runs a command in the pane's shell, so the program must have ended.
e2e_check_terminal_clean() {
  e2e_expect_eq "alternate screen" 0 "$(e2e_flag alternate_on)"
  e2e_expect_eq "mouse reporting" 0 "$(e2e_flag mouse_any_flag)"
  e2e_expect_eq "cursor shown" 1 "$(e2e_flag cursor_flag)"
  local flags='echo|icanon|isig|icrnl|ixon|opost'
  e2e_run "echo STTY=\$(stty -a | tr ' ;' '\n\n' | grep -cxE '$flags')"
  e2e_wait_line '^STTY=[0-9]+$'
  e2e_shows "STTY=6" || e2e_fail "the tty is not back in cooked mode with echo ($flags)"
  e2e_run "clear"
  e2e_wait_gone "STTY="
}

# What the pane shows with its colours reduced to two marks, one line per
# row: a run of cells in the hot-letter colour (red text: the highlighted
# letters of menus, the key names of the status line) between "~", as the
# message texts write them, and a run of disabled cells (dark grey text)
# between "`". So an enabled menu entry reads "Run ~T~eX" and a disabled
# one "`  Run TeX      F6  `".
e2e_screen_marked() {
  e2e_tmux capture-pane -e -p -t "$E2E_PANE" | perl -e '
    my ($fg, $bold, $open) = (39, 0, "");
    sub mark {
      return "~" if $fg == 31 || $fg == 91;
      return "`" if ($fg == 30 && $bold) || $fg == 90;
      return "";
    }
    while (my $line = <STDIN>) {
      chomp $line;
      my $out = $open;
      for my $piece (split /(\e\[[0-9;?]*[A-Za-z])/, $line) {
        next if $piece eq "";
        if ($piece =~ /^\e\[([0-9;]*)m$/) {
          my @codes = split /;/, $1;
          @codes = (0) unless @codes;
          while (@codes) {
            my $c = shift @codes;
            if ($c == 38 || $c == 48) { splice(@codes, 0, $codes[0] == 5 ? 2 : 4); }
            elsif ($c == 0) { ($fg, $bold) = (39, 0); }
            elsif ($c == 1) { $bold = 1; }
            elsif ($c == 22) { $bold = 0; }
            elsif (($c >= 30 && $c <= 37) || $c == 39 || ($c >= 90 && $c <= 97)) { $fg = $c; }
          }
          next;
        }
        next if $piece =~ /^\e/;
        my $want = mark();
        if ($want ne $open) { $out .= $open . $want; $open = $want; }
        $out .= $piece;
      }
      print $out, $open, "\n";
    }'
}

e2e_marked_shows() { e2e_screen_marked | grep -qF -- "$1"; }
e2e_marked_row_matches() { e2e_screen_marked | sed -n "$(($1 + 1))p" | grep -qE -- "$2"; }
# e2e_wait_marked TEXT: until the marked screen shows TEXT somewhere.
e2e_wait_marked() { e2e_wait_until e2e_marked_shows "$1" || e2e_fail "timed out waiting for \"$1\" (marked)"; }

# What the terminal showed before the program switched to its alternate
# screen (the normal screen, where programs it runs write).
e2e_normal_screen() { e2e_tmux capture-pane -a -p -t "$E2E_PANE" 2>/dev/null; }

# e2e_children PID: the ids of the processes whose parent is PID.
e2e_children() {
  local stat line rest ppid
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    rest=${line##*) }
    read -r _ ppid _ <<<"$rest"
    [ "$ppid" = "$1" ] && echo "${line%% *}"
  done
  return 0
}
