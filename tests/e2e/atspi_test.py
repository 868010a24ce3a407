"""A whole game of the Linux program played as a screen reader plays it: through AT-SPI alone,
on an Xvfb screen of its own with a private session bus and its accessibility bus. Run it
under dbus-run-session:
    atspi_test.py PROGRAM LANGUAGE        (LANGUAGE: hu or en)
The buttons are found by their names and pressed through their actions, the board is read as
a table, covered fields are revealed through their action, the keys go in through AT-SPI's
key synthesis, the name is typed through the edit box's editable text. What the reader was
told for the first ten moves is printed."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

PROGRAM = LANGUAGE = None
ROWS, COLUMNS = 23, 22
LIMIT = 60  # seconds for any one thing to happen, on a loaded machine

WORDS = {
    "hu": dict(new_game="Új játék", exit="Kilépés", ok="Rendben", board="A sziget", covered="fedett",
               dealt="Új játék: 25 pénzeszsák rejtőzik egymás után.", rules="Játékszabály", how="Játékmenet",
               record="Új rekord!",
               prompt="Írd be a neved, kincskereső!", score="Pontszám: ", summary="Játék vége",
               in_all="Összesen: ", row3="3. {}: {} pont", name="Fülöp Ödön"),
    "en": dict(new_game="New game", exit="Exit", ok="OK", board="The island", covered="covered",
               dealt="New game: 25 money bags are hidden one after another.", rules="Rules", how="How to play",
               record="New record!",
               prompt="Enter your name, treasure hunter!", score="Score: ", summary="Game over",
               in_all="In all: ", row3="3. {}: {} points", name="Ada Lovelace"),
}


def entry(name, points, stamp=45000.0):
    """A 32-byte entry of HISCORE.DAT; name in Windows-1250."""
    raw = name.encode("cp1250")
    return bytes([len(raw)]) + raw.ljust(20, b"\0") + b"\0" + struct.pack("<Hd", points, stamp)


def names_and_points(data):
    return [(data[i * 32 + 1:i * 32 + 1 + data[i * 32]].decode("cp1250"), struct.unpack_from("<H", data, i * 32 + 22)[0])
            for i in range(len(data) // 32)]


# The keys a player walks the board with, as X keysyms.
KEYSYMS = {"Left": 0xFF51, "Up": 0xFF52, "Right": 0xFF53, "Down": 0xFF54, "space": 0x20, "F1": 0xFFBE}

# Ranks 3 to 5 at 0 points: any positive score is a record.
OPEN_TABLE = b"".join(entry("Kalandor", 60000 if rank <= 2 else 0) for rank in range(1, 6))


def pump():
    """Hands the events that have come to the listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(condition, what, limit=LIMIT):
    """Polls condition, the events handed on in between, until it gives something."""
    deadline = time.monotonic() + limit
    while True:
        pump()
        try:
            found = condition()
        except GLib.Error as gone:
            # The tree changes while it is read: a node listed a moment ago may be gone by the
            # time it is asked. That is the change being waited for, still under way.
            found, last = None, gone
        else:
            last = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError("waited in vain for " + what + ("" if last is None else " (last: %s)" % last.message))
        time.sleep(0.02)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def states(node):
    return set(node.get_state_set().get_states())


def child(node, role, name=None, prefix=None):
    for c in children(node):
        if c.get_role() == role and (name is None or c.get_name() == name) and \
                (prefix is None or c.get_name().startswith(prefix)):
            return c
    return None


def action(node, name):
    """Does the node's action of that name; false when it has none."""
    for i in range(node.get_n_actions()):
        if node.get_action_name(i) == name:
            return node.do_action(i)
    return False


class Session:
    """Xvfb on a display of its own, the accessibility bus on this session bus switched on as a
    screen reader switches it on, and the game started in a folder of its own."""

    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                     pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            self.display = ":" + pipe.readline().strip()
        os.environ["DISPLAY"] = self.display
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        # The accessibility bus and its registry are started by this bus: they must know the
        # display, or the registry cannot synthesise keys.
        bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "UpdateActivationEnvironment", GLib.Variant("(a{ss})", ({"DISPLAY": self.display},)),
                      None, Gio.DBusCallFlags.NONE, -1, None)
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, -1, None)
        self.folder = tempfile.mkdtemp(prefix="zaf-atspi-")
        self.game = None

    def start(self, *args):
        env = dict(os.environ, LC_ALL="C.UTF-8", XDG_CACHE_HOME=os.path.join(self.folder, "cache"))
        for name in ("LANGUAGE", "LC_MESSAGES", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            env.pop(name, None)
        self.game = subprocess.Popen([PROGRAM, *args], cwd=self.folder, env=env)

    def table(self):
        try:
            with open(os.path.join(self.folder, "HISCORE.DAT"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def close(self):
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class Reader:
    """What a screen reader is told: the focus, the names that change, what is shown."""

    def __init__(self):
        self.heard = []  # (kind, role, name)
        self.listener = Atspi.EventListener.new(self.hear)
        for kind in ("focus:", "object:property-change:accessible-name", "object:state-changed:showing",
                     "object:children-changed"):
            self.listener.register(kind)

    def hear(self, event):
        try:
            self.heard.append((event.type, event.source.get_role(), event.source.get_name(), event.detail1))
        except GLib.Error:
            pass  # the source went before it could be read

    def since(self, mark, kind, role=None):
        return [(r, n) for k, r, n, d in self.heard[mark:] if k.startswith(kind) and (role is None or r == role)
                and not (kind == "object:state-changed:showing" and not d)]


class PlayedByEar(unittest.TestCase):
    def setUp(self):
        # The action's get_name, which replaces get_action_name, is hidden behind the
        # accessible's own.
        warnings.filterwarnings("ignore", "Atspi.Action.get_action_name is deprecated")
        self.words = WORDS[LANGUAGE]
        self.session = Session()
        self.addCleanup(self.session.close)
        self.reader = Reader()
        with open(os.path.join(self.session.folder, "HISCORE.DAT"), "wb") as f:
            f.write(OPEN_TABLE)
        self.session.start("--lang", LANGUAGE)
        desktop = Atspi.get_desktop(0)
        self.app = wait_for(lambda: next((a for a in children(desktop) if a and a.get_name() == "zafirella"), None),
                            "the game on the accessibility bus")
        # Every name is read afresh, as the game says it now.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.main = wait_for(lambda: child(self.app, Atspi.Role.FRAME), "the main window")

    def shown(self, role, name):
        return next((w for w in children(self.app) if w.get_role() == role and w.get_name() == name
                     and Atspi.StateType.SHOWING in states(w)), None)

    def dialog_shown(self):
        return next((w for w in children(self.app) if w.get_role() == Atspi.Role.DIALOG
                     and Atspi.StateType.SHOWING in states(w)), None)

    def said_since(self, mark):
        return [n for r, n in self.reader.since(mark, "object:state-changed:showing", Atspi.Role.NOTIFICATION)]

    def cell(self, board, x, y):
        return Atspi.Table.get_accessible_at(board, y - 1, x - 1)

    def cells(self, board):
        """The fields row by row."""
        return [self.cell(board, x, y) for y in range(1, ROWS + 1) for x in range(1, COLUMNS + 1)]

    def covered(self, node):
        return node.get_name().endswith(", " + self.words["covered"])

    def key(self, name):
        Atspi.generate_keyboard_event(KEYSYMS[name], None, Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)

    def test_a_whole_game(self):
        w = self.words
        # A new game, by the button's name and its action: it is said, and the board is a
        # table of covered fields named by their places.
        new_game = wait_for(lambda: child(self.main, Atspi.Role.PUSH_BUTTON, w["new_game"]), "the new-game button")
        mark = len(self.reader.heard)
        self.assertTrue(action(new_game, "Press"))
        wait_for(lambda: any(s.startswith(w["dealt"]) for s in self.said_since(mark)), "the new game said")
        board = wait_for(lambda: child(self.main, Atspi.Role.TABLE, w["board"]), "the board")
        self.assertEqual((Atspi.Table.get_n_rows(board), Atspi.Table.get_n_columns(board)), (ROWS, COLUMNS))
        # The obstacles lie open from the start; every other field is covered.
        wait_for(lambda: sum(map(self.covered, self.cells(board))) == 376, "a covered board")
        self.assertEqual(self.cell(board, 1, 1).get_role(), Atspi.Role.TABLE_CELL)

        # The reader's focus is the keyboard's cursor: the keys move it field by field to the
        # nearest covered one, Space reveals it, and what it was is said. Ten moves, as heard.
        x, y = 11, 12  # the cursor starts in the middle
        heard = []
        for move in range(10):
            fields = self.cells(board)
            tx, ty = min(((i % COLUMNS + 1, i // COLUMNS + 1) for i, f in enumerate(fields) if self.covered(f)),
                         key=lambda p: abs(p[0] - x) + abs(p[1] - y))
            keys, focus = [], ["(stays)"]
            place = "%s%d, " % (chr(ord("A") + tx - 1), ty)
            while (x, y) != (tx, ty):
                key, dx, dy = ("Right", 1, 0) if tx > x else ("Left", -1, 0) if tx < x else \
                    ("Down", 0, 1) if ty > y else ("Up", 0, -1)
                x, y = x + dx, y + dy
                mark = len(self.reader.heard)
                self.key(key)
                at = "%s%d, " % (chr(ord("A") + x - 1), y)
                focus = wait_for(lambda: [n for r, n in self.reader.since(mark, "focus:") if n.startswith(at)],
                                 "the focus on " + at)
                keys.append(key)
            self.assertIn(Atspi.StateType.FOCUSED, states(self.cell(board, x, y)))
            mark = len(self.reader.heard)
            self.key("space")
            said = wait_for(lambda: self.said_since(mark), "what the reveal of %s did" % place)
            name = wait_for(lambda: not self.covered(self.cell(board, x, y)) and self.cell(board, x, y).get_name(),
                            place + " revealed")
            heard.append("%s: focus %r, said %r, now %r" % (", ".join(keys + ["Space"]), focus[-1], said[-1], name))
        print("\n".join(["Heard, move by move:"] + heard), flush=True)

        # F1 lays the rules over the board: the reader is told the board went and the rules,
        # headings and paragraphs, came; F1 again brings the board back.
        mark = len(self.reader.heard)
        self.key("F1")
        rules = wait_for(lambda: not child(self.main, Atspi.Role.TABLE) and child(self.main, Atspi.Role.DOCUMENT_FRAME, w["rules"]),
                         "the rules over the board")
        self.assertIsNotNone(child(rules, Atspi.Role.HEADING, w["how"]))
        wait_for(lambda: len(self.reader.since(mark, "object:children-changed")) >= 2, "the board gone, the rules come")
        self.key("F1")
        board = wait_for(lambda: child(self.main, Atspi.Role.TABLE, w["board"]), "the board back")
        self.assertTrue(self.cell(board, x, y).get_name().startswith(place))

        # A field takes the focus from the reader, and the keyboard's cursor follows it.
        far = self.cell(board, 1, 23)
        mark = len(self.reader.heard)
        self.assertTrue(far.grab_focus())
        wait_for(lambda: any(n.startswith("A23, ") for r, n in self.reader.since(mark, "focus:")), "the focus on A23")

        # Every covered field revealed through its action, row by row, until the game ends.
        revealed = 0
        for y in range(1, ROWS + 1):
            for x in range(1, COLUMNS + 1):
                if self.dialog_shown():
                    break
                field = self.cell(board, x, y)
                if not action(field, "Press"):
                    continue
                revealed += 1
                wait_for(lambda: not self.covered(field) or self.dialog_shown(), "a reveal through the reader")
        self.assertGreater(revealed, 0)

        # The name window: its box, named by its prompt, has the keyboard and takes the name
        # through its editable text; what no name may hold is refused as a typed key is.
        record = wait_for(lambda: self.shown(Atspi.Role.DIALOG, w["record"]), "the name window")
        box = wait_for(lambda: child(record, Atspi.Role.TEXT, w["prompt"]), "the name box")
        wait_for(lambda: Atspi.StateType.FOCUSED in states(box), "the name box's focus")
        self.assertIn(Atspi.StateType.EDITABLE, states(box))
        self.assertTrue(box.set_text_contents(w["name"]))
        self.assertEqual(box.get_text(0, -1), w["name"])
        for at, text in ((0, "\u2603"), (3, "x" * 20)):  # a character Windows-1250 lacks; too long a name
            box.insert_text(at, text, len(text))
            self.assertEqual(box.get_text(0, -1), w["name"], "inserted " + text)
        score = int(child(record, Atspi.Role.LABEL, prefix=w["score"]).get_name()[len(w["score"]):])
        self.assertGreater(score, 0)

        # The main window takes nothing from the reader while the name window is over it.
        mark = len(self.reader.heard)
        action(new_game, "Press")
        pump()
        self.assertEqual([s for s in self.said_since(mark) if s.startswith(w["dealt"])], [])
        self.assertIsNotNone(self.shown(Atspi.Role.DIALOG, w["record"]))

        self.assertTrue(action(child(record, Atspi.Role.PUSH_BUTTON, w["ok"]), "Press"))

        # The summary: its rows read, its OK button has the focus and closes it.
        summary = wait_for(lambda: self.shown(Atspi.Role.DIALOG, w["summary"]), "the summary")
        self.assertEqual(child(summary, Atspi.Role.LABEL, prefix=w["in_all"]).get_name(), w["in_all"] + str(score))
        ok = child(summary, Atspi.Role.PUSH_BUTTON, w["ok"])
        wait_for(lambda: Atspi.StateType.FOCUSED in states(ok), "the summary's OK button focused")
        self.assertTrue(action(ok, "Press"))
        wait_for(lambda: not self.dialog_shown(), "the summary closed")

        # The record is in the table on disk and in the main window's table.
        wait_for(lambda: names_and_points(self.session.table())[2] == (w["name"], score), "the record on disk")
        self.assertEqual(names_and_points(self.session.table())[3:], [("Kalandor", 0), ("Kalandor", 0)])
        wait_for(lambda: child(self.main, Atspi.Role.LABEL, w["row3"].format(w["name"], score)), "the record shown")

        # The exit button ends the game.
        self.assertTrue(action(child(self.main, Atspi.Role.PUSH_BUTTON, w["exit"]), "Press"))
        self.assertEqual(self.session.game.wait(LIMIT), 0)


if __name__ == "__main__":
    PROGRAM, LANGUAGE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
