// XRandR: the lit output's CRTC read, matched against the output's modes, and set.
#include "XrandrScreen.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>

namespace zaf::desktop {
namespace {

// Xlib reports protocol errors through one process-wide handler; ours only counts them
// while a change is under way.
int xErrors = 0;
int countError(::Display*, XErrorEvent*) {
  ++xErrors;
  return 0;
}

double refreshOf(const XRRModeInfo& mode) {
  double lines = mode.vTotal;
  if ((mode.modeFlags & RR_DoubleScan) != 0) lines *= 2;
  if ((mode.modeFlags & RR_Interlace) != 0) lines /= 2;
  if (mode.hTotal == 0 || lines == 0) return 0;
  return static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
}

bool sideways(unsigned short rotation) { return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0; }

struct ResourcesFree {
  void operator()(XRRScreenResources* p) const { XRRFreeScreenResources(p); }
};
struct OutputFree {
  void operator()(XRROutputInfo* p) const { XRRFreeOutputInfo(p); }
};
struct CrtcFree {
  void operator()(XRRCrtcInfo* p) const { XRRFreeCrtcInfo(p); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesFree>;
using OutputInfo = std::unique_ptr<XRROutputInfo, OutputFree>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, CrtcFree>;

const XRRModeInfo* modeInfo(const XRRScreenResources& res, RRMode id) {
  for (int i = 0; i < res.nmode; ++i) {
    if (res.modes[i].id == id) return &res.modes[i];
  }
  return nullptr;
}

}  // namespace

struct XrandrScreen::Impl {
  ::Display* display = nullptr;
  Window root = 0;

  Resources resources() const { return Resources(XRRGetScreenResourcesCurrent(display, root)); }

  // Xlib answers DisplayWidth and its kin from what it learnt at connection time; on a
  // connection kept open, the server's change notices must be read to keep them true, or a
  // screen that we or another program resized since would be taken at its old size.
  void catchUp() const {
    XSync(display, False);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      XRRUpdateConfiguration(&event);
    }
  }

  // The primary output when it is lit, otherwise the first lit one.
  RROutput litOutput(const XRRScreenResources& res, OutputInfo& info) const {
    const RROutput primary = XRRGetOutputPrimary(display, root);
    std::vector<RROutput> order;
    if (primary != 0) order.push_back(primary);
    order.insert(order.end(), res.outputs, res.outputs + res.noutput);
    for (RROutput output : order) {
      OutputInfo candidate(XRRGetOutputInfo(display, const_cast<XRRScreenResources*>(&res), output));
      if (candidate && candidate->connection == RR_Connected && candidate->crtc != 0) {
        info = std::move(candidate);
        return output;
      }
    }
    return 0;
  }
};

XrandrScreen::XrandrScreen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

XrandrScreen::~XrandrScreen() { XCloseDisplay(impl_->display); }

std::unique_ptr<XrandrScreen> XrandrScreen::open(const char* displayName) {
  ::Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return nullptr;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
      major < 1 || (major == 1 && minor < 2)) {
    XCloseDisplay(display);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->display = display;
  impl->root = DefaultRootWindow(display);
  XRRSelectInput(display, impl->root, RRScreenChangeNotifyMask);
  return std::unique_ptr<XrandrScreen>(new XrandrScreen(std::move(impl)));
}

std::string XrandrScreen::name() const { return DisplayString(impl_->display); }

bool XrandrScreen::current(CrtcConfig& config, int& width, int& height, double& refresh) {
  impl_->catchUp();
  Resources res = impl_->resources();
  if (!res) return false;
  OutputInfo output;
  if (impl_->litOutput(*res, output) == 0) return false;
  CrtcInfo crtc(XRRGetCrtcInfo(impl_->display, res.get(), output->crtc));
  if (!crtc || crtc->mode == 0) return false;
  const XRRModeInfo* mode = modeInfo(*res, crtc->mode);
  if (mode == nullptr) return false;

  ::Display* d = impl_->display;
  const int screen = DefaultScreen(d);
  config.crtc = output->crtc;
  config.mode = crtc->mode;
  config.x = crtc->x;
  config.y = crtc->y;
  config.rotation = crtc->rotation;
  config.outputs.assign(crtc->outputs, crtc->outputs + crtc->noutput);
  config.screenWidth = DisplayWidth(d, screen);
  config.screenHeight = DisplayHeight(d, screen);
  config.screenMmWidth = DisplayWidthMM(d, screen);
  config.screenMmHeight = DisplayHeightMM(d, screen);
  width = static_cast<int>(crtc->width);
  height = static_cast<int>(crtc->height);
  refresh = refreshOf(*mode);
  return true;
}

bool XrandrScreen::find(int width, int height, int refresh, const CrtcConfig* prefer, CrtcConfig& target) {
  CrtcConfig now;
  int nowWidth = 0, nowHeight = 0;
  double nowRefresh = 0;
  if (!current(now, nowWidth, nowHeight, nowRefresh)) return false;
  Resources res = impl_->resources();
  if (!res) return false;
  OutputInfo output;
  if (impl_->litOutput(*res, output) == 0) return false;

  const auto fits = [&](RRMode id) {
    const XRRModeInfo* mode = modeInfo(*res, id);
    if (mode == nullptr) return false;
    const int w = static_cast<int>(sideways(now.rotation) ? mode->height : mode->width);
    const int h = static_cast<int>(sideways(now.rotation) ? mode->width : mode->height);
    return w == width && h == height && (refresh == 0 || std::lround(refreshOf(*mode)) == refresh);
  };
  const bool samePlace = prefer != nullptr && prefer->crtc == now.crtc;
  std::vector<RRMode> order;
  if (samePlace) order.push_back(prefer->mode);
  order.push_back(now.mode);
  order.insert(order.end(), output->modes, output->modes + output->npreferred);
  order.insert(order.end(), output->modes, output->modes + output->nmode);
  const auto offered = [&](RRMode id) { return std::find(output->modes, output->modes + output->nmode, id) !=
                                               output->modes + output->nmode; };
  const auto chosen = std::find_if(order.begin(), order.end(), [&](RRMode id) { return offered(id) && fits(id); });
  if (chosen == order.end()) return false;

  target = now;
  target.mode = *chosen;
  // The screen holds every lit CRTC: ours at its new size and the others as they are.
  int right = now.x + width, bottom = now.y + height;
  for (int i = 0; i < res->ncrtc; ++i) {
    if (res->crtcs[i] == now.crtc) continue;
    CrtcInfo other(XRRGetCrtcInfo(impl_->display, res.get(), res->crtcs[i]));
    if (!other || other->mode == 0) continue;
    right = std::max(right, other->x + static_cast<int>(other->width));
    bottom = std::max(bottom, other->y + static_cast<int>(other->height));
  }
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  if (XRRGetScreenSizeRange(impl_->display, impl_->root, &minWidth, &minHeight, &maxWidth, &maxHeight)) {
    right = std::max(right, minWidth);
    bottom = std::max(bottom, minHeight);
  }
  // Same pixels per millimetre as before, so that fonts keep their size. A restore scales from
  // the configuration held from before the switch: the switched screen's millimetres were
  // rounded once already, and scaling back from them would shrink the screen by a millimetre
  // with every game.
  const CrtcConfig& scale = samePlace && prefer->screenWidth > 0 && prefer->screenHeight > 0 ? *prefer : now;
  target.screenWidth = right;
  target.screenHeight = bottom;
  target.screenMmWidth = scale.screenWidth > 0 ? scale.screenMmWidth * right / scale.screenWidth : 0;
  target.screenMmHeight = scale.screenHeight > 0 ? scale.screenMmHeight * bottom / scale.screenHeight : 0;
  return true;
}

bool XrandrScreen::apply(const CrtcConfig& config) {
  ::Display* d = impl_->display;
  impl_->catchUp();
  Resources res = impl_->resources();
  if (!res) return false;
  const int screen = DefaultScreen(d);
  const int oldWidth = DisplayWidth(d, screen), oldHeight = DisplayHeight(d, screen);

  XSync(d, False);
  xErrors = 0;
  auto* previous = XSetErrorHandler(countError);
  // The screen must hold the CRTC at every step: grow it first, shrink it last.
  const int growWidth = std::max(oldWidth, config.screenWidth);
  const int growHeight = std::max(oldHeight, config.screenHeight);
  const bool growOnly = growWidth == config.screenWidth && growHeight == config.screenHeight;
  if (growWidth != oldWidth || growHeight != oldHeight) {
    XRRSetScreenSize(d, impl_->root, growWidth, growHeight,
                     growOnly ? config.screenMmWidth : DisplayWidthMM(d, screen) * growWidth / oldWidth,
                     growOnly ? config.screenMmHeight : DisplayHeightMM(d, screen) * growHeight / oldHeight);
  }
  std::vector<RROutput> outputs(config.outputs.begin(), config.outputs.end());
  const Status status = XRRSetCrtcConfig(d, res.get(), config.crtc, CurrentTime, config.x, config.y, config.mode,
                                         config.rotation, outputs.data(), static_cast<int>(outputs.size()));
  if (status == RRSetConfigSuccess && !growOnly) {
    XRRSetScreenSize(d, impl_->root, config.screenWidth, config.screenHeight, config.screenMmWidth,
                     config.screenMmHeight);
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  return status == RRSetConfigSuccess && xErrors == 0;
}

}  // namespace zaf::desktop
