"""What the server's tests share: the server as a process (its time set through its test
clock's file), a small JSON client, the two databases behind it, and recorded runs of a day's
hunt with the scores the rules gave them.

Paths come from the environment ctest sets: ZAF_SERVER (the program), ZAF_HUNT_RUNS (the
recorder of runs), ZAF_SERVER_TESTING (server/testing, for the scratch PostgreSQL).
"""
import calendar
import http.client
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.environ.get("ZAF_SERVER_TESTING", os.path.join(os.path.dirname(__file__), "../../server/testing")))
import scratch_postgres  # noqa: E402

SERVER = os.environ.get("ZAF_SERVER", "build/server/zafirella-server")
HUNT_RUNS = os.environ.get("ZAF_HUNT_RUNS", "build/server/testing/zaf-hunt-runs")

# The server's day in the tests: hunt 18 is 2026-12-18 (UTC).
TODAY = 18
NOON = calendar.timegm((2026, 12, 18, 12, 0, 0)) * 1000
DAY_MS = 86_400_000


def player_id(n):
    """A player id as the game makes it, distinct for each n."""
    return f"player-{n:016d}"


_runs = {}


def recorded_runs(hunt, count=40):
    """count whole runs of hunt, each {"seed", "log", "score", "last_ms"}, made once a process."""
    if len(_runs.get(hunt, [])) < count:
        out = subprocess.run([HUNT_RUNS, "--hunt", str(hunt), "--count", str(count)], check=True,
                             capture_output=True, text=True).stdout
        _runs[hunt] = [json.loads(line) for line in out.splitlines()]
    return _runs[hunt][:count]


class Reply:
    def __init__(self, status, body, headers):
        self.status, self.raw, self.headers = status, body, headers
        try:
            self.json = json.loads(body) if body else None
        except ValueError:
            self.json = None

    @property
    def error(self):
        return self.json.get("error", "") if isinstance(self.json, dict) else ""

    def __repr__(self):
        return f"<{self.status} {self.raw[:300]!r}>"


class Client:
    """One kept-alive connection; a request that finds it closed opens a new one once."""

    def __init__(self, port, timeout=60):
        self.port, self.timeout, self.conn = port, timeout, None

    def request(self, method, path, body=None, headers=None):
        if isinstance(body, (dict, list)):
            body = json.dumps(body)
        if isinstance(body, str):
            body = body.encode()
        for attempt in (0, 1):
            if self.conn is None:
                self.conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=self.timeout)
            try:
                self.conn.request(method, path, body=body, headers=headers or {})
                r = self.conn.getresponse()
                data = r.read()
                if r.getheader("Connection", "").lower() == "close":
                    self.close()
                return Reply(r.status, data.decode("utf-8", "replace"), {k.lower(): v for k, v in r.getheaders()})
            except (http.client.RemoteDisconnected, BrokenPipeError, ConnectionResetError):
                self.close()
                if attempt:
                    raise

    def close(self):
        if self.conn:
            self.conn.close()
        self.conn = None

    def start(self, hunt, player):
        return self.request("POST", "/api/hunt/start", {"hunt": hunt, "player": player})

    def finish(self, run, token, name, log, **extra):
        return self.request("POST", "/api/hunt/finish", dict({"run": run, "token": token, "name": name, "log": log}, **extra))

    def table(self, hunt, player=None):
        return self.request("GET", f"/api/hunt/{hunt}/table" + (f"?player={player}" if player else ""))


class Clock:
    """The server's time, as its --clock-file holds it."""

    def __init__(self, folder, ms=NOON):
        self.path = os.path.join(folder, "clock")
        self.set(ms)

    def set(self, ms):
        self.ms = ms
        temp = self.path + ".new"
        with open(temp, "w") as f:
            f.write(str(ms))
        os.replace(temp, self.path)

    def advance(self, ms):
        self.set(self.ms + ms)


class Server:
    """zafirella-server on a free port; started() returns once it listens."""

    def __init__(self, data, clock=None, database=None, extra=()):
        self.args = [SERVER, "--port", "0", "--data", data, "--rate-limit", "0"]
        if clock:
            self.args += ["--clock-file", clock.path]
        if database:
            self.args += ["--database", database]
        self.args += list(extra)
        self.proc = None
        self.port = None
        self.errors = []
        self.clients = []

    def start(self):
        self.proc = subprocess.Popen(self.args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if "listening on" not in line:
            self.proc.wait(timeout=60)
            raise RuntimeError(f"the server did not start: {line}{self.proc.stderr.read()}")
        self.port = int(line.split("http://")[1].split("/")[0].rsplit(":", 1)[1])
        # Its later output is read away so that a full pipe never blocks it.
        self.reader = threading.Thread(target=self.errors.extend, args=(self.proc.stderr,), daemon=True)
        self.reader.start()
        return self

    def client(self):
        """A client of this server, closed when the server stops (a kept-alive connection left
        open holds a worker of the server for its keep-alive time)."""
        c = Client(self.port)
        self.clients.append(c)
        return c

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait(timeout=60)
        self.proc = None

    def stop(self):
        """Stops it with SIGTERM; raises when it ended otherwise than cleanly (a crash, a
        sanitizer's report) and was not killed on purpose."""
        for c in self.clients:
            c.close()
        if not self.proc:
            return
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.kill()
                return
        self.reader.join(timeout=30)
        if self.proc.returncode not in (0, -signal.SIGKILL):
            raise AssertionError(f"the server ended with {self.proc.returncode}: {''.join(self.errors)[-4000:]}")


class SqliteBackend:
    name = "sqlite"

    def __init__(self):
        self.database = None

    def open(self, data):
        self.data = data

    def query(self, sql):
        # The server's file, read through its write-ahead log as the server left it.
        with sqlite3.connect(f"file:{os.path.join(self.data, 'hunt.sqlite')}?mode=ro", uri=True) as db:
            return [[str(v) if v is not None else "" for v in row] for row in db.execute(sql)]

    def close(self):
        pass


class PostgresBackend:
    name = "postgresql"

    def __init__(self):
        self.pg = scratch_postgres.ScratchPostgres()
        self.database = self.pg.uri

    def open(self, data):
        pass

    def query(self, sql):
        return self.pg.query(sql)

    def close(self):
        pass  # shared by the process's tests: stopped at its exit


_postgres = None


def backend(name):
    """The backend of that name; raises unittest.SkipTest when its programs are missing. The
    scratch PostgreSQL is made once a process (stopped at its exit): its start is the slow part."""
    import atexit
    import unittest
    global _postgres
    if name == "sqlite":
        return SqliteBackend()
    if _postgres is None:
        try:
            _postgres = PostgresBackend()
        except FileNotFoundError as e:
            raise unittest.SkipTest(str(e))
        atexit.register(_postgres.pg.stop)
    return _postgres


class Folder:
    """A temporary folder, removed at the end."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="zaf-server-")

    def sub(self, name):
        return os.path.join(self.path, name)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def main(default_backend="sqlite"):
    """unittest's main, taking --backend NAME first."""
    import unittest
    argv = list(sys.argv)
    name = default_backend
    if "--backend" in argv:
        i = argv.index("--backend")
        name = argv[i + 1]
        del argv[i:i + 2]
    os.environ["ZAF_TEST_BACKEND"] = name
    unittest.main(argv=argv, verbosity=2)
