// A condition of a puzzle: a component that says whether its part of the puzzle is solved.
#pragma once

namespace Orvane::Pretend {

class IPuzzleSolveCondition {
 public:
  virtual ~IPuzzleSolveCondition() = default;
  virtual bool HasSolved() const = 0;
};

}  // namespace Orvane::Pretend
