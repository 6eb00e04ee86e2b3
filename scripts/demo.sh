#!/usr/bin/env bash
# The demonstration without a display: runs scripts/demo.script headless on a fresh device folder (the number
# library fills the sandbox list, the home screen imports 30 contacts), then tells where the screenshots and the
# device folder are, lists a few of the contacts and says how to open the window. Options such as --model are
# passed to the program; the device folder is always the demonstration's own.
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
cat <<EOT

Open the window on this device folder under a virtual X server, or serve it over VNC (port 5900) and connect
with a VNC viewer:
  xvfb-run -a -s "-screen 0 1024x1400x24" $program --device $demo/device --zoom 1
  QT_QPA_PLATFORM=vnc:size=640x1136:port=5900 $program --device $demo/device --zoom 1
EOT
exit $status
