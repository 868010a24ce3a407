// Our sounds: a recipe of tones and filtered noise, rendered into a RIFF/WAVE file.
#include "Synth.h"

#include <QHash>
#include <QIODevice>
#include <QDataStream>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "BuildError.h"

namespace zaf::art::tool {
namespace {
// Turns a text recipe into voices, sums them as doubles, scales the sum to 16-bit samples and puts
// a WAVE header before them. parseRecipe checks the format, the fade and the envelope times, and
// render and wavFile count on those checks, so a Recipe should come from there. render asks
// voiceSamples for one mono buffer per voice, pans it into the interleaved mix, applies the fade
// and only then measures the loudest sample.
constexpr double kTwoPi = 2 * std::numbers::pi;
// Whatever a recipe says, the last 150 ms of every cue are silent: the player that plays
// them cuts off the last ~100 ms of a file.
constexpr double kSilentTail = 0.150;
// -60 dB, where an exponential decay is taken to have ended.
const double kDecayLog = std::log(1000.0);

using Setter = std::function<void(const QString& value)>;

double number(const QString& context, const QString& key, const QString& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || !std::isfinite(d)) throw BuildError(context + ": " + key + " is not a number: " + v);
  return d;
}

std::pair<double, double> pairOf(const QString& context, const QString& key, const QString& v) {
  const QStringList p = v.split(':');
  if (p.size() != 2) throw BuildError(context + ": " + key + " wants a:b, not " + v);
  return {number(context, key, p[0]), number(context, key, p[1])};
}

// Starts at 1 because words[0] is the line's kind. Each setter runs as its key is met, so the last
// of two equal keys wins, and a key left out keeps its default. Spaces around the = split the pair
// into separate words, which throws.
void applyPairs(const QString& context, const QStringList& words,
                const QHash<QString, Setter>& setters) {
  for (qsizetype i = 1; i < words.size(); ++i) {
    const qsizetype eq = words[i].indexOf('=');
    if (eq <= 0) throw BuildError(context + ": expected key=value, not " + words[i]);
    const QString key = words[i].left(eq);
    const auto it = setters.find(key);
    if (it == setters.end()) throw BuildError(context + ": unknown key " + key);
    (*it)(words[i].mid(eq + 1));
  }
}

// A second-order filter (the usual cookbook forms); state per voice and channel-free, since
// noise is made once and panned afterwards.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  // The last two inputs and outputs; zeros mean silence before the first sample.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  enum Kind { Low, High, Band };
  Biquad(Kind kind, double f, double q, double rate) {
    const double w = kTwoPi * f / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    switch (kind) {
      case Low: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case High: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      case Band: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    // Dividing by a0 here spares operator() a division per sample. With f at a quarter of the rate
    // and q 0.5, c is 0 and a0 is 2, so Low gets 0.25, 0.5, 0.25: they add up to 1, and a constant
    // input keeps its level.
    b0 /= a0; b1 /= a0; b2 /= a0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must move first, or x1 and y1 would be lost before they reach x2 and y2.
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  }
};

// Each stage subtracts its length, so t is always the time into the current one. With attack 0.01,
// hold 0.1 and decay 0.2, t = 0.21 is 0.1 into the decay: 0.5 when linear, about 0.032 when
// exponential. decay is a parameter because each partial of a tone has its own.
double envelope(const Envelope& e, double t, double decay) {
  if (t < 0) return 0;
  if (t < e.attack) return t / e.attack;
  t -= e.attack;
  if (t < e.hold) return 1;
  t -= e.hold;
  if (t >= decay) return 0;
  return e.linear ? 1 - t / decay : std::exp(-kDecayLog * t / decay);
}

double length(const Voice& v) { return v.env.attack + v.env.hold + v.env.decay; }

// One voice into a mono buffer, from its start to its end.
std::vector<double> voiceSamples(const Voice& v, int rate) {
  const auto n = static_cast<std::size_t>(std::ceil(length(v) * rate));
  std::vector<double> out(n, 0.0);
  if (v.noise) {
    std::uint32_t s = 0x9E3779B9u;  // fixed seed: the same recipe always gives the same file
    // The filters run in series, so highpass and lowpass together leave the band between them.
    std::vector<Biquad> filters;
    if (v.highpass > 0) filters.emplace_back(Biquad::High, v.highpass, 0.707, rate);
    if (v.lowpass > 0) filters.emplace_back(Biquad::Low, v.lowpass, 0.707, rate);
    if (v.bandpass > 0) filters.emplace_back(Biquad::Band, v.bandpass, v.q, rate);
    for (std::size_t i = 0; i < n; ++i) {
      // A xorshift step, which never reaches 0 from a nonzero seed; the next line maps the 32-bit
      // state to -1 .. 1.
      s ^= s << 13; s ^= s >> 17; s ^= s << 5;
      double x = (s / 4294967295.0) * 2 - 1;
      for (Biquad& f : filters) x = f(x);
      out[i] = x * envelope(v.env, double(i) / rate, v.env.decay);
    }
    return out;
  }
  // The fundamental's frequency at each sample, shared by all partials.
  const double total = length(v);
  std::vector<double> f(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    f[i] = v.f;
    // Equal times give equal musical intervals: from 400 to 800 Hz, the halfway point is about 566
    // Hz, not 600.
    if (v.glide > 0) f[i] *= std::pow(v.glide / v.f, t / total);
    if (v.vibratoRate > 0) f[i] *= 1 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
  }
  for (const auto& [ratio, level] : v.partials) {
    // Ratio 4 with damp 0.5 halves the decay; damp 0 leaves it the same for every partial.
    const double decay = v.env.decay / std::pow(ratio, v.damp);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double t = double(i) / rate;
      if (f[i] * ratio * 2 >= rate) break;  // above Nyquist it would fold back as a false tone
      // The phase is summed step by step because f changes; computing it from t alone would bend
      // the pitch wrongly during a glide or vibrato.
      phase += kTwoPi * f[i] * ratio / rate;
      double a = level * envelope(v.env, t, decay);
      // The factor swings between 1 - amDepth and 1, so it never raises the level.
      if (v.amRate > 0) a *= 1 - v.amDepth * (0.5 + 0.5 * std::sin(kTwoPi * v.amRate * t));
      out[i] += a * std::sin(phase);
    }
  }
  return out;
}
}  // namespace

Recipe parseRecipe(const QString& text, const QString& name) {
  Recipe r;
  const QStringList lines = text.split('\n');
  for (qsizetype ln = 0; ln < lines.size(); ++ln) {
    const QString context = QStringLiteral("%1:%2").arg(name).arg(ln + 1);
    QString line = lines[ln];
    if (const qsizetype hash = line.indexOf('#'); hash >= 0) line.truncate(hash);
    const QStringList words = line.simplified().split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    const QString& kind = words[0];
    auto num = [&](double& target) {
      return [&target, context](const QString& v) { target = number(context, "value", v); };
    };
    if (kind == "format") {
      // These start at 0, so a key missing from the format line is caught by the checks after the
      // loop.
      double ch = 0, rate = 0, bits = 0, bytes = 0;
      applyPairs(context, words,
                 {{"channels", num(ch)}, {"rate", num(rate)}, {"bits", num(bits)},
                  {"bytes", num(bytes)}});
      r.channels = int(ch);
      r.rate = int(rate);
      r.bits = int(bits);
      r.dataBytes = long(bytes);
    } else if (kind == "peak") {
      applyPairs(context, words, {{"level", num(r.peak)}});
    } else if (kind == "fade") {
      applyPairs(context, words, {{"from", num(r.fadeFrom)}, {"to", num(r.fadeTo)}});
    } else if (kind == "tone" || kind == "noise") {
      Voice v;
      v.noise = kind == "noise";
      // The setters hold references into v, so v may be moved into r.voices only after applyPairs
      // has returned.
      QHash<QString, Setter> s{
          {"at", num(v.at)},           {"amp", num(v.amp)},
          {"pan", num(v.pan)},         {"attack", num(v.env.attack)},
          {"hold", num(v.env.hold)},   {"decay", num(v.env.decay)},
          {"fall", [&](const QString& x) {
             if (x != "lin" && x != "exp") throw BuildError(context + ": fall is lin or exp");
             v.env.linear = x == "lin";
           }}};
      if (v.noise) {
        s.insert({{"lowpass", num(v.lowpass)}, {"highpass", num(v.highpass)},
                  {"bandpass", num(v.bandpass)}, {"q", num(v.q)}});
      } else {
        s.insert({{"f", num(v.f)}, {"glide", num(v.glide)}, {"damp", num(v.damp)},
                  {"partials", [&](const QString& x) {
                     // Drops the default 1:1 partial, so "1:1,2:0.5" gives exactly two.
                     v.partials.clear();
                     for (const QString& p : x.split(',')) v.partials.push_back(pairOf(context, "partials", p));
                   }},
                  {"vibrato", [&](const QString& x) {
                     std::tie(v.vibratoRate, v.vibratoDepth) = pairOf(context, "vibrato", x);
                   }},
                  {"am", [&](const QString& x) {
                     std::tie(v.amRate, v.amDepth) = pairOf(context, "am", x);
                   }}});
      }
      applyPairs(context, words, s);
      if (v.env.attack <= 0 || v.env.decay <= 0 || v.env.hold < 0)
        throw BuildError(context + ": attack and decay must be above 0");
      r.voices.push_back(std::move(v));
    } else {
      throw BuildError(context + ": unknown line " + kind);
    }
  }
  if (r.channels < 1 || r.channels > 2 || r.bits != 16 || r.rate < 8000)
    throw BuildError(name + ": format wants channels=1|2 bits=16 and a rate");
  const long frame = r.channels * r.bits / 8;
  if (r.dataBytes <= 0 || r.dataBytes % frame != 0)
    throw BuildError(name + ": bytes must be a whole number of frames");
  // 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames, or 1 s, so the fade must end by
  // 0.85 s.
  const double duration = double(r.dataBytes / frame) / r.rate;
  // The defaults of -1 make a recipe without a fade line fail here.
  if (r.fadeTo < 0 || r.fadeFrom < 0 || r.fadeFrom > r.fadeTo)
    throw BuildError(name + ": a fade from=... to=... is required");
  if (r.fadeTo > duration - kSilentTail)
    throw BuildError(QStringLiteral("%1: the fade must end by %2 s, 150 ms before the end")
                         .arg(name)
                         .arg(duration - kSilentTail));
  if (r.voices.empty()) throw BuildError(name + ": no tone or noise");
  return r;
}

std::vector<qint16> render(const Recipe& r) {
  const auto frames = static_cast<std::size_t>(r.dataBytes / (r.channels * 2));
  const auto channels = static_cast<std::size_t>(r.channels);
  std::vector<double> mix(frames * channels, 0.0);
  for (const Voice& v : r.voices) {
    const std::vector<double> s = voiceSamples(v, r.rate);
    // Equal-power panning; a mono file takes the voice at full level.
    const double angle = (v.pan + 1) * std::numbers::pi / 4;
    // Pan 0 gives both sides about 0.707, and the squares of the two gains add up to 1 at any
    // angle.
    const double gain[2] = {channels == 1 ? 1.0 : std::cos(angle),
                            channels == 1 ? 1.0 : std::sin(angle)};
    const auto start = static_cast<std::size_t>(std::lround(v.at * r.rate));
    // A voice that runs past the end is cut; it never lengthens the file.
    for (std::size_t i = 0; i < s.size() && start + i < frames; ++i)
      for (std::size_t c = 0; c < channels; ++c)
        mix[(start + i) * channels + c] += v.amp * gain[c] * s[i];
  }
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / r.rate;
    double g = 1;
    // Tested first, so equal fade times make a hard cut and never reach the division below.
    if (t >= r.fadeTo) g = 0;
    else if (t > r.fadeFrom)
      g = 0.5 + 0.5 * std::cos(std::numbers::pi * (t - r.fadeFrom) / (r.fadeTo - r.fadeFrom));
    for (std::size_t c = 0; c < channels; ++c) mix[i * channels + c] *= g;
  }
  double top = 0;
  for (double x : mix) top = std::max(top, std::abs(x));
  // amp therefore only sets the balance between voices. With peak 0.8 and top 2, k is 13106.8 and
  // a sample of -2 becomes -26214. A silent mix gets 0 instead of a division by zero.
  const double k = top > 0 ? r.peak * 32767.0 / top : 0;
  std::vector<qint16> out(mix.size());
  std::transform(mix.begin(), mix.end(), out.begin(), [k](double x) {
    return static_cast<qint16>(std::clamp(std::lround(x * k), -32767L, 32767L));
  });
  return out;
}

QByteArray wavFile(const Recipe& r, const std::vector<qint16>& samples) {
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  // QDataStream writes big-endian by default, but RIFF wants little-endian.
  s.setByteOrder(QDataStream::LittleEndian);
  const auto data = static_cast<quint32>(samples.size() * 2);
  const auto blockAlign = static_cast<quint16>(r.channels * r.bits / 8);
  // writeRawData adds no length prefix, which << would put before a string.
  s.writeRawData("RIFF", 4);
  // The bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's header,
  // then the samples.
  s << quint32(36 + data);
  s.writeRawData("WAVEfmt ", 8);
  // The casts fix the width of each header field, since << writes as many bytes as the type has.
  s << quint32(16) << quint16(1) << quint16(r.channels) << quint32(r.rate)
    << quint32(r.rate) * blockAlign << blockAlign << quint16(r.bits);
  s.writeRawData("data", 4);
  s << data;
  for (qint16 x : samples) s << x;
  return out;
}
}  // namespace zaf::art::tool
