// Which options each of tessaly-batch's modes uses: a run, an evaluation, a saved
// configuration, or a screen drawn without a run. An option the chosen mode would ignore is
// refused, so that nothing given is quietly without effect.
#pragma once

#include <string>
#include <vector>

#include "app/batch_options.h"

namespace tessaly {

// `given`: each option as the command line spelled it, once. false, with a message naming
// the first option the mode of `options` does not use and what the mode does instead.
bool check_options_have_effect(const batch_options& options, const std::vector<std::string>& given, std::string& error);

}  // namespace tessaly
