// The cues played as the game plays them, under Wine: PlaySoundA with the lower-case name,
// this module and SND_RESOURCE | SND_ASYNC, against the upper-case Hungarian WAVE resources.
//   sound_wine_tests.exe                    Wine has no sound device; the calls still succeed
//   sound_wine_tests.exe --capture=FOLDER   Wine's one device is ALSA's file plugin, which writes
//                                           each stream it opens to a file of FOLDER in turn
//                                           (wine-sound.sh), so the streams can be compared with
//                                           the cues
#define NOMINMAX
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zaf::wine {
namespace {

constexpr DWORD kCueFlags = SND_RESOURCE | SND_ASYNC;
static_assert(kCueFlags == 0x40005);

const char* const kCues[] = {"bone", "kincs", "kispenz", "kozeli", "newgame", "rekord", "tavoli", "vege"};

std::string captureFolder;  // empty: Wine runs without a sound device

struct Wave {
  bool valid = false;
  unsigned channels = 0, rate = 0, bits = 0;
  std::string_view data;
};

std::uint32_t le(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  }
  return value;
}

// A RIFF WAVE of PCM samples: its format and its data; other chunks are passed over. A data
// chunk that claims more than the file holds (a stream cut before its header was finished)
// ends with the file.
Wave parseWave(std::string_view bytes) {
  Wave wave;
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return wave;
  bool format = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t size = std::min<std::size_t>(le(bytes, at + 4, 4), bytes.size() - at - 8);
    if (id == "fmt " && size >= 16) {
      format = le(bytes, at + 8, 2) == 1;  // PCM
      wave.channels = le(bytes, at + 10, 2);
      wave.rate = le(bytes, at + 12, 4);
      wave.bits = le(bytes, at + 22, 2);
    } else if (id == "data") {
      wave.data = bytes.substr(at + 8, size);
      wave.valid = format;
      return wave;
    }
    at += 8 + size + (size & 1);
  }
  return wave;
}

std::string_view resourceBytes(const char* name) {
  HMODULE self = ::GetModuleHandleA(nullptr);
  HRSRC found = ::FindResourceA(self, name, "WAVE");
  if (found == nullptr) return {};
  const void* bytes = ::LockResource(::LoadResource(self, found));
  return {static_cast<const char*>(bytes), ::SizeofResource(self, found)};
}

// The game's call. How long it took is printed for the record, not judged.
BOOL playCue(const char* name) {
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  const BOOL result = ::PlaySoundA(name, ::GetModuleHandleA(nullptr), kCueFlags);
  ::QueryPerformanceCounter(&end);
  const double milliseconds =
      static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
  std::printf("  PlaySoundA(\"%s\") returned %d after %.2f ms\n", name, result, milliseconds);
  return result;
}

// With SND_NOSTOP and no sound, Wine's PlaySoundA refuses while a sound of this process is
// still playing and does nothing otherwise: a probe that asks without stopping anything.
bool stillPlaying() { return !::PlaySoundA(nullptr, nullptr, SND_NOSTOP); }

// Polls every 10 ms; gives up after a minute so that a stuck player fails instead of hanging.
template <typename Condition>
bool waitFor(Condition condition) {
  for (int i = 0; i < 6000; ++i) {
    if (condition()) return true;
    ::Sleep(10);
  }
  return condition();
}

// The files the device has written so far, in the order it opened them: stream.wav, then
// stream.wav.0001 and on.
std::vector<std::string> captures() {
  std::vector<std::string> files;
  WIN32_FIND_DATAA entry;
  HANDLE search = ::FindFirstFileA((captureFolder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      files.push_back(captureFolder + "\\" + entry.cFileName);
    }
  } while (::FindNextFileA(search, &entry));
  ::FindClose(search);
  std::sort(files.begin(), files.end());
  return files;
}

void clearCaptures() {
  for (const std::string& file : captures()) ::DeleteFileA(file.c_str());
}

// Empty when the file cannot be read. The device may still be writing; a read sees what is
// there so far.
std::string readFile(const std::string& path) {
  std::string bytes;
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char chunk[65536];
  DWORD read = 0;
  while (::ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
  ::CloseHandle(file);
  return bytes;
}

bool silent(std::string_view samples) {
  return std::all_of(samples.begin(), samples.end(), [](char c) { return c == 0; });
}

void expectSameFormat(const Wave& cue, const Wave& stream) {
  ASSERT_TRUE(stream.valid) << "the device's stream is no PCM wave";
  EXPECT_EQ(stream.channels, cue.channels);
  EXPECT_EQ(stream.rate, cue.rate);
  EXPECT_EQ(stream.bits, cue.bits);
}

// How much of the cue the stream holds from its start, in order and unchanged, when the
// stream may hold stretches of silence the cue lacks: a mixer that falls behind on a loaded
// machine writes a period of silence and goes on where it was. At a byte that differs where
// the stream is silent, the silence is passed over: the cue goes on after it, or it differs.
struct Held {
  std::size_t cue = 0;     // bytes of the cue found
  std::size_t stream = 0;  // bytes of the stream they took, the silence between included
};
Held HeldInOrder(std::string_view cue, std::string_view stream) {
  Held held;
  while (held.cue < cue.size() && held.stream < stream.size()) {
    if (cue[held.cue] == stream[held.stream]) {
      ++held.cue;
      ++held.stream;
    } else if (stream[held.stream] == 0) {
      while (held.stream < stream.size() && stream[held.stream] == 0) ++held.stream;
    } else {
      break;
    }
  }
  return held;
}

// The device got the cue's samples from the first to the last, unchanged (with at most the
// silence of a mixer that fell behind between them), and after them at most the silence that
// Wine pads its last period with: no loop, no second start.
void expectWhole(const Wave& cue, const Wave& stream) {
  expectSameFormat(cue, stream);
  const Held held = HeldInOrder(cue.data, stream.data);
  EXPECT_EQ(held.cue, cue.data.size()) << "the stream leaves the cue at byte " << held.cue << " of "
                                       << cue.data.size() << " (stream: " << stream.data.size() << " bytes)";
  if (stream.data.size() > held.stream) {
    EXPECT_TRUE(silent(stream.data.substr(held.stream))) << "sound after the cue's end";
  }
}

class Cue : public testing::TestWithParam<const char*> {};

// The game passes lower-case names; the resources are stored upper-case in Hungarian, and the
// lookup that PlaySoundA makes must find them.
TEST_P(Cue, IsAHungarianWaveFoundByItsLowerCaseName) {
  const char* name = GetParam();
  HMODULE self = ::GetModuleHandleA(nullptr);
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
  ASSERT_NE(::FindResourceA(self, name, "WAVE"), nullptr);
  // The lookup by language falls back to other languages, so the languages are listed instead.
  std::vector<WORD> languages;
  ::EnumResourceLanguagesA(
      self, "WAVE", upper.c_str(),
      [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) {
        reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&languages));
  EXPECT_EQ(languages, std::vector<WORD>{1038});
  const Wave cue = parseWave(resourceBytes(name));
  EXPECT_TRUE(cue.valid);
  EXPECT_EQ(cue.bits, 16u);
  EXPECT_FALSE(cue.data.empty());
}

// Without a device the call still succeeds.
TEST_P(Cue, PlaysWithoutADevice) {
  if (!captureFolder.empty()) GTEST_SKIP() << "a device is present";
  ASSERT_EQ(::waveOutGetNumDevs(), 0u) << "Wine found a sound device; this run wants none";
  EXPECT_TRUE(playCue(GetParam()));
  EXPECT_TRUE(waitFor([] { return !stillPlaying(); })) << "the player never gave up";
}

// With a device the call returns while the cue is still playing, and the device gets the
// cue whole, in its own format.
TEST_P(Cue, ReachesTheDeviceWholeAndUnchanged) {
  if (captureFolder.empty()) GTEST_SKIP() << "no device in this run";
  ASSERT_GE(::waveOutGetNumDevs(), 1u) << "Wine found no sound device: winealsa.drv off, or no ~/.asoundrc?";
  const char* name = GetParam();
  clearCaptures();
  ASSERT_TRUE(playCue(name));
  EXPECT_TRUE(stillPlaying()) << "PlaySoundA came back only after the cue had ended";
  ASSERT_TRUE(waitFor([] { return !stillPlaying(); })) << "still playing after a minute";

  const auto files = captures();
  ASSERT_EQ(files.size(), 1u) << "one cue, one stream";
  const std::string bytes = readFile(files[0]);
  expectWhole(parseWave(resourceBytes(name)), parseWave(bytes));
}

INSTANTIATE_TEST_SUITE_P(Cues, Cue, testing::ValuesIn(kCues),
                         [](const testing::TestParamInfo<const char*>& cue) { return std::string(cue.param); });

// A cue started while another plays cuts that one off and plays from its own start. The
// record cue is the one cut, because it is the longest: it is sure to be still playing.
TEST(Cues, ANewCueCutsThePlayingOne) {
  if (captureFolder.empty()) GTEST_SKIP() << "no device in this run";
  clearCaptures();
  ASSERT_TRUE(playCue("rekord"));
  // Wait until the device has had more than the cue's opening fifth of a second of silence
  // (35 280 bytes), so that the part before the cut holds sound to compare.
  ASSERT_TRUE(waitFor([] {
    const auto files = captures();
    return !files.empty() && readFile(files[0]).size() > 65536;
  })) << "the record cue never reached the device";
  ASSERT_TRUE(playCue("kozeli"));
  ASSERT_TRUE(waitFor([] { return !stillPlaying(); })) << "still playing after a minute";

  const auto files = captures();
  ASSERT_EQ(files.size(), 2u) << "the record cue's stream, then the near cue's";
  const std::string first = readFile(files[0]), second = readFile(files[1]);
  const Wave record = parseWave(resourceBytes("rekord")), cut = parseWave(first);
  expectSameFormat(record, cut);
  const Held held = HeldInOrder(record.data, cut.data);
  EXPECT_LT(held.cue, record.data.size()) << "the record cue played to its end";
  std::printf("  the record cue reached the device with %zu of its %zu bytes\n", held.cue, record.data.size());
  EXPECT_GT(held.cue, 35280u) << "only the opening silence before the cut";
  EXPECT_TRUE(silent(cut.data.substr(held.stream))) << "the cut stream leaves the record cue at byte " << held.cue;
  expectWhole(parseWave(resourceBytes("kozeli")), parseWave(second));
}

}  // namespace
}  // namespace zaf::wine

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  constexpr std::string_view kCapture = "--capture=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kCapture.size()) == kCapture) zaf::wine::captureFolder = arg.substr(kCapture.size());
  }
  return RUN_ALL_TESTS();
}
