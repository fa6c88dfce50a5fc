# Installed like a desktop game: `cmake --install` into a scratch prefix lays out the game, its
# data, menu entry, icons and AppStream entry; the game started through the `plintor2` link on the
# PATH, from another folder, by a player who cannot write to the install, finds its data, reaches
# the title and keeps its files in ~/.local/share/plintor2; so does root, who could write into the
# install. The .deb built by CPack carries the same files and the libraries the game links as
# dependencies.
. "$(dirname "$0")/lib.sh"

BUILD=$(cd "$(dirname "$GAME")" && pwd)
PREFIX=$WORK/prefix
PLAYER_HOME=$WORK/home
APP=org.plintor2.Plintor2
LOG=$WORK/log.txt
# Without root the install is made read-only (below): lib.sh's clean-up, plus giving the write
# bits back first.
trap 'chmod -R u+w "$WORK" 2>/dev/null; [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
      rm -rf "$WORK"' EXIT

# png_size FILE: prints WIDTHxHEIGHT from the PNG header (big-endian words at bytes 16 and 20).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }

# ---- cmake --install: the layout ----
cmake --install "$BUILD" --prefix "$PREFIX" --component game >"$WORK/install.txt" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$WORK/install.txt")"
DATA=share/games/plintor2/Data/576
for file in libexec/plintor2/plintor2 $DATA/gfx.png $DATA/audio/01.wav $DATA/audio/Alive.ogg \
            share/applications/$APP.desktop share/metainfo/$APP.metainfo.xml \
            share/icons/hicolor/scalable/apps/$APP.svg share/doc/plintor2/copyright; do
  [ -f "$PREFIX/$file" ] || fail "not installed: $file"
done
[ "$(readlink "$PREFIX/bin/plintor2")" = ../libexec/plintor2/plintor2 ] ||
  fail "bin/plintor2 is not a relative link to the game: $(ls -l "$PREFIX/bin/plintor2")"
[ -f "$PREFIX/libexec/plintor2/Data/576/gfx.png" ] ||
  fail "the data folder is not reachable beside the game"
[ "$(find "$PREFIX/libexec" -type f | wc -l)" = 1 ] || fail "libexec holds more than the game"
for size in 16 32 48 64 128 256; do
  icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/$APP.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon is $(png_size "$icon")"
done
grep -qx "Exec=plintor2" "$PREFIX/share/applications/$APP.desktop" ||
  fail "the menu entry does not run plintor2"

# ---- The installed game, started the way a menu starts it ----
mkdir -p "$PLAYER_HOME/elsewhere"
chmod 755 "$WORK"
# The player's own copy of the X server's cookie.
[ -n "${XAUTHORITY:-}" ] && cp "$XAUTHORITY" "$PLAYER_HOME/.Xauthority"
if [ "$(id -u)" = 0 ]; then
  # Root may write anywhere, so the player is an ordinary user.
  chown -R 65534:65534 "$PLAYER_HOME"
  AS_PLAYER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod -R a-w "$PREFIX"
  AS_PLAYER=()
fi
(cd "$PLAYER_HOME/elsewhere" &&
  exec env -u XDG_DATA_HOME HOME="$PLAYER_HOME" XAUTHORITY="$PLAYER_HOME/.Xauthority" \
    PATH="$PREFIX/bin:$PATH" ALSOFT_DRIVERS=null "${AS_PLAYER[@]}" plintor2) \
  >"$LOG" 2>"${LOG%.txt}-err.txt" &
PID=$!
wait_for_log "$LOG" "Opened Window" || fail "no window opened"
ID=$(find_window "Plintor 2") || fail "no window titled 'Plintor 2'"
wait_for_log "$LOG" "Load SFX   : 7" 20 || fail "loading did not reach its last asset"
wait_for_log "$LOG" "Sending Highscores" 20 || fail "the title menu never ran"
# Docks match the window to the menu entry (and its icon) by this class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$PREFIX/share/applications/$APP.desktop")
xdotool search --class "^$wm_class\$" | grep -qx "$ID" ||
  fail "the window's class is not '$wm_class'"
quit_with_f4 "$ID" "$PID"
[ "$STATUS" = 0 ] || fail "exit status $STATUS after F4"

SAVES=$PLAYER_HOME/.local/share/plintor2
[ "$(stat -c %s "$SAVES/Settings.sav" 2>/dev/null)" = 4496 ] ||
  fail "no whole Settings.sav in $SAVES"
[ "$(stat -c %s "$SAVES/Save_576_Plintor_2.sav" 2>/dev/null)" = 90788 ] ||
  fail "no whole save file in $SAVES"
[ -z "$(find "$PREFIX" "$PLAYER_HOME/elsewhere" -name '*.sav')" ] ||
  fail "a save was written outside $SAVES"
grep -q "OMGERRORZ\|Error Opening" "$LOG" &&
  fail "an asset failed to load from the installed data folder"

# ---- Run by root, who could write into the install, it still keeps its files out of it ----
if [ "$(id -u)" = 0 ]; then
  ROOT_HOME=$WORK/root-home
  mkdir -p "$ROOT_HOME"
  LOG=$WORK/root-log.txt
  (cd "$ROOT_HOME" && exec env -u XDG_DATA_HOME HOME="$ROOT_HOME" ALSOFT_DRIVERS=null \
    "$PREFIX/bin/plintor2") >"$LOG" 2>"${LOG%.txt}-err.txt" &
  PID=$!
  wait_for_log "$LOG" "Sending Highscores" 30 || fail "root's game never reached the title"
  ID=$(find_window "Plintor 2") || fail "no window for root's game"
  quit_with_f4 "$ID" "$PID"
  [ "$STATUS" = 0 ] || fail "exit status $STATUS after F4 (root)"
  grep -q "is an installed copy: saves and screenshots go to '$ROOT_HOME/.local/share/plintor2'" \
    "$LOG" || fail "root's game did not say where its saves go"
  [ "$(stat -c %s "$ROOT_HOME/.local/share/plintor2/Save_576_Plintor_2.sav" 2>/dev/null)" = 90788 ] ||
    fail "root's game wrote no whole save file in its data folder"
  [ -z "$(find "$PREFIX" -name '*.sav*')" ] || fail "root's game wrote into the install"
fi

# ---- The .deb ----
cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/deb" >"$WORK/cpack.txt" 2>&1 ||
  fail "cpack failed: $(tail -n 5 "$WORK/cpack.txt")"
DEB=$(ls "$WORK"/deb/plintor2_*_*.deb 2>/dev/null | head -n 1)
[ -n "$DEB" ] || fail "no plintor2 package: $(ls "$WORK/deb")"
info=$(dpkg-deb --info "$DEB")
for field in "Package: plintor2" "Section: games" "Architecture: $(dpkg --print-architecture)"; do
  grep -qx " $field" <<<"$info" || fail "control file lacks '$field'"
done
# Worked out from the binary: the libraries it links.
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for lib in libc6 libglfw3 libopenal1 libgl1 liblodepng0; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
contents=$(dpkg-deb --contents "$DEB")
# Debian keeps the commands of games in /usr/games.
command_dir=bin
[ -f /etc/debian_version ] && command_dir=games
for entry in "./usr/$command_dir/plintor2 -> ../libexec/plintor2/plintor2" \
             "./usr/libexec/plintor2/Data -> ../../share/games/plintor2/Data" \
             "./usr/share/applications/$APP.desktop" "./usr/share/metainfo/$APP.metainfo.xml" \
             "./usr/share/icons/hicolor/256x256/apps/$APP.png" \
             "./usr/share/doc/plintor2/copyright" \
             "./usr/share/doc/plintor2/changelog.gz" "./usr/share/man/man6/plintor2.6.gz"; do
  grep -qF -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done
grep -qE '^-rwxr-xr-x root/root .* \./usr/libexec/plintor2/plintor2$' <<<"$contents" ||
  fail "the game is not an executable owned by root"
# Unpacked, the links lead from the command to the game and from the game to its data.
dpkg-deb -x "$DEB" "$WORK/unpacked"
[ -x "$WORK/unpacked/usr/$command_dir/plintor2" ] ||
  fail "the packaged command does not lead to the game"
[ -f "$WORK/unpacked/usr/libexec/plintor2/Data/576/gfx.png" ] ||
  fail "the packaged game does not reach its data"
data_files=$(find "$BUILD/Data/576" -type f | wc -l)
[ "$(grep -c '\./usr/share/games/plintor2/Data/576/.*[^/]$' <<<"$contents")" = "$data_files" ] ||
  fail "the package does not hold the $data_files files of the data folder"

# The score server is a package of its own once its folder has install rules.
if grep -q 'CPACK_COMPONENTS_ALL "[^"]*scoreserver' "$BUILD/CPackConfig.cmake"; then
  SERVER_DEB=$(ls "$WORK"/deb/plintor2-scoreserver_*.deb 2>/dev/null | head -n 1)
  [ -n "$SERVER_DEB" ] || fail "no plintor2-scoreserver package"
  server=$(dpkg-deb --contents "$SERVER_DEB")
  grep -qF "./usr/bin/plintor2-scoreserver" <<<"$server" ||
    fail "the server package lacks the server"
  grep -q "plintor2-scoreserver\.service$" <<<"$server" || fail "the server package lacks its unit"
  grep -q "plintor2/Data\|libexec/plintor2" <<<"$server" &&
    fail "the server package carries the game"
fi
echo PASS
