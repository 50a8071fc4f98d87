#!/bin/sh
# Re-renders the icons from their SVG sources. The build uses the committed
# PNG/ICO files and never runs this; run it by hand after editing an SVG.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -e
cd "$(dirname "$0")"
mkdir -p images
for src in svg/*.svg; do
    name=$(basename "$src" .svg)
    case "$name" in
    Micro) continue ;;
    combo-arrow*) rsvg-convert -w 7 -h 4 -o "images/$name.png" "$src" ;; # step-table combo arrows
    *) rsvg-convert -w 32 -h 32 -o "images/$name.png" "$src" ;;
    esac
done

# Window icon: one .ico holding 16, 32 and 48 pixel images.
tmp=$(mktemp -d)
for size in 16 32 48; do
    rsvg-convert -w $size -h $size -o "$tmp/micro-$size.png" svg/Micro.svg
done
convert "$tmp/micro-16.png" "$tmp/micro-32.png" "$tmp/micro-48.png" Micro.ico
rm -r "$tmp"

# The installed program's icon in the desktop's hicolor theme: the SVG and PNG sizes.
mkdir -p hicolor/scalable/apps
cp svg/Micro.svg hicolor/scalable/apps/zelvo.svg
for size in 16 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert -w $size -h $size -o "hicolor/${size}x${size}/apps/zelvo.png" svg/Micro.svg
done
