// The main window's layout on a small screen, the board's zoom and pan, and the fingers.
#include "Touch.h"

#include <algorithm>
#include <cmath>

#include "Shell.h"

namespace zaf::ui {
namespace {

constexpr int kFormWidth = 1024, kFormHeight = 768;
// The board with the help picture that lies over it, and the side panel with its buttons.
constexpr Rect kBoardPart{296, 8, 718, 750};
constexpr Rect kPanelPart{9, 9, 280, 753};
constexpr int kFieldSize = 32;
// A field of the whole form this wide (CSS pixels) or wider is a finger's target already.
constexpr double kWholeFieldCss = 24;
// A fingertip's field.
constexpr double kReadableFieldCss = 40;

Piece Place(const Rect& form, double scale, double left, double top, bool board) {
  Piece p;
  p.form = form;
  p.board = board;
  p.fit.scale = scale;
  const int l = static_cast<int>(std::lround(left)), t = static_cast<int>(std::lround(top));
  p.fit.offsetX = l - form.left * scale;
  p.fit.offsetY = t - form.top * scale;
  p.screen = p.fit.edges(form);
  return p;
}

}  // namespace

std::size_t LayOutMain(int width, int height, double ratio, std::array<Piece, 2>& parts) {
  const Fit whole = Fit::Of(width, height, kFormWidth, kFormHeight);
  if (kFieldSize * whole.scale / ratio >= kWholeFieldCss || width <= 0 || height <= 0) {
    parts[0] = {{0, 0, kFormWidth, kFormHeight}, {0, 0, width, height}, whole, false};
    return 1;
  }
  const double w = width, h = height;
  if (h >= w) {
    // Portrait: the board across the width, the panel in what is left below it, but never
    // squeezed under a third of the board's scale.
    double board = std::min(w / kBoardPart.width, h / kBoardPart.height);
    double panel = std::min(w / kPanelPart.width, (h - kBoardPart.height * board) / kPanelPart.height);
    if (panel < board / 3) {
      // Share the height so that the panel keeps a third of the board's scale.
      board = h / (kBoardPart.height + kPanelPart.height / 3.0);
      panel = board / 3;
    }
    const double boardHeight = kBoardPart.height * board, panelHeight = kPanelPart.height * panel;
    const double gap = (h - boardHeight - panelHeight) / 3;
    parts = {Place(kBoardPart, board, (w - kBoardPart.width * board) / 2, gap, true),
             Place(kPanelPart, panel, (w - kPanelPart.width * panel) / 2, 2 * gap + boardHeight, false)};
    return 2;
  }
  // Landscape: the panel beside the board, both as tall as the screen allows.
  const double panel = std::min(h / kPanelPart.height, w / 3 / kPanelPart.width);
  const double panelWidth = kPanelPart.width * panel;
  const double board = std::min((w - panelWidth) / kBoardPart.width, h / kBoardPart.height);
  const double boardWidth = kBoardPart.width * board;
  const double gap = (w - panelWidth - boardWidth) / 3;
  parts = {Place(kPanelPart, panel, gap, (h - kPanelPart.height * panel) / 2, false),
           Place(kBoardPart, board, 2 * gap + panelWidth, (h - kBoardPart.height * board) / 2, true)};
  return 2;
}

std::vector<Piece> LayOutMain(int width, int height, double ratio) {
  std::array<Piece, 2> parts;
  const std::size_t count = LayOutMain(width, height, ratio, parts);
  return {parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(count)};
}

PixelRect SmallWindowOn(int formWidth, int formHeight, int width, int height, double ratio) {
  const PixelRect screen{0, 0, width, height};
  const PixelRect usual = SmallWindow(formWidth, formHeight, screen, {screen, screen});
  if (LayOutMain(width, height, ratio).size() < 2 || formWidth <= 0 || formHeight <= 0) return usual;
  // A twentieth of the screen stays free around it: the window still looks like one.
  const double scale = std::min(width * 0.95 / formWidth, height * 0.95 / formHeight);
  const int w = static_cast<int>(std::lround(formWidth * scale)), h = static_cast<int>(std::lround(formHeight * scale));
  if (w <= usual.width()) return usual;
  return Centred(screen, w, h);
}

// ---- the board's view ----

void BoardView::place(const Piece& piece, double ratio) {
  piece_ = piece;
  ratio_ = ratio > 0 ? ratio : 1;
  zoom_ = 1;
  centreX_ = piece.form.left + piece.form.width / 2.0;
  centreY_ = piece.form.top + piece.form.height / 2.0;
}

Fit BoardView::fit() const {
  Fit f;
  f.scale = piece_.fit.scale * zoom_;
  f.offsetX = (piece_.screen.left + piece_.screen.right) / 2.0 - centreX_ * f.scale;
  f.offsetY = (piece_.screen.top + piece_.screen.bottom) / 2.0 - centreY_ * f.scale;
  return f;
}

double BoardView::readableZoom() const {
  const double field = kFieldSize * piece_.fit.scale / ratio_;
  return field > 0 ? std::max(1.0, kReadableFieldCss / field) : 1.0;
}

void BoardView::zoomAround(double x, double y, double zoom) {
  const Fit before = fit();
  const double formX = (x - before.offsetX) / before.scale, formY = (y - before.offsetY) / before.scale;
  zoom_ = std::clamp(zoom, 1.0, std::max(2.0, 2 * readableZoom()));
  const double scale = piece_.fit.scale * zoom_;
  centreX_ = formX - (x - (piece_.screen.left + piece_.screen.right) / 2.0) / scale;
  centreY_ = formY - (y - (piece_.screen.top + piece_.screen.bottom) / 2.0) / scale;
  keepInside();
}

void BoardView::pinch(double x, double y, double factor) {
  if (factor > 0) zoomAround(x, y, zoom_ * factor);
}

void BoardView::pan(double dx, double dy) {
  const double scale = piece_.fit.scale * zoom_;
  centreX_ -= dx / scale;
  centreY_ -= dy / scale;
  keepInside();
}

void BoardView::doubleTap(double x, double y) {
  const double readable = readableZoom();
  zoomAround(x, y, zoom_ < readable * 0.99 ? readable : 1.0);
}

bool BoardView::show(const Rect& area) {
  const double scale = piece_.fit.scale * zoom_;
  const auto bring = [](double& centre, double half, int start, int length) {
    if (start < centre - half) centre = start + half;
    else if (start + length > centre + half) centre = start + length - half;
  };
  const double x = centreX_, y = centreY_;
  bring(centreX_, piece_.screen.width() / 2.0 / scale, area.left, area.width);
  bring(centreY_, piece_.screen.height() / 2.0 / scale, area.top, area.height);
  keepInside();
  return centreX_ != x || centreY_ != y;
}

// The view shows board and nothing beyond it; at zoom 1 the whole piece.
void BoardView::keepInside() {
  const double scale = piece_.fit.scale * zoom_;
  const auto keep = [](double& centre, double half, int start, int length) {
    if (2 * half >= length) centre = start + length / 2.0;
    else centre = std::clamp(centre, start + half, start + length - half);
  };
  keep(centreX_, piece_.screen.width() / 2.0 / scale, piece_.form.left, piece_.form.width);
  keep(centreY_, piece_.screen.height() / 2.0 / scale, piece_.form.top, piece_.form.height);
}

// ---- the fingers ----

std::vector<Gestures::Act> Gestures::down(int finger, double x, double y, double) {
  if (fingers_.empty()) moved_ = false;
  fingers_[finger] = {x, y, x, y};
  // A second finger makes this touch a pinch: nothing it does is a tap.
  if (fingers_.size() > 1) moved_ = true;
  return {};
}

std::vector<Gestures::Act> Gestures::move(int finger, double x, double y) {
  const auto it = fingers_.find(finger);
  if (it == fingers_.end()) return {};
  std::vector<Act> acts;
  if (fingers_.size() >= 2) {
    // The first two fingers' middle and spread, before and after.
    auto a = fingers_.begin(), b = std::next(a);
    const double midX = (a->second.x + b->second.x) / 2, midY = (a->second.y + b->second.y) / 2;
    const double spread = std::hypot(a->second.x - b->second.x, a->second.y - b->second.y);
    it->second.x = x;
    it->second.y = y;
    const double nowX = (a->second.x + b->second.x) / 2, nowY = (a->second.y + b->second.y) / 2;
    const double nowSpread = std::hypot(a->second.x - b->second.x, a->second.y - b->second.y);
    if (spread > 0 && nowSpread > 0) acts.push_back({Act::Pinch, nowX, nowY, 0, 0, nowSpread / spread});
    if (nowX != midX || nowY != midY) acts.push_back({Act::Pan, nowX, nowY, nowX - midX, nowY - midY, 1});
    return acts;
  }
  Finger& f = it->second;
  const double lastX = f.x, lastY = f.y;
  f.x = x;
  f.y = y;
  if (!moved_) {
    if (std::hypot(x - f.startX, y - f.startY) <= kTapSlop * ratio_) return {};
    // Past a tap's stray: a drag, from where the finger went down.
    moved_ = true;
    acts.push_back({Act::Pan, x, y, x - f.startX, y - f.startY, 1});
    return acts;
  }
  acts.push_back({Act::Pan, x, y, x - lastX, y - lastY, 1});
  return acts;
}

std::vector<Gestures::Act> Gestures::up(int finger, double x, double y, double milliseconds) {
  const auto it = fingers_.find(finger);
  if (it == fingers_.end()) return {};
  fingers_.erase(it);
  if (!fingers_.empty() || moved_) {
    if (fingers_.empty()) moved_ = false;
    return {};
  }
  const bool twice = lastTapAt_ && milliseconds - lastTapTime_ <= kDoubleTapMilliseconds &&
                     std::hypot(x - lastTapAt_->first, y - lastTapAt_->second) <= kDoubleTapSlop * ratio_;
  if (twice) {
    lastTapAt_.reset();
    return {{Act::DoubleTap, x, y}};
  }
  lastTapAt_ = {x, y};
  lastTapTime_ = milliseconds;
  return {{Act::Tap, x, y}};
}

void Gestures::cancel() {
  fingers_.clear();
  moved_ = false;
  lastTapAt_.reset();
}

}  // namespace zaf::ui
