# The thin letters as the game draws them, read back from screenshots of a real window at 800 x 600
# and at the first window preset (Q + 1): in the title rows, the name entry, the pause menu, the
# play display and its push count, every i, j, l, ! and | checked shows a stroke at least two
# pixels wide with a dark outline pixel on both sides, and the i, j and ! show their dot apart from
# the stem. Where each letter stands is worked out here from the font's advance widths and the
# labels' anchors, never read from the picture; each label is told apart by its own colour.
. "$(dirname "$0")/lib.sh"
need_probe
link_game_into_work

# The font's outline colour, and how far a pixel may stray from a label's colour or from it.
OUTLINE="20 16 28"
TOLERANCE=40

# advance CHAR: the advance in font pixels (the width table's entry less one) of the characters
# the checked labels use.
advance() {
  case "$1" in
    i | l | '!' | '|') echo 4 ;;
    j) echo 9 ;;
    I) echo 7 ;;
    [0-9] | V) echo 15 ;;
    w | M | W) echo 21 ;;
    m) echo 24 ;;
    *) echo 14 ;;
  esac
}

# The checked letters: the stroke's columns and one row through it (font pixels from the glyph's
# start and the cell's top; the cell's middle row is 16), and for those with one, the rows of the
# dot and of the blank between dot and stroke. The stroke starts at the pen, as every glyph's ink
# does, 3 pixels wide; the j's stands after its hook.
# letter: stroke-first stroke-end stroke-row [dot-first dot-end gap-first gap-end]
letter_shape() {
  case "$1" in
    i) echo 0 3 17 6 9 9 12 ;;
    j) echo 4 7 17 6 9 9 12 ;;
    '!') echo 0 3 12 19 23 17 19 ;;
    l | '|') echo 0 3 17 ;;
  esac
}

# SCALE: screen pixels to a canvas unit (the canvas is 800 units wide in a landscape window).
SCALE=1

# check_letter WHAT LABEL X Y ALIGN SIZE CHAR NTH R G B: the NTH CHAR of LABEL, drawn with
# Text(X, Y, LABEL, ALIGN) at SIZE in colour R G B, on the screenshot SHOT.
check_letter() {
  local what=$1 label=$2 x=$3 y=$4 align=$5 size=$6 char=$7 nth=$8 colour="$9 ${10} ${11}"
  local start region ink outline verdict
  start=$(glyph_start "$label" "$x" "$align" "$size" "$char" "$nth")
  region=$(awk -v g="$start" -v y="$y" -v k="$size" -v p="$SCALE" 'BEGIN {
    x0 = int((g - 3 * k) * p); y0 = int((y - 14 * k) * p)
    printf "%d %d %d %d", x0, y0, int((g + 12 * k) * p) + 2 - x0, int((y + 13 * k) * p) + 2 - y0 }')
  ink=$("$PROBE" "$SHOT" --region $region --near $colour "$TOLERANCE" --map | sed -n 's/^row //p')
  outline=$("$PROBE" "$SHOT" --region $region --near $OUTLINE "$TOLERANCE" --map | sed -n 's/^row //p')
  verdict=$(printf '%s\n--\n%s\n' "$ink" "$outline" |
    awk -v g="$start" -v y="$y" -v k="$size" -v p="$SCALE" -v region="$region" -v shape="$(letter_shape "$char")" '
      $0 == "--" { part = 1; next }
      part == 0 { ink[ni++] = $0; next }
      { dark[nd++] = $0 }
      END {
        split(region, r, " "); split(shape, s, " ")
        # Screen pixels covering font pixels a..b of the glyph, across and down.
        col0 = int((g + s[1] * k) * p) - r[1]; col1 = int((g + s[2] * k) * p) - r[1]
        row = int((y + (s[3] - 16 + 0.5) * k) * p) - r[2]
        # The widest run of the label colour in that row starting within a pixel of the stroke.
        line = ink[row]; best = 0
        for (c = col0 - 1; c <= col1 + 1; c++) {
          if (substr(line, c + 1, 1) != "#" || substr(line, c, 1) == "#") continue
          n = 0; while (substr(line, c + n + 1, 1) == "#") n++
          if (n > best) { best = n; from = c }
        }
        if (best < 2) { print "a stroke of " best " pixel(s), row " row ": " line; exit }
        if (substr(dark[row], from, 1) != "#" || substr(dark[row], from + best + 1, 1) != "#") {
          print "no outline beside the stroke: " dark[row]; exit
        }
        if (s[4] == "") { print "ok"; exit }
        mid = from + int(best / 2) + 1
        dots = 0
        for (rr = int((y + (s[4] - 16) * k) * p) - r[2]; rr <= int((y + (s[5] - 16) * k) * p) - r[2]; rr++)
          if (substr(ink[rr], mid, 1) == "#") dots++
        gaps = 0
        for (rr = int((y + (s[6] - 16) * k) * p) - r[2]; rr <= int((y + (s[7] - 16) * k) * p) - r[2]; rr++)
          if (substr(ink[rr], mid, 1) != "#") gaps++
        if (dots < 2) { print "a dot of " dots " pixel(s)"; exit }
        if (gaps < 1) { print "the dot runs into the stroke"; exit }
        print "ok"
      }')
  [ "$verdict" = ok ] || fail "$what (${SHOT_SIZE:-800x600}): '$char' $nth of \"$label\": $verdict"
}

# glyph_start LABEL X ALIGN SIZE CHAR NTH: the canvas x at which the NTH CHAR's glyph starts.
glyph_start() {
  local label=$1 x=$2 align=$3 size=$4 char=$5 nth=$6 i c total=0 before=-1 seen=0
  for ((i = 0; i < ${#label}; i++)); do
    c=${label:i:1}
    if [ "$c" = "$char" ] && [ "$before" -lt 0 ]; then
      seen=$((seen + 1))
      [ "$seen" = "$nth" ] && before=$total
    fi
    total=$((total + $(advance "$c")))
  done
  [ "$before" -ge 0 ] || fail "no '$char' $nth in \"$label\""
  awk -v x="$x" -v a="$align" -v k="$size" -v w="$total" -v b="$before" 'BEGIN { print x - w * k / 2 * a + b * k }'
}

# The canvas height of the window in SHOT_SIZE.
canvas_height() { awk -v s="${SHOT_SIZE:-800x600}" 'BEGIN { split(s, d, "x"); print 800 * d[2] / d[1] }'; }

# ===== The screens

# The pause menu: "Paused!" in white, the button words and the key line below them.
PAUSE_WORD="170 180 200"
check_pause() {
  local h
  h=$(canvas_height)
  check_letter "pause title" "Paused!" 100 100 0 1 '!' 1 255 255 255
  check_letter "pause button" "Quit Level" 200 "$(awk -v h="$h" 'BEGIN { print h - 128 + 64 }')" 1 0.75 i 1 $PAUSE_WORD
  check_letter "pause button" "Quit Level" 200 "$(awk -v h="$h" 'BEGIN { print h - 128 + 64 }')" 1 0.75 l 1 $PAUSE_WORD
  check_letter "pause keys" "Left Right Choose - Z Select" 400 "$(awk -v h="$h" 'BEGIN { print h - 20 }')" 1 0.7 i 1 $PAUSE_WORD
  check_letter "pause keys" "Left Right Choose - Z Select" 400 "$(awk -v h="$h" 'BEGIN { print h - 20 }')" 1 0.7 l 1 $PAUSE_WORD
}
# "Paused!" in white where this window's scale puts it: the first frame after the window changed
# size can still be laid out for the old one.
pause_shows() {
  [ "$(probe near --region "$(scaled 100)" "$(scaled 88)" "$(scaled 90)" "$(scaled 24)" --near 255 255 255 0)" -gt 100 ]
}
# The push count's digit, top right.
count_shows() { [ "$(probe near --region "$(scaled 740)" 0 "$(scaled 60)" "$(scaled 40)" --near 120 210 255 60)" -gt 20 ]; }
# scaled UNITS: canvas units in screen pixels.
scaled() { awk -v u="$1" -v p="$SCALE" 'BEGIN { print int(u * p) }'; }

# The play display: the help keys' row top left, the level's line bottom left, the push count.
check_play() {
  local h
  h=$(canvas_height)
  check_letter "help row" "H Hint - hold H Show me - Y Redo" 8 16.4 0 0.7 i 1 190 225 255
  check_letter "help row" "H Hint - hold H Show me - Y Redo" 8 16.4 0 0.7 l 1 190 225 255
  check_letter "level line" "Level 1 - 1/4" 16 "$(awk -v h="$h" 'BEGIN { print h - 16 - 8.4 - 2 - 8.4 }')" 0 0.7 l 1 255 222 160
  check_count
}
# The push count's digit: every run of its colour across its middle rows is two pixels or more.
check_count() {
  local runs
  runs=$("$PROBE" "$SHOT" --region "$(scaled 760)" "$(scaled 14)" "$(scaled 40)" "$(scaled 12)" \
    --near 120 210 255 "$TOLERANCE" --map | sed -n 's/^row //p' |
    awk '{ n = split($0, parts, /\.+/); for (i = 1; i <= n; i++) if (parts[i] != "") { runs++; if (length(parts[i]) < 2) thin++ } }
         END { print runs + 0, thin + 0 }')
  [ "${runs% *}" -gt 0 ] || fail "no push count digit (${SHOT_SIZE:-800x600})"
  [ "${runs#* }" = 0 ] || fail "the push count has ${runs#* } one-pixel strokes (${SHOT_SIZE:-800x600})"
}

# The title rows: the selected row's "Play a File" (the sixth of eight rows, 34 apart, the last half
# a row above the bottom) at 1.25, pale blue.
TITLE_ROWS=8
TITLE_ROW=5
check_title() {
  local y
  y=$(awk -v h="$(canvas_height)" -v n="$TITLE_ROWS" -v r="$TITLE_ROW" 'BEGIN { print h - (n - 0.5) * 34 + 34 * r }')
  check_letter "title row" "Play a File" 120 "$y" 0 1.25 l 1 200 220 255
  check_letter "title row" "Play a File" 120 "$y" 0 1.25 i 1 200 220 255
  check_letter "title row" "Play a File" 120 "$y" 0 1.25 l 2 200 220 255
}

# The options: the SFX Volume row's label at 0.7 and its slider's knob, a white |, at the default
# volume 7 of 10. The row stands at 206 and the list has scrolled 16 down to keep the cursor, on
# "Back" at 64, 80 units in.
OPTIONS_ROW=2
check_options() {
  check_letter "options label" "SFX Volume" 204 $((206 + 16 - 28)) 0 0.7 l 1 255 255 255
  check_letter "slider knob" "|" "$(awk 'BEGIN { print 240 + 320 / 11 * 8 }')" $((206 + 16)) 1 1 '|' 1 255 255 255
}

# The name entry's first slot, turned to j (17 codes up from the blank: z, y, ... j), in white.
check_name_entry() {
  local h
  h=$(canvas_height)
  check_letter "name entry" "j" "$((400 - 20 * 11))" "$(awk -v h="$h" 'BEGIN { print int(h / 2) }')" 1 1 j 1 255 255 255
}

# tap_settled KEY COUNT: COUNT taps of KEY, each seen by the game before the next.
tap_settled() {
  local i
  for ((i = 0; i < $2; i++)); do
    tap "$1"
    settle
  done
}

# title_letterings UPS: from the title with "Start Game" selected, the name entry's first slot
# turned UPS codes up to j, the title rows and the options; back at the title with "Start Game"
# selected.
title_letterings() {
  tap_settled Down 1
  tap_settled Return 1
  tap_settled Up "$1"
  shoot name
  check_name_entry
  tap_settled Escape 1
  tap_settled Down $((TITLE_ROW - 1))
  shoot title
  check_title
  tap_settled Up $((TITLE_ROW - OPTIONS_ROW))
  tap_settled Return 1
  shoot options
  check_options
  tap_settled Escape 1
  tap_settled Up "$OPTIONS_ROW"
}

# to_preset: Q + 1 makes the window the first preset; SHOT_SIZE, SCALE and ID follow it.
to_preset() {
  local before size
  before=$(log_count "Opened Window")
  focus "$ID"
  xdotool keydown q
  xdotool key 1
  wait_for_count "Opened Window" "$before" || fail "Q + 1 opened no window"
  xdotool keyup q
  ID=$(find_window "Plintor 2") || fail "no window after Q + 1"
  size=$(xdotool getwindowgeometry "$ID" | awk '/Geometry/ { print $2 }')
  [ "$size" != 800x600 ] || fail "Q + 1 left the window at 800 x 600"
  SHOT_SIZE=$size
  SCALE=$(awk -v s="$size" 'BEGIN { split(s, d, "x"); print d[1] / 800 }')
}

# ===== At 800 x 600, then at the preset

start_at_title
title_letterings 17
start_level count_shows || fail "level 1 did not start"
check_play
tap Escape
shoot_until "$LIMIT" pause pause_shows || fail "Escape did not pause"
check_pause

to_preset
shoot_until "$LIMIT" pause pause_shows || fail "the pause menu did not come back in the new window"
check_pause
tap Escape
shoot_until "$LIMIT" play count_shows || fail "Escape did not resume play"
check_play
quit_with_f4 "$ID" "$PID"

# The name saved by the first run already begins with the j.
start_at_title
to_preset
title_letterings 0
quit_with_f4 "$ID" "$PID"
echo PASS
