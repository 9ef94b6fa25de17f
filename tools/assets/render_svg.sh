#!/bin/sh
# Renders one SVG to a PNG at the picture's own size. On failure the message names the source file,
# and no half-written PNG is left behind.
#   render_svg.sh <rsvg-convert> <in.svg> <out.png>
rsvg="$1"; in="$2"; out="$3"
tmp="$out.tmp"
if ! err=$("$rsvg" --format=png -o "$tmp" "$in" 2>&1) || [ ! -s "$tmp" ]; then
  rm -f "$tmp"
  echo "asset error: cannot render picture '$in' -> '$(basename "$out")'" >&2
  [ -n "$err" ] && printf '  %s\n' "$err" >&2
  exit 1
fi
mv -f "$tmp" "$out"
