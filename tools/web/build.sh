#!/usr/bin/env bash
# The web build: tools/web/build.sh BUILD_DIR
#   BUILD_DIR/deps   SDL2, SDL2_image, SDL2_mixer and tinyxml2 built once for WebAssembly from Debian's source
#                    packages (kept between builds; delete the folder to build them again)
#   BUILD_DIR/native the asset pack, built natively as for the desktop game
#   BUILD_DIR/game   the game compiled with emscripten to tavolette.js / .wasm / .data
#   BUILD_DIR/site   what the server serves: our page, the manifest, the icons, the game and its service worker
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: tools/web/build.sh BUILD_DIR}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# emcc starts much faster on the system Python, and its JavaScript optimiser finds acorn through NODE_PATH.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs

deps="$build/deps"
prefix="$deps/prefix"
deps_key="sdl2 sdl2-image sdl2-mixer tinyxml2 / $(dpkg-query -W -f='${Version}' emscripten 2>/dev/null) / 3"

build_deps() {
  echo "Building the WebAssembly libraries once into $deps ..."
  rm -rf "$deps/src" "$deps/work" "$prefix"
  mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/apt/etc/sources.list.d" \
           "$deps/apt/etc/preferences.d" "$deps/src" "$deps/work"
  # The source lists of the machine's own suites, in a private apt configuration: the machine's own apt
  # sources are never touched.
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk -v RS= '
        {
          types = uris = suites = comps = signed = ""
          n = split($0, lines, "\n")
          for (i = 1; i <= n; i++) {
            line = lines[i]
            if (line ~ /^#/ || index(line, ":") == 0) continue
            key = substr(line, 1, index(line, ":") - 1); value = substr(line, index(line, ":") + 1)
            gsub(/^[ \t]+|[ \t]+$/, "", value)
            if (key == "Types") types = value; else if (key == "URIs") uris = value
            else if (key == "Suites") suites = value; else if (key == "Components") comps = value
            else if (key == "Signed-By") signed = value
          }
          if ((" " types " ") !~ / deb /) next
          nu = split(uris, u, " "); ns = split(suites, s, " ")
          opt = signed == "" ? "" : "[signed-by=" signed "] "
          for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++) print "deb-src " opt u[a] " " s[b] " " comps
        }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      sed -n 's/^[ \t]*deb[ \t]\+/deb-src /p' "$f"
    done
  } | grep -E 'debian' | sort -u > "$deps/apt/etc/sources.list"
  local apt=(apt-get -q -o "Dir::Etc::SourceList=$deps/apt/etc/sources.list"
             -o "Dir::Etc::SourceParts=$deps/apt/etc/sources.list.d"
             -o "Dir::Etc::PreferencesParts=$deps/apt/etc/preferences.d"
             -o "Dir::State::Lists=$deps/apt/lists" -o "Dir::Cache=$deps/apt/cache"
             -o "APT::Sandbox::User=$(id -un)")
  echo "  fetching Debian's sources of SDL2, SDL2_image, SDL2_mixer and tinyxml2 ..."
  "${apt[@]}" update >"$deps/apt/update.log" 2>&1 || { cat "$deps/apt/update.log" >&2; exit 1; }
  (cd "$deps/src" && "${apt[@]}" source --download-only libsdl2 libsdl2-image libsdl2-mixer tinyxml2 \
     >"$deps/apt/source.log" 2>&1) || { cat "$deps/apt/source.log" >&2; exit 1; }
  for f in "$deps"/src/*.orig.tar.*; do tar -xf "$f" -C "$deps/work"; done

  local common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "-DCMAKE_INSTALL_PREFIX=$prefix"
                "-DCMAKE_PREFIX_PATH=$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -Wno-dev)
  # Each library's build goes to its log; every 20 s a line says how far it has got (the build's own
  # percentage), so that the few minutes these take are not silent.
  lib() {  # name, source dir, options...
    local name=$1 dir=$2 log="$deps/work/$1.log" started=$SECONDS ticker
    shift 2
    echo "  $name (log: $log)"
    : > "$log"
    ( while sleep 20 && kill -0 $$ 2>/dev/null; do
        # Configuring tries the compiler a hundred times over (slow with emcc); then the build counts.
        pct=$(grep -o '^\[ *[0-9]*%\]' "$log" | tail -1 | tr -d '[] ' || true)
        [ -n "$pct" ] || pct="configuring: $(grep '^-- ' "$log" | tail -1 | cut -c4-60 || true)"
        echo "  $name: still building after $((SECONDS - started)) s ($pct)"
      done ) &
    ticker=$!
    emcmake cmake -S "$dir" -B "$deps/work/build-$name" "${common[@]}" "$@" >>"$log" 2>&1 &&
      cmake --build "$deps/work/build-$name" -j"$jobs" >>"$log" 2>&1 &&
      cmake --install "$deps/work/build-$name" >>"$log" 2>&1 ||
      { kill "$ticker"; tail -40 "$log" >&2; echo "building $name failed: $log" >&2; exit 1; }
    kill "$ticker"
    wait "$ticker" 2>/dev/null || true
    echo "  $name: built in $((SECONDS - started)) s"
  }
  lib SDL2 "$deps"/work/SDL2-2.* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  local sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
  lib SDL2_image "$deps"/work/SDL2_image-2.* "${sdl[@]}" -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  lib SDL2_mixer "$deps"/work/SDL2_mixer-2.* "${sdl[@]}" -DSDL2MIXER_VENDORED=ON -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF
  lib tinyxml2 "$deps"/work/tinyxml2-* -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
  echo "$deps_key" > "$deps/stamp"
}

[ "$(cat "$deps/stamp" 2>/dev/null)" = "$deps_key" ] || build_deps

# The header-only libraries come from the machine's -dev packages, copied so that no host header directory
# reaches the WebAssembly compiler. They are copied with their own times (and their config files written only
# when they change), so that the game is not compiled afresh on every run.
mkdir -p "$prefix/include" "$prefix/lib/cmake/nlohmann_json" "$prefix/lib/cmake/CLI11"
for dir in nlohmann CLI; do
  if ! diff -rq "/usr/include/$dir" "$prefix/include/$dir" >/dev/null 2>&1; then
    rm -rf "$prefix/include/$dir"
    cp -rp "/usr/include/$dir" "$prefix/include/"
  fi
done
for pkg in nlohmann_json:nlohmann_json CLI11:CLI11; do
  name=${pkg%%:*}
  config="$prefix/lib/cmake/$name/${name}Config.cmake"
  cat > "$config.new" <<CFG
if(NOT TARGET $name::$name)
  add_library($name::$name INTERFACE IMPORTED)
  set_target_properties($name::$name PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
CFG
  if cmp -s "$config.new" "$config"; then rm "$config.new"; else mv "$config.new" "$config"; fi
done

# The asset pack: the one given (a native build's pack) or one built natively here.
pack=${TAVOLETTE_WEB_ASSETS:-}
if [ -z "$pack" ]; then
  echo "Building the asset pack natively ..."
  cmake -S "$src" -B "$build/native" -DCMAKE_BUILD_TYPE=Release -DTAVOLETTE_TESTS=OFF >/dev/null
  cmake --build "$build/native" -j"$jobs" --target asset_pack
  pack="$build/native/assets"
fi

# The pack split for the web: the first screens' files go with the game (preloaded before the first frame),
# each dish's come in packs fetched when the dish is picked (tools/web/asset_groups.py).
python3 "$src/tools/web/asset_groups.py" --src "$src/src" --pack "$pack" --patterns "$src/tools/asset_patterns.tsv" \
  --out "$build/split"

echo "Building the game for the web ..."
emcmake cmake -S "$src" -B "$build/game" -DCMAKE_BUILD_TYPE=Release -DTAVOLETTE_TESTS=OFF -DTAVOLETTE_ASSETS=OFF \
  -DTAVOLETTE_WEB_ASSETS="$build/split/start" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2_image_DIR="$prefix/lib/cmake/SDL2_image" \
  -DSDL2_mixer_DIR="$prefix/lib/cmake/SDL2_mixer" -Dtinyxml2_DIR="$prefix/lib/cmake/tinyxml2" \
  -Dnlohmann_json_DIR="$prefix/lib/cmake/nlohmann_json" -DCLI11_DIR="$prefix/lib/cmake/CLI11" -Wno-dev >/dev/null
# The pack is packaged at link time, and a changed picture does not touch the pack folder: link again.
rm -f "$build/game/tavolette.js"
cmake --build "$build/game" -j"$jobs" --target tavolette

# The site: our page, the manifest, the icons (drawn around the title screen's egg), the "turn the phone"
# picture, the game and its service worker.
site="$build/site"
mkdir -p "$site" "$build/icon"
cp "$src"/tools/web/index.html "$src"/tools/web/manifest.webmanifest "$site/"
cp "$build"/game/tavolette.js "$build"/game/tavolette.wasm "$build"/game/tavolette.data "$site/"
rm -rf "$site/packs"
cp -r "$build/split/packs" "$site/packs"
cp "$src/tools/web/icon.svg" "$src/tools/web/turn-phone.svg" "$src/assets/images/shell/MainScreen_TitleEgg.svg" \
  "$build/icon/"
for size in 192 512; do
  rsvg-convert -w $size -h $size -o "$site/icon-$size.png" "$build/icon/icon.svg"
done
rsvg-convert -w 1200 -h 600 -o "$site/turn-phone.png" "$build/icon/turn-phone.svg"
# The version is a digest of everything the site serves: a new build is a new service worker, which replaces
# the version a phone keeps for starting offline on its next visit online.
# The dishes' packs are kept too: the worker fetches them behind the first visit, so that every dish plays
# offline, not only those picked while online.
packs=$(cd "$site" && ls packs/*.pack)
kept=(index.html page.js tavolette.js tavolette.wasm tavolette.data manifest.webmanifest icon-192.png icon-512.png
      turn-phone.png $packs)
version=$( (cd "$site" && cat index.html manifest.webmanifest tavolette.js tavolette.wasm tavolette.data icon-192.png \
           icon-512.png turn-phone.png $packs; cat "$src/tools/web/page.js" "$src/tools/web/sw.js") | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" "$src/tools/web/page.js" > "$site/page.js"
files=$(printf '"%s", ' ./ "${kept[@]}")
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[${files%, }]|" "$src/tools/web/sw.js" > "$site/sw.js"
echo "The web build is in $site (version $version)"
