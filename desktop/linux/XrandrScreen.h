// The output the game switches, seen and set through XRandR on its own X connection.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zaf::desktop {

// Everything needed to put one CRTC and the screen back exactly as they were.
struct CrtcConfig {
  unsigned long crtc = 0;
  unsigned long mode = 0;
  int x = 0, y = 0;
  unsigned short rotation = 1;
  std::vector<unsigned long> outputs;
  int screenWidth = 0, screenHeight = 0, screenMmWidth = 0, screenMmHeight = 0;
};

class XrandrScreen {
 public:
  // displayName null: $DISPLAY. None when the display cannot be opened or lacks RandR 1.2.
  // The connection stays open for the object's life.
  static std::unique_ptr<XrandrScreen> open(const char* displayName);
  ~XrandrScreen();
  XrandrScreen(const XrandrScreen&) = delete;
  XrandrScreen& operator=(const XrandrScreen&) = delete;

  std::string name() const;
  // The primary output's CRTC (or the first lit one), its size as the screen shows it and
  // its refresh rate in Hz. False when no output is lit.
  bool current(CrtcConfig& config, int& width, int& height, double& refresh);
  // The same CRTC set to a mode of width × height whose refresh rate rounds to refresh
  // (0: any), preferring prefer's mode, then the mode in force, then the output's
  // preferred one; the screen keeps its pixels per millimetre, prefer's when given. False
  // when the output has no such mode.
  bool find(int width, int height, int refresh, const CrtcConfig* prefer, CrtcConfig& target);
  // Sets the CRTC and sizes the screen around it; false when the server refused.
  bool apply(const CrtcConfig& config);

 private:
  struct Impl;
  explicit XrandrScreen(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zaf::desktop
