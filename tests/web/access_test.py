"""A whole game of the browser's game played as a screen reader plays it: in headless Chromium,
found through the DevTools protocol's Accessibility domain alone and acted on through the DOM
(a node's click, its focus), the keys going in as the reader passes them on. What the page's
live region said for the first ten moves is printed.
    access_test.py SITE LANGUAGE [unittest arguments]        (LANGUAGE: hu or en)"""

import sys
import time
import unittest

from browser import COLUMNS, OPEN_TABLE, ROWS, Browser, Layout, Site, names_and_points

SITE = LANGUAGE = None
LIMIT = 60  # seconds for any one thing to happen, on a loaded machine

WORDS = {
    "hu": dict(new_game="Új játék", exit="Kilépés", ok="Rendben", board="A sziget", covered="fedett",
               dealt="Új játék: 25 pénzeszsák rejtőzik egymás után.", rules="Játékszabály", how="Játékmenet",
               record="Új rekord!", prompt="Írd be a neved, kincskereső!", score="Pontszám: ",
               summary="Játék vége", in_all="Összesen: ", row3="3. {}: {} pont", name='Fülöp "Ödön"',
               sound="Hang be/kikapcsolása"),
    # A name with a backslash and quotes: the page reads every name the game describes as JSON.
    "en": dict(new_game="New game", exit="Exit", ok="OK", board="The island", covered="covered",
               dealt="New game: 25 money bags are hidden one after another.", rules="Rules", how="How to play",
               record="New record!", prompt="Enter your name, treasure hunter!", score="Score: ",
               summary="Game over", in_all="In all: ", row3="3. {}: {} points", name='Ada "Lovelace" \\',
               sound="Sound on/off"),
}




def wait_for(condition, what, limit=LIMIT):
    deadline = time.monotonic() + limit
    while True:
        found = condition()
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError("waited in vain for " + what)
        time.sleep(0.02)


def place(x, y):
    return "%s%d, " % (chr(ord("A") + x - 1), y)


class Reader:
    """What a reader finds on the page: the accessibility tree as Chromium gives it to a screen
    reader, and the DOM elements behind its nodes to act on."""

    def __init__(self, page):
        self.page = page
        page.send("DOM.enable")
        page.send("Accessibility.enable")

    def document(self):
        return self.page.send("DOM.getDocument", {"depth": 0})["root"]["nodeId"]

    def query(self, role=None, name=None, under=None):
        """The nodes of that role and name that a reader is shown (none ignored), under the
        node of that DOM backend id, else in the whole page."""
        params = {"backendNodeId": under} if under else {"nodeId": self.document()}
        if role:
            params["role"] = role
        if name is not None:
            params["accessibleName"] = name
        return [n for n in self.page.send("Accessibility.queryAXTree", params)["nodes"] if not n.get("ignored")]

    def one(self, role, name, under=None):
        found = self.query(role, name, under)
        return found[0] if len(found) == 1 else None

    @staticmethod
    def name(node):
        return node.get("name", {}).get("value", "")

    @staticmethod
    def prop(node, key):
        for p in node.get("properties", []):
            if p["name"] == key:
                return p["value"].get("value")
        return None

    def node(self, backend):
        """The node of that DOM element as it is now."""
        nodes = self.page.send("Accessibility.getPartialAXTree", {"backendNodeId": backend, "fetchRelatives": False})
        return nodes["nodes"][0]

    def call(self, node, body):
        """Runs body (a function of this) on the node's DOM element."""
        obj = self.page.send("DOM.resolveNode", {"backendNodeId": node["backendDOMNodeId"]})["object"]["objectId"]
        reply = self.page.send("Runtime.callFunctionOn", {"objectId": obj, "functionDeclaration": body,
                                                          "returnByValue": True})
        self.page.send("Runtime.releaseObject", {"objectId": obj})
        return reply["result"].get("value")

    def click(self, node):
        self.call(node, "function () { this.click(); }")

    def focus(self, node):
        self.page.send("DOM.focus", {"backendNodeId": node["backendDOMNodeId"]})

    def focused(self):
        """The node that has the page's focus, as the reader is told of it."""
        obj = self.page.send("Runtime.evaluate", {"expression": "document.activeElement"})["result"]["objectId"]
        nodes = self.page.send("Accessibility.getPartialAXTree", {"objectId": obj, "fetchRelatives": False})["nodes"]
        self.page.send("Runtime.releaseObject", {"objectId": obj})
        return nodes[0]

    def said(self):
        """Every line the live region holds now, oldest first."""
        region = self.page.send("Runtime.evaluate", {"expression": "document.querySelector('[aria-live=polite]"
                                                                   ":not(#name-tip)')"})["result"]["objectId"]
        live = self.page.send("Accessibility.getPartialAXTree", {"objectId": region, "fetchRelatives": False})
        self.page.send("Runtime.releaseObject", {"objectId": region})
        node = live["nodes"][0]
        assert self.prop(node, "live") == "polite", node
        return [self.name(n) for n in self.query("StaticText", under=node["backendDOMNodeId"])]


class PlayedByEar(unittest.TestCase):
    def setUp(self):
        self.words = WORDS[LANGUAGE]
        self.site = Site(SITE)
        self.addCleanup(self.site.stop)
        self.browser = Browser()
        self.addCleanup(self.browser.close)
        self.page = self.browser.page(1024, 768, 1)
        self.page.goto(self.site.url + "?lang=" + LANGUAGE)
        self.page.wait_game()
        self.page.set_table(OPEN_TABLE)
        self.page.reload()
        self.page.wait_game()
        self.reader = Reader(self.page)

    def lines(self):
        return self.reader.said()

    def said_after(self, before):
        """What the live region got since it held before; the lines it held may go as new come."""
        now = self.lines()
        for cut in range(len(before) + 1):
            if now[:len(before) - cut] == before[cut:]:
                return now[len(before) - cut:]
        return now

    def cells(self, board):
        """The fields' buttons row by row, as (x, y, node)."""
        buttons = self.reader.query("button", under=board["backendDOMNodeId"])
        self.assertEqual(len(buttons), ROWS * COLUMNS)
        return [(i % COLUMNS + 1, i // COLUMNS + 1, b) for i, b in enumerate(buttons)]

    def covered(self, node):
        return self.reader.name(node).endswith(", " + self.words["covered"])

    def dialog(self, name=None):
        return self.reader.one("dialog", name) if name else next(iter(self.reader.query("dialog")), None)

    def over_field(self, cell, layout):
        """Whether A1's element lies over its field on the canvas, for a touch reader's finger."""
        box = self.reader.call(cell, "function () { const b = this.getBoundingClientRect();"
                                     " return [b.x, b.y, b.width, b.height]; }")
        return all(abs(got - want) <= 1 for got, want in zip(box, (*layout.css(300, 15), 32 * layout.scale,
                                                                   32 * layout.scale)))

    def test_a_whole_game(self):
        w, r, page = self.words, self.reader, self.page
        self.assertEqual(page.eval("document.documentElement.lang"), LANGUAGE)

        # A new game, by the button's name, activated through its element: it is said, and the
        # board is a grid of covered fields named by their places.
        new_game = wait_for(lambda: r.one("button", w["new_game"]), "the new-game button")
        self.assertEqual(r.prop(r.one("button", w["sound"]), "pressed"), "true")
        before = self.lines()
        r.click(new_game)
        wait_for(lambda: any(s.startswith(w["dealt"]) for s in self.said_after(before)), "the new game said")
        board = wait_for(lambda: r.one("grid", w["board"]), "the board")
        self.assertEqual(len(r.query("row", under=board["backendDOMNodeId"])), ROWS)
        wait_for(lambda: sum(self.covered(b) for _, _, b in self.cells(board)) == 376, "a covered board")
        # A1 lies over its field on the canvas, for a touch reader's exploring finger.
        layout = page.layout()
        self.assertTrue(self.over_field(self.cells(board)[0][2], layout))
        # ... and lets the pointer through to the canvas.
        self.assertEqual(page.eval("document.elementFromPoint(%f, %f).id" % layout.field(1, 1)), "screen")

        # The reader's focus is the keyboard's cursor: the keys move it field by field to the
        # nearest covered one, Space reveals it, and what it was is said. Ten moves, as heard.
        x, y = 11, 12  # the cursor starts in the middle
        heard = []
        for move in range(10):
            cells = self.cells(board)
            tx, ty, _ = min(((cx, cy, c) for cx, cy, c in cells if self.covered(c)),
                            key=lambda p: abs(p[0] - x) + abs(p[1] - y))
            keys, focus = [], "(stays)"
            while (x, y) != (tx, ty):
                key, dx, dy = ("ArrowRight", 1, 0) if tx > x else ("ArrowLeft", -1, 0) if tx < x else \
                    ("ArrowDown", 0, 1) if ty > y else ("ArrowUp", 0, -1)
                x, y = x + dx, y + dy
                page.key(key)
                focus = wait_for(lambda: r.name(r.focused()).startswith(place(x, y)) and r.name(r.focused()),
                                 "the focus on " + place(x, y))
                keys.append(key)
            before = self.lines()
            page.key(" ", "Space")
            said = wait_for(lambda: self.said_after(before), "what the reveal of %s did" % place(tx, ty))
            cell = lambda: next(c for cx, cy, c in self.cells(board) if (cx, cy) == (tx, ty))
            name = wait_for(lambda: not self.covered(cell()) and r.name(cell()), place(tx, ty) + " revealed")
            heard.append("%s: focus %r, said %r, now %r" % (", ".join(keys + ["Space"]), focus, said[-1], name))
        print("\n".join(["Heard, move by move:"] + heard), flush=True)

        # F1 lays the rules over the board: the board goes and the rules, headings and
        # paragraphs, come; F1 again brings the board back.
        page.key("F1")
        rules = wait_for(lambda: not r.query("grid") and r.one("document", w["rules"]), "the rules over the board")
        self.assertIsNotNone(r.one("heading", w["how"], under=rules["backendDOMNodeId"]))
        # The rules' text that the eye reads is the same text: a reader hears it once.
        self.assertEqual(len(r.query("heading", w["how"])), 1, "the rules' headings heard twice")
        page.key("F1")
        board = wait_for(lambda: r.one("grid", w["board"]), "the board back")
        self.assertTrue(r.name(r.focused()).startswith(place(x, y)), "the focus back on the cursor's field")

        # Enter on a button of the panel that has the focus presses it (the sound goes off and
        # on again); it reveals no field.
        sound = r.one("button", w["sound"])
        r.focus(sound)
        before = self.lines()
        for pressed in ("false", "true"):
            page.key("Enter", text="\r")
            wait_for(lambda: r.prop(r.node(sound["backendDOMNodeId"]), "pressed") == pressed, "the sound " + pressed)
        self.assertEqual(self.said_after(before), [])

        # A field takes the focus from the reader, and the keyboard's cursor follows it: the
        # next key moves on from there.
        far = next(c for cx, cy, c in self.cells(board) if (cx, cy) == (1, 23))
        r.focus(far)
        page.key("ArrowRight")
        wait_for(lambda: r.name(r.focused()).startswith("B23, "), "the focus on B23")
        self.assertTrue(r.prop(r.focused(), "focused"))

        # Every covered field revealed through its element's click, row by row, until the
        # game ends.
        revealed = 0
        for cx, cy, cell in self.cells(board):
            if page.window():
                break
            if not self.covered(r.node(cell["backendDOMNodeId"])):
                continue
            r.click(cell)
            revealed, x, y = revealed + 1, cx, cy  # the cursor goes where the reader acts
            wait_for(lambda: not self.covered(r.node(cell["backendDOMNodeId"])) or page.window(),
                     "a reveal through the reader")
        self.assertGreater(revealed, 0)

        # The name window: a modal dialog whose box, the real <input> named by its prompt, has
        # the focus and takes the name as typed; what no name may hold is refused.
        record = wait_for(lambda: self.dialog(w["record"]), "the name window")
        self.assertEqual(r.prop(record, "modal"), True)
        box = wait_for(lambda: r.one("textbox", w["prompt"], under=record["backendDOMNodeId"]), "the name box")
        wait_for(lambda: r.prop(r.node(box["backendDOMNodeId"]), "focused"), "the name box's focus")
        self.assertEqual(r.name(r.focused()), w["prompt"])
        page.eval("document.getElementById('name').select()")
        page.type(w["name"] + "\u2603")  # a character Windows-1250 lacks is refused
        wait_for(lambda: r.node(box["backendDOMNodeId"]).get("value", {}).get("value") == w["name"], "the name typed")
        score_text = r.query("StaticText", under=record["backendDOMNodeId"])
        score = int(next(r.name(t) for t in score_text if r.name(t).startswith(w["score"]))[len(w["score"]):])
        self.assertGreater(score, 0)

        # The main window is inert under it: not shown to a reader, and its button, clicked
        # anyway, deals no game.
        self.assertEqual(r.query("grid"), [])
        before = self.lines()
        r.click(new_game)
        page.settle()
        self.assertFalse(any(s.startswith(w["dealt"]) for s in self.said_after(before)))
        self.assertEqual(page.window(), "name")

        r.click(r.one("button", w["ok"], under=record["backendDOMNodeId"]))

        # The summary: its rows read, its OK button has the focus and closes it.
        summary = wait_for(lambda: self.dialog(w["summary"]), "the summary")
        self.assertIsNone(self.dialog(w["record"]))
        self.assertIsNotNone(r.one("StaticText", w["in_all"] + str(score), under=summary["backendDOMNodeId"]))
        ok = wait_for(lambda: r.one("button", w["ok"], under=summary["backendDOMNodeId"]), "the summary's OK")
        wait_for(lambda: r.prop(r.node(ok["backendDOMNodeId"]), "focused"), "the summary's OK button focused")
        r.click(ok)
        wait_for(lambda: not self.dialog(), "the summary closed")
        wait_for(lambda: r.one("grid", w["board"]), "the board back")
        wait_for(lambda: r.name(r.focused()).startswith(place(x, y)), "the focus back on the cursor's field")

        # The record is in the stored table and in the main window's table.
        wait_for(lambda: names_and_points(page.table())[2] == (w["name"], score), "the record stored")
        self.assertEqual(names_and_points(page.table())[3:], [("Kalandor", 0), ("Kalandor", 0)])
        wait_for(lambda: r.one("StaticText", w["row3"].format(w["name"], score)), "the record shown")

        # A smaller page: the fields move with the board.
        page.send("Emulation.setDeviceMetricsOverride", {"width": 800, "height": 600, "deviceScaleFactor": 1,
                                                         "mobile": False})
        a1 = self.cells(r.one("grid", w["board"]))[0][2]
        wait_for(lambda: self.over_field(a1, Layout(800, 600, 1)), "A1 over its field on the smaller page")

        # The exit button ends the game, and the page holds nothing of it for a reader.
        r.click(r.one("button", w["exit"]))
        page.wait("document.getElementById('ended').classList.contains('open')", LIMIT)
        wait_for(lambda: not r.query("grid") and not r.query("button", w["new_game"]), "the game's nodes gone")


if __name__ == "__main__":
    SITE, LANGUAGE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
