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

exec ./build/src/quillory "$@"
