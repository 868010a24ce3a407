"""Headless Chromium for the browser tests and benchmarks: the site served from a folder on
127.0.0.1, pages driven through the DevTools protocol (screenshots, mouse, touch, keys, the
network), and the layout of the game's board on a page of a given size."""

import base64
import gzip
import http.server
import io
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time

import websocket
from PIL import Image

# Pillow imports its file formats on the first picture opened. Done then, beside the site's
# server thread, Python's import locks can trip over each other (a KeyError from importlib);
# done here, it happens once, before any thread runs.
Image.preinit()

COLUMNS, ROWS = 22, 23


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every visit revalidates, as a host with no cache headers would be treated: the
        # warm-cache figures then measure the browser's cache, not a lucky expiry.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


class GzipHandler(QuietHandler):
    """Text, pictures' SVG and WebAssembly gzip-compressed, as ordinary static hosts send them
    to a browser that accepts it; everything else as it is."""
    COMPRESSED = (".html", ".js", ".css", ".svg", ".json", ".webmanifest", ".wasm")

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if (not path.endswith(self.COMPRESSED) or "gzip" not in self.headers.get("Accept-Encoding", "")
                or not os.path.isfile(path)):
            return super().send_head()
        modified = self.date_time_string(int(os.path.getmtime(path)))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.end_headers()
            return None
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Last-Modified", modified)
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a page that went away mid-response


class Site:
    """The site's folder served by Python's http.server, as scripts/play --web does; compressed,
    as a static host serves it."""

    def __init__(self, folder, port=0, compressed=False):
        kind = GzipHandler if compressed else QuietHandler
        handler = lambda *a, **k: kind(*a, directory=folder, **k)
        self.server = QuietServer(("127.0.0.1", port), handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        """Cuts the network: nothing answers on the port any more."""
        self.server.shutdown()
        self.server.server_close()


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no chromium (scripts/deps/web.txt)")


class Browser:
    """One headless Chromium with a fresh profile, removed when it closes. It asks pages for
    Hungarian, the game's own language, unless told otherwise."""

    def __init__(self, extra_args=(), accept_lang="hu-HU,hu"):
        self.profile = tempfile.mkdtemp(prefix="zafirella-chromium-")
        args = [chromium(), "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                "--autoplay-policy=user-gesture-required", "--enable-precise-memory-info",
                "--accept-lang=" + accept_lang, *extra_args, "about:blank"]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        time.sleep(0.05)
        with open(port_file) as f:
            port, path = f.read().split("\n")[:2]
        self.ws = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        deadline = time.time() + timeout
        while time.time() < deadline:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)
        raise TimeoutError(method)

    def page(self, width=1024, height=768, ratio=1, mobile=False, touch=False):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, width, height, ratio, mobile, touch)

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, target, session, width, height, ratio, mobile, touch):
        self.browser, self.target, self.session = browser, target, session
        self.width, self.height, self.ratio = width, height, ratio
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def goto(self, url):
        self.send("Page.navigate", {"url": url})
        self.wait("document.readyState === 'complete'")

    def hold(self, pattern):
        """Requests whose URL matches pattern (such as "*game.wasm*") wait until release()."""
        self.send("Fetch.enable", {"patterns": [{"urlPattern": pattern, "requestStage": "Request"}]})

    def release(self):
        """Lets every held request go on, and holds no more."""
        self.wait_event("Fetch.requestPaused")
        for event in [e for e in self.browser.events if e.get("method") == "Fetch.requestPaused"]:
            self.browser.events.remove(event)
            self.send("Fetch.continueRequest", {"requestId": event["params"]["requestId"]})
        self.send("Fetch.disable")

    def wait_event(self, method, timeout=30):
        """Until the browser has sent an event of that name to this page."""
        deadline = time.time() + timeout
        while not any(e.get("method") == method and e.get("sessionId") == self.session for e in self.browser.events):
            if time.time() > deadline:
                raise TimeoutError(method)
            self.send("Runtime.evaluate", {"expression": "0"})
            time.sleep(0.05)

    def open_first_view(self, url):
        """Navigates, and waits for the view the page shows before the game has arrived."""
        self.send("Page.navigate", {"url": url})
        self.wait("performance.getEntriesByName('zafirella-first-view').length > 0")
        self.settle()

    def reload(self, ignore_cache=False):
        self.send("Page.reload", {"ignoreCache": ignore_cache})
        time.sleep(0.2)
        self.wait("document.readyState === 'complete'")

    def eval(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait(self, expression, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if self.eval(expression):
                    return
            except RuntimeError:
                pass
            time.sleep(0.05)
        raise TimeoutError(expression)

    def wait_game(self, timeout=30):
        """The game runs and has taken over the first view: its own frame, every picture in
        it, is on the canvas."""
        self.wait("performance.getEntriesByName('zafirella-game').length > 0", timeout)
        self.settle()

    def settle(self):
        """Every event handed to the game so far has been handled and painted."""
        self.eval("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")

    def screenshot(self, keep_as=None):
        data = base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])
        if keep_as:
            os.makedirs(os.path.dirname(keep_as), exist_ok=True)
            with open(keep_as, "wb") as f:
                f.write(data)
        return Image.open(io.BytesIO(data)).convert("RGB")

    def click(self, x, y):
        """A left click at CSS pixel (x, y)."""
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "buttons": 1 if kind == "mousePressed" else 0, "clickCount": 1})

    def tap(self, x, y):
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def key(self, key, code=None, text=None):
        params = {"key": key, "code": code or key, "windowsVirtualKeyCode": {"Enter": 13, "Escape": 27, " ": 32}.get(key, 0)}
        if text:
            params["text"] = text
        self.send("Input.dispatchKeyEvent", {"type": "keyDown", **params})
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", **params})

    def type(self, text):
        """Typed as an input method commits it, character by character."""
        for ch in text:
            self.send("Input.insertText", {"text": ch})

    def table(self):
        """The stored HISCORE.DAT's bytes, or None."""
        text = self.eval("localStorage.getItem('zafirella/HISCORE.DAT')")
        return None if text is None else base64.b64decode(text)

    def set_table(self, data):
        self.eval(f"localStorage.setItem('zafirella/HISCORE.DAT', '{base64.b64encode(data).decode()}')")

    def window(self):
        """The small window shown: 'name', 'summary' or ''."""
        return self.eval("document.body.dataset.window || ''")

    def layout(self):
        """Where the form lies now: as the game says once it runs and has laid the main window
        out in parts (a phone), else the whole form fitted to the page."""
        view = self.view()
        if view and len(view["parts"]) > 1:
            return PartsLayout(self.width, self.height, self.ratio, view)
        return Layout(self.width, self.height, self.ratio)

    def view(self):
        """The game's main window parts and its board's zoom (zaf_view), or None before the
        game runs."""
        text = self.eval("typeof Module === 'object' && Module.calledRun === true && Module._zaf_view"
                         " ? Module.UTF8ToString(Module._zaf_view()) : ''")
        return json.loads(text) if text else None

    def touch(self, kind, points):
        """Touch points [(x, y), ...] in CSS pixels: kind touchStart, touchMove or touchEnd."""
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def drag(self, start, end, steps=8):
        """One finger from start to end in CSS pixels."""
        (x0, y0), (x1, y1) = start, end
        self.touch("touchStart", [start])
        for i in range(1, steps + 1):
            self.touch("touchMove", [(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)])
        self.touch("touchEnd", [])

    def pinch(self, centre, start_gap, end_gap, steps=8):
        """Two fingers either side of centre (CSS pixels), from start_gap apart to end_gap."""
        x, y = centre
        at = lambda gap: [(x - gap / 2, y), (x + gap / 2, y)]
        self.touch("touchStart", at(start_gap))
        for i in range(1, steps + 1):
            self.touch("touchMove", at(start_gap + (end_gap - start_gap) * i / steps))
        self.touch("touchEnd", [])

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})


class Layout:
    """Where the 1024 x 768 form lies on a page, as the shell fits it: device pixels for
    screenshots, CSS pixels for input."""

    def __init__(self, width, height, ratio):
        self.ratio = ratio
        self.cw, self.ch = round(width * ratio), round(height * ratio)
        self.scale = min(self.cw / 1024, self.ch / 768)
        self.ox, self.oy = (self.cw - 1024 * self.scale) / 2, (self.ch - 768 * self.scale) / 2

    def device(self, x, y):
        return round(self.ox + x * self.scale), round(self.oy + y * self.scale)

    def css(self, x, y):
        """The CSS point over form point (x, y)."""
        return (self.ox + x * self.scale) / self.ratio, (self.oy + y * self.scale) / self.ratio

    @staticmethod
    def field_left(x):
        return 268 + 32 * x

    @staticmethod
    def field_top(y):
        return 32 * y - 17

    def square(self, x, y):
        """The device pixels of field (x, y)'s square, less a pixel at each edge."""
        l, t = self.device(self.field_left(x), self.field_top(y))
        r, b = self.device(self.field_left(x) + 32, self.field_top(y) + 32)
        return (l + 1, t + 1, r - 1, b - 1)

    def field(self, x, y):
        return self.css(self.field_left(x) + 16, self.field_top(y) + 16)

    def small(self, w, h, x, y):
        """The CSS point over (x, y) of a small window of w x h form pixels."""
        left = round((self.cw - w * self.scale) / 2)
        top = round((self.ch - h * self.scale) / 2)
        return (left + x * self.scale) / self.ratio, (top + y * self.scale) / self.ratio


class PartsLayout(Layout):
    """The main window laid out in parts on a small screen, as the game reports it (zaf_view):
    a form point maps through the part that shows it, the board's through its view now."""

    def __init__(self, width, height, ratio, view):
        super().__init__(width, height, ratio)
        self.parts = view["parts"]
        self.zoom = view["zoom"]
        self.board = next(p for p in self.parts if p["board"])

    def part(self, x, y):
        for p in sorted(self.parts, key=lambda p: not p["board"]):
            l, t, w, h = p["form"]
            if l <= x <= l + w and t <= y <= t + h:
                return p
        return next(p for p in self.parts if not p["board"])

    def device(self, x, y):
        p = self.part(x, y)
        return round(p["x"] + x * p["scale"]), round(p["y"] + y * p["scale"])

    def css(self, x, y):
        p = self.part(x, y)
        return (p["x"] + x * p["scale"]) / self.ratio, (p["y"] + y * p["scale"]) / self.ratio

    def field_css(self):
        """A field's width in CSS pixels."""
        return 32 * self.board["scale"] / self.ratio

    def shown(self, x, y):
        """Whether field (x, y)'s square lies whole on the board's place."""
        l, t, r, b = self.square(x, y)
        sl, st, sr, sb = self.board["screen"]
        return l >= sl and t >= st and r <= sr and b <= sb

    def small(self, w, h, x, y):
        """A small window on a phone takes the screen's width or height, less a twentieth."""
        s = max(self.scale, min(self.cw * 0.95 / w, self.ch * 0.95 / h))
        left = (self.cw - round(w * s)) // 2
        top = (self.ch - round(h * s)) // 2
        return (left + x * s) / self.ratio, (top + y * s) / self.ratio


def squares(shot, layout):
    """Each field's square, column by column (index (x - 1) * ROWS + y - 1), shrunk to 16 x 16:
    at a scale where a square is no whole number of pixels, one picture lands on its pixels
    a little differently from field to field."""
    out = []
    for x in range(1, COLUMNS + 1):
        for y in range(1, ROWS + 1):
            out.append(shot.crop(layout.square(x, y)).resize((16, 16), Image.BILINEAR).tobytes())
    return out


def same(a, b):
    """Whether two squares show the same picture."""
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a) < 10


def looks(sq):
    """The squares grouped by the picture they show, largest group first: lists of indices."""
    groups = []
    for i, s in enumerate(sq):
        for g in groups:
            if same(sq[g[0]], s):
                g.append(i)
                break
        else:
            groups.append([i])
    return sorted(groups, key=len, reverse=True)


def entry(name, points, stamp=45000.0):
    """A 32-byte entry of HISCORE.DAT; name in Windows-1250."""
    raw = name.encode("cp1250")
    return bytes([len(raw)]) + raw.ljust(20, b"\0") + b"\0" + struct.pack("<Hd", points, stamp)


def names_and_points(data):
    return [(data[i * 32 + 1:i * 32 + 1 + data[i * 32]].decode("cp1250"), struct.unpack_from("<H", data, i * 32 + 22)[0])
            for i in range(5)]


# Ranks 3 to 5 at 0 points: any positive score is a record.
OPEN_TABLE = b"".join(entry("Kalandor", 60000 if rank <= 2 else 0) for rank in range(1, 6))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
