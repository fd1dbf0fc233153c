# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by tools/deps.sh and tools/deps-web.sh: installs the packages that
# the caller's `missing_packages` function names (one a line), when there are
# any. Quiet when everything is there; as root it installs them (listing the
# missing ones again once the package lists are fresh, since a package's name
# may depend on them); otherwise it prints the one command to run and fails.
# $1 says who needs them, for that message.

installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == "install ok installed" ]]
}

install_missing_packages() {
  local who=$1
  local missing
  mapfile -t missing < <(missing_packages)
  ((${#missing[@]} == 0)) && return 0

  if [[ "$(id -u)" -ne 0 ]]; then
    echo "$who needs these packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi

  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  mapfile -t missing < <(missing_packages)
  ((${#missing[@]} == 0)) && return 0
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
