#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and starts the shell on the
# sample document, open in the editor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/deps.sh"
bash "$top/tools/build.sh"
build="${QUILLBOX_BUILD:-$top/build}"
mkdir -p "$HOME/quillbox-sample"
[ -f "$HOME/quillbox-sample/sample.tex" ] || cp "$top/data/sample.tex" "$HOME/quillbox-sample/"
cd "$HOME/quillbox-sample"
if [ -x "$build/bin/quillbox" ]; then
  exec "$build/bin/quillbox" -E sample.tex "$@"
else
  exec "$build/bin/uidemo" "$@"
fi
