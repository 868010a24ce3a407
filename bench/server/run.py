#!/usr/bin/env python3
"""The hunt server's benchmark: verified runs a second and their latency (median, 99th
percentile) at 1, 16 and 64 clients on loopback, against SQLite and against a scratch
PostgreSQL, and table reads a second; one server process, the load client on the same machine.

    bench/server/run.py [BUILD] [--clients 1,16,64] [--backends sqlite,postgresql] [--reads N] [--repeat N]

Prints a Markdown table: with --repeat, each figure is the median of the repeats, each repeat
on a fresh server and database. The server runs with its test clock (--clock-file), which the load
client moves past the runs' length between their starts and their finishes, and without the
per-address limit (every client is 127.0.0.1).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "../../server/testing"))
import scratch_postgres  # noqa: E402

NOON = 1797595200000  # 2026-12-18 12:00 UTC: hunt 18
HUNT = 18


def serve(build, data, clock, database, extra):
    args = [os.path.join(build, "server/zafirella-server"), "--port", "0", "--data", data, "--rate-limit", "0",
            "--clock-file", clock] + extra
    if database:
        args += ["--database", database]
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    if "listening on" not in line:
        raise RuntimeError("the server did not start")
    return proc, int(line.split("http://")[1].split("/")[0].rsplit(":", 1)[1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--clients", default="1,16,64")
    ap.add_argument("--backends", default="sqlite,postgresql")
    ap.add_argument("--reads", type=int, default=20000)
    ap.add_argument("--runs-per-client", type=int, default=100)
    ap.add_argument("--server-args", default="", help="more arguments for the server, space-separated")
    ap.add_argument("--repeat", type=int, default=1)
    opts = ap.parse_args()
    load = os.path.join(opts.build, "bench/server/zaf-bench-server")
    rows = []
    for backend in [b for _ in range(opts.repeat) for b in opts.backends.split(",")]:
        folder = tempfile.mkdtemp(prefix="zaf-bench-server-")
        pg = scratch_postgres.ScratchPostgres() if backend == "postgresql" else None
        clock = os.path.join(folder, "clock")
        with open(clock, "w") as f:
            f.write(str(NOON))
        proc, port = serve(opts.build, os.path.join(folder, "data"), clock, pg.uri if pg else None, opts.server_args.split())
        cpu = ["--cpu", str(proc.pid)]
        if pg:
            with open(os.path.join(pg.data, "postmaster.pid")) as f:
                cpu += ["--cpu-tree", f.readline().strip()]
        try:
            first = 0
            for clients in [int(c) for c in opts.clients.split(",")]:
                runs = max(500, opts.runs_per_client * clients)
                out = subprocess.run([load, "--port", str(port), "--clock", clock, "--hunt", str(HUNT),
                                      "--clients", str(clients), "--runs", str(runs), "--reads", str(opts.reads),
                                      "--first", str(first)] + cpu, check=True, capture_output=True, text=True).stdout
                first += runs
                for line in out.splitlines():
                    r = json.loads(line)
                    r["backend"] = backend
                    rows.append(r)
                    print(json.dumps(r), file=sys.stderr)
        finally:
            proc.terminate()
            proc.wait()
            if pg:
                pg.stop()
            shutil.rmtree(folder, ignore_errors=True)
    print("| Database | Clients | Phase | Requests | Failed | Per second | Median (ms) | 99th percentile (ms) "
          "| CPU per request: server, database (ms) |")
    print("|---|---|---|---|---|---|---|---|---|")
    names = {"start": "start a run", "finish": "finish a run (verified)", "table": "read the table"}
    cells = {}
    for r in rows:
        cells.setdefault((r["backend"], r["clients"], r["phase"]), []).append(r)
    merged = []
    for key, runs in cells.items():
        r = dict(runs[0])
        for field in ("failed", "per_second", "median_ms", "p99_ms", "server_cpu_ms", "database_cpu_ms"):
            r[field] = statistics.median(x[field] for x in runs)
        r["failed"] = max(x["failed"] for x in runs)
        merged.append(r)
    for r in merged:
        rate = f"{r['per_second']:,.0f}".replace(",", " ")
        print(f"| {'SQLite' if r['backend'] == 'sqlite' else 'PostgreSQL'} | {r['clients']} | {names[r['phase']]} | "
              f"{r['requests']} | {r['failed']} | {rate} | {r['median_ms']:.1f} | {r['p99_ms']:.1f} | "
              f"{r['server_cpu_ms']:.2f}, {r['database_cpu_ms']:.2f} |")


if __name__ == "__main__":
    main()
