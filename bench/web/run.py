#!/usr/bin/python3
"""The browser's figures, in headless Chromium, medians of several runs:
  - bytes the first frame needs (HTML, JavaScript, WebAssembly, the pictures it shows), on a
    first visit (the rules) and a later one (the board), at 1920 x 1080, ratio 2; the whole site
  - the first frame after navigation, served from 127.0.0.1: empty cache and warm cache
  - a click on a field to the end of its repaint, at 1920 x 1080, ratio 2
  - the JavaScript heap and the WebAssembly memory after a whole game
    bench/web/run.py [SITE] [RUNS]      (SITE: build/web/site, RUNS: 5)"""

import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
from browser import ROWS, Browser, Site, looks, squares  # noqa: E402

SIZE = (1920, 1080, 2)
OPEN_TABLE_JS = None


def first_frame(page):
    page.wait("typeof Module === 'object' && Module.zaf && Module.zaf.stats.firstFrame > 0", 60)
    return page.eval("Module.zaf.stats.firstFrame")


def bytes_until_first_frame(page, url, reload=False):
    """The bytes of the page and of every file it had received when the first frame was
    painted, from the network or from a cache alike."""
    page.reload() if reload else page.goto(url)
    first_frame(page)
    return page.eval("""(() => {
        const at = Module.zaf.stats.firstFrame;
        const files = performance.getEntriesByType('resource').filter(e => e.responseEnd <= at);
        return performance.getEntriesByType('navigation')[0].decodedBodySize +
               files.reduce((n, e) => n + e.decodedBodySize, 0);
    })()""")


def main():
    site_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "build", "web", "site")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    site = Site(site_dir)
    figures = {k: [] for k in ("bytes first visit", "bytes later visit", "first frame cold ms", "first frame warm ms",
                               "click to repaint ms", "js heap MB", "wasm memory MB")}
    try:
        for _ in range(runs):
            browser = Browser()
            try:
                page = browser.page(*SIZE)
                figures["bytes first visit"].append(bytes_until_first_frame(page, site.url))
                figures["bytes later visit"].append(bytes_until_first_frame(page, site.url, reload=True))
                page.close()
            finally:
                browser.close()

            # Cold: a fresh profile; warm: the same page visited again.
            browser = Browser()
            try:
                page = browser.page(*SIZE)
                page.goto(site.url)
                figures["first frame cold ms"].append(first_frame(page))
                page.reload()
                figures["first frame warm ms"].append(first_frame(page))
                page.settle()

                # A whole game, clicking every covered field; each click's repaint is timed
                # in the page, from the release's event time to the end of its paint.
                page.click(*page.layout().css(50, 710))
                page.settle()
                sq = squares(page.screenshot(), page.layout())
                covered = sorted(looks(sq)[0])
                layout = page.layout()
                clicks = []
                for n, i in enumerate(covered):
                    if n % 8 == 0 and page.window():
                        break
                    page.click(*layout.field(i // ROWS + 1, i % ROWS + 1))
                    if n < 60:
                        page.eval("new Promise(r => setTimeout(r, 20))")
                        clicks.append(page.eval("Module.zaf.stats.lastPaintEnd - Module.zaf.stats.lastInput"))
                figures["click to repaint ms"].append(statistics.median(clicks))
                page.wait("document.body.dataset.window", 10)
                page.key("Enter", text="\r")
                time.sleep(0.5)
                page.send("HeapProfiler.collectGarbage")
                heap = page.send("Runtime.getHeapUsage")["usedSize"]
                figures["js heap MB"].append(heap / 2**20)
                figures["wasm memory MB"].append(page.eval("Module.HEAPU8.length") / 2**20)
            finally:
                browser.close()
    finally:
        site.stop()

    whole = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(site_dir) for f in fs)
    wasm = os.path.getsize(os.path.join(site_dir, "game.wasm"))
    print(f"browser figures at {SIZE[0]} x {SIZE[1]}, ratio {SIZE[2]}; medians of {runs} runs")
    for k, v in figures.items():
        unit = "bytes" if k.startswith("bytes") else ""
        print(f"  {k:24} {statistics.median(v):10.2f} {unit}   (runs: {', '.join(f'{x:.2f}' for x in v)})")
    print(f"  {'game.wasm':24} {wasm:10d} bytes")
    print(f"  {'whole site':24} {whole:10d} bytes")


if __name__ == "__main__":
    main()
