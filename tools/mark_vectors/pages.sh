#!/bin/bash
# Makes the pages of marks whose features the mark checks take as reference vectors: one engraved by LilyPond in its
# own face, one drawn in the face that the program prints with. Then prints the vectors of both.
#
#     tools/mark_vectors/pages.sh BUILD_FOLDER
set -e
here=$(cd "$(dirname "$0")" && pwd)
tool="$1/tools/notavio-mark-vectors"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names="pppp ppp pp p mp mf f ff fff ffff sf sfz fp ped star"

(cd "$work" && lilypond -s --png -dresolution=300 -dno-point-and-click "$here/emmentaler.ly")
convert "$work/emmentaler.png" -background white -alpha remove -alpha off -threshold 50% -type bilevel \
    -density 300 -units PixelsPerInch "$work/emmentaler.tif"

# The printed face: one em is four line spacings. Staff lines 21 pixels apart at 300 dpi, the marks in their own
# glyphs below them.
spacing=21
size=$((4 * spacing))
glyphs="E52B E52A E52B E520 E52C E52D E522 E52F E530 E531 E536 E539 E534 E650 E655"
draw="-draw \"rectangle 100,100 4900,102\""
for line in 1 2 3 4; do
    y=$((100 + line * spacing))
    draw="$draw -draw \"rectangle 100,$y 4900,$((y + 2))\""
done
text=""
x=200
for code in pppp ppp pp p mp mf f ff fff ffff sf sfz fp ped star; do
    case $code in
        pppp) g="\\uE520\\uE520\\uE520\\uE520" ;; ppp) g="\\uE520\\uE520\\uE520" ;; pp) g="\\uE520\\uE520" ;;
        p) g="\\uE520" ;; mp) g="\\uE521\\uE520" ;; mf) g="\\uE521\\uE522" ;; f) g="\\uE522" ;;
        ff) g="\\uE522\\uE522" ;; fff) g="\\uE522\\uE522\\uE522" ;; ffff) g="\\uE522\\uE522\\uE522\\uE522" ;;
        sf) g="\\uE536" ;; sfz) g="\\uE539" ;; fp) g="\\uE534" ;; ped) g="\\uE650" ;; star) g="\\uE655" ;;
    esac
    text="$text -annotate +$x+290 \"$(printf "$g")\""
    x=$((x + 300))
done
eval convert -size 5000x600 xc:white -fill black $draw -font "$here/../../third_party/bravura/Bravura.otf" \
    -pointsize $size -density 72 $text -threshold 50% -type bilevel -density 300 -units PixelsPerInch \
    "$work/bravura.tif"

echo "# LilyPond's face"
"$tool" "$work/emmentaler.tif" $names
echo "# The printed face"
"$tool" "$work/bravura.tif" $names
