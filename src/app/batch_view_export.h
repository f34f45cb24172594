// The screens tessaly-batch draws into a picture: the start-up screen, the configuration
// report of the configuration it loaded, and the result views (Data, Room, Spectra, GRP,
// error graph) of the run or evaluation it has just made, painted as the window paints them;
// and the PDF file its printout goes to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/batch_options.h"
#include "display/display_state.h"
#include "platform/common_dialogs.h"
#include "print/print_job.h"
#include "views/view_sources.h"

namespace tessaly {

// false in a build without the Qt drawing context, which is the only one that makes pictures.
bool batch_view_export_available();

// Loads the drawing library of the executable's tree (lib/tessaly), once; false with the reason when it cannot
// be loaded, so that a call that wants pictures fails before its run rather than after it.
bool batch_drawing_ready(std::string& error);

// Paints screen `view_mode` at width x height pixels in `display`'s scheme into `path`: a PNG
// image, or a one-page PDF when the name ends in ".pdf". false, with the reason, when the
// file cannot be written or this build draws no pictures.
bool export_batch_view(int32_t view_mode, const view_sources& sources, display_state& display, int width, int height,
                       const std::string& path, std::string& error);

// Hands `job` a print device whose pages become the PDF file `path`, of `size` in portrait or
// landscape, the whole page printable; the file is written when the job ends its document.
// When the job fails on the device, `error` says why (the file that cannot be written).
print_outcome print_to_pdf_file(const std::string& path, batch_page_size size, bool landscape,
                                const std::function<print_outcome(print_device&)>& job, std::string& error);

}  // namespace tessaly
