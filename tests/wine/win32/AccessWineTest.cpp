// The Windows program whole under Wine, played from another process by a screen reader's
// means alone: MSAA's objects of its windows (AccessibleObjectFromWindow, the children, their
// names, roles and states), default actions, the events it raises and the objects they name.
// The client deals a game by the new-game button, reveals the covered fields by theirs until
// the game ends, hears an alert for every move, types a name into the name window's box
// through the box's object, closes the small windows by their OK buttons, and finds the
// record in the table on the screen and on disk; once in Hungarian, once in English. The
// first ten moves are printed as a reader hears them.
//   access_wine_tests.exe    (zafirella.exe beside it; on an X server, in a prepared prefix)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Msaa.h"
#include "Processes.h"
#include "Tables.h"

namespace zaf::wine {
namespace {

using namespace std::chrono_literals;

// Lets the events of the game's windows reach the log.
void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Pumps until ready, waking for each message that comes (an event is one), or for a look
// every 50 ms at what no message announces (a window of the other process).
template <class F>
bool PumpUntil(F ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    const auto now = std::chrono::steady_clock::now();
    if (now > end) return false;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    Pump();
  }
  return true;
}

// What the client looks for, in the game's words of each language.
struct Language {
  const char* code;
  const wchar_t* newGame;
  const wchar_t* island;
  const wchar_t* covered;  // how a covered field's name ends
  const wchar_t* fortune;  // the total's read-out, before its number
  const wchar_t* nameWindow;
  const wchar_t* prompt;
  const wchar_t* ok;
  const wchar_t* summary;
  const wchar_t* exit;
  const wchar_t* thirdRow;  // the table's third row for a record of %ls with %d points
  const wchar_t* thirdPlace;  // how the end tells of a record at rank 3
};
void PrintTo(const Language& l, std::ostream* out) { *out << l.code; }

const Language kLanguages[] = {
    {"hu", L"Új játék", L"A sziget", L", fedett", L"Összes vagyon: ", L"Új rekord!",
     L"Írd be a neved, kincskereső!", L"Rendben", L"Játék vége", L"Kilépés", L"3. %ls: %d pont", L"3. hely"},
    {"en", L"New game", L"The island", L", covered", L"Total fortune: ", L"New record!",
     L"Enter your name, treasure hunter!", L"OK", L"Game over", L"Exit", L"3. %ls: %d points", L"place 3"},
};

// The game in a process of its own, in a folder of its own with a table whose lower three
// ranks hold 0 points: any positive score is a record, at rank 3.
class Game {
 public:
  explicit Game(const char* language) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"zaf-access-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
              std::wstring(language, language + std::strlen(language));
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    const Bytes table = BytesOf(TableOf({{"Elso", 60000}, {"Masodik", 60000}, {"Harmadik", 0}, {"Negyedik", 0}, {"Otodik", 0}}));
    HANDLE file = ::CreateFileW(tablePath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, table.data(), static_cast<DWORD>(table.size()), &written, nullptr);
    ::CloseHandle(file);

    const std::wstring program = ownFolder() + L"zafirella.exe";
    process_.emplace(program, L"--window --lang " + std::wstring(language, language + 2), folder_);
  }
  ~Game() {
    process_.reset();
    ::DeleteFileW(tablePath().c_str());
    ::DeleteFileW((tablePath() + L".lock").c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  DWORD pid() const { return process_->pid(); }
  bool started() const { return process_->started(); }

  // Its visible window of that title, once it has come; nullptr when it has not in time.
  HWND window(const std::wstring& title) const {
    struct Search {
      DWORD pid;
      const std::wstring* title;
      HWND found;
    } search{process_->pid(), &title, nullptr};
    PumpUntil(
        [&] {
          ::EnumWindows(
              [](HWND w, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(w, &owner);
                wchar_t text[64] = {};
                ::GetWindowTextW(w, text, 64);
                if (owner != s->pid || !::IsWindowVisible(w) || *s->title != text) return TRUE;
                s->found = w;
                return FALSE;
              },
              reinterpret_cast<LPARAM>(&search));
          return search.found != nullptr;
        },
        30s);
    return search.found;
  }

  Bytes table() const {
    Bytes bytes(200);
    DWORD read = 0;
    HANDLE file = ::CreateFileW(tablePath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    ::CloseHandle(file);
    bytes.resize(read);
    return bytes;
  }

  // Its exit code once it has ended; STILL_ACTIVE when it has not in time.
  DWORD exitCode() const { return process_->exitCode(); }

 private:
  std::wstring tablePath() const { return folder_ + L"\\HISCORE.DAT"; }

  std::wstring folder_;
  std::optional<Started> process_;
};

// The alerts a window raised since the last call, in order, read as a reader reads them: the
// object each event names, and its name.
class Alerts {
 public:
  Alerts(EventLog& log, HWND window) : log_(log), window_(window) {}
  // The texts; with read false only as many empty ones as there were alerts, which spares
  // the calls into the game for every move but the few a test prints.
  std::vector<std::wstring> next(bool read = true) {
    std::vector<std::wstring> said;
    PumpUntil([&] { return count() > seen_; }, 10s);
    std::size_t n = 0;
    for (const WinEvent& e : log_.events) {
      if (e.event != EVENT_SYSTEM_ALERT || e.window != window_) continue;
      if (n++ < seen_) continue;
      if (!read) {
        said.emplace_back();
        continue;
      }
      const Acc alert = FromEvent(e.window, e.object, e.child);
      said.push_back(alert && Role(alert) == ROLE_SYSTEM_ALERT ? Name(alert) : L"(not an alert)");
    }
    seen_ = n;
    return said;
  }
  // The text of the last alert, read again.
  std::wstring last() const {
    for (auto e = log_.events.rbegin(); e != log_.events.rend(); ++e) {
      if (e->event != EVENT_SYSTEM_ALERT || e->window != window_) continue;
      const Acc alert = FromEvent(e->window, e->object, e->child);
      return alert ? Name(alert) : std::wstring();
    }
    return {};
  }

 private:
  std::size_t count() const {
    std::size_t n = 0;
    for (const WinEvent& e : log_.events) n += e.event == EVENT_SYSTEM_ALERT && e.window == window_;
    return n;
  }
  EventLog& log_;
  HWND window_;
  std::size_t seen_ = 0;
};

std::wstring Joined(const std::vector<std::wstring>& texts) {
  std::wstring all;
  for (const std::wstring& t : texts) all += (all.empty() ? L"" : L" | ") + t;
  return all;
}

class ReaderPlays : public testing::TestWithParam<Language> {
 protected:
  ComThread com_;
};

TEST_P(ReaderPlays, AWholeGameWithARecord) {
  const Language& lang = GetParam();
  Game game(lang.code);
  ASSERT_TRUE(game.started());
  EventLog log(game.pid());
  ASSERT_TRUE(log.hooked());
  HWND main = game.window(L"Zafirella");
  ASSERT_NE(main, nullptr) << "the main window did not come";
  Alerts alerts(log, main);

  const Acc root = Client(main);
  ASSERT_TRUE(root) << "no object for the main window";
  EXPECT_EQ(Name(root), L"Zafirella");
  const Acc newGame = Find(root, ROLE_SYSTEM_PUSHBUTTON, lang.newGame);
  ASSERT_TRUE(newGame);
  ASSERT_EQ(Act(newGame), S_OK);
  const std::wstring dealt = Joined(alerts.next());
  EXPECT_EQ(dealt.rfind(lang.newGame, 0), 0u) << Narrow(dealt);

  const Acc island = Find(root, ROLE_SYSTEM_TABLE, lang.island);
  ASSERT_TRUE(island);
  const std::vector<Acc> fields = Children(island);
  ASSERT_EQ(fields.size(), 506u);
  std::vector<Acc> covered;
  for (const Acc& field : fields) {
    const std::wstring name = Name(field);
    const std::wstring end = lang.covered;
    if (name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) covered.push_back(field);
  }
  // The obstacles lie open from the start.
  EXPECT_EQ(covered.size(), 506u - 130u);

  // Every covered field in turn, until the game ends: then the board takes no more.
  std::vector<std::string> firstMoves;
  int moves = 0;
  for (const Acc& field : covered) {
    const HRESULT done = Act(field);
    if (done != S_OK) break;
    ++moves;
    const std::vector<std::wstring> said = alerts.next(moves <= 10);
    ASSERT_FALSE(said.empty()) << "move " << moves << " said nothing";
    if (moves <= 10) firstMoves.push_back(Narrow(Name(field)) + "  ->  " + Narrow(Joined(said)));
  }
  EXPECT_GT(moves, 25);
  for (const std::string& move : firstMoves) std::printf("  %s: %s\n", lang.code, move.c_str());

  const Acc fortune = Find(root, ROLE_SYSTEM_STATICTEXT, lang.fortune);
  ASSERT_TRUE(fortune);
  const int score = std::stoi(Name(fortune).substr(std::wcslen(lang.fortune)));
  ASSERT_GT(score, 0) << "no record to enter";
  // The end, its total and the record's place, said last.
  const std::wstring end = alerts.last();
  std::printf("  %s, the end: %s\n", lang.code, Narrow(end).c_str());
  EXPECT_NE(end.find(std::to_wstring(score)), std::wstring::npos) << Narrow(end);
  EXPECT_NE(end.find(lang.thirdPlace), std::wstring::npos) << Narrow(end);
  std::fflush(stdout);

  HWND nameWindow = game.window(lang.nameWindow);
  ASSERT_NE(nameWindow, nullptr) << "no name window";
  const Acc dialog = Client(nameWindow);
  ASSERT_TRUE(dialog);
  const Acc box = Find(dialog, ROLE_SYSTEM_TEXT, L"");
  ASSERT_TRUE(box);
  EXPECT_EQ(Name(box), lang.prompt);
  EXPECT_TRUE(PumpUntil([&] { return (State(box) & STATE_SYSTEM_FOCUSED) != 0; }, 10s)) << "the box has no focus";
  BSTR typed = ::SysAllocString(L"Fülöp Anna");
  EXPECT_EQ(box.object->put_accValue(ChildId(CHILDID_SELF), typed), S_OK);
  ::SysFreeString(typed);
  EXPECT_EQ(Value(box), L"Fülöp Anna");
  ASSERT_EQ(Act(Find(dialog, ROLE_SYSTEM_PUSHBUTTON, lang.ok)), S_OK);

  HWND summaryWindow = game.window(lang.summary);
  ASSERT_NE(summaryWindow, nullptr) << "no summary";
  const Acc summary = Client(summaryWindow);
  ASSERT_TRUE(summary);
  ASSERT_EQ(Act(Find(summary, ROLE_SYSTEM_PUSHBUTTON, lang.ok)), S_OK);

  wchar_t row[64];
  std::swprintf(row, 64, lang.thirdRow, L"Fülöp Anna", score);
  EXPECT_TRUE(PumpUntil([&] { return Name(Find(root, ROLE_SYSTEM_STATICTEXT, L"3. ")) == row; }, 10s))
      << Narrow(Name(Find(root, ROLE_SYSTEM_STATICTEXT, L"3. ")));
  EXPECT_EQ(Describe(TableFrom(game.table())),
            "Elso/60000 Masodik/60000 F\xC3\xBCl\xC3\xB6p Anna/" + std::to_string(score) + " Harmadik/0 Negyedik/0");

  ASSERT_EQ(Act(Find(root, ROLE_SYSTEM_PUSHBUTTON, lang.exit)), S_OK);
  EXPECT_EQ(game.exitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(In, ReaderPlays, testing::ValuesIn(kLanguages),
                         [](const auto& p) { return std::string(p.param.code); });

}  // namespace
}  // namespace zaf::wine
