#!/usr/bin/env bash
# Builds Quillory and starts it on the embedded default database, which is created from
# db/ when it is missing.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

ensure_packages "${BUILD_PACKAGES[@]}"
build_tree build quillory

data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Vantrell Software/Quillory"
database="$data_dir/Quillory.db"
if [ ! -f "$database" ] && [ -f db/sqlite/create.sql ]; then
  mkdir -p "$data_dir"
  chmod 700 "$data_dir"
  tmp="$database.new"
  rm -f "$tmp"
  sqlite3 -bail "$tmp" < db/sqlite/create.sql
  chmod 600 "$tmp"
  mv "$tmp" "$database"
  echo "Created the database $database"
fi

# The desktop's application menu lists the built program with its icon.
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
cat > "$applications/quillory.desktop.new" <<ENTRY
[Desktop Entry]
Type=Application
Version=1.0
Name=Quillory
GenericName=Health Insurance Bookkeeping
Comment=Keep track of the household's medical bills, insurance claims and payments
Exec="$PWD/build/src/quillory"
Icon=$PWD/resources/quillory.png
Terminal=false
Categories=Office;Finance;
ENTRY
mv "$applications/quillory.desktop.new" "$applications/quillory.desktop"
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$applications" >/dev/null 2>&1 || true
fi

exec ./build/src/quillory "$@"
