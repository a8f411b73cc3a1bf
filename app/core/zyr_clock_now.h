// The one clock of the rules of time (sdk/core/zyr_clock.h) in Qt's types: what the
// application's rules decide from "now" (expiries, quotas, ages, windows) reads it, so a test
// that steps that clock steps them too. Any thread.
#pragma once

#include <QDateTime>

#include "sdk/core/zyr_clock.h"

namespace ZyrClock {

// Wall time, local and UTC.
inline QDateTime now() { return QDateTime::fromMSecsSinceEpoch(qint64(zyr_clock_wall_ms())); }
inline QDateTime nowUtc() { return QDateTime::fromMSecsSinceEpoch(qint64(zyr_clock_wall_ms()), Qt::UTC); }
inline qint64 secsSinceEpoch() { return qint64(zyr_clock_wall_s()); }
inline qint64 msecsSinceEpoch() { return qint64(zyr_clock_wall_ms()); }
// Monotonic milliseconds (spans on this machine).
inline qint64 steadyMs() { return qint64(zyr_clock_mono_ms()); }

}  // namespace ZyrClock
