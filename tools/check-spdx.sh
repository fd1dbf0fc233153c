#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file of the repository names its licence in an
# SPDX-License-Identifier line at its top (the first line, or the second after
# a "#!" line or an XML declaration). With --add, puts the line into the files
# that lack it, in each file's own comment form.
#   tools/check-spdx.sh [--add]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
licence=GPL-3.0-or-later
tag="SPDX-License-Identifier: $licence"

# The comment a file's kind takes; nothing for files that aren't source:
# pictures, sounds, test data, the manual, Markdown, the changelog, and the
# desktop files installed and written byte for byte as the program's own
# registration writes them (the desktop entry, the type package, the
# thumbnailer entry).
comment_for() {
  case "$1" in
    *.cpp | *.h | *.c | *.js | *.mjs) echo "// $tag" ;;
    *.css) echo "/* $tag */" ;;
    *.html | *.xml.in) echo "<!-- $tag -->" ;;
    *.1) echo ".\\\" $tag" ;;
    *.sh | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.bash | *.supp | .clang-format | \
      .ci/run) echo "# $tag" ;;
    *) ;;
  esac
}

add=0
[[ "${1:-}" == --add ]] && add=1
missing=()
while IFS= read -r -d '' file; do
  [[ -f "$file" ]] || continue
  line=$(comment_for "$file")
  [[ -n "$line" ]] || continue
  head -n 2 "$file" | grep -qF "$tag" && continue
  if ((add)); then
    first=$(head -n 1 "$file")
    if [[ "$first" == '#!'* || "$first" == '<?xml'* ]]; then
      { printf '%s\n%s\n' "$first" "$line"; tail -n +2 "$file"; } >"$file.spdx"
    else
      { printf '%s\n' "$line"; cat "$file"; } >"$file.spdx"
    fi
    chmod --reference="$file" "$file.spdx"
    mv "$file.spdx" "$file"
  else
    missing+=("$file")
  fi
done < <(git ls-files -z)

if ((${#missing[@]})); then
  echo "check-spdx: these files don't name their licence (\"$tag\" at the top;" >&2
  echo "tools/check-spdx.sh --add puts it there):" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
