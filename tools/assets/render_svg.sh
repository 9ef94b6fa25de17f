#!/bin/sh
# Renders one SVG to a PNG at the picture's own size, or at <zoom> times it (0.5 or 0.25 for the pictures the
# pack stores smaller). On failure the message names the source file, and no half-written PNG is left
# behind.
#   render_svg.sh <rsvg-convert> <in.svg> <out.png> [<ImageMagick convert> [<zoom>]]
# With ImageMagick, the PNG is written again losslessly in the form that decodes fastest for its size (every
# row filtered "up", zlib at level 9 with its filtered strategy): about twice as fast to decode as the
# renderer's own and a fifth smaller. Metadata (dates) is left out, so the same drawing gives the same file.
rsvg="$1"; in="$2"; out="$3"; magick="${4:-}"; zoom="${5:-1}"
tmp="$out.tmp"
if ! err=$("$rsvg" --format=png --zoom="$zoom" -o "$tmp" "$in" 2>&1) || [ ! -s "$tmp" ]; then
  rm -f "$tmp"
  echo "asset error: cannot render picture '$in' -> '$(basename "$out")'" >&2
  [ -n "$err" ] && printf '  %s\n' "$err" >&2
  exit 1
fi
if [ -n "$magick" ]; then
  if ! err=$("$magick" "$tmp" -strip -define png:compression-filter=2 -define png:compression-level=9 \
      -define png:compression-strategy=1 "png:$tmp.2" 2>&1) || [ ! -s "$tmp.2" ]; then
    rm -f "$tmp" "$tmp.2"
    echo "asset error: cannot compress picture '$in' -> '$(basename "$out")'" >&2
    [ -n "$err" ] && printf '  %s\n' "$err" >&2
    exit 1
  fi
  mv -f "$tmp.2" "$tmp"
fi
mv -f "$tmp" "$out"
