# Shared by run.sh and test.sh: the Debian packages the program needs, installed only
# when missing, and the configure-and-build step.

BUILD_PACKAGES=(g++ cmake ninja-build pkg-config mold
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  qtkeychain-qt6-dev unixodbc-dev libfontconfig1-dev libcurl4-openssl-dev
  ca-certificates xdg-utils sqlite3 libsqlite3-dev fonts-dejavu-core tango-icon-theme
  qt6-webengine-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev
  postgresql postgresql-contrib odbc-postgresql libsqliteodbc
  poppler-utils qpdf fonts-liberation2 fonts-noto-core dbus gnome-keyring openssl
  xvfb openbox libxcb1-dev libxcb-xtest0-dev)

ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree DIR TARGET [cmake options...]   (TARGET "all" builds everything)
build_tree() {
  local dir=$1 target=$2; shift 2
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" --target "$target"
}
