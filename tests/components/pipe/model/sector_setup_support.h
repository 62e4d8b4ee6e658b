#pragma once
// The whole-sector tests build their records with the benches' builders.
#include "bench/sector_setup.h"
