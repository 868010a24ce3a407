// The Win32 front end in this process under Wine, on an X server: the mouse on a scaled
// window and its margins, a double click, the name box's keyboard and paste, plain text, the
// error box, the small windows over a disabled main window, the hand cursor, the clock's
// timer and F11. The program's pictures and cues are linked into this test as they are into
// the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Desktop.h"
#include "GdiPainter.h"
#include "HiscoreRec.h"
#include "MemoryFiles.h"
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

}  // namespace
}  // namespace zaf::ui::win32
