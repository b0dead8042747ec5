#include "game/demo/path_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

constexpr float kSearchAhead = 40.0f;  // metres of path searched past the last position
constexpr float kSearchBack = 10.0f;
constexpr float kBendHalfWindow = 4.0f;
constexpr float kBendSpacing = 0.5f;  // metres between the bend table's samples

}  // namespace

PathFollower::PathFollower(const RoutePath& path) : path_(&path) {
  const auto& d = path.s;
  if (d.size() < 2 || !(d.back() >= d.front())) return;
  const float span = d.back() - d.front();
  const int metres = static_cast<int>(std::ceil(span)) + 1;
  segmentAtMetre_.reserve(metres);
  for (int i = 0; i < metres; ++i) segmentAtMetre_.push_back(SegmentSearch(d.front() + i));
  const int samples = static_cast<int>(std::ceil(span / kBendSpacing)) + 1;
  bend_.reserve(samples);
  for (int i = 0; i < samples; ++i) bend_.push_back(BendAt(d.front() + i * kBendSpacing));
}

void PathFollower::Track(const engine::Vec3& position) {
  const auto& pts = path_->points;
  const auto& s = path_->s;
  const int last = static_cast<int>(pts.size()) - 2;
  int from = 0, to = last;
  if (tracked_) {
    from = segment_;
    while (from > 0 && s[from] > s_ - kSearchBack) --from;
    to = segment_;
    while (to < last && s[to] < s_ + kSearchAhead) ++to;
  }
  float best = std::numeric_limits<float>::max();
  for (int i = from; i <= to; ++i) {
    const engine::Vec3 a = Flat(pts[i]), b = Flat(pts[i + 1]);
    const engine::Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t =
        len2 > 1e-8f ? std::clamp(glm::dot(Flat(position) - a, ab) / len2, 0.0f, 1.0f) : 0;
    const engine::Vec3 p = a + ab * t;
    const float d = glm::length(Flat(position) - p);
    if (d < best) {
      best = d;
      segment_ = i;
      s_ = s[i] + (s[i + 1] - s[i]) * t;
      const engine::Vec3 dir = len2 > 1e-8f ? ab / std::sqrt(len2) : engine::Vec3(0, 0, 1);
      const engine::Vec3 right{dir.z, 0, -dir.x};  // y up, z forward, x right
      lateral_ = glm::dot(Flat(position) - p, right);
    }
  }
  tracked_ = true;
}

int PathFollower::SegmentAt(float s) const {
  const auto& d = path_->s;
  if (segmentAtMetre_.empty()) return SegmentSearch(s);
  // From the segment at the whole metre below s, step to the last point at or before s
  // (back a step as well, should rounding have put the metre's entry past it).
  const int last = static_cast<int>(d.size()) - 2;
  if (!(s >= d.front())) return 0;
  if (s >= d.back()) return last;
  const int metre =
      std::min(static_cast<int>(s - d.front()), static_cast<int>(segmentAtMetre_.size()) - 1);
  int i = segmentAtMetre_[metre];
  while (i > 0 && d[i] > s) --i;
  while (i < last && d[i + 1] <= s) ++i;
  return i;
}

int PathFollower::SegmentSearch(float s) const {
  const auto& d = path_->s;
  const auto it = std::upper_bound(d.begin(), d.end(), s);
  const int i = static_cast<int>(it - d.begin()) - 1;
  return std::clamp(i, 0, static_cast<int>(d.size()) - 2);
}

engine::Vec3 PathFollower::PointAt(float s) const {
  const int i = SegmentAt(s);
  const auto& d = path_->s;
  const float len = d[i + 1] - d[i];
  const float t = len > 1e-6f ? std::clamp((s - d[i]) / len, 0.0f, 1.0f) : 0;
  return path_->points[i] + (path_->points[i + 1] - path_->points[i]) * t;
}

engine::Vec3 PathFollower::DirectionAt(float s) const {
  // Points a metre apart either side smooth over very short segments.
  engine::Vec3 d = Flat(PointAt(s + 1.0f) - PointAt(s - 1.0f));
  if (glm::dot(d, d) < 1e-8f) {
    const int i = SegmentAt(s);
    d = Flat(path_->points[i + 1] - path_->points[i]);
  }
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : engine::Vec3(0, 0, 1);
}

float PathFollower::CurvatureAt(float s) const {
  const float x = bend_.empty() ? -1 : (s - path_->s.front()) / kBendSpacing;
  if (!(x >= 0) || x > static_cast<float>(bend_.size() - 1)) return BendAt(s);
  const int i = std::min(static_cast<int>(x), static_cast<int>(bend_.size()) - 2);
  if (i < 0) return bend_[0];
  const float t = x - static_cast<float>(i);
  return bend_[i] + (bend_[i + 1] - bend_[i]) * t;
}

float PathFollower::BendAt(float s) const {
  const engine::Vec3 a = DirectionAt(s - kBendHalfWindow), b = DirectionAt(s + kBendHalfWindow);
  const float cross = a.z * b.x - a.x * b.z;
  const float angle = std::atan2(std::fabs(cross), glm::dot(a, b));
  return angle / (2 * kBendHalfWindow);
}

float PathFollower::TurnBetween(float s0, float s1) const {
  // Summed over short steps, so that a bend of more than a half turn still counts in full.
  constexpr float kStep = 2.0f;
  float turn = 0;
  engine::Vec3 a = DirectionAt(s0);
  for (float x = s0 + kStep; x < s1 + kStep; x += kStep) {
    const engine::Vec3 b = DirectionAt(std::min(x, s1));
    // Right of a is (a.z, 0, -a.x); a turn to the right has b leaning that way.
    turn += std::atan2(b.x * a.z - b.z * a.x, glm::dot(a, b));
    a = b;
  }
  return turn;
}

}  // namespace game
