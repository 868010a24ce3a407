"""The browser's game in headless Chromium: the site as built, served from 127.0.0.1, played
through the DevTools protocol with real mouse, touch and key events, screenshots and storage.
    web_test.py SITE SHOTS [unittest arguments, e.g. FirstVisit]"""

import os
import sys
import tempfile
import time
import unittest

from browser import (COLUMNS, OPEN_TABLE, ROWS, Browser, Layout, PartsLayout, Site, entry, looks, names_and_points,
                     same, squares)

SITE = SHOTS = None
COVERED, OBSTACLES = 376, 130


def wait_for(condition, timeout=20):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            raise AssertionError("waited in vain")
        time.sleep(0.05)


def best_hunters(page):
    """The side panel's table of the five best as the page shows it, pixel for pixel."""
    layout = page.layout()
    shot = page.screenshot()
    left, top = layout.device(38, 524)
    right, bottom = layout.device(250, 640)
    return shot.crop((left, top, right, bottom)).convert("RGB").tobytes()




class WebTest(unittest.TestCase):
    size = (1024, 768, 1)
    touch = False

    def setUp(self):
        self.site = Site(SITE)
        self.browser = Browser()
        self.page = self.open()

    def tearDown(self):
        self.browser.close()
        try:
            self.site.stop()
        except Exception:
            pass

    def open(self, table=None):
        w, h, r = self.size
        page = self.browser.page(w, h, r, mobile=self.touch, touch=self.touch)
        page.goto(self.site.url)
        page.wait_game()
        if table is not None:
            page.set_table(table)
            page.reload()
            page.wait_game()
        return page

    def shot(self, name, page=None):
        w, h, r = self.size
        return (page or self.page).screenshot(os.path.join(SHOTS, f"{w}x{h}@{r}", name))

    def press(self, page, x, y):
        """A click, or a tap on a touch screen, at CSS pixel (x, y)."""
        (page.tap if self.touch else page.click)(x, y)

    def new_game(self, page=None):
        """Starts a game; its board's squares and the indices of the covered fields."""
        page = page or self.page
        self.press(page, *page.layout().css(50, 710))
        deadline = time.time() + 10
        while True:
            page.settle()
            sq = squares(page.screenshot(), page.layout())
            covered = looks(sq)[0]
            if len(covered) == COVERED or time.time() > deadline:
                return sq, covered

    def turned(self, page, sq, i):
        """Whether field i shows another picture than in sq."""
        return not same(squares(page.screenshot(), page.layout())[i], sq[i])

    def play_to_end(self, page, sq, covered):
        """Reveals every covered field, column by column, until a small window opens."""
        layout = page.layout()
        for n, i in enumerate(sorted(covered)):
            if n % 8 == 0 and page.window():
                break
            self.press(page, *layout.field(i // ROWS + 1, i % ROWS + 1))
        page.wait("document.body.dataset.window", 10)
        page.settle()
        return page.window()


class FirstVisit(WebTest):
    def test_the_defaults_are_stored_and_the_rules_show(self):
        self.assertEqual(names_and_points(self.page.table()), [("Kalandor", p) for p in (5000, 4000, 3000, 2000, 1000)])
        shot = self.shot("first-visit.png")
        layout = self.page.layout()
        # The rules picture, mostly white, lies where the board would be.
        white = sum(shot.getpixel(layout.device(layout.field_left(x) + 16, layout.field_top(y) + 16)) == (255, 255, 255)
                    for x in range(1, COLUMNS + 1) for y in range(1, ROWS + 1))
        self.assertGreater(white, 300)


class FirstView(WebTest):
    """What a visitor sees before the game's WebAssembly has arrived, and how the game takes
    the view over."""
    WORDS = {"hu": ("Játékmenet", "Pontozás"), "en": ("How to play", "Scoring")}

    def setUp(self):
        self.site = Site(SITE)
        self.browser = None

    def first_view(self, accept, size=(1024, 768, 1), name="first-view.png"):
        """A fresh browser's page with game.wasm held back, at its first view."""
        self.browser = Browser(accept_lang=accept)
        w, h, r = size
        page = self.browser.page(w, h, r, mobile=r > 2, touch=r > 2)
        page.hold("*game.wasm*")
        page.open_first_view(self.site.url)
        self.shot(name, page)
        return page

    def test_the_rules_and_the_panel_show_before_the_game_arrives_in_both_languages(self):
        for accept, lang in (("hu-HU,hu", "hu"), ("en-GB,en", "en")):
            with self.subTest(lang=lang):
                page = self.first_view(accept, name=f"first-view-{lang}.png")
                self.assertFalse(page.eval("typeof Module === 'object' && Module.calledRun === true"))
                self.assertEqual(page.eval("document.documentElement.lang"), lang)
                # The rules are text, in the visitor's language, over the board's place.
                text = page.eval("document.getElementById('rules-place').textContent")
                for word in self.WORDS[lang]:
                    self.assertIn(word, text)
                self.assertIsNone(page.eval("document.getElementById('rules-place').getAttribute('display')"))
                # The panel's table as a first run makes it.
                self.assertEqual(page.eval("[...document.querySelectorAll('#first-view text')]"
                                           ".filter(t => t.textContent === 'Kalandor').length"), 5)
                self.browser.close()
                self.browser = None

    def test_the_first_view_is_laid_out_as_the_game_lays_it_out_on_a_phone_either_way_and_a_large_screen(self):
        for size in ((412, 915, 2.625), (844, 390, 3), (1920, 1080, 2)):
            with self.subTest(size=size):
                self.size = size
                page = self.first_view("hu-HU,hu", size)
                frame = page.eval("(() => { const r = document.querySelector('#rules-place .rules-frame')"
                                  ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
                before = page.screenshot()
                page.release()
                page.wait_game()
                page.settle()
                after = self.shot("taken-over.png", page)
                # The rules' frame lay where the game shows its rules picture: on a phone, the
                # board's part.
                layout = page.layout()
                self.assertEqual(isinstance(layout, PartsLayout), size[2] > 2)
                x, y = layout.css(296, 8)
                right, bottom = layout.css(296 + 718, 8 + 750)
                for got, want in zip(frame, (x, y, right - x, bottom - y)):
                    self.assertAlmostEqual(got, want, delta=1)
                # The side panel stays where the first view drew it.
                l, t = (round(v * size[2]) for v in layout.css(9, 9))
                r, b = (round(v * size[2]) for v in layout.css(9 + 280, 9 + 753))
                box = (l + 2, t + 2, r - 2, b - 2)
                pixels = list(zip(before.crop(box).getdata(), after.crop(box).getdata()))
                changed = sum(1 for p, q in pixels if max(abs(i - j) for i, j in zip(p, q)) > 40)
                self.assertLess(changed / len(pixels), 0.05, "the panel moved at the take-over")
                self.browser.close()
                self.browser = None

    def test_the_game_takes_the_view_over_where_it_stands_and_plays(self):
        page = self.first_view("hu-HU,hu")
        before = page.screenshot()
        page.release()
        page.wait_game()
        after = self.shot("taken-over.png", page)
        self.assertEqual(page.eval("document.getElementById('first-view')"), None)
        # The same view: the panel and the rules stay where they were (the page's menu button
        # is all that comes).
        changed = sum(1 for a, b in zip(before.getdata(), after.getdata()) if max(abs(x - y) for x, y in zip(a, b)) > 40)
        self.assertLess(changed, 1000)
        # The rules' own button closes them, and the new-game button deals: a click works.
        self.press(page, *page.layout().css(108, 710))
        page.wait("document.getElementById('rules-place').getAttribute('display') === 'none'", 10)
        sq, covered = self.new_game(page)
        self.assertEqual(len(covered), COVERED)

    def test_a_later_visit_shows_the_table_as_the_last_visit_left_it(self):
        self.browser = Browser()
        page = self.browser.page(1024, 768, 1)
        page.goto(self.site.url)
        page.wait_game()
        page.set_table(OPEN_TABLE[:32] + entry("Zsófi", 7777) + OPEN_TABLE[64:])
        page.reload()
        page.wait_game()
        # The offline cache would hand the game over at once: this visit goes to the network.
        page.eval("navigator.serviceWorker.getRegistrations().then((r) => Promise.all(r.map((w) => w.unregister())))")
        page.hold("*game.wasm*")
        page.open_first_view(self.site.url)
        self.shot("later-visit.png", page)
        names = page.eval("[...document.querySelectorAll('#first-view text')].map(t => t.textContent)")
        self.assertIn("Zsófi", names)
        self.assertIn("7777", names)
        # The board, not the rules, as the game will show it.
        self.assertEqual(page.eval("document.getElementById('rules-place').getAttribute('display')"), "none")
        self.assertGreater(page.eval("document.querySelectorAll('#first-view image').length"), 500)

    def tearDown(self):
        if self.browser:
            self.browser.close()
        self.site.stop()


class Play(WebTest):
    def test_a_whole_game_to_the_summary_keeps_the_record(self):
        page = self.open(OPEN_TABLE)
        sq, covered = self.new_game(page)
        self.shot("new-game.png", page)
        groups = looks(sq)
        self.assertEqual(len(covered), COVERED)
        # 130 obstacles in two looks: every other field is covered.
        self.assertEqual(len(groups), 3)
        self.assertEqual(len(groups[1]) + len(groups[2]), OBSTACLES)

        # A click turns a field.
        first = min(covered)
        self.press(page, *page.layout().field(first // ROWS + 1, first % ROWS + 1))
        page.settle()
        self.assertTrue(self.turned(page, sq, first))

        self.assertEqual(self.play_to_end(page, sq, covered), "name", "the game ended without a record")
        self.shot("name-window.png", page)
        self.assertTrue(page.eval("document.activeElement === document.getElementById('name')"))
        page.type("Zsófi")
        page.settle()
        self.shot("name-typed.png", page)
        self.press(page, *page.layout().small(400, 300, 200, 248))  # its OK button
        page.wait("document.body.dataset.window === 'summary'", 10)
        page.settle()
        self.shot("summary-window.png", page)

        # The record, saved before the summary opened, in Windows-1250.
        data = page.table()
        self.assertEqual(len(data), 160)
        self.assertIn(b"\x05Zs\xf3fi", data)
        self.assertIn("Zsófi", [n for n, _ in names_and_points(data)])
        # Once a record is kept, the page has asked the browser to keep its storage, and
        # remembers the answer rather than ask at every record.
        page.wait("['granted', 'refused'].includes(localStorage.getItem('zafirella/persisted'))", 10)

        # Reload: the table is still there, and the summary's OK goes back to the board.
        page.reload()
        page.wait_game()
        self.assertEqual(page.table(), data)
        self.shot("after-reload.png", page)

    def test_a_name_being_typed_is_kept_when_the_tab_closes(self):
        page = self.open(OPEN_TABLE)
        sq, covered = self.new_game(page)
        self.assertEqual(self.play_to_end(page, sq, covered), "name")
        page.type("Ákos")
        page.settle()
        page.reload()
        page.wait_game()
        self.assertIn("Ákos", [n for n, _ in names_and_points(page.table())])

    def test_two_pages_saving_at_once_keep_both_records(self):
        first = self.open(OPEN_TABLE)
        second = self.browser.page(*self.size)
        second.goto(self.site.url)
        second.wait_game()
        for page, name in ((first, "Első"), (second, "Második")):
            page.send("Page.bringToFront")
            sq, covered = self.new_game(page)
            self.assertEqual(self.play_to_end(page, sq, covered), "name")
            page.type(name)
        # A third page holds the table's lock while both names go in: neither save may
        # touch the table until it is released, then each merges with the other's record.
        holder = self.browser.page(*self.size)
        holder.goto(self.site.url + "manifest.webmanifest")
        holder.eval("new Promise(granted => navigator.locks.request('zafirella/HISCORE.DAT', "
                    "() => { granted(); return new Promise(r => { window.release = r; }); }))")
        before = first.table()
        # One name goes in by Enter, the other by the window's OK button: both ways wait.
        first.send("Page.bringToFront")
        first.key("Enter", text="\r")
        second.send("Page.bringToFront")
        self.press(second, *second.layout().small(400, 300, 200, 248))
        time.sleep(1)
        self.assertEqual(first.table(), before)
        holder.eval("window.release()")
        for page in (first, second):
            page.wait("document.body.dataset.window === 'summary'", 10)
        names = [n for n, _ in names_and_points(first.table())]
        self.assertIn("Első", names)
        self.assertIn("Második", names)


    def test_a_lock_held_too_long_gives_the_error_box_and_the_record_waits(self):
        page = self.open(OPEN_TABLE)
        sq, covered = self.new_game(page)
        self.assertEqual(self.play_to_end(page, sq, covered), "name")
        page.type("Vár")
        holder = self.browser.page(*self.size)
        holder.goto(self.site.url + "manifest.webmanifest")
        holder.eval("new Promise(granted => navigator.locks.request('zafirella/HISCORE.DAT', "
                    "() => { granted(); return new Promise(r => { window.release = r; }); }))")
        page.send("Page.bringToFront")
        page.key("Enter", text="\r")
        page.wait("document.getElementById('error').classList.contains('open')", 20)
        self.assertIn("File access denied", page.eval("document.getElementById('error-text').textContent"))
        self.assertNotIn("Vár", [n for n, _ in names_and_points(page.table())])
        holder.eval("window.release()")
        page.key("Enter", text="\r")
        # The game goes on; the next save that works takes the waiting record along.
        page.wait("document.body.dataset.window === ''", 10)
        sq, covered = self.new_game(page)
        self.assertEqual(self.play_to_end(page, sq, covered), "name")
        page.type("Újra")
        page.key("Enter", text="\r")
        page.wait("document.body.dataset.window === 'summary'", 10)
        names = [n for n, _ in names_and_points(page.table())]
        self.assertIn("Vár", names)
        self.assertIn("Újra", names)


class ImportExport(WebTest):
    def export(self):
        folder = tempfile.mkdtemp(prefix="zafirella-download-")
        self.browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        self.page.click(*self.menu())
        self.page.eval("document.getElementById('export').click()")
        path = os.path.join(folder, "HISCORE.DAT")
        deadline = time.time() + 10
        while not os.path.exists(path) and time.time() < deadline:
            time.sleep(0.05)
        time.sleep(0.2)
        with open(path, "rb") as f:
            return f.read()

    def menu(self):
        return self.page.eval("(() => { const r = document.getElementById('menu-button').getBoundingClientRect();"
                              " return [r.x + r.width / 2, r.y + r.height / 2]; })()")

    def load(self, data, page=None):
        page = page or self.page
        path = os.path.join(tempfile.mkdtemp(prefix="zafirella-upload-"), "HISCORE.DAT")
        with open(path, "wb") as f:
            f.write(data)
        doc = page.send("DOM.getDocument")["root"]["nodeId"]
        node = page.send("DOM.querySelector", {"nodeId": doc, "selector": "#import-file"})["nodeId"]
        page.send("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})

    def error(self):
        return self.page.eval("document.getElementById('error').classList.contains('open') ? "
                              "document.getElementById('error-text').textContent : ''")

    def test_a_table_goes_in_and_out_byte_for_byte_and_shows_at_once(self):
        self.assertEqual(self.export(), self.page.table())
        mine = b"".join(entry(n, p, 46000.5 + p) for n, p in
                        (("Őrző Ödön", 9000), ("Šárka", 7000), ("Kalandor", 3000), ("Łucja", 200), ("", 0)))
        mine = mine[:21] + b"\x7f" + mine[22:]  # the reserved byte travels too
        before = best_hunters(self.page)
        self.page.eval("window.notReloaded = true")
        self.load(mine)
        wait_for(lambda: self.page.table() == mine)
        self.page.settle()
        self.assertEqual(self.error(), "")
        self.assertTrue(self.page.eval("window.notReloaded === true"), "the page was loaded again")
        shown = best_hunters(self.page)
        self.assertNotEqual(shown, before, "the side panel still shows the old table")
        # What a fresh page shows of the stored table, this page shows already.
        fresh = self.browser.page(*self.size)
        fresh.goto(self.site.url)
        fresh.wait_game()
        fresh.settle()
        self.assertEqual(best_hunters(fresh), shown)
        self.page.send("Page.bringToFront")
        self.shot("imported.png")
        self.assertEqual(self.export(), mine)

    def test_a_file_that_is_no_table_is_refused_with_the_stores_words(self):
        before = self.page.table()
        garbage = bytes((i * 37 + 11) % 256 for i in range(160))
        unordered = b"".join(entry("Kalandor", p) for p in (1000, 5000, 3000, 2000, 1000))
        for what, broken, said in (("empty", b"", "Read beyond end of file"),
                                   ("short", OPEN_TABLE[:100], "Read beyond end of file"),
                                   ("long", OPEN_TABLE + b"\0", "nem Zafirella-ranglista"),
                                   ("garbage", garbage, "nem Zafirella-ranglista"),
                                   ("scores out of order", unordered, "nem Zafirella-ranglista")):
            with self.subTest(what):
                self.load(broken)
                self.page.wait("document.getElementById('error').classList.contains('open')", 10)
                self.assertIn(said, self.error())
                self.page.eval("document.getElementById('error-ok').click()")
                self.page.wait("!document.getElementById('error').classList.contains('open')")
                self.assertEqual(self.page.table(), before)

    def test_a_record_saved_in_another_tab_shows_in_this_one(self):
        first = self.open(OPEN_TABLE)
        first.settle()
        before = best_hunters(first)
        second = self.browser.page(*self.size)
        second.goto(self.site.url)
        second.wait_game()
        sq, covered = self.new_game(second)
        self.assertEqual(self.play_to_end(second, sq, covered), "name")
        second.type("Másik lap")
        second.key("Enter", text="\r")
        second.wait("document.body.dataset.window === 'summary'", 10)
        self.assertIn("Másik lap", [n for n, _ in names_and_points(second.table())])
        second.key("Enter", text="\r")
        second.settle()
        theirs = best_hunters(second)
        first.send("Page.bringToFront")
        wait_for(lambda: best_hunters(first) == theirs)
        self.assertNotEqual(theirs, before)


class FullStorage(WebTest):
    def test_a_full_storage_gives_the_error_box_and_the_game_goes_on(self):
        # The page's origin with no table and no room left: the first visit cannot store one.
        self.page.eval("""(() => {
            localStorage.clear();
            let chunk = 'x'.repeat(1 << 20), i = 0;
            while (chunk.length) {
              try { localStorage.setItem('fill' + i++, chunk); } catch (e) { chunk = chunk.slice(0, chunk.length >> 1); }
            }
        })()""")
        self.page.reload()
        self.page.wait("document.getElementById('error').classList.contains('open')", 20)
        self.assertIn("Disk full", self.page.eval("document.getElementById('error-text').textContent"))
        self.shot("storage-full.png")
        self.page.key("Enter", text="\r")
        self.page.wait("!document.getElementById('error').classList.contains('open')")
        self.page.wait_game()
        sq, covered = self.new_game()
        self.assertEqual(len(covered), COVERED)
        self.page.eval("localStorage.clear()")


class Touch(WebTest):
    size = (844, 390, 3)
    touch = True

    def test_a_tap_reveals_a_field(self):
        sq, covered = self.new_game()
        self.assertEqual(len(covered), COVERED)
        first = min(covered)
        self.press(self.page, *self.page.layout().field(first // ROWS + 1, first % ROWS + 1))
        self.page.settle()
        self.assertTrue(self.turned(self.page, sq, first))
        self.shot("tapped.png")


class Phone(WebTest):
    """A phone in portrait and in landscape: the board apart from the side panel, as large as
    the screen allows, zoomed by a pinch, panned by a drag, played by taps at every zoom."""
    touch = True

    def setUp(self):
        self.site = Site(SITE)
        self.browser = Browser()

    def covered_now(self, page):
        """The covered fields, read at zoom 1 where the whole board shows."""
        return set(looks(squares(page.screenshot(), page.layout()))[0])

    def tap_turns(self, page, i):
        """Taps field i where it shows now; whether its square then shows another picture."""
        layout = page.layout()
        before = squares(page.screenshot(), layout)
        page.tap(*layout.field(i // ROWS + 1, i % ROWS + 1))
        page.settle()
        return not same(squares(page.screenshot(), layout)[i], before[i])

    def test_a_pinch_zooms_a_drag_pans_and_a_tap_reveals_at_every_zoom(self):
        for size in ((412, 915, 3), (844, 390, 3)):
            with self.subTest(size=size):
                self.size = size
                # A fresh profile: a first visit, with the rules shown.
                self.browser.close()
                self.browser = Browser()
                page = self.open()
                layout = page.layout()
                self.assertIsInstance(layout, PartsLayout)
                # The board is larger than the whole form shrunk to the screen (in landscape
                # the screen's height bounds both, and the board gains only the form's margin).
                whole = 32 * Layout(*size).scale / size[2]
                self.assertGreater(layout.field_css(), whole * (1.02 if size[0] > size[1] else 1.3))
                # The rules' text of a first visit lies on the board's place.
                frame = page.eval("(() => { const r = document.querySelector('#rules-place .rules-frame')"
                                  ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })()")
                for got, want in zip(frame, layout.board["screen"]):
                    self.assertAlmostEqual(got, want / size[2], delta=1)
                self.shot("rules.png", page)
                sq, covered = self.new_game(page)
                self.assertEqual(len(covered), COVERED)
                covered = set(covered)
                # A tap at zoom 1 reveals the field under the finger.
                first = min(covered)
                self.assertTrue(self.tap_turns(page, first))

                # Two fingers spread over the board's middle: a field grows to a fingertip's.
                l, t, r, b = layout.board["screen"]
                middle = ((l + r) / 2 / size[2], (t + b) / 2 / size[2])
                page.pinch(middle, 40, 110)
                page.settle()
                zoomed = page.layout()
                self.assertGreaterEqual(zoomed.field_css(), 40)
                self.assertGreater(zoomed.zoom, 1)
                self.shot("zoomed.png", page)

                # A drag moves the board under the finger and reveals nothing where it ends.
                start = middle
                end = (middle[0] - 120, middle[1] - 120)
                page.drag(start, end)
                page.settle()
                panned = page.layout()
                self.assertEqual(panned.zoom, zoomed.zoom)
                self.assertNotEqual((panned.board["x"], panned.board["y"]), (zoomed.board["x"], zoomed.board["y"]))
                self.shot("panned.png", page)

                # A tap on the zoomed board reveals the field under the finger.
                shown = [i for i in sorted(covered - {first}) if panned.shown(i // ROWS + 1, i % ROWS + 1)]
                self.assertTrue(shown)
                second = shown[len(shown) // 2]
                # A touch reader's finger finds the field's button where the field shows now.
                x, y = second // ROWS + 1, second % ROWS + 1
                page.wait("(() => { const b = document.querySelectorAll('#access [role=grid] button')[%d];"
                          " if (!b) return false; const r = b.getBoundingClientRect();"
                          " return Math.abs(r.left + r.width / 2 - %f) <= 2 && Math.abs(r.top + r.height / 2 - %f) <= 2; })()"
                          % ((y - 1) * COLUMNS + x - 1, *panned.field(x, y)), 10)
                self.assertTrue(self.tap_turns(page, second))

                # The keyboard's cursor driven into the corners takes the zoomed view with it.
                for keys, corner in (((("ArrowRight", COLUMNS), ("ArrowDown", ROWS)), (COLUMNS, ROWS)),
                                     ((("ArrowLeft", COLUMNS), ("ArrowUp", ROWS)), (1, 1))):
                    for key, times in keys:
                        for _ in range(times):
                            page.key(key)
                    page.settle()
                    followed = page.layout()
                    self.assertEqual(followed.zoom, zoomed.zoom)
                    self.assertTrue(followed.shown(*corner), "the cursor at %s out of sight" % (corner,))

                # Pinched back out to the whole board: only the two fields tapped were revealed.
                page.pinch(middle, 300, 30)
                page.settle()
                self.assertEqual(page.layout().zoom, 1)
                # Read until a whole frame shows: the board's repaint after the pinch may be
                # caught half way, while a stray reveal would never go.
                deadline, now = time.time() + 10, None
                while now != covered - {first, second} and time.time() < deadline:
                    page.settle()
                    now = self.covered_now(page)
                self.assertEqual(now, covered - {first, second})
                page.close()


    def test_the_name_window_fills_a_phones_screen_and_takes_a_tap(self):
        for size in ((412, 915, 3), (844, 390, 3)):
            with self.subTest(size=size):
                self.size = size
                page = self.open(OPEN_TABLE)
                sq, covered = self.new_game(page)
                # Quick taps on neighbouring fields would be double taps: the mouse plays on.
                layout = page.layout()
                for n, i in enumerate(sorted(covered)):
                    if n % 8 == 0 and page.window():
                        break
                    page.click(*layout.field(i // ROWS + 1, i % ROWS + 1))
                page.wait("document.body.dataset.window === 'name'", 10)
                page.settle()
                self.shot("name.png", page)
                # The page's menu does not lie over the window.
                left, top = layout.small(400, 300, 0, 0)
                right, bottom = layout.small(400, 300, 400, 300)
                menu = page.eval("(() => { const b = document.getElementById('menu-button'), r = b.getBoundingClientRect();"
                                 " return getComputedStyle(b).visibility === 'visible' ? [r.left, r.top, r.right, r.bottom] : null; })()")
                self.assertFalse(menu and menu[0] < right and menu[2] > left and menu[1] < bottom and menu[3] > top,
                                 "the menu at %s over the window" % (menu,))
                # The window nearly fills the screen: its name box (369 of its 400 form pixels)
                # is far wider than at the whole form's scale.
                width = page.eval("document.getElementById('name').getBoundingClientRect().width")
                scale = min(size[0] * 0.95 / 400, size[1] * 0.95 / 300)
                self.assertGreater(width, 0.9 * 369 * scale)
                self.assertGreater(width, 1.5 * 369 * Layout(*size).scale / size[2])
                page.type("Ujj")
                page.tap(*layout.small(400, 300, 200, 248))
                page.wait("document.body.dataset.window === 'summary'", 10)
                self.assertIn("Ujj", [n for n, _ in names_and_points(page.table())])
                page.close()


class Keyboard(WebTest):
    def test_f2_deals_the_arrows_move_and_space_reveals(self):
        page = self.page
        page.key("F2")
        deadline = time.time() + 10
        while True:
            page.settle()
            sq = squares(page.screenshot(), page.layout())
            covered = looks(sq)[0]
            if len(covered) == COVERED or time.time() > deadline:
                break
        self.assertEqual(len(covered), COVERED)
        first = min(covered)
        x, y = first // ROWS + 1, first % ROWS + 1
        # The cursor starts in the middle, at (11, 12).
        for _ in range(abs(x - 11)):
            page.key("ArrowRight" if x > 11 else "ArrowLeft")
        for _ in range(abs(y - 12)):
            page.key("ArrowDown" if y > 12 else "ArrowUp")
        page.key(" ", "Space")
        page.settle()
        self.assertTrue(self.turned(page, sq, first))
        self.shot("keys.png")


class FullScreen(WebTest):
    def test_f11_enters_the_full_screen_again_after_the_browser_left_it(self):
        page = self.page
        full = "document.fullscreenElement !== null"
        page.key("F11")
        page.wait(full, 10)
        # The browser leaves it by itself, as its own Escape does.
        page.eval("document.exitFullscreen()")
        page.wait("document.fullscreenElement === null", 10)
        page.settle()
        page.key("F11")
        page.wait(full, 10)
        page.key("F11")
        page.wait("document.fullscreenElement === null", 10)


def looks_apart(shot, other, layout):
    """The fields whose squares differ in any detail (a second arrow head is too small for
    same()), column by column."""
    apart = []
    for i in range(COLUMNS * ROWS):
        box = layout.square(i // ROWS + 1, i % ROWS + 1)
        a, b = shot.crop(box).getdata(), other.crop(box).getdata()
        if sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 60) > 8:
            apart.append(i)
    return apart


class ColourSafe(WebTest):
    def far_hints_on_a_board(self, page):
        """A new game with the covered fields of the first columns revealed: the board's
        picture with its near and far hints."""
        sq, covered = self.new_game(page)
        layout = page.layout()
        for i in sorted(covered)[:60]:
            if page.window():
                break
            self.press(page, *layout.field(i // ROWS + 1, i % ROWS + 1))
        page.settle()
        return page.screenshot()

    def test_the_menu_switches_the_far_hints_look_and_the_page_keeps_it(self):
        page = self.open(OPEN_TABLE)
        before = self.far_hints_on_a_board(page)
        page.eval("document.getElementById('colour-safe').click()")
        page.settle()
        changed = looks_apart(before, self.shot("colour-safe.png", page), page.layout())
        # The far hints, and only they, look otherwise; the rest of the board stays.
        self.assertGreater(len(changed), 0)
        self.assertLess(len(changed), 60)
        self.assertEqual(page.eval("document.getElementById('colour-safe').getAttribute('aria-checked')"), "true")
        page.reload()
        page.wait_game()
        self.assertEqual(page.eval("document.getElementById('colour-safe').getAttribute('aria-checked')"), "true")
        again = self.far_hints_on_a_board(page)
        page.eval("document.getElementById('colour-safe').click()")
        page.settle()
        self.assertGreater(len(looks_apart(again, page.screenshot(), page.layout())), 0)


class Sizes(WebTest):
    def test_the_board_fits_every_screen(self):
        for size in ((1024, 768, 1), (1920, 1080, 2), (844, 390, 3)):
            with self.subTest(size=size):
                self.size = size
                page = self.open(OPEN_TABLE)
                sq, covered = self.new_game(page)
                self.shot("board.png", page)
                self.assertEqual(len(covered), COVERED)
                page.close()


class Accents(WebTest):
    NAMES = ("Ödön", "Éva", "Ű", "ŐŰÁÉ", "Kalandor")

    def test_the_accents_over_capitals_in_the_table_show_whole(self):
        table = b"".join(entry(n, 9000 - 1000 * i) for i, n in enumerate(self.NAMES))
        for ratio in (1, 2, 3):
            with self.subTest(ratio=ratio):
                self.size = (1024, 768, ratio)
                page = self.open(table)
                shot = self.shot("accents.png", page)
                layout = page.layout()
                tops = []
                for row in range(5):
                    # The name's label: 40, 528 + 24 row, 150 x 13; its text is cut at its edges.
                    l, t = layout.device(40, 528 + 24 * row)
                    r, b = layout.device(190, 541 + 24 * row)
                    ink = [y for y in range(t, b) if any(sum(shot.getpixel((x, y))) < 600 for x in range(l, r))]
                    self.assertTrue(ink, self.NAMES[row])
                    tops.append(ink[0] - t)
                # Nothing reaches the label's top edge, where a cut would end it, and every
                # accented capital stands above the plain capitals of the last row.
                self.assertGreater(min(tops), 0, tops)
                for row in range(4):
                    self.assertLess(tops[row], tops[4], (self.NAMES[row], tops))
                page.close()


class Language(WebTest):
    WORDS = {"en": ("Full screen", "Play again"), "hu": ("Teljes képernyő", "Újra játszom")}

    def test_the_page_speaks_the_language_its_address_or_its_browser_asks_for(self):
        # The browser's languages, then "?lang=" over them.
        for accept, query, lang in (("en-GB,en", "", "en"), ("fi-FI,hu", "", "hu"),
                                    ("hu-HU,hu", "?lang=en", "en"), ("en-US", "?lang=hu", "hu")):
            with self.subTest(accept=accept, query=query):
                browser = Browser(accept_lang=accept)
                try:
                    page = browser.page(1024, 768, 1)
                    page.goto(self.site.url + query)
                    page.wait_game()
                    page.settle()
                    self.assertEqual(page.eval("document.documentElement.lang"), lang)
                    menu, end = self.WORDS[lang]
                    self.assertEqual(page.eval("document.getElementById('fullscreen').textContent"), menu)
                    self.assertEqual(page.eval("document.getElementById('again').textContent"), end)
                    if query:
                        self.shot(f"language-{lang}.png", page)
                finally:
                    browser.close()


class Offline(WebTest):
    def test_after_one_visit_the_page_plays_without_a_network_at_any_size(self):
        # The offline cache holds the page, the game and every picture.
        self.page.wait("navigator.serviceWorker.controller !== null", 20)
        self.page.wait("""caches.keys().then(async (k) => k.length === 1 &&
                          (await (await caches.open(k[0])).keys()).some((r) => r.url.endsWith('art/sheet.svg')))""", 30)
        self.site.stop()
        self.page.reload()
        self.page.wait_game()
        sq, covered = self.new_game()
        self.assertEqual(len(covered), COVERED)
        self.shot("offline.png")
        # Another size and ratio than the first visit's: the same few files serve it whole.
        for size in ((1920, 1080, 2), (844, 390, 3)):
            with self.subTest(size=size):
                self.size = size
                page = self.browser.page(*size, mobile=size[2] > 2, touch=size[2] > 2)
                page.goto(self.site.url)
                page.wait_game()
                sq, covered = self.new_game(page)
                self.assertEqual(len(covered), COVERED)
                shot = self.shot("offline.png", page)
                # The side panel whole: ink in its upper half (title, captions) and its lower
                # half (the table's frame, the buttons).
                layout = page.layout()
                for top, bottom in ((9, 384), (384, 759)):
                    l, t = layout.device(9, top)
                    r, b = layout.device(284, bottom)
                    part = shot.crop((l, t, r, b)).resize((100, 100))
                    inked = sum(1 for p in part.getdata() if sum(p) < 650)
                    self.assertGreater(inked, 500, (top, bottom))
                page.close()


if __name__ == "__main__":
    SITE, SHOTS = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
