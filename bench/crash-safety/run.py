#!/usr/bin/env python3
"""Stops the program (SIGKILL) at unlucky moments while it fills segment 1390000 into the sandbox list and imports
50 numbers into the address book (fill-import.script), each run on a fresh copy of one base device, then checks
what it left: right after the stop, and again after the next launch has settled what the stop interrupted.

Stops:
  random  at a moment drawn from the span of whole runs timed on copies of the base device;
  locked  the same, while another process holds an exclusive lock on the address book, for a random span;
  write   on entry to each rename and each removal under Documents of a whole run (strace fault injection),
          so that the program stops between each two writes of the import;
  settle  the same during the next launch, for each stop that left an import to settle.

Faults (after the stop: unreadable, lost, a phone twice; after the relaunch: all of them):
  unreadable  a property list in Documents that plistlib cannot read, an address book failing its integrity check;
  lost        a number of the segment neither in the address book nor in the sandbox list;
  doubled     a number both in the address book and in the sandbox list, or a phone number twice in the book;
  total       Documents/Context/totleImport.plist's "phoneNumber" other than the people the imports added;
  leftover    a temporary file of the atomic writer (.NAME.PID-N-XXXXXXXX.tmp) in Documents or Documents/Context;
  relaunch    the launch after the stop did not end normally.

    bench/crash-safety/run.py [RUNS] [BUILD] [--seed N]

RUNS (default 300) are the random and locked stops, one in four locked; the write and settle stops come on top.
Runs as root (strace is installed when missing). Exits 1 when any fault was found.
"""
import argparse, glob, os, plistlib, random, re, shutil, sqlite3, statistics, subprocess, sys, tempfile, time
import urllib.request
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, 'fill-import.script')
SEGMENT = frozenset('1390000%04d' % i for i in range(10000))
KINDS = ('unreadable', 'lost', 'doubled', 'total', 'leftover', 'relaunch')
MODES = ('whole', 'random', 'locked', 'write', 'settle')
TIMED_RUNS = 5
BUSY_TIMEOUT = 5.0   # how long the address book waits for another process's lock (platform/addressbook/ABStore.cpp)
RUN_TIMEOUT = 120.0
TEMPORARY = re.compile(r'^\..+\.\d+-\d+-[0-9a-f]{8}\.tmp$')
WRITE_CALLS = ('rename', 'renameat', 'renameat2', 'unlink', 'unlinkat')
TRACED_CALL = re.compile(r'^(%s)\((.*)\) += (-?\d+|\?)' % '|'.join(WRITE_CALLS))
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


def documents(device):
    return os.path.join(device, 'Containers', 'Sorvane', 'Documents')


def book_path(device):
    return os.path.join(device, 'Library', 'AddressBook', 'AddressBook.sqlitedb')


class Program:
    """The program on a device folder: the script, or a launch that shows the home screen for a second."""

    def __init__(self, build, work):
        self.path = os.path.join(build, 'Sorvane.app', 'sorvane')
        self.work = work
        self.env = dict(os.environ, QT_QPA_PLATFORM='offscreen')

    def command(self, device, script):
        action = ['--script', SCRIPT] if script else ['--screenshot', os.path.join(self.work, 'launch.png')]
        return [self.path, '--device', device] + action

    def start(self, device, script=True):
        return subprocess.Popen(self.command(device, script), env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def traced(self, device, trace, script=True, stop=None):
        """Runs under strace, which logs the write calls of each thread to TRACE.TID; STOP = (call, ordinal)
        kills the thread on entry to that call's ordinal-th invocation, before the call takes effect."""
        for old in glob.glob(trace + '.*'):
            os.remove(old)
        strace = ['strace', '-f', '-qq', '-ff', '-o', trace, '-e', 'trace=' + ','.join(WRITE_CALLS),
                  '-e', 'signal=none']
        if stop:
            strace += ['-e', 'inject=%s:signal=SIGKILL:when=%d' % stop]
        p = subprocess.Popen(strace + self.command(device, script), env=self.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return finish(p, RUN_TIMEOUT)

    def relaunch(self, device):
        """The launch after a stop; True when it ended normally."""
        return finish(self.start(device, script=False), RUN_TIMEOUT) == 0


def finish(process, timeout):
    """The process's exit status, or None when it was killed at TIMEOUT seconds from now."""
    try:
        return process.wait(timeout=max(0.0, timeout))
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def copy_device(base, device):
    shutil.rmtree(device, ignore_errors=True)
    shutil.copytree(base, device, symlinks=True)


def ensure_strace():
    if shutil.which('strace'):
        return
    for step in (['apt-get', 'update', '-qq'], ['apt-get', 'install', '-y', '-qq', 'strace']):
        subprocess.run(step, check=False, stdout=subprocess.DEVNULL)
    if not shutil.which('strace'):
        sys.exit('run.py: strace is needed for the stops between writes (apt-get install strace)')


# The trace of a run: its writes in order, and where a stop came.

def traced_writes(trace, device):
    """The renames in DEVICE and the removals in its Documents that took effect, thread by thread in order, as
    (call, ordinal, target): the ordinal counts every invocation of the call in its thread, as strace's `when`
    does; the target is relative to DEVICE."""
    writes = []
    for name in sorted(glob.glob(trace + '.*'), key=lambda n: int(n.rsplit('.', 1)[1])):
        counts = Counter()
        with open(name, errors='replace') as f:
            for line in f:
                match = TRACED_CALL.match(line)
                if not match:
                    continue
                call, args, result = match.groups()
                counts[call] += 1
                target = os.path.relpath(QUOTED.findall(args)[-1], device)
                inside = 'Containers/Sorvane/Documents/' if call.startswith('unlink') else ''
                if result == '0' and not target.startswith('..') and target.startswith(inside):
                    writes.append((call, counts[call], target))
    return writes


def stopped_call(trace, device):
    """The target of the write call a stop interrupted (its result shows as "?"), or None."""
    for name in glob.glob(trace + '.*'):
        with open(name, errors='replace') as f:
            for line in f:
                match = TRACED_CALL.match(line)
                if match and match.group(3) == '?':
                    return os.path.relpath(QUOTED.findall(match.group(2))[-1], device)
    return None


def short(target):
    return target.replace('Containers/Sorvane/Documents/', '')


# The checks. Each returns a list of (kind, what) pairs.

def property_lists(device):
    """Every property list in Documents read with plistlib: ({relative path: value, None when unreadable}, faults)."""
    lists, faults = {}, []
    root = documents(device)
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.endswith('.plist'):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            try:
                with open(path, 'rb') as f:
                    lists[relative] = plistlib.load(f)
            except Exception as e:
                lists[relative] = None
                faults.append(('unreadable', '%s: %s' % (relative, e)))
    return lists, faults


def address_book(device):
    """(people, phone numbers in row order, faults) of the device's address book."""
    try:
        db = sqlite3.connect('file:%s?mode=rw' % urllib.request.pathname2url(book_path(device)), uri=True,
                             timeout=BUSY_TIMEOUT)
    except sqlite3.Error as e:
        return 0, [], [('unreadable', 'address book: %s' % e)]
    try:
        verdict = db.execute('PRAGMA integrity_check').fetchone()[0]
        if verdict != 'ok':
            return 0, [], [('unreadable', 'address book: ' + verdict)]
        people = db.execute('SELECT count(*) FROM people').fetchone()[0]
        phones = [row[0] for row in db.execute('SELECT value FROM phones ORDER BY person_id, position')]
        return people, phones, []
    except sqlite3.DatabaseError as e:
        return 0, [], [('unreadable', 'address book: %s' % e)]
    finally:
        db.close()


def check_lost(sandbox, book):
    present = SEGMENT & (sandbox | book)
    if present and len(present) < len(SEGMENT):
        return [('lost', '%d numbers of the segment neither in the address book nor in the sandbox list'
                 % (len(SEGMENT) - len(present)))]
    return []


def check_twice_in_book(phones):
    twice = [number for number, n in Counter(phones).items() if n > 1]
    return [('doubled', '%d numbers twice in the address book (%s)' % (len(twice), twice[0]))] if twice else []


def check_in_both(sandbox, book):
    both = sandbox & book
    return [('doubled', '%d numbers both in the address book and in the sandbox list' % len(both))] if both else []


def check_total(lists, added):
    total = lists.get(os.path.join('Context', 'totleImport.plist'))
    text = total.get('phoneNumber') if isinstance(total, dict) else None
    if not isinstance(text, str) or not text.isdigit():
        return [('total', 'no import total (%r)' % (text,))]
    if int(text) != added:
        return [('total', 'import total %s for %d people added' % (text, added))]
    return []


def check_leftovers(device):
    faults = []
    for folder in (documents(device), os.path.join(documents(device), 'Context')):
        names = os.listdir(folder) if os.path.isdir(folder) else []
        faults += [('leftover', name) for name in sorted(names) if TEMPORARY.match(name)]
    return faults


def faults_of(device, base_people, settled):
    """The faults of DEVICE. Before a relaunch (SETTLED false) an import's record may still hold numbers that
    are in both the list and the book, and the total may wait for them: only what no stop excuses is checked."""
    lists, faults = property_lists(device)
    people, phones, book_faults = address_book(device)
    faults += book_faults
    sandbox = lists.get(os.path.join('Context', 'allNumber.plist'), {})
    # What an unreadable list or book held cannot be compared: it is a fault already.
    if not book_faults and isinstance(sandbox, dict):
        sandbox, book = set(sandbox), set(phones)
        faults += check_lost(sandbox, book) + check_twice_in_book(phones)
        if settled:
            faults += check_in_both(sandbox, book)
    if settled:
        faults += ([] if book_faults else check_total(lists, people - base_people)) + check_leftovers(device)
    return faults


# The stops.

def lock_book(path, process):
    """An exclusive lock on the address book that shuts out readers and writers, taken as soon as no other
    connection has the book open; None when the process ended first."""
    while process.poll() is None:
        db = sqlite3.connect(path, timeout=0, isolation_level=None)
        try:
            db.execute('PRAGMA locking_mode = EXCLUSIVE')
            db.execute('BEGIN EXCLUSIVE')
            return db
        except sqlite3.OperationalError:
            db.close()
            time.sleep(0.002)
    return None


def stop_at(program, device, moment, hold=None):
    """Kills the script's run MOMENT seconds after its start; with HOLD, the address book is locked from that
    moment on and the kill comes HOLD seconds after the lock was taken. True when the process was killed."""
    p = program.start(device)
    if hold is None:
        return finish(p, moment) is None
    try:
        p.wait(timeout=moment)
        return False
    except subprocess.TimeoutExpired:
        pass
    lock = lock_book(book_path(device), p)
    try:
        return finish(p, hold) is None
    finally:
        if lock:
            lock.execute('ROLLBACK')
            lock.close()


class Bench:
    def __init__(self, program, base, work):
        self.program, self.base, self.work = program, base, work
        self.base_people = address_book(base)[0]
        self.tally = {mode: Counter() for mode in MODES}
        self.notes = []

    def record(self, mode, label, killed, device):
        """Checks the device a run left, relaunches it and checks it again; counts the run and prints its faults."""
        stopped = faults_of(device, self.base_people, settled=False)
        relaunched = [] if self.program.relaunch(device) else [('relaunch', 'did not end normally')]
        relaunched += faults_of(device, self.base_people, settled=True)
        counts = self.tally[mode]
        counts['runs'] += 1
        counts['killed' if killed else 'finished'] += 1
        for kind in {kind for kind, _ in stopped + relaunched}:
            counts[kind] += 1
        said = ['%s: %s' % (when, ', '.join('%s %s' % fault for fault in faults))
                for when, faults in (('after the stop', stopped), ('after the relaunch', relaunched)) if faults]
        if said:
            print('%s: %s' % (label, '; '.join(said)), flush=True)

    def timed_runs(self):
        """Whole runs on copies of the base device; their durations give the span of the random stops."""
        durations = []
        for run in range(TIMED_RUNS):
            device = os.path.join(self.work, 'd')
            copy_device(self.base, device)
            start = time.monotonic()
            finish(self.program.start(device), RUN_TIMEOUT)
            durations.append(time.monotonic() - start)
            self.record('whole', 'whole run %d' % (run + 1), False, device)
        return durations

    def random_runs(self, runs, span, rng):
        """Stops at moments drawn from [0, SPAN); one run in four holds the address book locked for up to a little
        more than the program waits for a lock, and is stopped while the lock is held."""
        for run in range(runs):
            moment = rng.uniform(0, span)
            hold = rng.uniform(0.05, BUSY_TIMEOUT * 1.2) if run % 4 == 3 else None
            device = os.path.join(self.work, 'd')
            copy_device(self.base, device)
            killed = stop_at(self.program, device, moment, hold)
            if hold is None:
                self.record('random', 'random run %d (stop at %.3f s)' % (run + 1, moment), killed, device)
            else:
                self.record('locked', 'locked run %d (lock at %.3f s, stop %.3f s later)' % (run + 1, moment, hold),
                            killed, device)

    def stop_before(self, source, device, script, write, trace):
        """Copies SOURCE to DEVICE and runs it until WRITE, which does not take effect; True when it stopped there."""
        copy_device(source, device)
        call, ordinal, target = write
        status = self.program.traced(device, trace, script, stop=(call, ordinal))
        where = stopped_call(trace, device)
        if where != target:
            self.notes.append('stop before %s %s came at %s (status %s)' % (call, short(target), where, status))
        return where is not None

    def write_stops(self):
        """A stop before each write of a whole run; after each that leaves an import's record, a stop before each
        write of the launch that settles it."""
        device, trace = os.path.join(self.work, 'd'), os.path.join(self.work, 'trace')
        copy_device(self.base, device)
        self.program.traced(device, trace, script=True)
        writes = traced_writes(trace, device)
        if not writes:
            sys.exit('run.py: strace saw no write of a whole run (is ptrace allowed here?)')
        print('writes of a whole run: %s' % ', '.join('%s %s' % (c, short(t)) for c, _, t in writes), flush=True)
        stopped = os.path.join(self.work, 'stopped')
        for n, write in enumerate(writes, 1):
            label = 'write stop %d (before %s %s)' % (n, write[0], short(write[2]))
            killed = self.stop_before(self.base, stopped, True, write, trace)
            copy_device(stopped, device)
            self.record('write', label, killed, device)
            if os.path.exists(os.path.join(documents(stopped), 'Context', 'importPending.plist')):
                self.settle_stops(stopped, label)

    def settle_stops(self, stopped, label):
        device, trace = os.path.join(self.work, 'd'), os.path.join(self.work, 'trace')
        copy_device(stopped, device)
        self.program.traced(device, trace, script=False)
        for n, write in enumerate(traced_writes(trace, device), 1):
            killed = self.stop_before(stopped, device, False, write, trace)
            self.record('settle', '%s, then settle stop %d (before %s %s)' % (label, n, write[0], short(write[2])),
                        killed, device)

    def report(self, seed, runs, durations):
        print('seed %d, %d random-moment runs; whole runs on copies of the base device: %.2f–%.2f s (median %.2f)'
              % (seed, runs, min(durations), max(durations), statistics.median(durations)))
        columns = ('runs', 'killed', 'finished') + KINDS
        print('%-8s' % 'stop' + ''.join('%11s' % c for c in columns))
        total = Counter()
        for mode in MODES:
            total.update(self.tally[mode])
            print('%-8s' % mode + ''.join('%11d' % self.tally[mode][c] for c in columns))
        print('%-8s' % 'all' + ''.join('%11d' % total[c] for c in columns))
        for note in self.notes:
            print('note: ' + note)
        return sum(total[kind] for kind in KINDS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('runs', nargs='?', type=int, default=300)
    parser.add_argument('build', nargs='?', default=os.path.join(HERE, '..', '..', 'build'))
    parser.add_argument('--seed', type=int, default=18)
    args = parser.parse_args()
    ensure_strace()
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix='sorvane-kill-')
    try:
        program = Program(os.path.abspath(args.build), work)
        base = os.path.join(work, 'base')
        subprocess.run(program.command(base, script=False) + ['--contacts-access', 'granted'], env=program.env,
                       check=True, capture_output=True)
        bench = Bench(program, base, work)
        bench.write_stops()
        durations = bench.timed_runs()
        bench.random_runs(args.runs, max(durations), rng)
        faults = bench.report(args.seed, args.runs, durations)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if faults else 0)


if __name__ == '__main__':
    main()
