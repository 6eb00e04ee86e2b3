#!/usr/bin/env python3
"""Kills the program (SIGKILL) at random moments while it fills the sandbox list and imports into the address
book, then checks what it left: every property list of the documents folder reads whole, the address book passes
SQLite's integrity check, the segment's 10,000 numbers are all there or none (the fill is one write), and, once
the program has been launched again, no number is both in the address book and still in the sandbox list, nor lost
from both.

    bench/crash-safety/run.py [RUNS] [BUILD]      (default 200 runs, build/)
"""
import os, plistlib, random, shutil, signal, sqlite3, subprocess, sys, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 200
build = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, '..', '..', 'build')
program = os.path.join(build, 'Sorvane.app', 'sorvane')
script = os.path.join(here, 'fill-import.script')
segment = ['1390000%04d' % i for i in range(10000)]
env = dict(os.environ, QT_QPA_PLATFORM='offscreen')

work = tempfile.mkdtemp(prefix='sorvane-kill-')
base = os.path.join(work, 'base')
subprocess.run([program, '--device', base, '--contacts-access', 'granted', '--screenshot',
                os.path.join(work, 's.png')], env=env, check=True, capture_output=True)
start = time.monotonic()
subprocess.run([program, '--device', base + '-timing', '--contacts-access', 'granted', '--script', script], env=env,
               check=False, capture_output=True)
whole = time.monotonic() - start

tally = {'runs': 0, 'killed': 0, 'finished': 0, 'unreadable': 0, 'both': 0, 'lost': 0, 'partial fill': 0}
for run in range(runs):
    device = os.path.join(work, 'd')
    shutil.rmtree(device, ignore_errors=True)
    shutil.copytree(base, device, symlinks=True)
    p = subprocess.Popen([program, '--device', device, '--script', script], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(random.uniform(0, whole * 1.1))
    if p.poll() is None:
        p.send_signal(signal.SIGKILL)
        tally['killed'] += 1
    else:
        tally['finished'] += 1
    p.wait()
    tally['runs'] += 1
    faults = []
    documents = os.path.join(device, 'Containers', 'Sorvane', 'Documents')
    sandbox = set()
    for folder, _, files in os.walk(documents):
        for name in files:
            if not name.endswith('.plist'):
                continue
            try:
                with open(os.path.join(folder, name), 'rb') as f:
                    value = plistlib.load(f)
            except Exception as e:
                faults.append('unreadable %s: %s' % (name, e))
                tally['unreadable'] += 1
                continue
            if name == 'allNumber.plist' and os.path.basename(folder) == 'Context':
                sandbox = set(value)
    db = sqlite3.connect(os.path.join(device, 'Library', 'AddressBook', 'AddressBook.sqlitedb'))
    try:
        if db.execute('PRAGMA integrity_check').fetchone()[0] != 'ok':
            faults.append('address book damaged')
            tally['unreadable'] += 1
    finally:
        db.close()
    # The next launch settles an import stopped between the address book's save and the list's rewrite; what
    # counts is the state the user meets then.
    subprocess.run([program, '--device', device, '--screenshot', os.path.join(work, 'after.png')], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sandbox = set()
    try:
        with open(os.path.join(documents, 'Context', 'allNumber.plist'), 'rb') as f:
            sandbox = set(plistlib.load(f))
    except FileNotFoundError:
        pass
    db = sqlite3.connect(os.path.join(device, 'Library', 'AddressBook', 'AddressBook.sqlitedb'))
    try:
        book = {row[0] for row in db.execute('SELECT value FROM phones')}
    finally:
        db.close()
    numbers = set(segment)
    both = numbers & sandbox & book
    present = numbers & (sandbox | book)
    if both:
        tally['both'] += 1
        faults.append('%d numbers both imported and in the sandbox list' % len(both))
    if present and present != numbers:
        tally['lost'] += 1
        faults.append('%d numbers lost from both' % (len(numbers) - len(present)))
    if numbers & sandbox and len(numbers & sandbox) + len(numbers & book) < len(numbers):
        tally['partial fill'] += 1
    if faults:
        print('run %d: %s' % (run + 1, '; '.join(faults)))
shutil.rmtree(work, ignore_errors=True)
print('one whole run: %.2f s' % whole)
print(', '.join('%s %d' % kv for kv in tally.items()))
sys.exit(1 if tally['unreadable'] or tally['both'] or tally['lost'] else 0)
