#!/usr/bin/env bash
# The demonstration without a display: runs scripts/demo.script headless on a fresh device folder (the number
# library fills the sandbox list, the home screen imports 30 contacts), then tells where the screenshots and the
# device folder are, lists a few of the contacts and says how to open the window (over VNC first, with the same
# options). Options such as --model are passed to the program; the device folder is always the demonstration's
# own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${SORVANE_BUILD_DIR:-$root/build}")
demo=$(realpath -m "${SORVANE_DEMO_DIR:-$build/demo}")
program="$build/Sorvane.app/sorvane"
[ -x "$program" ] || "$root/scripts/build.sh" --target sorvane

rm -rf "$demo/device" "$demo/screenshots"
mkdir -p "$demo/screenshots"
echo "sorvane: no display here: running the demonstration headless (scripts/demo.script)."
status=0
(cd "$demo/screenshots" && "$program" "$@" --device "$demo/device" --contacts-access granted \
  --script "$root/scripts/demo.script") || status=$?

book="$demo/device/Library/AddressBook/AddressBook.sqlitedb"
cat <<EOT

Screenshots:    $demo/screenshots/ ($(ls "$demo/screenshots" | wc -l) screens)
Device folder:  $demo/device
  address book  $book
  documents     $demo/device/Containers/Sorvane/Documents (sandbox list: Context/allNumber.plist)
EOT
if [ -f "$book" ] && command -v python3 >/dev/null; then
  python3 - "$book" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
count = db.execute("SELECT COUNT(*) FROM people").fetchone()[0]
print("Contacts:       %d in the address book, the first five:" % count)
for last, first, phone in db.execute(
        "SELECT p.last, p.first, f.value FROM people p LEFT JOIN phones f ON f.person_id = p.id "
        "ORDER BY p.id LIMIT 5"):
    print("  %s%s  %s" % (last or "", first or "", phone or ""))
PY
fi

# The window hints keep the options given (the last --model sets the VNC screen's size: the phone's pixels).
model=iphone5
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --model) model=${args[i + 1]:-$model} ;;
    --model=*) model=${args[i]#--model=} ;;
  esac
done
case "$model" in
  iphone4) size=640x960 ;;
  iphone6) size=750x1334 ;;
  iphone6plus) size=1242x2208 ;;
  *) size=640x1136 ;;
esac
options=""
[ $# -eq 0 ] || options=$(printf ' %q' "$@")
command="$(printf '%q' "$program")$options --device $(printf '%q' "$demo/device")"
cat <<EOT

Open the window on this device folder: serve it over VNC (port 5900),
  QT_QPA_PLATFORM=vnc:size=$size:port=5900 $command --zoom 1
then point a VNC viewer at localhost:5900 (from another computer, forward the port first:
ssh -L 5900:localhost:5900 USER@THIS-MACHINE). Where a display is, the window opens on it:
  $command
EOT
exit $status
