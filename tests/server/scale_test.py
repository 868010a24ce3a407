"""The server at scale: two processes sharing one PostgreSQL (and one key) agree on every run and
on the day's table; and a server killed with SIGKILL under load loses no run it answered,
starting again on its data (--backend sqlite or postgresql)."""
import os
import queue
import threading
import unittest

import harness
from harness import NOON, TODAY, Clock, Folder, Server, player_id, recorded_runs


class ScaleTest(unittest.TestCase):
    def setUp(self):
        self.folder = Folder()
        self.clock = Clock(self.folder.path)
        self.servers = []

    def tearDown(self):
        for s in self.servers:
            s.stop()
        self.folder.remove()

    def serve(self, backend, data="data"):
        backend.open(self.folder.sub(data))
        server = Server(self.folder.sub(data), self.clock, backend.database)
        self.servers.append(server)
        return server


class TwoProcesses(ScaleTest):
    def test_one_table_through_two_servers(self):
        backend = harness.backend("postgresql")
        # Started at once on an empty folder and an empty database: they make one key and one
        # schema between them.
        a, b = self.serve(backend), self.serve(backend)
        starting = [threading.Thread(target=s.start) for s in (a, b)]
        for t in starting:
            t.start()
        for t in starting:
            t.join()
        self.assertTrue(a.port and b.port)
        hunt = TODAY - 1  # a day of this test's alone
        runs = recorded_runs(hunt, 24)
        longest = max(r["last_ms"] for r in runs)

        # Runs started through one server and finished through the other, from 8 clients at once.
        started = []
        for i, run in enumerate(runs):
            s = (a if i % 2 else b).client().start(hunt, player_id(500 + i))
            self.assertEqual(s.status, 200, s)
            started.append((i, run, s.json))
        self.clock.advance(longest + 1000)
        answers, failures = {}, []
        work = queue.Queue()
        for item in started:
            work.put(item)

        def finisher(index):
            clients = [a.client(), b.client()]
            while True:
                try:
                    i, run, s = work.get_nowait()
                except queue.Empty:
                    return
                r = clients[(i + 1) % 2].finish(s["run"], s["token"], f"Kettő {i}", run["log"])
                if r.status != 200:
                    failures.append(r)
                answers[i] = r.json

        threads = [threading.Thread(target=finisher, args=(k,)) for k in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(failures, [])
        for i, run, _ in started:
            self.assertEqual((answers[i]["score"], answers[i]["counted"]), (run["score"], True))

        # One run finished through both at the same moment: one finish, the same answer twice.
        extra = recorded_runs(hunt, 25)[24]
        s = a.client().start(hunt, player_id(600)).json
        self.clock.advance(extra["last_ms"] + 1000)
        both, barrier = [None, None], threading.Barrier(2)

        def race(k, server):
            c = server.client()
            barrier.wait()
            both[k] = c.finish(s["run"], s["token"], "Egyszerre", extra["log"])

        racers = [threading.Thread(target=race, args=(k, srv)) for k, srv in enumerate((a, b))]
        for t in racers:
            t.start()
        for t in racers:
            t.join()
        self.assertEqual([r.status for r in both], [200, 200], both)
        self.assertEqual(both[0].json, both[1].json)
        self.assertEqual(backend.query(f"SELECT count(*) FROM counted WHERE player = '{player_id(600)}'"), [["1"]])

        # Two runs of one player finished at once, one through each: one of them counts.
        p = player_id(601)
        two = [a.client().start(hunt, p).json, b.client().start(hunt, p).json]
        self.clock.advance(extra["last_ms"] + 1000)
        both, barrier = [None, None], threading.Barrier(2)

        def finish_own(k, server):
            c = server.client()
            barrier.wait()
            both[k] = c.finish(two[k]["run"], two[k]["token"], f"Futás {k}", extra["log"])

        racers = [threading.Thread(target=finish_own, args=(k, srv)) for k, srv in enumerate((a, b))]
        for t in racers:
            t.start()
        for t in racers:
            t.join()
        self.assertEqual(sorted(r.json["counted"] for r in both), [False, True], both)

        table_a, table_b = a.client().table(hunt, p), b.client().table(hunt, p)
        self.assertEqual(table_a.json, table_b.json)
        scores = sorted([r["score"] for r in runs] + [extra["score"]] * 2, reverse=True)
        self.assertEqual([e["score"] for e in table_a.json["best"]], scores[:10])

        # A third process reads the tables from a streaming replica: once the replica has
        # caught up, they are the same; its starts and finishes go to the primary.
        standby = harness.scratch_postgres.ScratchPostgres(primary=backend.pg)
        try:
            c = Server(self.folder.sub("data"), self.clock, backend.database,
                       extra=("--replica", standby.uri)).start()
            self.servers.append(c)
            self.assertEqual(self.replica_table(c, hunt, p, deadline=120), table_a.json)
            s = c.client().start(hunt, player_id(602)).json
            self.clock.advance(extra["last_ms"] + 1000)
            r = c.client().finish(s["run"], s["token"], "Harmadik", extra["log"])
            self.assertEqual((r.status, r.json["counted"]), (200, True), r)
            self.assertEqual(self.replica_table(c, hunt, player_id(602), deadline=120)["player"]["name"], "Harmadik")
        finally:
            for server in self.servers[2:]:
                server.stop()  # before its database goes
            standby.stop()

    def replica_table(self, server, hunt, player, deadline):
        """The table as the replica shows it once it holds the primary's, or the last one read."""
        import time
        want = self.backend_table(hunt, player)
        end = time.monotonic() + deadline
        while True:
            got = server.client().table(hunt, player).json
            if got == want or time.monotonic() > end:
                return got
            time.sleep(0.05)  # a poll for the replication's progress, not a wait for a fixed time

    def backend_table(self, hunt, player):
        return self.servers[0].client().table(hunt, player).json


class Durability(ScaleTest):
    def test_sigkill_under_load(self):
        backend = harness.backend(os.environ.get("ZAF_TEST_BACKEND", "sqlite"))
        server = self.serve(backend).start()
        runs = recorded_runs(TODAY, 40)
        c = server.client()
        pending = queue.Queue()
        for i in range(400):
            s = c.start(TODAY, player_id(10_000 + i))
            self.assertEqual(s.status, 200, s)
            pending.put((i, runs[i % len(runs)], s.json))
        # Every pending run is finished from here on; the runs started now cannot be (they
        # would be longer than the server saw), so they wait for after the restart.
        self.clock.advance(max(r["last_ms"] for r in runs) + 1000)
        finished, started = [], []
        enough = threading.Event()

        def client(k):
            api = server.client()
            n = 0
            while True:
                try:
                    i, run, s = pending.get_nowait()
                except queue.Empty:
                    return
                try:
                    if n % 3 == 0:
                        r = api.start(TODAY, player_id(20_000 + 1000 * k + n))
                        if r.status == 200:
                            started.append((run, r.json))
                    r = api.finish(s["run"], s["token"], f"Tartós {i}", run["log"])
                except OSError:
                    return  # the server is gone
                n += 1
                if r.status == 200:
                    finished.append((run, s, f"Tartós {i}", r.json))
                if len(finished) >= 120:
                    enough.set()

        threads = [threading.Thread(target=client, args=(k,)) for k in range(8)]
        for t in threads:
            t.start()
        enough.wait(timeout=600)
        server.kill()
        for t in threads:
            t.join()
        self.assertGreaterEqual(len(finished), 120)

        # Started again on its data: every answered finish is there, with its answer.
        again = self.serve(backend).start()
        api = again.client()
        for run, s, name, answer in finished:
            r = api.finish(s["run"], s["token"], name, run["log"])
            self.assertEqual((r.status, r.json), (200, answer))
        self.assertGreaterEqual(int(backend.query("SELECT count(*) FROM counted")[0][0]), len(finished))
        # And every answered start: its run finishes now.
        self.clock.advance(max(r["last_ms"] for r in runs) + 1000)
        self.assertTrue(started)
        for run, s in started:
            r = api.finish(s["run"], s["token"], "Utóbb", run["log"])
            self.assertEqual((r.status, r.json and r.json.get("score")), (200, run["score"]), r)
        if backend.name == "sqlite":
            self.assertEqual(backend.query("PRAGMA integrity_check"), [["ok"]])


if __name__ == "__main__":
    harness.main()
