#!/bin/sh
# Writes the sample course's media files into courses/sample/media/ with Debian's ffmpeg
# and ImageMagick (and courses/make_sample_movie.py for the Flash movie). The files are
# committed, so the build needs none of these tools; run this only to change them:
#
#     sh courses/make_sample_media.sh
#
# river.webm  3 s of video, 160 x 120, 12 frames a second, VP8, no sound
# boat.gif    an animated GIF, 96 x 64, 8 frames: a boat rocking on waves
# lake.jpg    a 640 x 400 JPEG picture, shown scaled to its frame
# film.swf    the Flash movie (see make_sample_movie.py)
set -eu
cd "$(dirname "$0")/sample/media"

ffmpeg -v error -y -f lavfi -i "testsrc2=size=160x120:rate=12:duration=3" \
    -c:v libvpx -b:v 120k -an river.webm

frames=""
for i in 0 1 2 3 4 5 6 7; do
    y=$((30 + (i % 4 < 2 ? i % 4 : 4 - i % 4) * 2))
    convert -size 96x64 xc:'#9CCFEF' \
        -fill '#2F7FBF' -draw "rectangle 0,44 96,64" \
        -fill '#8B4513' -draw "polygon 24,$y 72,$y 64,$((y + 10)) 32,$((y + 10))" \
        -fill '#FFFFFF' -draw "polygon 48,$((y - 22)) 48,$((y - 2)) 64,$((y - 2))" \
        "frame$i.gif"
    frames="$frames frame$i.gif"
done
# shellcheck disable=SC2086
convert -delay 15 -loop 0 $frames boat.gif
rm -f frame*.gif

convert -size 640x400 gradient:'#9CCFEF'-'#E8F4FB' \
    -fill '#2F7FBF' -draw "rectangle 0,260 640,400" \
    -fill '#3C7A3C' -draw "polygon 0,260 120,170 260,260" -draw "polygon 200,260 380,140 560,260" \
    -fill '#FFD23F' -draw "circle 520,80 550,80" \
    -quality 85 lake.jpg

python3 ../../make_sample_movie.py sample film.swf
