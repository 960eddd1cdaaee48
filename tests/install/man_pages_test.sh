#!/usr/bin/env bash
# The manual pages: each formats without a single warning of groff's, names
# itself, and describes every option its program's usage text lists.
#
# Usage: man_pages_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail
src=${1:?usage: man_pages_test.sh SOURCE_DIR BIN_DIR}
bin=${2:?usage: man_pages_test.sh SOURCE_DIR BIN_DIR}
command -v groff >/dev/null 2>&1 || { echo "groff is not installed; skipping" >&2; exit 77; }

failures=0
Fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/qb-man.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/man1"
cp "$src"/man/*.1 "$tmp/man1/"

# Every page formats cleanly; a page that only sources another (.so) is
# formatted through it, as man does.
for page in "$tmp"/man1/*.1; do
  name=$(basename "$page")
  warnings=$(cd "$tmp" && groff -man -Tutf8 -ww -z "man1/$name" 2>&1)
  [ -z "$warnings" ] || Fail "$name: $warnings"
  if ! grep -q '^\.so ' "$page"; then
    grep -q '^\.SH NAME' "$page" || Fail "$name has no NAME section"
    grep -q '^\.SH SYNOPSIS' "$page" || Fail "$name has no SYNOPSIS section"
  fi
done

# Each program's options as its usage text lists them, against its page.
# An option "-CFILE" is the letter C with its value; the page writes
# options as \-C and \-\-help.
check_options() {
  local program=$1 page=$2 usage=$3 option written count=0
  while read -r option; do
    [ -n "$option" ] || continue
    case $option in --*) ;; *) option=${option:0:2} ;; esac
    written=${option//-/\\-}
    count=$((count + 1))
    grep -qF -- "$written" "$src/man/$page" || Fail "$page does not describe $option, which $program's usage lists"
  done < <(grep -E '^[[:space:]]+-' <<<"$usage" | grep -oE '(^|[[:space:],])--?[A-Za-z][A-Za-z-]*' | tr -d ' ,')
  [ "$count" -gt 0 ] || Fail "no options found in the usage text of $program"
}
check_options quillbox quillbox.1 "$("$bin/quillbox" --help)"
check_options qblog qblog.1 "$("$bin/qblog" --help)"
check_options vantord vantord.1 "$("$bin/vantord" --help 2>&1 >/dev/null)"
# XREFSEQ's usage names its arguments.
usage=$("$bin/XREFSEQ")
for word in source dest BEA; do
  grep -q "$word" <<<"$usage" || Fail "XREFSEQ's usage does not name $word"
  grep -qF "$word" "$src/man/xrefseq.1" || Fail "xrefseq.1 does not name $word"
done
# Every program has its page (man finds xrefseq's for XREFSEQ too).
for program in quillbox vantord vantorquit qblog xrefseq; do
  [ -f "$src/man/$program.1" ] || Fail "$program has no manual page"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "PASS"
