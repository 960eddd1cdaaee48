#!/usr/bin/env bash
# Installs Quillbox for one user:
#
#     bash tools/install.sh                    # into ~/.local
#     PREFIX=/opt/quillbox bash tools/install.sh
#
# Builds what is missing (tools/build.sh), then puts the programs into
# PREFIX/bin (quillbox, vantord, vantorquit, qblog, XREFSEQ with its link
# xrefseq), the shipped files into PREFIX/share/quillbox (configuration,
# message file, help file, the TeX wrapper qbtex, the previewer qbview, the
# sample document) and the manual pages into PREFIX/share/man/man1, where
# man finds them for a PREFIX/bin on the PATH.
#
# The files are first installed into a staging directory inside PREFIX and
# moved into place only when that is complete and every directory they go
# to can be written: a prefix that cannot be written is refused before
# anything changes, and a move that fails puts the previous files back, so
# the previous install keeps working. The user's own configuration
# (QUILLBOX.CFG in $QUILLBOX_HOME, else ~/.config/quillbox) is never
# written: the first start of quillbox copies the shipped one there, and an
# install changes only the shipped one. Files that the previous install put
# into PREFIX and this one does not ship any more are removed; nothing else:
# only regular files whose real place lies inside PREFIX.
#
# The prefix, each directory above it and each directory of it that the
# files go to must belong to the installing user (or root) and be closed to
# writing by others (a directory like /tmp, whose sticky bit keeps others
# from replacing what is ours, may be open), so that nobody else can
# redirect what the install writes or removes. A run that was killed while
# it moved files is repaired by the next one: the previous files it had set
# aside are put back before the new ones replace them, and the staging
# directories it left are removed.
#
# --no-build installs what the build directory (./build, or QUILLBOX_BUILD)
# holds as it is.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${QUILLBOX_BUILD:-$top/build}"
build_first=1
for argument in "$@"; do
  case $argument in
    --no-build) build_first=0 ;;
    *) echo "usage: [PREFIX=DIR] bash tools/install.sh [--no-build]" >&2; exit 2 ;;
  esac
done

Fail() {
  echo "install: $*" >&2
  exit 1
}

prefix=${PREFIX:-$HOME/.local}
case $prefix in
  "~") prefix=$HOME ;;
  "~/"*) prefix=$HOME/${prefix#"~/"} ;;
esac
[ -n "$prefix" ] || Fail "PREFIX is empty"
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
while [ "${#prefix}" -gt 1 ] && [ "${prefix%/}" != "$prefix" ]; do prefix=${prefix%/}; done

# The directory itself when it exists, else the nearest one above it that
# does (or a file standing in the way).
NearestExisting() {
  local path=$1
  while [ ! -e "$path" ] && [ ! -L "$path" ]; do path=$(dirname "$path"); done
  echo "$path"
}

# Why files cannot be put into the directory (which need not exist yet);
# nothing when they can.
WhyNotWritable() {
  local dir=$1 base
  base=$(NearestExisting "$dir")
  if [ ! -d "$base" ]; then
    echo "$base is not a directory"
  elif [ ! -w "$base" ] || [ ! -x "$base" ]; then
    if [ "$base" = "$dir" ]; then
      echo "$dir is not writable for $(id -un)"
    else
      echo "$dir does not exist and $base is not writable for $(id -un)"
    fi
  fi
}

me=$(id -u)
# Why another user could change what is installed into the directory
# (which need not exist yet): it, or a directory above it, belongs to
# somebody else or is open to writing by others. Both the path as given
# and the path its links lead to are checked. Nothing when only we (or
# root) can.
WhyNotOurs() {
  local dir=$1 path part owner mode
  for path in "$dir" "$(realpath -m -- "$dir")"; do
    part=$path
    while :; do
      if [ -e "$part" ] || [ -L "$part" ]; then
        read -r owner mode <<<"$(stat -c '%u %a' -- "$part")"
        if [ "$owner" != "$me" ] && [ "$owner" != 0 ]; then
          echo "$part belongs to $(stat -c %U -- "$part"), not to $(id -un)"
          return
        fi
        # A link's own mode means nothing; where it leads is checked as
        # part of the resolved path.
        if [ ! -L "$part" ] && [ $((8#$mode & 8#022)) -ne 0 ] && [ $((8#$mode & 8#1000)) -eq 0 ]; then
          echo "others may write $part"
          return
        fi
      fi
      [ "$part" = / ] && break
      part=$(dirname "$part")
    done
  done
}

# Refused before anything is built or changed.
why=$(WhyNotOurs "$prefix")
[ -z "$why" ] || Fail "cannot install into $prefix: $why. Choose a prefix of your own (the default is ~/.local). Nothing was changed."
why=$(WhyNotWritable "$prefix")
[ -z "$why" ] || Fail "cannot install into $prefix: $why. Choose a prefix of your own (the default is ~/.local), or ask the directory's owner. Nothing was changed."

if [ "$build_first" -eq 1 ]; then
  bash "$top/tools/deps.sh"
  bash "$top/tools/build.sh"
fi
[ -f "$build/cmake_install.cmake" ] && [ -x "$build/bin/quillbox" ] ||
  Fail "$build holds no build of quillbox: run bash tools/build.sh first"

mkdir -p "$prefix" || Fail "cannot make $prefix. Nothing was changed."
stage=$(mktemp -d "$prefix/.quillbox-install.XXXXXX") || Fail "cannot write into $prefix. Nothing was changed."
moving=0
moved=()
# Puts back what the moves changed: the previous file where there was one.
Rollback() {
  local i rel
  for ((i = ${#moved[@]} - 1; i >= 0; i--)); do
    rel=${moved[i]}
    if [ -e "$prefix/$rel.quillbox-old" ] || [ -L "$prefix/$rel.quillbox-old" ]; then
      mv -f "$prefix/$rel.quillbox-old" "$prefix/$rel" || echo "install: could not put back $prefix/$rel" >&2
    else
      rm -f "$prefix/$rel"
    fi
  done
  moved=()
}
OnExit() {
  local status=$?
  if [ "$moving" -eq 1 ]; then
    Rollback
    echo "install: stopped; the previous install is as it was" >&2
  fi
  rm -rf "$stage"
  exit "$status"
}
trap OnExit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

manifest_name=share/quillbox/install-manifest.txt
if ! env -u DESTDIR cmake --install "$build" --prefix "$stage/root" >"$stage/install.log" 2>&1; then
  cat "$stage/install.log" >&2
  Fail "cmake --install failed. Nothing was changed."
fi
(cd "$stage/root" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort) >"$stage/files"
echo "$manifest_name" >>"$stage/files"
cp "$stage/files" "$stage/root/$manifest_name"
mapfile -t files <"$stage/files"

# Every file must be movable into place before the first one moves.
problems=()
declare -A checked=()
for rel in "${files[@]}"; do
  dir=$(dirname "$prefix/$rel")
  if [ -z "${checked[$dir]+set}" ]; then
    checked[$dir]=1
    why=$(WhyNotWritable "$dir")
    [ -z "$why" ] || problems+=("$why")
    why=$(WhyNotOurs "$dir")
    [ -z "$why" ] || problems+=("$why")
  fi
  if [ -d "$prefix/$rel" ] && [ ! -L "$prefix/$rel" ]; then problems+=("$prefix/$rel is a directory"); fi
done

# The user's own configuration must never be among the files replaced.
config_dir=${QUILLBOX_HOME:-}
if [ -z "$config_dir" ]; then
  case ${XDG_CONFIG_HOME:-} in
    /*) config_dir=$XDG_CONFIG_HOME/quillbox ;;
    *) config_dir=$HOME/.config/quillbox ;;
  esac
fi
user_config=$(realpath -m "$config_dir/QUILLBOX.CFG")
for rel in "${files[@]}"; do
  if [ "$(realpath -m "$prefix/$rel")" = "$user_config" ]; then
    problems+=("$prefix/$rel is your own configuration ($user_config); install elsewhere or move the configuration (QUILLBOX_HOME)")
  fi
done
if [ ${#problems[@]} -gt 0 ]; then
  printf 'install: cannot install into %s:\n' "$prefix" >&2
  printf 'install:   %s\n' "${problems[@]}" >&2
  Fail "nothing was changed; the previous install (if any) is as it was."
fi

# The previous install's list, for the files it had that this one has not.
# Only names of files inside the prefix count.
old_files=()
if [ -f "$prefix/$manifest_name" ] && [ ! -L "$prefix/$manifest_name" ]; then
  mapfile -t listed <"$prefix/$manifest_name"
  for rel in "${listed[@]}"; do
    case $rel in "" | /* | *..* | *$'\r'*) continue ;; esac
    old_files+=("$rel")
  done
fi
prefix_real=$(realpath -e -- "$prefix")

# Whether the directory holding the name lies, resolved, inside the prefix.
IsPlacedInside() {
  local dir
  dir=$(realpath -e -- "$(dirname -- "$1")" 2>/dev/null) || return 1
  case $dir/ in "$prefix_real"/*) return 0 ;; esac
  return 1
}
# Whether the name is a regular file (not a link) that lies, resolved,
# inside the prefix.
IsOwnFileInside() { [ -f "$1" ] && [ ! -L "$1" ] && IsPlacedInside "$1"; }

# A run killed while it moved files left some previous files set aside,
# maybe with no file in their place: they go back first, which makes the
# previous install whole again before this one replaces it.
for rel in "${files[@]}" "${old_files[@]}"; do
  aside=$prefix/$rel.quillbox-old
  # A link set aside (bin/xrefseq) is moved as the link it is.
  if IsOwnFileInside "$aside" || { [ -L "$aside" ] && IsPlacedInside "$aside"; }; then
    mv -f -- "$aside" "$prefix/$rel" || Fail "cannot put back $prefix/$rel from an install that was stopped. Nothing else was changed."
  fi
done
# And its staging directories (never this run's own, nor a link).
while IFS= read -r -d '' left; do
  [ "$left" = "$stage" ] || rm -rf -- "$left"
done < <(find "$prefix" -mindepth 1 -maxdepth 1 -name '.quillbox-install.*' -type d -user "$me" -print0)

moving=1
for rel in "${files[@]}"; do
  target=$prefix/$rel
  mkdir -p "$(dirname "$target")" || Fail "cannot make $(dirname "$target"); the previous install is put back."
  rm -rf "$target.quillbox-old"
  if [ -e "$target" ] || [ -L "$target" ]; then
    mv -f "$target" "$target.quillbox-old" || Fail "cannot replace $target; the previous install is put back."
  fi
  moved+=("$rel")
  mv -f "$stage/root/$rel" "$target" || Fail "cannot move $target into place; the previous install is put back."
done
moving=0
for rel in "${files[@]}"; do rm -rf "$prefix/$rel.quillbox-old"; done
declare -A shipped=()
for rel in "${files[@]}"; do shipped[$rel]=1; done
for rel in "${old_files[@]}"; do
  if [ -z "${shipped[$rel]+set}" ] && IsOwnFileInside "$prefix/$rel"; then
    rm -f -- "$prefix/$rel"
  fi
done

version=$("$prefix/bin/quillbox" --version 2>/dev/null || echo "quillbox")
echo "Installed $version into $prefix:"
echo "  programs        $prefix/bin: quillbox vantord vantorquit qblog XREFSEQ xrefseq"
echo "  shipped files   $prefix/share/quillbox"
echo "  manual pages    $prefix/share/man/man1"
if [ -f "$user_config" ]; then
  echo "Your own configuration, $user_config, is kept as it is."
else
  echo "Your own configuration, $user_config, is made at the first start and kept by later installs."
fi

on_path=0
case ":$PATH:" in *":$prefix/bin:"* | *":$prefix/bin/:"*) on_path=1 ;; esac
if [ "$on_path" -eq 0 ]; then
  echo
  echo "Note: $prefix/bin is not on your PATH, so neither your shell finds quillbox"
  echo "nor man its manual pages. Add it, for example with this line in ~/.profile:"
  echo "    export PATH=\"$prefix/bin:\$PATH\""
  if [ "$prefix" = "$HOME/.local" ] && grep -qs '\.local/bin' "$HOME/.profile"; then
    echo "(Your ~/.profile already adds ~/.local/bin when it exists: log in again.)"
  fi
  echo "Until then: $prefix/bin/quillbox, and man -l $prefix/share/man/man1/quillbox.1"
else
  found=$(command -v quillbox || true)
  if [ -n "$found" ] && [ "$found" != "$prefix/bin/quillbox" ]; then
    echo
    echo "Note: quillbox on your PATH is $found, which comes before $prefix/bin."
  fi
  # An empty part of MANPATH stands for man's own search path, which
  # follows PATH.
  if [ -n "${MANPATH:-}" ]; then
    case $MANPATH in
      :* | *: | *::*) ;;
      *)
        case ":$MANPATH:" in
          *":$prefix/share/man:"*) ;;
          *) echo "Note: MANPATH is set and does not name $prefix/share/man; add it for man quillbox." ;;
        esac
        ;;
    esac
  fi
fi
