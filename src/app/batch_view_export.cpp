#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "app/batch_drawing_calls.h"
#include "app/batch_view_export.h"
#include "views/paint_screen.h"

namespace tessaly {
namespace {

// The directory holding the running executable, from the kernel's own link: never the
// working directory or a search path, so no outside input chooses the code that is loaded.
bool executable_directory(std::string& directory, std::string& error) {
    std::array<char, 4096> buffer{};
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        error = std::string("cannot find the directory of tessaly-batch through /proc/self/exe: ") +
                (length < 0 ? std::strerror(errno) : "the path is too long");
        return false;
    }
    directory.assign(buffer.data(), static_cast<size_t>(length));
    directory.erase(directory.find_last_of('/'));
    return true;
}

const batch_drawing_calls* open_drawing_library(std::string& error) {
    std::string directory;
    if (!executable_directory(directory, error)) return nullptr;
    const std::string tree = directory.substr(0, directory.find_last_of('/'));
    const std::string path = tree + "/" + batch_drawing_folder + "/" + batch_drawing_library;
    // Opened once and kept for the life of the process: Qt is not made to be unloaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = "cannot load the drawing library " + path + ": " + (reason != nullptr ? reason : "unknown reason");
        return nullptr;
    }
    const auto entry = reinterpret_cast<tessaly_batch_drawing_entry_function>(dlsym(handle, batch_drawing_entry));
    const batch_drawing_calls* calls = entry != nullptr ? entry() : nullptr;
    if (calls == nullptr || calls->version != batch_drawing_version) {
        error = "the drawing library " + path + " does not belong to this tessaly-batch";
        return nullptr;
    }
    return calls;
}

struct drawing_library {
    const batch_drawing_calls* calls = nullptr;
    std::string error;
};

const drawing_library& loaded_drawing_library() {
    static const drawing_library library = [] {
        drawing_library opened;
        opened.calls = open_drawing_library(opened.error);
        return opened;
    }();
    return library;
}

}  // namespace

bool batch_view_export_available() { return true; }

bool batch_drawing_ready(std::string& error) {
    const drawing_library& library = loaded_drawing_library();
    if (library.calls != nullptr) return true;
    error = library.error;
    return false;
}

bool export_batch_view(int32_t view_mode, const view_sources& sources, display_state& display, int width, int height,
                       const std::string& path, std::string& error) {
    const drawing_library& library = loaded_drawing_library();
    if (library.calls == nullptr) {
        error = library.error;
        return false;
    }
    // The picture is the window's client area, painted as the window paints it, wallpaper
    // included: the whole of it is the update rectangle.
    const auto paint = [&](canvas& target, rectangle client) {
        paint_screen(view_mode, sources, target, client, client, display);
    };
    return library.calls->export_picture(paint, width, height, path, error);
}

print_outcome print_to_pdf_file(const std::string& path, batch_page_size size, bool landscape,
                                const std::function<print_outcome(print_device&)>& job, std::string& error) {
    const drawing_library& library = loaded_drawing_library();
    if (library.calls == nullptr) {
        error = library.error;
        return print_outcome::start_document_failed;
    }
    return library.calls->print_to_pdf(path, size, landscape, job, error);
}

}  // namespace tessaly
