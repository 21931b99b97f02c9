#include "util/timer.h"

#include "util/math_ext.h"

namespace Orvane::Chrono {

bool Timer::UpdateTimer(float dT) {
  m_data.SetCur(m_data.Cur() + m_data.Multiplier() * dT);
  return m_data.Cur() <= m_data.Max();
}

void Timer::AddTime(float time) {
  m_data.SetCur(MathExtensions::Clamp(m_data.Cur() - time, 0.0f, m_data.Max()));
}

float Timer::GetPercentage() const {
  // A zero-length timer would divide 0 by 0; it is finished by definition.
  if (!(m_data.Max() > 0.0f)) return 1.0f;
  return m_data.Cur() / m_data.Max();
}

}  // namespace Orvane::Chrono
