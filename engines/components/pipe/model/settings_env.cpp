#include "engines/components/pipe/model/settings_env.h"

namespace pipe_eng {

namespace {
CorrEnv g_env;
}

CorrEnv& corr_env() { return g_env; }
void corr_env_reset() { g_env = CorrEnv{}; }

}  // namespace pipe_eng
