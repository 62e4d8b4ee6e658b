#pragma once
// The engine's start: where a lower layer calls a higher one in the order of
// the calculation, the lower layer holds a slot (model/march_services.h,
// model/setup_services.h, heat/wax_film_slots.h, marching/march_slots.h) and
// this routine, at the top of the layers, puts the higher layer's routine
// into it. It runs when libpipe.so is loaded and, for programs that link the
// engine archives (tests, benchmarks), when the program starts: both take
// engine_start.cpp's object whole, whose static initializer calls it.

namespace pipe_eng {

// Fills every slot of the engine; calling it again changes nothing.
void pipe_engine_start() noexcept;

}  // namespace pipe_eng
