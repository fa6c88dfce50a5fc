#!/usr/bin/env python3
"""Load figures of plintor2-scoreserver on the loopback interface (not a test: it measures).

Starts the server on one core with a fresh database on disk, then reports
  1. good requests answered while 500 clients hold connections open, half of them silent and
     half sending a byte a second (bound: every one under 100 ms);
  2. sustained good requests per second from many clients at once, with the median and the
     99th-percentile latency;
  3. the server's memory (resident set) throughout.
Usage: load_test.py path/to/plintor2-scoreserver [--seconds N] [--slow N] [--in-flight N] ...
The database goes to a fresh folder under $SCORE_DB_DIR (default /var/tmp); $SCORE_LOAD_PREFIX
is put before the server's and the load client's commands (e.g. "nice -n -10" on a busy
machine). The load client plintor2-scoreload is built beside the server. The record format,
keyword and escape codes are read from the game's own headers.
"""
import argparse
import asyncio
import multiprocessing
import os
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
PROTOCOL_H = os.path.join(SOURCE, "game", "ScoreProtocol.h")
WEBWIRE_H = os.path.join(SOURCE, "TOLVFrame", "TOLVCore", "WebWire.h")
SCRAMBLE_TABLE, SCRAMBLE_MODULUS, FIRST_SCRAMBLED = 64, 92, 32
LATENCY_BOUND_MS = 100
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

    def target(self, player, progress):
        user = "".join(chr(65 + (player // 26 ** i) % 26) for i in range(6))
        name = ("P%d" % player)[:12].ljust(12)
        e = self.end
        plain = (f"{user}{e}{name}{e}{self.game:04d}{e}{self.version:04d}{e}{0:04d}{e}"
                 f"{progress}{e}{1 if progress > 0 else 0}{e}{self.tail}{e}")
        escaped = "".join(self.escapes.get(c, c) for c in self.scramble(plain))
        return f"/Scores.php?Game={self.game:04d}&Score={escaped}"

    def request(self, player, progress):
        return (f"GET {self.target(player, progress)} HTTP/1.1\r\n"
                f"Host: 127.0.0.1\r\nConnection: close\r\n\r\n").encode("ascii")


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


def probe(port, protocol, seconds, first_player):
    """A good request every 50 ms, one at a time, alternately a new score (stored and synced)
    and a player's unchanged one (nothing to write); returns their latencies and refusals."""
    new, unchanged, refused = [], [], 0
    deadline = time.monotonic() + seconds
    player = first_player
    while time.monotonic() < deadline:
        repeat = player % 2 == 1
        request = protocol.request(player - repeat, 1 + (player - repeat) % protocol.most)
        ms, status = exchange(port, request)
        (unchanged if repeat else new).append(ms)
        refused += status != "HTTP/1.1 200 OK"
        player += 1
        time.sleep(0.05)
    return new, unchanged, refused


def slow_clients_phase(port, protocol, args):
    holders = multiprocessing.Process(target=hold_slow_clients,
                                      args=(port, args.slow, args.seconds + 3))
    holders.start()
    time.sleep(2)  # let them all connect
    result = probe(port, protocol, args.seconds, 10 ** 6)
    holders.join()
    return result


def report_probe(title, new, unchanged):
    report(title + ", new scores", new)
    report(title + ", unchanged scores", unchanged)
    late = sum(t >= LATENCY_BOUND_MS for t in new + unchanged)
    print("  %d ms or more: %d of %d" % (LATENCY_BOUND_MS, late, len(new + unchanged)))
    return late


def throughput_phase(port, protocol, args):
    """The compiled client keeps requests in flight, each a new score of a new player."""
    client = os.path.join(os.path.dirname(os.path.abspath(args.server)), "plintor2-scoreload")
    count = int(args.seconds * args.expected_rate)
    targets = "".join(protocol.target(10 ** 7 + i, 1 + i % protocol.most) + "\n"
                      for i in range(count))
    result = subprocess.run(["taskset", "-c", str(args.client_core)] + PREFIX +
                            [client, str(port), str(args.in_flight), str(args.seconds)],
                            input=targets, capture_output=True, text=True, check=True)
    answered, good, failed, seconds, median, p99, slowest = result.stdout.split()
    return (int(answered), int(good), int(failed), float(seconds), float(median), float(p99),
            float(slowest))


def start_server(binary, folder, core):
    server = subprocess.Popen(
        ["taskset", "-c", str(core)] + PREFIX +
        [binary, "-p", "0", "-b", "127.0.0.1", "-d", os.path.join(folder, "scores.sqlite")],
        stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if not line.startswith("listening on "):
        sys.exit("the server did not start: %r" % line)
    return server, int(line.rsplit(":", 1)[1])


def report(title, times):
    print("%s: %d requests, median %.1f ms, 99th percentile %.1f ms, slowest %.1f ms"
          % (title, len(times), statistics.median(times), percentile(times, 0.99), max(times)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("server")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--slow", type=int, default=500)
    parser.add_argument("--in-flight", type=int, default=64, help="requests at once, sustained")
    parser.add_argument("--expected-rate", type=int, default=20000,
                        help="requests a second to prepare distinct players for")
    parser.add_argument("--core", type=int, default=0, help="the core the server runs on")
    parser.add_argument("--client-core", type=int, default=1, help="the load client's core")
    args = parser.parse_args()
    protocol = Protocol()
    # On disk, not in memory, so that the figures include the sync of every commit.
    with tempfile.TemporaryDirectory(dir=os.environ.get("SCORE_DB_DIR", "/var/tmp")) as folder:
        server, port = start_server(args.server, folder, args.core)
        memory, stop = [resident_kib(server.pid)[0]], threading.Event()
        watcher = threading.Thread(target=watch_memory, args=(server.pid, memory, stop))
        watcher.start()
        try:
            new, unchanged, refused = probe(port, protocol, args.seconds, 0)
            report_probe("Alone, for comparison", new, unchanged)
            new, unchanged, refused1 = slow_clients_phase(port, protocol, args)
            late = report_probe("With %d slow clients open" % args.slow, new, unchanged)
            refused += refused1
            busy = cpu_seconds(server.pid)
            answered, good, failed, seconds, median, p99, slowest = throughput_phase(
                port, protocol, args)
            busy = cpu_seconds(server.pid) - busy
            print("Sustained, %d requests in flight: %d answered in %.1f s, median %.1f ms,"
                  " 99th percentile %.1f ms, slowest %.1f ms"
                  % (args.in_flight, answered, seconds, median, p99, slowest))
            print("  %.0f good requests a second with the server busy %.0f%% of its core;"
                  " refused or failed: %d" % (good / seconds, 100 * busy / seconds, failed))
            refused += failed
            print("Refused good requests: %d" % refused)
            stop.set()
            watcher.join()
            print("Memory: resident %d KiB at start, %d KiB at most while sampled, peak %d KiB"
                  % (memory[0], max(memory), resident_kib(server.pid)[1]))
        finally:
            server.terminate()
            server.wait()
    return 1 if refused or late else 0


if __name__ == "__main__":
    sys.exit(main())
