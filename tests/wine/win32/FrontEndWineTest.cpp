// The Win32 front end in this process under Wine, on an X server: the mouse on a scaled
// window and its margins, a double click, the name box's keyboard and paste, plain text, the
// error box, the small windows over a disabled main window, the hand cursor, the clock's
// timer, F11, and the windows as a screen reader reads and works them through MSAA. The
// program's pictures and cues are linked into this test as they are into the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Catalogue.h"
#include "Desktop.h"
#include "GdiPainter.h"
#include "HiscoreRec.h"
#include "MemoryFiles.h"
#include "Msaa.h"
#include "NameEdits.h"
#include "Program.h"
#include "RecordingScreen.h"
#include "Shell.h"
#include "Text.h"
#include "Win32FrontEnd.h"

namespace zaf::ui::win32 {
namespace {

using namespace std::chrono_literals;

// Lets the windows handle what waits for them: paints, posted messages, timers.
void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

template <class F>
bool PumpUntil(F ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump();
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A message box of this thread that is on the screen, or nullptr.
HWND OpenBox() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND w, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        ::GetClassNameW(w, name, 16);
        if (std::wstring(name) != L"#32770" || !::IsWindowVisible(w)) return TRUE;
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// While it lives, answers every message box that this thread opens, from a timer that runs
// inside the box's own loop: what the box said is kept, and its OK pressed.
class BoxAnswerer {
 public:
  struct Box {
    std::wstring caption, text;
    HWND owner = nullptr;
  };
  BoxAnswerer() {
    current_ = this;
    timer_ = ::SetTimer(nullptr, 0, 20, &BoxAnswerer::Tick);
  }
  ~BoxAnswerer() {
    ::KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  std::vector<Box> boxes;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = OpenBox();
    if (current_ == nullptr || box == nullptr || current_->answered_.count(box) != 0) return;
    current_->answered_.insert(box);
    Box seen;
    wchar_t text[256] = {};
    ::GetWindowTextW(box, text, 256);
    seen.caption = text;
    ::GetDlgItemTextW(box, 0xFFFF, text, 256);  // the message's static text
    seen.text = text;
    seen.owner = ::GetWindow(box, GW_OWNER);
    current_->boxes.push_back(seen);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  static inline BoxAnswerer* current_ = nullptr;
  UINT_PTR timer_ = 0;
  std::set<HWND> answered_;
};

class FrontEndTest : public testing::Test {
 protected:
  void SetUp() override {
    // A table of the five defaults: no first run, so the board is not under the rules.
    std::vector<unsigned char> bytes;
    for (int rank = 1; rank <= 5; ++rank) {
      const zaf::THiscoreRec rec = zaf::DefaultEntry(rank, 45000.0);
      const auto* p = reinterpret_cast<const unsigned char*>(&rec);
      bytes.insert(bytes.end(), p, p + sizeof rec);
    }
    files.files["HISCORE.DAT"] = bytes;
  }
  void TearDown() override { stop(); }

  // The windows as the program makes them; the main one with that client area at the
  // screen's top-left corner, or filling the screen.
  void start(std::optional<RECT> client = RECT{0, 0, 1024, 768},
             std::unique_ptr<zaf::desktop::Display> display = zaf::desktop::RefusingDisplay()) {
    stop();
    fe = std::make_unique<Win32FrontEnd>(::GetModuleHandleW(nullptr));
    program = std::make_unique<Program>(*fe, std::move(display), files, random);
    fe->start(*program);
    // As the player or a window manager would place it.
    if (client) {
      ::SetWindowLongPtrW(main(), GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_SYSMENU);
      ::SetWindowPos(main(), HWND_TOP, client->left, client->top, client->right - client->left,
                     client->bottom - client->top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
    Pump();
  }
  void stop() {
    fe.reset();  // the windows first: they refer to the forms
    program.reset();
    Pump();
  }

  MainWindow& form() { return program->main(); }
  HWND main() { return fe->mainWindow().handle(); }
  HWND handle(const Form& f) { return fe->window(f)->handle(); }

  // A press and a release of the left button on a pixel of a window.
  static void click(HWND w, int x, int y) {
    ::SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // A click on a point of the main window's form.
  void clickForm(double x, double y) {
    const Fit& s = fe->mainWindow().fit();
    click(main(), s.x(x), s.y(y));
  }
  void newGame(std::uint64_t seed) {
    random.Seed(seed);
    clickForm(50, 710);
  }
  // The one field that a click disarmed, or (0, 0).
  std::pair<int, int> disarmed() {
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y)
        if (!form().state().field(x, y).armed) return {x, y};
    return {0, 0};
  }

  zaf::MemoryFiles files;
  zaf::Random random;
  std::unique_ptr<Win32FrontEnd> fe;
  std::unique_ptr<Program> program;
};

// The window pixel goes to the window layer's fit: at 800 x 600 pixel (484, 234) is form
// point (620.2, 300.2), the first pixel of field (11, 9), and (483, 234) still (10, 9).
TEST_F(FrontEndTest, AScaledWindowPassesThePixelThroughTheFit) {
  start(RECT{0, 0, 800, 600});
  ASSERT_DOUBLE_EQ(fe->mainWindow().fit().scale, 800.0 / 1024.0);
  const std::pair<POINT, std::pair<int, int>> hits[] = {{{484, 234}, {11, 9}}, {{483, 234}, {10, 9}}};
  for (const auto& [pixel, field] : hits) {
    newGame(7);
    click(main(), pixel.x, pixel.y);
    EXPECT_EQ(disarmed(), field);
  }
}

// On a wide screen the form is centred; the margins beside it take no click.
TEST_F(FrontEndTest, TheMarginsOfAWideScreenTakeNoClick) {
  start(RECT{0, 0, 1200, 768});
  ASSERT_EQ(fe->mainWindow().fit().scale, 1.0);
  newGame(7);
  click(main(), 1200 - 40, 100);  // right of the form: column 22's strip would reach here
  EXPECT_EQ(disarmed(), std::make_pair(0, 0));
  click(main(), 88 + 1010, 100);  // the strip right of the board, inside the form
  EXPECT_EQ(disarmed(), std::make_pair(22, 3));
}

TEST_F(FrontEndTest, ADoubleClickOnTheNewGameButtonDealsOnce) {
  start();
  newGame(3);
  const zaf::Board first = program->session().game().board();
  random.Seed(4);
  // As the system sends it: a press and a release, then a press that is a double click.
  const LPARAM at = MAKELPARAM(50, 710);
  ::SendMessageW(main(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(main(), WM_LBUTTONUP, 0, at);
  ::SendMessageW(main(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  ::SendMessageW(main(), WM_LBUTTONUP, 0, at);
  zaf::Random once(4);
  zaf::RecordingScreen screen;
  zaf::THiscoreTable table{};
  zaf::Game expected(screen, once, table);
  expected.newGame();
  EXPECT_EQ(program->session().game().board().FieldCode, expected.board().FieldCode);
  EXPECT_NE(program->session().game().board().FieldCode, first.FieldCode);
}

// A key pressed and let go, as the system sends it.
void PressKey(HWND w, WPARAM key) {
  ::SendMessageW(w, WM_KEYDOWN, key, 1);
  ::SendMessageW(w, WM_KEYUP, key, LPARAM(0xC0000001));
}

void Type(HWND edit, const std::wstring& text) {
  for (wchar_t c : text) ::SendMessageW(edit, WM_CHAR, c, 1);
}

void SetClipboard(HWND owner, const std::wstring& text) {
  ASSERT_TRUE(::OpenClipboard(owner));
  ::EmptyClipboard();
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(::GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();
}

std::wstring TextOf(HWND edit) {
  wchar_t text[64] = {};
  ::GetWindowTextW(edit, text, 64);
  return text;
}

// The real box is held to the name rule's table: keys typed one by one, a paste from the
// clipboard, Backspace and Delete, from the cursor or selection each case gives; a refusal
// shows its reason under the box. Enter closes the window.
TEST_F(FrontEndTest, TheNameBoxKeepsToTheNameRule) {
  start();
  bool closed = false;
  program->name().show(1234, [&] { closed = true; });
  Pump();
  FormWindow& w = *fe->window(program->name());
  HWND edit = w.edit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(::GetFocus(), edit);
  for (const test::NameEditCase& c : test::kNameEdits) {
    SCOPED_TRACE(c.what);
    w.hideRefusal();
    ASSERT_TRUE(program->name().editChanged(c.before));
    w.showEdit({c.before, c.start, c.end});
    switch (c.action) {
      case test::NameAction::Type: Type(edit, Wide(c.input)); break;
      case test::NameAction::Paste:
        SetClipboard(main(), Wide(c.input));
        ::SendMessageW(edit, WM_PASTE, 0, 0);
        break;
      case test::NameAction::Backspace:
        ::SendMessageW(edit, WM_KEYDOWN, VK_BACK, 1);
        ::SendMessageW(edit, WM_CHAR, L'\b', 1);
        break;
      case test::NameAction::Delete: ::SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1); break;
    }
    EXPECT_EQ(program->name().name(), c.after);
    EXPECT_EQ(Utf8(TextOf(edit)), c.after);
    DWORD start = 0, end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(int(start), c.cursor);
    EXPECT_EQ(int(end), c.cursor);
    EXPECT_EQ(Utf8(w.refusalShown()), c.refused == Refusal::None ? "" : i18n::tr(RefusalText(c.refused)));
  }
  PressKey(edit, VK_RETURN);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(::IsWindowVisible(handle(program->name())));
  EXPECT_TRUE(::IsWindowEnabled(main()));
}

// The summary window goes where the window layer puts it, and the main window takes no
// input until it closes; Space closes it.
TEST_F(FrontEndTest, TheSmallWindowsAreModalAndGoWhereTheyArePut) {
  start(RECT{0, 0, 800, 600});
  program->summary().show(zaf::Totals{});
  Pump();
  HWND summary = handle(program->summary());
  ASSERT_TRUE(::IsWindowVisible(summary));
  EXPECT_FALSE(::IsWindowEnabled(main()));
  RECT r{};
  ::GetWindowRect(summary, &r);
  const PixelRect at = SmallWindow(program->summary().desc().width, program->summary().desc().height, fe->mainClient(), fe->desk());
  EXPECT_EQ((PixelRect{r.left, r.top, r.right, r.bottom}), at);
  EXPECT_EQ(at.width(), int(std::lround(399 * 800.0 / 1024)));

  PressKey(summary, VK_SPACE);
  EXPECT_FALSE(::IsWindowVisible(summary));
  EXPECT_TRUE(::IsWindowEnabled(main()));
}

// Windows sends a held key again and again with bit 30 set: Enter held on the name window
// closes it, and its repeats do not close the summary that follows.
TEST_F(FrontEndTest, AHeldKeyActsOnce) {
  start();
  program->name().show(1, [this] { program->summary().show(zaf::Totals{}); });
  Pump();
  ::SendMessageW(fe->window(program->name())->edit(), WM_KEYDOWN, VK_RETURN, 1);
  HWND summary = handle(program->summary());
  ASSERT_TRUE(::IsWindowVisible(summary));
  for (int i = 0; i < 3; ++i) ::SendMessageW(summary, WM_KEYDOWN, VK_RETURN, LPARAM(0x40000001));
  EXPECT_TRUE(::IsWindowVisible(summary));
  ::SendMessageW(summary, WM_KEYUP, VK_RETURN, LPARAM(0xC0000001));
  PressKey(summary, VK_RETURN);
  EXPECT_FALSE(::IsWindowVisible(summary));
}

// Where a text is drawn, "&" is a character, never the mark of a mnemonic.
TEST(GdiPainterTest, TextIsDrawnAsPlainText) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, 200, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  Pictures pictures(::GetModuleHandleW(nullptr));
  Fonts fonts;
  const FormDesc desc{"Test", "", 200, 40, {255, 255, 255}, {}, {}};
  GdiPainter painter(dc, Fit{}, desc, pictures, fonts);
  const FontDesc font{Face::Arial, 20, false, false, {0, 0, 0}};
  // The inked columns of a text drawn from the left.
  const auto inked = [&](const char* text) {
    painter.fillRect({0, 0, 200, 40}, {255, 255, 255});
    painter.drawText({0, 0, 200, 40}, text, font, Align::Left);
    ::GdiFlush();
    int right = 0;
    const auto* px = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x)
        if ((px[y * 200 + x] & 0xFFFFFF) != 0xFFFFFF) right = std::max(right, x + 1);
    return right;
  };
  const int ab = inked("ab"), withAmpersand = inked("a&b");
  EXPECT_GT(withAmpersand, ab + 5) << "the & was read as a mnemonic";
  EXPECT_EQ(painter.textWidth("a&b", font), painter.textWidth("ab", font) + painter.textWidth("&", font));
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

// The box opens once the event in hand is done, over the window the player is in: caption
// "Zafirella", the message as the window layer gives it.
TEST_F(FrontEndTest, TheErrorBoxWaitsForTheEventInHand) {
  start();
  program->report("A HISCORE.DAT nem olvasható.");
  EXPECT_EQ(OpenBox(), nullptr) << "the box opened inside the call";
  BoxAnswerer answer;
  EXPECT_TRUE(PumpUntil([&] { return !answer.boxes.empty(); }, 10s));
  ASSERT_EQ(answer.boxes.size(), 1u);
  EXPECT_EQ(answer.boxes[0].caption, L"Zafirella");
  EXPECT_EQ(answer.boxes[0].text, L"A HISCORE.DAT nem olvashat\u00f3.");
  EXPECT_EQ(answer.boxes[0].owner, main());
  EXPECT_TRUE(PumpUntil([] { return OpenBox() == nullptr; }, 5s));
}

// A display whose icon save fails, as when the shell's process cannot be opened.
class RefusedIcons final : public zaf::desktop::Display {
 public:
  void SaveDesktopIcons() override { throw zaf::desktop::SystemError("System Error.  Code: 5.\nAccess is denied."); }
  void RestoreDesktopIcons() override {}
  zaf::desktop::Mode RecordMode() override { return {}; }
  zaf::desktop::ModeChange SetDisplayMode(std::uint32_t, std::uint32_t, std::uint32_t) override {
    return zaf::desktop::ModeChange::Failed;
  }
};

// Start-up stopped at the icon save: the design's bordered window, and the error box once
// it is on the screen; otherwise the main window fills the screen, with the program's icon.
TEST_F(FrontEndTest, TheMainWindowFillsTheScreenUnlessTheIconSaveFailed) {
  start(std::nullopt);
  EXPECT_TRUE(fe->fullScreen());
  EXPECT_NE(::GetClassLongPtrW(main(), GCLP_HICON), 0) << "no program icon";

  BoxAnswerer answer;
  start(std::nullopt, std::make_unique<RefusedIcons>());
  EXPECT_TRUE(PumpUntil([&] { return !answer.boxes.empty(); }, 10s));
  ASSERT_EQ(answer.boxes.size(), 1u);
  EXPECT_EQ(answer.boxes[0].text, L"System Error.  Code: 5.\nAccess is denied.");
  EXPECT_FALSE(fe->fullScreen());
  EXPECT_NE(::GetWindowLongPtrW(main(), GWL_STYLE) & WS_CAPTION, 0);
  RECT client{};
  ::GetClientRect(main(), &client);
  EXPECT_EQ(client.right, 1014);
  EXPECT_EQ(client.bottom, 674);
}

// The buttons show the hand; the panel around them does not.
TEST_F(FrontEndTest, TheButtonsShowTheHand) {
  start();
  const auto cursorAt = [&](int x, int y) {
    ::SetCursorPos(x, y);
    Pump();
    ::SendMessageW(main(), WM_SETCURSOR, reinterpret_cast<WPARAM>(main()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
  };
  EXPECT_EQ(cursorAt(235, 711), ::LoadCursorW(nullptr, IDC_HAND));  // exit
  EXPECT_EQ(cursorAt(150, 600), ::LoadCursorW(nullptr, IDC_ARROW));  // the high-score box
}

// The game clock: a dealt game's treasure value drains through the main window's
// timer.
TEST_F(FrontEndTest, TheClockTicksThroughTheMainWindowsTimer) {
  start();
  newGame(5);
  EXPECT_TRUE(PumpUntil([&] { return program->session().game().totals().ClockTicks > 0; }, 5s));
}

// F11: from the full screen to an ordinary window with a border, and back to the whole screen.
TEST_F(FrontEndTest, F11TogglesTheFullScreen) {
  start(std::nullopt);
  ASSERT_TRUE(fe->fullScreen());
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  RECT client{};
  ::GetClientRect(main(), &client);
  EXPECT_EQ(client.right, screenWidth);
  EXPECT_EQ(client.bottom, screenHeight);

  PressKey(main(), VK_F11);
  EXPECT_FALSE(fe->fullScreen());
  EXPECT_NE(::GetWindowLongPtrW(main(), GWL_STYLE) & WS_CAPTION, 0);
  ::GetClientRect(main(), &client);
  EXPECT_LT(client.right, screenWidth);

  PressKey(main(), VK_F11);
  EXPECT_TRUE(fe->fullScreen());
  EXPECT_EQ(::GetWindowLongPtrW(main(), GWL_STYLE) & WS_CAPTION, 0);
  ::GetClientRect(main(), &client);
  EXPECT_EQ(client.right, screenWidth);
  EXPECT_EQ(client.bottom, screenHeight);
}

// ---- the windows as a screen reader has them ----

using wine::Acc;

LONG ExpectedRole(const AccessNode& node, bool dialog) {
  switch (node.role) {
    case Role::Window: return dialog ? ROLE_SYSTEM_DIALOG : ROLE_SYSTEM_CLIENT;
    case Role::Button: return ROLE_SYSTEM_PUSHBUTTON;
    case Role::Toggle: return ROLE_SYSTEM_CHECKBUTTON;
    case Role::Text:
    case Role::Heading: return ROLE_SYSTEM_STATICTEXT;
    case Role::Grid: return ROLE_SYSTEM_TABLE;
    case Role::Cell: return ROLE_SYSTEM_CELL;
    case Role::EditBox: return ROLE_SYSTEM_TEXT;
    case Role::Document: return ROLE_SYSTEM_DOCUMENT;
  }
  return -1;
}

// The object and every one below it against the window layer's description: the same
// names, roles, values, checks and actions, child by child. What the window said follows the
// description's children as alerts.
void ExpectTree(const Acc& acc, const AccessNode& node, bool dialog, const std::string& path) {
  const std::string here = path + "/" + node.name;
  EXPECT_EQ(Utf8(wine::Name(acc)), node.name) << here;
  EXPECT_EQ(wine::RoleName(wine::Role(acc)), wine::RoleName(ExpectedRole(node, dialog))) << here;
  if (node.role == Role::EditBox) {
    EXPECT_EQ(Utf8(wine::Value(acc)), node.value) << here;
  }
  EXPECT_EQ((wine::State(acc) & STATE_SYSTEM_CHECKED) != 0, node.checked) << here;
  EXPECT_EQ(!wine::DefaultAction(acc).empty(), node.activatable) << here;
  const std::vector<Acc> children = wine::Children(acc);
  ASSERT_GE(children.size(), node.children.size()) << here;
  for (std::size_t i = 0; i < node.children.size(); ++i) ExpectTree(children[i], node.children[i], dialog, here);
  for (std::size_t i = node.children.size(); i < children.size(); ++i)
    EXPECT_EQ(wine::RoleName(wine::Role(children[i])), "alert") << here << " child " << i;
}

class ReaderTest : public FrontEndTest {
 protected:
  Acc field(const Acc& root, int x, int y) {
    const Acc grid = wine::Find(root, ROLE_SYSTEM_TABLE, L"");
    const std::vector<Acc> cells = wine::Children(grid);
    const std::size_t at = static_cast<std::size_t>((y - 1) * zaf::kColumns + (x - 1));
    return at < cells.size() ? cells[at] : Acc{};
  }
  // A covered field of the dealt game, the first by rows.
  std::pair<int, int> covered() {
    for (int y = 1; y <= zaf::kRows; ++y)
      for (int x = 1; x <= zaf::kColumns; ++x)
        if (form().state().field(x, y).picture == 0) return {x, y};
    return {0, 0};
  }
  // The first event of that kind for that object of window that has come, waited for.
  std::optional<wine::WinEvent> heard(wine::EventLog& log, DWORD event, HWND window, LONG child) {
    std::optional<wine::WinEvent> found;
    PumpUntil(
        [&] {
          for (const wine::WinEvent& e : log.events)
            if (e.event == event && e.window == window && e.object == OBJID_CLIENT && e.child == child) found = e;
          return found.has_value();
        },
        10s);
    return found;
  }

  wine::ComThread com_;
};

// Each window reads as its description: before a game, during one, under the rules, and the
// two small windows.
TEST_F(ReaderTest, EveryWindowReadsAsItsDescription) {
  start();
  const auto check = [&](const char* when, Form& f) {
    SCOPED_TRACE(when);
    Pump();
    const Acc root = wine::Client(handle(f));
    ASSERT_TRUE(root) << "no object for the window";
    ExpectTree(root, f.describe(), &f != &form(), "");
  };
  check("before the first game", form());
  newGame(7);
  check("a game dealt", form());
  PressKey(main(), VK_F1);
  check("the rules shown", form());
  PressKey(main(), VK_F1);
  program->summary().show(zaf::Totals{});
  check("the summary", program->summary());
  PressKey(handle(program->summary()), VK_SPACE);
  program->name().show(1234, [] {});
  check("the name window", program->name());
}

// A field is where it is drawn on a scaled window: its place on the screen, the field a
// point hits, and its neighbours on the grid.
TEST_F(ReaderTest, AFieldIsWhereItIsDrawn) {
  start(RECT{0, 0, 800, 600});
  newGame(7);
  const Acc root = wine::Client(main());
  ASSERT_TRUE(root);
  const Acc cell = field(root, 11, 9);
  ASSERT_TRUE(cell);
  EXPECT_EQ(Utf8(wine::Name(cell)).substr(0, 4), "K9, ");
  LONG left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(cell.object->accLocation(&left, &top, &width, &height, wine::ChildId(cell.child)), S_OK);
  const PixelRect drawn = fe->mainWindow().fit().edges({FieldLeft(11), FieldTop(9), 32, 32});
  POINT corner{drawn.left, drawn.top};
  ::ClientToScreen(main(), &corner);
  EXPECT_EQ((PixelRect{left, top, left + width, top + height}),
            (PixelRect{corner.x, corner.y, corner.x + drawn.width(), corner.y + drawn.height()}));

  VARIANT hit;
  ::VariantInit(&hit);
  ASSERT_EQ(root.object->accHitTest(left + width / 2, top + height / 2, &hit), S_OK);
  EXPECT_EQ(wine::Name(wine::FromVariant(root, hit)), wine::Name(cell));

  const std::pair<LONG, const char*> steps[] = {
      {NAVDIR_RIGHT, "L9, "}, {NAVDIR_LEFT, "J9, "}, {NAVDIR_UP, "K8, "}, {NAVDIR_DOWN, "K10, "}};
  for (const auto& [direction, place] : steps) {
    VARIANT to;
    ::VariantInit(&to);
    ASSERT_EQ(cell.object->accNavigate(direction, wine::ChildId(cell.child), &to), S_OK) << place;
    EXPECT_EQ(Utf8(wine::Name(wine::FromVariant(cell, to))).substr(0, std::strlen(place)), place);
  }
  const Acc corner22 = field(root, 22, 1);
  VARIANT none;
  ::VariantInit(&none);
  EXPECT_EQ(corner22.object->accNavigate(NAVDIR_RIGHT, wine::ChildId(CHILDID_SELF), &none), S_FALSE);
}

// A covered field's default action reveals it, as Space does on it; the reader hears what it
// did as an alert, the field's new name as a name change, and its focus goes there.
TEST_F(ReaderTest, AFieldsDefaultActionRevealsItAndTheReaderHearsWhatItDid) {
  start();
  newGame(7);
  wine::EventLog log(::GetCurrentProcessId());
  ASSERT_TRUE(log.hooked());
  const Acc root = wine::Client(main());
  ASSERT_TRUE(root);
  const auto [x, y] = covered();
  ASSERT_NE(x, 0);
  const Acc cell = field(root, x, y);
  ASSERT_TRUE(cell);
  EXPECT_EQ(Utf8(wine::DefaultAction(cell)), i18n::tr("Felfordítás"));
  EXPECT_NE(wine::State(cell) & STATE_SYSTEM_FOCUSABLE, 0);

  ASSERT_EQ(wine::Act(cell), S_OK);
  const int picture = form().state().field(x, y).picture;
  ASSERT_NE(picture, 0) << "not revealed";
  EXPECT_EQ(std::make_pair(form().state().cursorX, form().state().cursorY), std::make_pair(x, y));
  EXPECT_EQ(Utf8(wine::Name(cell)), FieldPlace(x, y) + ", " + FieldContent(picture));
  EXPECT_EQ(wine::Act(cell), DISP_E_MEMBERNOTFOUND) << "a revealed field has nothing more to do";

  const LONG child = EventChild(kFieldNode + zaf::FieldIndex(x, y));
  const auto renamed = heard(log, EVENT_OBJECT_NAMECHANGE, main(), child);
  ASSERT_TRUE(renamed) << "no name change for the field";
  EXPECT_EQ(wine::Name(wine::FromEvent(main(), OBJID_CLIENT, child)), wine::Name(cell));
  ASSERT_EQ(::GetFocus(), main());
  EXPECT_TRUE(heard(log, EVENT_OBJECT_FOCUS, main(), child)) << "no focus event";

  // The alert names what the field held; a reader that asks for an earlier one still reads it.
  std::vector<wine::WinEvent> alerts;
  ASSERT_TRUE(PumpUntil(
      [&] {
        alerts.clear();
        for (const wine::WinEvent& e : log.events)
          if (e.event == EVENT_SYSTEM_ALERT && e.window == main()) alerts.push_back(e);
        return !alerts.empty();
      },
      10s));
  const Acc said = wine::FromEvent(main(), alerts.back().object, alerts.back().child);
  EXPECT_EQ(wine::RoleName(wine::Role(said)), "alert");
  EXPECT_NE(Utf8(wine::Name(said)).find(FieldContent(picture)), std::string::npos) << Utf8(wine::Name(said));
  PressKey(main(), VK_F2);  // a new game: said after the reveal
  EXPECT_NE(Utf8(wine::Name(wine::FromEvent(main(), alerts.back().object, alerts.back().child))).find(FieldContent(picture)),
            std::string::npos);
}

// The name window's box is the real EDIT, named by the prompt, its text put in by the name
// rule; while it is up the main window takes no action, as it takes no click.
TEST_F(ReaderTest, TheNameBoxIsTheRealEditNamedByThePrompt) {
  start();
  bool closed = false;
  program->name().show(1234, [&] { closed = true; });
  Pump();
  HWND window = handle(program->name());
  const Acc root = wine::Client(window);
  ASSERT_TRUE(root);
  EXPECT_EQ(wine::RoleName(wine::Role(root)), "dialog");
  const Acc box = wine::Find(root, ROLE_SYSTEM_TEXT, L"");
  ASSERT_TRUE(box);
  const std::string prompt = program->name().control(NameControl::Prompt).text;
  EXPECT_EQ(Utf8(wine::Name(box)), prompt);
  HWND boxWindow = nullptr;
  ASSERT_EQ(::WindowFromAccessibleObject(box.object.Get(), &boxWindow), S_OK);
  EXPECT_EQ(boxWindow, fe->window(program->name())->edit());
  EXPECT_EQ(Utf8(wine::Name(wine::Client(boxWindow))), prompt) << "asked of the box itself";
  EXPECT_NE(wine::State(box) & STATE_SYSTEM_FOCUSED, 0);

  // Cut to what a name holds, as a paste is.
  BSTR text = ::SysAllocString(L"Kincskeres\u0151 Kata, a sziget \u00farn\u0151je");
  EXPECT_EQ(box.object->put_accValue(wine::ChildId(CHILDID_SELF), text), S_OK);
  ::SysFreeString(text);
  const std::string cut = program->name().name();
  EXPECT_EQ(cut.rfind("Kincskeres\xC5\x91 Kata", 0), 0u) << cut;
  EXPECT_EQ(Utf8(TextOf(boxWindow)), cut);
  EXPECT_EQ(Utf8(wine::Value(box)), cut);

  const Acc newGame = wine::Find(wine::Client(main()), ROLE_SYSTEM_PUSHBUTTON,
                                 Wide(i18n::tr(form().control(MainControl::NewGame).desc->tooltip)));
  ASSERT_TRUE(newGame);
  EXPECT_NE(wine::State(newGame) & STATE_SYSTEM_UNAVAILABLE, 0);
  EXPECT_EQ(wine::Act(newGame), E_FAIL);
  EXPECT_FALSE(form().state().timerOn(TimerId::GameClock)) << "a game was dealt";

  ASSERT_EQ(wine::Act(wine::Find(root, ROLE_SYSTEM_PUSHBUTTON, L"")), S_OK);
  EXPECT_TRUE(closed);
  EXPECT_EQ(program->name().name(), cut);
}

// A small window shown once a reader is about: the reader hears that its OK button has the
// keyboard, after Windows has told of the window itself.
TEST_F(ReaderTest, TheSummaryTellsThatItsOkButtonHasTheKeyboard) {
  start();
  ASSERT_TRUE(wine::Client(main()));  // a reader asks: every window is followed from now on
  wine::EventLog log(::GetCurrentProcessId());
  program->summary().show(zaf::Totals{});
  HWND summary = handle(program->summary());
  const LONG ok = EventChild(static_cast<int>(SummaryControl::Ok));
  ASSERT_TRUE(heard(log, EVENT_OBJECT_FOCUS, summary, ok)) << "no focus event for the OK button";
  const Acc button = wine::FromEvent(summary, OBJID_CLIENT, ok);
  EXPECT_EQ(wine::RoleName(wine::Role(button)), "button");
  EXPECT_NE(wine::State(button) & STATE_SYSTEM_FOCUSED, 0);
  VARIANT focus;
  ::VariantInit(&focus);
  const Acc root = wine::Client(summary);
  ASSERT_EQ(root.object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(wine::Name(wine::FromVariant(root, focus)), wine::Name(button));
}

// A reader may hold an object after its node or its window has gone: each call says the
// object is not connected, and a node that comes back (the board after the rules) answers
// again.
TEST_F(ReaderTest, AnObjectOutlivingItsNodeOrWindowIsDisconnected) {
  start();
  newGame(3);
  const Acc root = wine::Client(main());
  ASSERT_TRUE(root);
  const Acc cell = field(root, 1, 1);
  ASSERT_TRUE(cell);
  ASSERT_FALSE(wine::Name(cell).empty());
  BSTR name = nullptr;
  PressKey(main(), VK_F1);
  EXPECT_EQ(cell.object->get_accName(wine::ChildId(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
  PressKey(main(), VK_F1);
  EXPECT_EQ(Utf8(wine::Name(cell)).substr(0, 4), "A1, ");

  stop();
  EXPECT_EQ(root.object->get_accName(wine::ChildId(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(cell.object->accDoDefaultAction(wine::ChildId(CHILDID_SELF)), CO_E_OBJNOTCONNECTED);
  LONG count = 0;
  EXPECT_EQ(root.object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
}

}  // namespace
}  // namespace zaf::ui::win32
