#!/usr/bin/python3
"""The browser's figures, in headless Chromium, medians of several runs, each in a fresh profile:
  phone: the site served gzip-compressed from 127.0.0.1 to a 412 x 915 page at ratio 2.625 with
  touch, over DevTools' "Fast 3G" (562.5 ms latency, 1.44 Mbit/s down, 675 kbit/s up) with the
  CPU slowed 4 times:
    - bytes over the wire before the first view, a first visit
    - the first view (the first frame with the side panel and the rules; the page's first
      contentful paint, which is the view the build drew)
    - the board takes a tap (the game has taken the view over; a tap then deals a game)
    - the screen reader's DOM built, after the take-over
    - a later visit (the offline cache warm) to its first view
  desktop: 1920 x 1080 at ratio 2, unthrottled, served as above: the first frame of a first
  visit, beside the same figure of another build's site (BEFORE, e.g. one built from main) in
  the same run; the game's take-over; a click on a field to the end of its repaint; the
  JavaScript heap and the WebAssembly memory after a whole game
  and the sizes: game.wasm and the page, raw and gzip-compressed, and the whole site.
    bench/web/run.py [SITE] [RUNS] [BEFORE]    (SITE: build/web/site, RUNS: 3)"""

import gzip
import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
from browser import ROWS, Browser, Site, looks, squares  # noqa: E402

PHONE = (412, 915, 2.625)
DESKTOP = (1920, 1080, 2)
FAST_3G = {"offline": False, "latency": 562.5, "downloadThroughput": 1.44e6 / 8, "uploadThroughput": 675e3 / 8}

# The frame that shows the panel and the rules or the board: the first view's mark on this
# site (its first contentful paint); on a site without a first view, its game's first frame.
FIRST_FRAME = """new Promise((done) => {
  const look = () => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    const view = performance.getEntriesByName('zafirella-first-view')[0];
    const frame = performance.getEntriesByName('zafirella-first-frame')[0];
    if (view && paint) done(Math.max(view.startTime, paint.startTime));
    else if (!view && frame) done(frame.startTime);
    else setTimeout(look, 20);
  };
  look();
})"""
TAKEN_OVER = """new Promise((done) => {
  const look = () => {
    const mark = performance.getEntriesByName('zafirella-game')[0] || performance.getEntriesByName('zafirella-first-frame')[0];
    if (mark) done(mark.startTime); else setTimeout(look, 20);
  };
  look();
})"""
# From the game's take-over to its invisible DOM for a screen reader built.
ACCESS_BUILT = """new Promise((done) => {
  const look = () => {
    const built = performance.getEntriesByName('zafirella-access')[0];
    const game = performance.getEntriesByName('zafirella-game')[0];
    if (built && game) done(built.startTime - game.startTime); else setTimeout(look, 20);
  };
  look();
})"""


def phone_page(browser):
    page = browser.page(*PHONE, mobile=True, touch=True)
    page.send("Network.enable")
    page.send("Network.emulateNetworkConditions", FAST_3G)
    page.send("Emulation.setCPUThrottlingRate", {"rate": 4})
    return page


def navigate(page, url):
    """Goes to url; the CDP time at which the document was asked for."""
    page.browser.events.clear()
    page.send("Page.navigate", {"url": url})
    page.wait_event("Network.requestWillBeSent")
    return min(e["params"]["timestamp"] for e in page.browser.events
               if e.get("method") == "Network.requestWillBeSent" and e.get("sessionId") == page.session)


def bytes_until(page, start, ms):
    """The bytes received over the wire, headers included, from start until ms later: a
    response finished by then with all its bytes, one still arriving with those it had."""
    until = start + ms / 1000
    finished, arriving = {}, {}
    for e in page.browser.events:
        if e.get("sessionId") != page.session or e["params"].get("timestamp", 1e18) > until:
            continue
        request = e["params"].get("requestId")
        if e.get("method") == "Network.loadingFinished":
            finished[request] = e["params"]["encodedDataLength"]
        elif e.get("method") == "Network.dataReceived":
            arriving[request] = arriving.get(request, 0) + e["params"]["encodedDataLength"]
        elif e.get("method") == "Network.responseReceived":
            arriving[request] = arriving.get(request, 0) + e["params"]["response"].get("encodedDataLength", 0)
    return sum(finished.values()) + sum(n for r, n in arriving.items() if r not in finished)


def phone_run(site, figures):
    browser = Browser()
    try:
        page = phone_page(browser)
        start = navigate(page, site.url)
        first = page.eval(FIRST_FRAME, 120)
        figures["bytes before the first view"].append(bytes_until(page, start, first))
        figures["first view (ms)"].append(first)
        figures["the board takes a tap (ms)"].append(page.eval(TAKEN_OVER, 120))
        figures["reader's DOM, after the take-over (ms)"].append(page.eval(ACCESS_BUILT, 120))
        page.settle()
        # The tap: the new-game button deals (the rules close and the board shows).
        page.tap(*page.layout().css(50, 710))
        page.wait("document.getElementById('rules-place').getAttribute('display') === 'none'", 60)
        # A later visit, from the offline cache.
        page.wait("navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true)", 120)
        page.wait("caches.keys().then((k) => k.length === 1)", 120)
        time.sleep(1)
        navigate(page, site.url)
        figures["later visit, first view (ms)"].append(page.eval(FIRST_FRAME, 120))
        page.eval(TAKEN_OVER, 120)
    finally:
        browser.close()


def desktop_first_frame(site):
    browser = Browser()
    try:
        page = browser.page(*DESKTOP)
        page.goto(site.url)
        return page.eval(FIRST_FRAME, 60), page.eval(TAKEN_OVER, 60)
    finally:
        browser.close()


def desktop_game(site, figures):
    """A whole game, clicking every covered field; each click's repaint is timed in the page,
    from the release's event time to the end of the game's paint, by hooks the benchmark adds."""
    browser = Browser()
    try:
        page = browser.page(*DESKTOP)
        page.goto(site.url)
        page.wait_game()
        page.eval("""(() => {
            const paint = Module._zaf_paint;
            Module._zaf_paint = (...area) => { paint(...area); window.benchPainted = performance.now(); };
            document.getElementById('screen').addEventListener('pointerup', (e) => { window.benchInput = e.timeStamp; });
        })()""")
        page.click(*page.layout().css(50, 710))
        page.settle()
        layout = page.layout()
        covered = sorted(looks(squares(page.screenshot(), layout))[0])
        clicks = []
        for n, i in enumerate(covered):
            if n % 8 == 0 and page.window():
                break
            page.click(*layout.field(i // ROWS + 1, i % ROWS + 1))
            if n < 60:
                page.eval("new Promise(r => setTimeout(r, 20))")
                clicks.append(page.eval("window.benchPainted - window.benchInput"))
        figures["click to repaint (ms)"].append(statistics.median(clicks))
        page.wait("document.body.dataset.window", 10)
        page.key("Enter", text="\r")
        time.sleep(0.5)
        page.send("HeapProfiler.collectGarbage")
        figures["JavaScript heap (MB)"].append(page.send("Runtime.getHeapUsage")["usedSize"] / 2**20)
        figures["WebAssembly memory (MB)"].append(page.eval("Module.HEAPU8.length") / 2**20)
    finally:
        browser.close()


def sizes(folder):
    def both(name):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        return len(data), len(gzip.compress(data, compresslevel=6, mtime=0))
    whole = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(folder) for f in fs)
    return {"game.wasm": both("game.wasm"), "index.html": both("index.html"), "whole site": (whole, None)}


def report(title, figures, runs):
    print(title)
    for k, v in figures.items():
        if v:
            print(f"  {k:38} {statistics.median(v):10.1f}   (runs: {', '.join(f'{x:.1f}' for x in v)})")


def main():
    site_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "build", "web", "site")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    before_dir = sys.argv[3] if len(sys.argv) > 3 else None
    site = Site(site_dir, compressed=True)
    before = Site(before_dir, compressed=True) if before_dir else None
    phone = {k: [] for k in ("bytes before the first view", "first view (ms)", "the board takes a tap (ms)",
                             "reader's DOM, after the take-over (ms)", "later visit, first view (ms)")}
    desktop = {k: [] for k in ("first frame (ms)", "first frame, before (ms)", "game takes over (ms)",
                               "game takes over, before (ms)", "click to repaint (ms)", "JavaScript heap (MB)",
                               "WebAssembly memory (MB)")}
    try:
        for _ in range(runs):
            phone_run(site, phone)
            # This site and the other alternately, so that the machine's load falls on both.
            frame, game = desktop_first_frame(site)
            desktop["first frame (ms)"].append(frame)
            desktop["game takes over (ms)"].append(game)
            if before:
                frame, game = desktop_first_frame(before)
                desktop["first frame, before (ms)"].append(frame)
                desktop["game takes over, before (ms)"].append(game)
            desktop_game(site, desktop)
    finally:
        site.stop()
        if before:
            before.stop()
    report(f"phone: {PHONE[0]} x {PHONE[1]}, ratio {PHONE[2]}, touch, Fast 3G, CPU / 4; medians of {runs} fresh profiles",
           phone, runs)
    report(f"desktop: {DESKTOP[0]} x {DESKTOP[1]}, ratio {DESKTOP[2]}, unthrottled; medians of {runs}", desktop, runs)
    for name, folder in (("this site", site_dir), ("before", before_dir)):
        if folder:
            print(f"sizes, {name}: " + ", ".join(f"{k} {raw}" + (f" ({packed} gzip)" if packed else "")
                                                for k, (raw, packed) in sizes(folder).items()))


if __name__ == "__main__":
    main()
