// Western (Gregorian) Easter Sunday.
#pragma once

#include "common/date.h"

namespace orb {

// Easter Sunday of a Gregorian year, by the Meeus/Jones/Butcher computus; for any year from 1583.
Date WesternEaster(int year);

}  // namespace orb
