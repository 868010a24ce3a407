// Our sounds: a recipe of tones and filtered noise, rendered into a RIFF/WAVE file.
#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace zaf::art::tool {
struct Envelope {
  double attack = 0.005;  // seconds of linear rise
  double hold = 0;        // seconds at full level
  double decay = 0.2;     // seconds from full level to silence (-60 dB when exponential)
  bool linear = false;    // a straight fall instead of an exponential one
};

struct Voice {
  bool noise = false;
  double at = 0;     // start, seconds
  double amp = 1;    // peak level before the mix is normalised
  double pan = 0;    // -1 left .. 1 right
  Envelope env;
  // Tones: partials as (ratio to f, level); each partial's decay is shortened by ratio^damp,
  // so the upper partials of a bell die first.
  double f = 440, glide = 0;  // glide: the frequency reached at the end, 0 for none
  std::vector<std::pair<double, double>> partials{{1, 1}};
  double damp = 0;
  double vibratoRate = 0, vibratoDepth = 0;
  double amRate = 0, amDepth = 0;
  // Noise: optional filters, 0 for none.
  double lowpass = 0, highpass = 0, bandpass = 0, q = 1;
};

struct Recipe {
  int channels = 0, rate = 0, bits = 0;
  long dataBytes = 0;    // exact size of the data chunk
  double peak = 0.8;     // the mix is normalised to this share of full scale
  double fadeFrom = -1;  // raised-cosine fade to silence between these times
  double fadeTo = -1;
  std::vector<Voice> voices;
};

// Throws BuildError with file:line on anything it does not understand.
Recipe parseRecipe(const QString& text, const QString& name);
// Interleaved 16-bit samples of exactly dataBytes.
std::vector<qint16> render(const Recipe& recipe);
QByteArray wavFile(const Recipe& recipe, const std::vector<qint16>& samples);
}  // namespace zaf::art::tool
