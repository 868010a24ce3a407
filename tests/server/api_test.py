"""The hunt server's API against a real database (--backend sqlite or postgresql): runs
verified by replay, refused for each way a log or a ticket can be wrong, bad input refused with
a reason and nothing stored, the day's table and its places; and, whatever the database, the
page's files, the per-address limit and the signing key."""
import os
import random
import stat
import unittest

import harness
from harness import DAY_MS, NOON, TODAY, Clock, Folder, Server, player_id, recorded_runs


def events(log):
    parts = log.split(" ")
    return parts[:2], parts[2:]


def join(head, tokens):
    return " ".join(head + tokens)


def ms_of(token):
    return int(token[1:].split(".")[0])


def first(tokens, kind, after=0):
    return next(i for i, t in enumerate(tokens) if i >= after and t[0] == kind)


class BackendTest(unittest.TestCase):
    """One server on the backend the command line names, with its test clock."""

    @classmethod
    def setUpClass(cls):
        cls.folder = Folder()
        try:
            cls.backend = harness.backend(os.environ.get("ZAF_TEST_BACKEND", "sqlite"))
        except unittest.SkipTest:
            cls.folder.remove()
            raise
        cls.clock = Clock(cls.folder.path)
        data = cls.folder.sub("data")
        cls.backend.open(data)
        cls.server = Server(data, cls.clock, cls.backend.database).start()
        cls.api = cls.server.client()
        cls.players = 0

    @classmethod
    def tearDownClass(cls):
        cls.api.close()
        cls.server.stop()
        cls.backend.close()
        cls.folder.remove()

    def new_player(self):
        type(self).players += 1
        return player_id(1000 * hash(type(self).__name__) % 10**9 + type(self).players)

    def stored(self):
        """What the database holds: runs, finished runs, counted runs."""
        runs = self.backend.query("SELECT count(*), count(finished) FROM runs")[0]
        return (int(runs[0]), int(runs[1]), int(self.backend.query("SELECT count(*) FROM counted")[0][0]))

    def started(self, hunt=TODAY, player=None, at=NOON):
        self.clock.set(at)
        r = self.api.start(hunt, player or self.new_player())
        self.assertEqual(r.status, 200, r)
        return r.json


class Verification(BackendTest):
    """Each log is replayed from the hunt's seed; the score is the server's own."""

    def test_logs(self):
        run = recorded_runs(TODAY)[0]
        head, tokens = events(run["log"])
        last = run["last_ms"]
        reveal = first(tokens, "r", 10)
        tick = first(tokens, "t", 10)
        ticks = [i for i, t in enumerate(tokens) if t[0] == "t"]
        r0 = tokens[reveal]

        def insert(at, token):
            return join(head, tokens[:at + 1] + [token] + tokens[at + 1:])

        # (what, the log, the server's time from start to finish, status, the refusal's words)
        cases = [
            ("a whole legal run", run["log"], last + 60_000, 200, None),
            ("a run shorter than the server saw", run["log"], last + 3_600_000, 200, None),
            ("a run longer than the server saw, within the network's slack", run["log"], last - 1_500, 200, None),
            ("a run longer than the server saw", run["log"], last - 5_000, 422, "longer than the server saw"),
            ("an illegal reveal: a field revealed twice", insert(reveal, f"r{ms_of(r0)}.{r0.split('.', 1)[1]}"),
             last + 60_000, 422, "not covered"),
            ("a tick too many", insert(tick, tokens[tick]), last + 60_000, 422, "before its second was over"),
            ("a tick missing", join(head, tokens[:ticks[5]] + tokens[ticks[5] + 1:]), last + 60_000, 422,
             "ticks fell behind"),
            ("times backwards", join(head, tokens[:reveal] + [r0.replace(f"r{ms_of(r0)}.", "r0.", 1)] + tokens[reveal + 1:]),
             last + 60_000, 422, "time goes backwards"),
            ("a reveal off the board", insert(reveal, f"r{ms_of(r0)}.23.5"), last + 60_000, 422, "off the board"),
            ("a run that has not ended", join(head, tokens[:-1]), last + 60_000, 422, "has not ended"),
            ("an event after the end", join(head, tokens + [f"t{last + 1000}"]), last + 60_000, 422, "after the end"),
            ("a log of another rules version", run["log"].replace("zr1 ", "zr2 ", 1), last + 60_000, 422,
             "rules version"),
        ]
        for what, log, elapsed, status, words in cases:
            with self.subTest(what):
                s = self.started()
                before = self.stored()
                self.clock.set(NOON + elapsed)
                r = self.api.finish(s["run"], s["token"], "Kalandor", log)
                self.assertEqual(r.status, status, r)
                if status == 200:
                    self.assertEqual(r.json["score"], run["score"])
                    self.assertEqual(set(r.json), {"score", "rank", "counted"})
                    self.assertTrue(r.json["counted"])
                else:
                    self.assertIn(words, r.error)
                    self.assertEqual(self.stored(), before, "a refused run stored something")

    def test_forged_score_is_ignored(self):
        run = recorded_runs(TODAY)[1]
        s = self.started()
        self.clock.advance(run["last_ms"] + 1000)
        r = self.api.finish(s["run"], s["token"], "Kalandor", run["log"], score=65535, rank=1)
        self.assertEqual(r.status, 200, r)
        self.assertEqual(r.json["score"], run["score"])
        self.assertNotEqual(run["score"], 65535)

    def test_tickets(self):
        runs = recorded_runs(TODAY)
        player, other = self.new_player(), self.new_player()
        a, b = self.started(player=player), self.started(player=player)
        c = self.started(player=other)
        self.clock.advance(runs[2]["last_ms"] + 1000)
        head, rest = a["token"].split(".", 3)[:3], a["token"].split(".", 3)[3]
        tampered = ".".join(head[:2] + [other] + [rest])
        previous = recorded_runs(TODAY - 1)[0]
        cases = [
            ("a token of another run", b["run"], a["token"], runs[2]["log"], 403, "another run"),
            ("a token of another player's run", a["run"], c["token"], runs[2]["log"], 403, "another run"),
            ("a token whose player was changed", a["run"], tampered, runs[2]["log"], 403, "not one this server signed"),
            ("a token cut short", a["run"], a["token"][:-2], runs[2]["log"], 403, "not one this server signed"),
            ("a log of another hunt", a["run"], a["token"], previous["log"], 422, f"of hunt {TODAY - 1}"),
        ]
        before = self.stored()
        for what, run_id, token, log, status, words in cases:
            with self.subTest(what):
                r = self.api.finish(run_id, token, "Kalandor", log)
                self.assertEqual((r.status, words in r.error), (status, True), r)
        self.assertEqual(self.stored(), before)

    def test_a_finish_sent_again(self):
        run = recorded_runs(TODAY)[3]
        s = self.started()
        self.clock.advance(run["last_ms"] + 1000)
        first_answer = self.api.finish(s["run"], s["token"], "Zsófi", run["log"])
        self.assertEqual(first_answer.status, 200, first_answer)
        stored = self.stored()
        self.clock.advance(3 * DAY_MS)  # long after: the stored answer still stands
        again = self.api.finish(s["run"], s["token"], "Zsófi", run["log"])
        self.assertEqual((again.status, again.json), (200, first_answer.json))
        other = self.api.finish(s["run"], s["token"], "Zsófia", run["log"])
        self.assertEqual(other.status, 409, other)
        self.assertIn("finished already", other.error)
        self.assertEqual(self.stored(), stored)

    def test_one_counted_run_a_day(self):
        runs = recorded_runs(TODAY)
        player = self.new_player()
        worse, better = sorted(runs[4:6], key=lambda r: r["score"])
        self.assertLess(worse["score"], better["score"])
        first_run, second_run = self.started(player=player), self.started(player=player)
        self.clock.advance(max(worse["last_ms"], better["last_ms"]) + 1000)
        r1 = self.api.finish(first_run["run"], first_run["token"], "Első", worse["log"])
        r2 = self.api.finish(second_run["run"], second_run["token"], "Második", better["log"])
        self.assertEqual((r1.status, r1.json["counted"]), (200, True), r1)
        self.assertEqual((r2.status, r2.json["counted"], r2.json["score"]), (200, False, better["score"]), r2)
        own = self.api.table(TODAY, player).json["player"]
        self.assertEqual((own["name"], own["score"]), ("Első", worse["score"]))

    def test_the_day_a_run_is_started_for(self):
        just_before_midnight = NOON + DAY_MS // 2 - 1
        cases = [
            (NOON, TODAY, 200, None),
            (NOON, TODAY - 1, 200, None),  # a player whose day is still yesterday
            (NOON, TODAY + 1, 200, None),  # and one whose day is tomorrow already
            (NOON, TODAY - 2, 422, "today's hunt only"),
            (NOON, TODAY + 2, 422, "today's hunt only"),
            (just_before_midnight, TODAY + 2, 422, "today's hunt only"),
            (just_before_midnight + 1, TODAY + 2, 200, None),
            (just_before_midnight + 1, TODAY - 1, 422, "today's hunt only"),
            (NOON, 0, 404, "there is no hunt 0"),
            (NOON, -3, 404, "there is no hunt -3"),
        ]
        for at, hunt, status, words in cases:
            with self.subTest(at=at, hunt=hunt):
                self.clock.set(at)
                before = self.stored()
                r = self.api.start(hunt, self.new_player())
                self.assertEqual(r.status, status, r)
                if status == 200:
                    self.assertEqual(r.json["hunt"], hunt)
                else:
                    self.assertIn(words, r.error)
                    self.assertEqual(self.stored(), before)

    def test_a_run_finished_a_day_later(self):
        run = recorded_runs(TODAY)[6]
        s = self.started()
        self.clock.advance(DAY_MS + 1)
        r = self.api.finish(s["run"], s["token"], "Kalandor", run["log"])
        self.assertEqual((r.status, "more than a day ago" in r.error), (422, True), r)


class BadInput(BackendTest):
    """Each bad request gets its 4xx with a reason; nothing is stored; the server serves on."""

    def test_table_of_bad_requests(self):
        run = recorded_runs(TODAY)[7]
        s = self.started()
        self.clock.advance(run["last_ms"] + 1000)
        good = {"run": s["run"], "token": s["token"], "name": "Kalandor", "log": run["log"]}

        def finish(**change):
            body = dict(good, **change)
            return {k: v for k, v in body.items() if v is not None}

        start, fin = "/api/hunt/start", "/api/hunt/finish"
        head = f"zr1 {TODAY} "
        most = head + " ".join(f"t{1000 * (i + 1)}" for i in range(30_000))
        too_many = most + " t30001000"
        cases = [
            ("a body over the size limit", start, "x" * (600 * 1024), 413, "larger than"),
            ("malformed JSON", start, '{"hunt": 18, "player": ', 400, "not JSON"),
            ("not UTF-8", start, b'{"hunt": 18, "player": "\xff\xfe"}', 400, "not JSON"),
            ("a JSON array", start, "[18]", 400, "not a JSON object"),
            ("deeply nested arrays", start, "[" * 200_000 + "]" * 200_000, 400, "not a JSON object"),
            ("deeply nested objects", start, '{"a":' * 80_000 + "1" + "}" * 80_000, 400, '"hunt" is missing'),
            ("no body", start, "", 400, "not JSON"),
            ("the hunt as text", start, {"hunt": "18", "player": player_id(1)}, 400, '"hunt" is not a whole number'),
            ("the hunt as a fraction", start, {"hunt": 18.5, "player": player_id(1)}, 400, '"hunt" is not a whole number'),
            ("a huge hunt", start, {"hunt": 10**30, "player": player_id(1)}, 400, '"hunt" is not a whole number'),
            ("no player", start, {"hunt": 18}, 400, '"player" is missing'),
            ("the player as a number", start, {"hunt": 18, "player": 7}, 400, '"player" is not a string'),
            ("a short player id", start, {"hunt": 18, "player": "abc"}, 400, "player id must be"),
            ("a player id with a slash", start, {"hunt": 18, "player": "a/b" * 8}, 400, "player id must be"),
            ("an unknown hunt", start, {"hunt": 0, "player": player_id(1)}, 404, "no hunt 0"),
            ("a run id that is none", fin, finish(run="../../etc"), 400, '"run" is not a run id'),
            ("the log as a number", fin, finish(log=12), 400, '"log" is not a string'),
            ("no token", fin, finish(token=None), 400, '"token" is missing'),
            ("the name as a list", fin, finish(name=["a"]), 400, '"name" is not a string'),
            ("a name too long", fin, finish(name="x" * 21), 400, "at most 20 characters"),
            ("a name the code page lacks", fin, finish(name="Ωmega"), 400, "Windows-1250"),
            ("a name with a control character", fin, finish(name="a\u0007b"), 400, "control characters"),
            ("a name with a line break", fin, finish(name="a\nb"), 400, "control characters"),
            ("a log that is none", fin, finish(log="hello"), 400, "cannot be read"),
            ("a field far off the board", fin, finish(log=head + "r500.300.5"), 400, "cannot be read"),
            ("a field off the board", fin, finish(log=head + "r500.23.5"), 422, "off the board"),
            ("a field at row 0", fin, finish(log=head + "r500.5.0"), 422, "off the board"),
            ("the most events a log may hold", fin, finish(log=most), 422, "has not ended"),
            ("too many events", fin, finish(log=too_many), 400, "more than 30000 events"),
            ("a table of no hunt", "/api/hunt/abc/table", None, 400, "not a number"),
            ("a table of hunt 0", "/api/hunt/0/table", None, 400, "not a number"),
            ("a table of a later hunt", f"/api/hunt/{TODAY + 5}/table", None, 404, "has not begun"),
            ("a table for a bad player", f"/api/hunt/{TODAY}/table?player=x", None, 400, "player id must be"),
            ("an unknown address", "/api/hunt/stop", None, 404, "nothing at this address"),
        ]
        before = self.stored()
        for what, path, body, status, words in cases:
            with self.subTest(what):
                method = "GET" if "/table" in path or path.endswith("/stop") else "POST"
                r = self.api.request(method, path, body)
                self.assertEqual(r.status, status, r)
                self.assertIn(words, r.error)
        self.assertEqual(self.stored(), before)
        # The run those finishes named was left as it was: it still finishes.
        r = self.api.request("POST", fin, good)
        self.assertEqual((r.status, r.json["score"]), (200, run["score"]), r)

    def test_fuzzed_bodies(self):
        run = recorded_runs(TODAY)[8]
        s = self.started()
        good = {"run": s["run"], "token": s["token"], "name": "Kalandor", "log": run["log"]}
        bodies = []
        rng = random.Random(7)
        valid = [harness.json.dumps(good).encode(), harness.json.dumps({"hunt": TODAY, "player": player_id(3)}).encode()]
        for _ in range(150):
            bodies.append(bytes(rng.randrange(256) for _ in range(rng.randrange(1, 200))))
        for _ in range(150):
            v = rng.choice(valid)
            cut = rng.randrange(1, len(v) - 1)
            bodies.append(v[:cut])  # cut short: never whole JSON
        for _ in range(150):
            # A finish whose log is bitten into: a byte changed to another that breaks it (a
            # changed digit may leave a legal run, which is verified as one).
            log = bytearray(run["log"].encode())
            for _ in range(rng.randrange(1, 4)):
                at = rng.randrange(len(log))
                log[at] = rng.choice([b for b in b"rtpc. -zx!\x00" if b != log[at]])
            bodies.append(harness.json.dumps(dict(good, log=log.decode("latin-1"))).encode())
        before = self.stored()
        self.clock.advance(run["last_ms"] + 1000)
        for i, body in enumerate(bodies):
            path = "/api/hunt/finish" if i % 2 else "/api/hunt/start"
            r = self.api.request("POST", path, body)
            with self.subTest(i=i, body=body[:80]):
                self.assertTrue(400 <= r.status < 500, r)
                self.assertTrue(r.error, r)
        self.assertEqual(self.stored(), before)
        self.assertEqual(self.api.request("GET", "/api/health").status, 200)


class Tables(BackendTest):
    """The day's ten best, equal scores sharing a place, and a player's own place."""

    def test_best_and_own_place(self):
        hunt = TODAY + 1  # a day no other test finishes runs of
        runs = recorded_runs(hunt, 13)
        entries = []
        for i, run in enumerate(runs + [runs[0]]):  # the last one ties with the first
            player = self.new_player()
            # Each finishes later than the one before: equal scores are listed by their finish.
            s = self.started(hunt=hunt, player=player, at=NOON + 1000 * i)
            self.clock.advance(run["last_ms"] + 1000)
            name = f"Játékos {i}"
            r = self.api.finish(s["run"], s["token"], name, run["log"])
            self.assertEqual(r.status, 200, r)
            entries.append((run["score"], i, name, player, r.json["rank"]))
        scores = sorted((e[0] for e in entries), reverse=True)
        place = {score: scores.index(score) + 1 for score in scores}
        # In finishing order, the ranks answered at each finish were its place among those before.
        for k, (score, _, _, _, rank) in enumerate(entries):
            self.assertEqual(rank, 1 + sum(e[0] > score for e in entries[:k]))
        table = self.api.table(hunt, entries[-1][3])
        self.assertEqual(table.status, 200, table)
        best = sorted(entries, key=lambda e: (-e[0], e[1]))[:10]
        self.assertEqual(table.json["best"], [{"place": place[e[0]], "name": e[2], "score": e[0]} for e in best])
        tied = [e for e in entries if e[0] == runs[0]["score"]]
        self.assertEqual(len(tied), 2)
        self.assertEqual(table.json["player"], {"place": place[tied[1][0]], "name": tied[1][2], "score": tied[1][0]})
        lowest = min(entries)
        self.assertEqual(self.api.table(hunt, lowest[3]).json["player"]["place"], len(entries))
        nobody = self.api.table(hunt, self.new_player())
        self.assertEqual((nobody.status, nobody.json["player"]), (200, None))
        empty = self.api.table(TODAY - 1)
        self.assertEqual((empty.json["best"], empty.json["player"]), ([], None))


class HttpTest(unittest.TestCase):
    def setUp(self):
        self.folder = Folder()
        self.clock = Clock(self.folder.path)
        self.servers = []

    def tearDown(self):
        for s in self.servers:
            s.stop()
        self.folder.remove()

    def serve(self, *extra, data="data"):
        server = Server(self.folder.sub(data), self.clock, extra=extra).start()
        self.servers.append(server)
        return server


class Site(HttpTest):
    """The built page's files with their types and validators, and nothing outside them."""

    def test_files(self):
        site = self.folder.sub("site")
        os.makedirs(os.path.join(site, "art"))
        files = {"index.html": "<!doctype html>", "sw.js": "self;", "art/sheet.svg": "<svg/>", "game.wasm": "\0asm",
                 "manifest.en.webmanifest": "{}", ".secret": "no", "sounds.wav": "RIFF"}
        for name, text in files.items():
            with open(os.path.join(site, name), "w") as f:
                f.write(text)
        with open(self.folder.sub("outside.txt"), "w") as f:
            f.write("outside")
        os.symlink(self.folder.sub("outside.txt"), os.path.join(site, "link.txt"))
        web = self.serve("--site", site).client()
        types = [("/", "text/html; charset=utf-8", "<!doctype html>"),
                 ("/index.html", "text/html; charset=utf-8", "<!doctype html>"),
                 ("/sw.js", "text/javascript; charset=utf-8", "self;"),
                 ("/art/sheet.svg", "image/svg+xml", "<svg/>"),
                 ("/game.wasm", "application/wasm", "\0asm"),
                 ("/manifest.en.webmanifest", "application/manifest+json", "{}"),
                 ("/sounds.wav", "audio/wav", "RIFF"),
                 ("/index.html?lang=en", "text/html; charset=utf-8", "<!doctype html>")]
        for path, kind, body in types:
            with self.subTest(path):
                r = web.request("GET", path)
                self.assertEqual((r.status, r.headers["content-type"], r.raw), (200, kind, body))
                self.assertEqual(r.headers["cache-control"], "no-cache")
                self.assertTrue(r.headers["etag"].startswith('"'))
                again = web.request("GET", path, headers={"If-None-Match": r.headers["etag"]})
                self.assertEqual((again.status, again.raw), (304, ""))
                since = web.request("GET", path, headers={"If-Modified-Since": r.headers["last-modified"]})
                self.assertEqual(since.status, 304)
        head = web.request("HEAD", "/sw.js")
        self.assertEqual((head.status, head.raw), (200, ""))
        for path in ["/../outside.txt", "/%2e%2e/outside.txt", "/art/../../outside.txt", "/.secret", "/link.txt",
                     "/missing.js", "/api/nothing", "/art/%00.svg"]:
            with self.subTest(path):
                self.assertEqual(web.request("GET", path).status, 404)

    def test_no_site(self):
        self.assertEqual(self.serve().client().request("GET", "/").status, 404)


class RateLimit(HttpTest):
    """An address that sends too fast is held back; the proxy's forwarded address only when trusted."""

    def test_per_address(self):
        api = self.serve("--rate-limit", "1", "--burst", "5").client()
        answers = [api.request("GET", "/api/health").status for _ in range(7)]
        self.assertEqual(answers, [200] * 5 + [429] * 2)
        r = api.request("GET", "/api/health")
        self.assertEqual(r.headers["retry-after"], "1")
        self.assertIn("too many requests", r.error)
        # Spoofed forwarding headers change nothing when the proxy is not trusted.
        self.assertEqual(api.request("GET", "/api/health", headers={"X-Forwarded-For": "10.0.0.9"}).status, 429)
        self.clock.advance(2000)
        self.assertEqual([api.request("GET", "/api/health").status for _ in range(3)], [200, 200, 429])

    def test_behind_a_trusted_proxy(self):
        api = self.serve("--rate-limit", "1", "--burst", "2", "--trust-proxy").client()
        via = lambda address: {"X-Forwarded-For": f"203.0.113.7, {address}"}  # noqa: E731
        self.assertEqual([api.request("GET", "/api/health", headers=via("10.0.0.1")).status for _ in range(3)],
                         [200, 200, 429])
        self.assertEqual(api.request("GET", "/api/health", headers=via("10.0.0.2")).status, 200)


class Keys(HttpTest):
    """The signing key: made at the first start for the server alone, kept across restarts."""

    def test_key(self):
        first = self.serve()
        key = os.path.join(self.folder.sub("data"), "hunt.key")
        self.assertEqual(stat.S_IMODE(os.stat(key).st_mode), 0o600)
        self.assertEqual(stat.S_IMODE(os.stat(self.folder.sub("data")).st_mode), 0o700)
        s = first.client().start(TODAY, player_id(1)).json
        first.stop()
        # A restart signs with the same key: the run started before it finishes after it.
        again = self.serve()
        run = recorded_runs(TODAY)[9]
        self.clock.advance(run["last_ms"] + 1000)
        r = again.client().finish(s["run"], s["token"], "Kalandor", run["log"])
        self.assertEqual((r.status, r.json["score"]), (200, run["score"]), r)
        again.stop()
        # Another data folder has another key: its tokens are not this server's.
        other = self.serve(data="other").client().start(TODAY, player_id(2)).json
        mine = self.serve()
        r = mine.client().finish(other["run"], other["token"], "Kalandor", run["log"])
        self.assertEqual(r.status, 403, r)
        mine.stop()
        # A key others may read is refused at the start.
        os.chmod(key, 0o640)
        refused = Server(self.folder.sub("data"), self.clock)
        with self.assertRaises(RuntimeError) as caught:
            refused.start()
        self.assertIn("chmod 600", str(caught.exception))


class Retention(HttpTest):
    """Runs are forgotten 30 days after their start, a day's table 365 days after the day."""

    def test_old_records_go(self):
        server = self.serve()
        api = server.client()
        run = recorded_runs(TODAY)[10]
        s = api.start(TODAY, player_id(1)).json
        self.clock.advance(run["last_ms"] + 1000)
        answer = api.finish(s["run"], s["token"], "Régi", run["log"])
        self.assertEqual(answer.status, 200, answer)
        server.stop()
        # Each start forgets what is due; in between, the server does so every hour.
        for days, resent, best in [(29, 200, 1), (31, 404, 1), (366, 404, 0)]:
            with self.subTest(days=days):
                self.clock.set(NOON + days * DAY_MS)
                again = self.serve()
                api = again.client()
                self.assertEqual(api.finish(s["run"], s["token"], "Régi", run["log"]).status, resent)
                self.assertEqual(len(api.table(TODAY).json["best"]), best)
                again.stop()


if __name__ == "__main__":
    harness.main()
