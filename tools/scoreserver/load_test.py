#!/usr/bin/env python3
"""Load figures of plintor2-scoreserver on the loopback interface (not a test: it measures).

Starts the server (or several, on PostgreSQL) with a fresh database on disk, then reports
  1. good requests answered while 500 clients hold connections open, half of them silent and
     half sending a byte a second (bound: every one under 100 ms);
  2. sustained good requests per second from many clients at once, with the median and the
     99th-percentile latency;
  3. the server's memory (resident set) throughout;
  4. the time to serve the web page (and a search) with 100,000 players in the table (bound:
     50 ms).
Usage: load_test.py path/to/plintor2-scoreserver [--backend sqlite|postgres] [--servers N]
                    [--seconds N] [--slow N] [--in-flight N] [--page-players N] ...
With --backend postgres the script starts a PostgreSQL cluster of its own in the folder (as the
postgres user when run as root) from --postgres-bin. Every good request is a player's first
contact (progress 0, which play allows at once) from the loopback address, so the servers run
without limits per address. The database goes to a fresh folder under $SCORE_DB_DIR (default
/var/tmp); $SCORE_LOAD_PREFIX is put before the servers' and the load client's commands (e.g.
"nice -n -10" on a busy machine). The load client plintor2-scoreload is built beside the
server. The record format, keyword and escape codes are read from the game's own headers.
"""
import argparse
import asyncio
import datetime
import multiprocessing
import os
import pwd
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
PROTOCOL_H = os.path.join(SOURCE, "protocol", "ScoreProtocol.h")
WEBWIRE_H = os.path.join(SOURCE, "TOLVFrame", "TOLVCore", "WebWire.h")
SCRAMBLE_TABLE, SCRAMBLE_MODULUS, FIRST_SCRAMBLED = 64, 92, 32
LATENCY_BOUND_MS = 100
PAGE_BOUND_MS = 50
# Put before the server's and the load client's commands, e.g. "nice -n -10" on a busy machine.
PREFIX = os.environ.get("SCORE_LOAD_PREFIX", "").split()


def header_constant(text, name):
    match = re.search(r"\b%s(?:\[\])?\s*=\s*([^;]+);" % name, text)
    value = match.group(1).strip()
    if value.startswith('"') or value.startswith("'"):
        return value[1:-1]
    return int(value)


class Protocol:
    """The game's side of a request: the plain record, its scrambling and its escaping."""

    def __init__(self):
        with open(PROTOCOL_H) as f:
            text = re.sub(r'"\s*\n\s*"', "", f.read())  # join split string literals
        self.game = header_constant(text, "kGameNumber")
        self.version = header_constant(text, "kGameVersion")
        self.keyword = header_constant(text, "kKeyword")
        self.tail = header_constant(text, "kRecordTail")
        self.end = header_constant(text, "kFieldEnd")
        self.most = header_constant(text, "kGridLevels") * header_constant(text, "kPointsPerLevel")
        with open(WEBWIRE_H) as f:
            pairs = re.findall(r"\{'(\\?.)',\s*'(.)'\}", f.read())
        self.escapes = {byte[-1]: "*!%s!*" % code for byte, code in pairs}
        key = self.keyword
        self.table = [(ord(key[i % len(key)]) + i + self.game) % SCRAMBLE_MODULUS
                      for i in range(SCRAMBLE_TABLE)]

    def scramble(self, plain):
        out, running = [], 0
        for p, c in enumerate(plain):
            v = ord(c) - FIRST_SCRAMBLED
            v = v if 0 <= v < SCRAMBLE_MODULUS else 0
            running = (running + self.table[p % SCRAMBLE_TABLE]) % SCRAMBLE_MODULUS
            out.append(chr((v + running) % SCRAMBLE_MODULUS + FIRST_SCRAMBLED))
        return "".join(out)

    @staticmethod
    def letters(value):
        """The game's six-letter code of a 30-bit number, spaces removed."""
        groups = [(value >> (25 - 5 * g)) & 31 for g in range(6)]
        return "".join(chr(64 + g) for g in groups if 1 <= g <= 26)

    def user_id(self, player):
        """An identity a game could have made: a distinct second of 2025 for each player."""
        made = datetime.datetime(2025, 1, 1) + datetime.timedelta(seconds=player)
        date = made.year * 10000 + made.month * 100 + made.day
        time_of_day = made.hour * 10000 + made.minute * 100 + made.second
        rand = 1000 + player % 9000 + 10000 * (player // 9000 % 1000)
        return self.letters(date) + self.letters(time_of_day) + self.letters(rand)

    def target(self, player, progress=0):
        user = self.user_id(player)
        # Different triples can share a code; the name goes with the code, so such a player
        # is seen again rather than renamed.
        name = user[-12:].ljust(12)
        e = self.end
        plain = (f"{user}{e}{name}{e}{self.game:04d}{e}{self.version:04d}{e}{0:04d}{e}"
                 f"{progress}{e}{1 if progress > 0 else 0}{e}{self.tail}{e}")
        escaped = "".join(self.escapes.get(c, c) for c in self.scramble(plain))
        return f"/Scores.php?Game={self.game:04d}&Score={escaped}"

    def request(self, player, progress=0):
        return get(self.target(player, progress))


def get(target):
    return (f"GET {target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"
            ).encode("ascii")


def exchange(port, request):
    """One blocking request; returns (milliseconds, status line)."""
    start = time.perf_counter()
    with socket.create_connection(("127.0.0.1", port)) as s:
        s.sendall(request)
        reply = b""
        while chunk := s.recv(4096):
            reply += chunk
    return (time.perf_counter() - start) * 1000, reply.split(b"\r\n", 1)[0].decode()


async def slow_client(port, trickle, stop_at):
    """Holds a connection open, silent or sending a byte a second; reconnects when dropped."""
    head = b"GET /Scores.php?Game=0576&Score=" + b"x" * 100000
    while time.monotonic() < stop_at:
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port)
            for i in range(len(head)):
                if time.monotonic() >= stop_at or reader.at_eof():
                    break
                if trickle:
                    writer.write(head[i:i + 1])
                    await writer.drain()
                try:
                    await asyncio.wait_for(reader.read(1024), 1.0)
                    break  # the server answered or closed: connect again
                except asyncio.TimeoutError:
                    pass
            writer.close()
        except OSError:
            await asyncio.sleep(0.1)


def hold_slow_clients(port, count, seconds):
    """In a process of its own, so that holding them does not slow the measuring."""
    async def hold():
        stop_at = time.monotonic() + seconds
        await asyncio.gather(*(slow_client(port, i % 2 == 1, stop_at) for i in range(count)))
    asyncio.run(hold())


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        fields = dict(line.split(":", 1) for line in f)
    return int(fields["VmRSS"].split()[0]), int(fields["VmHWM"].split()[0])


def watch_memory(pid, samples, stop):
    while not stop.wait(0.1):
        samples.append(resident_kib(pid)[0])


def cpu_seconds(pid):
    """User and system time the process has used so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def probe(ports, protocol, seconds, first_player):
    """A good request every 50 ms, one at a time to each server in turn, alternately a new
    player (stored and synced) and the same player again (seen again, nothing else changes);
    returns their latencies and refusals."""
    new, unchanged, refused = [], [], 0
    deadline = time.monotonic() + seconds
    player = first_player
    while time.monotonic() < deadline:
        repeat = player % 2 == 1
        request = protocol.request(player - repeat)
        ms, status = exchange(ports[player % len(ports)], request)
        (unchanged if repeat else new).append(ms)
        refused += status != "HTTP/1.1 200 OK"
        player += 1
        time.sleep(0.05)
    return new, unchanged, refused


def slow_clients_phase(ports, protocol, args):
    holders = [multiprocessing.Process(target=hold_slow_clients,
                                       args=(port, args.slow // len(ports), args.seconds + 3))
               for port in ports]
    for holder in holders:
        holder.start()
    time.sleep(2)  # let them all connect
    result = probe(ports, protocol, args.seconds, 10 ** 6)
    for holder in holders:
        holder.join()
    return result


def report_probe(title, new, unchanged):
    report(title + ", new scores", new)
    report(title + ", unchanged scores", unchanged)
    late = sum(t >= LATENCY_BOUND_MS for t in new + unchanged)
    print("  %d ms or more: %d of %d" % (LATENCY_BOUND_MS, late, len(new + unchanged)))
    return late


def throughput_phase(ports, protocol, args):
    """The compiled client keeps requests in flight, each the first contact of a new player."""
    client = os.path.join(os.path.dirname(os.path.abspath(args.server)), "plintor2-scoreload")
    count = int(args.seconds * args.expected_rate)
    targets = "".join(protocol.target(2 * 10 ** 6 + i) + "\n" for i in range(count))
    result = subprocess.run(["taskset", "-c", str(args.client_core)] + PREFIX +
                            [client, ",".join(map(str, ports)), str(args.in_flight),
                             str(args.seconds)],
                            input=targets, capture_output=True, text=True, check=True)
    answered, good, failed, seconds, median, p99, slowest = result.stdout.split()
    return (int(answered), int(good), int(failed), float(seconds), float(median), float(p99),
            float(slowest))


def start_server(binary, store, core):
    """`store`: the flags naming the store. No limits per address: all comes from loopback."""
    server = subprocess.Popen(
        ["taskset", "-c", str(core)] + PREFIX +
        [binary, "-p", "0", "-b", "127.0.0.1", "-r", "0", "-i", "0"] + store,
        stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if not line.startswith("listening on "):
        sys.exit("the server did not start: %r" % line)
    return server, int(line.rsplit(":", 1)[1])


class Cluster:
    """A PostgreSQL cluster in a folder of its own, on a socket there only."""

    def __init__(self, bin_dir, folder):
        self.bin, self.data = bin_dir, os.path.join(folder, "pg")
        self.port = 40000 + os.getpid() % 20000
        self.socket_dir = folder
        self.user = []
        if os.geteuid() == 0:  # initdb refuses root
            postgres = pwd.getpwnam("postgres")
            os.chown(folder, postgres.pw_uid, postgres.pw_gid)
            self.user = ["runuser", "-u", "postgres", "--"]
        self.run("initdb", "-D", self.data, "-A", "trust", "-U", "postgres", "-E", "UTF8")
        self.run("pg_ctl", "-D", self.data, "-l", os.path.join(folder, "pg.log"), "-w", "-o",
                 "-k %s -p %d -c listen_addresses='' -c max_connections=50"
                 % (folder, self.port), "start")
        self.connection = "host=%s port=%d user=postgres dbname=postgres" % (folder, self.port)

    def run(self, program, *arguments):
        subprocess.run(self.user + [os.path.join(self.bin, program)] + list(arguments),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def sql(self, text):
        subprocess.run(self.user + [os.path.join(self.bin, "psql"), "-q", "-v",
                                    "ON_ERROR_STOP=1", self.connection, "-c", text],
                       check=True, stdout=subprocess.DEVNULL)

    def stop(self):
        self.run("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")


# Players seeded for the page: progress spread over every value, names over every letter,
# first seen long ago; then the counts per progress are made anew.
SEED_SQL = """
INSERT INTO contacts (user_id, first_seen) SELECT 'SEED' || n, 0 FROM {series};
INSERT INTO players (user_id, name, progress, second, reached, last_seen, renamed, removed)
  SELECT 'SEED' || n,
         substr(substr('ABCDEFGHIJKLMNOPQRSTUVWXYZ', n % 26 + 1, 1) || n || '            ', 1, 12),
         n % {most}, 1, 1700000000 + n, 1700000000 + n, 0, 0
  FROM {series};
DELETE FROM progress_counts;
INSERT INTO progress_counts (progress, players)
  SELECT progress, COUNT(*) FROM players WHERE removed = 0 GROUP BY progress;
ANALYZE;
"""


def seed_players(args, folder, cluster, count, most):
    if cluster:
        cluster.sql(SEED_SQL.format(series="generate_series(1, %d) AS n" % count, most=most))
        # What autovacuum does soon after such a load: lets the count of the players ahead of
        # a found one read the rank index alone.
        cluster.sql("VACUUM players")
        return
    import sqlite3
    db = sqlite3.connect(os.path.join(folder, "scores.sqlite"))
    series = ("(WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %d)"
              " SELECT n FROM s)" % count)
    db.executescript("BEGIN;" + SEED_SQL.format(series=series, most=most)
                     + "COMMIT;")
    db.close()


def page_phase(ports, args, folder, cluster, protocol):
    seed_players(args, folder, cluster, args.page_players, protocol.most + 1)
    for title, target in (("Web page (top 100)", "/"), ("Search for one name", "/scores?name=E4242"),
                          ("Search for a common start", "/scores?name=S")):
        times = []
        for i in range(args.page_requests):
            ms, status = exchange(ports[i % len(ports)], get(target))
            if status != "HTTP/1.1 200 OK":
                sys.exit("the page was refused: " + status)
            times.append(ms)
        report("%s with %d more players" % (title, args.page_players), times)
    return percentile(times, 0.99) >= PAGE_BOUND_MS


def report(title, times):
    print("%s: %d requests, median %.1f ms, 99th percentile %.1f ms, slowest %.1f ms"
          % (title, len(times), statistics.median(times), percentile(times, 0.99), max(times)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("server")
    parser.add_argument("--backend", choices=("sqlite", "postgres"), default="sqlite")
    parser.add_argument("--servers", type=int, default=None,
                        help="server processes (default 1 on SQLite, 2 on PostgreSQL)")
    parser.add_argument("--postgres-bin", default="/usr/lib/postgresql/15/bin")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--slow", type=int, default=500)
    parser.add_argument("--in-flight", type=int, default=64, help="requests at once, sustained")
    parser.add_argument("--expected-rate", type=int, default=20000,
                        help="requests a second to prepare distinct players for")
    parser.add_argument("--page-players", type=int, default=100000)
    parser.add_argument("--page-requests", type=int, default=200)
    parser.add_argument("--core", type=int, default=0, help="the core the servers run on")
    parser.add_argument("--client-core", type=int, default=1, help="the load client's core")
    args = parser.parse_args()
    servers_wanted = args.servers or (2 if args.backend == "postgres" else 1)
    protocol = Protocol()
    # On disk, not in memory, so that the figures include the sync of every commit.
    with tempfile.TemporaryDirectory(dir=os.environ.get("SCORE_DB_DIR", "/var/tmp")) as folder:
        cluster = Cluster(args.postgres_bin, folder) if args.backend == "postgres" else None
        store = (["-P", cluster.connection] if cluster
                 else ["-d", os.path.join(folder, "scores.sqlite")])
        servers = [start_server(args.server, store, args.core) for _ in range(servers_wanted)]
        ports = [port for _, port in servers]
        pids = [server.pid for server, _ in servers]
        print("%s, %d server process%s" % ("PostgreSQL" if cluster else "SQLite", len(servers),
                                           "es" if len(servers) > 1 else ""))
        memory, stop = [resident_kib(pids[0])[0]], threading.Event()
        watcher = threading.Thread(target=watch_memory, args=(pids[0], memory, stop))
        watcher.start()
        try:
            new, unchanged, refused = probe(ports, protocol, args.seconds, 0)
            report_probe("Alone, for comparison", new, unchanged)
            new, unchanged, refused1 = slow_clients_phase(ports, protocol, args)
            late = report_probe("With %d slow clients open" % args.slow, new, unchanged)
            refused += refused1
            busy = sum(cpu_seconds(pid) for pid in pids)
            answered, good, failed, seconds, median, p99, slowest = throughput_phase(
                ports, protocol, args)
            busy = sum(cpu_seconds(pid) for pid in pids) - busy
            print("Sustained, %d requests in flight: %d answered in %.1f s, median %.1f ms,"
                  " 99th percentile %.1f ms, slowest %.1f ms"
                  % (args.in_flight, answered, seconds, median, p99, slowest))
            print("  %.0f good requests a second with the servers busy %.0f%% of a core;"
                  " refused or failed: %d" % (good / seconds, 100 * busy / seconds, failed))
            refused += failed
            print("Refused good requests: %d" % refused)
            stop.set()
            watcher.join()
            print("Memory: resident %d KiB at start, %d KiB at most while sampled, peak %d KiB"
                  % (memory[0], max(memory), resident_kib(pids[0])[1]))
            slow_page = page_phase(ports, args, folder, cluster, protocol)
        finally:
            stop.set()
            for server, _ in servers:
                server.terminate()
                server.wait()
            if cluster:
                cluster.stop()
    return 1 if refused or late or slow_page else 0


if __name__ == "__main__":
    sys.exit(main())
