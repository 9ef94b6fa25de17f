#!/bin/sh
# The installed game: `cmake --install` into a fresh prefix puts the game, its pack, the menu entry, the icons
# and the AppStream metadata where the freedesktop conventions put them; the entry's command and icon are
# the installed ones; the installed game prints its version (the metadata's latest release) and, started from
# there with no --assets, finds its pack and plays the juice from launch back to the dish list.
#   installed_game.sh BUILD_DIR SOURCE_DIR
set -eu
build=$(cd "$1" && pwd) src=$(cd "$2" && pwd)
id=com.tavolette.breakfast
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
prefix="$tmp/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log" >&2; fail "cmake --install"; }
share="$prefix/share"
for f in bin/tavolette share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png share/tavolette/assets; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
diff -rq "$build/assets" "$share/tavolette/assets" >/dev/null || fail "the installed pack is not the built one"
[ "$(identify -format '%wx%h' "$share/icons/hicolor/256x256/apps/$id.png")" = 256x256 ] || fail "the 256 px icon is not 256 x 256"
grep -q '<image' "$share/icons/hicolor/scalable/apps/$id.svg" && fail "the scalable icon refers to another file"

# The entry starts what is installed, with the icon that is installed.
exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$share/applications/$id.desktop")
icon=$(sed -n 's/^Icon=//p' "$share/applications/$id.desktop")
[ -x "$prefix/bin/$exec_cmd" ] || fail "the entry's Exec=$exec_cmd is not the installed game"
[ "$icon" = "$id" ] || fail "the entry's Icon=$icon is not the installed icon $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not launch $id.desktop"

# The version: the one the build has, and the metadata's latest release.
version=$("$prefix/bin/tavolette" --version)
released=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$share/metainfo/$id.metainfo.xml" | head -1)
[ "$version" = "tavolette $released" ] || fail "--version says '$version'; the metadata's latest release is $released"

# Started from where it is installed (another folder, no --assets): the pack is found and the juice plays.
cd "$tmp"
"$prefix/bin/tavolette" --headless --seed 1 --script "$src/tests/scripts/juice.script" --trace "$tmp/juice.trace" \
  || fail "the installed game exited with $?"
grep -q '"ev":"asset.missing"' "$tmp/juice.trace" && fail "assets missing: $(grep -m3 asset.missing "$tmp/juice.trace")"
grep -q '"scene":"Juice_S4"' "$tmp/juice.trace" || fail "the juice did not reach its last stage"
grep '"ev":"scene.run"' "$tmp/juice.trace" | tail -1 | grep -q '"scene":"LevelScreen"' ||
  fail "the juice did not end on the dish list"
echo "installed in $prefix: $version"
