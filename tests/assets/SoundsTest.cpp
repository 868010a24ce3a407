// The eight cues: exact WAV headers and data sizes, lookup by any case, and the character of
// each sound measured from its samples: loudness over time, where its energy lies, silences.
#include <QFile>
#include <gtest/gtest.h>

#include <QtEndian>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "Art.h"

using zaf::Cue;
using zaf::art::cueWav;

namespace {
struct Wav {
  int channels = 0, rate = 0, bits = 0;
  qint64 dataBytes = 0;
  std::vector<double> mono;  // channels averaged, full scale = 1
  double seconds(double t) const { return t * rate; }
  double duration() const { return double(mono.size()) / rate; }
};

quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// A canonical 44-byte header, as the game's files have; anything else fails the test.
Wav parse(const QByteArray& b) {
  Wav w;
  EXPECT_GE(b.size(), 44);
  if (b.size() < 44) return w;
  EXPECT_EQ(b.left(4), "RIFF");
  EXPECT_EQ(u32(b, 4), quint32(b.size() - 8));
  EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32(b, 16), 16u);
  EXPECT_EQ(u16(b, 20), 1u);  // PCM
  w.channels = u16(b, 22);
  w.rate = int(u32(b, 24));
  w.bits = u16(b, 34);
  EXPECT_EQ(u16(b, 32), w.channels * w.bits / 8);           // block align
  EXPECT_EQ(u32(b, 28), quint32(w.rate * w.channels * w.bits / 8));  // byte rate
  EXPECT_EQ(b.mid(36, 4), "data");
  w.dataBytes = u32(b, 40);
  EXPECT_EQ(w.dataBytes, b.size() - 44);
  if (w.bits != 16 || w.channels < 1) return w;
  const qint64 frames = (b.size() - 44) / (2 * w.channels);
  for (qint64 f = 0; f < frames; ++f) {
    double sum = 0;
    for (int c = 0; c < w.channels; ++c)
      sum += qFromLittleEndian<qint16>(b.constData() + 44 + (f * w.channels + c) * 2);
    w.mono.push_back(sum / w.channels / 32768.0);
  }
  return w;
}

Wav load(Cue cue) { return parse(cueWav(cue)); }

QString name(Cue cue) {
  const std::string_view n = zaf::CueName(cue);
  return QString::fromLatin1(n.data(), qsizetype(n.size()));
}

double rms(const Wav& w, double from, double to) {
  const auto a = std::size_t(w.seconds(from)), b = std::min(w.mono.size(), std::size_t(w.seconds(to)));
  double s = 0;
  for (std::size_t i = a; i < b; ++i) s += w.mono[i] * w.mono[i];
  return b > a ? std::sqrt(s / double(b - a)) : 0;
}

double peak(const Wav& w, double from, double to) {
  const auto a = std::size_t(w.seconds(from)), b = std::min(w.mono.size(), std::size_t(w.seconds(to)));
  double p = 0;
  for (std::size_t i = a; i < b; ++i) p = std::max(p, std::abs(w.mono[i]));
  return p;
}

void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / double(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> z = 1;
      for (std::size_t k = 0; k < len / 2; ++k, z *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * z;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Power by frequency, summed over Hann-windowed frames of the whole sound.
struct Spectrum {
  std::vector<double> power;
  double binHz = 0;
  double centroid() const {
    double s = 0, sf = 0;
    for (std::size_t k = 0; k < power.size(); ++k) s += power[k], sf += power[k] * double(k) * binHz;
    return sf / s;
  }
  double share(double lo, double hi) const {
    double s = 0, in = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
      s += power[k];
      if (double(k) * binHz >= lo && double(k) * binHz <= hi) in += power[k];
    }
    return in / s;
  }
};

Spectrum spectrum(const Wav& w) {
  constexpr std::size_t n = 4096;
  Spectrum s;
  s.power.assign(n / 2, 0);
  s.binHz = double(w.rate) / n;
  for (std::size_t start = 0; start + n <= w.mono.size(); start += n / 2) {
    std::vector<std::complex<double>> frame(n);
    for (std::size_t i = 0; i < n; ++i)
      frame[i] = w.mono[start + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / n));
    fft(frame);
    for (std::size_t k = 0; k < n / 2; ++k) s.power[k] += std::norm(frame[k]);
  }
  return s;
}

constexpr double kSilence = 8.0 / 32768;  // below -72 dB
}  // namespace

TEST(Cues, HeadersAndSizesAreExact) {
  struct Case {
    Cue cue;
    int channels, rate, bits;
    qint64 dataBytes;
  };
  const Case cases[] = {
      {Cue::Bone, 2, 44100, 16, 123260},   {Cue::Kincs, 2, 48000, 16, 309112},
      {Cue::Kispenz, 2, 44100, 16, 60684}, {Cue::Kozeli, 2, 44100, 16, 91232},
      {Cue::NewGame, 2, 44100, 16, 237188}, {Cue::Rekord, 2, 44100, 16, 771572},
      {Cue::Tavoli, 2, 44100, 16, 61096},  {Cue::Vege, 1, 44100, 16, 155232},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.cue).toStdString());
    const Wav w = load(c.cue);
    EXPECT_EQ(w.channels, c.channels);
    EXPECT_EQ(w.rate, c.rate);
    EXPECT_EQ(w.bits, c.bits);
    EXPECT_EQ(w.dataBytes, c.dataBytes);
  }
}

// The front end plays a cue from its resource URL: the same file.
TEST(Cues, TheUrlOfACueNamesItsSound) {
  for (Cue cue : zaf::kCues) {
    QFile f(zaf::art::cueUrl(cue).toString().mid(3));  // "qrc:/..." as ":/..."
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name(cue).toStdString();
    EXPECT_EQ(f.readAll(), cueWav(cue));
  }
}

// The player cuts the last ~100 ms of a file, so every sound has ended 150 ms before its end.
TEST(Cues, EveryCueEndsInSilence) {
  for (Cue cue : zaf::kCues) {
    const Wav w = load(cue);
    SCOPED_TRACE(name(cue).toStdString());
    EXPECT_LE(peak(w, w.duration() - 0.150, w.duration()), kSilence);
    EXPECT_GT(peak(w, 0, w.duration() - 0.150), 0.3);  // and it is a sound, not silence
  }
}

TEST(Cues, RecordStartsWithAFifthOfASecondOfSilence) {
  const Wav w = load(Cue::Rekord);
  EXPECT_LE(peak(w, 0, 0.2), kSilence);
  EXPECT_GT(rms(w, 0.2, 0.4), 0.05);
  EXPECT_GT(rms(w, 4.0, 4.1), 0.0);  // sound lasts about 4 s
}

// Where each sound's energy lies: money clinks high, the near hint and the bone are low.
TEST(Cues, EnergyLiesWhereTheCharacterSays) {
  const Spectrum money = spectrum(load(Cue::Kispenz));
  EXPECT_GT(money.share(5500, 9000), 0.8);
  EXPECT_NEAR(money.centroid(), 7000, 800);
  struct Low {
    Cue cue;
    double maxCentroid;
  };
  for (const Low& c : {Low{Cue::Kozeli, 400}, Low{Cue::Bone, 500}}) {
    SCOPED_TRACE(name(c.cue).toStdString());
    const Spectrum s = spectrum(load(c.cue));
    EXPECT_LT(s.centroid(), c.maxCentroid);
    EXPECT_GT(s.share(0, 1000), 0.9);
  }
  EXPECT_GT(spectrum(load(Cue::Tavoli)).centroid(), 2 * spectrum(load(Cue::Kozeli)).centroid());
}

// Loudness over time: in each case the first window is at least twice as loud as the second.
TEST(Cues, LoudnessFollowsTheCharacter) {
  struct Case {
    Cue cue;
    const char* why;
    double a0, a1, b0, b1;
  };
  const Case cases[] = {
      {Cue::Bone, "loud in its first 0.4 s", 0.0, 0.4, 0.45, 0.55},
      {Cue::NewGame, "swells for 0.6 s", 0.5, 0.65, 0.0, 0.1},
      {Cue::NewGame, "then fades", 0.5, 0.65, 1.0, 1.15},
      {Cue::Vege, "loud at once", 0.0, 0.1, 1.45, 1.58},
      {Cue::Vege, "fades after 1.2 s", 0.9, 1.1, 1.45, 1.58},
      {Cue::Kincs, "rings at first", 0.1, 0.3, 1.2, 1.4},
      {Cue::Rekord, "fades over its last second", 2.6, 3.0, 3.9, 4.2},
      {Cue::Kozeli, "fades within half a second", 0.0, 0.1, 0.25, 0.35},
  };
  for (const Case& c : cases) {
    const Wav w = load(c.cue);
    EXPECT_GT(rms(w, c.a0, c.a1), 2 * rms(w, c.b0, c.b1)) << name(c.cue).toStdString() << ": " << c.why;
  }
  // A treasure's bell still rings after a second, dying away over 1.5 s.
  EXPECT_GT(rms(load(Cue::Kincs), 1.0, 1.2), 0.005);
}
