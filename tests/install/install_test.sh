#!/usr/bin/env bash
# tools/install.sh on this build, into prefixes of the test's own, with a
# home of its own.
#
#   install     the programs, the shipped files and the manual pages land
#               in the prefix; the installed quillbox, started from another
#               directory, finds its shipped files (its first start copies
#               the shipped configuration into the user's configuration
#               directory); man finds the pages through PATH alone; a second
#               install keeps the user's configuration, replaces the shipped
#               files and removes only what the previous install shipped and
#               this one does not.
#   unwritable  an install into a prefix, or into a directory of a prefix,
#               that cannot be written fails with a message that names it,
#               and the previous install is left as it was, working.
#   hostile     a prefix that another user could change (a directory of it
#               or above it that others may write or that is somebody
#               else's) is refused; the previous install's list removes no
#               file outside the prefix, whatever links lie in the way; an
#               install killed in the middle of its moves is repaired by
#               the next one, staging directories and all.
#
# Usage: install_test.sh SOURCE_DIR BUILD_DIR install|unwritable|hostile
set -uo pipefail
usage="usage: install_test.sh SOURCE_DIR BUILD_DIR install|unwritable|hostile"
src=${1:?$usage}
build=${2:?$usage}
mode=${3:?$usage}

failures=0
Fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
Check() {
  local what=$1
  shift
  "$@" || Fail "$what"
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/qb-install.XXXXXX")
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
export HOME=$tmp/home
mkdir -p "$HOME" "$tmp/elsewhere"
unset QUILLBOX_HOME XDG_CONFIG_HOME QUILLBOX_DATA MANPATH DESTDIR
base_path=/usr/local/bin:/usr/bin:/bin

# install PREFIX [RUNNER...]: tools/install.sh on this build; its output
# lands in $tmp/out, its exit code is returned.
Install() {
  local prefix=$1
  shift
  PREFIX=$prefix QUILLBOX_BUILD=$build PATH=$base_path "$@" bash "$src/tools/install.sh" --no-build >"$tmp/out" 2>&1
}

# The files of a prefix with their checksums, the staging left-overs
# included, for comparing one state with another.
Fingerprint() { (cd "$1" && find . -type f -o -type l | LC_ALL=C sort | while read -r f; do
  if [ -L "$f" ]; then echo "$f -> $(readlink "$f")"; else echo "$f $(md5sum <"$f")"; fi
done); }

if [ "$mode" = install ]; then
  prefix=$tmp/prefix
  Install "$prefix" || Fail "the install failed: $(cat "$tmp/out")"
  for f in bin/quillbox bin/vantord bin/vantorquit bin/qblog bin/XREFSEQ \
      share/quillbox/QUILLBOX.CFG share/quillbox/QUILLBOX.TXT share/quillbox/QUILLBOX.HLP \
      share/quillbox/qbtex share/quillbox/qbview share/quillbox/sample.tex \
      share/man/man1/quillbox.1 share/man/man1/vantord.1 share/man/man1/vantorquit.1 \
      share/man/man1/xrefseq.1 share/man/man1/qblog.1; do
    Check "$f is not installed" test -f "$prefix/$f"
  done
  for f in bin/quillbox bin/vantord bin/vantorquit bin/qblog bin/XREFSEQ share/quillbox/qbtex share/quillbox/qbview; do
    Check "$f is not executable" test -x "$prefix/$f"
  done
  Check "xrefseq is no link to XREFSEQ" test "$(readlink "$prefix/bin/xrefseq")" = XREFSEQ
  Check "the help sources are installed" test ! -e "$prefix/share/quillbox/help"
  Check "a staging directory is left behind" test -z "$(find "$prefix" -name '.quillbox-install.*')"
  grep -q "is not on your PATH" "$tmp/out" || Fail "the install does not say that $prefix/bin is not on the PATH: $(cat "$tmp/out")"

  # From another directory, with the prefix on the PATH and MANPATH unset.
  cd "$tmp/elsewhere" || exit 1
  export PATH=$prefix/bin:$base_path
  version=$(quillbox --version)
  Check "quillbox --version says \"$version\"" test "$version" = "$("$build/bin/quillbox" --version)"
  Install "$prefix" env PATH="$PATH" || Fail "the install with the prefix on the PATH failed: $(cat "$tmp/out")"
  ! grep -q "is not on your PATH" "$tmp/out" || Fail "the install says that $prefix/bin is not on the PATH though it is"
  if command -v man >/dev/null 2>&1; then
    # man matches names without regard to case: XREFSEQ has xrefseq's page.
    for page in quillbox vantord vantorquit qblog xrefseq XREFSEQ; do
      found=$(man -w "$page" 2>&1)
      Check "man -w $page finds \"$found\"" test "$found" = "$prefix/share/man/man1/${page,,}.1"
    done
    Check "man cannot format quillbox" bash -c 'man -P cat quillbox 2>/dev/null | grep -q "shell for working with TeX"'
    Check "man cannot format XREFSEQ" bash -c 'man -P cat XREFSEQ 2>/dev/null | grep -q "help-index source"'
  fi
  # No terminal: the shell role ends at once, but the launcher has found the
  # shipped files and made the user's configuration from them.
  quillbox </dev/null >"$tmp/run.out" 2>&1
  config=$HOME/.config/quillbox/QUILLBOX.CFG
  ! grep -q "were not found" "$tmp/run.out" || Fail "the installed quillbox does not find its data: $(cat "$tmp/run.out")"
  Check "the first start made no configuration" cmp -s "$config" "$prefix/share/quillbox/QUILLBOX.CFG"
  Check "the configuration is not private" test "$(stat -c %a "$config")" = 600
  XREFSEQ "$src/data/help/index.txt" "$tmp/sorted.txt" || Fail "the installed XREFSEQ does not sort"
  Check "the installed xrefseq does not run" bash -c 'xrefseq 2>/dev/null | grep -q "Usage: XREFSEQ"'

  # The user changes the configuration; a file of the user's own lies in
  # the shipped directory; the previous install shipped a file this one
  # does not.
  printf '; my own setting\n' >>"$config"
  cp "$config" "$tmp/my.cfg"
  echo "mine" >"$prefix/share/quillbox/my-notes.txt"
  echo "old" >"$prefix/share/quillbox/retired.txt"
  echo "share/quillbox/retired.txt" >>"$prefix/share/quillbox/install-manifest.txt"
  echo "changed" >"$prefix/share/quillbox/QUILLBOX.TXT"
  Install "$prefix" || Fail "the second install failed: $(cat "$tmp/out")"
  Check "the second install changed the user's configuration" cmp -s "$config" "$tmp/my.cfg"
  ! grep -q "is made at the first start" "$tmp/out" ||
    Fail "the second install says the existing configuration is still to be made: $(cat "$tmp/out")"
  grep -qF "$config, is kept as it is" "$tmp/out" || Fail "the second install does not say it kept $config: $(cat "$tmp/out")"
  Check "the second install did not replace a shipped file" cmp -s "$prefix/share/quillbox/QUILLBOX.TXT" "$src/data/QUILLBOX.TXT"
  Check "the second install removed a file of the user's" test -f "$prefix/share/quillbox/my-notes.txt"
  Check "the second install kept a file it no longer ships" test ! -e "$prefix/share/quillbox/retired.txt"
  Check "an old file is left behind" test -z "$(find "$prefix" -name '*.quillbox-old')"
  quillbox </dev/null >"$tmp/run.out" 2>&1
  Check "a later start replaced the user's configuration" cmp -s "$config" "$tmp/my.cfg"

  # The install refuses to put a shipped file where the user's own
  # configuration is.
  before=$(Fingerprint "$prefix")
  Install "$prefix" env QUILLBOX_HOME="$prefix/share/quillbox" &&
    Fail "the install replaced the configuration of QUILLBOX_HOME"
  grep -q "is your own configuration" "$tmp/out" || Fail "no reason given: $(cat "$tmp/out")"
  Check "a refused install changed the prefix" test "$(Fingerprint "$prefix")" = "$before"
elif [ "$mode" = hostile ]; then
  prefix=$tmp/prefix
  Install "$prefix" || Fail "the first install failed: $(cat "$tmp/out")"
  clean=$(Fingerprint "$prefix")

  # Directories another user could change: each case names the directory
  # to open up, how, and what the message must say.
  others=()
  if [ "$(id -u)" -eq 0 ] && getent passwd nobody >/dev/null; then others=(nobody); fi
  mkdir -p "$tmp/open/below" "$tmp/theirs/below"
  cases=(
    "open above|$tmp/open|chmod 0777|$tmp/open/below/prefix|others may write $tmp/open"
    "group-writable prefix|$prefix|chmod 0775|$prefix|others may write $prefix"
    "open directory inside|$prefix/share/man|chmod 0777|$prefix|others may write $prefix/share/man"
  )
  if [ ${#others[@]} -gt 0 ]; then
    cases+=("somebody else's above|$tmp/theirs|chown nobody|$tmp/theirs/below/prefix|$tmp/theirs belongs to nobody")
    cases+=("somebody else's inside|$prefix/bin|chown nobody|$prefix|$prefix/bin belongs to nobody")
  else
    echo "not root: the cases of directories that belong to another user are skipped" >&2
  fi
  for entry in "${cases[@]}"; do
    IFS='|' read -r name dir change target message <<<"$entry"
    before=$(Fingerprint "$prefix")
    mode_before=$(stat -c '%u %a' "$dir")
    $change "$dir"
    Install "$target" && Fail "$name: the install succeeded"
    grep -qF "$message" "$tmp/out" || Fail "$name: the message does not say \"$message\": $(cat "$tmp/out")"
    grep -qi "nothing was changed" "$tmp/out" || Fail "$name: the message does not say that nothing changed"
    read -r owner bits <<<"$mode_before"
    chown "$owner" "$dir" 2>/dev/null
    chmod "$bits" "$dir"
    Check "$name: the refused install changed the prefix" test "$(Fingerprint "$prefix")" = "$before"
    Check "$name: something was made below $dir" test ! -e "$tmp/open/below/prefix" -a ! -e "$tmp/theirs/below/prefix"
  done

  # The previous install's list names files through links that lead out of
  # the prefix, a link to a file outside, and a name with "..": none of
  # those files goes; a retired file of our own does.
  mkdir -p "$tmp/outside/dir"
  echo "keep" >"$tmp/outside/dir/victim.txt"
  echo "keep" >"$tmp/outside/linked.txt"
  echo "keep" >"$tmp/outside/dotted.txt"
  ln -s "$tmp/outside/dir" "$prefix/share/quillbox/escape"
  ln -s "$tmp/outside/linked.txt" "$prefix/share/quillbox/link.txt"
  echo "retired" >"$prefix/share/quillbox/retired.txt"
  manifest=$prefix/share/quillbox/install-manifest.txt
  printf '%s\n' share/quillbox/escape/victim.txt share/quillbox/link.txt ../outside/dotted.txt \
    share/quillbox/../../../outside/dotted.txt share/quillbox/retired.txt >>"$manifest"
  Install "$prefix" || Fail "the install over a list with links failed: $(cat "$tmp/out")"
  for f in dir/victim.txt linked.txt dotted.txt; do
    Check "the install removed $tmp/outside/$f" test -f "$tmp/outside/$f"
  done
  Check "the retired file of the install stays" test ! -e "$prefix/share/quillbox/retired.txt"
  rm -f "$prefix/share/quillbox/escape" "$prefix/share/quillbox/link.txt"

  # An install killed in the middle of its moves (its mv kills it at the
  # tenth move), then one that runs to its end.
  mkdir -p "$tmp/killer"
  cat >"$tmp/killer/mv" <<'SCRIPT'
#!/bin/sh
count=$(cat "$QB_MOVES" 2>/dev/null || echo 0)
count=$((count + 1))
echo "$count" >"$QB_MOVES"
[ "$count" -eq 10 ] && kill -9 "$PPID" && exit 1
exec /bin/mv "$@"
SCRIPT
  chmod +x "$tmp/killer/mv"
  echo "older" >"$prefix/share/quillbox/QUILLBOX.TXT"
  PREFIX=$prefix QUILLBOX_BUILD=$build PATH=$tmp/killer:$base_path QB_MOVES=$tmp/moves \
    bash "$src/tools/install.sh" --no-build >"$tmp/out" 2>&1
  Check "the install was not killed in its moves" test "$(cat "$tmp/moves")" -ge 10
  Check "the killed install left nothing set aside" test -n "$(find "$prefix" -name '*.quillbox-old')"
  Check "the killed install left no staging directory" test -n "$(find "$prefix" -maxdepth 1 -name '.quillbox-install.*')"
  Install "$prefix" || Fail "the install after a killed one failed: $(cat "$tmp/out")"
  Check "files set aside are left over" test -z "$(find "$prefix" -name '*.quillbox-old')"
  Check "a staging directory is left over" test -z "$(find "$prefix" -maxdepth 1 -name '.quillbox-install.*')"
  Check "the repaired install differs from a clean one" test "$(Fingerprint "$prefix")" = "$clean"
  Check "the repaired install does not work" test "$("$prefix/bin/quillbox" --version)" = "$("$build/bin/quillbox" --version)"
else
  # The prefix must be unwritable for the installing user: as root the
  # install runs without the capabilities that pass over permissions.
  runner=()
  if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null 2>&1 || { echo "setpriv is not installed; skipping" >&2; exit 77; }
    runner=(setpriv --bounding-set=-dac_override,-dac_read_search,-fowner --)
  fi
  prefix=$tmp/prefix
  Install "$prefix" "${runner[@]}" || Fail "the first install failed: $(cat "$tmp/out")"
  before=$(Fingerprint "$prefix")

  # What is made unwritable, and the directory the message must name.
  for locked in "$prefix" "$prefix/bin" "$prefix/share/man/man1"; do
    chmod a-w "$locked"
    Install "$prefix" "${runner[@]}" && Fail "an install with $locked unwritable succeeded"
    grep -q "cannot install into $prefix" "$tmp/out" || Fail "no clear message with $locked unwritable: $(cat "$tmp/out")"
    grep -qF "$locked" "$tmp/out" || Fail "the message does not name $locked: $(cat "$tmp/out")"
    grep -q "Nothing was changed\|nothing was changed" "$tmp/out" || Fail "the message does not say that nothing changed"
    chmod u+w "$locked"
    Check "a refused install ($locked unwritable) changed the prefix" test "$(Fingerprint "$prefix")" = "$before"
    Check "the previous install does not work ($locked unwritable)" \
      test "$("$prefix/bin/quillbox" --version)" = "$("$build/bin/quillbox" --version)"
  done
  # A prefix below a file, or below a directory that cannot be written.
  echo "a file" >"$tmp/file"
  Install "$tmp/file/prefix" "${runner[@]}" && Fail "an install below a file succeeded"
  grep -q "$tmp/file is not a directory" "$tmp/out" || Fail "no clear message for a prefix below a file: $(cat "$tmp/out")"
  mkdir "$tmp/locked"
  chmod a-w "$tmp/locked"
  Install "$tmp/locked/prefix" "${runner[@]}" && Fail "an install below an unwritable directory succeeded"
  grep -q "$tmp/locked/prefix does not exist and $tmp/locked is not writable" "$tmp/out" ||
    Fail "no clear message for a prefix below an unwritable directory: $(cat "$tmp/out")"
  Check "something was made below the unwritable directory" test -z "$(ls -A "$tmp/locked")"
  chmod u+w "$tmp/locked"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "PASS"
