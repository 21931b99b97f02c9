// Scene-wide particle emitters that pretend components may borrow.
#pragma once

#include "pretend/runtime/component_base.h"

namespace Orvane::Pretend {

class PtdParticleController : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override { PtdComponentActive::VisitFields(v); }
};

}  // namespace Orvane::Pretend
