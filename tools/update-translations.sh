#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings translation sources up to date with the texts marked in the program's
# sources (QCoreApplication::translate, QT_TRANSLATE_NOOP and the core's
# MIMECRAFT_TEXT): new texts are added unfinished, texts no longer marked are
# kept as vanished, with their translations. Then translate the new texts with
# Qt Linguist (linguist FILE.ts) or any editor.
#   tools/update-translations.sh [FILE.ts...]   (default: translations/*.ts)
# LUPDATE names the lupdate program to use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-}
if [[ -z "$lupdate" ]]; then
  for candidate in /usr/lib/qt6/bin/lupdate lupdate6 lupdate; do
    if command -v "$candidate" >/dev/null 2>&1; then
      lupdate=$candidate
      break
    fi
  done
fi
if [[ -z "$lupdate" ]]; then
  echo "update-translations.sh: no lupdate (Debian: qt6-l10n-tools)" >&2
  exit 1
fi
files=()
for f in "$@"; do
  files+=("$(cd "$(dirname "$f")" && pwd)/$(basename "$f")")
done
cd "$root"
if ((${#files[@]} == 0)); then
  files=(translations/*.ts)
fi
# Without locations, so that a translation changes only when its texts do.
"$lupdate" -silent -locations none -extensions cpp,h \
  -tr-function-alias QT_TRANSLATE_NOOP+=MIMECRAFT_TEXT \
  app platform shell gesture media tools/artwork -ts "${files[@]}"
